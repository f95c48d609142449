// The end of every picture command: the picture written as a PNG, or why
// it could not be drawn or written, with the exit code set either way.
#pragma once

#include <memory>
#include <string>

#include "app/cli/command.h"
#include "platform/gdi/surface.h"

namespace app {

// `what` names the input in the message when there is no picture.
void WritePicture(const std::unique_ptr<gdi::Surface>& picture, const std::string& what, const std::string& error,
                  const std::string& out, CommandContext& ctx);

}  // namespace app
