// Replacing a whole file so that a reader never sees half of it: the new
// content goes to a temporary file beside the target, is flushed, and is
// renamed over the target.
#pragma once

#include <string>
#include <string_view>

#include "platform/os/file_system.h"

namespace os {

// Replaces the file at `path` with `contents`. A symbolic link stays a
// link: the file it leads to is replaced. An existing file keeps its
// permissions; a new one gets `new_file_mode`. A file nobody may write (or
// this process may not) is left alone and reported. On any failure the
// old file is whole, the temporary file is removed, and the status names
// the file and the reason.
Status ReplaceFile(FileSystem& fs, const std::string& path, std::string_view contents,
                   unsigned new_file_mode = 0600);

}  // namespace os
