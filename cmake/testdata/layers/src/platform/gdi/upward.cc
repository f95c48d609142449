// An upward include.
#include <cstdint>
#include "platform/win32/window_api.h"
