// A project group and a project opened in the IDE as File > Open Project
// does: the bytes before the first NUL are the group (G.vbg), the rest the
// project (P.vbp), beside a few component files they may name. Opening
// either gives a project list or an error naming the file, never a crash;
// every problem collected names its file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "platform/com/class_registry.h"
#include "platform/com/error.h"
#include "platform/ide/ide.h"
#include "platform/ide/project.h"
#include "platform/winreg/com_store.h"
#include "platform/winreg/registry.h"

namespace {

namespace fs = std::filesystem;

const fs::path& Scratch() {
  static const fs::path path = fs::temp_directory_path() / ("fernwick-fuzz-open-" + std::to_string(::getpid()));
  return path;
}

void Write(const std::string& name, std::string_view text) {
  fs::path p = Scratch() / name;
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::error_code ignored;
  fs::remove_all(Scratch(), ignored);
  Write("m.bas", "Attribute VB_Name = \"modMain\"\r\nSub Main()\r\nEnd Sub\r\n");
  Write("c.cls", "VERSION 1.0 CLASS\r\nBEGIN\r\nEND\r\nAttribute VB_Name = \"clsA\"\r\n");
  Write("f.frm", "VERSION 5.00\r\nBegin VB.Form frmMain\r\nEnd\r\nAttribute VB_Name = \"frmMain\"\r\n");
  Write("sub/Q.vbp", "Type=Exe\r\nModule=modQ; ..\\m.bas\r\nName=\"Q\"\r\n");
  std::atexit([] {
    std::error_code ignored;
    fs::remove_all(Scratch(), ignored);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const size_t nul = bytes.find('\0');
  Write("G.vbg", bytes.substr(0, nul));
  Write("P.vbp", nul == std::string_view::npos ? std::string_view{} : bytes.substr(nul + 1));

  winreg::Registry registry;
  winreg::ComStore store{registry};
  com::ClassRegistry classes{store};
  std::shared_ptr<ide::Ide> ide = ide::Ide::Create(classes);
  for (const char* name : {"G.vbg", "P.vbp", "G.vbg"}) {
    try {
      ide->Open(Scratch() / name);
    } catch (const com::Error& e) {
      if (e.description().empty()) std::abort();
    }
  }
  for (const std::string& problem : ide->problems())
    if (problem.find(Scratch().string()) == std::string::npos && problem.find(".v") == std::string::npos) {
      std::fprintf(stderr, "a problem that names no file: %s\n", problem.c_str());
      std::abort();
    }
  ide->CloseAll();
  return 0;
}
