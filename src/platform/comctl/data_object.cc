/*
 * Keeps text and file paths side by side, so GetFormat can report both at once; only the text
 * passes through GetData and SetData.
 */
#include "platform/comctl/data_object.h"

#include "platform/comctl/constants.h"
#include "platform/comctl/errors.h"

namespace comctl {

void DataObject::Clear() {
  text_.reset();
  files_.clear();
}

bool DataObject::GetFormat(int16_t format) const {
  if (format == vbCFText) return text_.has_value();
  if (format == vbCFFiles) return !files_.empty();
  return false;
}

com::Variant DataObject::GetData(int16_t format) const {
  // A held file list is refused here too.
  if (format != vbCFText || !text_) RaiseFormatMismatch();
  return com::Variant(*text_);
}

void DataObject::SetData(const com::Variant& value, int16_t format) {
  if (format != vbCFText) RaiseFormatMismatch();
  text_ = value.ToText();
}

}  // namespace comctl
