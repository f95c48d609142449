/*
 * Changes project files behind the IDE's back and checks whether Poll reloads, asks or reports.
 * SetUp opens the project, and each test creates its FileWatch before touching a file, because the
 * constructor's stamps are what later changes are measured against. Results are read from Poll's
 * count, the names collected in reloaded_, the message boxes shown and problems().
 */
#include "platform/ide/file_watch.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/ide/component.h"
#include "platform/ide/ide_fixture.h"
#include "platform/ide/project.h"
#include "platform/session/test_environment.h"
#include "platform/win32/context.h"
#include "platform/win32/dialogs.h"

namespace ide::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

class FileWatchTest : public IdeTest {
 protected:
  void SetUp() override {
    project_ = OpenInventory();
    module_ = Find(u"modMain");
    // The list is not cleared within a test, so expectations name every reload since SetUp, in
    // order.
    project_->events()->ItemReloaded.Connect([this](const std::shared_ptr<vbide::VBComponent>& c) {
      reloaded_.push_back(Utf8(c->Name()));
    });
  }
  std::shared_ptr<Component> Find(std::u16string_view name) {
    for (const auto& c : project_->components())
      if (c->name() == name) return c;
    ADD_FAILURE() << "no component";
    return nullptr;
  }
  // As an editor saves: a new file renamed over the old one.
  void EditorSaves(const std::string& name, const std::string& bytes) {
    // The new file is written under another name in the same folder, so the rename replaces the
    // old one in a single step.
    dir_.Write(name + ".new", bytes);
    std::filesystem::rename(dir_.path() / (name + ".new"), dir_.path() / name);
  }
  std::string Code(const std::shared_ptr<Component>& c) {
    auto code = c->CodeModule();
    return Utf8(code->Lines(1, code->CountOfLines()));
  }

  session::TestEnvironment env_;
  win32::ScriptedDriver& person_ = win32::Current().scripted_driver();
  std::shared_ptr<Project> project_;
  std::shared_ptr<Component> module_;
  std::vector<std::string> reloaded_;
};

// The Beep line is missing from the project's own modMain, so finding it proves that this text was
// loaded.
const std::string kFixed = "Attribute VB_Name = \"modMain\"\nOption Explicit\nSub Main()\n    Beep\nEnd Sub\n";

TEST_F(FileWatchTest, AChangeOnDiskReloadsTheComponentOnceAndOwnSavesAreNotChanges) {
  FileWatch watch(ide_);
  ASSERT_GE(watch.fd(), 0);
  EXPECT_THAT(Code(module_), Not(HasSubstr("Beep")));
  EXPECT_EQ(watch.Poll(), 0);

  EditorSaves("modMain.bas", kFixed);
  EXPECT_EQ(watch.Poll(), 1);
  EXPECT_THAT(reloaded_, ElementsAre("modMain"));
  EXPECT_THAT(Code(module_), HasSubstr("    Beep"));
  EXPECT_EQ(watch.Poll(), 0);  // nothing new

  // Written in place, as some editors do; a form in a sub-folder too.
  dir_.Write("modMain.bas", kFixed + "'more\n");
  dir_.Write("forms/FRMMAIN.FRM", kForm + "'more\r\n");
  EXPECT_EQ(watch.Poll(), 2);
  // frmMain comes before the second modMain although it was written later: Poll follows the
  // projects' order, not that of the events.
  EXPECT_THAT(reloaded_, ElementsAre("modMain", "frmMain", "modMain"));

  // The IDE's own save changes the file but is no change from outside.
  module_->WriteProperty(u"Folder", u"Startup");
  project_->Save();
  // The save does raise events and alters the stamp, but the new stamp equals the component's
  // disk_stamp.
  EXPECT_EQ(watch.Poll(), 0);
  EXPECT_EQ(reloaded_.size(), 3u);
  EXPECT_THAT(person_.shown(), IsEmpty());
  EXPECT_THAT(ide_->problems(), IsEmpty());
}

TEST_F(FileWatchTest, UnsavedChangesAskWhichCopyIsKept) {
  struct Case {
    int32_t answer;
    bool reloaded;
  };
  // No comes first and leaves the module dirty. Each round has its own watch, which starts from
  // the file as it then is.
  for (Case c : {Case{win32::IDNO, false}, Case{win32::IDYES, true}}) {
    SCOPED_TRACE(c.answer);
    FileWatch watch(ide_);
    module_->WriteProperty(u"Folder", u"Mine");
    ASSERT_TRUE(module_->IsDirty());
    const size_t shown = person_.shown().size();
    // Queued beforehand, because the box opens and is answered inside Poll.
    person_.AnswerMessageBox(c.answer);
    // The answer's number goes into the text so that the two rounds write different contents.
    EditorSaves("modMain.bas", kFixed + "'" + std::to_string(c.answer) + "\n");
    EXPECT_EQ(watch.Poll(), c.reloaded ? 1 : 0);
    ASSERT_EQ(person_.shown().size(), shown + 1);
    const auto& box = person_.shown().back();
    EXPECT_EQ(box.title, u"File Changed");
    EXPECT_EQ(box.text, ChangedOnDiskPrompt(*module_));
    EXPECT_THAT(Utf8(box.text), HasSubstr((dir_.path() / "modMain.bas").string()));
    EXPECT_EQ(box.flags, win32::MB_YESNO | win32::MB_ICONEXCLAMATION);
    EXPECT_EQ(module_->IsDirty(), !c.reloaded);
    EXPECT_EQ(Code(module_).find("Beep") != std::string::npos, c.reloaded);
    if (!c.reloaded) {
      EXPECT_EQ(module_->ReadProperty(u"Folder"), u"Mine");
      EXPECT_EQ(watch.Poll(), 0);  // the same version on disk is not asked about again
      EXPECT_EQ(person_.shown().size(), shown + 1);
    }
  }
  EXPECT_THAT(reloaded_, ElementsAre("modMain"));
}

// What cannot be loaded is reported and the component keeps its code.
TEST_F(FileWatchTest, DeletedOrUnreadableFilesAreReported) {
  FileWatch watch(ide_);
  const std::string before = Code(module_);
  const std::string path = (dir_.path() / "modMain.bas").string();

  std::filesystem::remove(path);
  EXPECT_EQ(watch.Poll(), 0);
  ASSERT_EQ(ide_->problems().size(), 1u);
  EXPECT_THAT(ide_->problems()[0], HasSubstr(path + ": the file was deleted or moved outside the IDE"));

  // The length is given because the text holds NUL bytes. The literal is split so that "A" is not
  // read as a further hex digit of \xFE.
  dir_.Write("modMain.bas", std::string("\xFF\xFE" "A\0t\0", 6));  // UTF-16
  EXPECT_EQ(watch.Poll(), 0);
  ASSERT_EQ(ide_->problems().size(), 2u);
  EXPECT_THAT(ide_->problems()[1], HasSubstr("modMain was not reloaded"));

  // No Poll runs between the removal and mkfifo, so only the FIFO is noticed and problems() grows
  // by one, not two.
  std::filesystem::remove(path);
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);  // must not block
  EXPECT_EQ(watch.Poll(), 0);
  ASSERT_EQ(ide_->problems().size(), 3u);
  EXPECT_THAT(ide_->problems()[2], HasSubstr(path + ": not a regular file"));

  // After three failures the module still has its first code, and as it had no unsaved changes, no
  // box was shown.
  EXPECT_EQ(Code(module_), before);
  EXPECT_THAT(reloaded_, IsEmpty());
  EXPECT_THAT(person_.shown(), IsEmpty());
}

}  // namespace
}  // namespace ide::testing
