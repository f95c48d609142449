// Golden dumps: each testdata/trees/NAME is read as a component file and its
// tree compared with NAME.tsv (every display option on) and NAME.off.tsv
// (every option off). FERNWICK_UPDATE_GOLDEN=1 rewrites the golden files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "addin/engine/invariants.h"
#include "addin/engine/node_dump.h"
#include "app/cli/component_input.h"

namespace app {
namespace {

namespace fs = std::filesystem;

const fs::path kGoldenDir = fs::path(FERNWICK_SOURCE_DIR) / "testdata" / "trees";

std::vector<std::string> Inputs() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(kGoldenDir)) {
    // Both dumps of an input end in .tsv ("a.bas.off.tsv" too), so whatever else lies in the
    // folder counts as an input.
    if (entry.path().extension() != ".tsv") names.push_back(entry.path().filename().string());
  }
  // Directory order is unspecified; sorting keeps the test order the same everywhere.
  std::sort(names.begin(), names.end());
  return names;
}

std::string ReadAll(const fs::path& path) {
  // Binary mode keeps line ends as they are, so the comparison is byte for byte.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A final newline adds no empty line: "a\nb\n" gives two lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A line diff (longest common subsequence), "-" expected, "+" actual.
std::string Diff(const std::string& expected, const std::string& actual) {
  auto a = Lines(expected), b = Lines(actual);
  // lcs[i][j] is the length of the longest common subsequence of a from i and b from j; the extra
  // row and column of zeros are the empty tails.
  std::vector<std::vector<int>> lcs(a.size() + 1, std::vector<int>(b.size() + 1, 0));
  for (size_t i = a.size(); i-- > 0;) {
    for (size_t j = b.size(); j-- > 0;) {
      lcs[i][j] = a[i] == b[j] ? lcs[i + 1][j + 1] + 1 : std::max(lcs[i + 1][j], lcs[i][j + 1]);
    }
  }
  std::string out;
  size_t i = 0, j = 0;
  while (i < a.size() || j < b.size()) {
    if (i < a.size() && j < b.size() && a[i] == b[j]) {
      ++i, ++j;
    } else if (j < b.size() && (i == a.size() || lcs[i][j + 1] >= lcs[i + 1][j])) {
      out += "+ " + b[j++] + "\n";
    } else {
      out += "- " + a[i++] + "\n";
    }
  }
  return out;
}

class GoldenTreeTest : public ::testing::TestWithParam<std::string> {};

TEST_P(GoldenTreeTest, MatchesDump) {
  InputFile file = ReadInputFile(kGoldenDir / GetParam());
  ASSERT_TRUE(file.ok) << file.error;
  engine::DisplayOptions on;
  engine::DisplayOptions off{false, false, false, false, false, false, false};
  for (auto [suffix, options] : {std::pair{".tsv", on}, std::pair{".off.tsv", off}}) {
    SCOPED_TRACE(suffix);
    engine::LoadedCode code = engine::LoadCode(DefaultComponentKey(file), file.source.code_text, options);
    // Comparing with an empty list makes a failure print the broken invariants themselves. This
    // runs before the update branch, so rewriting the dumps still reports them.
    EXPECT_EQ(engine::CheckTreeInvariants(*code.tree.root, code.nodes, code.key_prefix,
                                          static_cast<int32_t>(file.source.file_lines.size())),
              std::vector<std::string>());
    // The suffix is a char pointer; the std::string makes this compare text, not addresses.
    if (std::string(suffix) == ".tsv") {
      EXPECT_EQ(engine::CheckEveryStatementShown(file.source.code_text, code.nodes), std::vector<std::string>());
    }
    std::string actual = engine::FormatTsv(code.nodes, code.key_prefix);
    fs::path golden = kGoldenDir / (GetParam() + suffix);
    if (const char* update = std::getenv("FERNWICK_UPDATE_GOLDEN"); update && std::string(update) == "1") {
      std::ofstream(golden, std::ios::binary) << actual;
      continue;
    }
    // A missing dump ends the whole test, so the second option set is then not compared.
    ASSERT_TRUE(fs::exists(golden)) << golden << " is missing; run with FERNWICK_UPDATE_GOLDEN=1";
    std::string expected = ReadAll(golden);
    // EXPECT_TRUE rather than EXPECT_EQ, so a failure shows the line diff, which is computed only
    // then.
    EXPECT_TRUE(expected == actual) << "tree of " << GetParam() << " differs from " << golden.filename()
                                    << ":\n" << Diff(expected, actual);
  }
}

INSTANTIATE_TEST_SUITE_P(Trees, GoldenTreeTest, ::testing::ValuesIn(Inputs()),
                         [](const ::testing::TestParamInfo<std::string>& param_info) {
                           std::string name = param_info.param;
                           // GoogleTest accepts only letters, digits and underscores here, so
                           // "a.bas" becomes "a_bas"; names must also stay unique, so "a-b.bas"
                           // and "a_b.bas" cannot both be inputs.
                           for (char& c : name) if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
}  // namespace app
