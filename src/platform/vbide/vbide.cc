// The object model is interfaces only; this unit anchors the library and
// checks that every header stands on its own.
#include "platform/vbide/addin.h"
#include "platform/vbide/code.h"
#include "platform/vbide/command_bars.h"
#include "platform/vbide/constants.h"
#include "platform/vbide/events.h"
#include "platform/vbide/project.h"
#include "platform/vbide/vbe.h"
