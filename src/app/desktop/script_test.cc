// The shell driven by scripts as a person would drive it: clicks on the
// tree, menus of the menu bar and the add-in, answers to boxes; checked by
// what a person would see (the tree, the IDE's state, the picture).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <cstdlib>
#include <thread>

#include "app/desktop/code_window.h"
#include "app/desktop/script.h"
#include "app/desktop/script_runner.h"
#include "app/desktop/shell.h"
#include "platform/forms/file_dialog.h"
#include "platform/forms/form.h"
#include "platform/gdi/png.h"
#include "platform/gdi/test_support.h"
#include "platform/ide/ide.h"
#include "platform/com/text.h"
#include "platform/ide/test_util.h"
#include "platform/win32/window_api.h"

namespace desktop {
namespace {

using ide::testing::Crlf;
namespace fs = std::filesystem;

TEST(ParseScript, CommandsQuotesCommentsAndLines) {
  std::vector<ScriptError> errors;
  std::vector<ScriptCommand> commands = ParseScript(
      "# a comment\n\nclick  Project~Shop \r\nmenu \"File/Open Project...\" # why\n"
      "type \"say \"\"hi\"\"\"\nanswer \"\"\nbroken \"open\nkey F2\n",
      &errors);
  ASSERT_EQ(commands.size(), 5u);
  EXPECT_EQ(commands[0].line, 3);
  EXPECT_EQ(commands[0].name, "click");
  EXPECT_EQ(commands[0].args, std::vector<std::string>{"Project~Shop"});
  EXPECT_EQ(commands[1].args, std::vector<std::string>{"File/Open Project..."});
  EXPECT_EQ(commands[2].args, std::vector<std::string>{"say \"hi\""});
  EXPECT_EQ(commands[3].args, std::vector<std::string>{""});
  EXPECT_EQ(commands[4].line, 8);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].line, 7);
}

class ScriptTest : public ::testing::Test {
 protected:
  ScriptTest() {
    dir.Write("Shop/Shop.vbp", Crlf("Type=Exe\nForm=frmMain.frm\nModule=modMain; modMain.bas\n"
                                    "Class=clsCart; clsCart.cls\nName=\"Shop\"\nStartup=\"frmMain\"\n"));
    dir.Write("Shop/frmMain.frm",
              Crlf("VERSION 5.00\nBegin VB.Form frmMain \n   Caption = \"Main\"\n   ClientHeight = 2400\n"
                   "   ClientWidth = 3600\n   Begin VB.CommandButton cmdGo \n      Caption = \"Go\"\n"
                   "      Left = 240\n      Top = 300\n      Width = 1200\n      Height = 400\n   End\nEnd\n"
                   "Attribute VB_Name = \"frmMain\"\nOption Explicit\n"));
    dir.Write("Shop/modMain.bas", Crlf("Attribute VB_Name = \"modMain\"\nOption Explicit\nSub Main()\n"
                                       "    If ready Then\n        Go\nEnd Sub\n"));
    dir.Write("Shop/clsCart.cls", Crlf("VERSION 1.0 CLASS\nBEGIN\n  MultiUse = -1  'True\nEND\n"
                                       "Attribute VB_Name = \"clsCart\"\nPublic Total As Long\n"));
  }

  std::unique_ptr<Shell> MakeShell() {
    ShellOptions options;
    options.builtin_font = true;
    options.width = 800;
    options.height = 560;
    options.registry_file = (dir.path() / "registry.reg").string();
    return std::make_unique<Shell>(options);
  }

  // Runs the script (with {dir} standing for the folder) in a fresh shell.
  std::optional<ScriptError> Run(std::string script) {
    for (size_t at; (at = script.find("{dir}")) != std::string::npos;) script.replace(at, 5, dir.path().string());
    dir.Write("script.txt", script);
    shell.reset();
    shell = MakeShell();
    return RunScriptFile(*shell, dir.path() / "script.txt");
  }

  ide::testing::TempDir dir;
  std::unique_ptr<Shell> shell;
};

