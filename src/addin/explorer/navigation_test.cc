#include "addin/explorer/navigation.h"

#include <gtest/gtest.h>

#include "addin/explorer/tree_events_fixture.h"
#include "addin/keys/node_key.h"

namespace explorer {
namespace {

using testing::Class;
using testing::Crlf;
using testing::Form;
using testing::Module;

std::string Code(const std::string& name, const std::string& body) {
  return Crlf("Attribute VB_Name = \"" + name + "\"\nOption Explicit\n" + body);
}

// «App»: Form1 and Form2 (the latter in the user folder «Dialogs»), two
// modules with code, a class and a related document; «Lib» has a module of
// the same name as App's.
class NavigationTest : public testing::TreeEventsTest {
 protected:
  void SetUp() override {
    WriteProject("App",
                 "Form=Form1.frm\nForm=Form2.frm\nModule=modA; modA.bas\nModule=modB; modB.bas\nClass=Class1; "
                 "Class1.cls\nRelatedDoc=Readme.txt\n",
                 {{"Form1.frm", Form("Form1")},
                  {"Form2.frm", Form("Form2")},
                  {"modA.bas", Code("modA", kModA)},
                  {"modB.bas", Module("modB")},
                  {"Class1.cls", Class("Class1")},
                  {"Readme.txt", "notes\n"}});
    WriteProject("Lib", "Module=modA; modA.bas\n", {{"modA.bas", Code("modA", kModA)}});
    app = Open("App");
    lib = Open("Lib");
    app->FindComponent(u"Form2")->WriteProperty(u"FW-TypeName", u"Dialogs");
    ide_->ActiveVBProject(app);
    Start();
  }

  // The key of the code line whose text is `text` under a component.
  std::u16string LineKey(const std::u16string& component, const std::u16string& text) {
    for (const auto& n : doc.treMain->Nodes()->All()) {
      if (n->Text() == text && keys::ReadNodeKey(n->Key()).ComponentKey() == component) return n->Key();
    }
    ADD_FAILURE() << "no line " << com::ToUtf8(text);
    return {};
  }
  std::shared_ptr<ide::CodePane> PaneOf(const std::shared_ptr<ide::Project>& project, const std::u16string& name) {
    return project->FindComponent(name)->pane();
  }

