#include "platform/os/replace_file.h"

#include <unistd.h>

namespace os {

Status ReplaceFile(FileSystem& fs, const std::string& path, std::string_view contents, unsigned new_file_mode) {
  const std::string target = fs.ResolveLinks(path);
  FileStamp old = fs.Stat(target);
  if (old.exists && !old.regular) return Status::Error("replace", target, "not a regular file");
  // The rename needs only the folder's permission, so a file made
  // read-only would be replaced without a word; it is refused instead.
  if (old.exists && ((old.mode & 0222) == 0 || !fs.CanWrite(target))) {
    return Status::Error("replace", target, "the file is read-only");
  }
  const std::string temp = target + ".tmp" + std::to_string(::getpid());
  Status status = fs.WriteFile(temp, contents, old.exists ? old.mode : new_file_mode);
  if (status.ok()) status = fs.Rename(temp, target);
  if (status.ok()) return status;
  fs.RemoveFile(temp);
  // Named by the file the user knows, not the temporary one.
  return Status::Error("write", target, status.reason());
}

}  // namespace os
