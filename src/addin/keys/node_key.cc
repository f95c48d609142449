/*
 * Builds the text keys of the explorer's tree nodes and reads them back into a NodeKey record. The
 * builders only join strings and check nothing, so a name holding "~" would give a key that reads
 * back differently. ReadNodeKey tries the prefixed shapes first and the bare component form last;
 * a key whose prefix fits but whose remainder does not falls through to the next test.
 * NodeKey::Text goes the other way through the same builders, so a format change has to be made in
 * a builder and in ReadNodeKey together.
 */
#include "addin/keys/node_key.h"

#include <initializer_list>

namespace keys {
namespace {

constexpr std::u16string_view kProjectPrefix = u"Project~";
constexpr std::u16string_view kFolderPrefix = u"Type~";
constexpr std::u16string_view kPlaceholderPrefix = u"Code - ";
constexpr char16_t kSeparator = u'~';

std::u16string Join(std::initializer_list<std::u16string_view> parts) {
  size_t size = 0;
  for (std::u16string_view p : parts) size += p.size();
  std::u16string key;
  key.reserve(size);
  for (std::u16string_view p : parts) key.append(p);
  return key;
}

struct ComponentPart {
  std::u16string_view component, project;
  size_t end = 0;  // just past the project's closing "~"
};

// "name~project~" at the start of `text`.
std::optional<ComponentPart> ReadComponentPart(std::u16string_view text) {
  size_t first = text.find(kSeparator);
  if (first == std::u16string_view::npos) return std::nullopt;
  size_t second = text.find(kSeparator, first + 1);
  if (second == std::u16string_view::npos) return std::nullopt;
  // For "Form1~App~@17" the separators are at 5 and 9, which gives "Form1", "App" and end 10, the
  // index of the "@". Callers compare end with the text's length to tell a complete component key
  // from one with more behind it.
  return ComponentPart{text.substr(0, first), text.substr(first + 1, second - first - 1), second + 1};
}

}  // namespace

std::u16string ProjectKey(std::u16string_view project) { return Join({kProjectPrefix, project}); }

std::u16string FolderKey(std::u16string_view folder, std::u16string_view project) {
  return Join({kFolderPrefix, folder, u"~", project});
}

std::u16string ComponentKey(std::u16string_view component, std::u16string_view project) {
  return Join({component, u"~", project, u"~"});
}

std::u16string PlaceholderKey(std::u16string_view component_key) {
  return Join({kPlaceholderPrefix, component_key});
}

std::u16string CodeLineKey(std::u16string_view component_key, std::u16string_view line_id) {
  return Join({u"S", component_key, u"@", line_id});
}

std::u16string CodeLineKeyPrefix(std::u16string_view component_key) { return Join({u"S", component_key, u"@"}); }

std::u16string NodeKey::ComponentKey() const {
  switch (kind) {
    case NodeKind::kComponent:
    case NodeKind::kCodePlaceholder:
    // The qualifier is needed: inside the member an unqualified ComponentKey finds the member
    // function, which takes no arguments.
    case NodeKind::kCodeLine: return keys::ComponentKey(component, project);
    default: return {};
  }
}

std::u16string NodeKey::Text() const {
  switch (kind) {
    case NodeKind::kProject: return ProjectKey(project);
    case NodeKind::kFolder: return FolderKey(folder, project);
    case NodeKind::kComponent: return ComponentKey();
    case NodeKind::kCodePlaceholder: return PlaceholderKey(ComponentKey());
    case NodeKind::kCodeLine: return CodeLineKey(ComponentKey(), line_id);
    case NodeKind::kUnknown: break;
  }
  return {};
}

NodeKey ReadNodeKey(std::u16string_view key) {
  NodeKey out;
  if (key.starts_with(kProjectPrefix)) {
    std::u16string_view rest = key.substr(kProjectPrefix.size());
    // A second "~" means a component named "Project", as in "Project~App~", which has to go on to
    // the last test.
    if (rest.find(kSeparator) == std::u16string_view::npos) {
      out.kind = NodeKind::kProject;
      out.project = rest;
      return out;
    }
  }
  if (key.starts_with(kFolderPrefix)) {
    std::u16string_view rest = key.substr(kFolderPrefix.size());
    size_t sep = rest.find(kSeparator);
    // "Type~App~" is the component "Type": a folder's project comes last.
    if (sep != std::u16string_view::npos && sep + 1 < rest.size() &&
        rest.find(kSeparator, sep + 1) == std::u16string_view::npos) {
      out.kind = NodeKind::kFolder;
      out.folder = rest.substr(0, sep);
      out.project = rest.substr(sep + 1);
      return out;
    }
  }
  if (key.starts_with(kPlaceholderPrefix)) {
    std::u16string_view rest = key.substr(kPlaceholderPrefix.size());
    auto part = ReadComponentPart(rest);
    if (part && part->end == rest.size()) {
      out.kind = NodeKind::kCodePlaceholder;
      out.component = part->component;
      out.project = part->project;
      return out;
    }
  }
  if (key.starts_with(u"S")) {
    std::u16string_view rest = key.substr(1);
    auto part = ReadComponentPart(rest);
    // The length is tested before the index is used. A component that merely begins with S, such
    // as "SModule1~App~", ends exactly at part->end and so goes on to the component test.
    if (part && part->end < rest.size() && rest[part->end] == u'@') {
      out.kind = NodeKind::kCodeLine;
      out.component = part->component;
      out.project = part->project;
      // Taken whole after the first "@", so a line id may itself hold "@" and "~": "@~@~4" comes
      // back unchanged.
      out.line_id = rest.substr(part->end + 1);
      return out;
    }
  }
  if (auto part = ReadComponentPart(key); part && part->end == key.size()) {
    out.kind = NodeKind::kComponent;
    out.component = part->component;
    out.project = part->project;
  }
  return out;
}

NodeKind KindOf(std::u16string_view key) { return ReadNodeKey(key).kind; }

std::optional<int32_t> TrailingLineIndex(std::u16string_view line_id) {
  size_t start = line_id.size();
  while (start > 0 && line_id[start - 1] >= u'0' && line_id[start - 1] <= u'9') --start;
  if (start == line_id.size()) return std::nullopt;
  int64_t value = 0;
  for (size_t i = start; i < line_id.size(); ++i) {
    value = value * 10 + (line_id[i] - u'0');
    // Checked after each digit: value is at most 2147483647 before the multiplication, so the
    // 64-bit product cannot overflow however many digits follow.
    if (value > INT32_MAX) return std::nullopt;
  }
  return static_cast<int32_t>(value);
}

std::optional<int32_t> SourceLine(std::u16string_view key) {
  NodeKey read = ReadNodeKey(key);
  if (read.kind != NodeKind::kCodeLine) return std::nullopt;
  return TrailingLineIndex(read.line_id);
}

}  // namespace keys
