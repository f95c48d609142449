// fernwick options [Name=on|off ...]: writes the given settings through
// mSettings, then prints all eight as a read finds them (a read creates a
// missing value with its default, and says so).
#include <ostream>
#include <vector>

#include "addin/registry/hx_registry.h"
#include "addin/settings/m_settings.h"
#include "addin/settings/settings_key.h"
#include "app/cli/commands.h"
#include "app/cli/default_options.h"
#include "platform/com/text.h"

namespace app {
namespace {

// The name is a view of the one in the settings table, not of the word typed, so it stays valid
// after the word is gone and has the table's spelling.
struct Assignment {
  std::u16string_view name;
  bool on;
};

std::string KnownNames() {
  std::string names;
  for (const settings::SettingInfo& s : settings::kSettings) {
    names += (names.empty() ? "" : ", ") + com::ToUtf8(s.name);
  }
  return names;
}

// "Name=on|off", the name and the word in any case. Empty on success.
std::string ParseAssignment(const std::string& text, Assignment& out) {
  // Without '=' the whole text is the name, because substr then runs to the end. "sortbyname" is
  // thus a known setting without a value and gets the on/off message, not the unknown-setting one.
  size_t equals = text.find('=');
  std::u16string name = com::FromUtf8(text.substr(0, equals));
  const settings::SettingInfo* found = nullptr;
  for (const settings::SettingInfo& s : settings::kSettings) {
    if (com::EqualsNoCase(s.name, name)) found = &s;
  }
  if (!found) return "unknown setting \"" + com::ToUtf8(name) + "\" (the settings are " + KnownNames() + ")";
  std::u16string word = equals == std::string::npos ? u"" : com::LCase(com::FromUtf8(text.substr(equals + 1)));
  if (word != u"on" && word != u"off") {
    return "\"" + text + "\": expected " + com::ToUtf8(found->name) + "=on or " + com::ToUtf8(found->name) + "=off";
  }
  out = {found->name, word == u"on"};
  return {};
}

// The stored number, as the registry wrapper reads it.
std::string StoredText(const std::shared_ptr<winreg::Registry>& registry, std::u16string_view name) {
  // Asks the registry again instead of using the boolean from Read, since "on" may be stored as 1
  // or as -1 and the listing shows which.
  registry::hxRegistry reg(registry);
  reg.ClassKey(static_cast<int32_t>(winreg::HKEY_CLASSES_ROOT));
  reg.SectionKey(settings::SettingsKeyPath());
  reg.ValueKey(std::u16string(name));
  return com::ToUtf8(reg.Value().ToText());
}

int RunOptions(const std::vector<std::string>& words, CommandContext& ctx) {
  // All words are parsed before the registry is opened, so one bad word means that none of the
  // good ones is written.
  std::vector<Assignment> assignments;
  for (const std::string& word : words) {
    Assignment a;
    if (std::string error = ParseAssignment(word, a); !error.empty()) {
      ctx.err << "fernwick options: " << error << "\n";
      return kExitUsage;
    }
    assignments.push_back(a);
  }

  std::shared_ptr<winreg::Registry> registry = OpenSettingsRegistry(ctx);
  settings::mSettings settings(registry);
  try {
    for (const Assignment& a : assignments) settings.Write(a.name, a.on);
    std::string listing = "Settings in " + registry->FileName() + ":\n";
    for (const settings::SettingInfo& s : settings::kSettings) {
      bool created = false;
      // Has to come before StoredText: this read creates a missing value, whose number is then
      // there to be listed.
      bool on = settings.Read(s.name, &created);
      std::string name = com::ToUtf8(s.name);
      // Pads the name to 16 columns; "ShowSectionEnd" has 14 letters and gets two spaces. A name
      // longer than 16 would make the unsigned subtraction wrap round.
      listing += "  " + name + std::string(16 - name.size(), ' ') + (on ? "on " : "off") + "  " +
                 StoredText(registry, s.name) + (created ? "  (was missing, now created)" : "") + "\n";
    }
    // Printed once the listing is complete, so a registry error half-way leaves the output empty.
    ctx.out << listing;
  } catch (const com::Error& e) {
    ctx.err << "fernwick options: " << RegistryFailureText(e, *registry) << "\n";
    return kExitUsage;
  }
  return kExitOk;
}

}  // namespace

void RegisterOptionsCommand(CLI::App& cli, CommandContext& ctx) {
  // Shared with the callback, which runs during parsing, after this function has returned. ctx is
  // captured by reference and must outlive the parse.
  auto words = std::make_shared<std::vector<std::string>>();
  CLI::App* sub = cli.add_subcommand(
      "options", "Print the persisted settings, or set them with Name=on|off (" + KnownNames() + ")");
  AddRegistryOption(*sub, ctx);
  sub->add_option("SETTING", *words, "Name=on|off, written before the settings are printed");
  sub->callback([words, &ctx] { ctx.exit_code = RunOptions(*words, ctx); });
}

}  // namespace app
