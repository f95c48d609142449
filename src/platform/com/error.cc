/*
 * Builds the what() text once, in the constructor, so that what() can return a pointer without
 * allocating.
 */
#include "platform/com/error.h"

#include "platform/com/text.h"

namespace com {

Error::Error(int32_t number, std::u16string source, std::u16string description)
    : number_(number), source_(std::move(source)), description_(std::move(description)) {
  what_ = ToUtf8(description_) + " (" + std::to_string(number_) + ", " + ToUtf8(source_) + ")";
}

}  // namespace com
