// Every bundled menu description, rendered with the built-in font, against
// the PNG beside it; and what render-menu does with inputs it cannot use.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "app/cli/command.h"
#include "app/cli/commands.h"
#include "app/render/menu_description.h"
#include "app/render/menu_render.h"
#include "platform/gdi/test_support.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// Taken from the source directory given at compile time, so it does not depend on where the test
// is started.
const fs::path kExamples = fs::path(FERNWICK_SOURCE_DIR) / "examples" / "menus";

// The parameter is the file name with its extension, as text and JSON descriptions are both
// tested.
class BundledMenuTest : public ::testing::TestWithParam<std::string> {};

TEST_P(BundledMenuTest, MatchesItsPicture) {
  const fs::path description = kExamples / GetParam();
  const MenuSpecResult loaded = LoadMenuSpec(description.string());
  // Rendering dereferences the loaded description, so the test must stop here if there is none.
  ASSERT_TRUE(loaded.menu_spec) << loaded.error;
  const RenderResult rendered = RenderMenu(*loaded.menu_spec, true);
  ASSERT_NE(rendered.picture, nullptr) << rendered.error;
  fs::path golden = description;
  // "explorer.json" is compared with "explorer.png" in the same directory.
  golden.replace_extension(".png");
  EXPECT_TRUE(gdi::testing::MatchesGoldenFile(*rendered.picture, golden, "menus/" + description.stem().string()));
}

// Tests are named by the stem, so two descriptions that differ just in extension would clash, both
// in test name and in picture.
INSTANTIATE_TEST_SUITE_P(Examples, BundledMenuTest, ::testing::Values("file.txt", "explorer.json", "paper.txt", "view.txt"),
                         [](const auto& test) { return fs::path(test.param).stem().string(); });

TEST(RenderMenuTest, AScriptThatClosesTheMenuOrCannotBeReadIsReported) {
  MenuSpec menu_spec;
  MenuItemSpec one;
  one.caption = u"One";
  menu_spec.items.push_back(one);
  // Escape closes the one open menu, which leaves nothing to draw.
  menu_spec.script = "esc";
  EXPECT_EQ(RenderMenu(menu_spec, true).error, "the script closed the menu before it could be pictured");
  menu_spec.script = "jump";
  EXPECT_NE(RenderMenu(menu_spec, true).error.find("the script cannot be played"), std::string::npos);
  // Cleared so that the script no longer fails and the missing picture file is what gets reported.
  menu_spec.script = "";
  menu_spec.picture = "no-such-picture.png";
  const RenderResult r = RenderMenu(menu_spec, true);
  EXPECT_EQ(r.picture, nullptr);
  EXPECT_NE(r.error.find("no-such-picture.png"), std::string::npos);
}

TEST(RenderMenuTest, TheCommandWritesThePictureOrExplains) {
  const fs::path dir = fs::path(::testing::TempDir()) / "render-menu";
  fs::create_directories(dir);
  auto run = [&](std::vector<std::string> words, std::string* err) {
    std::ostringstream out, errors;
    CommandContext ctx{out, errors};
    CLI::App cli;
    RegisterRenderMenuCommand(cli, ctx);
    words.insert(words.begin(), "render-menu");
    // CLI11 takes the arguments of this parse overload from the back of the vector, so the
    // subcommand has to end up last.
    std::reverse(words.begin(), words.end());
    cli.parse(words);
    *err = errors.str();
    return ctx.exit_code;
  };
  std::string err;
  const fs::path out = dir / "file.png";
  EXPECT_EQ(run({(kExamples / "file.txt").string(), out.string(), "--builtin-font"}, &err), kExitOk) << err;
  EXPECT_TRUE(fs::exists(out));
  // Fails while loading: the description does not exist, and the message is the loader's own with
  // the program name in front.
  EXPECT_EQ(run({(dir / "none.txt").string(), out.string()}, &err), kExitUsage);
  EXPECT_EQ(err, "fernwick: " + (dir / "none.txt").string() + ": cannot be read\n");
  // Loads and renders, then fails on writing because the directory is missing; the message must at
  // least name the output file.
  EXPECT_EQ(run({(kExamples / "file.txt").string(), (dir / "no" / "dir" / "x.png").string()}, &err), kExitUsage);
  EXPECT_NE(err.find("x.png"), std::string::npos);
}

}  // namespace
}  // namespace app
