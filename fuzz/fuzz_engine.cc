// Raw bytes through the component file reader and the whole engine, under
// every display option combination the first byte picks. Malformed source
// must never fail: the tree that comes out must keep its invariants.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "addin/engine/code_tree.h"
#include "addin/engine/invariants.h"
#include "platform/ide/component_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t bits = data[0] & 0x7F;
  const engine::DisplayOptions options = engine::DisplayOptionsFromBits(bits);
  std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

  ide::ComponentSourceResult result = ide::ReadComponentSource(bytes);
  if (!result.ok) return 0;
  const ide::ComponentSource& source = result.source;
  engine::LoadedCode code = engine::LoadCode(u"Fuzz~Project1~", source.code_text, options);
  int32_t physical_lines = 1;
  for (size_t i = 0; i + 1 < source.code_text.size(); ++i) {
    if (source.code_text[i] == u'\r' && source.code_text[i + 1] == u'\n') ++physical_lines;
  }
  auto problems = engine::CheckTreeInvariants(*code.tree.root, code.nodes, code.key_prefix, physical_lines);
  if (bits == 0x7F) {
    for (auto& id : engine::CheckEveryStatementShown(source.code_text, code.nodes)) {
      problems.push_back("statement not in the tree: " + id);
    }
  }
  if (!problems.empty()) {
    for (const auto& p : problems) std::fprintf(stderr, "%s\n", p.c_str());
    std::abort();
  }
  return 0;
}
