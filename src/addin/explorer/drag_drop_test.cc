/*
 * Drives the drop rules from outside: one test checks how a dropped path is mapped, the others
 * drag nodes and files over a tree built from two projects on disk. A test names nodes by key, the
 * key is turned into a point, and a simulated hand drags or drops there. Results are read back
 * from the tree's children, the project's folder list, the component's own folder property and the
 * messages shown. Where a drop must be refused, a dump of the tree taken beforehand is compared
 * with one taken afterwards.
 */
#include "addin/explorer/drag_drop.h"

#include <gtest/gtest.h>

#include "addin/explorer/folders.h"
#include "addin/explorer/tree_events_fixture.h"

namespace explorer {
namespace {

using testing::Crlf;
using testing::Form;
using testing::Module;

TEST(MapDroppedFileTest, CompanionFilesAddTheirSourceAndOthersAreDocuments) {
  struct Case {
    const char16_t* dropped;
    // The directory and base name are kept and only the extension decides, whatever its case:
    // /src/Main.FRX becomes /src/Main.frm with related_document false. A name without an
    // extension, such as Makefile, counts as a document.
    DroppedFile added;
  } cases[] = {
      {u"/src/Main.frm", {u"/src/Main.frm", false}},  {u"/src/Main.FRX", {u"/src/Main.frm", false}},
      {u"/src/Doc.vbd", {u"/src/Doc.dob", false}},    {u"/src/Doc.dox", {u"/src/Doc.dob", false}},
      {u"/src/Env.dca", {u"/src/Env.dsr", false}},    {u"/src/Grid.ctx", {u"/src/Grid.ctl", false}},
      {u"/src/Page.pgx", {u"/src/Page.pag", false}},  {u"/src/mod.bas", {u"/src/mod.bas", false}},
      {u"/docs/Readme.txt", {u"/docs/Readme.txt", true}}, {u"/docs/Makefile", {u"/docs/Makefile", true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(com::ToUtf8(c.dropped));
    // The defaulted equality compares the path and the flag, so a right path with the wrong
    // document flag fails too.
    EXPECT_EQ(MapDroppedFile(c.dropped), c.added);
  }
}

// «App»: Form1 and Form2 in «Forms», modA in «Modules», the empty user
// folder «Dialogs»; «Lib» with modLib. Files to drop lie in «incoming».
class DragDropTest : public testing::TreeEventsTest {
 protected:
  void SetUp() override {
    // No component names Dialogs, so that folder exists only through the stored list. The list has
    // a semicolon at both ends as well as between the names.
    WriteProject("App", "Form=Form1.frm\nForm=Form2.frm\nModule=modA; modA.bas\n",
                 {{"Form1.frm", Form("Form1")}, {"Form2.frm", Form("Form2")}, {"modA.bas", Module("modA")}},
                 "\n[Quillbeck]\nFW-TypeName=;Forms;Modules;Dialogs;\n");
    WriteProject("Lib", "Module=modLib; modLib.bas\n", {{"modLib.bas", Module("modLib")}});
    dir.Write("incoming/New.bas", Module("modNew"));
    dir.Write("incoming/Main.frm", Form("frmNew"));
    // The length is given because the text begins with a NUL byte. Built from the bare literal,
    // the string would end at that byte and the file would be empty.
    dir.Write("incoming/Main.frx", std::string("\0\1binary", 8));
    dir.Write("incoming/Readme.txt", "notes\n");
    app = Open("App");
    lib = Open("Lib");
    Start();
    for (const char16_t* key : {u"Form1~App~", u"modA~App~", u"Type~Dialogs~App", u"modLib~Lib~"}) Reveal(key);
  }

  // The key must be in the tree, since the node is dereferenced unchecked. A component key holds
  // the component and its project but no folder, so Form1~App~ still finds the form after it has
  // moved.
  win32::POINT At(const std::u16string& key) { return hand.At(*Node(key)); }
  void DragOnto(const std::u16string& from, const std::u16string& to) { hand.Drag(At(from), At(to)); }
  std::u16string Path(const std::string& name) { return com::FromUtf8((dir.path() / name).string()); }
  std::string FolderList(ide::Project& project) {
    return com::ToUtf8(project.ReadProperty(u"Quillbeck", u"FW-TypeName"));
  }

  std::shared_ptr<ide::Project> app, lib;
};

TEST_F(DragDropTest, AFormGoesIntoAFolderAndBackAndTheEmptiedFolderGoes) {
  DragOnto(u"Form1~App~", u"Type~Dialogs~App");
  EXPECT_EQ(Children(u"Type~Dialogs~App"), (std::vector<std::string>{"Form1"}));
  EXPECT_EQ(Children(u"Type~Forms~App"), (std::vector<std::string>{"Form2"}));
  // The moved node must still carry its placeholder child.
  EXPECT_EQ(Children(u"Form1~App~"), (std::vector<std::string>{"Code List"}));
  EXPECT_EQ(com::ToUtf8(GetComponentFolder(*app->FindComponent(u"Form1"))), "Dialogs");

  // Form1 now sits under Dialogs, which has to be open for the next drag to have a visible row to
  // start from.
  Node(u"Type~Dialogs~App")->Expanded(true);
  DragOnto(u"Form1~App~", u"Type~Forms~App");
  EXPECT_EQ(Children(u"Type~Forms~App"), (std::vector<std::string>{"Form1", "Form2"}));
  // Form1 was the only component in Dialogs, so moving it out removes the node and cuts
  // ;Forms;Modules;Dialogs; down to ;Forms;Modules;.
  EXPECT_FALSE(Node(u"Type~Dialogs~App"));
  EXPECT_EQ(FolderList(*app), ";Forms;Modules;");
  EXPECT_EQ(Children(u"Project~App"), (std::vector<std::string>{"Forms", "Modules"}));

  // A drop on a folder of another project puts the component into the
  // folder of that name in its own project.
  DragOnto(u"modA~App~", u"Type~Modules~Lib");
  // The project is part of the key, so finding modA under App and not under Lib shows that it did
  // not change projects.
  EXPECT_TRUE(Node(u"modA~App~"));
  EXPECT_FALSE(Node(u"modA~Lib~"));
  EXPECT_TRUE(Messages().empty());
  ide_->SaveAll();
  // The form was in Dialogs for a while; the saved file must name the folder of the last move.
  EXPECT_NE(dir.Read("App/Form1.frm").find("Attribute VB_Ext_KEY = \"FW-TypeName\" ,\"Forms\"\r\n"), std::string::npos);
}

TEST_F(DragDropTest, OnlyAnotherFolderAcceptsAComponent) {
  struct Case {
    const char16_t* text;    // what is dragged
    const char16_t* target;  // where it is released
    // Move is offered in each case, so None is the tree's own refusal. The rows cover the
    // component's own folder, a project, another component, a folder's key as the dragged text,
    // text that is no key, and empty text.
    int32_t effect;
  } cases[] = {
      {u"Form1~App~", u"Type~Forms~App", comctl::vbDropEffectNone},
      {u"Form1~App~", u"Project~App", comctl::vbDropEffectNone},
      {u"Form1~App~", u"modA~App~", comctl::vbDropEffectNone},
      {u"Type~Forms~App", u"Type~Dialogs~App", comctl::vbDropEffectNone},
      {u"some text from an editor", u"Type~Dialogs~App", comctl::vbDropEffectNone},
      {u"", u"Type~Dialogs~App", comctl::vbDropEffectNone},
  };
  // Taken once, before the loop. The comparison after the hand drags therefore also proves that
  // the refused drops in the loop changed nothing.
  std::string before = Dump(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(com::ToUtf8(c.text) + " onto " + com::ToUtf8(c.target));
    auto data = std::make_shared<comctl::DataObject>();
    data->SetData(com::Variant(std::u16string(c.text)), comctl::vbCFText);
    win32::POINT p = At(c.target);
    EXPECT_EQ(doc.treMain->DropFromOutside(data, comctl::vbDropEffectMove, p.x, p.y), c.effect);
  }
  // Dragged by hand onto its own folder, a project or a component: nothing moves.
  DragOnto(u"Form1~App~", u"Type~Forms~App");
  DragOnto(u"Form1~App~", u"Project~App");
  DragOnto(u"Form1~App~", u"modA~App~");
  EXPECT_EQ(Dump(true), before);
  // Files are taken by folders and projects only.
  EXPECT_EQ(hand.DropFiles({Path("incoming/Readme.txt")}, At(u"modA~App~")), comctl::vbDropEffectNone);
  EXPECT_EQ(Dump(true), before);
  EXPECT_TRUE(Messages().empty());
}

TEST_F(DragDropTest, ThreeFilesDroppedOneAlreadyInTheProject) {
  // The middle file is refused without stopping the third. Main.frx brings in Main.frm, and the
  // node is called frmNew because the name comes from the form's content, not from the file name.
  hand.DropFiles({Path("incoming/New.bas"), Path("App/modA.bas"), Path("incoming/Main.frx")}, At(u"Type~Dialogs~App"));
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Existing File: " + com::ToUtf8(Path("App/modA.bas")) +
                                                  " is already part of App"}));
  EXPECT_EQ(Children(u"Type~Dialogs~App"), (std::vector<std::string>{"frmNew", "modNew"}));
  // Being dropped on Dialogs does not move a component that the project already has.
  EXPECT_EQ(Children(u"Type~Modules~App"), (std::vector<std::string>{"modA"}));
  EXPECT_EQ(com::ToUtf8(GetComponentFolder(*app->FindComponent(u"modNew"))), "Dialogs");

