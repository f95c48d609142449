/*
 * Implements a Variant's number parsing, text conversion and equality. Equality settles objects,
 * byte arrays and strings first, so that what remains can be compared as doubles through AsDouble.
 */
#include "platform/com/variant.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>

#include "platform/com/text.h"

namespace com {

std::optional<double> ParseNumber(std::u16string_view s) {
  std::string narrow = ToUtf8(Trim(s));
  if (narrow.empty()) return std::nullopt;
  double value = 0;
  auto [end, ec] = std::from_chars(narrow.data(), narrow.data() + narrow.size(), value);
  // The whole text must be consumed: "5 apples" stops after the 5 and gives nothing, as does a
  // number out of range.
  if (ec != std::errc() || end != narrow.data() + narrow.size()) return std::nullopt;
  return value;
}

namespace {

std::u16string DoubleText(double v) {
  // Whole numbers print without exponent or decimal point, 3.0 as "3". The size is tested before
  // the cast, which would be undefined for a double beyond int64_t.
  if (v == std::floor(v) && std::fabs(v) < 1e15) return DecimalText(static_cast<int64_t>(v));
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.15g", v);
  return FromUtf8(buf);
}

}  // namespace

bool Variant::IsNumeric() const {
  switch (type()) {
    case Type::kInteger:
    case Type::kLong:
    case Type::kBoolean:
    case Type::kDouble:
      return true;
    default:
      return false;
  }
}

double Variant::AsDouble() const {
  switch (type()) {
    case Type::kInteger:
      return std::get<int16_t>(value_);
    case Type::kLong:
      return std::get<int32_t>(value_);
    case Type::kBoolean:
      return std::get<bool>(value_) ? kVbTrue : kVbFalse;
    case Type::kDouble:
      return std::get<double>(value_);
    default:
      return 0;
  }
}

std::u16string Variant::ToText() const {
  switch (type()) {
    case Type::kEmpty:
      return u"";
    case Type::kBoolean:
      return std::get<bool>(value_) ? u"True" : u"False";
    case Type::kInteger:
    case Type::kLong:
      // Both integer types fit a double exactly, so the detour through AsDouble loses nothing.
      return DecimalText(static_cast<int64_t>(AsDouble()));
    case Type::kDouble:
      return DoubleText(AsDouble());
    case Type::kString:
      return String();
    case Type::kBytes: {
      const auto& bytes = Bytes();
      return FromAnsi(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
    case Type::kObject:
      return ObjectRef() ? std::u16string(ObjectRef()->TypeName()) : u"Nothing";
  }
  return u"";
}

bool operator==(const Variant& a, const Variant& b) {
  using Type = Variant::Type;
  // Objects and byte arrays are handled before the rest because their accessors throw on another
  // type; each accessor runs only once both sides are known to match.
  if (a.IsObject() || b.IsObject()) {
    return a.IsObject() && b.IsObject() && a.ObjectRef() == b.ObjectRef();
  }
  if (a.type() == Type::kBytes || b.type() == Type::kBytes) {
    return a.type() == b.type() && a.Bytes() == b.Bytes();
  }
  if (a.IsEmpty() && b.IsEmpty()) return true;
  if (a.IsString() && b.IsString()) return a.String() == b.String();
  if (a.IsString() || b.IsString()) {
    const Variant& s = a.IsString() ? a : b;
    const Variant& other = a.IsString() ? b : a;
    // Tested before parsing, since "" is not a number and would otherwise differ from Empty.
    if (other.IsEmpty()) return s.String().empty();
    std::optional<double> n = ParseNumber(s.String());
    return n && *n == other.AsDouble();
  }
  return a.AsDouble() == b.AsDouble();  // numbers, Booleans and Empty (as 0)
}

}  // namespace com
