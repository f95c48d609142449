// The settings key path is a build setting. So that it does not stand in the
// binary as plain text, it is scrambled at compile time and unscrambled when
// used. This is obfuscation, not security: anyone with the binary can undo
// it, and the path is plainly visible in the registry file anyway.
#include "addin/settings/settings_key.h"

#include <array>
#include <cstddef>
#include <cstdint>

#include "addin/settings/settings_key_config.h"
#include "platform/com/text.h"

namespace settings {
namespace {

constexpr uint8_t Mask(size_t i) { return static_cast<uint8_t>(0xA7 ^ (i * 37 + 11)); }

// consteval: the plain literal exists only while compiling.
template <size_t N>
consteval std::array<uint8_t, N - 1> Scramble(const char (&text)[N]) {
  std::array<uint8_t, N - 1> out{};
  for (size_t i = 0; i + 1 < N; ++i) out[i] = static_cast<uint8_t>(text[i]) ^ Mask(i);
  return out;
}

constexpr auto kScrambledKeyPath = Scramble(FERNWICK_SETTINGS_KEY);

}  // namespace

std::u16string SettingsKeyPath() {
  std::string plain(kScrambledKeyPath.size(), '\0');
  for (size_t i = 0; i < kScrambledKeyPath.size(); ++i) plain[i] = static_cast<char>(kScrambledKeyPath[i] ^ Mask(i));
  return com::FromUtf8(plain);
}

}  // namespace settings
