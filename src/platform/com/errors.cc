/*
 * Joins the component name, fixed at build time, to a class name.
 */
#include "platform/com/errors.h"

#include "platform/com/text.h"

namespace com {

std::u16string ErrorSource(std::u16string_view class_name) {
  return FromUtf8(FERNWICK_COMPONENT_NAME ".") + std::u16string(class_name);
}

}  // namespace com
