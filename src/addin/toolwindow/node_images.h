// ImageList1: the tree's node pictures (toolwindow::NodeImage order), drawn
// as 16 x 16 PNGs in icons/ and built into the program.
#pragma once

#include <memory>

#include "platform/comctl/image_list.h"

namespace toolwindow {

// Raises com::Error naming the picture when one cannot be read.
std::shared_ptr<comctl::ImageList> MakeNodeImages();

}  // namespace toolwindow
