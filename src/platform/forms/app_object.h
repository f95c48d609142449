// VB's App object: what the running program knows of itself. The values
// are build settings of the program (its title, major.minor version and
// the file description of its version information), held here only.
#pragma once

#include <cstdint>
#include <string>

namespace forms {

struct AppObject {
  std::u16string Title;
  int16_t Major = 0;
  int16_t Minor = 0;
  std::u16string FileDescription;
};

const AppObject& App();

}  // namespace forms
