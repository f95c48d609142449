// The Open Project dialog driven as a person would: keys and clicks while
// its modal loop waits, and what it shows.
#include "platform/forms/file_dialog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "platform/com/text.h"
#include "platform/forms/picture.h"
#include "platform/forms/test_support.h"
#include "platform/gdi/png.h"
#include "platform/win32/constants.h"
#include "platform/win32/packing.h"
#include "platform/win32/visibility.h"
#include "platform/win32/window_api.h"

namespace forms {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class FileDialogTest : public testing::FormsTest {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("fernwick-dialog-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    for (const char* name : {"Zeta/Inner.vbp", "alpha/x.bas", "Billing.vbp", "all.VBG", "modMain.bas",
                             ".hidden.vbp", "notes.txt"}) {
      fs::create_directories((dir_ / name).parent_path());
      std::ofstream(dir_ / name) << "x";
    }
  }
  void TearDown() override { fs::remove_all(dir_); }

  static std::vector<std::string> Names(const FileList& list) {
    std::vector<std::string> names;
    for (const auto& e : list.entries()) names.push_back(e.folder ? "[" + e.name + "]" : e.name);
    return names;
  }
  // The middle of a row of the list, on the screen.
  static gdi::POINT Row(const FileList& list, int index) {
    gdi::RECT r{};
    win32::GetWindowRect(list.hWnd(), &r);
    return {r.left + 40, r.top + 2 + (index - list.top()) * list.RowHeight() + list.RowHeight() / 2};
  }

  fs::path dir_;
};

TEST_F(FileDialogTest, ListsFoldersThenProjectFilesAndLooksLikeAClassicDialog) {
  FileOpenDialog dialog(u"Open Project", {u"VB Project Files (*.vbp;*.vbg)", {".vbp", ".vbg"}}, dir_);
  EXPECT_THAT(Names(dialog.lstFiles), ElementsAre("[..]", "[alpha]", "[Zeta]", "all.VBG", "Billing.vbp"));
  EXPECT_EQ(dialog.lblFolder.Caption(), com::FromUtf8(fs::canonical(dir_).string()));
  EXPECT_EQ(dialog.txtFileName.Text(), u"all.VBG");  // the first file is offered
  person_.Then([&] {
    const auto picture = PaintForm(dialog);
    ASSERT_NE(picture, nullptr);
    const std::string out = std::string(FERNWICK_BINARY_DIR) + "/test-output/open-project-dialog.png";
    fs::create_directories(fs::path(out).parent_path());
    EXPECT_TRUE(gdi::WritePng(*picture, out).ok);
  }).Press(win32::VK_ESCAPE);
  EXPECT_EQ(dialog.Choose(), std::nullopt);
  EXPECT_FALSE(dialog.Loaded());
}

TEST_F(FileDialogTest, KeysMoveOpenFoldersGoUpAndAccept) {
  FileOpenDialog dialog(u"Open Project", {u"VB Project Files (*.vbp;*.vbg)", {".vbp", ".vbg"}}, dir_);
  std::vector<std::string> seen;
  auto look = [&] { seen.push_back(dialog.folder().filename().string() + ":" + com::ToUtf8(dialog.txtFileName.Text())); };
  person_.Press(win32::VK_TAB)                             // from the name box to the list
      .Press('Z').Press(win32::VK_RETURN).Then(look)       // "[Zeta]" by its letter, opened
      .Press(win32::VK_BACK).Then(look)                    // up again, the first file offered
      .Press(win32::VK_END).Then(look)
      .Press(win32::VK_HOME).Press(win32::VK_DOWN).Press(win32::VK_RETURN).Then(look)  // into [alpha]: nothing to offer
      .Press(win32::VK_RETURN).Then(look)  // the empty box opens the list's "[..]"
      .Press(win32::VK_DOWN).Press(win32::VK_RETURN);  // Billing.vbp accepted
  const std::string top = dir_.filename().string();
  std::optional<fs::path> chosen = dialog.Choose();
  EXPECT_THAT(seen, ElementsAre("Zeta:Inner.vbp", top + ":all.VBG", top + ":Billing.vbp", "alpha:", top + ":all.VBG"));
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(*chosen, fs::canonical(dir_) / "Billing.vbp");
}

