/*
 * Serves a component's name, code and properties from whichever form of its file is at hand.
 * Content starts as bytes kept in read_ or is still on disk, becomes editable text in lines_ once
 * Lines() is called, and is parsed into source_ as a cache. Edits go to lines_ and then through
 * Changed(), which marks the component dirty and drops that cache. Save writes the lines back, and
 * Reload discards them in favour of the disk. Calls that need the owning project go through
 * LiveProject, which throws once it is gone.
 */
#include "platform/ide/component.h"

#include "platform/com/error.h"
#include "platform/com/errors.h"
#include "platform/com/text.h"
#include "platform/ide/disk.h"
#include "platform/ide/ide.h"
#include "platform/ide/names.h"
#include "platform/ide/project.h"

namespace ide {

// The project must be alive here, as its file system is taken through the weak pointer without a
// check. The initialisers rely on member order: project_ comes before files_, and lines_ before
// dirty_. A component given content starts dirty, so the first Save writes its file.
Component::Component(std::weak_ptr<Project> project, Init init)
    : project_(std::move(project)),
      files_(project_.lock()->files()),
      kind_(init.kind),
      type_(init.type),
      name_(std::move(init.name)),
      file_(std::move(init.file)),
      entry_path_(std::move(init.entry_path)),
      lines_(std::move(init.content)),
      read_(std::move(init.read)),
      dirty_(lines_.has_value()) {
  if (read_.whole_file) disk_stamp_ = read_.stamp;
}

std::shared_ptr<Project> Component::LiveProject() const {
  auto p = project_.lock();
  if (!p) ThrowDetached();
  return p;
}

bool Component::HasCode() const { return type_ != vbide::vbext_ct_ResFile && type_ != vbide::vbext_ct_RelatedDocument; }

bool Component::HasDesigner() const { return vbide::HasDesigner(type_); }

bool Component::KeepsProperties() const { return HasCode(); }

std::u16string Component::Name() {
  LiveProject();
  return name_;
}

void Component::Name(const std::u16string& name) {
  auto project = LiveProject();
  if (!HasCode()) {
    throw com::Error(com::kErrInvalidCall, u"VBIDE", u"A related document or resource file has no name of its own.");
  }
  // The comparison is exact, so a change of case alone is still a rename.
  if (name == name_) return;
  project->CheckComponentName(*this, name);
  TextLines& lines = Lines();
  RenameInFile(lines, name);
  // The project's entry is renamed while name_ still holds the old name, which the call needs
  // beside the new one.
  project->RenameEntry(*this, name_, name);
  std::u16string old = std::move(name_);
  name_ = name;
  Changed();
  project->events()->ItemRenamed.Raise(shared_from_this(), old);
}

std::u16string Component::FileNames(int16_t index) {
  LiveProject();
  if (index != 1) throw com::Error(com::kErrSubscriptOutOfRange, u"VBIDE", u"Subscript out of range");
  return ReportedPath(file_);
}

std::shared_ptr<vbide::VBComponents> Component::Collection() { return LiveProject()->VBComponents(); }

void Component::Activate() {
  auto project = LiveProject();
  auto ide = project->ide();
  if (!ide) ThrowDetached();
  if (HasDesigner()) {
    ide->ShowDesigner(shared_from_this());
  } else if (HasCode()) {
    ide->ShowCode(shared_from_this());
  }
  // Raised for every kind, also for one with neither designer nor code to show.
  project->events()->ItemActivated.Raise(shared_from_this());
}

std::shared_ptr<vbide::CodeModule> Component::CodeModule() {
  LiveProject();
  if (!HasCode()) return nullptr;
  // The module points back weakly, because a strong pointer would form a cycle with code_ and keep
  // both alive.
  if (!code_) code_ = std::make_shared<ide::CodeModule>(weak_from_this());
  return code_;
}

std::shared_ptr<CodePane> Component::pane() {
  // Called for its effect of creating code_, which stays null for a component without code.
  CodeModule();
  return code_ ? code_->pane() : nullptr;
}

CodePage Component::code_page() const {
  auto project = project_.lock();
  auto ide = project ? project->ide() : nullptr;
  return ide ? ide->code_page() : CodePage();
}

// The returned reference holds until Reload resets lines_. Making the lines does not mark the
// component dirty; whoever edits them must call Changed().
TextLines& Component::Lines() {
  if (lines_) return *lines_;
  const CodePage page = code_page();
  if (read_.whole_file) {
    lines_ = TextLines::Parse(*read_.whole_file, page);
    disk_stamp_ = read_.stamp;
    // The bytes are dropped once the lines exist, so later reads cannot see text from before an
    // edit.
    read_ = HeaderRead();
  } else {
    lines_ = TextLines::Parse(ReadWholeFile(*files_, file_, &disk_stamp_), page);
  }
  return *lines_;
}

// The view points into read_, so it must not be kept across a call that makes the lines or
// reloads.
std::optional<std::string_view> Component::UnreadSourceBytes() const {
  if (source_ || lines_ || !read_.whole_file || !HasCode()) return std::nullopt;
  return *read_.whole_file;
}

// The reference is good until Changed() or Reload() resets source_. A failed parse throws without
// filling the cache, so the next call tries again.
const ComponentSource& Component::Source() {
  LiveProject();
  if (source_) return *source_;
  if (!HasCode()) throw com::Error(com::kErrInvalidCall, u"VBIDE", u"The component has no code.");
  // The file's bytes as read, while no change has made its lines.
  ComponentSourceResult result = !lines_ && read_.whole_file ? ReadComponentSource(*read_.whole_file, code_page())
                                                             : ReadComponentSource(Lines().Bytes(), Lines().code_page());
  if (!result.ok) throw com::Error(com::kErrInvalidCall, u"VBIDE", com::FromUtf8(file_.string() + ": " + result.error));
  source_ = std::move(result.source);
  return *source_;
}

void Component::Changed() {
  dirty_ = true;
  source_.reset();
}

namespace {

// Made apart, so that the error leaves ReadProperty with nothing to clean up.
com::Error NoProperty(const std::u16string& name, const std::u16string& key) {
  return com::Error(com::kErrInvalidCall, u"VBIDE", u"The component '" + name + u"' has no property '" + key + u"'.");
}

}  // namespace

// Looks in the cheapest place first: the properties the header's read already collected, then the
// whole file's bytes, then the lines, which may mean reading the file now. Kinds that keep no
// properties give nothing rather than an error.
std::optional<std::u16string> Component::FindProperty(const std::u16string& key) {
  LiveProject();
  std::optional<std::u16string> value;
  if (KeepsProperties() && !lines_ && read_.whole_file && read_.ext_properties) {
    // As the header's read found them, while no change has made the lines.
    for (const ExtProperty& property : *read_.ext_properties) {
      if (com::EqualsNoCase(property.key, key)) {
        value = property.value;
        // If a key occurs twice in the list, the first one wins.
        break;
      }
    }
  } else if (KeepsProperties()) {
    value = !lines_ && read_.whole_file ? ReadExtProperty(*read_.whole_file, key, code_page())
                                        : ReadExtProperty(Lines(), key);
  }
  return value;
}

std::u16string Component::ReadProperty(const std::u16string& key) {
  if (std::optional<std::u16string> value = FindProperty(key)) return std::move(*value);
  throw NoProperty(name_, key);
}

void Component::WriteProperty(const std::u16string& key, const std::u16string& value) {
  LiveProject();
  if (!KeepsProperties()) {
    throw com::Error(com::kErrInvalidCall, u"VBIDE", u"The component '" + ReportedPath(file_) + u"' does not keep extended properties.");
  }
  TextLines& lines = Lines();
  // Writing the value already there leaves the component clean and its parsed source cached.
  if (ReadExtProperty(lines, key) == value) return;
  WriteExtProperty(lines, key, value);
  Changed();
}

void Component::Reload() {
  auto project = LiveProject();
  if (HasCode()) {
    os::Status status = os::Status::Ok();
    auto ide = project->ide();
    // The header is read into locals and both checks come before any member is assigned, so a
    // failed read leaves name, lines and unsaved changes as they were.
    HeaderRead read;
    ComponentHeader header =
        ReadComponentHeader(*files_, file_.string(), status, ide ? ide->code_page() : CodePage(), &read);
    if (!status.ok()) throw com::Error(com::kErrFileNotFound, u"VBIDE", com::FromUtf8(status.message()));
    if (!header.ok()) throw com::Error(com::kErrFileNotFound, u"VBIDE", com::FromUtf8(file_.string() + ": " + header.error));
    // A header without a name keeps the present one.
    if (!header.name().empty()) name_ = header.name();
    read_ = std::move(read);
  } else {
    read_ = HeaderRead();
  }
  // The text is not parsed again here; the next use makes it from read_ or from the disk.
  lines_.reset();
  source_.reset();
  dirty_ = false;
  disk_stamp_ = files_->Stat(file_.string());
  project->events()->ItemReloaded.Raise(shared_from_this());
}

void Component::Save() {
  // Lines made only for reading are not written back, as dirty_ is still false then.
  if (!dirty_ || !lines_) return;
  WriteFileAtomic(*files_, file_, lines_->Bytes());
  // Cleared only after the write, so if that throws, the component stays dirty and Save can be
  // tried again.
  dirty_ = false;
  disk_stamp_ = files_->Stat(file_.string());
}

}  // namespace ide
