// The errors hxRegistry raises: their numbers, source and description texts.
#pragma once

#include <cstdint>
#include <string>

#include "platform/com/variant.h"

namespace registry {

[[noreturn]] void RaiseRegistryError(int32_t number, std::u16string description);

// Root keys appear as signed decimal numbers: HKEY_CURRENT_USER is -2147483647.
std::u16string WriteFailure(int32_t class_key, const std::u16string& section, const std::u16string& name,
                            const com::Variant& value);
std::u16string CreateKeyFailure(const std::u16string& section);
std::u16string DeleteKeyFailure(int32_t class_key, const std::u16string& section);
std::u16string OpenForDeleteFailure(int32_t class_key, const std::u16string& section);
std::u16string DeleteValueFailure(int32_t class_key, const std::u16string& section, const std::u16string& name);

}  // namespace registry