// The file name box: a folder's name is looked in, a relative path is
// taken from the folder looked in, a missing file is said and the dialog
// stays, a file that exists is accepted.
TEST_F(FileDialogTest, TypedNamesOpenFoldersAndAcceptFiles) {
  FileOpenDialog dialog(u"Open Project", {u"VB Project Files (*.vbp;*.vbg)", {".vbp", ".vbg"}}, dir_);
  const auto& shown = windows_.scripted_driver().shown();
  std::vector<std::string> seen;
  auto look = [&] {
    seen.push_back(dialog.folder().filename().string() + ":" + com::ToUtf8(dialog.txtFileName.Text()) + ":" +
                   std::to_string(shown.size()));
  };
  const fs::path missing = fs::canonical(dir_) / "Zeta" / "Missing.vbp";
  person_.Type(u"Zeta").Press(win32::VK_RETURN).Then(look)  // typed over the offered "all.VBG"
      .Type(u"../alpha/").Press(win32::VK_RETURN).Then(look)
      .Type(com::FromUtf8(missing.string())).Press(win32::VK_RETURN).Then(look)
      .ShiftPress(win32::VK_HOME).Type(u"/dev/null").Press(win32::VK_RETURN).Then(look)  // no file to open
      .ShiftPress(win32::VK_HOME).Type(u"../Zeta/Inner.vbp").Then(look).Click(dialog.cmdOK);
  std::optional<fs::path> chosen = dialog.Choose();
  EXPECT_THAT(seen, ElementsAre("Zeta:Inner.vbp:0", "alpha::0", "alpha:" + missing.string() + ":1",
                                "alpha:/dev/null:2", "alpha:../Zeta/Inner.vbp:2"));
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].title, u"Open Project");
  EXPECT_EQ(com::ToUtf8(shown[0].text), missing.string() + "\nFile not found. Check the file name and try again.");
  EXPECT_EQ(com::ToUtf8(shown[1].text), "/dev/null\nThis is not a file that can be opened.");
  EXPECT_EQ(chosen, fs::canonical(dir_) / "Zeta" / "Inner.vbp");
}

// A name that is not UTF-8 (Latin-1 from an old archive) shows with a
// stand-in character; the file and the folder are still opened by their
// own names when the box holds what the list put there.
TEST_F(FileDialogTest, NamesThatAreNotUtf8OpenAsTheyAre) {
  fs::create_directories(dir_ / "M\xfcller");
  std::ofstream(dir_ / "M\xfcller" / "Caf\xe9.vbp") << "x";
  FileOpenDialog dialog(u"Open Project", {u"VB Project Files (*.vbp;*.vbg)", {".vbp", ".vbg"}}, dir_);
  std::vector<std::string> seen;
  auto look = [&] { seen.push_back(com::ToUtf8(dialog.txtFileName.Text())); };
  person_.Press(win32::VK_TAB).Press('M').Then(look).Press(win32::VK_RETURN)  // the folder, by the box
      .Then(look).Press(win32::VK_RETURN);                                    // its file
  std::optional<fs::path> chosen = dialog.Choose();
  EXPECT_THAT(seen, ElementsAre("M\uFFFDller", "Caf\uFFFD.vbp"));
  EXPECT_EQ(chosen, fs::canonical(dir_) / "M\xfcller" / "Caf\xe9.vbp");
  EXPECT_THAT(windows_.scripted_driver().shown(), IsEmpty());
}

TEST_F(FileDialogTest, CancelAndEscapeChooseNothingWhateverIsTyped) {
  for (bool escape : {false, true}) {
    SCOPED_TRACE(escape ? "Esc" : "Cancel");
    FileOpenDialog dialog(u"Open Project", {u"VB Project Files (*.vbp;*.vbg)", {".vbp", ".vbg"}}, dir_);
    person_.Type(u"Billing.vbp");
    if (escape) {
      person_.Press(win32::VK_ESCAPE);
    } else {
      person_.Click(dialog.cmdCancel);
    }
    EXPECT_EQ(dialog.Choose(), std::nullopt);
    EXPECT_FALSE(dialog.Loaded());
  }
}

// The second press of a double click comes as WM_LBUTTONDBLCLK from the
// real window and scripts, and as a plain press where the two are not told
// apart.
TEST_F(FileDialogTest, ClicksChooseAndASecondClickOpens) {
  for (const win32::LONG second : {win32::WM_LBUTTONDOWN, win32::WM_LBUTTONDBLCLK}) {
    SCOPED_TRACE(second);
    FileOpenDialog dialog(u"Open Project", {u"VB Project Files (*.vbp;*.vbg)", {".vbp", ".vbg"}}, dir_);
    auto click_again = [&](int row) {
      win32::PostMouseAt(second, Row(dialog.lstFiles, row));
      win32::PostMouseAt(win32::WM_LBUTTONUP, Row(dialog.lstFiles, row));
    };
    person_.Then([&] { win32::ClickAt(Row(dialog.lstFiles, 2)); })
        .Then([&] { click_again(2); })  // [Zeta] opened
        .Then([&] { EXPECT_EQ(dialog.folder().filename(), "Zeta"); })
        .Then([&] { win32::ClickAt(Row(dialog.lstFiles, 1)); })  // Inner.vbp chosen
        .Wait(600)
        .Then([&] { win32::ClickAt(Row(dialog.lstFiles, 1)); })  // too late for a second click
        .Then([&] { EXPECT_TRUE(dialog.Loaded()); })
        .Then([&] { click_again(1); });  // in time: opened
    EXPECT_EQ(dialog.Choose(), fs::canonical(dir_) / "Zeta" / "Inner.vbp");
    EXPECT_THAT(windows_.scripted_driver().shown(), IsEmpty());
  }
}

