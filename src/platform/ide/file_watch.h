// Watches the open projects' component files for changes made outside the
// IDE (an external editor, a version-control checkout). Nothing runs on a
// thread of its own: the shell polls fd() with its other input, or calls
// Poll() when idle, and the changes are handled there, on the one
// user-interface thread.
//
// A changed file reloads its component (raising ItemReloaded). When the IDE
// holds unsaved changes to that component, a message box asks which copy to
// keep. A deleted or unreadable file is reported in the IDE's problems()
// and the component keeps what it had.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/os/file_system.h"

namespace ide {

class Component;
class Ide;

class FileWatch {
 public:
  // Watches the components open in `ide` now and later (each Poll looks at
  // what is open); a FileWatch that cannot watch (no inotify) reports it in
  // problems() and never sees a change.
  explicit FileWatch(std::shared_ptr<Ide> ide);
  ~FileWatch();
  FileWatch(const FileWatch&) = delete;
  FileWatch& operator=(const FileWatch&) = delete;

  // Readable when a change is waiting; -1 when not watching.
  int fd() const { return fd_; }
  // Handles the changes that have arrived, without waiting; returns how
  // many components were reloaded.
  int Poll();

 private:
  struct Seen {
    std::weak_ptr<Component> component;
    os::FileStamp stamp;
  };
  void Track();
  bool DrainEvents();
  int Check(Seen& seen);

  std::weak_ptr<Ide> ide_;
  int fd_ = -1;
  std::map<std::string, int> folders_;  // folder -> watch descriptor
  std::map<const Component*, Seen> seen_;
};

// The message box's text when `component`'s file changed on disk while the
// IDE holds unsaved changes to it (Yes reloads, No keeps the IDE's copy).
std::u16string ChangedOnDiskPrompt(const Component& component);

}  // namespace ide
