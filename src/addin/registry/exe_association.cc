// The file-type association members of hxRegistry. Each association is
// written twice: under HKEY_CLASSES_ROOT and under HKEY_LOCAL_MACHINE's
// SOFTWARE\Classes, which is where the former's machine-wide part lives.
#include "addin/registry/hx_registry.h"
#include "addin/registry/registry_errors.h"

namespace registry {
namespace {

// The prefix goes before each section name, so the same relative path can be written under both
// roots.
struct ClassesRoot {
  int32_t class_key;
  const char16_t* prefix;
};

constexpr ClassesRoot kClassesRoots[] = {
    {static_cast<int32_t>(winreg::HKEY_CLASSES_ROOT), u""},
    {static_cast<int32_t>(winreg::HKEY_LOCAL_MACHINE), u"SOFTWARE\\Classes\\"},
};

// Keeps a path with spaces together as one argument of the command line.
std::u16string Quoted(const std::u16string& text) { return u"\"" + text + u"\""; }

}  // namespace

void hxRegistry::CreateEXEAssociation(const std::u16string& sExePath, const std::u16string& sClassName,
                                      const std::u16string& sClassDescription,
                                      const std::u16string& sAssociation, const std::u16string& sOpenMenuText,
                                      bool bSupportPrint, const std::u16string& sPrintMenuText,
                                      bool bSupportNew, const std::u16string& sNewMenuText,
                                      bool bSupportInstall, const std::u16string& sInstallMenuText,
                                      int32_t lDefaultIconIndex) {
  // "tdoc" and ".tdoc" both give ".tdoc".
  std::u16string extension = sAssociation.starts_with(u".") ? sAssociation : u"." + sAssociation;
  struct Verb {
    bool wanted;
    const char16_t* name;
    // Refers to the caller's argument, so the table must not outlive this call.
    const std::u16string& text;
    const char16_t* switches;
  } verbs[] = {
      {true, u"open", sOpenMenuText, u" \"%1\""},
      {bSupportPrint, u"print", sPrintMenuText, u" /p \"%1\""},
      {bSupportInstall, u"add", sInstallMenuText, u" /a \"%1\""},
      {bSupportNew, u"new", sNewMenuText, u" /n \"%1\""},
  };
  for (const ClassesRoot& root : kClassesRoots) {
    std::u16string prefix = root.prefix;
    std::u16string class_path = prefix + sClassName;
    // The empty name stands for the key's default value. SetValueAt raises on failure, which ends
    // the method; what was written before stays.
    auto write = [&](const std::u16string& section, const std::u16string& text) {
      SetValueAt({root.class_key, section, u""}, winreg::REG_SZ, text);
    };
    write(prefix + extension, sClassName);
    write(class_path, sClassDescription);
    // Path and icon index joined by a comma, for example "/opt/tool,2".
    write(class_path + u"\\DefaultIcon", sExePath + u"," + com::Variant(lDefaultIconIndex).ToText());
    for (const Verb& verb : verbs) {
      if (!verb.wanted) continue;
      std::u16string verb_path = class_path + u"\\shell\\" + verb.name;
      write(verb_path, verb.text);
      // For print this gives "/opt/tool" /p "%1", where the shell puts the file's path for %1. A
      // single percent sign is no environment reference, so the text is stored as REG_SZ.
      write(verb_path + u"\\command", Quoted(sExePath) + verb.switches);
    }
  }
}

void hxRegistry::CreateAdditionalEXEAssociations(const std::u16string& sClassName,
                                                 const std::vector<com::Variant>& vItems) {
  // An empty list passes this test and, if the class exists, writes nothing.
  if (vItems.size() % 3 != 0) {
    RaiseRegistryError(kErrRegistry,
                       u"Invalid parameter list passed to CreateAdditionalEXEAssociations - expected "
                       u"Name/Text/Command");
  }
  // Both checks come before the first write, so a refused call leaves the registry as it was.
  if (!CanOpen(static_cast<int32_t>(winreg::HKEY_CLASSES_ROOT), sClassName)) {
    RaiseRegistryError(kErrRegistry, u"Error - attempt to create additional associations before class defined.");
  }
  for (const ClassesRoot& root : kClassesRoots) {
    for (size_t i = 0; i < vItems.size(); i += 3) {
      std::u16string verb_path = root.prefix + sClassName + u"\\shell\\" + vItems[i].ToText();
      SetValueAt({root.class_key, verb_path, u""}, winreg::REG_SZ, vItems[i + 1]);
      // The command is stored as given: the caller supplies the quotes and the "%1" that
      // CreateEXEAssociation adds by itself.
      SetValueAt({root.class_key, verb_path + u"\\command", u""}, winreg::REG_SZ, vItems[i + 2]);
    }
  }
}

}  // namespace registry
