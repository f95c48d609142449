#include "addin/explorer/project_tree.h"

#include <gtest/gtest.h>

#include "addin/explorer/explorer_fixture.h"
#include "addin/explorer/folders.h"
#include "platform/win32/dialogs.h"
#include "platform/comctl/constants.h"

namespace explorer {
namespace {

using testing::Class;
using testing::Crlf;
using testing::ExplorerTest;
using testing::Form;
using testing::Module;

// Two projects of a group: folders from the list and from the properties,
// a component without a name, and the start-up project second.
class ProjectTreeTest : public ExplorerTest {
 protected:
  // The folder list of App has an empty entry and one with outer spaces, and names «Empty» and
  // «modules» in a way that only the list can supply. Lib has no list at all, so its folder has to
  // come from its components.
  void SetUp() override {
    WriteProject("App",
                 "Form=Form1.frm\nForm=Form10.frm\nModule=modA; modA.bas\nClass=clsB; clsB.cls\n"
                 "RelatedDoc=Docs\\Notes.txt\n",
                 {{"Form1.frm", Form("Form1")},
                  {"Form10.frm", Form("Form10")},
                  {"modA.bas", Module("modA")},
                  {"clsB.cls", Class("clsB")},
                  {"Docs/Notes.txt", "notes\r\n"}},
                 "[Quillbeck]\nFW-TypeName=utilities;Forms;; Empty ;modules\n");
    // Modules named «Project» and «Type» have keys such as "Project~Lib~", one character away from
    // the project's own "Project~Lib". They show whether the kinds of key are kept apart.
    WriteProject("Lib", "Module=Project; Project.bas\nModule=Type; Type.bas\n",
                 {{"Project.bas", Module("Project")}, {"Type.bas", Module("Type")}});
    dir.Write("All.vbg", Crlf("VBGROUP 5.0\nProject=App\\App.vbp\nStartupProject=Lib\\Lib.vbp\n"));
    ide_->Open(dir.path() / "All.vbg");
    // clsB lies in the user folder «Utilities», spelt otherwise than listed.
    ide_->FindProject(u"App")->FindComponent(u"clsB")->WriteProperty(u"FW-TypeName", u"Utilities");
  }
};

TEST_F(ProjectTreeTest, ReloadShowsProjectsFoldersAndComponentsInTheirOrder) {
  // In the expected order Form10 precedes Form1, since components are ordered by key and '0' is
  // less than the '~' that follows "Form1". Folders ignore case, which puts «modules» before
  // «Related Documents». The latter is not listed; it is made for Notes.txt.
  tree->Reload();
  EXPECT_EQ(Dump(),
            "App\n"
            "  Empty\n"
            "  Forms\n"
            "    Form10\n"
            "      Code List\n"
            "    Form1\n"
            "      Code List\n"
            "  modules\n"
            "    modA\n"
            "      Code List\n"
            "  Related Documents\n"
            "    Notes.txt\n"
            "      Code List\n"
            "  utilities\n"
            "    clsB\n"
            "      Code List\n"
            "Lib [bold]\n"
            "  Modules\n"
            "    Project\n"
            "      Code List\n"
            "    Type\n"
            "      Code List\n");
  EXPECT_TRUE(doc.treMain->Visible());
  EXPECT_FALSE(doc.treMain->Sorted());
  auto project = Node(u"Project~App");
  ASSERT_TRUE(project);
  EXPECT_EQ(project->Image(), toolwindow::kImageProject);
  EXPECT_EQ(Node(u"Form10~App~")->Image(), toolwindow::kImageComponent);
  EXPECT_EQ(Node(u"Form10~App~")->SelectedImage(), toolwindow::kImageComponent);
  // GetFolderNode passes no image when it adds a folder, so the node keeps 0.
  EXPECT_EQ(Node(u"Type~Forms~App")->Image(), 0);
  EXPECT_TRUE(Node(u"Project~Lib~"));  // the component «Project», not a project
  // Folders the tree made are recorded in the project's list.
  EXPECT_EQ(ide_->FindProject(u"App")->ReadProperty(u"Quillbeck", u"FW-TypeName"),
            u";utilities;Forms;Empty;modules;Related Documents;");
  EXPECT_EQ(ide_->FindProject(u"Lib")->ReadProperty(u"Quillbeck", u"FW-TypeName"), u";Modules;");

  // A second Reload builds the same tree from scratch.
  std::string first = Dump(true);
  tree->Reload();
  EXPECT_EQ(Dump(true), first);
}

TEST_F(ProjectTreeTest, FoldersAreFoundIgnoringCaseAndInsertedInNameOrder) {
  tree->Reload();
  auto forms = Node(u"Type~Forms~App");
  EXPECT_EQ(tree->GetFolderNode(u"App", u"FORMS"), forms);
  EXPECT_EQ(tree->GetFolderNode(u"Nowhere", u"Forms"), nullptr);
  // By plain character code the capitals would come first and «aardvark» last. Lower-cased, it
  // precedes «Modules», as does «MIDDLE» ("mi" before "mo"), while «Zebra» has no greater sibling
  // and is appended.
  tree->GetFolderNode(u"Lib", u"aardvark");
  tree->GetFolderNode(u"Lib", u"Zebra");
  tree->GetFolderNode(u"Lib", u"MIDDLE");
  std::vector<std::u16string> lib;
  for (auto n = Node(u"Project~Lib")->Child(); n; n = n->Next()) lib.push_back(n->Text());
  EXPECT_EQ(lib, (std::vector<std::u16string>{u"aardvark", u"MIDDLE", u"Modules", u"Zebra"}));
}

TEST_F(ProjectTreeTest, AddingAComponentTwiceAddsNoSecondNodeOrPlaceholder) {
  tree->Reload();
  int16_t count = doc.treMain->Nodes()->Count();
  tree->AddComponentNode(u"modA", u"modules", u"App");
  // The component's key does not contain the folder, so another spelling of the folder still leads
  // to the node already there.
  tree->AddComponentNode(u"modA", u"Modules", u"App");
  EXPECT_EQ(doc.treMain->Nodes()->Count(), count);
  // An expanded component holds its code tree and gets no placeholder.
  doc.treMain->Nodes()->Remove(u"Code - modA~App~");
  doc.treMain->Nodes()->Add(Node(u"modA~App~"), comctl::tvwChild, u"SmodA~App~@2", u"Sub Main()");
  // The node now has a child, so AddComponentNode must leave it without a placeholder even though
  // the placeholder's key is free.
  tree->AddComponentNode(u"modA", u"modules", u"App");
  EXPECT_FALSE(Node(u"Code - modA~App~"));
  // No node for a project that is not in the tree, nor for a nameless one.
  tree->AddComponentNode(u"X", u"Forms", u"Nowhere");
  tree->AddComponentNode(u"", u"Forms", u"App");
  // The count from the start still holds: one placeholder was taken out and one code line put in,
  // and the two refused calls added nothing.
  EXPECT_EQ(doc.treMain->Nodes()->Count(), count);
}

TEST_F(ProjectTreeTest, RemovingAComponentTakesItsCodeTreeAndCacheEntry) {
  tree->Reload();
  // The entry is put in by hand, so the test does not depend on what else fills the cache.
  doc.d_components[u"modA~App~"] = ide_->FindProject(u"App")->FindComponent(u"modA");
  tree->RemoveComponentNode(u"modA", u"App");
  EXPECT_FALSE(Node(u"modA~App~"));
  EXPECT_FALSE(Node(u"Code - modA~App~"));
  EXPECT_TRUE(doc.d_components.empty());
  tree->RemoveComponentNode(u"modA", u"App");  // gone already: nothing happens
  EXPECT_TRUE(Node(u"Type~modules~App"));       // the folder stays
}

TEST_F(ProjectTreeTest, ReloadDoesNothingWithoutADocument) {
  // Without the document Reload returns before it touches the nodes, so the tree stays as empty as
  // it began.
  connection->document.reset();
  tree->Reload();
  EXPECT_EQ(doc.treMain->Nodes()->Count(), 0);
}

// After the project is closed and a new one of the same name opened, the
// cached «Form1~App~» is not the new project's Form1.
TEST_F(ProjectTreeTest, ACachedComponentOfAClosedProjectIsNotHandedOut) {
  tree->Reload();
  auto old_form = ide_->FindProject(u"App")->FindComponent(u"Form1");
  doc.d_components[u"Form1~App~"] = old_form;
  // While the project is open the entry passes the check and the very same object comes back.
  EXPECT_EQ(tree->CachedComponent(u"Form1~App~"), old_form);
  ide_->CloseAll();
  WriteProject("App2", "Form=Form1.frm\n", {{"Form1.frm", Form("Form1")}});
  // The file is written again with the name "App", so the new project yields the same key as the
  // closed one and the names alone could not tell them apart.
  dir.Write("App2/App2.vbp", Crlf("Type=Exe\nForm=Form1.frm\nName=\"App\"\n"));
  ide_->OpenProject(dir.path() / "App2" / "App2.vbp");
  doc.d_components[u"Form1~App~"] = old_form;  // as if the entry had stayed
  EXPECT_EQ(tree->CachedComponent(u"Form1~App~"), nullptr);
  EXPECT_TRUE(doc.d_components.empty());
}

// A host with one project of many modules and nothing else, for a tree
// that fills up; what the explorer does not ask for raises.
[[noreturn]] void Unsupported() { throw com::Error(438, u"FakeHost", u"not supported"); }

struct FakeComponent : vbide::VBComponent {
  explicit FakeComponent(std::u16string n) : name(std::move(n)) {}
  std::u16string Name() override { return name; }
  void Name(const std::u16string&) override { Unsupported(); }
  vbide::vbext_ComponentType Type() override { return vbide::vbext_ct_StdModule; }
  std::u16string FileNames(int16_t) override { return name + u".bas"; }
  std::shared_ptr<vbide::VBComponents> Collection() override { return collection.lock(); }
  bool IsDirty() override { return false; }
  void Activate() override { Unsupported(); }
  std::shared_ptr<vbide::CodeModule> CodeModule() override { return nullptr; }
  std::optional<std::u16string> FindProperty(const std::u16string&) override { Unsupported(); }
  std::u16string ReadProperty(const std::u16string&) override { Unsupported(); }
  void WriteProperty(const std::u16string&, const std::u16string&) override { Unsupported(); }
  std::u16string name;
  std::weak_ptr<vbide::VBComponents> collection;
};

// Project and component collection are one object. The self pointer has to be set right after
// creation, since VBComponents and Parent are made from it.
struct FakeProject : vbide::VBProject, vbide::VBComponents {
  std::u16string Name() override { return u"Big"; }
  void Name(const std::u16string&) override { Unsupported(); }
  std::shared_ptr<vbide::VBComponents> VBComponents() override { return components_of(); }
  std::u16string ReadProperty(const std::u16string&, const std::u16string&) override { return list; }
  // The section and key are ignored: whatever was written last is what ReadProperty returns, which
  // suffices for a single folder list.
  void WriteProperty(const std::u16string&, const std::u16string&, const std::u16string& value) override {
    list = value;
  }
  int32_t Count() override { return static_cast<int32_t>(components.size()); }
  // The collection counts from 1 and the vector from 0, so Item(1) gives components[0].
  std::shared_ptr<vbide::VBComponent> Item(int32_t index) override { return components.at(index - 1); }
  std::shared_ptr<vbide::VBComponent> Item(const std::u16string&) override { Unsupported(); }
  void Remove(const std::shared_ptr<vbide::VBComponent>&) override { Unsupported(); }
  std::shared_ptr<vbide::VBComponent> AddFile(const std::u16string&, bool) override { Unsupported(); }
  std::shared_ptr<vbide::VBProject> Parent() override { return self.lock(); }
  // Shares ownership with the project while pointing at its collection part, so holding the
  // collection keeps the whole project alive.
  std::shared_ptr<vbide::VBComponents> components_of() { return std::shared_ptr<vbide::VBComponents>(self.lock(), this); }
  std::u16string_view TypeName() const override { return u"VBProject"; }
  std::vector<std::shared_ptr<FakeComponent>> components;
  std::u16string list;
  std::weak_ptr<FakeProject> self;
};

// Host and project collection in one object, built on the same self pointer pattern. It holds
// exactly one project, so an index other than 1 or a name other than "Big" raises.
struct FakeHost : vbide::VBE, vbide::VBProjects {
  std::shared_ptr<vbide::VBProjects> VBProjects() override { return {self.lock(), static_cast<vbide::VBProjects*>(this)}; }
  std::shared_ptr<vbide::VBProject> ActiveVBProject() override { return project; }
  void ActiveVBProject(const std::shared_ptr<vbide::VBProject>&) override { Unsupported(); }
  std::shared_ptr<vbide::CodePane> ActiveCodePane() override { return nullptr; }
  std::shared_ptr<vbide::Windows> Windows() override { Unsupported(); }
  std::shared_ptr<vbide::CommandBars> CommandBars() override { Unsupported(); }
  std::shared_ptr<vbide::Events> Events() override { return nullptr; }
  int32_t Count() override { return 1; }
  std::shared_ptr<vbide::VBProject> Item(int32_t index) override {
    if (index != 1) Unsupported();
    return project;
  }
  std::shared_ptr<vbide::VBProject> Item(const std::u16string& name) override {
    if (name != u"Big") Unsupported();
    return project;
  }
  std::shared_ptr<vbide::VBProject> StartProject() override { return project; }
  void StartProject(const std::shared_ptr<vbide::VBProject>&) override { Unsupported(); }
  std::u16string_view TypeName() const override { return u"VBE"; }
  std::shared_ptr<FakeProject> project;
  std::weak_ptr<FakeHost> self;
};

// A project too big for the tree (it holds 32,767 nodes): components are
// shown whole or not at all, and the person is told how many are missing.
TEST_F(ExplorerTest, AProjectTooBigForTheTreeIsShownInWholeComponentsAndSaysSo) {
  // The project and its folder take 2 of the 32,767 nodes, leaving 32,765. Each component needs 2,
  // itself and its placeholder, so 16,382 fit and use 32,764. One node is left over: each further
  // component gets in, fails on its placeholder and is removed again. That leaves out 16,390 -
  // 16,382 = 8.
  constexpr int kModules = 16390;
  auto host = std::make_shared<FakeHost>();
  host->self = host;
  host->project = std::make_shared<FakeProject>();
  host->project->self = host->project;
  for (int i = 0; i < kModules; ++i) {
    // Starting at 100000 gives the numbers equal length, so the names rise in key order. Each
    // component then goes straight behind the last child, without a walk through thousands of
    // siblings.
    auto c = std::make_shared<FakeComponent>(u"m" + com::DecimalText(100000 + i));
    c->collection = host->project->components_of();
    host->project->components.push_back(c);
  }
  doc.VBInstance = host;
  tree->Reload();
  auto folder = Node(u"Type~Modules~Big");
  ASSERT_TRUE(folder);
  EXPECT_EQ(folder->Children(), 16382);
  // A component kept without its placeholder would show up here with no children.
  for (auto n = folder->Child(); n; n = n->Next()) ASSERT_EQ(n->Children(), 1) << com::ToUtf8(n->Key());
  // Marking the start-up project needs no new node, so it works in a full tree.
  EXPECT_TRUE(Node(u"Project~Big")->Bold());
  ASSERT_EQ(person().shown().size(), 1u);
  EXPECT_EQ(person().shown()[0].text, u"The tree cannot hold every component: 8 are not shown.");
  // vbOKOnly is 0, so only the exclamation flag remains of the combination.
  EXPECT_EQ(person().shown()[0].flags, win32::vbExclamation);
  EXPECT_TRUE(doc.treMain->Visible());
  EXPECT_EQ(host->project->list, u";Modules;");
}

class NewFolderTest : public ProjectTreeTest {};

TEST_F(NewFolderTest, ATypedNameAfterARefusedOneBecomesAFolderThatOutlivesTheProject) {
  tree->Reload();
  // The semicolon separates entries in the folder list, so a name containing one is refused. The
  // second answer has outer spaces, which are expected to be trimmed.
  person().AnswerInputBox(u"Bad;Name");
  person().AnswerInputBox(u" Tools ");
  // Asked from a code line deep in a component: the folder goes to its project.
  doc.treMain->Nodes()->Add(Node(u"modA~App~"), comctl::tvwChild, u"SmodA~App~@2", u"Sub Main()");
  tree->NewFolder(u"SmodA~App~@2");
  const auto& shown = person().shown();
  // The three are the input box, the refusal and the input box again, now offering the refused
  // text.
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].text, u"Enter the name of the new folder you want to add:");
  EXPECT_EQ(shown[0].title, u"Enter Folder Name");
  EXPECT_EQ(shown[0].default_text, u"New Folder");
  EXPECT_EQ(shown[1].title, u"Invalid Folder Name");
  EXPECT_EQ(shown[1].text, u"Not a valid folder name, please try again.");
  EXPECT_EQ(shown[1].flags, win32::vbInformation);
  EXPECT_EQ(shown[2].default_text, u"Bad;Name");
  auto folder = Node(u"Type~Tools~App");
  ASSERT_TRUE(folder);
  EXPECT_EQ(folder->Children(), 0);
  // "tools" sorts after "related documents" and before "utilities", so the new folder lands
  // between them.
  EXPECT_EQ(folder->Previous()->Text(), u"Related Documents");
  EXPECT_FALSE(folder->Expanded());

