/*
 * Checks the outline, folding ranges, diagnostics and procedure names derived from Visual Basic
 * source text. Text goes into a Document, AnalyzeText turns that into an Analysis, and the JSON
 * builders work from the analysis, some of them with the same document beside it. Longer results
 * are flattened into one string, so a missing, extra or reordered entry fails a single comparison.
 * One test instead holds the tree against what engine::LoadCode yields for the same source. The
 * tests share no state but the constant kProcedures.
 */
#include "app/lsp/analysis.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "addin/engine/invariants.h"
#include "addin/keys/node_key.h"
#include "platform/com/text.h"
#include "platform/ide/component_file.h"

namespace lsp {
namespace {

using engine::DisplayOptions;
using json = nlohmann::json;

// The last line gets its CR LF too, so a Document made from the result counts one more, empty line
// after it.
std::u16string Lines(std::initializer_list<std::u16string_view> lines) {
  std::u16string text;
  for (std::u16string_view line : lines) text.append(line).append(u"\r\n");
  return text;
}

// The origin carries only a path and leaves its other fields empty, so no project is given for the
// component.
std::unique_ptr<Analysis> AnalyzeText(const Document& document, const DisplayOptions& options = {}) {
  return Analyze(document, {"Module1.bas", {}, {}, {}}, options);
}

// One symbol a line: indent by depth, kind, name, and the lines of its
// range ("3-7"), and of its selection when that is not its first line.
void Outline(const json& symbols, int depth, std::string& out) {
  for (const json& s : symbols) {
    out += std::string(2 * depth, ' ') + std::to_string(s["kind"].get<int>()) + " " + s["name"].get<std::string>() +
           " " + std::to_string(s["range"]["start"]["line"].get<int>()) + "-" +
           std::to_string(s["range"]["end"]["line"].get<int>()) + "\n";
    // Leaves carry no "children" member, and looking it up on a const object without this check
    // would be undefined. Children follow their parent directly, two blanks deeper.
    if (s.contains("children")) Outline(s["children"], depth + 1, out);
  }
}

// The same options go into the analysis and into the symbols, so both steps agree on what is
// shown.
std::string OutlineOf(const Document& document, const DisplayOptions& options) {
  auto analysis = AnalyzeText(document, options);
  std::string out;
  Outline(DocumentSymbolsJson(*analysis, document, options), 0, out);
  return out;
}

// Takes a pointer to member, so a test can name the one option to switch off while the rest keep
// their defaults.
DisplayOptions Without(bool DisplayOptions::*option) {
  DisplayOptions options;
  options.*option = false;
  return options;
}

// The numbers on the right are the zero-based lines that the expected ranges below refer to;
// inserting a line here shifts them in several tests.
const Document kProcedures(Lines({
    u"Option Explicit",          // 0
    u"Private Const Max = 3",    // 1
    u"Private Sub Work(a, _",    // 2
    u"    b)",                   // 3
    u"    If a Then",            // 4
    u"        x = 1",            // 5
    u"    Else",                 // 6
    u"        x = 2",            // 7
    u"    End If",               // 8
    u"    Select Case b",        // 9
    u"        Case 1",           // 10
    u"            y = 1",        // 11
    u"        Case Else",        // 12
    u"    End Select",           // 13
    u"End Sub",                  // 14
    u"Enum Colour",              // 15
    u"    Red = 1",              // 16
    u"End Enum",                 // 17
    u"Function Area() As Long",  // 18
    u"    For i = 1 To 3",       // 19
    u"    Next",                 // 20
    u"End Function",             // 21
}));

// Kinds: 20 key, 14 constant, 12 function, 19 object, 18 array, 10 enum,
// 22 enum member, 21 end line.
TEST(DocumentSymbols, BlocksRunFromTheirStartToTheirEndStatement) {
  // Sorting is on by default and would move Area ahead of Work, so it is switched off to get the
  // order of the source.
  DisplayOptions unsorted;
  unsorted.SortByName = false;
  // A branch ends on the line before the next one: If covers 4-5 because Else starts at 6. The
  // last branch also takes in the end statement, hence Else 6-8, while End If is listed again as a
  // sibling of its own at 8-8.
  EXPECT_EQ(OutlineOf(kProcedures, unsorted),
            "20 Option Explicit 0-0\n"
            "14 Private Const Max = 3 1-1\n"
            "12 Private Sub Work(a,  b) 2-14\n"
            "  19 If a Then 4-5\n"
            "  19 Else 6-8\n"
            "  21 End If 8-8\n"
            "  19 Select Case b 9-13\n"
            "  19 Case 1 10-11\n"
            "  19 Case Else 12-13\n"
            "  21 End Select 13-13\n"
            "21 End Sub 14-14\n"
            "10 Enum Colour 15-17\n"
            "  22 Red = 1 16-16\n"
            "21 End Enum 17-17\n"
            "12 Function Area() As Long 18-21\n"
            "  18 For i = 1 To 3 19-20\n"
            "  21 Next 20-20\n"
            "21 End Function 21-21\n");
}

TEST(DocumentSymbols, DisplayOptionsDecideWhatIsShown) {
  DisplayOptions options = Without(&DisplayOptions::ShowSectionEnd);
  options.ShowConstants = false;
  options.ShowEnums = false;
  EXPECT_EQ(OutlineOf(kProcedures, options),
            "20 Option Explicit 0-0\n"
            "12 Function Area() As Long 18-21\n"
            "  18 For i = 1 To 3 19-20\n"
            "12 Private Sub Work(a,  b) 2-14\n"
            "  19 If a Then 4-5\n"
            "  19 Else 6-8\n"
            "  19 Select Case b 9-13\n"
            "  19 Case 1 10-11\n"
            "  19 Case Else 12-13\n");
}

TEST(DocumentSymbols, SelectionIsTheFirstLineOfTheStatement) {
  auto analysis = AnalyzeText(kProcedures);
  json symbols = DocumentSymbolsJson(*analysis, kProcedures, {});
  const json* work = nullptr;
  for (const json& s : symbols) {
    // The name is the whole statement with its continuation joined: the underscore and line break
    // are gone, and two blanks remain before "b".
    if (s["name"] == "Private Sub Work(a,  b)") work = &s;
  }
  // Has to be an ASSERT, since the lines after it dereference the pointer.
  ASSERT_NE(work, nullptr);
  EXPECT_EQ((*work)["range"], json::parse(R"({"start":{"line":2,"character":0},"end":{"line":14,"character":7}})"));
  EXPECT_EQ((*work)["selectionRange"],
            json::parse(R"({"start":{"line":2,"character":0},"end":{"line":2,"character":21}})"));
  const json& if_line = (*work)["children"][0];
  // The selection starts after the four blanks of indentation.
  EXPECT_EQ(if_line["selectionRange"]["start"]["character"], 4);
}

TEST(FoldingRanges, OnePerBlockAndProcedureEndingBeforeItsEndStatement) {
  auto analysis = AnalyzeText(kProcedures);
  std::string folds;
  for (const json& f : FoldingRangesJson(*analysis)) {
    folds += std::to_string(f["startLine"].get<int>()) + "-" + std::to_string(f["endLine"].get<int>()) + " ";
  }
  // Sub, Enum, Function; If, Else, Select (its Cases stay visible), the
  // first Case; the For and the last Case hold one line each.
  EXPECT_EQ(folds, "2-13 15-16 18-20 4-5 6-7 9-12 10-11 ");
}

// Whatever the options, the symbols come from exactly the tree the add-in
// shows: same lines, same order, same nesting.
TEST(AddinTree, IsTheAddinsTreeUnderEveryOption) {
  std::vector<std::filesystem::path> files;
  for (const char* folder : {"/testdata/trees", "/examples"}) {
    // Only files directly in the two folders are taken, and the extension check below is
    // case-sensitive.
    for (const auto& entry : std::filesystem::directory_iterator(std::string(FERNWICK_SOURCE_DIR) + folder)) {
      std::string ext = entry.path().extension().string();
      if (ext == ".bas" || ext == ".cls" || ext == ".frm") files.push_back(entry.path());
    }
  }
  // Without a minimum, folders with no matching files would let the test pass having compared
  // hardly anything.
  ASSERT_GE(files.size(), 5u);
  std::vector<std::pair<std::string, std::u16string>> texts;
  for (const auto& path : files) {
    // Binary mode keeps the line ends and bytes as they are on disk, which the decoder needs.
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    texts.emplace_back(path.filename().string(), com::DecodeFileText(bytes.str()).text);
  }
  // Ties in the sort with end lines between them.
  texts.emplace_back("ties", Lines({u"Sub B()", u"End Sub", u"Dim x", u"Sub B()", u"End Sub", u"Dim x", u"Sub A()",
                                    u"End Sub", u"Sub B()", u"Dim x", u"#If X Then", u"#Else", u"#End If"}));
  for (const auto& [name, text] : texts) {
    Document document(text);
    ide::ComponentSource source = ide::ReadComponentSource(com::ToUtf8(text)).source;
    // Runs through each combination of the low seven option bits, 0 to 127.
    for (unsigned bits = 0; bits < 128; ++bits) {
      SCOPED_TRACE(name + " options " + std::to_string(bits));
      DisplayOptions options = engine::DisplayOptionsFromBits(bits);
      auto analysis = AnalyzeText(document, options);
      // The expected tree is built with the analysis's own component key, because that key is part
      // of the line keys compared below.
      engine::LoadedCode expected = engine::LoadCode(analysis->component_key, source.code_text, options);
      std::vector<ShownLine> shown = AddinTree(*analysis, options);
      // Equal sizes must be certain before the loop uses one index for both lists.
      ASSERT_EQ(shown.size(), expected.nodes.size());
      for (size_t i = 0; i < shown.size(); ++i) {
        // A shown line holds an index into the analysis's lines; the key built from that line's ID
        // shows that both trees mean the same line, not just equal text.
        ASSERT_EQ(keys::CodeLineKey(analysis->component_key, analysis->lines[shown[i].index].line->LineID),
                  expected.Key(expected.nodes[i]));
        ASSERT_EQ(shown[i].depth, expected.nodes[i].depth);
      }
    }
  }
}

TEST(Diagnostics, EveryErrorLineOnTheStatementItConcerns) {
  Document document(Lines({
      u"VERSION 1.0 CLASS",            // 0
      u"BEGIN",                        // 1
      u"  MultiUse = -1  'True",       // 2
      u"END",                          // 3
      u"Attribute VB_Name = \"Shop\"", // 4
      u"Sub A()",                      // 5
      u"    Else",                     // 6
      u"    For i = 1 To 2",           // 7
      u"        For j = 1 To 2",       // 8
      u"        Next i",               // 9
      u"    Loop",                     // 10
      u"    Case 1",                   // 11
      u"    End With",                 // 12
      u"    Wend",                     // 13
      u"    #Else",                    // 14
      u"Enum E",                       // 15
      u"    Dim x As Long",            // 16
      u"End Enum",                     // 17
  }));
  auto analysis = AnalyzeText(document);
  // The name comes from the VB_Name attribute rather than from the path Module1.bas, and the key
  // has Project1 although the origin names no project.
  EXPECT_EQ(analysis->component_key, u"Shop~Project1~");
  std::string found;
  json diagnostics = DiagnosticsJson(*analysis, document);
  for (const json& d : diagnostics) {
    EXPECT_EQ(d["severity"], 1);
    EXPECT_EQ(d["source"], "fernwick");
    found += std::to_string(d["range"]["start"]["line"].get<int>()) + " " + d["code"].get<std::string>() + ": " +
             d["message"].get<std::string>() + "\n";
  }
  EXPECT_EQ(found,
            "5 unclosed-block: ERROR - NO end sub\n"
            "6 unopened-block: NO START IF\n"
            "7 unclosed-block: ERROR - NO next i\n"
            "8 unclosed-block: ERROR - NO next j\n"
            "9 next-nesting: ERROR NEXT STATEMENT NESTING\n"
            "10 unclosed-block: ERROR - NO do\n"
            "10 unopened-block: NO START DO\n"
            "11 unopened-block: NO START SELECT\n"
            "12 unopened-block: NO START with\n"
            "13 unopened-block: NO START WHILE\n"
            "14 unopened-block: NO START #IF\n"
            "16 misplaced-declaration: Dim x As Long\n");
  EXPECT_EQ(diagnostics[1]["data"]["key"], "SShop~Project1~@I1");
  EXPECT_EQ(diagnostics[1]["range"], json::parse(R"({"start":{"line":6,"character":4},"end":{"line":6,"character":8}})"));
}

// A lone CR ends a line for the editor but not in a component file.
TEST(Diagnostics, StandOnTheEditorsLinesWhenALoneCarriageReturnSplitsOne) {
  Document document(u"Sub A()\r\nx = 1 ' a\rb\r\n    Else\r\nEnd Sub\r\n");
  auto analysis = AnalyzeText(document);
  json diagnostics = DiagnosticsJson(*analysis, document);
  ASSERT_EQ(diagnostics.size(), 1u);
  EXPECT_EQ(diagnostics[0]["message"], "NO START IF");
  EXPECT_EQ(diagnostics[0]["range"]["start"]["line"], 3);
}

TEST(Diagnostics, TextThatIsNotSourceIsOneDiagnostic) {
  // The NUL is added as a counted string, because a literal passed as a pointer would end at it
  // and lose the rest.
  Document document(std::u16string(u"Sub A()\r\nx") + std::u16string(1, u'\0') + u"y\r\n");
  auto analysis = AnalyzeText(document);
  json diagnostics = DiagnosticsJson(*analysis, document);
  ASSERT_EQ(diagnostics.size(), 1u);
  EXPECT_EQ(diagnostics[0]["code"], "unreadable-source");
  // Unreadable text must still give an empty array; a null value would not compare equal.
  EXPECT_EQ(DocumentSymbolsJson(*analysis, document, {}), json::array());
}

TEST(DocumentSymbols, VeryDeepNestingIsListedFlatBelowTheDepthLimit) {
  std::u16string text;
  // No If is closed, so each one opens inside the one before it.
  for (int i = 0; i < 100000; ++i) text += u"If a Then\r\n";
  Document document(text);
  auto analysis = AnalyzeText(document);
  json symbols = DocumentSymbolsJson(*analysis, document, {});
  int depth = 0;
  const json* level = &symbols;
  // Goes down while a level has a single symbol with children. Each of the 64 steps uses up one
  // If, leaving 99936 siblings on the level where it stops.
  while (level->size() == 1 && (*level)[0].contains("children")) {
    level = &(*level)[0]["children"];
    ++depth;
  }
  EXPECT_EQ(depth, 64);
  EXPECT_EQ(level->size(), 100000u - 64);
  // Serialising recurses into nested values, so the depth limit also bounds the stack this call
  // needs.
  EXPECT_FALSE(symbols.dump().empty());
}

TEST(ProcedureName, IsTheNameTheStatementDeclares) {
  struct Case {
    std::u16string_view statement;
    std::u16string_view name;
  };
  // The cases cover leading modifiers, the two-word Property kinds, a blank before the
  // parenthesis, and a bare keyword, which gives an empty name.
  for (const Case& c : std::initializer_list<Case>{
           {u"Sub Main()", u"Main"},
           {u"Private Sub Form_Load()", u"Form_Load"},
           {u"Public Static Function Total(ByVal a As Long) As Long", u"Total"},
           {u"Friend Property Get Name() As String", u"Name"},
           {u"Property Let Value (v)", u"Value"},
           {u"Sub", u""},
       }) {
    SCOPED_TRACE(com::ToUtf8(c.statement));
    EXPECT_EQ(ProcedureName(c.statement), c.name);
  }
}

}  // namespace
}  // namespace lsp
