/*
 * Exercises projects on real files: most tests lay the inventory project out in a temporary
 * directory, use it through the Ide objects, and compare the saved bytes or a fresh read with what
 * is expected. The byte comparisons show that unrelated lines, encodings and line ends survive a
 * save. The fixture supplies the directory and the Ide; the read-counting test builds its own,
 * since it needs a file system that counts. Failures are mostly checked by number through
 * ErrorNumber.
 */
#include <gtest/gtest.h>

#include "platform/com/error.h"
#include "platform/ide/ide_fixture.h"
#include "platform/os/fault_file_system.h"

namespace ide {
namespace {

using namespace ide::testing;

// Only com::Error is turned into a number; any other exception passes on and fails the test. 0
// stands for no error, so one expression can tell success from 5, 9 or 53.
int32_t ErrorNumber(const std::function<void()>& f) {
  try {
    f();
  } catch (const com::Error& e) {
    return e.number();
  }
  return 0;
}

TEST_F(IdeTest, OpensEveryKindOfComponent) {
  auto project = OpenInventory();
  EXPECT_EQ(project->Name(), u"Inventory");
  EXPECT_TRUE(project->problems().empty());
  struct Expected {
    std::u16string name;
    vbide::vbext_ComponentType type;
    std::string file;
  };
  // The order is that of the components in the collection, and the loop depends on it: Item counts
  // from 1, so item i is checked against expected[i - 1]. mdiMain shares its extension with
  // frmMain and yet must be reported as an MDI form.
  const Expected expected[] = {
      {u"frmMain", vbide::vbext_ct_VBForm, "forms/FRMMAIN.FRM"},
      {u"mdiMain", vbide::vbext_ct_VBMDIForm, "mdiMain.frm"},
      {u"modMain", vbide::vbext_ct_StdModule, "modMain.bas"},
      {u"clsOrder", vbide::vbext_ct_ClassModule, "clsOrder.cls"},
      {u"ctlGrid", vbide::vbext_ct_UserControl, "ctlGrid.ctl"},
      {u"pagGrid", vbide::vbext_ct_PropPage, "pagGrid.pag"},
      {u"docView", vbide::vbext_ct_DocObject, "docView.dob"},
      {u"DataEnvironment1", vbide::vbext_ct_ActiveXDesigner, "DataEnv.dsr"},
      {u"", vbide::vbext_ct_RelatedDocument, "Readme.txt"},
      {u"", vbide::vbext_ct_ResFile, "App.res"},
  };
  auto components = project->VBComponents();
  // ASSERT stops the test here, before the loop asks for items that are not there.
  ASSERT_EQ(components->Count(), 10);
  for (int32_t i = 1; i <= 10; ++i) {
    const Expected& e = expected[i - 1];
    SCOPED_TRACE(e.file);
    auto c = components->Item(i);
    EXPECT_EQ(c->Name(), e.name);
    EXPECT_EQ(c->Type(), e.type);
    std::string path = (dir_.path() / e.file).string();
    // FileNames reports backslashes, so the host path is turned the same way before the
    // comparison.
    for (char& ch : path) ch = ch == '/' ? '\\' : ch;
    EXPECT_EQ(Utf8(c->FileNames(1)), path);
    EXPECT_EQ(c->Collection()->Parent(), project);
    EXPECT_FALSE(c->IsDirty());
    // The first eight have code; the last two, the related document and the resource file, must
    // give a null module.
    EXPECT_EQ(c->CodeModule() != nullptr, i <= 8);
  }
  EXPECT_EQ(components->Item(u"FRMMAIN")->Name(), u"frmMain");
  EXPECT_EQ(ErrorNumber([&] { components->Item(u"Missing"); }), 9);
  EXPECT_EQ(ErrorNumber([&] { components->Item(11); }), 9);
}

TEST_F(IdeTest, CodeTextComesFromTheComponentReader) {
  auto project = OpenInventory();
  auto code = project->VBComponents()->Item(u"frmMain")->CodeModule();
  EXPECT_EQ(code->Name(), u"frmMain");
  EXPECT_EQ(code->CountOfLines(), 5);
  // The arguments are the first line and a count. A count far beyond the end is cut to the text
  // there is, and the last line comes without a line end.
  EXPECT_EQ(code->Lines(1, 9999999), u"Option Explicit\r\n\r\nPrivate Sub cmdOk_Click()\r\n    Unload Me\r\nEnd Sub");
  EXPECT_EQ(code->Lines(3, 2), u"Private Sub cmdOk_Click()\r\n    Unload Me");
  EXPECT_EQ(code->Lines(6, 1), u"");
  EXPECT_EQ(ErrorNumber([&] { code->Lines(0, 1); }), 5);
  auto module = project->VBComponents()->Item(u"modMain")->CodeModule();
  EXPECT_EQ(module->Lines(1, 9999999), u"Option Explicit\r\nSub Main()\r\nEnd Sub");  // LF file, CR LF text
}

// Opening a project reads each component file once: the read of a small
// file's header takes in the whole file, which its properties and code then
// come from. A reload reads the file again, once.
TEST(ProjectReadTest, EachComponentFileIsReadOnce) {
  TempDir dir;
  WriteInventory(dir);
  winreg::Registry registry;
  winreg::ComStore store{registry};
  com::ClassRegistry classes{store};
  auto files = std::make_shared<os::FaultFileSystem>();
  auto ide = Ide::Create(classes, files);
  auto project = ide->OpenProject(dir.path() / "Inventory.vbp");
  int with_code = 0;
  // Components without code are left out because their files are not expected to be read at all;
  // each true adds 1.
  for (const auto& component : project->components()) with_code += component->HasCode();
  EXPECT_EQ(files->reads, 1 + with_code);  // the project file, then one read each
  for (const auto& component : project->components()) {
    if (!component->HasCode()) continue;
    SCOPED_TRACE(Utf8(component->name()));
    // ErrorNumber is here only to swallow the error for a missing property; what counts is that
    // the lookup causes no further read.
    ErrorNumber([&] { component->ReadProperty(u"FW-Folder"); });
    component->CodeModule()->CountOfLines();
  }
  EXPECT_EQ(files->reads, 1 + with_code);

  auto module = project->FindComponent(u"modMain");
  dir.Write("modMain.bas", "Attribute VB_Name = \"modMain\"\r\nSub Changed()\r\nEnd Sub\r\n");
  module->Reload();
  EXPECT_EQ(module->CodeModule()->Lines(1, 2), u"Sub Changed()\r\nEnd Sub");
  // One more than before: the reload's own read. The Lines call after it added none.
  EXPECT_EQ(files->reads, 2 + with_code);
}

TEST_F(IdeTest, MissingComponentIsReportedByProjectLineAndTheRestOpens) {
  std::string vbp = kProject;
  // The entry goes in before the first Module line, and that place fixes the ":5:" expected below,
  // which counts lines from 1.
  vbp.insert(vbp.find("Module="), "Module=modGone; Sub\\modGone.bas\r\n");
  WriteInventory(dir_, vbp);
  auto project = ide_->OpenProject(dir_.path() / "Inventory.vbp");
  ASSERT_EQ(project->problems().size(), 1u);
  EXPECT_EQ(project->problems()[0], (dir_.path() / "Inventory.vbp").string() + ":5: Sub\\modGone.bas: no such file");
  EXPECT_EQ(ide_->problems(), project->problems());
  EXPECT_EQ(project->VBComponents()->Count(), 10);
  // Nothing else changed: saving after a property write keeps the entry.
  project->WriteProperty(u"Quillbeck", u"FW-TypeName", u";Forms;");
  project->Save();
  EXPECT_NE(dir_.Read("Inventory.vbp").find("Module=modGone; Sub\\modGone.bas\r\n"), std::string::npos);
}

TEST_F(IdeTest, UnreadableProjectFileIsAnError) {
  try {
    ide_->OpenProject(dir_.path() / "Nowhere.vbp");
    FAIL();
  } catch (const com::Error& e) {
    EXPECT_EQ(e.number(), 53);
    EXPECT_NE(Utf8(e.description()).find("Nowhere.vbp: no such file"), std::string::npos);
  }
  // A failed open must leave no half-opened project in the list.
  EXPECT_TRUE(ide_->projects().empty());
}

TEST_F(IdeTest, ProjectPropertySavesOnlyItsLines) {
  auto project = OpenInventory();
  EXPECT_EQ(ErrorNumber([&] { project->ReadProperty(u"Quillbeck", u"FW-TypeName"); }), 5);
  project->WriteProperty(u"Quillbeck", u"FW-TypeName", u";Forms;Utilities;");
  // This section already exists in the project, so the key joins it after its last key line;
  // Quillbeck does not exist yet and is added at the end of the file.
  project->WriteProperty(u"MS Transaction Server", u"Extra", u"x");
  EXPECT_TRUE(project->IsDirty());
  project->Save();
  EXPECT_FALSE(project->IsDirty());
  std::string expected = kProject + "[Quillbeck]\r\nFW-TypeName=;Forms;Utilities;\r\n";
  // "AutoRefresh=1" is 13 characters and its line end two more, 15 in all, so the text lands at
  // the start of the next line.
  expected.insert(expected.find("AutoRefresh=1\r\n") + 15, "Extra=x\r\n");
  EXPECT_EQ(dir_.Read("Inventory.vbp"), expected);
  // Every component file is untouched.
  EXPECT_EQ(dir_.Read("forms/FRMMAIN.FRM"), kForm);

  // The same key in another case: the stored spelling of section and key must survive the write.
  project->WriteProperty(u"quillbeck", u"fw-typename", u";Forms;");
  project->Save();
  EXPECT_NE(dir_.Read("Inventory.vbp").find("[Quillbeck]\r\nFW-TypeName=;Forms;\r\n"), std::string::npos);
}

// The project keeps its file's properties decoded between reads: after
// every write, and in a file with a section twice, each read gives what
// the saved file gives.
TEST_F(IdeTest, ProjectPropertyReadsFollowEveryWrite) {
  WriteInventory(dir_, kProject + "[Quillbeck]\r\nA=1\r\n[Other]\r\nB=x\r\n[QUILLBECK]\r\nB=\"2\"\r\n");
  auto project = ide_->OpenProject(dir_.path() / "Inventory.vbp");
  struct Write {
    std::u16string section, key, value;
  };
  // The write of "b" to "quillbeck" is the telling one: the key stands only in the second of the
  // two sections, the line is added to the first, and both the project's own answer and the reread
  // one must be 3. The others cover an empty value, a leading quote, a line break and a character
  // outside ASCII.
  const Write writes[] = {
      {u"", u"", u""},  // none: as opened
      {u"quillbeck", u"b", u"3"},
      {u"Quillbeck", u"A", u""},
      {u"New", u"K", u"\"q\""},
      {u"Other", u"B", u"two\r\nlines"},
      {u"Quillbeck", u"B", u"3"},
      {u"QUILLBECK", u"b", u"\u20ac"},
  };
  const std::pair<std::u16string, std::u16string> reads[] = {
      {u"Quillbeck", u"A"}, {u"Quillbeck", u"B"}, {u"Other", u"B"}, {u"New", u"K"}, {u"Other", u"A"},
      {u"MS Transaction Server", u"AutoRefresh"}};
  for (const Write& write : writes) {
    SCOPED_TRACE(Utf8(write.section + u"." + write.key + u"=" + write.value));
    if (!write.key.empty()) project->WriteProperty(write.section, write.key, write.value);
    if (write.key == u"A") project->Name(u"Renamed");  // other lines change too
    project->Save();
    SectionValues saved(TextLines::Parse(dir_.Read("Inventory.vbp")));
    for (const auto& [section, key] : reads) {
      SCOPED_TRACE(Utf8(section + u"." + key));
      std::optional<std::u16string> read;
      int32_t error = ErrorNumber([&] { read = project->ReadProperty(section, key); });
      // A missing key gives error 5 and leaves the optional empty, so the comparison with Find
      // also checks that both sides lack it. "Other" with "A" is such a key: no write creates it.
      EXPECT_EQ(error, read ? 0 : 5);
      EXPECT_EQ(read, saved.Find(section, key));
    }
  }
  EXPECT_EQ(project->ReadProperty(u"Quillbeck", u"B"), u"\u20ac");
}

TEST_F(IdeTest, PropertyValuesRoundTripThroughTheFiles) {
  OpenInventory();
  // Each value strains the line format in its own way. The last makes the project line "K4= x=y;
  // [z] ", which splits at the first "=" and does not begin with "[", so the value keeps its
  // spaces and its own "=".
  const std::u16string values[] = {u"", u"\"quoted\"", u"two\r\nlines", u"\u20ac \u4e2d", u" x=y; [z] "};
  for (size_t i = 0; i < std::size(values); ++i) {
    auto project = ide_->projects()[0];
    std::u16string key = u"K" + com::DecimalText(static_cast<int64_t>(i));
    project->WriteProperty(u"Quillbeck", key, values[i]);
    project->VBComponents()->Item(u"modMain")->WriteProperty(key, values[i]);
  }
  ide_->SaveAll();
  // Closing and reopening makes the reads below come from the saved files. Keys are written as K0
  // to K4 and read as k0 to k4.
  ide_->CloseAll();
  auto project = ide_->OpenProject(dir_.path() / "Inventory.vbp");
  for (size_t i = 0; i < std::size(values); ++i) {
    SCOPED_TRACE(i);
    std::u16string key = u"k" + com::DecimalText(static_cast<int64_t>(i));
    EXPECT_EQ(project->ReadProperty(u"QUILLBECK", key), values[i]);
    EXPECT_EQ(project->VBComponents()->Item(u"modMain")->ReadProperty(key), values[i]);
  }
}

TEST_F(IdeTest, ComponentPropertyIsOneHeaderLine) {
  auto project = OpenInventory();
  auto form = project->VBComponents()->Item(u"frmMain");
  auto module = project->VBComponents()->Item(u"modMain");
  EXPECT_EQ(ErrorNumber([&] { form->ReadProperty(u"FW-TypeName"); }), 5);
  form->WriteProperty(u"FW-TypeName", u"Utilities");
  module->WriteProperty(u"FW-TypeName", u"Utilities");
  EXPECT_TRUE(form->IsDirty());
  EXPECT_EQ(form->ReadProperty(u"fw-typename"), u"Utilities");
  ide_->SaveAll();
  EXPECT_FALSE(form->IsDirty());

  std::string form_bytes = kForm;
  form_bytes.insert(form_bytes.find("Option Explicit"), "Attribute VB_Ext_KEY = \"FW-TypeName\" ,\"Utilities\"\r\n");
  EXPECT_EQ(dir_.Read("forms/FRMMAIN.FRM"), form_bytes);
  std::string module_bytes = kModule;
  module_bytes.insert(module_bytes.find("Option Explicit"), "Attribute VB_Ext_KEY = \"FW-TypeName\" ,\"Utilities\"\n");
  EXPECT_EQ(dir_.Read("modMain.bas"), module_bytes);  // LF stays LF
  EXPECT_EQ(dir_.Read("Inventory.vbp"), kProject);     // the project file did not change

  // The code text does not show the attribute.
  EXPECT_EQ(form->CodeModule()->Lines(1, 1), u"Option Explicit");
  form->WriteProperty(u"FW-TypeName", u"Tools");
  ide_->SaveAll();
  EXPECT_NE(dir_.Read("forms/FRMMAIN.FRM").find("\"FW-TypeName\" ,\"Tools\"\r\nOption"), std::string::npos);
}

// The query and the IDE's read give the same answers, before the lines
// are made (from the header's read, ASCII or not) and after a change.
TEST_F(IdeTest, FindPropertyAnswersAsReadPropertyDoes) {
  auto project = OpenInventory();
  project->FindComponent(u"modMain")->WriteProperty(u"FW-TypeName", u"Tools");
  project->FindComponent(u"frmMain")->WriteProperty(u"FW-TypeName", u"\u20ac Forms");
  ide_->SaveAll();
  ide_->CloseAll();
  project = ide_->OpenProject(dir_.path() / "Inventory.vbp");
  // ReadProperty reports a missing key by error 5, FindProperty by an empty optional; the first is
  // turned into the second and then compared. The keys include one in another case, one absent at
  // first and an empty one.
  auto agree = [&](const char* when) {
    for (const auto& c : project->components()) {
      for (std::u16string key : {u"FW-TypeName", u"fw-typename", u"Other", u""}) {
        SCOPED_TRACE(std::string(when) + " " + Utf8(c->FileNames(1)) + " " + Utf8(key));
        std::optional<std::u16string> read;
        int32_t error = ErrorNumber([&] { read = c->ReadProperty(key); });
        EXPECT_EQ(error, read ? 0 : 5);
        EXPECT_EQ(c->FindProperty(key), read);
      }
    }
  };
  agree("as opened");
  EXPECT_EQ(project->FindComponent(u"frmMain")->FindProperty(u"FW-TypeName"), u"\u20ac Forms");
  EXPECT_EQ(project->FindComponent(u"clsOrder")->FindProperty(u"FW-TypeName"), std::nullopt);
  // modMain gains a second property and clsOrder its first; both must answer before any save.
  project->FindComponent(u"modMain")->WriteProperty(u"Other", u"x");
  project->FindComponent(u"clsOrder")->WriteProperty(u"FW-TypeName", u"Tools");
  agree("after a change");
  EXPECT_EQ(project->FindComponent(u"clsOrder")->FindProperty(u"fw-typename"), u"Tools");
}

TEST_F(IdeTest, DocumentsAndResourcesKeepNoProperties) {
  auto project = OpenInventory();
  // Items 9 and 10 are the related document and the resource file. A refused write must also leave
  // them not dirty.
  for (int32_t i : {9, 10}) {
    auto c = project->VBComponents()->Item(i);
    SCOPED_TRACE(Utf8(c->FileNames(1)));
    EXPECT_EQ(ErrorNumber([&] { c->WriteProperty(u"FW-TypeName", u"X"); }), 5);
    EXPECT_EQ(ErrorNumber([&] { c->ReadProperty(u"FW-TypeName"); }), 5);
    EXPECT_FALSE(c->IsDirty());
  }
  ide_->SaveAll();
  EXPECT_EQ(dir_.Read("Readme.txt"), "notes\n");
}

TEST_F(IdeTest, Utf8FilesStayUtf8) {
  WriteInventory(dir_);
  // The literal is split after the byte order mark because a hex escape takes every hex digit that
  // follows: joined up, the "A" of "Attribute" would become part of the escape.
  std::string module = "\xEF\xBB\xBF" "Attribute VB_Name = \"modMain\"\r\n' caf\xC3\xA9\r\n";
  dir_.Write("modMain.bas", module);
  auto project = ide_->OpenProject(dir_.path() / "Inventory.vbp");
  auto c = project->VBComponents()->Item(u"modMain");
  EXPECT_EQ(c->CodeModule()->Lines(1, 1), u"' caf\u00e9");
  // Neither character exists in Windows-1252, but this file is UTF-8, so they are expected as
  // plain UTF-8 bytes and not as character codes.
  c->WriteProperty(u"Note", u"\u4e2d\u6587");
  project->Save();
  EXPECT_EQ(dir_.Read("modMain.bas"), "\xEF\xBB\xBF" "Attribute VB_Name = \"modMain\"\r\n"
                                      "Attribute VB_Ext_KEY = \"Note\" ,\"\xE4\xB8\xAD\xE6\x96\x87\"\r\n' caf\xC3\xA9\r\n");
}

TEST_F(IdeTest, AddFileAndRemove) {
  auto project = OpenInventory();
  dir_.Write("extra/modExtra.bas", "Attribute VB_Name = \"modExtra\"\r\n");
  std::vector<std::u16string> added, removed;
  project->events()->ItemAdded.Connect([&](auto c) { added.push_back(c->Name()); });
  project->events()->ItemRemoved.Connect([&](auto c) { removed.push_back(c->Name()); });
  auto components = project->VBComponents();
  auto extra = components->AddFile(com::FromUtf8((dir_.path() / "extra/modExtra.bas").string()), false);
  EXPECT_EQ(extra->Name(), u"modExtra");
  // Checked before the further adds below, so exactly one event is expected.
  EXPECT_EQ(added, std::vector<std::u16string>{u"modExtra"});
  EXPECT_EQ(ErrorNumber([&] { components->AddFile(extra->FileNames(1), false); }), vbide::kErrFileAlreadyInProject);
  EXPECT_EQ(ErrorNumber([&] { components->AddFile(u"nothing.bas", false); }), 53);
  dir_.Write("Readme2.txt", "more notes\n");
  auto doc = components->AddFile(u"Readme2.txt", true);
  EXPECT_EQ(doc->Type(), vbide::vbext_ct_RelatedDocument);

  components->Remove(components->Item(u"clsOrder"));
  EXPECT_EQ(removed, std::vector<std::u16string>{u"clsOrder"});
  project->Save();
  std::string vbp = dir_.Read("Inventory.vbp");
  EXPECT_EQ(vbp.find("Class=clsOrder"), std::string::npos);
  // New entries follow the last existing one in the order they were added. The module was added by
  // its full path and is written relative to the project, with a backslash.
  EXPECT_NE(vbp.find("ResFile32=\"App.res\"\r\nModule=modExtra; extra\\modExtra.bas\r\nRelatedDoc=Readme2.txt\r\n"),
            std::string::npos);
  EXPECT_TRUE(dir_.Exists("clsOrder.cls"));  // removing keeps the file
}

}  // namespace
}  // namespace ide
