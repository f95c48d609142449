// An immutable string whose suffixes share one buffer. A line holding many
// statements is split by handing each remainder the rest of the line; with
// copies that would cost the square of the line's length.
#pragma once

#include <algorithm>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <utility>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class LineIdText;

// A block of characters that SharedTexts share, counted by them: one
// allocation holds the count and the characters, or the count and a string
// whose buffer the chunk has taken over. The texts of a chunk belong to one
// thread at a time (a build and the tree it makes), so the count is a plain
// number rather than an atomic one.
class TextChunk {
 public:
  // Room for `capacity` characters, left unset; one reference, the caller's.
  static TextChunk* New(size_t capacity) {
    if (capacity > kMaxLength) throw std::length_error("text too long");
    void* room = ::operator new(sizeof(TextChunk) + capacity * sizeof(char16_t));
    auto* chunk = new (room) TextChunk();
    chunk->chars_ = reinterpret_cast<char16_t*>(chunk + 1);
    return chunk;
  }
  // The characters of `text`, without copying them: the chunk keeps the
  // string's buffer, and they may be rewritten in place.
  static TextChunk* Adopt(std::u16string&& text) {
    if (text.size() > kMaxLength) throw std::length_error("text too long");
    auto* chunk = new (::operator new(sizeof(TextChunk))) TextChunk();
    chunk->adopted_ = std::move(text);
    chunk->chars_ = chunk->adopted_.data();
    return chunk;
  }
  char16_t* chars() { return chars_; }
  void Ref() { ++refs_; }
  void Unref() {
    if (--refs_ == 0) {
      this->~TextChunk();
      ::operator delete(this);
    }
  }

  static constexpr size_t kMaxLength = UINT32_MAX;

 private:
  TextChunk() = default;
  uint32_t refs_ = 1;
  char16_t* chars_ = nullptr;
  std::u16string adopted_;  // empty unless the characters are its
};
static_assert(sizeof(TextChunk) % alignof(char16_t) == 0);

class SharedText {
 public:
  SharedText() = default;
  SharedText(std::u16string_view text) { Assign(text); }  // NOLINT: implicit, it stands in for a string
  SharedText(const std::u16string& text) { Assign(text); }  // NOLINT
  SharedText(const char16_t* text) { Assign(text); }        // NOLINT
  // A part of a chunk that many texts share; takes a reference of its own.
  SharedText(TextChunk* chunk, size_t offset, size_t length)
      : chunk_(chunk), offset_(static_cast<uint32_t>(offset)), length_(static_cast<uint32_t>(length)) {
    if (chunk_) chunk_->Ref();
  }

  SharedText(const SharedText& other) : chunk_(other.chunk_), offset_(other.offset_), length_(other.length_) {
    if (chunk_) chunk_->Ref();
  }
  SharedText(SharedText&& other) noexcept
      : chunk_(std::exchange(other.chunk_, nullptr)), offset_(other.offset_), length_(std::exchange(other.length_, 0)) {}
  SharedText& operator=(SharedText other) noexcept {
    std::swap(chunk_, other.chunk_);
    std::swap(offset_, other.offset_);
    std::swap(length_, other.length_);
    return *this;
  }
  ~SharedText() {
    if (chunk_) chunk_->Unref();
  }

  std::u16string_view view() const { return {chunk_ ? chunk_->chars() + offset_ : nullptr, length_}; }
  operator std::u16string_view() const { return view(); }  // NOLINT
  std::u16string str() const { return std::u16string(view()); }

  size_t size() const { return length_; }
  bool empty() const { return length_ == 0; }

  // The text from `position` on, without copying it.
  SharedText Suffix(size_t position) const { return Substr(position, length_); }
  SharedText Substr(size_t position, size_t length) const {
    position = std::min<size_t>(position, length_);
    return SharedText(chunk_, offset_ + position, std::min<size_t>(length, length_ - position));
  }

  friend bool operator==(const SharedText& a, std::u16string_view b) { return a.view() == b; }

 private:
  // A text of its own takes one allocation: characters and count together.
  void Assign(std::u16string_view text) {
    if (text.empty()) return;
    chunk_ = TextChunk::New(text.size());
    std::copy(text.begin(), text.end(), chunk_->chars());
    length_ = static_cast<uint32_t>(text.size());
  }

  friend class LineIdText;  // keeps a long id in a build's chunk
  TextChunk* chunk_ = nullptr;
  uint32_t offset_ = 0;
  uint32_t length_ = 0;
};

// The texts one build makes (processed texts, sort keys, error lines)
// share large chunks: one allocation per chunk instead of one per text. A
// chunk lives as long as a text in it, so the texts die with the tree.
class TextArena {
 public:
  TextArena() = default;
  TextArena(const TextArena&) = delete;
  TextArena& operator=(const TextArena&) = delete;
  ~TextArena() {
    if (chunk_) chunk_->Unref();
  }

  SharedText Add(std::initializer_list<std::u16string_view> parts) {
    size_t length = 0;
    for (std::u16string_view part : parts) length += part.size();
    char16_t* out = Reserve(length);
    for (std::u16string_view part : parts) out = std::copy(part.begin(), part.end(), out);
    return Commit(length);
  }

  // Room for up to `length` characters, to be written in place and then
  // handed out by Commit with the number written. Without a Commit the
  // next Reserve uses the room again.
  char16_t* Reserve(size_t length) {
    if (!chunk_ || capacity_ - used_ < length) {
      if (chunk_) chunk_->Unref();
      capacity_ = std::max(length, kChunkSize);
      chunk_ = TextChunk::New(capacity_);
      used_ = 0;
    }
    return chunk_->chars() + used_;
  }
  SharedText Commit(size_t length) {
    if (length == 0) return {};
    SharedText text(chunk_, used_, length);
    used_ += length;
    return text;
  }

 private:
  static constexpr size_t kChunkSize = 8192;
  TextChunk* chunk_ = nullptr;
  size_t used_ = 0;
  size_t capacity_ = 0;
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