  // Moved in, saved, closed and opened again: the folder and its member are there.
  auto app = ide_->FindProject(u"App");
  // Moving modA empties «modules», so after reopening that folder can only come from the stored
  // list, while «Tools» must survive in both the list and the component's property.
  SetComponentFolder(*app->FindComponent(u"modA"), u"Tools");
  ide_->SaveAll();
  ide_->CloseAll();
  ide_->Open(dir.path() / "All.vbg");
  tree->Reload();
  EXPECT_EQ(Node(u"modA~App~")->Parent()->Key(), u"Type~Tools~App");
  EXPECT_TRUE(Node(u"Type~modules~App"));  // still listed, now empty
  EXPECT_NE(dir.Read("App/App.vbp").find("Tools;"), std::string::npos) << dir.Read("App/App.vbp");
}

TEST_F(NewFolderTest, CancelChangesNothingAndAnEmptyKeyOnlyBeeps) {
  tree->Reload();
  std::string before = Dump(true);
  person().CancelInputBox();
  // The unknown key ends the call before a dialog, so the queued Cancel is still there for the
  // next call. That is why only one input box and one beep are counted below.
  tree->NewFolder(u"Project~Project~Lib~");  // not a key of this tree
  tree->NewFolder(u"Type~Modules~Lib");
  tree->NewFolder(u"");
  EXPECT_EQ(Dump(true), before);
  ASSERT_EQ(person().shown().size(), 2u);
  EXPECT_EQ(person().shown()[0].kind, win32::ScriptedDriver::Shown::kInputBox);
  EXPECT_EQ(person().shown()[1].kind, win32::ScriptedDriver::Shown::kBeep);
}

// The component «Project» of Lib is not mistaken for a project on the way up.
TEST_F(NewFolderTest, AComponentNamedProjectIsNotTakenForItsProject) {
  tree->Reload();
  person().AnswerInputBox(u"Shared");
  // The way up is the placeholder, the component "Project~Lib~", the folder «Modules» and then
  // "Project~Lib". Stopping at the component would miss the real project node.
  tree->NewFolder(u"Code - Project~Lib~");
  EXPECT_TRUE(Node(u"Type~Shared~Lib"));
  // The folder must reach the stored list as well as the tree, behind the one recorded during
  // Reload.
  EXPECT_EQ(ide_->FindProject(u"Lib")->ReadProperty(u"Quillbeck", u"FW-TypeName"), u";Modules;Shared;");
}

}  // namespace
}  // namespace explorer
