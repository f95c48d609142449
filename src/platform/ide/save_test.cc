/*
 * Makes a save fail at a chosen write or rename and checks that the old contents stay whole, that
 * unsaved parts stay marked as changed and that a second save completes the work. Changed prepares
 * one changed component and one changed project, which gives a save exactly two files to write.
 */
#include <gtest/gtest.h>

#include "platform/com/error.h"
#include "platform/com/errors.h"
#include "platform/os/fault_file_system.h"
#include "platform/winreg/com_store.h"
#include "platform/ide/ide_fixture.h"

namespace ide {
namespace {

using namespace ide::testing;
namespace fs = std::filesystem;

// A changed project and component, in a folder of their own.
struct Changed {
  // The faults are set on the file system before it is passed in, and opening the project only
  // reads, so the first counted write belongs to Save.
  explicit Changed(std::shared_ptr<os::FileSystem> files = os::PosixFileSystem()) {
    WriteInventory(dir);
    ide = Ide::Create(classes, std::move(files));
    project = ide->OpenProject(dir.path() / "Inventory.vbp");
    project->VBComponents()->Item(u"modMain")->WriteProperty(u"FW-TypeName", u"Tools");
    project->WriteProperty(u"Quillbeck", u"FW-TypeName", u";Tools;");
  }
  std::vector<std::string> Leftovers() const {
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(dir.path())) {
      if (e.path().string().find(".tmp") != std::string::npos) names.push_back(e.path().string());
    }
    return names;
  }
  // Members are destroyed in reverse order, so the project and the IDE go before the class
  // registry, the store and the folder they were built on.
  TempDir dir;
  winreg::Registry registry;
  winreg::ComStore store{registry};
  com::ClassRegistry classes{store};
  std::shared_ptr<Ide> ide;
  std::shared_ptr<Project> project;
};

TEST(SaveTest, AFailedWriteOrRenameLosesNothing) {
  struct Case {
    int write, rename;
    bool module_saved;
  };
  // The component file is written first, the project file second.
  for (Case c : {Case{1, 0, false}, Case{0, 1, false}, Case{2, 0, true}, Case{0, 2, true}}) {
    SCOPED_TRACE(std::to_string(c.write) + "/" + std::to_string(c.rename));
    auto files = std::make_shared<os::FaultFileSystem>();
    files->fail_write_at = c.write;
    files->fail_rename_at = c.rename;
    Changed changed(files);
    const std::string failing = (changed.dir.path() / (c.module_saved ? "Inventory.vbp" : "modMain.bas")).string();
    try {
      changed.project->Save();
      ADD_FAILURE() << "saved";
    } catch (const com::Error& e) {
      EXPECT_EQ(e.number(), com::kErrPathFileAccess);
      EXPECT_EQ(Utf8(e.description()),
                "cannot write " + failing + ": " + (c.write ? "No space left on device" : "Input/output error"));
    }
    EXPECT_TRUE(changed.project->IsDirty());
    EXPECT_EQ(changed.dir.Read("Inventory.vbp"), kProject);  // never half written
    EXPECT_EQ(changed.dir.Read("modMain.bas") != kModule, c.module_saved);
    // What was saved before the failure is no longer marked as changed, while the project stays so
    // until its own file is written.
    EXPECT_EQ(changed.project->VBComponents()->Item(u"modMain")->IsDirty(), !c.module_saved);
    EXPECT_TRUE(changed.Leftovers().empty());

    // Zero turns the faults off, and the same objects save again without the edits being repeated.
    files->fail_write_at = files->fail_rename_at = 0;
    changed.project->Save();
    EXPECT_FALSE(changed.project->IsDirty());
    EXPECT_NE(changed.dir.Read("Inventory.vbp").find("[Quillbeck]\r\nFW-TypeName=;Tools;\r\n"), std::string::npos);
    EXPECT_NE(changed.dir.Read("modMain.bas").find("Attribute VB_Ext_KEY = \"FW-TypeName\" ,\"Tools\"\n"),
              std::string::npos);
  }
}

TEST(SaveTest, RewrittenFilesKeepTheirPermissions) {
  Changed changed;
  const fs::path vbp = changed.dir.path() / "Inventory.vbp";
  // Reading for the group but not for others is unlikely to match the default mode of a new file,
  // so a lost mode would show.
  const fs::perms mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
  fs::permissions(vbp, mode, fs::perm_options::replace);
  changed.project->Save();
  EXPECT_EQ(fs::status(vbp).permissions(), mode);
}

}  // namespace
}  // namespace ide
