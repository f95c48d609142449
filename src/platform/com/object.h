// The base of every object a Variant can refer to.
#pragma once

#include <string_view>

namespace com {

class Object {
 public:
  virtual ~Object() = default;
  // The class name as VB's TypeName() reports it.
  virtual std::u16string_view TypeName() const = 0;
};

}  // namespace com
