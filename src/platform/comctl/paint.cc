// Painting: the background, then per row in view the dotted lines, the
// expand button, the icon and the label, asking the control's window by
// NM_CUSTOMDRAW first (CDDS_PREPAINT; per item when the answer asks for
// CDRF_NOTIFYITEMDRAW). A handler may change the text colours of an item
// or skip it. The rows are taken before the first notification, with
// shared references, so a handler that changes the tree cannot pull them
// away mid-paint.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/com/text.h"
#include "platform/comctl/constants.h"
#include "platform/comctl/custom_draw.h"
#include "platform/comctl/treeview.h"
#include "platform/win32/constants.h"
#include "platform/win32/context.h"
#include "platform/win32/painting.h"
#include "platform/win32/window_api.h"

namespace comctl {
namespace {

constexpr gdi::COLORREF kLineColor = gdi::RGB(128, 128, 128);

// Starts on the first even y from y0 and stops before y1, so segments drawn separately share one
// dot pattern: a row from 0 to 18 with its middle at 9 gets dots at 0 to 8 and 10 to 16, none
// doubled where the halves meet.
void DottedV(gdi::HDC dc, int32_t x, int32_t y0, int32_t y1) {
  for (int32_t y = y0 + ((y0 & 1) ? 1 : 0); y < y1; y += 2) gdi::SetPixel(dc, x, y, kLineColor);
}

void DottedH(gdi::HDC dc, int32_t x0, int32_t x1, int32_t y) {
  for (int32_t x = x0 + ((x0 & 1) ? 1 : 0); x < x1; x += 2) gdi::SetPixel(dc, x, y, kLineColor);
}

void Fill(gdi::HDC dc, gdi::RECT r, gdi::COLORREF c) {
  gdi::HBRUSH brush = gdi::CreateSolidBrush(c);
  gdi::FillRect(dc, &r, brush);
  gdi::DeleteObject(brush);
}

// A 9 by 9 frame around (cx, cy) with a 7 by 7 inside. The minus is 5 pixels wide; a collapsed
// node gets the upright that makes it a plus.
void DrawButton(gdi::HDC dc, int32_t cx, int32_t cy, bool expanded) {
  Fill(dc, {cx - 4, cy - 4, cx + 5, cy + 5}, kLineColor);
  Fill(dc, {cx - 3, cy - 3, cx + 4, cy + 4}, gdi::GetSysColor(gdi::COLOR_WINDOW));
  gdi::COLORREF sign = gdi::GetSysColor(gdi::COLOR_WINDOWTEXT);
  Fill(dc, {cx - 2, cy, cx + 3, cy + 1}, sign);
  if (!expanded) Fill(dc, {cx, cy - 2, cx + 1, cy + 3}, sign);
}

// Resolves system colours such as kWindowTextColor to an RGB value; one that cannot be translated
// comes out black.
gdi::COLORREF Translate(gdi::OLE_COLOR color) {
  gdi::COLORREF out = 0;
  return gdi::OleTranslateColor(color, 0, &out) == gdi::S_OK ? out : 0;
}

}  // namespace

void TreeView::Paint(gdi::HDC dc) {
  if (!visible_) return;
  win32::RECT client;
  win32::GetClientRect(client_, &client);
  gdi::RECT area{0, 0, client.right, client.bottom};
  Fill(dc, area, gdi::GetSysColor(gdi::COLOR_WINDOW));

  struct Item {
    NodeRef node;
    int32_t row;
  };
  std::vector<Item> items;
  const auto& rows = layout_.Rows();
  int32_t top = layout_.top();
  // One row more than a full page, for the row cut off at the bottom: with top 3 and page 6, rows
  // 3 to 9 are taken, fewer when the list ends first.
  int32_t end = std::min<int32_t>(static_cast<int32_t>(rows.size()), top + layout_.page() + 1);
  for (int32_t r = top; r < end; ++r) items.push_back({Ref(rows[static_cast<size_t>(r)]), r});

  NMTVCUSTOMDRAW cd;
  cd.nmcd.hdr = NMHDR{client_, static_cast<uint32_t>(id_), NM_CUSTOMDRAW};
  cd.nmcd.hdc = dc;
  auto notify = [&](uint32_t stage) {
    cd.nmcd.dwDrawStage = stage;
    win32::PinnedStruct<NMTVCUSTOMDRAW> pinned(cd);
    return win32::SendMessageA(window_, win32::WM_NOTIFY, id_, pinned.lParam());
  };
  cd.nmcd.rc = area;
  win32::LRESULT answer = notify(CDDS_PREPAINT);
  // The background is already filled, but rows, scroll bar and CDDS_POSTPAINT are left out.
  // Returning ahead of SaveDC leaves nothing to restore.
  if (answer & CDRF_SKIPDEFAULT) return;

  int32_t saved = gdi::SaveDC(dc);
  gdi::SetBkMode(dc, gdi::TRANSPARENT);
  for (const Item& item : items) {
    Node& node = *item.node;
    // A handler called for an earlier row may have removed this node; the reference keeps the
    // object readable, but it has no place in the tree any more. Later rows keep the positions
    // taken before the first notification.
    if (!node.IsLive()) continue;
    Layout::Geometry g = layout_.Of(node, item.row);
    bool selected = selected_.get() == &node;
    cd.nmcd.rc = g.row;
    cd.nmcd.dwItemSpec = static_cast<uint32_t>(nodes_->IndexOf(node));
    cd.nmcd.uItemState = selected ? CDIS_SELECTED : 0;
    cd.iLevel = g.level;
    // Set afresh for each row because the notifications share one struct; otherwise colours a
    // handler chose for one row would carry over to the next.
    cd.clrText = selected ? gdi::GetSysColor(gdi::COLOR_HIGHLIGHTTEXT) : Translate(node.fore_color_);
    cd.clrTextBk = selected ? gdi::GetSysColor(gdi::COLOR_HIGHLIGHT) : gdi::GetSysColor(gdi::COLOR_WINDOW);
    win32::LRESULT item_answer = CDRF_DODEFAULT;
    if (answer & CDRF_NOTIFYITEMDRAW) {
      item_answer = notify(CDDS_ITEMPREPAINT);
      // Liveness is checked again because the handler that just ran may have removed this very
      // node. A skipped row gets no CDDS_ITEMPOSTPAINT either.
      if (item_answer & CDRF_SKIPDEFAULT || !node.IsLive()) continue;
    }

    // Lines: through every ancestor column whose ancestor has a later
    // sibling, and this node's own connector.
    int32_t mid = (g.row.top + g.row.bottom) / 2;
    // Level and ancestor step outwards together. For Form1 at level 2 under Forms under P1, Forms
    // is tested for the column at 19 + 9 = 28, then P1 for the one at 9.
    const Node* a = node.parent_;
    for (int32_t level = g.level - 1; a; --level, a = a->parent_)
      if (a->next_) DottedV(dc, level * Layout::kIndent + Layout::kIndent / 2, g.row.top, g.row.bottom);
    // The upper half leads to the previous sibling or the parent, so the first root has none; the
    // lower half needs a next sibling.
    if (node.prev_ || node.parent_) DottedV(dc, g.button_x, g.row.top, mid);
    if (node.next_) DottedV(dc, g.button_x, mid, g.row.bottom);
    DottedH(dc, g.button_x, g.image_x - 1, mid);
    // Drawn after the lines so that its filled box covers their crossing.
    if (node.first_child_) DrawButton(dc, g.button_x, mid, node.expanded_);

    if (image_list_) {
      int16_t image = selected && node.selected_image_ ? node.selected_image_ : node.image_;
      image_list_->Draw(image, dc, g.image_x, g.row.top + (g.row.bottom - g.row.top - Layout::kImageSize) / 2);
    }

    bool editing = editing_.get() == &node;
    // Must come before EditBox, which measures with whatever font the DC holds.
    gdi::SelectObject(dc, layout_.Font(node.bold_));
    std::string text = com::ToAnsi(editing ? edit_.Text() : node.text_);
    gdi::RECT label = g.label;
    if (editing) {
      label = EditBox(dc);
      Fill(dc, label, gdi::GetSysColor(gdi::COLOR_WINDOWTEXT));
      Fill(dc, {label.left + 1, label.top + 1, label.right - 1, label.bottom - 1}, gdi::GetSysColor(gdi::COLOR_WINDOW));
      gdi::SetTextColor(dc, gdi::GetSysColor(gdi::COLOR_WINDOWTEXT));
    } else {
      // Only a selected label is filled, so clrTextBk has no effect on other rows.
      if (selected) Fill(dc, label, cd.clrTextBk);
      gdi::SetTextColor(dc, cd.clrText);
    }
    gdi::RECT text_rect{label.left + 2, label.top, label.right, label.bottom};
    gdi::DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &text_rect,
                   gdi::DT_SINGLELINE | gdi::DT_VCENTER | gdi::DT_NOPREFIX);
    if (editing) DrawEditMarks(dc, text_rect);
    if (item_answer & CDRF_NOTIFYPOSTPAINT) notify(CDDS_ITEMPOSTPAINT);
  }
  gdi::RestoreDC(dc, saved);
  if (answer & CDRF_NOTIFYPOSTPAINT) {
    // The struct still describes the last row drawn, so the whole-control values are put back.
    cd.nmcd.rc = area;
    cd.nmcd.dwItemSpec = 0;
    cd.nmcd.uItemState = 0;
    notify(CDDS_POSTPAINT);
  }
  // The scroll bar over the rows' right end, as the frame of the control.
  if (client_ != win32::HWND{} && UpdateBar()) bar_.Paint(dc);
}

