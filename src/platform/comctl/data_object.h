// The data of an OLE drag: text (format 1) that a drag from a node
// carries, or the file paths (format 15) of a drop from the desktop shell.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/com/object.h"
#include "platform/com/variant.h"

namespace comctl {

class DataObject : public com::Object {
 public:
  std::u16string_view TypeName() const override { return u"DataObject"; }

  void Clear();
  bool GetFormat(int16_t format) const;
  // The text for format 1 (or format omitted); error 461 for a format
  // the data does not hold.
  com::Variant GetData(int16_t format = 1) const;
  // Text (format 1) from any value VB can turn into a string; error 461
  // for other formats, whose data is set through Files.
  void SetData(const com::Variant& value, int16_t format = 1);
  const std::vector<std::u16string>& Files() const { return files_; }
  void Files(std::vector<std::u16string> paths) { files_ = std::move(paths); }

 private:
  std::optional<std::u16string> text_;
  std::vector<std::u16string> files_;
};

}  // namespace comctl
