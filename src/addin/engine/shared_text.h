// An immutable string whose suffixes share one buffer. A line holding many
// statements is split by handing each remainder the rest of the line; with
// copies that would cost the square of the line's length.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SharedText {
 public:
  SharedText() = default;
  SharedText(std::u16string_view text) { Assign(text); }  // NOLINT: implicit, it stands in for a string
  SharedText(const std::u16string& text) { Assign(text); }  // NOLINT
  SharedText(const char16_t* text) { Assign(text); }        // NOLINT
  // A part of a buffer that many texts share.
  SharedText(std::shared_ptr<const std::u16string> storage, size_t offset, size_t length)
      : storage_(storage, storage->data() + offset), length_(length) {}

  std::u16string_view view() const { return {storage_.get(), length_}; }
  operator std::u16string_view() const { return view(); }  // NOLINT
  std::u16string str() const { return std::u16string(view()); }

  size_t size() const { return length_; }
  bool empty() const { return length_ == 0; }

  // The text from `position` on, without copying it.
  SharedText Suffix(size_t position) const {
    SharedText suffix = *this;
    position = std::min(position, length_);
    suffix.storage_ = std::shared_ptr<const char16_t>(storage_, storage_.get() + position);
    suffix.length_ -= position;
    return suffix;
  }

  friend bool operator==(const SharedText& a, std::u16string_view b) { return a.view() == b; }

 private:
  // A text of its own takes one allocation: characters and count together.
  void Assign(std::u16string_view text) {
    length_ = text.size();
    if (text.empty()) return;
    std::shared_ptr<char16_t[]> chars = std::make_shared_for_overwrite<char16_t[]>(text.size());
    char16_t* first = chars.get();
    std::copy(text.begin(), text.end(), first);
    storage_ = std::shared_ptr<const char16_t>(std::move(chars), first);
  }

  // Points at the first character; shares ownership of the whole buffer.
  std::shared_ptr<const char16_t> storage_;
  size_t length_ = 0;
};

// The texts one build makes (sort keys, error lines) share large chunks:
// one allocation per chunk instead of one per text. A chunk lives as long
// as a text in it, so the texts die with the tree.
class TextArena {
 public:
  SharedText Add(std::initializer_list<std::u16string_view> parts) {
    size_t length = 0;
    for (std::u16string_view part : parts) length += part.size();
    if (!chunk_ || chunk_->capacity() - chunk_->size() < length) {
      chunk_ = std::make_shared<std::u16string>();
      chunk_->reserve(std::max(length, kChunkSize));
    }
    const size_t start = chunk_->size();
    for (std::u16string_view part : parts) chunk_->append(part);  // within the capacity: never moves
    return SharedText(chunk_, start, length);
  }

 private:
  static constexpr size_t kChunkSize = 8192;
  std::shared_ptr<std::u16string> chunk_;
};

// Texts that live as long as the store, side by side in large chunks: one
// allocation per chunk instead of one per text. The views it hands out
// stay valid when the store is moved.
class TextStore {
 public:
  std::u16string_view Add(std::initializer_list<std::u16string_view> parts) {
    size_t length = 0;
    for (std::u16string_view part : parts) length += part.size();
    if (capacity_ - used_ < length) {
      capacity_ = std::max(length, kChunkSize);
      chunks_.push_back(std::make_unique_for_overwrite<char16_t[]>(capacity_));
      used_ = 0;
    }
    char16_t* first = chunks_.empty() ? nullptr : chunks_.back().get() + used_;
    char16_t* out = first;
    for (std::u16string_view part : parts) out = std::copy(part.begin(), part.end(), out);
    used_ += length;
    return {first, length};
  }

 private:
  static constexpr size_t kChunkSize = 16384;
  std::vector<std::unique_ptr<char16_t[]>> chunks_;
  size_t used_ = 0;
  size_t capacity_ = 0;
};

inline void PrintTo(const SharedText& text, std::ostream* os) {
  for (char16_t c : text.view()) *os << (c < 0x80 ? static_cast<char>(c) : '?');
}

}  // namespace engine