namespace {

// The width of the first `chars` characters of `text`, drawn as the labels are.
int32_t PrefixWidth(gdi::HDC dc, std::u16string_view text, int32_t chars) {
  // `chars` counts UTF-16 units, so the text is cut before it is converted; the ANSI string may
  // have a different length.
  const std::string ansi = com::ToAnsi(text.substr(0, static_cast<size_t>(chars)));
  gdi::SIZE size{};
  gdi::GetTextExtentPoint32A(dc, ansi.c_str(), static_cast<int>(ansi.size()), &size);
  return size.cx;
}

}  // namespace

gdi::RECT TreeView::EditBox(gdi::HDC dc) {
  gdi::RECT box = LabelRect(*editing_);
  const int32_t width = PrefixWidth(dc, edit_.Text(), static_cast<int32_t>(edit_.Text().size()));
  // Grows with the typed text but never gets narrower than the label. At 6 pixels a character, a
  // label from 19 to 35 with 5 characters typed ends at 19 + 30 + 4 = 53.
  box.right = std::max(box.right, box.left + width + 4);
  return box;
}

// The selection in the highlight colours and the caret, over the edited
// label's text drawn at `text_rect`.
void TreeView::DrawEditMarks(gdi::HDC dc, const gdi::RECT& text_rect) {
  const std::u16string& text = edit_.Text();
  auto x_of = [&](int32_t chars) { return text_rect.left + PrefixWidth(dc, text, chars); };
  if (edit_.SelLength() > 0) {
    gdi::RECT marked{x_of(edit_.SelStart()), text_rect.top + 2, x_of(edit_.SelStart() + edit_.SelLength()),
                     text_rect.bottom - 2};
    Fill(dc, marked, gdi::GetSysColor(gdi::COLOR_HIGHLIGHT));
    const std::string selected = com::ToAnsi(edit_.SelText());
    marked.top = text_rect.top;
    // Back to the full height, so that DT_VCENTER puts the highlighted characters exactly over
    // those already drawn.
    marked.bottom = text_rect.bottom;
    gdi::SetTextColor(dc, gdi::GetSysColor(gdi::COLOR_HIGHLIGHTTEXT));
    gdi::DrawTextA(dc, selected.c_str(), static_cast<int>(selected.size()), &marked,
                   gdi::DT_SINGLELINE | gdi::DT_VCENTER | gdi::DT_NOPREFIX);
  }
  const int32_t x = x_of(edit_.Caret());
  Fill(dc, {x, text_rect.top + 2, x + 1, text_rect.bottom - 2}, gdi::GetSysColor(gdi::COLOR_WINDOWTEXT));
}

