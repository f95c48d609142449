/*
 * Writes a rendered picture to a PNG and sets the exit code; a missing picture or a failed write
 * puts one message on ctx.err and gives the usage code instead.
 */
#include "app/cli/picture_output.h"

#include <ostream>

#include "platform/gdi/png.h"

namespace app {

void WritePicture(const std::unique_ptr<gdi::Surface>& picture, const std::string& what, const std::string& error,
                  const std::string& out, CommandContext& ctx) {
  if (!picture) {
    ctx.err << "fernwick: " << what << ": " << error << "\n";
    ctx.exit_code = kExitUsage;
    return;
  }
  gdi::PngResult written = gdi::WritePng(*picture, out);
  if (!written.ok) {
    ctx.err << "fernwick: " << written.error << "\n";
    ctx.exit_code = kExitUsage;
    return;
  }
  ctx.exit_code = kExitOk;
}

}  // namespace app