  // A document stays among the related documents; a source file dropped
  // with its companion is added once.
  hand.DropFiles({Path("incoming/Readme.txt")}, At(u"Type~Dialogs~App"));
  EXPECT_EQ(Children(u"Type~Related Documents~App"), (std::vector<std::string>{"Readme.txt"}));
  dir.Write("incoming/Other.frm", Form("frmOther"));
  dir.Write("incoming/Other.frx", "x");
  // Both paths map to Other.frm, so the second has nothing left to add. The target is a project,
  // not a folder, so the form goes to Forms.
  hand.DropFiles({Path("incoming/Other.frm"), Path("incoming/Other.frx")}, At(u"Project~Lib"));
  EXPECT_EQ(Children(u"Type~Forms~Lib"), (std::vector<std::string>{"frmOther"}));
  // This is still the one message from the first drop: the repeated source is passed over
  // silently, not reported as an existing file.
  EXPECT_EQ(Messages().size(), 1u);
}

TEST_F(DragDropTest, FilesThatCannotBeAddedAreReportedAndChangeNothing) {
  dir.Write("incoming/sub/x.txt", "x");
  // The file name is new; the clash is with the module name inside it.
  dir.Write("incoming/Twin.bas", Module("modA"));  // a second modA
  // There is no Lost.frm beside it, so the source file it stands for cannot be found.
  dir.Write("incoming/Lost.frx", "x");
  std::string before = Dump(true);
  // Counted separately from the dump, so that a component added to the project without a node
  // would also be noticed.
  int32_t count = app->VBComponents()->Count();
  std::vector<std::u16string> paths = {Path("incoming/Missing.bas"), Path("incoming/sub"), Path("incoming/Twin.bas"),
                                       Path("incoming/Lost.frx")};
  hand.DropFiles(paths, At(u"Type~Dialogs~App"));
  std::vector<std::string> shown = Messages();
  // This must stop the test on a mismatch, because the loop below indexes the messages by the
  // position of the path.
  ASSERT_EQ(shown.size(), paths.size());
  EXPECT_NE(shown[1].find("is a folder"), std::string::npos);
  for (size_t i = 0; i < paths.size(); ++i) {
    SCOPED_TRACE(shown[i]);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(shown[i].rfind("Cannot Add File: ", 0), 0u);
    // Each names the file it is about.
    std::string named = com::ToUtf8(MapDroppedFile(paths[i]).path);
    // The name expected is that of the mapped file: the message about Lost.frx has to mention
    // Lost.frm. Without a slash, npos + 1 wraps to 0 and the whole path is used.
    EXPECT_NE(shown[i].find(named.substr(named.rfind('/') + 1)), std::string::npos);
  }
  EXPECT_EQ(app->VBComponents()->Count(), count);
  EXPECT_EQ(Dump(true), before);
  // Dialogs was empty before the failed drops and must stay listed after them.
  EXPECT_EQ(FolderList(*app), ";Forms;Modules;Dialogs;");
}

}  // namespace
}  // namespace explorer