// Runs `measure` on the client window's DC with the edited label's font.
template <class Measure>
auto TreeView::WithEditFont(Measure measure) {
  gdi::HDC dc = win32::GetDC(client_);
  gdi::HGDIOBJ former = gdi::SelectObject(dc, layout_.Font(editing_->bold_));
  auto result = measure(dc);
  // The layout's font is taken out of the DC before the DC is released; the font itself is kept
  // for later use.
  gdi::SelectObject(dc, former);
  win32::ReleaseDC(client_, dc);
  return result;
}

bool TreeView::InEditBox(int32_t x, int32_t y) {
  if (!editing_ || client_ == win32::HWND{}) return false;
  const gdi::RECT box = WithEditFont([&](gdi::HDC dc) { return EditBox(dc); });
  return x >= box.left && x < box.right && y >= box.top && y < box.bottom;
}

// Returns a boundary from 0 to the text's length. With `under` it is the start of the character
// below x, otherwise the closest boundary: with 6-pixel characters and x 4 pixels into the text, 0
// and 1 respectively. Left of the text gives 0, past its end the length.
int32_t TreeView::EditBoundaryNear(int32_t x, bool under) {
  if (!editing_ || client_ == win32::HWND{}) return edit_.Caret();
  x -= LabelRect(*editing_).left + 2;
  return WithEditFont([&](gdi::HDC dc) {
    const std::u16string& text = edit_.Text();
    const int32_t end = static_cast<int32_t>(text.size());
    int32_t at = 0, left = 0;
    while (at < end) {
      const int32_t right = PrefixWidth(dc, text, at + 1);
      if (x < (under ? right : (left + right + 1) / 2)) break;
      ++at;
      left = right;
    }
    return at;
  });
}

std::string TreeView::RowsText() {
  std::string out;
  const auto& rows = layout_.Rows();
  int32_t top = layout_.top();
  int32_t page = layout_.page();
  for (size_t r = 0; r < rows.size(); ++r) {
    const Node& node = *rows[r];
    int32_t row = static_cast<int32_t>(r);
    // A row that is only partly in view counts as outside: with top 2 and page 6, rows 0, 1 and 8
    // onwards get the mark.
    if (row < top || row >= top + page) out += '~';
    out.append(2 * static_cast<size_t>(Layout::LevelOf(node)), ' ');
    out += node.first_child_ ? (node.expanded_ ? "- " : "+ ") : "  ";
    out += com::ToUtf8(node.text_);
    if (selected_.get() == &node) out += " [selected]";
    if (node.bold_) out += " [bold]";
    out += '\n';
  }
  return out;
}

}  // namespace comctl
