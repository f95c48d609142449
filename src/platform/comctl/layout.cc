/*
 * Flattens the expanded part of the node tree into numbered rows and converts between rows, pixels
 * and nodes. A change only sets dirty_; the next call that goes through Rows runs Rebuild, which
 * numbers the nodes, serves the waiting visibility requests and clamps the scroll position. Of
 * computes a row's rectangles from that state, and At hit-tests against the same rectangles. Fonts
 * and the measuring context are made on first use and shared by all measurements.
 */
#include "platform/comctl/layout.h"

#include <algorithm>

#include "platform/com/text.h"
#include "platform/comctl/node.h"
#include "platform/comctl/treeview.h"
#include "platform/win32/window_api.h"

namespace comctl {

void Layout::Release() {
  // The context goes first because GDI does not delete a font that is still selected into one.
  if (measure_dc_) gdi::DeleteDC(measure_dc_);
  if (font_) gdi::DeleteObject(font_);
  if (bold_font_) gdi::DeleteObject(bold_font_);
  measure_dc_ = gdi::HDC{};
  font_ = gdi::HFONT{};
  bold_font_ = gdi::HFONT{};
  Invalidate();
}

gdi::HFONT Layout::Font(bool bold) {
  // font_ stands for all three handles: they are made together here and cleared together in
  // Release.
  if (!font_) {
    gdi::LOGFONTA lf;
    if (!gdi::SystemParametersInfoA(gdi::SPI_GETICONTITLELOGFONT, sizeof(lf), &lf, 0))
      lf = gdi::MakeLogFont(gdi::kBuiltinFontFace, 13);
    font_ = gdi::CreateFontIndirectA(&lf);
    lf.lfWeight = gdi::FW_BOLD;
    bold_font_ = gdi::CreateFontIndirectA(&lf);
    measure_dc_ = gdi::CreateCompatibleDC(gdi::HDC{});
  }
  return bold ? bold_font_ : font_;
}

int32_t Layout::TextWidth(const Node& node) {
  gdi::SelectObject(measure_dc_, Font(node.bold_));
  std::string text = com::ToAnsi(node.text_);
  gdi::SIZE size;
  gdi::GetTextExtentPoint32A(measure_dc_, text.c_str(), static_cast<int>(text.size()), &size);
  return size.cx;
}

int32_t Layout::row_height() {
  if (row_height_ == 0) {
    // Called for its side effect: it creates font_ and measure_dc_, which the next call needs.
    Font(false);
    gdi::SelectObject(measure_dc_, font_);
    gdi::SIZE size;
    gdi::GetTextExtentPoint32A(measure_dc_, "Ag", 2, &size);
    // A 13-pixel font gives 13 + 3 = 16, less than the icon's 16 + 2, so rows become 18 high.
    row_height_ = std::max(size.cy + 3, kImageSize + 2);
  }
  return row_height_;
}

bool Layout::has_images() const { return tree_.image_list_ != nullptr; }

int32_t Layout::ClientHeight() const {
  win32::RECT r;
  if (!win32::GetClientRect(tree_.client_, &r)) return 0;
  return r.bottom - r.top;
}

int32_t Layout::page() { return std::max(1, ClientHeight() / row_height()); }

const std::vector<Node*>& Layout::Rows() {
  if (dirty_) Rebuild();
  return rows_;
}

void Layout::Rebuild() {
  // Cleared before the work, because RowOf and ScrollTo below go through Rows and would otherwise
  // start Rebuild again without end.
  dirty_ = false;
  rows_.clear();
  // Pre-order walk that descends only into expanded nodes.
  Node* n = tree_.nodes_->first_root();
  while (n) {
    n->row_ = static_cast<int32_t>(rows_.size());
    rows_.push_back(n);
    if (n->expanded_ && n->first_child_) {
      n = n->first_child_;
      continue;
    }
    while (n && !n->next_) n = n->parent_;
    // The climb above stops at the nearest ancestor with a next sibling; past the last root n is
    // null and the walk ends.
    if (n) n = n->next_;
  }
  std::vector<std::weak_ptr<Node>> pending;
  pending.swap(pending_visible_);
  for (const auto& weak : pending) {
    auto node = weak.lock();
    // A node under a collapsed ancestor has row -1, which Fit ignores.
    if (node && node->IsLive()) Fit(RowOf(*node));
  }
  // The list may have become shorter, so the old top is clamped again.
  ScrollTo(top_);
}

int32_t Layout::RowOf(const Node& node) {
  const auto& rows = Rows();
  int32_t r = node.row_;
  // Nodes that drop out of view keep their old row_, so the number counts only if that row still
  // holds this very node.
  return r >= 0 && r < static_cast<int32_t>(rows.size()) && rows[static_cast<size_t>(r)] == &node ? r : -1;
}

int32_t Layout::LevelOf(const Node& node) {
  int32_t level = 0;
  for (const Node* p = node.parent_; p; p = p->parent_) ++level;
  return level;
}

int32_t Layout::top() {
  Rows();
  return top_;
}

void Layout::ScrollTo(int32_t row) {
  // Rows comes before top_ is read, since a rebuild may itself scroll. With 13 rows and 6 to a
  // page, top_ ends at 7 at most.
  int32_t count = static_cast<int32_t>(Rows().size());
  const int32_t before = top_;
  top_ = std::clamp(row, 0, std::max(0, count - page()));
  if (top_ != before) tree_.Redraw();
}

void Layout::Fit(int32_t row) {
  if (row < 0) return;
  const int32_t before = top_;
  if (row < top_)
    top_ = row;
  else if (row >= top_ + page())
    top_ = row - page() + 1;
  // Scrolls no further than needed: with 6 rows to a page, row 22 below the view gives top 22 - 6
  // + 1 = 17.
  if (top_ != before) tree_.Redraw();
}

Layout::Geometry Layout::Of(const Node& node, int32_t row) {
  Geometry g;
  int32_t h = row_height();
  g.level = LevelOf(node);
  int32_t y = (row - top()) * h;
  win32::RECT client;
  win32::GetClientRect(tree_.client_, &client);
  g.row = gdi::RECT{0, y, client.right, y + h};
  g.button_x = g.level * kIndent + kIndent / 2;
  g.image_x = (g.level + 1) * kIndent;
  int32_t label_x = g.image_x + (has_images() ? kImageSize + 2 : 0);
  g.label = gdi::RECT{label_x, y + 1, label_x + TextWidth(node) + 4, y + h - 1};
  return g;
}

Layout::Hit Layout::At(int32_t x, int32_t y) {
  // Division truncates toward zero, so without this test y = -3 would count as row 0.
  if (x < 0 || y < 0) return {};
  int32_t row = top() + y / row_height();
  const auto& rows = Rows();
  if (row >= static_cast<int32_t>(rows.size())) return {};
  Node* node = rows[static_cast<size_t>(row)];
  Geometry g = Of(*node, row);
  // Tested from right to left, so each test needs only a left bound. A button is reported only for
  // a node with children; otherwise its column counts as indentation.
  if (x >= g.label.right) return {node, Part::kRight};
  if (x >= g.image_x) return {node, Part::kItem};
  if (x >= g.level * kIndent && node->first_child_) return {node, Part::kButton};
  return {node, Part::kIndent};
}

}  // namespace comctl
