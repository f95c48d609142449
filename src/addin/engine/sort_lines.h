// The sort order of the top level when SortByName is on: Option lines
// first, then declarations and other lines by their text, then procedures
// by name, each followed by its own end line.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "addin/engine/cls_line.h"

namespace engine {

// Computes the final sort key of each child of `line` and reorders them.
void SortLines(clsLine& line);

// The final key of a line from its SortBy (or processed text).
std::u16string SortKey(const clsLine& line);

// The permutation that the exchange sort "for each i, for each j >= i, swap
// when key[i] > key[j]" leaves, without its quadratic cost: order[k] is the
// original position of the element that ends at position k.
std::vector<int32_t> ExchangeSortOrder(std::span<const std::u16string_view> keys);
std::vector<int32_t> ExchangeSortOrder(const std::vector<std::u16string>& keys);

}  // namespace engine
