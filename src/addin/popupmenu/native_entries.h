// Lookups in native menus by the identifier the menu object knows an entry
// by: its command identifier, or for an entry holding a sub-menu the
// sub-menu's handle.
#pragma once

#include <cstdint>

#include "platform/win32/menus.h"

namespace popupmenu {

// The entry's identifier as the object knows it; 0 for a bad position.
int32_t EntryIDAt(win32::HMENU menu, int32_t position);

// The position of the entry with that identifier; -1 for none.
int32_t PositionOfEntry(win32::HMENU menu, int32_t id);

}  // namespace popupmenu
