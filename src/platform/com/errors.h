// VB's own run-time error numbers, by name. An error raised for the same
// reason VB would raise it carries VB's number, so a caller's error
// handler can tell the cases apart as it would under VB.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace com {

inline constexpr int32_t kErrInvalidCall = 5;           // Invalid procedure call or argument
inline constexpr int32_t kErrSubscriptOutOfRange = 9;
inline constexpr int32_t kErrTypeMismatch = 13;
inline constexpr int32_t kErrFileNotFound = 53;
inline constexpr int32_t kErrPathFileAccess = 75;       // Path/File access error
inline constexpr int32_t kErrObjectNotSet = 91;         // Object variable or With block variable not set
inline constexpr int32_t kErrInvalidPropertyValue = 380;
inline constexpr int32_t kErrFormShownModally = 400;  // Form already displayed; can't show modally
inline constexpr int32_t kErrObjectRequired = 424;
inline constexpr int32_t kErrCannotCreateObject = 429;  // ActiveX component can't create object
inline constexpr int32_t kErrNoSuchMember = 438;        // Object doesn't support this property or method
inline constexpr int32_t kErrWrongArgumentCount = 450;
inline constexpr int32_t kErrFormatMismatch = 461;      // Specified format doesn't match format of data
inline constexpr int32_t kErrUnspecified = -2147467259; // E_FAIL, as an automation error

// vbObjectError: a class adds its own error numbers to it.
inline constexpr int32_t kObjectError = static_cast<int32_t>(0x80040000u);

// The source of an error raised in a class of this component, as VB
// gives it: "<component name>.<class>".
std::u16string ErrorSource(std::u16string_view class_name);

}  // namespace com
