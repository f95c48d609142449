// The display options dialog, used as a person would: clicks, keys, and
// what the registry holds afterwards.
#include "addin/settings/frm_properties.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "addin/settings/settings_key.h"
#include "platform/com/text.h"
#include "platform/forms/screen_object.h"
#include "platform/forms/test_support.h"
#include "platform/win32/constants.h"
#include "platform/win32/dialogs.h"
#include "platform/winreg/registry_file.h"

namespace settings {
namespace {

using namespace winreg;

// The order is that of Values() and of the expected lists below: index 1 is Variables, 2 is Types
// and 3 is Enumerations.
constexpr const char* kSeven[] = {"ShowConstants", "ShowVariables", "ShowTypes",  "ShowEnums",
                                  "ShowCompiler",  "ShowSectionEnd", "SortByName"};

// The steps given to person_ are queued before Show, because a modal Show returns only once the
// dialog is closed; they are carried out while it is open.
class frmPropertiesTest : public forms::testing::FormsTest {
 protected:
  // Reads the registry directly, so the tests do not rely on mSettings to check what it wrote.
  // Gives nullopt for a missing key, a missing value or a type other than REG_DWORD, which keeps
  // "not stored" apart from a stored 0.
  std::optional<uint32_t> Stored(const char* name) {
    HKEY key = 0;
    const std::string path = com::ToAnsi(SettingsKeyPath());
    if (registry_->RegOpenKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
      return std::nullopt;
    uint32_t value = 0;
    DWORD type = 0, size = 4;
    const LONG result =
        registry_->RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    registry_->RegCloseKey(key);
    if (result != ERROR_SUCCESS || type != REG_DWORD) return std::nullopt;
    return value;
  }
  std::vector<std::optional<uint32_t>> AllStored() {
    std::vector<std::optional<uint32_t>> out;
    for (const char* name : kSeven) out.push_back(Stored(name));
    return out;
  }
  std::vector<int16_t> Values(const frmProperties& f) {
    return {f.chkConst.Value(), f.chkVariables.Value(), f.chkTypes.Value(),     f.chkEnums.Value(),
            f.chkCompiler.Value(), f.chkSectionEnd.Value(), f.chkSortByName.Value()};
  }

  // Declared before settings_, which is constructed from it.
  std::shared_ptr<Registry> registry_ = std::make_shared<Registry>();
  mSettings settings_{registry_};
};

TEST_F(frmPropertiesTest, OnAnEmptyRegistryAllAreCheckedAndUncheckingVariablesStoresItOff) {
  frmProperties dialog(settings_);
  std::vector<int16_t> shown;
  std::vector<std::optional<uint32_t>> stored_at_load;
  // Queued ahead of the clicks, so it captures what loading alone has shown and stored.
  person_.Then([&] {
    shown = Values(dialog);
    stored_at_load = AllStored();
  });
  person_.Click(dialog.chkVariables).Click(dialog.cmdOK);
  dialog.Show(forms::vbModal);
  EXPECT_EQ(shown, std::vector<int16_t>(7, 1));
  // Loading creates a missing option as 1, whereas OK stores true as 0xFFFFFFFF, which is -1 in 32
  // bits. The two numbers show which step wrote a value.
  EXPECT_EQ(stored_at_load, std::vector<std::optional<uint32_t>>(7, 1u));
  EXPECT_FALSE(dialog.Loaded());
  // OK rewrites the six untouched options too, so they go from 1 to 0xFFFFFFFF.
  for (const char* name : kSeven) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Stored(name), std::string_view(name) == "ShowVariables" ? 0u : 0xFFFFFFFFu);
  }
  EXPECT_FALSE(settings_.GetShowVariables());
}

TEST_F(frmPropertiesTest, TheDialogIsCentredAndLaidOutInTwips) {
  frmProperties dialog(settings_);
  // Load runs Form_Load without showing the dialog, so no queued steps are needed to close it.
  dialog.Load();
  EXPECT_FLOAT_EQ(dialog.Left(), (forms::Screen().Width() - dialog.Width()) / 2);
  EXPECT_FLOAT_EQ(dialog.Top(), (forms::Screen().Height() - dialog.Height()) / 2);
  EXPECT_EQ(dialog.Caption(), u"Fernwick Display Options");
  EXPECT_EQ(dialog.Frame1.Caption(), u"Display Options");
  std::vector<std::u16string> order;
  // The frame takes no part in the tab order; its boxes are listed directly.
  for (forms::Control* c : dialog.TabOrder()) order.push_back(c->Name());
  EXPECT_EQ(order, (std::vector<std::u16string>{u"chkConst", u"chkVariables", u"chkTypes", u"chkEnums",
                                                 u"chkCompiler", u"chkSectionEnd", u"chkSortByName", u"cmdOK",
                                                 u"cmdCancel"}));
  EXPECT_FLOAT_EQ(dialog.chkSortByName.Top(), 1515);
  EXPECT_FLOAT_EQ(dialog.cmdCancel.Left(), 1560);
}

TEST_F(frmPropertiesTest, CancelAfterChangesWritesNothing) {
  // Stores all options first, because loading would create missing ones and `before` would then
  // differ even though Cancel wrote nothing.
  for (const SettingInfo& s : kSettings) settings_.Write(s.name, true);
  // With two options off, the clicks below change boxes both ways: Constants goes off, Types and
  // the sort option go on. A write in either direction would be noticed.
  settings_.SetShowTypes(false);
  settings_.SetSortByName(false);
  const auto before = AllStored();
  // The second round can compare with the same `before`, since the first must have changed
  // nothing.
  for (int person : {0, 1}) {
    SCOPED_TRACE(person == 0 ? "Cancel clicked" : "Esc pressed");
    frmProperties dialog(settings_);
    person_.Click(dialog.chkConst).Click(dialog.chkTypes).Click(dialog.chkSortByName);
    if (person == 0) {
      person_.Click(dialog.cmdCancel);
    } else {
      person_.Press(win32::VK_ESCAPE);
    }
    dialog.Show(forms::vbModal);
    EXPECT_FALSE(dialog.Loaded());
    EXPECT_EQ(AllStored(), before);
  }
}

TEST_F(frmPropertiesTest, KeyboardOnlyUse) {
  // Starts Enumerations as off, so that Space has a box to check as well as boxes to uncheck.
  settings_.SetShowEnums(false);
  frmProperties dialog(settings_);
  // Tab to Variables, Space unchecks it; Tab twice to Enumerations, Space
  // checks it; Shift+Tab back to Types and Space unchecks it; Enter is OK.
  person_.Press(win32::VK_TAB).Press(win32::VK_SPACE).Press(win32::VK_TAB).Press(win32::VK_TAB)
      .Press(win32::VK_SPACE).ShiftPress(win32::VK_TAB).Press(win32::VK_SPACE).Press(win32::VK_RETURN);
  dialog.Show(forms::vbModal);
  EXPECT_FALSE(dialog.Loaded());
  EXPECT_EQ(AllStored(), (std::vector<std::optional<uint32_t>>{0xFFFFFFFFu, 0u, 0u, 0xFFFFFFFFu, 0xFFFFFFFFu,
                                                                0xFFFFFFFFu, 0xFFFFFFFFu}));
}

TEST_F(frmPropertiesTest, OnlyCheckedCountsAsOn) {
  frmProperties dialog(settings_);
  // The grey state is set in code rather than by a click, then saved with OK, which has to store
  // it as 0.
  person_.Then([&] { dialog.chkCompiler.Value(forms::vbGrayed); }).Click(dialog.cmdOK);
  dialog.Show(forms::vbModal);
  EXPECT_EQ(Stored("ShowCompiler"), 0u);
}

TEST_F(frmPropertiesTest, AFailedWriteIsReportedAndTheDialogStaysOpen) {
  const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "frm-properties";
  std::filesystem::create_directories(dir);
  const std::filesystem::path file = dir / "registry.reg";
  // A file left by an earlier run would bring its own settings into this one.
  std::filesystem::remove(file);
  auto registry = std::make_shared<Registry>(std::make_unique<RegistryFile>(file.string()));
  mSettings settings(registry);
  frmProperties dialog(settings);
  bool open_after_failed_ok = false;
  // The file is spoiled only after the dialog has loaded from it, so loading works and the first
  // write of OK is what fails. The steps then record that the dialog is still open and close it
  // with Cancel.
  person_.Then([&] { std::ofstream(file) << "Windows Registry Editor Version 5.00\n\nnot a line of this format\n"; })
      .Click(dialog.cmdOK)
      .Then([&] { open_after_failed_ok = dialog.Loaded(); })
      .Click(dialog.cmdCancel);
  dialog.Show(forms::vbModal);
  EXPECT_TRUE(open_after_failed_ok);
  EXPECT_FALSE(dialog.Loaded());
  const auto& shown = windows_.scripted_driver().shown();
  // One message, although seven options were to be written: the first failure ends the loop.
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].flags, win32::vbExclamation);
  EXPECT_EQ(shown[0].title, u"Quillbeck");
  // ShowTypes is the first row of the table in cmdOK_Click, which does not follow the order of the
  // boxes. Changing that table changes the name expected here.
  EXPECT_NE(com::ToUtf8(shown[0].text).find("ShowTypes"), std::string::npos) << com::ToUtf8(shown[0].text);

  // Opened on that file, the dialog reports the failure once and shows the
  // options as the readers give missing ones.
  frmProperties again(settings);
  std::vector<int16_t> values;
  person_.Then([&] { values = Values(again); }).Press(win32::VK_ESCAPE);
  again.Show(forms::vbModal);
  EXPECT_EQ(values, std::vector<int16_t>(7, 1));
  // One message from the failed OK and one from this load, in which all seven reads fail but only
  // the first is reported.
  EXPECT_EQ(windows_.scripted_driver().shown().size(), 2u);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace settings
