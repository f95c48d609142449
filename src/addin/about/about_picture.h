// The picture beside the About box's title, built into the program.
#pragma once

#include <cstdint>
#include <vector>

namespace about {

const std::vector<uint8_t>& AboutPicturePng();

}  // namespace about
