/*
 * Checks the folder rules first as plain functions, then against real project files. The shared
 * fixture opens a project with one module, which keeps extended properties, and one related
 * document, which does not. Tests plant and read the raw list text directly, so they see exactly
 * what the writers leave and not what the readers make of it. The last case saves, closes and
 * reopens the project to show that the names live in its files.
 */
#include "addin/explorer/folders.h"

#include <gtest/gtest.h>

#include <functional>

#include "addin/explorer/explorer_fixture.h"
#include "platform/win32/dialogs.h"

namespace explorer {
namespace {

using testing::Class;
using testing::ExplorerTest;
using testing::Form;
using testing::Module;

TEST(FoldersTest, TypeGroupsByComponentType) {
  // Plain numbers stand here rather than the named constants, so the test also pins the constants'
  // values. The types 3, 5 and 6 share one folder, while 0, 12 and -1 lie outside the known range.
  const std::pair<int32_t, const char16_t*> cases[] = {
      {1, u"Modules"},        {2, u"Class Modules"},  {3, u"Forms"},         {4, u"Resource Files"},
      {5, u"Forms"},          {6, u"Forms"},          {7, u"Property Pages"}, {8, u"User Controls"},
      {9, u"User Documents"}, {10, u"Related Documents"}, {11, u"Designers"}, {0, u"Unknown"},
      {12, u"Unknown"},       {-1, u"Unknown"},
  };
  for (const auto& [type, name] : cases) {
    SCOPED_TRACE(type);
    EXPECT_EQ(TypeGroupName(type), name);
  }
}

TEST(FoldersTest, ValidNamesArePrintableAsciiBelowTildeWithoutSemicolon) {
  // "}" is 125, the last character allowed, and "~" is 126, the first one refused. The null
  // character is built with a count, because a literal would convert to an empty string and only
  // repeat that case.
  const std::pair<std::u16string, bool> cases[] = {
      {u"My Folder", true}, {u"Folder_2", true}, {u"}", true},         {u" ", true},
      {u"", false},         {u"a;b", false},     {u"a~b", false},      {u"a\tb", false},
      {u"caf\u00e9", false}, {u"\u0100", false},  {u"\u4e2d", false},   {u"\u007f", false},
      {std::u16string(1, u'\0'), false},
  };
  for (const auto& [name, valid] : cases) {
    SCOPED_TRACE(com::ToUtf8(name));
    EXPECT_EQ(IsValidName(name), valid);
  }
}

class FolderListTest : public ExplorerTest {
 protected:
  void SetUp() override {
    WriteProject("P", "Module=modA; modA.bas\nRelatedDoc=Notes.txt\n", {{"modA.bas", Module("modA")}, {"Notes.txt", "x"}});
    project = Open("P");
  }
  std::u16string Stored() {
    // Reading a value that was never written raises an error, so the marker keeps a missing list
    // apart from one stored as empty text.
    try {
      return project->ReadProperty(u"Quillbeck", u"FW-TypeName");
    } catch (const com::Error&) {
      return u"(absent)";
    }
  }
  // Writes the text as given, so a test can start from a list that FolderListText would never
  // produce.
  void Store(const std::u16string& list) { project->WriteProperty(u"Quillbeck", u"FW-TypeName", list); }
  std::shared_ptr<ide::Project> project;
};

TEST_F(FolderListTest, AddAppendsOnceIgnoringCaseAndAlwaysWrites) {
  EXPECT_EQ(Stored(), u"(absent)");
  EXPECT_TRUE(ReadFolderList(*project).empty());
  AddFolderToList(*project, u"Forms");
  EXPECT_EQ(Stored(), u";Forms;");
  AddFolderToList(*project, u"Utilities");
  EXPECT_EQ(Stored(), u";Forms;Utilities;");
  // Matches "Utilities" without regard to case, and the spelling listed first stays.
  AddFolderToList(*project, u"utilities");
  EXPECT_EQ(Stored(), u";Forms;Utilities;");
}

// Readers trim pieces and skip empty ones; writers search the list as read,
// so a hand-edited list gets no duplicate and loses its ends alike.
TEST_F(FolderListTest, WritersSearchTheListAsReadersReadIt) {
  Store(u"Forms;; Utilities ;Modules");
  EXPECT_EQ(ReadFolderList(*project), (std::vector<std::u16string>{u"Forms", u"Utilities", u"Modules"}));
  // "Modules" is the last piece and has no closing ";", yet it is found. The write adds no name
  // and only tidies the text.
  AddFolderToList(*project, u"Modules");
  EXPECT_EQ(Stored(), u";Forms;Utilities;Modules;");
  Store(u"Forms;Tools;Forms");
  // Takes out both entries, the first without a ";" before it and the last without one after it.
  RemoveFolderFromList(*project, u"Forms");
  EXPECT_EQ(Stored(), u";Tools;");
  RemoveFolderFromList(*project, u"tools");  // exact spelling only
  EXPECT_EQ(Stored(), u";Tools;");
  RemoveFolderFromList(*project, u"Tools");
  // Removing the last name stores an empty text; the value itself stays, or the marker would be
  // returned.
  EXPECT_EQ(Stored(), u"");
}

// Adding many names at once leaves the list, and the saved project file,
// as the one-by-one additions would; no names write nothing.
TEST_F(FolderListTest, AddingManyAtOnceLeavesWhatAddingEachLeaves) {
  // The first entry is the marker for no stored list and is never written itself. Four starting
  // lists and four sets of names give 16 pairs, each run both ways.
  const std::vector<std::u16string> stored = {u"(absent)", u"", u"Forms;; Utilities ;Modules", u";Tools;"};
  // The third set mixes a name that differs only in case, an empty name and names that may already
  // be listed. The fourth has outer spaces, which disappear when the list is read back.
  const std::vector<std::vector<std::u16string>> added = {
      {}, {u"Forms"}, {u"Modules", u"Class Modules", u"modules", u"", u"Forms"}, {u" Tools ", u"Tools2"}};
  const std::filesystem::path file = dir.path() / "P" / "P.vbp";
  for (const std::u16string& before : stored) {
    for (const std::vector<std::u16string>& names : added) {
      SCOPED_TRACE(com::ToUtf8(before) + " + " + std::to_string(names.size()) + " names");
      // The project as saved after `add` changed its list.
      auto saved = [&](const std::function<void(ide::Project&)>& add) {
        // Writes the project anew for each run, so both ways start from the same file and nothing
        // carries over from the run before.
        WriteProject("P", "Module=modA; modA.bas\n", {{"modA.bas", Module("modA")}});
        project = ide::Project::Open({}, file);
        if (before != u"(absent)") Store(before);
        add(*project);
        // The list and the dirty flag are taken before Save, so the flag describes the project as
        // the additions left it. With no list planted, it also shows whether an empty set of names
        // leaves the project untouched.
        std::pair<std::u16string, bool> list{Stored(), project->IsDirty()};
        project->Save();
        return std::pair{list, dir.Read("P/P.vbp")};
      };
      auto one_by_one = saved([&](ide::Project& p) {
        for (const std::u16string& name : names) AddFolderToList(p, name);
      });
      EXPECT_EQ(saved([&](ide::Project& p) { AddFoldersToList(p, names); }), one_by_one);
    }
  }
}

TEST_F(FolderListTest, ComponentFolderIsItsPropertyElseItsTypeGroup) {
  auto module = project->VBComponents()->Item(u"modA");
  // With no property stored yet, the folder comes from the component's type.
  EXPECT_EQ(GetComponentFolder(*module), u"Modules");
  SetComponentFolder(*module, u"Tools");
  EXPECT_EQ(module->ReadProperty(u"FW-TypeName"), u"Tools");
  EXPECT_EQ(GetComponentFolder(*module), u"Tools");
  EXPECT_EQ(Stored(), u";Tools;");
  // A folder that differs only in case is the same folder: nothing is stored.
  SetComponentFolder(*module, u"TOOLS");
  EXPECT_EQ(module->ReadProperty(u"FW-TypeName"), u"Tools");
  // A value with outer spaces (as older lists were written) is the trimmed folder.
  module->WriteProperty(u"FW-TypeName", u" Tools ");
  EXPECT_EQ(GetComponentFolder(*module), u"Tools");
  // No message may have been shown, since the module accepts each property write.
  EXPECT_TRUE(person().shown().empty());
}

TEST_F(FolderListTest, AComponentWithoutPropertiesKeepsItsTypeGroupAndSaysSo) {
  auto notes = project->VBComponents()->Item(2);
  // The document refuses the property, so "Docs" reaches neither the component nor the project's
  // list, and one message is shown instead.
  SetComponentFolder(*notes, u"Docs");
  EXPECT_EQ(GetComponentFolder(*notes), u"Related Documents");
  EXPECT_EQ(Stored(), u"(absent)");
  ASSERT_EQ(person().shown().size(), 1u);
  const auto& box = person().shown()[0];
  EXPECT_EQ(box.kind, win32::ScriptedDriver::Shown::kMessageBox);
  EXPECT_EQ(box.title, u"Unable to set folder");
  EXPECT_EQ(box.text, u"The component 'Notes.txt' does not support extended properties.");
  // vbOKOnly is 0, so only the icon flag remains of the two that were combined.
  EXPECT_EQ(box.flags, win32::vbInformation);
}

TEST_F(FolderListTest, FoldersSurviveSaveCloseAndReopen) {
  SetComponentFolder(*project->VBComponents()->Item(u"modA"), u"Tools");
  // No component is in this folder, so only the project's list can bring it back after reopening.
  AddFolderToList(*project, u"Empty One");
  project->Save();
  // Closing everything first makes the names below come from the saved files and not from objects
  // still in memory.
  ide_->CloseAll();
  project = Open("P");
  EXPECT_EQ(GetComponentFolder(*project->VBComponents()->Item(u"modA")), u"Tools");
  EXPECT_EQ(ReadFolderList(*project), (std::vector<std::u16string>{u"Tools", u"Empty One"}));
}

}  // namespace
}  // namespace explorer
