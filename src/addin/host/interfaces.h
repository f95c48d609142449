// The two interface classes the type library publishes for other programs.
// Nothing in the add-in uses them; their members do nothing and return
// empty or false values.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/com/object.h"

namespace host {

class IProjectInterface final : public com::Object {
 public:
  std::u16string_view TypeName() const override { return u"IProjectInterface"; }
  std::u16string Name() const { return {}; }
  bool Startup() const { return false; }
  std::vector<std::u16string> Folders() const { return {}; }
  void AddFolder(const std::u16string& /*sFolderName*/) {}
};

class IComponentInterface final : public com::Object {
 public:
  std::u16string_view TypeName() const override { return u"IComponentInterface"; }
  std::u16string ComponentType() const { return {}; }
  void ComponentType(const std::u16string& /*sType*/) {}
  std::shared_ptr<IProjectInterface> Project() const { return nullptr; }
  std::u16string Code() const { return {}; }
};

}  // namespace host
