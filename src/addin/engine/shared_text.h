// An immutable string whose suffixes share one buffer. A line holding many
// statements is split by handing each remainder the rest of the line; with
// copies that would cost the square of the line's length.
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <string_view>

namespace engine {

class SharedText {
 public:
  SharedText() = default;
  SharedText(std::u16string text)  // NOLINT: implicit, it stands in for a string
      : storage_(std::make_shared<const std::u16string>(std::move(text))), length_(storage_->size()) {}
  SharedText(const char16_t* text) : SharedText(std::u16string(text)) {}  // NOLINT
  // A part of a buffer that many texts share.
  SharedText(std::shared_ptr<const std::u16string> storage, size_t offset, size_t length)
      : storage_(std::move(storage)), offset_(offset), length_(length) {}

  std::u16string_view view() const {
    return storage_ ? std::u16string_view(*storage_).substr(offset_, length_) : std::u16string_view();
  }
  operator std::u16string_view() const { return view(); }  // NOLINT
  std::u16string str() const { return std::u16string(view()); }

  size_t size() const { return length_; }
  bool empty() const { return length_ == 0; }

  // The text from `position` on, without copying it.
  SharedText Suffix(size_t position) const {
    SharedText suffix = *this;
    position = std::min(position, length_);
    suffix.offset_ += position;
    suffix.length_ -= position;
    return suffix;
  }

  friend bool operator==(const SharedText& a, std::u16string_view b) { return a.view() == b; }

 private:
  std::shared_ptr<const std::u16string> storage_;
  size_t offset_ = 0;
  size_t length_ = 0;
};

inline void PrintTo(const SharedText& text, std::ostream* os) {
  for (char16_t c : text.view()) *os << (c < 0x80 ? static_cast<char>(c) : '?');
}

}  // namespace engine
