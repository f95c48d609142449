/*
 * Tests the code page conversions alone, then through the IDE, where a registry setting picks the
 * encoding of component files. The IDE tests write files as raw bytes, store the setting and
 * create a new IDE, because the setting is taken up at creation.
 */
#include "platform/ide/code_page.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/com/error.h"
#include "platform/ide/component.h"
#include "platform/ide/ide_fixture.h"
#include "platform/ide/project.h"

namespace ide::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

const std::string kGbk = "\xD6\xD0\xCE\xC4";  // 中文

TEST(CodePageTest, ConvertsThroughIconvAndMarksWhatItCannot) {
  CodePage gbk("GBK");
  EXPECT_EQ(gbk.Decode("' " + kGbk), u"' \u4E2D\u6587");
  EXPECT_EQ(gbk.Encode(u"' \u4E2D\u6587"), "' " + kGbk);
  // 0xFF cannot start a character and 0xD6 lacks its second byte, so each becomes one U+FFFD. The
  // literal is split because 'b' is a hex digit and would join the escape.
  EXPECT_EQ(gbk.Decode("a\xFF" "b\xD6"), u"a\uFFFDb\uFFFD");  // not GBK; cut short
  // A surrogate pair in UTF-16, yet one '?' comes out.
  EXPECT_EQ(gbk.Encode(u"a\U0001F600b"), "a?b");  // not in GBK
  EXPECT_EQ(CodePage().Decode("\xE9"), u"\u00E9");               // Windows-1252
  EXPECT_EQ(CodePage::Check("GBK"), std::nullopt);
  EXPECT_THAT(CodePage::Check("NO-SUCH-CODE").value_or(""), HasSubstr("unknown encoding \"NO-SUCH-CODE\""));
}

class SourceEncodingTest : public IdeTest {
 protected:
  // Gives an empty string when there is no modMain, which makes the callers' HasSubstr checks
  // fail.
  std::string ModuleCode(const std::shared_ptr<Project>& project) {
    for (const auto& c : project->components()) {
      if (c->name() != u"modMain") continue;
      auto code = c->CodeModule();
      return Utf8(code->Lines(1, code->CountOfLines()));
    }
    return "";
  }
  void SetEncoding(const std::u16string& name) {
    store_.SetString(com::RegistryRoot::kCurrentUser, std::u16string(kIdeKey), std::u16string(kSourceEncodingValue), name);
  }
  // 0xD6 followed by 0xD0 is not valid UTF-8, so this file has to be read in the code page.
  const std::string gbk_module_ = Crlf("Attribute VB_Name = \"modMain\"\n' " + kGbk + "\nSub Main()\nEnd Sub\n");
};

TEST_F(SourceEncodingTest, TheRegistrySettingReadsAndWritesBackComponentFiles) {
  WriteInventory(dir_);
  dir_.Write("modMain.bas", gbk_module_);
  SetEncoding(u"GBK");
  // Replaces the fixture's IDE, which was created before the setting was stored.
  ide_ = Ide::Create(classes_);
  auto project = ide_->OpenProject(dir_.path() / "Inventory.vbp");
  EXPECT_THAT(ModuleCode(project), HasSubstr("' 中文"));
  for (const auto& c : project->components()) {
    // Adds new non-ASCII text, so that saving has to encode something that did not come from the
    // file.
    if (c->name() == u"modMain") c->WriteProperty(u"Folder", u"文件夹");
  }
  project->Save();
  const std::string saved = dir_.Read("modMain.bas");
  EXPECT_THAT(saved, HasSubstr("' " + kGbk + "\r\n"));                           // untouched line, same bytes
  EXPECT_THAT(saved, HasSubstr("Folder\" ,\"" + CodePage("GBK").Encode(u"文件夹")));  // new text in GBK too
  EXPECT_THAT(ide_->problems(), IsEmpty());

  // The component's name too, from its header.
  dir_.Write("modMain.bas", "Attribute VB_Name = \"\xC4\xA3\xBF\xE9\"\r\n");
  // The four name bytes are two GBK characters, 模 and 块.
  auto named_ide = Ide::Create(classes_);
  auto named = named_ide->OpenProject(dir_.path() / "Inventory.vbp");
  bool found = false;
  for (const auto& c : named->components()) found |= c->name() == u"模块";
  EXPECT_TRUE(found);

  // A UTF-8 file stays UTF-8 whatever the setting.
  dir_.Write("modMain.bas", "Attribute VB_Name = \"modMain\"\n' 中文\n");
  auto again = Ide::Create(classes_);
  EXPECT_THAT(ModuleCode(again->OpenProject(dir_.path() / "Inventory.vbp")), HasSubstr("' 中文"));
}

TEST_F(SourceEncodingTest, WindowsCodePageByDefaultAndABadNameIsReported) {
  WriteInventory(dir_);
  dir_.Write("modMain.bas", gbk_module_);
  // The same four bytes as Windows-1252: D6, D0, CE and C4 are one character each.
  EXPECT_THAT(ModuleCode(ide_->OpenProject(dir_.path() / "Inventory.vbp")), HasSubstr("' ÖÐÎÄ"));

  SetEncoding(u"NO-SUCH-CODE");
  auto ide = Ide::Create(classes_);
  // ASSERT, since the next line indexes the list.
  ASSERT_EQ(ide->problems().size(), 1u);
  EXPECT_THAT(ide->problems()[0], HasSubstr("unknown encoding \"NO-SUCH-CODE\""));
  // A bad stored name leaves the default in use and is reported as a problem, while
  // SetSourceEncoding below throws for it.
  EXPECT_EQ(ide->code_page(), CodePage());

  EXPECT_THROW(ide->SetSourceEncoding("NO-SUCH-CODE"), com::Error);
  ide->SetSourceEncoding("BIG5");
  EXPECT_EQ(ide->code_page().name(), "BIG5");
  // A second IDE sees BIG5, so the call also replaced the bad name in the registry.
  EXPECT_EQ(Ide::Create(classes_)->code_page().name(), "BIG5");  // remembered
}

}  // namespace
}  // namespace ide::testing
