#include <gtest/gtest.h>

#include "platform/com/error.h"
#include "platform/ide/ide_fixture.h"

namespace ide {
namespace {

using namespace ide::testing;
namespace fs = std::filesystem;

// Passes to the disk, and fails the N-th write (leaving half of it behind,
// as a full disk does) or the N-th rename.
class FaultWriter final : public FileWriter {
 public:
  int writes = 0, renames = 0;
  int fail_write_at = 0, fail_rename_at = 0;
  std::string Write(const fs::path& path, const std::string& bytes, const fs::path& like) override {
    if (++writes == fail_write_at) {
      DiskWriter().Write(path, bytes.substr(0, bytes.size() / 2), like);
      return "No space left on device";
    }
    return DiskWriter().Write(path, bytes, like);
  }
  std::string Rename(const fs::path& from, const fs::path& to) override {
    if (++renames == fail_rename_at) return "Input/output error";
    return DiskWriter().Rename(from, to);
  }
  void Remove(const fs::path& path) override { DiskWriter().Remove(path); }
};

// A changed project and component, in a folder of their own.
struct Changed {
  explicit Changed(FileWriter& writer) {
    WriteInventory(dir);
    ide = Ide::Create(classes, &writer);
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
  TempDir dir;
  com::MemoryRegistryStore registry;
  com::ClassRegistry classes{registry};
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
    FaultWriter writer;
    writer.fail_write_at = c.write;
    writer.fail_rename_at = c.rename;
    Changed changed(writer);
    EXPECT_THROW(changed.project->Save(), com::Error);
    EXPECT_TRUE(changed.project->IsDirty());
    EXPECT_EQ(changed.dir.Read("Inventory.vbp"), kProject);  // never half written
    EXPECT_EQ(changed.dir.Read("modMain.bas") != kModule, c.module_saved);
    EXPECT_EQ(changed.project->VBComponents()->Item(u"modMain")->IsDirty(), !c.module_saved);
    EXPECT_TRUE(changed.Leftovers().empty());

    writer.fail_write_at = writer.fail_rename_at = 0;
    changed.project->Save();
    EXPECT_FALSE(changed.project->IsDirty());
    EXPECT_NE(changed.dir.Read("Inventory.vbp").find("[Quillbeck]\r\nFW-TypeName=;Tools;\r\n"), std::string::npos);
    EXPECT_NE(changed.dir.Read("modMain.bas").find("Attribute VB_Ext_KEY = \"FW-TypeName\" ,\"Tools\"\n"),
              std::string::npos);
  }
}

TEST(SaveTest, RewrittenFilesKeepTheirPermissions) {
  Changed changed(DiskWriter());
  const fs::path vbp = changed.dir.path() / "Inventory.vbp";
  const fs::perms mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
  fs::permissions(vbp, mode, fs::perm_options::replace);
  changed.project->Save();
  EXPECT_EQ(fs::status(vbp).permissions(), mode);
}

}  // namespace
}  // namespace ide
