#include "addin/toolwindow/doc_state.h"