  static inline const std::string kModA =
      "Dim counter As Long\n"
      "Sub Main()\n"
      "    If counter > 0 Then\n"
      "        counter = 0\n"
      "    End If\n"
      "End Sub\n";
  std::shared_ptr<ide::Project> app, lib;
};

TEST_F(NavigationTest, TheViewButtonsFollowTheSelectedNode) {
  struct Case {
    const char16_t* key;
    bool code, form;
  } cases[] = {
      {u"Project~App", false, false},     {u"Type~Forms~App", false, false}, {u"Form1~App~", true, true},
      {u"Form2~App~", true, true},        {u"modA~App~", true, false},       {u"Class1~App~", true, false},
      {u"Readme.txt~App~", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(com::ToUtf8(c.key));
    doc.cmdCode.Enabled(!c.code);
    doc.cmdForm.Enabled(!c.form);
    ClickOn(c.key);
    EXPECT_EQ(doc.cmdCode.Enabled(), c.code);
    EXPECT_EQ(doc.cmdForm.Enabled(), c.form);
  }
  // A code line of a class module: View Code only.
  OpenNode(u"modA~App~");
  ClickOn(LineKey(u"modA~App~", u"Sub Main()"));
  EXPECT_TRUE(doc.cmdCode.Enabled());
  EXPECT_FALSE(doc.cmdForm.Enabled());
}

TEST_F(NavigationTest, ExpandingTwiceShowsTheCurrentCodeAndOptions) {
  OpenNode(u"modA~App~");
  EXPECT_EQ(Children(u"modA~App~"), (std::vector<std::string>{"Option Explicit", "Dim counter As Long", "Sub Main()", "End Sub"}));
  EXPECT_EQ(doc.nodeRoot, Node(u"modA~App~"));
  EXPECT_TRUE(doc.treMain->Visible());
  EXPECT_TRUE(doc.d_components.contains(u"modA~App~"));

  CloseNode(u"modA~App~");
  EXPECT_EQ(Children(u"modA~App~"), (std::vector<std::string>{"Code List"}));
  // In its old place, still selected.
  EXPECT_EQ(Children(u"Type~Modules~App"), (std::vector<std::string>{"modA", "modB"}));
  EXPECT_EQ(doc.treMain->SelectedItem(), Node(u"modA~App~"));

  // The code and the options change while it is collapsed.
  dir.Write("App/modA.bas", Code("modA", "Dim total As Long\nFunction Twice(x)\nEnd Function\n"));
  app->FindComponent(u"modA")->Reload();
  settings->SetShowVariables(false);
  OpenNode(u"modA~App~");
  EXPECT_EQ(Children(u"modA~App~"), (std::vector<std::string>{"Option Explicit", "Function Twice(x)", "End Function"}));
}

// The IDE reloads an expanded component from its file: the tree shows the
// new code at once, through the same collapse and expansion.
TEST_F(NavigationTest, AReloadedComponentShowsItsNewCode) {
  OpenNode(u"modA~App~");
  dir.Write("App/modA.bas", Code("modA", "Sub Other()\nEnd Sub\n"));
  app->FindComponent(u"modA")->Reload();
  EXPECT_TRUE(Node(u"modA~App~")->Expanded());
  EXPECT_EQ(Children(u"modA~App~"), (std::vector<std::string>{"Option Explicit", "Sub Other()", "End Sub"}));
  EXPECT_TRUE(doc.treMain->Visible());
}

TEST_F(NavigationTest, ExpandingAComponentOfAnotherProjectMakesItActiveFirst) {
  OpenNode(u"modA~Lib~");
  EXPECT_EQ(ide_->ActiveVBProject(), lib);
  EXPECT_EQ(Children(u"modA~Lib~").size(), 4u);
  // Code lines and folders are not loaded; a component the IDE has lost
  // stays empty.
  app->RemoveComponent(app->FindComponent(u"modB"));
  tree->AddComponentNode(u"modB", u"Modules", u"App");
  OpenNode(u"modB~App~");
  EXPECT_TRUE(Children(u"modB~App~").empty());
  // Collapsing its folder gives it back its placeholder and collapses the
  // other expanded components in it too, each one.
  OpenNode(u"modA~App~");
  CloseNode(u"Type~Modules~App");
  EXPECT_EQ(Children(u"modA~App~"), (std::vector<std::string>{"Code List"}));
  EXPECT_EQ(Children(u"modB~App~"), (std::vector<std::string>{"Code List"}));
  EXPECT_FALSE(Node(u"modA~App~")->Expanded());
}

TEST_F(NavigationTest, ACodeLineMovesTheCursorOnlyInItsOwnPane) {
  OpenNode(u"modA~App~");
  std::u16string if_line = LineKey(u"modA~App~", u"If counter > 0 Then");
  ASSERT_EQ(keys::SourceLine(if_line), 3);

  // Lib's module of the same name is shown: App's line leaves it alone.
  ide_->ShowCode(lib->FindComponent(u"modA"));
  ClickOn(if_line);
  EXPECT_EQ(PaneOf(lib, u"modA")->selection(), ide::Selection{});
  EXPECT_TRUE(doc.cmdCode.Enabled());

  // With App's module shown the cursor goes to the line, column 1.
  ide_->ShowCode(app->FindComponent(u"modA"));
  ClickOn(LineKey(u"modA~App~", u"Sub Main()"));
  ClickOn(if_line);
  EXPECT_EQ(PaneOf(app, u"modA")->selection(), (ide::Selection{4, 1, 4, 1}));
}

TEST_F(NavigationTest, DoubleClickOpensTheCodeFirstAndActivatesTheProject) {
  OpenNode(u"modA~Lib~");
  ide_->ActiveVBProject(app);
  ide_->SetActiveCodePane(nullptr);
  DoubleClickOn(LineKey(u"modA~Lib~", u"Sub Main()"));
  EXPECT_EQ(ide_->ActiveCodePane(), PaneOf(lib, u"modA"));
  EXPECT_EQ(PaneOf(lib, u"modA")->selection(), (ide::Selection{3, 1, 3, 1}));
  EXPECT_EQ(ide_->ActiveVBProject(), lib);
  EXPECT_FALSE(doc.click_pending);
}

TEST_F(NavigationTest, ViewCodeAndViewObject) {
  struct Case {
    const char16_t* key;
    const char16_t* pane;      // the component whose code is shown after View Code
    const char16_t* designer;  // the designer shown after View Object
  } cases[] = {
      {u"Form1~App~", u"Form1", u"Form1"},
      // In a user folder a form is still a form: View Code shows its code.
      {u"Form2~App~", u"Form2", u"Form2"},
      {u"modB~App~", u"modB", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(com::ToUtf8(c.key));
    ide_->SetActiveCodePane(nullptr);
    ClickOn(c.key);
    doc.cmdCode.PerformClick();
    EXPECT_EQ(ide_->ActiveCodePane(), PaneOf(app, c.pane));
    ide_->ShowDesigner(nullptr);
    doc.cmdForm.PerformClick();
    EXPECT_EQ(ide_->active_designer(), c.designer ? app->FindComponent(c.designer) : nullptr);
  }
  // View Object above the components does nothing.
  ide_->ShowDesigner(nullptr);
  ViewObject(doc, Node(u"Project~App"));
  ViewObject(doc, Node(u"Type~Forms~App"));
  EXPECT_EQ(ide_->active_designer(), nullptr);
}

TEST_F(NavigationTest, HoveringOverALongLineShowsItWhole) {
  std::string long_line = "    If counter > 0 And counter < 100 And Not counter = 50 Then Exit Sub";
  dir.Write("App/modB.bas", Code("modB", "Sub Check()\n" + long_line + "\nEnd Sub\n"));
  app->FindComponent(u"modB")->Reload();
  OpenNode(u"modB~App~");
  std::shared_ptr<comctl::Node> line;
  for (const auto& n : doc.treMain->Nodes()->All()) {
    if (n->Tag().IsString()) line = n;
  }
  ASSERT_TRUE(line);
  EXPECT_LT(line->Text().size(), long_line.size() - 4);
  Reveal(line->Key());
  hand.MoveTo(hand.At(*line));
  EXPECT_EQ(com::ToUtf8(doc.treMain->ToolTipText()), long_line.substr(4));
  hand.MoveTo({290, 490});
  EXPECT_EQ(doc.treMain->ToolTipText(), u"");
}

}  // namespace
}  // namespace explorer
