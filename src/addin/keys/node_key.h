// The keys of the explorer's tree nodes. A key encodes the node's kind and
// its place, and every part of the add-in finds and classifies nodes by it:
//
//   project          "Project~" + project                  Project~App
//   folder           "Type~" + folder + "~" + project      Type~Forms~App
//   component        component + "~" + project + "~"       Form1~App~
//   code placeholder "Code - " + component key            Code - Form1~App~
//   code line        "S" + component key + "@" + LineID    SForm1~App~@17
//
// Names never contain "~" (project and component names are identifiers,
// folder names are checked when typed), so a key is read back by its "~".
// Only these routines build or read keys; nobody else splits on "~".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace keys {

enum class NodeKind { kUnknown, kProject, kFolder, kComponent, kCodePlaceholder, kCodeLine };

std::u16string ProjectKey(std::u16string_view project);
std::u16string FolderKey(std::u16string_view folder, std::u16string_view project);
std::u16string ComponentKey(std::u16string_view component, std::u16string_view project);
std::u16string PlaceholderKey(std::u16string_view component_key);
std::u16string CodeLineKey(std::u16string_view component_key, std::u16string_view line_id);
// What every code line key of a component starts with: CodeLineKey is this
// followed by the line id.
std::u16string CodeLineKeyPrefix(std::u16string_view component_key);

// What a key says. Names a kind does not have stay empty.
struct NodeKey {
  NodeKind kind = NodeKind::kUnknown;
  std::u16string project;
  std::u16string folder;     // folder nodes
  std::u16string component;  // component, placeholder and code-line nodes
  std::u16string line_id;    // code-line nodes

  // The key of the component node a component, placeholder or code line
  // belongs to; empty for other kinds.
  std::u16string ComponentKey() const;
  // The key this record reads from (empty for kUnknown).
  std::u16string Text() const;
  friend bool operator==(const NodeKey&, const NodeKey&) = default;
};

// Tests, in this order: a project key is "Project~" with no further "~" (a
// component named "Project" gives "Project~App~"); a folder key is
// "Type~" + two names; a placeholder is "Code - " + a component key; a code
// line is "S" + a component key + "@" (so a folder named "@Tools" is still
// a folder); a component key is two names each followed by "~".
NodeKey ReadNodeKey(std::u16string_view key);
NodeKind KindOf(std::u16string_view key);

// The zero-based source line a code line starts on: the trailing decimal
// digits of its key. None for other kinds, for lines without trailing
// digits (the errors at the top of a component) and for numbers past 2^31.
std::optional<int32_t> SourceLine(std::u16string_view key);
// The physical line index a LineID ends with, by the same rule.
std::optional<int32_t> TrailingLineIndex(std::u16string_view line_id);

}  // namespace keys
