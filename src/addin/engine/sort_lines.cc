#include "addin/engine/sort_lines.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <numeric>

#include "addin/engine/line_tree.h"
#include "addin/engine/shared_text.h"
#include "platform/com/text.h"

namespace engine {
namespace {

std::u16string_view From(std::u16string_view text, size_t position) {
  return position < text.size() ? text.substr(position) : std::u16string_view();
}

// The key of a line in two parts, to be put together where it is kept.
struct KeyParts {
  std::u16string_view prefix;
  std::u16string_view rest;
};

KeyParts SortKeyParts(const clsLine& line) {
  std::u16string_view k = com::Trim(line.SortBy);
  if (k.empty()) k = com::Trim(line.LCaseContent);
  std::u16string_view v = FirstWord(k);
  if (v == u"option") return {u"     ", k};
  if (v == u"declare") {
    std::u16string_view rest = From(k, 8);
    if (rest.starts_with(u"sub ")) {
      rest = From(rest, 4);
    } else if (rest.starts_with(u"function ")) {
      rest = From(rest, 9);
    }
    return {u"   declare ", rest};
  }
  if (v == u"static" || v == u"global") return {u"   dim ", From(k, 7)};
  if (v == u"sub") return {{}, com::Trim(From(k, 3))};
  if (v == u"function") return {{}, com::Trim(From(k, 8))};
  if (v == u"property") return {{}, com::Trim(From(k, 12))};
  return {u"   ", k};
}

// The order of std::u16string's operator<, comparing four characters at a
// time while they are equal: keys share long starts ("   public sub ").
bool KeyLess(std::u16string_view a, std::u16string_view b) {
  const size_t n = std::min(a.size(), b.size());
  size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    uint64_t x, y;
    std::memcpy(&x, a.data() + i, sizeof(x));
    std::memcpy(&y, b.data() + i, sizeof(y));
    if (x != y) break;
  }
  for (; i < n; ++i) {
    if (a[i] != b[i]) return a[i] < b[i];
  }
  return a.size() < b.size();
}

bool KeyEqual(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(char16_t)) == 0);
}

// Counts, for positions added so far, how many lie before a given position.
class PositionCounter {
 public:
  explicit PositionCounter(size_t n) : tree_(n + 1, 0) {}
  void Add(size_t position) {
    for (size_t i = position + 1; i < tree_.size(); i += i & (~i + 1)) ++tree_[i];
  }
  int32_t Before(size_t position) const {  // added positions < position
    int32_t sum = 0;
    for (size_t i = position; i > 0; i -= i & (~i + 1)) sum += tree_[i];
    return sum;
  }

 private:
  std::vector<int32_t> tree_;
};

}  // namespace

std::u16string SortKey(const clsLine& line) {
  KeyParts key = SortKeyParts(line);
  std::u16string text;
  text.reserve(key.prefix.size() + key.rest.size());
  return text.append(key.prefix).append(key.rest);
}

// Distinct keys end in ascending order; only the order among equal keys
// needs working out. Two facts make that linear-ish:
//  1. Restricted to the elements with keys <= v, the sort proceeds exactly
//     as it would on that subsequence alone (heavier elements only ever
//     take the slots that lighter ones leave).
//  2. Within such a subsequence v is the largest key, and an element of
//     key v moves only when it is first in the unsorted part: it then
//     jumps to the slot of the first lighter element. Followed through,
//     the elements of key v end in the order of a queue that takes each
//     v-element as it is met and turns one step (front to back) for every
//     lighter element met after the first v-element.
// For example keys b1 b2 a end as a b2 b1: the queue [b1 b2] turns once.
std::vector<int32_t> ExchangeSortOrder(std::span<const std::u16string_view> keys) {
  const size_t n = keys.size();
  std::vector<int32_t> by_key(n);
  std::iota(by_key.begin(), by_key.end(), 0);
  std::stable_sort(by_key.begin(), by_key.end(), [&](int32_t a, int32_t b) { return KeyLess(keys[a], keys[b]); });

  std::vector<int32_t> order;
  order.reserve(n);
  PositionCounter lighter(n);
  std::deque<int32_t> queue;
  for (size_t group = 0; group < n;) {
    size_t group_end = group;
    while (group_end < n && KeyEqual(keys[by_key[group_end]], keys[by_key[group]])) ++group_end;
    // The group's elements in source order (stable_sort kept it).
    queue.clear();
    for (size_t g = group; g < group_end; ++g) {
      size_t position = by_key[g];
      if (!queue.empty()) {
        size_t previous = by_key[g - 1];
        size_t turns = lighter.Before(position) - lighter.Before(previous);
        turns %= queue.size();
        if (turns * 2 > queue.size()) {
          for (size_t t = turns; t < queue.size(); ++t) {
            queue.push_front(queue.back());
            queue.pop_back();
          }
        } else {
          for (size_t t = 0; t < turns; ++t) {
            queue.push_back(queue.front());
            queue.pop_front();
          }
        }
      }
      queue.push_back(static_cast<int32_t>(position));
    }
    size_t turns = lighter.Before(n) - lighter.Before(by_key[group_end - 1]);
    std::rotate(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(turns % queue.size()), queue.end());
    order.insert(order.end(), queue.begin(), queue.end());
    for (size_t g = group; g < group_end; ++g) lighter.Add(by_key[g]);
    group = group_end;
  }
  return order;
}

std::vector<int32_t> ExchangeSortOrder(const std::vector<std::u16string>& keys) {
  std::vector<std::u16string_view> views(keys.begin(), keys.end());
  return ExchangeSortOrder(views);
}

// The keys are put together side by side in one store rather than a string
// each. The top-level lines lie far apart in their arena: each is fetched
// a few lines ahead of its key, and its text a few lines later.
void SortLines(clsLine& line) {
  std::span<clsLine* const> children = line.ChildList();
  constexpr size_t kAhead = 8;
  auto text_of = [](const clsLine& child) { return child.SortBy.empty() ? &child.LCaseContent : &child.SortBy; };
  TextStore store;
  std::vector<std::u16string_view> keys;
  keys.reserve(children.size());
  for (size_t k = 0; k < children.size(); ++k) {
    if (k + 2 * kAhead < children.size() && children[k + 2 * kAhead]) __builtin_prefetch(&children[k + 2 * kAhead]->SortBy);
    if (k + kAhead < children.size() && children[k + kAhead]) __builtin_prefetch(text_of(*children[k + kAhead])->view().data());
    if (!children[k]) {
      keys.emplace_back();
      continue;
    }
    KeyParts key = SortKeyParts(*children[k]);
    keys.push_back(store.Add({key.prefix, key.rest}));
  }
  line.ReorderChildren(ExchangeSortOrder(keys));
}

}  // namespace engine
