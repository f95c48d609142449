// The IDE's own menus and toolbar, and the commands behind them.
#pragma once

#include <memory>

#include "platform/ide/command_bars.h"

namespace ide {

class Ide;

// "Menu Bar" (File, Edit, View, Project, ..., Add-Ins) and the "Standard"
// toolbar. The commands hold the IDE weakly.
std::shared_ptr<CommandBarsImpl> BuildCommandBars(const std::shared_ptr<Ide>& ide);

}  // namespace ide