TEST_F(ScriptTest, OpeningAndExpandingShowsTheTreeAsTsv) {
  auto error = Run("open {dir}/Shop/Shop.vbp\nexpand Project~Shop\nexpand Type~Modules~Shop\n"
                   "dump-tree {dir}/tree.tsv\ncollapse Type~Modules~Shop\ndump-tree {dir}/after.tsv\n");
  ASSERT_FALSE(error) << error->line << ": " << error->message;
  std::string tree = dir.Read("tree.tsv");
  // depth, key, text, bold, colour, expanded, visible-in-view
  EXPECT_NE(tree.find("0\tProject~Shop\tShop\t1\t2147483656\t1\t1\n"), std::string::npos) << tree;
  EXPECT_NE(tree.find("1\tType~Modules~Shop\tModules\t0\t2147483656\t1\t1\n"), std::string::npos) << tree;
  EXPECT_NE(tree.find("2\tmodMain~Shop~\tmodMain\t0\t2147483656\t0\t1\n"), std::string::npos) << tree;
  EXPECT_NE(tree.find("2\tfrmMain~Shop~\tfrmMain\t0\t2147483656\t0\t0\n"), std::string::npos) << tree;
  EXPECT_NE(dir.Read("after.tsv").find("2\tmodMain~Shop~\tmodMain\t0\t2147483656\t0\t0\n"), std::string::npos);
}

// The window shows an opened project before its block errors are counted
// (on a worker); the status line says so until the count is taken. A count
// under way gives way to the next, and a shell closed meanwhile waits for it.
TEST_F(ScriptTest, BlockErrorsAreCountedAfterTheProjectShows) {
  dir.Write("Two/Two.vbp", Crlf("Type=Exe\nModule=modTwo; modTwo.bas\nName=\"Two\"\n"));
  dir.Write("Two/modTwo.bas", Crlf("Attribute VB_Name = \"modTwo\"\nSub A()\n    Do\nEnd Sub\n"));
  shell = MakeShell();
  ASSERT_TRUE(shell->Open(dir.path() / "Shop/Shop.vbp"));
  EXPECT_EQ(com::ToUtf8(shell->status()), "Opened Shop.vbp: counting block errors...");
  shell->FinishBackgroundWork();
  EXPECT_EQ(com::ToUtf8(shell->status()), "Opened Shop.vbp: 3 block errors in 1 component");

  ASSERT_TRUE(shell->Open(dir.path() / "Two/Two.vbp"));
  shell->CheckFiles();
  shell->FinishBackgroundWork();
  const std::string both = com::ToUtf8(shell->status());
  EXPECT_TRUE(both.starts_with("Opened Two.vbp: ") && both.ends_with(" in 2 components")) << both;
  shell->FinishBackgroundWork();
  EXPECT_EQ(com::ToUtf8(shell->status()), both);

  shell.reset();
  shell = MakeShell();
  ASSERT_TRUE(shell->Open(dir.path() / "Shop/Shop.vbp"));
  shell.reset();
}

TEST_F(ScriptTest, TheIdeStateAsJsonWithTheStatusLine) {
  auto error = Run("open {dir}/Shop/Shop.vbp\ndump-ide {dir}/ide.json\n");
  ASSERT_FALSE(error) << error->message;
  nlohmann::json ide = nlohmann::json::parse(dir.Read("ide.json"));
  ASSERT_EQ(ide["projects"].size(), 1u);
  const auto& shop = ide["projects"][0];
  EXPECT_EQ(shop["name"], "Shop");
  EXPECT_EQ(shop["startup"], true);
  ASSERT_EQ(shop["components"].size(), 3u);
  EXPECT_EQ(shop["components"][0]["name"], "frmMain");
  EXPECT_EQ(shop["components"][0]["type"], "Form");
  EXPECT_EQ(shop["components"][2]["type"], "Class");
  EXPECT_EQ(ide["active_project"], "Shop");
  EXPECT_EQ(ide["tool_windows"], nlohmann::json::array({"Fernwick"}));
  EXPECT_EQ(ide["message_boxes"], nlohmann::json::array());
  EXPECT_EQ(ide["status"], "Opened Shop.vbp: 3 block errors in 1 component");
}

TEST_F(ScriptTest, FileOpenProjectAsksForTheFileAndExitEnds) {
  auto error = Run("menu \"File/Open Project...\"\nanswer {dir}/Shop/Shop.vbp\ndump-ide {dir}/ide.json\n"
                   "menu File/Exit\n");
  ASSERT_FALSE(error) << error->line << ": " << error->message;
  nlohmann::json ide = nlohmann::json::parse(dir.Read("ide.json"));
  ASSERT_EQ(ide["projects"].size(), 1u);
  EXPECT_EQ(ide["projects"][0]["name"], "Shop");
  EXPECT_TRUE(shell->quit_requested());
}

