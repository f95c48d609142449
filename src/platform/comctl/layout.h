// Where things are: the expanded rows in order, the row height from the
// font, indentation, the button, icon and label of a row, the scroll
// position, and hit testing. Measured apart from painting so both agree.
//
// The rows are rebuilt only when asked for after a change, so adding
// thousands of nodes costs one walk of the tree when the control next
// paints or hit-tests, not one per node. EnsureVisible requests wait for
// that walk too and are applied in the order they were made.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gdi/gdi.h"

namespace comctl {

class Node;
class TreeView;

class Layout {
 public:
  static constexpr int32_t kIndent = 19;
  static constexpr int32_t kImageSize = 16;

  explicit Layout(TreeView& tree) : tree_(tree) {}
  Layout(const Layout&) = delete;
  Layout& operator=(const Layout&) = delete;

  // Deletes the fonts and the measuring context (the tree does, in its
  // session); they are made again when next needed.
  void Release();

  void Invalidate() { dirty_ = true; }
  const std::vector<Node*>& Rows();
  // The node's row, or -1 when an ancestor is collapsed.
  int32_t RowOf(const Node& node);
  static int32_t LevelOf(const Node& node);
  int32_t row_height();
  int32_t top();
  // The first row shown, clamped so the last page stays full.
  void ScrollTo(int32_t row);
  // Rows that fit in the client area (at least 1).
  int32_t page();
  void RequestVisible(const std::shared_ptr<Node>& node) { pending_visible_.push_back(node); }

  struct Geometry {
    gdi::RECT row;
    int32_t level = 0;
    int32_t button_x = 0;  // centre of the button / line column
    int32_t image_x = 0;   // left of the icon (when the control has an image list)
    gdi::RECT label;
  };
  // The geometry of a row (pixels in the client area).
  Geometry Of(const Node& node, int32_t row);

  enum class Part { kNowhere, kIndent, kButton, kItem, kRight };
  struct Hit {
    Node* node = nullptr;
    Part part = Part::kNowhere;
  };
  Hit At(int32_t x, int32_t y);

  gdi::HFONT Font(bool bold);
  int32_t TextWidth(const Node& node);
  bool has_images() const;

 private:
  void Rebuild();
  void Fit(int32_t row);
  int32_t ClientHeight() const;

  TreeView& tree_;
  bool dirty_ = true;
  std::vector<Node*> rows_;
  std::vector<std::weak_ptr<Node>> pending_visible_;
  int32_t top_ = 0;
  gdi::HFONT font_;
  gdi::HFONT bold_font_;
  gdi::HDC measure_dc_;
  int32_t row_height_ = 0;
};

}  // namespace comctl
