// The desktop shell played by any script: clicks, keys, menus, answers to
// boxes and dropped file lists on a small project. Paths stay inside a
// scratch folder, which is made afresh for every input and is the current
// folder while it runs (give -artifact_prefix an absolute path to keep a
// crash's input elsewhere); the Open Project dialog may look anywhere, but
// the IDE writes nothing outside it. Nothing may crash or hang, and a
// command that cannot be done names a line of the script.
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/desktop/script.h"
#include "app/desktop/script_runner.h"
#include "app/desktop/shell.h"
#include "platform/os/file_system.h"

namespace {

namespace fs = std::filesystem;

fs::path& Scratch() {
  static fs::path path = fs::temp_directory_path() / ("fernwick-fuzz-script-" + std::to_string(::getpid()));
  return path;
}

void Write(const std::string& name, const std::string& text) {
  fs::path p = Scratch() / name;
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

// The project the scripts work on, and a few files to drop onto it.
void MakeProject() {
  std::error_code ignored;
  fs::remove_all(Scratch(), ignored);
  Write("Shop/Shop.vbp",
        "Type=Exe\r\nForm=frmMain.frm\r\nModule=modMain; modMain.bas\r\nClass=clsCart; clsCart.cls\r\n"
        "Name=\"Shop\"\r\nStartup=\"frmMain\"\r\n");
  Write("Shop/frmMain.frm",
        "VERSION 5.00\r\nBegin VB.Form frmMain \r\n   Caption = \"Main\"\r\n   ClientHeight = 2400\r\n"
        "   ClientWidth = 3600\r\n   Begin VB.CommandButton cmdGo \r\n      Caption = \"Go\"\r\n   End\r\nEnd\r\n"
        "Attribute VB_Name = \"frmMain\"\r\nOption Explicit\r\n");
  Write("Shop/modMain.bas",
        "Attribute VB_Name = \"modMain\"\r\nOption Explicit\r\nConst A = 1\r\nSub Main()\r\n"
        "    If ready Then\r\n        Go\r\nEnd Sub\r\n");
  Write("Shop/clsCart.cls",
        "VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = -1  'True\r\nEND\r\nAttribute VB_Name = \"clsCart\"\r\n"
        "Public Total As Long\r\n");
  Write("Shop.vbg", "VBGROUP 5.0\r\nStartupProject=Shop\\Shop.vbp\r\n");
  Write("drop/Extra.bas", "Attribute VB_Name = \"modExtra\"\r\nSub X()\r\nEnd Sub\r\n");
  Write("drop/Other.cls", "VERSION 1.0 CLASS\r\nBEGIN\r\nEND\r\nAttribute VB_Name = \"Other\"\r\n");
  Write("drop/Bad.frm", "VERSION 5.00\r\nBegin VB.Form\r\n");
  Write("drop/notes.txt", "text\r\n");
}

// The scratch folder as the current one while an input runs: relative paths
// of the script land there, and libFuzzer's own (corpus, seeds) still work.
class InScratch {
 public:
  InScratch() : back_(fs::current_path()) {
    if (::chdir(Scratch().c_str()) != 0) std::abort();
  }
  ~InScratch() {
    std::error_code ignored;
    fs::current_path(back_, ignored);
  }
  InScratch(const InScratch&) = delete;
  InScratch& operator=(const InScratch&) = delete;

 private:
  fs::path back_;
};

// The real files, refusing every change outside the scratch folder.
class ScratchOnly : public os::FileSystem {
 public:
  os::FileStamp Stat(const std::string& path) override { return base_->Stat(path); }
  bool CanWrite(const std::string& path) override { return Allowed(path) && base_->CanWrite(path); }
  std::string ResolveLinks(const std::string& path) override { return base_->ResolveLinks(path); }
  os::Status ReadFile(const std::string& path, std::string& contents, os::FileStamp& stamp) override {
    return base_->ReadFile(path, contents, stamp);
  }
  os::Status ReadFileHead(const std::string& path, size_t max_bytes, std::string& contents, bool& whole,
                          os::FileStamp& stamp) override {
    return base_->ReadFileHead(path, max_bytes, contents, whole, stamp);
  }
  os::Status WriteFile(const std::string& path, std::string_view contents, unsigned mode) override {
    return Allowed(path) ? base_->WriteFile(path, contents, mode) : Refused(path);
  }
  os::Status Rename(const std::string& from, const std::string& to) override {
    return Allowed(from) && Allowed(to) ? base_->Rename(from, to) : Refused(to);
  }
  os::Status RemoveFile(const std::string& path) override {
    return Allowed(path) ? base_->RemoveFile(path) : Refused(path);
  }
  os::Status CreateDirectories(const std::string& path) override {
    return Allowed(path) ? base_->CreateDirectories(path) : Refused(path);
  }
  os::Status Lock(const std::string& path, std::unique_ptr<os::FileLock>& lock) override {
    return Allowed(path) ? base_->Lock(path, lock) : Refused(path);
  }

 private:
  static bool Allowed(const std::string& path) {
    std::error_code ignored;
    const std::string full = fs::weakly_canonical(fs::absolute(path, ignored), ignored).string();
    const std::string scratch = fs::weakly_canonical(Scratch(), ignored).string() + "/";
    return full.starts_with(scratch);
  }
  static os::Status Refused(const std::string& path) { return os::Status::FromErrno("write", path, EACCES); }
  std::shared_ptr<os::FileSystem> base_ = os::PosixFileSystem();
};

// Keeps a path given by the script inside the scratch folder.
std::string Inside(std::string arg) {
  for (size_t at; (at = arg.find("..")) != std::string::npos;) arg[at] = '_';
  while (!arg.empty() && (arg.front() == '/' || arg.front() == '~')) arg.erase(0, 1);
  return arg;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Edit in External Editor (Ctrl+E) starts a program that ends at once,
  // never the user's editor or the desktop's opener.
  setenv("VISUAL", "true", 1);
  MakeProject();
  std::atexit([] {
    std::error_code ignored;
    fs::remove_all(Scratch(), ignored);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return -1;
  std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<desktop::ScriptError> errors;
  std::vector<desktop::ScriptCommand> commands = desktop::ParseScript(text, &errors);
  for (const desktop::ScriptError& e : errors)
    if (e.line < 1 || e.message.empty()) std::abort();
  if (commands.size() > 64) return -1;
  for (desktop::ScriptCommand& c : commands) {
    if (c.line < 1) std::abort();
    for (std::string& arg : c.args) arg = Inside(arg);
  }
  MakeProject();
  InScratch here;
  desktop::ShellOptions options;
  options.builtin_font = true;
  options.width = 480;
  options.height = 360;
  options.registry_file = (Scratch() / "registry.reg").string();
  options.files = std::make_shared<ScratchOnly>();
  auto shell = std::make_unique<desktop::Shell>(options);
  if (!shell->Open("Shop/Shop.vbp")) std::abort();
  auto runner = std::make_shared<desktop::ScriptRunner>(*shell, std::move(commands));
  if (std::optional<desktop::ScriptError> error = runner->Run()) {
    if (error->line < 1 || error->message.empty()) std::abort();
  }
  return 0;
}
