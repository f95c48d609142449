// The dialogs' bundled pictures, drawn with the built-in font, against the
// PNGs in examples/forms; and what render-form says about inputs it cannot
// use.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "app/cli/command.h"
#include "app/cli/commands.h"
#include "app/render/form_render.h"
#include "platform/gdi/test_support.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// Built from the source directory given at compile time, so the pictures are found whatever the
// working directory is.
const fs::path kExamples = fs::path(FERNWICK_SOURCE_DIR) / "examples" / "forms";

// Picture and form are separate because one form has several pictures, which differ in the number
// of timer steps.
struct Example {
  const char* picture;  // file name without .png
  const char* form;
  int32_t steps;
};

// The About box as it opens, with the panel half-way up, and with the
// panel come round again from below the box.
constexpr Example kBundled[] = {
    {"properties", "properties", 0},
    {"about", "about", 0},
    {"about-scrolled", "about", 150},
    {"about-wrapped", "about", 650},
};

class BundledFormTest : public ::testing::TestWithParam<Example> {};

TEST_P(BundledFormTest, MatchesItsPicture) {
  const Example& e = GetParam();
  // The last argument selects the built-in font; with fonts of the machine the pixels could differ
  // from the stored picture.
  const FormPicture rendered = RenderForm(e.form, e.steps, true);
  // An ASSERT, because the next statement dereferences the picture.
  ASSERT_NE(rendered.picture, nullptr) << rendered.error;
  EXPECT_TRUE(gdi::testing::MatchesGoldenFile(*rendered.picture, kExamples / (std::string(e.picture) + ".png"),
                                              std::string("forms/") + e.picture));
}

INSTANTIATE_TEST_SUITE_P(Examples, BundledFormTest, ::testing::ValuesIn(kBundled),
                         [](const auto& test) {
                           // GoogleTest allows letters, digits and underscores in these names, so
                           // "about-scrolled" becomes "about_scrolled".
                           std::string name = test.param.picture;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

TEST(RenderFormTest, TheCommandWritesThePictureOrExplains) {
  const fs::path dir = fs::path(::testing::TempDir()) / "render-form";
  fs::create_directories(dir);
  auto run = [&](std::vector<std::string> words, std::string* err) {
    std::ostringstream out, errors;
    CommandContext ctx{out, errors};
    // A new parser and context for each run, so that the steps or the font flag of one case cannot
    // carry over into the next.
    CLI::App cli;
    RegisterRenderFormCommand(cli, ctx);
    words.insert(words.begin(), "render-form");
    // CLI11 takes the arguments of this parse overload from the back of the vector, so the words
    // go in reversed, with the subcommand last.
    std::reverse(words.begin(), words.end());
    cli.parse(words);
    *err = errors.str();
    return ctx.exit_code;
  };
  std::string err;
  const fs::path out = dir / "about.png";
  EXPECT_EQ(run({"about", out.string(), "--steps", "3", "--builtin-font"}, &err), kExitOk) << err;
  EXPECT_TRUE(fs::exists(out));
  // An unknown form, steps for a form without a timer, and the two values just outside the
  // accepted range of 0 to 100000.
  struct Case {
    std::vector<std::string> words;
    std::string error;
  } cases[] = {
      {{"credits", out.string()},
       "fernwick: render-form credits: no form is called \"credits\" (known: properties, about)\n"},
      {{"properties", out.string(), "--steps", "2"},
       "fernwick: render-form properties: the properties dialog has no timer\n"},
      {{"about", out.string(), "--steps", "-1"},
       "fernwick: render-form about: the number of timer steps must be 0 to 100000\n"},
      {{"about", out.string(), "--steps", "100001"},
       "fernwick: render-form about: the number of timer steps must be 0 to 100000\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words.front());
    // The file from the successful run is still there, so these cases look at exit code and
    // message and not at whether it exists.
    EXPECT_EQ(run(c.words, &err), kExitUsage);
    EXPECT_EQ(err, c.error);
  }
  // The form can be drawn here, but the directory does not exist, so the failure comes from
  // writing. Just the file name is looked for, leaving the rest of the message open.
  EXPECT_EQ(run({"about", (dir / "no" / "dir" / "x.png").string()}, &err), kExitUsage);
  EXPECT_NE(err.find("x.png"), std::string::npos);
}

}  // namespace
}  // namespace app
