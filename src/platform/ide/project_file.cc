/*
 * Reads and edits project and group text held in a TextLines, copying out what it finds together
 * with 0-based line indexes. A project is divided at its first section line: ReadProjectInfo takes
 * the entries, name and type before it, SectionValues the key lines after it. WriteSectionValue
 * edits the lines themselves, so a SectionValues built earlier learns of the write only through
 * its own Set. Line indexes describe the lines as they were when read, and an insertion above them
 * makes them stale.
 */
#include "platform/ide/project_file.h"

#include <array>

#include "platform/com/error.h"
#include "platform/com/errors.h"
#include "platform/com/text.h"
#include "platform/ide/stored_value.h"

namespace ide {
namespace {

struct KindName {
  EntryKind kind;
  std::u16string_view key;
};
// The table serves both directions: ParseEntry looks a key up without regard to case, and EntryKey
// gives the spelling that FormatEntry writes.
constexpr std::array<KindName, 9> kKinds = {{
    {EntryKind::kForm, u"Form"},
    {EntryKind::kModule, u"Module"},
    {EntryKind::kClass, u"Class"},
    {EntryKind::kUserControl, u"UserControl"},
    {EntryKind::kPropertyPage, u"PropertyPage"},
    {EntryKind::kUserDocument, u"UserDocument"},
    {EntryKind::kDesigner, u"Designer"},
    {EntryKind::kRelatedDoc, u"RelatedDoc"},
    {EntryKind::kResFile, u"ResFile32"},
}};

std::u16string_view Unquoted(std::u16string_view text) {
  text = com::Trim(text);
  // The length test keeps a lone quote from counting as both ends. One pair is removed and quotes
  // inside stay; the result is a view into the caller's text.
  if (text.size() >= 2 && text.front() == u'"' && text.back() == u'"') return text.substr(1, text.size() - 2);
  return text;
}

bool IsSectionLine(std::u16string_view line) {
  std::u16string_view t = com::Trim(line);
  return t.size() >= 2 && t.front() == u'[' && t.back() == u']';
}

std::u16string_view SectionName(std::u16string_view line) {
  std::u16string_view t = com::Trim(line);
  // Needs a line that IsSectionLine accepted: on an empty one, substr(1) would throw. "[]" gives
  // an empty name.
  return t.substr(1, t.size() - 2);
}

// "key=value": the key without surrounding spaces, the value as written.
bool SplitKeyValue(std::u16string_view line, std::u16string_view* key, std::u16string_view* value) {
  // The first "=" divides the line, so "K= x=y" gives the key "K" and the value " x=y".
  size_t eq = line.find(u'=');
  if (eq == std::u16string_view::npos) return false;
  *key = com::Trim(line.substr(0, eq));
  *value = line.substr(eq + 1);
  return true;
}

bool IsPlainValue(std::u16string_view value, const TextLines& lines) {
  // SectionValues tries to decode a value that begins with a quote, so such a value cannot be
  // written bare.
  if (!value.empty() && value.front() == u'"') return false;
  for (char16_t c : value) {
    if (c < 0x20 || c == 0x7F) return false;
  }
  return lines.CanHold(value);
}

// Replaces the key's line in the section or adds one; returns its index.
// An existing line keeps its key as written.
size_t PlaceSectionLine(TextLines& lines, std::u16string_view section, std::u16string_view key,
                        const std::u16string& value) {
  const std::u16string line = std::u16string(key) + u"=" + value;
  // A new key goes after the section's last key line, so blank lines or
  // comments that end the section stay after it.
  std::optional<size_t> section_line;
  size_t insert_at = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::u16string text = lines.Text(i);
    if (IsSectionLine(text)) {
      // The search ends at the section after the match, so a later section of the same name is
      // left alone. A key found only there gets a new line in the earlier section, which
      // SectionValues::Find meets first.
      if (section_line) break;
      if (com::EqualsNoCase(SectionName(text), section)) {
        section_line = i;
        insert_at = i + 1;
      }
      continue;
    }
    if (!section_line) continue;
    std::u16string_view k, v;
    if (!SplitKeyValue(text, &k, &v)) continue;
    if (com::EqualsNoCase(k, key)) {
      // Only the text after the "=" changes: writing "fw-typename" over "FW-TypeName=a" keeps the
      // stored spelling.
      lines.Set(i, text.substr(0, text.find(u'=') + 1) + value);
      return i;
    }
    insert_at = i + 1;
  }
  if (section_line) {
    lines.Insert(insert_at, line);
    return insert_at;
  }
  // size() is taken afresh for each insertion, so the key line lands below its new section line.
  lines.Insert(lines.size(), u"[" + std::u16string(section) + u"]");
  lines.Insert(lines.size(), line);
  return lines.size() - 1;
}

}  // namespace

std::u16string_view EntryKey(EntryKind kind) {
  for (const KindName& k : kKinds) {
    if (k.kind == kind) return k.key;
  }
  return u"";
}

