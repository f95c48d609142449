/*
 * Notices component files that changed on disk and loads them again. Poll uses inotify events only
 * as a signal that something happened: it drains them, lets Track match folders and stamps to the
 * open components, and has Check compare each file's stamp with the last one seen. Check then
 * ignores, reports, asks or reloads. The IDE and its components are held weakly, so a watch does
 * not keep them alive.
 */
#include "platform/ide/file_watch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <set>

#include "platform/com/error.h"
#include "platform/com/text.h"
#include "platform/ide/component.h"
#include "platform/ide/ide.h"
#include "platform/ide/project.h"
#include "platform/win32/dialogs.h"

namespace ide {

namespace {
// Editors save by writing in place or by renaming a new file over the old;
// a folder watch sees both. Modifications in progress are not followed:
// the file is looked at once it is closed.
constexpr uint32_t kEvents = IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE | IN_CREATE | IN_ATTRIB;
}  // namespace

FileWatch::FileWatch(std::shared_ptr<Ide> ide) : ide_(ide) {
  // Non-blocking, because DrainEvents reads until nothing is left and would otherwise hang there.
  fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd_ < 0) {
    ide->Report(std::string("Files changed outside the IDE are not noticed: ") + std::strerror(errno));
    return;
  }
  Track();
}

FileWatch::~FileWatch() {
  if (fd_ >= 0) ::close(fd_);
}

void FileWatch::Track() {
  auto ide = ide_.lock();
  if (!ide) return;
  std::set<std::string> folders;
  std::map<const Component*, Seen> seen;
  for (const auto& project : ide->projects()) {
    for (const auto& component : project->components()) {
      const std::string path = component->file().string();
      folders.insert(os::FolderOf(path));
      auto old = seen_.find(component.get());
      // The address alone proves nothing, as a new component may lie where a freed one was. A
      // known component keeps its old stamp: taking a fresh one here would hide the change Poll is
      // about to look for.
      if (old != seen_.end() && old->second.component.lock() == component) {
        seen.emplace(component.get(), std::move(old->second));
      } else {
        seen.emplace(component.get(), Seen{component, ide->file_system()->Stat(path)});
      }
    }
  }
  seen_ = std::move(seen);
  for (auto it = folders_.begin(); it != folders_.end();) {
    if (folders.count(it->first)) {
      ++it;
      continue;
    }
    ::inotify_rm_watch(fd_, it->second);
    it = folders_.erase(it);
  }
  for (const std::string& folder : folders) {
    if (folders_.count(folder)) continue;
    int wd = ::inotify_add_watch(fd_, folder.c_str(), kEvents | IN_ONLYDIR);
    if (wd < 0) {
      ide->Report("Changes to the files in " + folder + " are not noticed: " + std::strerror(errno));
      // The folder is stored even though its watch failed, so the problem is reported once and not
      // at every Poll.
      wd = -1;
    }
    folders_.emplace(folder, wd);
  }
}

bool FileWatch::DrainEvents() {
  bool any = false;
  alignas(inotify_event) char buf[16384];
  for (;;) {
    ssize_t n = ::read(fd_, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // EAGAIN: nothing more waiting
    any = true;
  }
  return any;
}

int FileWatch::Poll() {
  if (fd_ < 0) return 0;
  // Which file an event names matters little: every watched file's stamp
  // is compared, and only a changed one is acted on.
  bool changed = DrainEvents();
  // Runs without events too, so that newly opened components get watched. Events that arrive after
  // the drain stay queued for the next Poll.
  Track();
  if (!changed) return 0;
  auto ide = ide_.lock();
  if (!ide) return 0;
  // In the projects' order; a handler may open or close projects meanwhile.
  std::vector<std::shared_ptr<Component>> order;
  for (const auto& project : ide->projects())
    order.insert(order.end(), project->components().begin(), project->components().end());
  int reloaded = 0;
  for (const auto& component : order) {
    auto it = seen_.find(component.get());
    if (it != seen_.end()) reloaded += Check(it->second);
  }
  return reloaded;
}

std::u16string ChangedOnDiskPrompt(const Component& component) {
  return u"The file " + com::FromUtf8(component.file().string()) + u" has been changed outside the IDE, and " +
         component.name() + u" has changes here that are not saved.\r\n\r\n" +
         u"Yes: load the file from disk; the changes made here are lost.\r\n" +
         u"No: keep the changes made here; saving writes them over the file on disk.";
}

int FileWatch::Check(Seen& seen) {
  auto component = seen.component.lock();
  auto ide = ide_.lock();
  if (!component || !ide || !component->project()) return 0;
  const std::string path = component->file().string();
  os::FileStamp now = ide->file_system()->Stat(path);
  if (now == seen.stamp) return 0;
  const bool was_there = seen.stamp.exists;
  // Stored before the outcome is known, so a version that was declined or failed to load is not
  // brought up again.
  seen.stamp = now;
  if (!now.exists) {
    if (was_there) {
      ide->Report(path + ": the file was deleted or moved outside the IDE; " + com::ToUtf8(component->name()) +
                  " keeps its code here until it is saved.");
    }
    return 0;
  }
  // The IDE's own save.
  if (now == component->disk_stamp()) return 0;
  // Stops before Reload, since reading something like a FIFO could block the user-interface
  // thread.
  if (!now.regular) {
    ide->Report(path + ": not a regular file any more; " + com::ToUtf8(component->name()) + " was not reloaded.");
    return 0;
  }
  // Without unsaved changes there is nothing to lose, and the file is loaded without asking.
  if (component->IsDirty()) {
    int32_t answer = win32::MsgBox(ChangedOnDiskPrompt(*component), win32::MB_YESNO | win32::MB_ICONEXCLAMATION,
                                   u"File Changed");
    if (answer != win32::IDYES) return 0;
  }
  try {
    component->Reload();
  } catch (const com::Error& error) {
    ide->Report(com::ToUtf8(error.description()) + " (" + com::ToUtf8(component->name()) + " was not reloaded)");
    return 0;
  }
  return 1;
}

}  // namespace ide
