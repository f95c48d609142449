// A VB Variant: Empty, Integer, Long, Boolean, Double, String, byte array or
// object reference, with VB's equality and conversion to text.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/com/object.h"

namespace com {

// VB stores True as -1 and False as 0; this is the one place that says so.
constexpr int16_t kVbTrue = -1;
constexpr int16_t kVbFalse = 0;
constexpr int16_t ToVbBool(bool b) { return b ? kVbTrue : kVbFalse; }

// The number a string reads as (VB's IsNumeric and CDbl of a string):
// decimal text with optional spaces around it; nothing otherwise.
std::optional<double> ParseNumber(std::u16string_view text);

class Variant {
 public:
  enum class Type { kEmpty, kInteger, kLong, kBoolean, kDouble, kString, kBytes, kObject };

  Variant() = default;
  Variant(int16_t v) : value_(v) {}
  Variant(int32_t v) : value_(v) {}
  Variant(bool v) : value_(v) {}
  Variant(double v) : value_(v) {}
  Variant(std::u16string v) : value_(std::move(v)) {}
  Variant(const char16_t* v) : value_(std::u16string(v)) {}
  Variant(std::vector<uint8_t> v) : value_(std::move(v)) {}
  Variant(std::shared_ptr<Object> v) : value_(std::move(v)) {}
  template <class T>
    requires std::is_base_of_v<Object, T>
  Variant(std::shared_ptr<T> v) : value_(std::shared_ptr<Object>(std::move(v))) {}

  Type type() const { return static_cast<Type>(value_.index()); }
  bool IsEmpty() const { return type() == Type::kEmpty; }
  bool IsObject() const { return type() == Type::kObject; }
  bool IsString() const { return type() == Type::kString; }
  bool IsNumeric() const;

  // The stored value; each requires the matching type.
  const std::u16string& String() const { return std::get<std::u16string>(value_); }
  const std::shared_ptr<Object>& ObjectRef() const { return std::get<std::shared_ptr<Object>>(value_); }
  const std::vector<uint8_t>& Bytes() const { return std::get<std::vector<uint8_t>>(value_); }
  double AsDouble() const;  // numbers and Booleans (True = -1); 0 otherwise
  // The object reference moved out, without touching its count; the
  // variant is left holding no object. Requires an object.
  std::shared_ptr<Object> TakeObject() { return std::move(std::get<std::shared_ptr<Object>>(value_)); }

  // CStr: Empty gives "", Booleans "True"/"False", numbers their decimal
  // text, a byte array its bytes as Windows-1252 characters; an object
  // reference gives its type name.
  std::u16string ToText() const;

  // VB's "=": Empty equals "" and 0; numbers and Booleans compare by value;
  // strings exactly; a string and a number compare as numbers when the
  // string is numeric; objects by reference; byte arrays by content.
  friend bool operator==(const Variant& a, const Variant& b);

 private:
  std::variant<std::monostate, int16_t, int32_t, bool, double, std::u16string,
               std::vector<uint8_t>, std::shared_ptr<Object>>
      value_;
};

}  // namespace com