vbide::vbext_ComponentType DefaultType(EntryKind kind) {
  switch (kind) {
    case EntryKind::kForm: return vbide::vbext_ct_VBForm;
    case EntryKind::kModule: return vbide::vbext_ct_StdModule;
    case EntryKind::kClass: return vbide::vbext_ct_ClassModule;
    case EntryKind::kUserControl: return vbide::vbext_ct_UserControl;
    case EntryKind::kPropertyPage: return vbide::vbext_ct_PropPage;
    case EntryKind::kUserDocument: return vbide::vbext_ct_DocObject;
    case EntryKind::kDesigner: return vbide::vbext_ct_ActiveXDesigner;
    case EntryKind::kRelatedDoc: return vbide::vbext_ct_RelatedDocument;
    case EntryKind::kResFile: return vbide::vbext_ct_ResFile;
  }
  return vbide::vbext_ct_StdModule;
}

bool HasHeader(EntryKind kind) { return kind != EntryKind::kRelatedDoc && kind != EntryKind::kResFile; }

std::optional<ProjectEntry> ParseEntry(std::u16string_view line) {
  std::u16string_view key, value;
  if (!SplitKeyValue(line, &key, &value)) return std::nullopt;
  for (const KindName& k : kKinds) {
    if (!com::EqualsNoCase(key, k.key)) continue;
    ProjectEntry entry;
    entry.kind = k.kind;
    // "Module=modMain; modMain.bas" gives the name "modMain" and the path "modMain.bas"; without a
    // semicolon the whole value is the path and the name stays empty.
    if (k.kind == EntryKind::kModule || k.kind == EntryKind::kClass) {
      size_t semi = value.find(u';');
      if (semi == std::u16string_view::npos) {
        entry.path = Unquoted(value);
      } else {
        entry.name = com::Trim(value.substr(0, semi));
        entry.path = Unquoted(value.substr(semi + 1));
      }
    } else {
      entry.path = Unquoted(value);
    }
    // A line such as "Module=modMain;" names no file and so is no entry.
    if (entry.path.empty()) return std::nullopt;
    return entry;
  }
  return std::nullopt;
}

std::u16string FormatEntry(EntryKind kind, std::u16string_view name, std::u16string_view path) {
  std::u16string line(EntryKey(kind));
  line += u'=';
  if (kind == EntryKind::kModule || kind == EntryKind::kClass) {
    line += name;
    line += u"; ";
    line += path;
  } else if (kind == EntryKind::kResFile) {
    line += u'"';
    line += path;
    line += u'"';
  } else {
    line += path;
  }
  return line;
}

ProjectInfo ReadProjectInfo(const TextLines& lines) {
  ProjectInfo info;
  info.main_end = lines.size();
  for (size_t i = 0; i < lines.size(); ++i) {
    std::u16string text = lines.Text(i);
    if (IsSectionLine(text)) {
      info.main_end = i;
      break;
    }
    if (auto entry = ParseEntry(text)) {
      // ParseEntry sees one line alone and leaves the index at 0.
      entry->line = i;
      info.entries.push_back(std::move(*entry));
      continue;
    }
    std::u16string_view key, value;
    if (!SplitKeyValue(text, &key, &value)) continue;
    // The first Name line wins even when its value is empty, because name_line records it. Type
    // goes by its text, so an empty Type line lets a later one count.
    if (com::EqualsNoCase(key, u"Name") && !info.name_line) {
      info.name = Unquoted(value);
      info.name_line = i;
    } else if (com::EqualsNoCase(key, u"Type") && info.type.empty()) {
      info.type = com::Trim(value);
    }
  }
  return info;
}

bool RenameComponentReferences(TextLines& lines, std::u16string_view old_name, std::u16string_view new_name) {
  bool changed = false;
  // A Startup key inside a section is an extended property and must not follow the rename. The
  // loop replaces lines one for one, so this bound holds to its end.
  const size_t main_end = ReadProjectInfo(lines).main_end;
  for (size_t i = 0; i < main_end; ++i) {
    std::u16string text = lines.Text(i);
    std::u16string_view key, value;
    if (!SplitKeyValue(text, &key, &value)) continue;
    if (!com::EqualsNoCase(key, u"Startup") && !com::EqualsNoCase(key, u"IconForm")) continue;
    if (!com::EqualsNoCase(Unquoted(value), old_name)) continue;
    // Keeps the line's own style: for a rename to frmNew, Startup="frmMain" becomes
    // Startup="frmNew" and Startup=frmMain becomes Startup=frmNew.
    const bool quoted = com::Trim(value).starts_with(u'"');
    std::u16string line = text.substr(0, text.find(u'=') + 1);
    line += quoted ? u"\"" + std::u16string(new_name) + u"\"" : std::u16string(new_name);
    lines.Set(i, line);
    changed = true;
  }
  return changed;
}

