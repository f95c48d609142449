// Real projects written by other people: each case sets up the files of
// one, checks that opening and saving it unchanged writes nothing, then
// makes the edit that went wrong and checks the files on disk.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "platform/com/error.h"
#include "platform/com/errors.h"
#include "platform/ide/ide_fixture.h"
#include "platform/os/fault_file_system.h"

namespace ide {
namespace {

using namespace ide::testing;
namespace fs = std::filesystem;

// The whole text of a small module with CR LF ends, used both to write the file and to compare it
// after a save.
std::string Module(const std::string& name) {
  return Crlf("Attribute VB_Name = \"" + name + "\"\nOption Explicit\nPublic Code As Long\n");
}

// The form's name stands in the Begin line and again in VB_Name, as in any form file.
const std::string kStartupForm = Crlf(
    "VERSION 5.00\nBegin VB.Form frmMain \n   Caption = \"Main\"\nEnd\nAttribute VB_Name = \"frmMain\"\n"
    "Private Sub Form_Load()\nEnd Sub\n");

// A complete class with a line of NUL padding before its last line.
const std::string kPaddedClass =
    Crlf("VERSION 1.0 CLASS\nBEGIN\n  MultiUse = -1  'True\nEND\nAttribute VB_Name = \"clsPadded\"\n"
         "Option Explicit\nPublic Sub Run()\n") +
    std::string(637, '\0') + "\r\nEnd Sub\r\n";

// One project and one edit. `write` runs before the project is opened; `edit_and_check` runs once
// it is open and an unchanged save has been tried.
struct Case {
  const char* name;
  std::function<void(const TempDir&)> write;  // writes App/App.vbp and what it names
  std::function<void(Ide&, Project&, const TempDir&)> edit_and_check;
};

const Case kCases[] = {
    {"a component named twice: the first is kept, the others reported",
     [](const TempDir& dir) {
       dir.Write("App/App.vbp", Crlf("Type=Exe\nModule=ProductCodes; ..\\BAS\\ProductCodes.bas\n"
                                     "Module=ProductCodes; ..\\BAS\\ProductCodes.bas\n"
                                     "Module=ProductCodes; ..\\bas\\PRODUCTCODES.BAS\n"
                                     "Module=Codes; Codes.bas\nName=\"App\"\n"));
       dir.Write("BAS/ProductCodes.bas", Module("ProductCodes"));
       // The project line calls this module Codes, but the attribute in the file says
       // ProductCodes, and that name is the one that clashes.
       dir.Write("App/Codes.bas", Module("ProductCodes"));
     },
     [](Ide& ide, Project& project, const TempDir& dir) {
       const std::string vbp = (dir.path() / "App/App.vbp").string();
       EXPECT_EQ(project.problems(),
                 (std::vector<std::string>{
                     vbp + ":3: ..\\BAS\\ProductCodes.bas: the file is already part of the project (line 2)",
                     vbp + ":4: ..\\bas\\PRODUCTCODES.BAS: the file is already part of the project (line 2)",
                     vbp + ":5: Codes.bas: the name 'ProductCodes' is already that of the component on line 2"}));
       // The edits below need the component, so the case stops here if the count is wrong.
       ASSERT_EQ(project.VBComponents()->Count(), 1);
       auto module = project.VBComponents()->Item(u"ProductCodes");
       // Both edits go into one save: the property becomes a VB_Ext_KEY attribute and the new name
       // replaces the one in VB_Name.
       module->WriteProperty(u"FW-TypeName", u"Tools");
       module->Name(u"Codes2");
       ide.SaveAll();
       const std::string saved = dir.Read("BAS/ProductCodes.bas");
       EXPECT_NE(saved.find("Attribute VB_Name = \"Codes2\"\r\n"), std::string::npos) << saved;
       EXPECT_NE(saved.find("Attribute VB_Ext_KEY = \"FW-TypeName\" ,\"Tools\"\r\n"), std::string::npos) << saved;
       // The file that was turned away still has the old name inside, so neither the rename nor
       // the property reached it.
       EXPECT_EQ(dir.Read("App/Codes.bas"), Module("ProductCodes"));
       EXPECT_EQ(dir.Read("App/App.vbp"), Crlf("Type=Exe\nModule=Codes2; ..\\BAS\\ProductCodes.bas\n"
                                               "Module=ProductCodes; ..\\BAS\\ProductCodes.bas\n"
                                               "Module=ProductCodes; ..\\bas\\PRODUCTCODES.BAS\n"
                                               "Module=Codes; Codes.bas\nName=\"App\"\n"));
     }},
    {"a save through a symbolic link changes the shared file",
     [](const TempDir& dir) {
       dir.Write("App/App.vbp", Crlf("Type=Exe\nModule=Common; Common.bas\nName=\"App\"\n"));
       dir.Write("Shared/Common.bas", Module("Common"));
       // A relative link target is resolved from the folder of the link, App, hence the "../".
       fs::create_symlink("../Shared/Common.bas", dir.path() / "App/Common.bas");
     },
     [](Ide& ide, Project& project, const TempDir& dir) {
       project.VBComponents()->Item(u"Common")->WriteProperty(u"FW-TypeName", u"Tools");
       ide.SaveAll();
       // Both checks are needed: a save that put a plain file in place of the link would leave the
       // shared file unchanged, and other projects using it would miss the edit.
       EXPECT_TRUE(fs::is_symlink(dir.path() / "App/Common.bas"));
       EXPECT_NE(dir.Read("Shared/Common.bas").find("FW-TypeName"), std::string::npos);
     }},
    {"a read-only file is reported and left as it is",
     [](const TempDir& dir) {
       dir.Write("App/App.vbp", Crlf("Type=Exe\nModule=Locked; Locked.bas\nName=\"App\"\n"));
       // Replaces the whole mode, leaving no write permission for anyone. The folder stays
       // writable, so TempDir can still remove the file at the end.
       fs::permissions(dir.Write("App/Locked.bas", Module("Locked")), fs::perms::owner_read | fs::perms::group_read,
                       fs::perm_options::replace);
     },
     [](Ide& ide, Project& project, const TempDir& dir) {
       project.VBComponents()->Item(u"Locked")->WriteProperty(u"FW-TypeName", u"Tools");
       try {
         ide.SaveAll();
         // Reached only if SaveAll returns. The try block is there because the error's number and
         // text are checked, not just that something was thrown.
         ADD_FAILURE() << "saved";
       } catch (const com::Error& e) {
         EXPECT_EQ(e.number(), com::kErrPathFileAccess);
         EXPECT_EQ(Utf8(e.description()),
                   "cannot replace " + (dir.path() / "App/Locked.bas").string() + ": the file is read-only");
       }
       EXPECT_EQ(dir.Read("App/Locked.bas"), Module("Locked"));
       // A failed save must leave the project marked as changed, or the edit could be lost without
       // a further warning.
       EXPECT_TRUE(project.IsDirty());
     }},
    {"the start-up form's rename follows in Startup= and IconForm=",
     [](const TempDir& dir) {
       // IconForm= has the name in capitals, so the match has to ignore case. The Startup= under
       // [Other] belongs to another section and is there to show that it is left alone.
       dir.Write("App/App.vbp", Crlf("Type=Exe\nForm=frmMain.frm\nStartup=\"frmMain\"\nIconForm=\"FRMMAIN\"\n"
                                     "Name=\"App\"\n[Other]\nStartup=\"frmMain\"\n"));
       dir.Write("App/frmMain.frm", kStartupForm);
     },
     [](Ide& ide, Project& project, const TempDir& dir) {
       project.VBComponents()->Item(u"frmMain")->Name(u"frmStart");
       ide.SaveAll();
       // Both keys get the new name in its own spelling, so FRMMAIN becomes frmStart and not
       // FRMSTART.
       EXPECT_EQ(dir.Read("App/App.vbp"), Crlf("Type=Exe\nForm=frmMain.frm\nStartup=\"frmStart\"\nIconForm=\"frmStart\"\n"
                                               "Name=\"App\"\n[Other]\nStartup=\"frmMain\"\n"));
     }},
    {"a name of VB's library is no reserved word",
     [](const TempDir& dir) {
       dir.Write("App/App.vbp", Crlf("Type=Exe\nModule=error; error.bas\nName=\"App\"\n"));
       dir.Write("App/error.bas", Module("error"));
     },
     [](Ide& ide, Project& project, const TempDir& dir) {
       auto module = project.VBComponents()->Item(u"error");
       // The last name in the list is the one the module started with, so after all the renames
       // the file should equal the original.
       for (const char16_t* name : {u"Len", u"Input", u"Seek", u"error"}) module->Name(name);
       // Dim is a reserved word. The refused rename must leave the name at error, which the
       // comparison of the file below confirms.
       EXPECT_THROW(module->Name(u"Dim"), com::Error);
       ide.SaveAll();
       EXPECT_EQ(dir.Read("App/error.bas"), Module("error"));
     }},
    {"a file with NUL padding saves back byte for byte",
     [](const TempDir& dir) {
       dir.Write("App/App.vbp", Crlf("Type=Exe\nClass=clsPadded; clsPadded.cls\nName=\"App\"\n"));
       dir.Write("App/clsPadded.cls", kPaddedClass);
     },
     [](Ide& ide, Project& project, const TempDir& dir) {
       auto component = project.VBComponents()->Item(u"clsPadded");
       // The three lines are Option Explicit, Public Sub Run() and End Sub; the header and the
       // attribute are not counted either.
       EXPECT_EQ(component->CodeModule()->CountOfLines(), 3);  // the padding is not code
       component->WriteProperty(u"FW-TypeName", u"Tools");
       ide.SaveAll();
       std::string expected = kPaddedClass;
       // The new attribute goes right after VB_Name, before the first line of code. Everything
       // else, the 637 NULs included, is compared as it was.
       expected.insert(expected.find("Option Explicit"), "Attribute VB_Ext_KEY = \"FW-TypeName\" ,\"Tools\"\r\n");
       EXPECT_EQ(dir.Read("App/clsPadded.cls"), expected);
     }},
};

TEST(UserFilesTest, EditsOfRealProjectsChangeOnlyWhatTheyShould) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Folder, registry and file system are new for each case, so no case sees another's files and
    // the count of writes starts afresh.
    TempDir dir;
    c.write(dir);
    winreg::Registry registry;
    winreg::ComStore store(registry);
    com::ClassRegistry classes(store);
    // Held here as well as by the IDE, so that its count of writes can be read after the save.
    auto files = std::make_shared<os::FaultFileSystem>();
    auto ide = Ide::Create(classes, files);
    auto project = ide->OpenProject(dir.path() / "App/App.vbp");
    // Asks for every component's source before the unchanged save, so the check also covers
    // components whose text has been read.
    for (const auto& component : project->components()) component->Source();
    ide->SaveAll();
    // An EXPECT and not an ASSERT, so the edit is still tried when this fails.
    EXPECT_EQ(files->writes, 0);  // an unchanged save writes nothing
    c.edit_and_check(*ide, *project, dir);
  }
}

}  // namespace
}  // namespace ide