// The toolbar's Add Form button clicked twice, slowly or quickly: two forms.
TEST_F(ScriptTest, EachPressOfAToolbarButtonCounts) {
  for (const char* clicks : {"click 39 33\nclick 39 33\n", "dblclick 39 33\n"}) {
    SCOPED_TRACE(clicks);
    auto error = Run(std::string("open {dir}/Shop/Shop.vbp\n") + clicks + "dump-ide {dir}/ide.json\n");
    ASSERT_FALSE(error) << error->line << ": " << error->message;
    nlohmann::json ide = nlohmann::json::parse(dir.Read("ide.json"));
    ASSERT_EQ(ide["projects"].size(), 1u);
    EXPECT_EQ(ide["projects"][0]["components"].size(), 3u + 2u);
  }
}

// The Open Project dialog looks in the last project's folder: a relative
// path is taken from there, a missing file is said and the dialog stays,
// an empty answer cancels; typed text and keys work in it as a person's.
TEST_F(ScriptTest, TheOpenProjectDialogByAnswersTypingAndKeys) {
  dir.Write("Till/Till.vbp", Crlf("Type=Exe\nModule=modTill; modTill.bas\nName=\"Till\"\n"));
  dir.Write("Till/modTill.bas", Crlf("Attribute VB_Name = \"modTill\"\nOption Explicit\n"));
  struct Case {
    const char* script;
    std::vector<std::string> projects;
    std::vector<std::string> boxes;  // the message boxes shown
  } cases[] = {
      {"open {dir}/Shop/Shop.vbp\nmenu \"File/Open Project...\"\nanswer ../Till/Till.vbp\n", {"Shop", "Till"}, {}},
      {"answer {dir}/Till/Till.vbp\nmenu \"File/Open Project...\"\n", {"Till"}, {}},  // answered ahead
      {"open {dir}/Shop/Shop.vbp\nmenu \"File/Open Project...\"\nanswer \"\"\n", {"Shop"}, {}},
      {"open {dir}/Shop/Shop.vbp\nmenu \"File/Open Project...\"\ntype Gone.vbp\nkey Enter\nbutton OK\n"
       "key Shift+Home\ntype ..\nkey Enter\ntype Till\nbutton OK\ntype Till.vbp\nkey Enter\n",
       {"Shop", "Till"},
       {(fs::canonical(dir.path()) / "Shop/Gone.vbp").string() + "\nFile not found. Check the file name and try again."}},
      {"open {dir}/Shop/Shop.vbp\nmenu \"File/Open Project...\"\ntype Till.vbp\nbutton Cancel\n", {"Shop"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    auto error = Run(std::string(c.script) + "dump-ide {dir}/ide.json\n");
    ASSERT_FALSE(error) << error->line << ": " << error->message;
    nlohmann::json ide = nlohmann::json::parse(dir.Read("ide.json"));
    std::vector<std::string> projects, boxes;
    for (const auto& project : ide["projects"]) projects.push_back(project["name"]);
    for (const auto& box : ide["message_boxes"]) boxes.push_back(box["text"]);
    EXPECT_EQ(projects, c.projects);
    EXPECT_EQ(boxes, c.boxes);
    EXPECT_TRUE(forms::LoadedForms().empty());  // the dialog is closed
  }
}

// The dialog over the IDE, looking in the project's folder. The folder's
// name differs from run to run, so its field is blanked before comparing.
TEST_F(ScriptTest, ThePictureOfTheOpenProjectDialog) {
  auto error = Run("open {dir}/Shop/Shop.vbp\nmenu \"File/Open Project...\"\nscreenshot {dir}/dialog.png\nanswer \"\"\n");
  ASSERT_FALSE(error) << error->line << ": " << error->message;
  gdi::Surface picture(1, 1, gdi::Surface::Format::kColor32);
  std::string problem;
  ASSERT_TRUE(gdi::ReadPngSurface((dir.path() / "dialog.png").string(), &picture, &problem)) << problem;
  forms::FileOpenDialog same(u"Open Project", {}, dir.path());
  same.Load();
  win32::RECT field{};
  win32::GetWindowRect(same.lblFolder.hWnd(), &field);
  picture.Fill(field, gdi::RGB(255, 255, 255));
  EXPECT_TRUE(gdi::testing::MatchesGolden(picture, "desktop/open_project"));
}

// A project whose path is not UTF-8 (Latin-1 from an old archive) opens,
// and the dump shows the byte it cannot tell as U+FFFD.
TEST_F(ScriptTest, DumpIdeTellsAPathThatIsNotUtf8) {
  dir.Write("Caf\xe9/Caf\xe9.vbp", Crlf("Type=Exe\nModule=modTill; modTill.bas\nName=\"Till\"\n"));
  dir.Write("Caf\xe9/modTill.bas", Crlf("Attribute VB_Name = \"modTill\"\nOption Explicit\n"));
  auto error = Run("open {dir}/Caf\xe9/Caf\xe9.vbp\ndump-ide {dir}/ide.json\n");
  ASSERT_FALSE(error) << error->line << ": " << error->message;
  nlohmann::json ide = nlohmann::json::parse(dir.Read("ide.json"));
  ASSERT_EQ(ide["projects"].size(), 1u);
  EXPECT_EQ(ide["projects"][0]["name"], "Till");
  const std::string file = ide["projects"][0]["file"];
  EXPECT_TRUE(file.ends_with("Caf\uFFFD.vbp")) << file;
}

TEST_F(ScriptTest, TheBackgroundMenuOffersTheAddInsItems) {
  auto error = Run("open {dir}/Shop/Shop.vbp\nrclick background\nscreenshot {dir}/menu.png\nmenu \"Help\"\n"
                   "rclick background\nmenu \"No Such Item\"\n");
  ASSERT_TRUE(error);
  EXPECT_EQ(error->line, 6);
  EXPECT_EQ(error->message, "menu: no item \"No Such Item\" in the open menu (Properties, About Fernwick, Help)");
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "menu.png"));
}