SectionValues::SectionValues(const TextLines& lines) {
  std::optional<std::u16string> section;  // none before the first section line
  for (size_t i = 0; i < lines.size(); ++i) {
    std::u16string text = lines.Text(i);
    if (IsSectionLine(text)) {
      section = std::u16string(SectionName(text));
      continue;
    }
    std::u16string_view k, value;
    if (!section || !SplitKeyValue(text, &k, &value)) continue;
    Entry entry{*section, std::u16string(k), std::u16string(value)};
    if (!value.empty() && value.front() == u'"') {
      std::u16string_view rest;
      // The decoded text is taken only when the quoted form fills the whole value, spaces aside;
      // otherwise the value stays as written.
      if (auto parsed = ParseQuotedValue(value, &rest); parsed && com::Trim(rest).empty()) entry.value = std::move(*parsed);
    }
    entries_.push_back(std::move(entry));
  }
}

size_t SectionValues::IndexOf(std::u16string_view section, std::u16string_view key) const {
  size_t i = 0;
  while (i < entries_.size() &&
         !(com::EqualsNoCase(entries_[i].key, key) && com::EqualsNoCase(entries_[i].section, section))) {
    ++i;
  }
  return i;
}

std::optional<std::u16string> SectionValues::Find(std::u16string_view section, std::u16string_view key) const {
  size_t i = IndexOf(section, key);
  if (i == entries_.size()) return std::nullopt;
  return entries_[i].value;
}

void SectionValues::Set(std::u16string_view section, std::u16string_view key, std::u16string_view value) {
  size_t i = IndexOf(section, key);
  if (i == entries_.size()) {
    // The place in the vector matters only between entries with the same section and key, and
    // IndexOf has just shown there is no other.
    entries_.push_back({std::u16string(section), std::u16string(key), std::u16string(value)});
  } else {
    entries_[i].value = value;
  }
}

void WriteSectionValue(TextLines& lines, std::u16string_view section, std::u16string_view key,
                       std::u16string_view value) {
  auto bad = [](std::u16string_view text, std::u16string_view forbidden) {
    if (com::Trim(text).empty() || com::Trim(text).size() != text.size()) return true;
    for (char16_t c : text) {
      if (c < 0x20 || forbidden.find(c) != std::u16string_view::npos) return true;
    }
    return false;
  };
  if (bad(section, u"[]") || !lines.CanHold(section)) {
    throw com::Error(com::kErrInvalidCall, u"VBIDE", u"'" + std::u16string(section) + u"' cannot name a section of a project file.");
  }
  // An "=" would end the key early, and a "[" could turn the line into a section line: key "[a"
  // with value "b]" makes "[a=b]".
  if (bad(key, u"=[") || !lines.CanHold(key)) {
    throw com::Error(com::kErrInvalidCall, u"VBIDE", u"'" + std::u16string(key) + u"' cannot name a key of a project file.");
  }
  auto format = [&](bool ascii_only) {
    std::u16string line;
    // In the ASCII pass nothing from 0x80 up is accepted as it is, even where the file's encoding
    // could hold it.
    auto can_hold = [&lines, ascii_only](std::u16string_view t) {
      if (ascii_only) {
        for (char16_t c : t) {
          if (c >= 0x80) return false;
        }
      }
      return lines.CanHold(t);
    };
    line += !ascii_only && IsPlainValue(value, lines) ? std::u16string(value) : QuoteValue(value, can_hold);
    return line;
  };
  // The line goes in first because ReadsBackAlike judges the lines as they now stand. A second
  // PlaceSectionLine finds the key just written and replaces its value, so no duplicate arises.
  PlaceSectionLine(lines, section, key, format(false));
  // Windows-1252 bytes that happen to form UTF-8 would be read back as
  // UTF-8; such a value is written with character codes instead.
  if (!lines.ReadsBackAlike()) PlaceSectionLine(lines, section, key, format(true));
}

GroupInfo ReadGroupInfo(const TextLines& lines) {
  GroupInfo info;
  size_t i = 0;
  while (i < lines.size() && com::Trim(lines.Text(i)).empty()) ++i;
  // Only seven characters are compared, so the version after them is not looked at. A shorter line
  // yields what it has and does not match.
  if (i == lines.size() || !com::EqualsNoCase(com::Trim(lines.Text(i)).substr(0, 7), u"VBGROUP")) {
    info.error = "not a project group: the first line is not \"VBGROUP 5.0\"";
    return info;
  }
  for (++i; i < lines.size(); ++i) {
    std::u16string text = lines.Text(i);
    std::u16string_view key, value;
    if (!SplitKeyValue(text, &key, &value)) continue;
    bool startup = com::EqualsNoCase(key, u"StartupProject");
    if (!startup && !com::EqualsNoCase(key, u"Project")) continue;
    std::u16string_view path = Unquoted(value);
    if (path.empty()) continue;
    info.projects.push_back({std::u16string(path), startup, i});
  }
  // A group without any project line is still ok.
  info.ok = true;
  return info;
}

}  // namespace ide
