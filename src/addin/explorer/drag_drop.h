// Drag and drop on the tree. A component node dragged onto a folder node
// moves the component into that folder (in its own project); a folder left
// without components goes from the tree and the project's folder list.
// Files dropped from the desktop shell onto a folder or project node are
// added to that project, source files into the folder; a companion data
// file (.frx, .ctx, ...) adds its source file.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/comctl/data_object.h"
#include "platform/comctl/node.h"

namespace explorer {

class ProjectTree;

inline constexpr std::u16string_view kCannotMoveTitle = u"Cannot Move File";
inline constexpr std::u16string_view kCannotMoveText =
    u"This component cannot be moved as it does not support extended properties.";
inline constexpr std::u16string_view kExistingFileTitle = u"Existing File";
inline constexpr std::u16string_view kCannotAddTitle = u"Cannot Add File";

// What a dropped file adds: the file itself or its source file, as a
// component or as a related document.
struct DroppedFile {
  std::u16string path;
  bool related_document = false;
  friend bool operator==(const DroppedFile&, const DroppedFile&) = default;
};
DroppedFile MapDroppedFile(std::u16string_view path);

class DragDrop {
 public:
  explicit DragDrop(ProjectTree& tree) : tree_(tree) {}

  void treMain_MouseDown(int16_t Button, int16_t Shift, float x, float y);
  void treMain_OLEStartDrag(const std::shared_ptr<comctl::DataObject>& Data, int32_t& AllowedEffects);
  void treMain_OLEDragOver(const std::shared_ptr<comctl::DataObject>& Data, int32_t& Effect, int16_t Button,
                           int16_t Shift, float x, float y, int16_t State);
  void treMain_OLEDragDrop(const std::shared_ptr<comctl::DataObject>& Data, int32_t& Effect, int16_t Button,
                           int16_t Shift, float x, float y);

 private:
  std::shared_ptr<comctl::Node> NodeAt(float x, float y);
  // The component node a dragged text names, or null.
  std::shared_ptr<comctl::Node> DraggedComponent(const comctl::DataObject& data);
  void MoveComponent(const std::shared_ptr<comctl::Node>& dragged, const std::shared_ptr<comctl::Node>& target);
  void AddFiles(const comctl::DataObject& data, const std::shared_ptr<comctl::Node>& target);

  ProjectTree& tree_;
  std::shared_ptr<comctl::Node> drag_source_;
};

}  // namespace explorer
