// A project with one component of every kind, written to a temporary
// folder, and an IDE to open it with.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/com/class_registry.h"
#include "platform/com/registry_store.h"
#include "platform/com/text.h"
#include "platform/ide/ide.h"
#include "platform/ide/test_util.h"
#include "platform/winreg/com_store.h"
#include "platform/winreg/registry.h"

namespace ide::testing {

// A whole form file: designer block, file attributes, then code. The attribute line inside
// cmdOk_Click belongs to that procedure, not to the file, so readers of this text meet attributes
// in both places.
inline const std::string kForm = Crlf(
    "VERSION 5.00\n"
    "Begin VB.Form frmMain \n"
    "   Caption         =   \"Main\"\n"
    "   Begin VB.CommandButton cmdOk \n"
    "      Caption         =   \"OK\"\n"
    "   End\n"
    "End\n"
    "Attribute VB_Name = \"frmMain\"\n"
    "Attribute VB_GlobalNameSpace = False\n"
    "Attribute VB_Creatable = False\n"
    "Attribute VB_PredeclaredId = True\n"
    "Attribute VB_Exposed = False\n"
    "Option Explicit\n"
    "\n"
    "Private Sub cmdOk_Click()\n"
    "Attribute cmdOk_Click.VB_Description = \"Closes\"\n"
    "    Unload Me\n"
    "End Sub\n");

// LF line ends, as a file edited on Linux has them.
inline const std::string kModule =
    "Attribute VB_Name = \"modMain\"\n"
    "Option Explicit\n"
    "Sub Main()\n"
    "End Sub\n";

// Mixes entries that name a component before ";" with entries that give just a file. It also holds
// a line of no known form and a trailing section, so a comparison with the saved file shows
// whether such lines survive.
inline const std::string kProject = Crlf(
    "Type=OleDll\n"
    "Reference=*\\G{00020430-0000-0000-C000-000000000046}#2.0#0#stdole2.tlb#OLE Automation\n"
    "Form=Forms\\frmMain.frm\n"
    "Form=mdiMain.frm\n"
    "Module=modMain; modMain.bas\n"
    "Class=clsOrder; clsOrder.cls\n"
    "UserControl=ctlGrid.ctl\n"
    "PropertyPage=pagGrid.pag\n"
    "UserDocument=docView.dob\n"
    "Designer=DataEnv.dsr\n"
    "RelatedDoc=Readme.txt\n"
    "ResFile32=\"App.res\"\n"
    "Startup=\"(None)\"\n"
    "Name=\"Inventory\"\n"
    "a line this program does not know\n"
    "[MS Transaction Server]\n"
    "AutoRefresh=1\n");

// Builds the smallest file with a designer block and no code. Designer("VB.MDIForm", "mdiMain")
// gives "Begin VB.MDIForm mdiMain " and the attribute VB_Name = "mdiMain".
inline std::string Designer(const std::string& cls, const std::string& name) {
  return Crlf("VERSION 5.00\nBegin " + cls + " " + name + " \n   ClientHeight    =   3600\nEnd\nAttribute VB_Name = \"" +
              name + "\"\nAttribute VB_Exposed = False\n");
}

// Writes the project; the form lies in "forms/FRMMAIN.FRM" although the
// project names "Forms\frmMain.frm", as a project copied from Windows has it.
inline void WriteInventory(const TempDir& dir, const std::string& vbp = kProject) {
  // A test may pass other project text while the component files around it stay the same.
  dir.Write("Inventory.vbp", vbp);
  dir.Write("forms/FRMMAIN.FRM", kForm);
  dir.Write("mdiMain.frm", Designer("VB.MDIForm", "mdiMain"));
  dir.Write("modMain.bas", kModule);
  dir.Write("clsOrder.cls", Crlf("VERSION 1.0 CLASS\nBEGIN\n  MultiUse = -1  'True\nEND\n"
                                 "Attribute VB_Name = \"clsOrder\"\nOption Explicit\nPublic Total As Long\n"));
  dir.Write("ctlGrid.ctl", Designer("VB.UserControl", "ctlGrid"));
  dir.Write("pagGrid.pag", Designer("VB.PropertyPage", "pagGrid"));
  dir.Write("docView.dob", Designer("VB.UserDocument", "docView"));
  // The component's name, DataEnvironment1, differs on purpose from the file name, so a test can
  // tell which of the two was used.
  dir.Write("DataEnv.dsr", Designer("{C0E45035-5775-11D0-B388-00A0C9055D8E}", "DataEnvironment1"));
  dir.Write("Readme.txt", "notes\n");
  // The length is given because the text starts with null characters: 4 of them, a space and
  // "binary" make 11. Without it the string would end at the first null and be empty.
  dir.Write("App.res", std::string("\0\0\0\0 binary", 11));
}

// GoogleTest creates a new fixture object for each test, so folder, registry and IDE are not
// shared between tests.
class IdeTest : public ::testing::Test {
 protected:
  std::shared_ptr<Project> OpenInventory() {
    WriteInventory(dir_);
    return ide_->OpenProject(dir_.path() / "Inventory.vbp");
  }

  // Order matters: the store wraps the registry, the class registry wraps the store, and the IDE
  // takes the class registry. Destruction runs in reverse, so ide_ is released while classes_,
  // which must outlive the IDE, still exists.
  TempDir dir_;
  winreg::Registry registry_;
  winreg::ComStore store_{registry_};
  com::ClassRegistry classes_{store_};
  std::shared_ptr<Ide> ide_ = Ide::Create(classes_);
};

inline std::string Utf8(const std::u16string& s) { return com::ToUtf8(s); }

}  // namespace ide::testing
