// Neovim, headless, as the language server's client (see neovim_test.lua).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
  // A file that cannot be opened gives an empty string, so a client that wrote nothing shows up as
  // a failed comparison.
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(Neovim, ShowsTheBlockErrorAndTheSymbolsOfAComponent) {
  if (std::system("nvim --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "nvim is not installed (scripts/deps.sh)";
  fs::path source(FERNWICK_SOURCE_DIR);
  fs::path out_dir = fs::path(FERNWICK_BINARY_DIR) / "test-output";
  fs::create_directories(out_dir);
  fs::path actual = out_dir / "neovim.actual";
  // Removes the output of an earlier run, which could otherwise pass for this one's.
  fs::remove(actual);
  // The child started by std::system inherits these variables.
  setenv("FERNWICK", (fs::path(FERNWICK_BINARY_DIR) / "src/app/fernwick").c_str(), 1);
  setenv("COMPONENT", (source / "testdata/lsp/Orders.bas").c_str(), 1);
  setenv("OUTPUT", actual.c_str(), 1);
  // A client that hangs is ended after 60 seconds, and the nonzero status of timeout then fails
  // the test.
  std::string command = "timeout 60 nvim --headless --clean -n -i NONE -c 'luafile " +
                        (source / "src/app/lsp/neovim_test.lua").string() + "' >/dev/null 2>&1";
  int status = std::system(command.c_str());
  // Read before the status is checked, so that a failure shows what was written.
  std::string got = ReadText(actual);
  EXPECT_EQ(status, 0) << got;
  std::string expected = ReadText(source / "testdata/lsp/Orders.neovim");
  EXPECT_EQ(got, expected) << "the client wrote " << actual << "; compare it with testdata/lsp/Orders.neovim";
}

}  // namespace
