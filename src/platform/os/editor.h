// Opening a file in the user's own editor: $VISUAL, else $EDITOR, else
// the desktop's opener (xdg-open). The variable may hold an editor and its
// arguments ("code --wait"); it is split at whitespace only (no quotes,
// no expansion) and started directly, never through a shell. Editors
// known to take "+LINE" before the file are given the line; a file name
// starting with "-" or "+" is passed as "./NAME".
#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/os/status.h"

namespace os {

// Reads an environment variable; nothing when unset.
using EnvLookup = std::function<std::optional<std::string>(const char* name)>;
// The process's environment.
std::optional<std::string> ProcessEnv(const char* name);

// The argument list that opens `file` at `line` (1-based; 0 for none).
// An empty or blank variable counts as unset.
std::vector<std::string> EditorCommand(const std::string& file, int line, const EnvLookup& env = ProcessEnv);

// Starts the editor without waiting for it; the message of a failure names
// the editor and the file ("cannot start editor vim for x.bas: No such file
// or directory"). `pid` gets the child's id; ReapEditors collects those
// that have ended.
Status OpenInEditor(const std::string& file, int line, pid_t* pid = nullptr, const EnvLookup& env = ProcessEnv);

// Collects the editors started here that have ended (no zombies are left);
// call it now and then, e.g. when idle. Returns how many were collected.
int ReapEditors();

}  // namespace os