// More entries than rows: the wheel, the scroll bar's arrows, track and
// thumb scroll the list, and presses on the bar choose no entry.
TEST_F(FileDialogTest, EntriesThatDoNotFitScrollWithTheWheelAndTheBar) {
  for (int i = 10; i < 40; ++i) fs::create_directories(dir_ / "many" / ("f" + std::to_string(i)));
  FileOpenDialog dialog(u"Open Project", {u"VB Project Files (*.vbp;*.vbg)", {".vbp", ".vbg"}}, dir_ / "many");
  const int count = 31, rows = dialog.lstFiles.VisibleRows();  // "[..]" and the folders
  ASSERT_LT(rows, count);
  // On the bar, `dy` pixels below its top (or, negative, above its bottom),
  // to the list, which keeps the mouse while its button is down.
  auto press = [&](win32::LONG msg, int32_t dy) {
    gdi::RECT list{};
    win32::GetClientRect(dialog.lstFiles.hWnd(), &list);
    const int32_t y = dy >= 0 ? 2 + dy : list.bottom - 2 + dy;
    win32::PostMessageA(dialog.lstFiles.hWnd(), msg, 0, win32::MAKELPARAM(list.right - 2 - 8, y));
  };
  auto wheel = [&](int notches) {
    win32::PostMessageA(dialog.lstFiles.hWnd(), win32::WM_MOUSEWHEEL, win32::MAKEWPARAM(0, notches * win32::WHEEL_DELTA),
                        0);
  };
  std::vector<int> seen;
  auto look = [&] { seen.push_back(dialog.lstFiles.top()); };
  auto click = [&](int32_t dy) {
    return [&, dy] {
      press(win32::WM_LBUTTONDOWN, dy);
      press(win32::WM_LBUTTONUP, dy);
    };
  };
  person_.Then([&] { wheel(-2); }).Then(look)  // six rows down
      .Then([&] { wheel(1); }).Then(look)      // three back
      .Then(click(-8)).Then(look)              // the down arrow
      .Then(click(8)).Then(look)               // the up arrow
      .Then(click(-20)).Then(look)             // the track below the thumb: a page on
      .Then(click(20)).Then(look)              // and above it: back
      .Then([&] {  // the thumb (11 of 31 rows: 54 of the track's 154 pixels, at 31 .. 85) dragged past the bottom
        press(win32::WM_LBUTTONDOWN, 50);
        press(win32::WM_MOUSEMOVE, 500);
        press(win32::WM_LBUTTONUP, 500);
      }).Then(look)
      .Then([&] { wheel(-5); }).Then(look)  // no further than the end
      .Press(win32::VK_ESCAPE);
  EXPECT_EQ(dialog.Choose(), std::nullopt);
  EXPECT_THAT(seen, ElementsAre(6, 3, 4, 3, 3 + rows, 3, count - rows, count - rows));
  EXPECT_EQ(dialog.lstFiles.selected(), 0);  // the bar chose nothing
}

TEST_F(FileDialogTest, AFolderThatCannotBeReadIsSaidAndTheDialogStaysUsable) {
  const fs::path missing = dir_ / "gone";
  FileOpenDialog dialog(u"Open Project", {u"VB Project Files (*.vbp;*.vbg)", {".vbp", ".vbg"}}, missing);
  const auto& shown = windows_.scripted_driver().shown();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].title, u"Open Project");
  EXPECT_THAT(com::ToUtf8(shown[0].text), ::testing::HasSubstr("Cannot look in the folder " + missing.string() + ": "));
  EXPECT_EQ(dialog.folder(), fs::current_path());  // where it looks instead
  EXPECT_FALSE(dialog.OpenFolder(dir_ / "modMain.bas"));
  EXPECT_EQ(dialog.folder(), fs::current_path());
  EXPECT_EQ(shown.size(), 2u);
}

}  // namespace
}  // namespace forms
