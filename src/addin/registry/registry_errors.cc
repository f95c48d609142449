/*
 * Builds the description texts of the registry errors and throws the error itself. The text
 * functions only return a string; RaiseRegistryError adds the number and the shared source and
 * does not return.
 */
#include "addin/registry/registry_errors.h"

#include "platform/com/error.h"
#include "platform/com/errors.h"
#include "platform/com/text.h"

namespace registry {
namespace {

std::u16string Decimal(int32_t n) { return com::DecimalText(n); }

}  // namespace

// The text is built on the first call and kept until the program ends, so the reference may be
// held.
const std::u16string& RegistryErrorSource() {
  static const std::u16string source = com::ErrorSource(u"cRegistry");
  return source;
}

void RaiseRegistryError(int32_t number, std::u16string description) {
  throw com::Error(number, RegistryErrorSource(), std::move(description));
}

// The value is shown through ToText, so the number 1 appears as '1'. The word Key occurs twice:
// first for the root key as a signed decimal, then for the value name.
std::u16string WriteFailure(int32_t class_key, const std::u16string& section, const std::u16string& name,
                            const com::Variant& value) {
  return u"Failed to set registry value Key: '" + Decimal(class_key) + u"',Section: '" + section + u"',Key: '" +
         name + u"' to value: '" + value.ToText() + u"'";
}

std::u16string CreateKeyFailure(const std::u16string& section) {
  return u"Failed to create registry Key: '" + section;
}

std::u16string DeleteKeyFailure(int32_t class_key, const std::u16string& section) {
  return u"Failed to delete registry Key: '" + Decimal(class_key) + u"',Section: '" + section;
}

std::u16string OpenForDeleteFailure(int32_t class_key, const std::u16string& section) {
  return u"Failed to open key '" + Decimal(class_key) + u"',Section: '" + section + u"' for delete access";
}

std::u16string DeleteValueFailure(int32_t class_key, const std::u16string& section, const std::u16string& name) {
  return u"Failed to delete registry Key: '" + Decimal(class_key) + u"',Section: '" + section + u"',Key: '" + name;
}

}  // namespace registry