TEST_F(ScriptTest, ACommandThatCannotBeDoneNamesItsLine) {
  struct Case {
    const char* script;
    int line;
    const char* message;
  } cases[] = {
      {"open {dir}/Shop/Shop.vbp\nclick Nope~Shop~\n", 2, "click: no node with the key \"Nope~Shop~\""},
      {"open {dir}/Shop/Shop.vbp\n\nexpand modMain~Shop~x\n", 3, "expand: no node with the key \"modMain~Shop~x\""},
      {"menu Code\n", 1, "menu: no menu is open, and the menu bar has no \"Code\""},
      {"menu View/Code\n", 1, "menu: \"Code\" is disabled"},
      {"frobnicate\n", 1, "unknown command \"frobnicate\""},
      {"advance soon\n", 1, "advance: \"soon\" is not a number of milliseconds"},
      {"button Maybe\n", 1, "button: no dialog is open, and \"Maybe\" is not a message box button"},
      {"check \"Show Constants\"\n", 1, "check: no dialog is open"},
      {"key Ctrl+Banana\n", 1, "key: unknown key \"Banana\""},
      {"wheel 500 300 lots\n", 1, "wheel: \"lots\" is not a number of notches (away from you positive)"},
      {"wheel 500 top 1\n", 1, "wheel: expected X Y in pixels"},
      {"drag 1 2 3 four\n", 1, "drag: expected X Y in pixels"},
      {"drag 1 2 3\n", 1, "drag: expected drag KEY KEY, or X Y X Y"},
      {"open {dir}/Shop/Shop.vbp\ndrop Project~Shop {dir}/Shop/modMain.bas \"\"\n", 2, "drop: \"\" is not a path"},
      {"open {dir}/none.vbp\n", 1, ""},
      {"screenshot {dir}/no/such/folder/x.png\n", 1, ""},
      {"# fine\ntype \"unclosed\n", 2, "a quoted argument is not closed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    auto error = Run(c.script);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->line, c.line);
    if (*c.message) {
      EXPECT_EQ(error->message, c.message);
    } else {
      EXPECT_FALSE(error->message.empty());
    }
  }
}

TEST_F(ScriptTest, ThePictureOfTheOpenedProject) {
  auto error = Run("open {dir}/Shop/Shop.vbp\nexpand Project~Shop\nexpand Type~Modules~Shop\n");
  ASSERT_FALSE(error) << error->message;
  EXPECT_TRUE(gdi::testing::MatchesGolden(*shell->Picture(), "desktop/project_opened"));
}

// The component's code as nodes with its red error lines; a double click on
// one shows the code window with that line as the cursor line.
TEST_F(ScriptTest, AnExpandedComponentWithAnErrorLineAndItsCode) {
  auto error = Run("open {dir}/Shop/Shop.vbp\nexpand Project~Shop\nexpand Type~Modules~Shop\nexpand modMain~Shop~\n"
                   "dump-tree {dir}/tree.tsv\n");
  ASSERT_FALSE(error) << error->line << ": " << error->message;
  std::string tree = dir.Read("tree.tsv");
  // The error line under the component, red (255) and in view.
  size_t red = tree.find("\t255\t0\t1\n");
  ASSERT_NE(red, std::string::npos) << tree;
  std::string line = tree.substr(tree.rfind('\n', red) + 1, red - tree.rfind('\n', red) - 1);
  std::string key = line.substr(line.find('\t') + 1);
  key = key.substr(0, key.find('\t'));
  error = Run("open {dir}/Shop/Shop.vbp\nexpand Project~Shop\nexpand Type~Modules~Shop\nexpand modMain~Shop~\n"
              "dblclick " + key + "\ndump-ide {dir}/ide.json\n");
  ASSERT_FALSE(error) << error->line << ": " << error->message;
  nlohmann::json ide = nlohmann::json::parse(dir.Read("ide.json"));
  EXPECT_EQ(ide["active_code_pane"]["component"], "modMain");
  EXPECT_GT(ide["active_code_pane"]["line"], 1);
  EXPECT_TRUE(gdi::testing::MatchesGolden(*shell->Picture(), "desktop/component_expanded"));
}

// View Object (the tool window's second view button, clicked where it is
// drawn) shows the form's designer: its frame, caption and controls.
TEST_F(ScriptTest, ViewObjectShowsTheFormsDesigner) {
  auto error = Run("open {dir}/Shop/Shop.vbp\nexpand Project~Shop\nexpand Type~Forms~Shop\nclick frmMain~Shop~\n"
                   "click 46 83\n");
  ASSERT_FALSE(error) << error->line << ": " << error->message;
  EXPECT_TRUE(shell->showing_designer());
  EXPECT_TRUE(gdi::testing::MatchesGolden(*shell->Picture(), "desktop/view_object"));
}

// The code changed on disk (by an editor) is what the expanded component
// shows after the next wait; the project is remembered and offered again.
TEST_F(ScriptTest, AFileChangedOnDiskIsReloadedAndTheProjectRemembered) {
  auto error = Run("open {dir}/Shop/Shop.vbp\nexpand Project~Shop\nexpand Type~Modules~Shop\nexpand modMain~Shop~\n");
  ASSERT_FALSE(error) << error->message;
  dir.Write("Shop/modMain.bas", Crlf("Attribute VB_Name = \"modMain\"\nOption Explicit\nSub Main()\n"
                                     "    If ready Then Go\nEnd Sub\nSub Fixed()\nEnd Sub\n"));
  dir.Write("second.txt", "wait\ndump-tree " + (dir.path() / "tree.tsv").string() + "\ndump-ide " +
                              (dir.path() / "ide.json").string() + "\n");
  error = RunScriptFile(*shell, dir.path() / "second.txt");
  ASSERT_FALSE(error) << error->message;
  std::string tree = dir.Read("tree.tsv");
  EXPECT_NE(tree.find("\tSub Fixed()\t"), std::string::npos) << tree;
  EXPECT_EQ(tree.find("\t255\t"), std::string::npos) << tree;  // no error line is left
  nlohmann::json ide = nlohmann::json::parse(dir.Read("ide.json"));
  EXPECT_EQ(ide["status"], "Reloaded 1 changed file: no block errors");

  // The next start offers it in the File menu.
  error = Run("menu \"File/1 Shop.vbp\"\ndump-ide {dir}/again.json\n");
  ASSERT_FALSE(error) << error->line << ": " << error->message;
  EXPECT_EQ(nlohmann::json::parse(dir.Read("again.json"))["projects"][0]["name"], "Shop");
}

// Ctrl+E opens the active pane's file in $VISUAL at the cursor's file line.
TEST_F(ScriptTest, EditInExternalEditorStartsTheUsersEditorAtTheLine) {
  // The arguments appear at once and whole: written aside, then renamed.
  fs::path editor = dir.Write("editor.sh",
                              "#!/bin/sh\nd=$(dirname \"$0\")\necho \"$@\" > \"$d/edited.tmp\" && mv \"$d/edited.tmp\" \"$d/edited.txt\"\n");
  fs::permissions(editor, fs::perms::owner_all);
  const char* old = std::getenv("VISUAL");
  std::string saved = old ? old : "";
  setenv("VISUAL", editor.c_str(), 1);
  auto error = Run("open {dir}/Shop/Shop.vbp\nexpand Project~Shop\nexpand Type~Modules~Shop\nexpand modMain~Shop~\n"
                   "dblclick SmodMain~Shop~@2\nkey Ctrl+E\n");
  if (old) setenv("VISUAL", saved.c_str(), 1); else unsetenv("VISUAL");
  ASSERT_FALSE(error) << error->line << ": " << error->message;
  EXPECT_EQ(com::ToUtf8(shell->status()), "Editing modMain.bas; it is reloaded when saved");
  // The editor runs on its own; give it a moment to write what it was given.
  for (int i = 0; i < 3000 && !fs::exists(dir.path() / "edited.txt"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::string args = dir.Read("edited.txt");
  EXPECT_NE(args.find("modMain.bas"), std::string::npos) << args;
}

// The add-in's dialogs, opened from the background menu, are shown over
// the IDE while their loops wait for the script's next commands.
TEST_F(ScriptTest, TheOptionsDialogAndTheAboutBoxOverTheIde) {
  auto error = Run("open {dir}/Shop/Shop.vbp\nrclick background\nmenu Properties\ncheck Constants\n"
                   "screenshot {dir}/options.png\nbutton Cancel\nrclick background\nmenu \"About Fernwick\"\n"
                   "screenshot {dir}/about.png\nbutton OK\ndump-ide {dir}/ide.json\n");
  ASSERT_FALSE(error) << error->line << ": " << error->message;
  for (const char* name : {"options", "about"}) {
    SCOPED_TRACE(name);
    gdi::Surface picture(1, 1, gdi::Surface::Format::kColor32);
    std::string problem;
    ASSERT_TRUE(gdi::ReadPngSurface((dir.path() / (std::string(name) + ".png")).string(), &picture, &problem)) << problem;
    EXPECT_TRUE(gdi::testing::MatchesGolden(picture, std::string("desktop/") + name));
  }
  // Both closed again: no dialog is left open.
  EXPECT_TRUE(forms::LoadedForms().empty() || !forms::LoadedForms().back()->Visible());
}

// A module longer than the code window: the wheel over it, its keys once it
// has the focus, and its scroll bar's arrows, track and thumb move the first
// line shown; a selection far down is scrolled into view.
TEST_F(ScriptTest, TheCodeWindowScrollsWithTheWheelKeysAndScrollBar) {
  std::string code = "Attribute VB_Name = \"modLong\"\nOption Explicit\n";
  for (int i = 1; i <= 100; ++i) code += "Sub Proc" + std::to_string(i) + "()\n    x = " + std::to_string(i) + "\nEnd Sub\n";
  dir.Write("Long/Long.vbp", Crlf("Type=Exe\nModule=modLong; modLong.bas\nName=\"Long\"\n"));
  dir.Write("Long/modLong.bas", Crlf(code));
  const int count = 1 + 300;  // Option Explicit and the procedures
  // Where things are in an 800 by 560 shell: the code page runs from
  // (304, 68) to (798, 538); its scroll bar is the 16 pixels at its right.
  const int bar_x = 798 - 8, up_y = 68 + 8, down_y = 538 - 8;
  auto at = [](int x, int y) { return std::to_string(x) + " " + std::to_string(y); };
  struct Step {
    std::string commands;
    // The first line shown after them, for the lines that fit and the
    // selection's line.
    std::function<int(int page, int line)> top;
  };
  const std::vector<Step> steps = {
      {"", [](int, int) { return 1; }},
      {"wheel 500 300 -2", [](int, int) { return 7; }},
      {"wheel 500 300 1", [](int, int) { return 4; }},
      {"click 500 300\nkey PageDown", [](int page, int) { return 4 + page; }},
      {"key PageUp\nkey PageUp", [](int, int) { return 1; }},
      {"key Ctrl+End", [&](int page, int) { return count - page + 1; }},
      {"key Ctrl+Home", [](int, int) { return 1; }},
      {"click " + at(bar_x, down_y), [](int, int) { return 2; }},
      {"click " + at(bar_x, up_y), [](int, int) { return 1; }},
      // The thumb, at the top of the track, dragged past the bottom.
      {"drag " + at(bar_x, up_y + 20) + " " + at(bar_x, 600), [&](int page, int) { return count - page + 1; }},
      // The track above the thumb, now at the bottom.
      {"click " + at(bar_x, up_y + 20), [&](int page, int) { return count - 2 * page + 1; }},
      // A procedure above the lines shown selected: its line comes into
      // view, a third of the way down.
      {"dblclick SmodLong~Long~@149", [](int page, int line) { return line - page / 3; }},
      // Behind a modal dialog, beside it: neither the wheel nor the bar.
      {"menu \"File/Open Project...\"\nwheel 700 500 -2\ndrag 790 100 790 530\nanswer \"\"",
       [](int page, int line) { return line - page / 3; }},
  };
  std::string script = "open {dir}/Long/Long.vbp\nexpand Project~Long\nexpand Type~Modules~Long\nexpand modLong~Long~\n"
                       "dblclick SmodLong~Long~@0\n";
  for (size_t i = 0; i < steps.size(); ++i)
    script += steps[i].commands + "\ndump-ide {dir}/step" + std::to_string(i) + ".json\n";
  script += "click 500 300\nkey Ctrl+End\nwheel 500 300 1\nscreenshot {dir}/scrolled.png\n";
  auto error = Run(script);
  ASSERT_FALSE(error) << error->line << ": " << error->message;
  const int page = shell->code_window().page();
  ASSERT_LT(page, count);
  for (size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(steps[i].commands);
    nlohmann::json ide = nlohmann::json::parse(dir.Read("step" + std::to_string(i) + ".json"));
    EXPECT_EQ(ide["active_code_pane"]["component"], "modLong");
    EXPECT_EQ(ide["active_code_pane"]["top_line"], steps[i].top(page, ide["active_code_pane"]["line"]));
  }
  gdi::Surface picture(1, 1, gdi::Surface::Format::kColor32);
  std::string problem;
  ASSERT_TRUE(gdi::ReadPngSurface((dir.path() / "scrolled.png").string(), &picture, &problem)) << problem;
  EXPECT_TRUE(gdi::testing::MatchesGolden(picture, "desktop/code_scrolled"));
}

// A click on the code puts the cursor on the line clicked; the keys move it
// and the view follows.
TEST_F(ScriptTest, TheCodeWindowsCursorFollowsClicksAndKeys) {
  std::string code = "Attribute VB_Name = \"modLong\"\nOption Explicit\n";
  for (int i = 1; i <= 100; ++i) code += "Sub Proc" + std::to_string(i) + "()\n    x = " + std::to_string(i) + "\nEnd Sub\n";
  dir.Write("Long/Long.vbp", Crlf("Type=Exe\nModule=modLong; modLong.bas\nName=\"Long\"\n"));
  dir.Write("Long/modLong.bas", Crlf(code));
  const int count = 1 + 300;
  struct Step {
    std::string commands;
    std::function<int(int page)> line, top;  // the cursor's line and the first line shown after them
  };
  const std::vector<Step> steps = {
      {"click 500 71", [](int) { return 1; }, [](int) { return 1; }},  // the first row shown
      {"key Down\nkey Down", [](int) { return 3; }, [](int) { return 1; }},
      {"key PageDown", [](int page) { return 3 + page; }, [](int page) { return 1 + page; }},
      {"key Ctrl+End", [&](int) { return count; }, [&](int page) { return count - page + 1; }},
      {"key Up", [&](int) { return count - 1; }, [&](int page) { return count - page + 1; }},
      {"key PageUp", [&](int page) { return count - 1 - page; }, [&](int page) { return count - 2 * page + 1; }},
      {"key Ctrl+Home\nkey Up", [](int) { return 1; }, [](int) { return 1; }},
      {"wheel 500 300 -10\nkey Down", [](int) { return 2; }, [](int) { return 2; }},  // scrolled back to it
  };
  std::string script = "open {dir}/Long/Long.vbp\nexpand Project~Long\nexpand Type~Modules~Long\nexpand modLong~Long~\n"
                       "dblclick SmodLong~Long~@0\n";
  for (size_t i = 0; i < steps.size(); ++i)
    script += steps[i].commands + "\ndump-ide {dir}/step" + std::to_string(i) + ".json\n";
  auto error = Run(script);
  ASSERT_FALSE(error) << error->line << ": " << error->message;
  const int page = shell->code_window().page();
  ASSERT_LT(2 * page, count);
  for (size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(steps[i].commands);
    nlohmann::json pane = nlohmann::json::parse(dir.Read("step" + std::to_string(i) + ".json"))["active_code_pane"];
    EXPECT_EQ(pane["line"], steps[i].line(page));
    EXPECT_EQ(pane["top_line"], steps[i].top(page));
  }
}

// The thumb of a module longer than WM_VSCROLL's 16-bit position reaches
// its end and its middle.
TEST_F(ScriptTest, TheCodeWindowsThumbReachesEveryLineOfAVeryLongModule) {
  std::string code = "Attribute VB_Name = \"modHuge\"\nSub Main()\n";
  const int count = 40000;
  for (int i = 2; i < count; ++i) code += "' " + std::to_string(i) + "\n";
  code += "End Sub\n";
  dir.Write("Huge/Huge.vbp", Crlf("Type=Exe\nModule=modHuge; modHuge.bas\nName=\"Huge\"\n"));
  dir.Write("Huge/modHuge.bas", Crlf(code));
  // The bar's thumb starts at the top of its track (68 + 16 in the shell).
  auto error = Run("open {dir}/Huge/Huge.vbp\nexpand Project~Huge\nexpand Type~Modules~Huge\ndblclick modHuge~Huge~\n"
                   "drag 790 88 790 600\ndump-ide {dir}/end.json\ndrag 790 520 790 300\ndump-ide {dir}/middle.json\n");
  ASSERT_FALSE(error) << error->line << ": " << error->message;
  const int page = shell->code_window().page();
  EXPECT_EQ(nlohmann::json::parse(dir.Read("end.json"))["active_code_pane"]["top_line"], count - page + 1);
  const int middle = nlohmann::json::parse(dir.Read("middle.json"))["active_code_pane"]["top_line"];
  EXPECT_GT(middle, count / 4);
  EXPECT_LT(middle, count * 3 / 4);
}

// Line numbers of six digits fit: the gutter grows with the module's
// line count, not only to five digits.
TEST_F(ScriptTest, TheLineNumberGutterHasRoomForTheLastLinesNumber) {
  std::string huge = "Attribute VB_Name = \"modHuge\"\n";
  for (int i = 0; i < 100000; ++i) huge += "'\n";
  dir.Write("Two/Two.vbp", Crlf("Type=Exe\nModule=modSmall; modSmall.bas\nModule=modHuge; modHuge.bas\nName=\"Two\"\n"));
  dir.Write("Two/modSmall.bas", Crlf("Attribute VB_Name = \"modSmall\"\nOption Explicit\n"));
  dir.Write("Two/modHuge.bas", Crlf(huge));
  auto error = Run("open {dir}/Two/Two.vbp\nexpand Project~Two\nexpand Type~Modules~Two\n"
                   "dblclick modSmall~Two~\nscreenshot {dir}/small.png\n"
                   "dblclick modHuge~Two~\nclick 500 300\nkey Ctrl+End\nscreenshot {dir}/huge.png\n");
  ASSERT_FALSE(error) << error->line << ": " << error->message;
  // How wide the gutter's grey is in the picture.
  auto gutter_width = [&](const char* name) {
    gdi::Surface picture(1, 1, gdi::Surface::Format::kColor32);
    std::string problem;
    EXPECT_TRUE(gdi::ReadPngSurface((dir.path() / name).string(), &picture, &problem)) << problem;
    int first = picture.width(), last = -1;
    for (int x = 0; x < picture.width(); ++x)
      for (int y = 70; y < 530; ++y)
        if (picture.GetColor(x, y) == gdi::RGB(240, 240, 240)) first = std::min(first, x), last = std::max(last, x);
    return last - first + 1;
  };
  const int small = gutter_width("small.png"), wide = gutter_width("huge.png");
  EXPECT_GT(small, 20);
  EXPECT_GT(wide, small);                // a sixth digit's room
  EXPECT_LE(wide, small + small / 5 + 1);  // and no more
}

// The splitter dragged far to the right, then the window made narrower:
// the splitter stays inside it and the code keeps some room.
TEST_F(ScriptTest, ANarrowerWindowKeepsTheSplitterInside) {
  auto error = Run("open {dir}/Shop/Shop.vbp\ndrag 242 300 760 300\n");
  ASSERT_FALSE(error) << error->line << ": " << error->message;
  ASSERT_GT(shell->layout().splitter.left, 600);
  for (const int width : {400, 200}) {
    SCOPED_TRACE(width);
    shell->Resize(width, 300);
    const ShellLayout& layout = shell->layout();
    EXPECT_LE(layout.splitter.right, width);
    EXPECT_GT(layout.code.right - layout.code.left, 50);
  }
}

TEST_F(ScriptTest, ContextMenusOpenInThePicture) {
  struct Case {
    const char* click;
    const char* golden;
  } cases[] = {{"rclick background", "desktop/background_menu"}, {"rclick Type~Modules~Shop", "desktop/node_menu"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.click);
    auto error = Run(std::string("open {dir}/Shop/Shop.vbp\nexpand Project~Shop\n") + c.click +
                     "\nscreenshot {dir}/menu.png\n");
    ASSERT_FALSE(error) << error->message;
    gdi::Surface picture(1, 1, gdi::Surface::Format::kColor32);
    std::string problem;
    ASSERT_TRUE(gdi::ReadPngSurface((dir.path() / "menu.png").string(), &picture, &problem)) << problem;
    EXPECT_TRUE(gdi::testing::MatchesGolden(picture, c.golden));
  }
}

}  // namespace
}  // namespace desktop
