// Projects and their components.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/com/object.h"
#include "platform/vbide/code.h"
#include "platform/vbide/constants.h"

namespace vbide {

class VBComponent;
class VBComponents;

class VBProject : public com::Object {
 public:
  std::u16string_view TypeName() const override { return u"VBProject"; }
  virtual std::u16string Name() = 0;
  // Refused (com::Error) when the name breaks VB's naming rules or another
  // open project has it; an accepted name raises ItemRenamed first.
  virtual void Name(const std::u16string& name) = 0;
  virtual std::shared_ptr<vbide::VBComponents> VBComponents() = 0;
  // Extended properties kept in the project file; reading a missing one fails.
  virtual std::u16string ReadProperty(const std::u16string& section, const std::u16string& key) = 0;
  virtual void WriteProperty(const std::u16string& section, const std::u16string& key,
                             const std::u16string& value) = 0;
};

class VBComponents : public com::Object {
 public:
  std::u16string_view TypeName() const override { return u"VBComponents"; }
  virtual int32_t Count() = 0;
  virtual std::shared_ptr<VBComponent> Item(int32_t index) = 0;  // 1-based
  virtual std::shared_ptr<VBComponent> Item(const std::u16string& name) = 0;
  virtual void Remove(const std::shared_ptr<VBComponent>& component) = 0;
  // Error 60059 when the file is already part of the project.
  virtual std::shared_ptr<VBComponent> AddFile(const std::u16string& path, bool isRelatedDocument) = 0;
  virtual std::shared_ptr<VBProject> Parent() = 0;
};

class VBComponent : public com::Object {
 public:
  std::u16string_view TypeName() const override { return u"VBComponent"; }
  virtual std::u16string Name() = 0;
  virtual void Name(const std::u16string& name) = 0;
  virtual vbext_ComponentType Type() = 0;
  virtual std::u16string FileNames(int16_t index) = 0;  // index 1: the component's own file
  virtual std::shared_ptr<VBComponents> Collection() = 0;
  virtual bool IsDirty() = 0;
  // Shows the component: its designer when it has one, else its code.
  virtual void Activate() = 0;
  virtual std::shared_ptr<vbide::CodeModule> CodeModule() = 0;  // empty for documents and resources
  // An extended property: its value, or nothing when the component has no
  // such property. Ours, beside the IDE's ReadProperty, which raises error 5
  // for a missing one; a component that cannot be asked raises alike.
  virtual std::optional<std::u16string> FindProperty(const std::u16string& key) = 0;
  // FindProperty's answer, or error 5 when there is none.
  virtual std::u16string ReadProperty(const std::u16string& key) = 0;
  // Fails for components that keep no extended properties.
  virtual void WriteProperty(const std::u16string& key, const std::u16string& value) = 0;
};

class VBProjects : public com::Object {
 public:
  std::u16string_view TypeName() const override { return u"VBProjects"; }
  virtual int32_t Count() = 0;
  virtual std::shared_ptr<VBProject> Item(int32_t index) = 0;  // 1-based
  virtual std::shared_ptr<VBProject> Item(const std::u16string& name) = 0;
  virtual std::shared_ptr<VBProject> StartProject() = 0;
  virtual void StartProject(const std::shared_ptr<VBProject>& project) = 0;
};

}  // namespace vbide
