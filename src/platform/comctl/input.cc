// The person's input as the control's client window receives it: mouse
// buttons and moves in client pixels, keys, characters for the label
// editor, and scrolling. Events report positions in twips.
//
// A left press on a node's icon or label that moves a few pixels starts an
// OLE drag (OLEStartDrag, then OLEDragOver while it moves and OLEDragDrop
// on release when the last effect allowed it); without a drag, the release
// raises MouseUp, selects the node with NodeClick, and raises Click. A
// press on a button toggles the node at once. The second press of a double
// click raises DblClick and toggles a node that has children; its release
// raises only MouseUp. A click on the label of the node already selected
// opens the label for editing once the double-click time has passed
// without a second click. While the rows do not fit, the scroll bar at the
// right takes the presses on it; they raise no events.
#include <algorithm>
#include <cstdlib>

#include "platform/comctl/constants.h"
#include "platform/comctl/treeview.h"
#include "platform/win32/constants.h"
#include "platform/win32/context.h"
#include "platform/win32/packing.h"
#include "platform/win32/painting.h"
#include "platform/win32/screen.h"
#include "platform/win32/timers.h"
#include "platform/win32/window_api.h"

namespace comctl {
namespace {

constexpr int32_t kDragDistance = 4;  // pixels the pointer moves before a drag starts
constexpr win32::WPARAM kEditTimer = 0x4C45;
constexpr win32::DWORD kDoubleClickTime = 500;

int16_t ShiftOf(win32::WPARAM flags) {
  int16_t shift = 0;
  if (flags & MK_SHIFT) shift |= vbShiftMask;
  if (flags & MK_CONTROL) shift |= vbCtrlMask;
  if (win32::Current().keyboard().IsDown(win32::VK_MENU)) shift |= vbAltMask;
  return shift;
}

int16_t ButtonsOf(win32::WPARAM flags) {
  int16_t buttons = 0;
  if (flags & MK_LBUTTON) buttons |= vbLeftButton;
  if (flags & MK_RBUTTON) buttons |= vbRightButton;
  return buttons;
}

float TwipsX(int32_t px) { return static_cast<float>(win32::PixelsToTwipsX(px)); }
float TwipsY(int32_t py) { return static_cast<float>(win32::PixelsToTwipsY(py)); }

}  // namespace

win32::LRESULT TreeView::ClientProc(win32::LONG msg, win32::WPARAM wParam, win32::LPARAM lParam) {
  if (msg == win32::WM_PAINT) {
    win32::PAINTSTRUCT ps;
    gdi::HDC dc = win32::BeginPaint(client_, &ps);
    if (dc) Paint(dc);
    win32::EndPaint(client_, &ps);
    return 0;
  }
  if (msg == win32::WM_ERASEBKGND) return 1;  // painting fills the background itself
  int32_t x = win32::SignedLoWord(lParam);
  int32_t y = win32::SignedHiWord(lParam);
  if (!visible_ && msg != win32::WM_NCDESTROY && msg != win32::WM_DESTROY && msg != win32::WM_CREATE &&
      msg != win32::WM_SIZE)
    return 0;  // a hidden window gets no input
  // The scroll bar takes the presses on it, and the moves and release of
  // its own drag or press, before the control sees them.
  if ((msg == win32::WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK) && UpdateBar() && bar_.ButtonDown(client_, x, y))
    return 0;
  if (msg == win32::WM_RBUTTONDOWN && bar_.HitTest(x, y) >= 0) return 0;
  if (msg == win32::WM_MOUSEMOVE && bar_.MouseMove(client_, x, y)) return 0;
  if (msg == win32::WM_TIMER && bar_.Timer(client_, wParam)) return 0;
  if (msg == win32::WM_LBUTTONUP && bar_.ButtonUp(client_)) return 0;
  switch (msg) {
    case win32::WM_LBUTTONDOWN:
      OnButtonDown(vbLeftButton, ShiftOf(wParam), x, y);
      return 0;
    case win32::WM_RBUTTONDOWN:
      OnButtonDown(vbRightButton, ShiftOf(wParam), x, y);
      return 0;
    case win32::WM_LBUTTONUP:
      OnButtonUp(vbLeftButton, ShiftOf(wParam), x, y);
      return 0;
    case win32::WM_RBUTTONUP:
      OnButtonUp(vbRightButton, ShiftOf(wParam), x, y);
      return 0;
    case WM_LBUTTONDBLCLK:
      OnDoubleClick(ShiftOf(wParam), x, y);
      return 0;
    case win32::WM_MOUSEMOVE:
      OnMouseMove(ButtonsOf(wParam), ShiftOf(wParam), x, y);
      return 0;
    case win32::WM_KEYDOWN:
      OnKeyDown(wParam);
      return 0;
    case win32::WM_CHAR:
      OnChar(static_cast<char16_t>(wParam));
      return 0;
    case win32::WM_TIMER:
      if (wParam != kEditTimer) return win32::DefWindowProcA(client_, msg, wParam, lParam);
      win32::KillTimer(client_, kEditTimer);
      if (label_edit_ == tvwAutomatic) StartLabelEdit();
      return 0;
    case WM_MOUSEWHEEL:
      // Three rows a notch, down for a negative turn.
      layout_.ScrollTo(layout_.top() - 3 * win32::SignedHiWord(wParam) / WHEEL_DELTA);
      return 0;
    case WM_VSCROLL:
      OnScroll(win32::LOWORD(wParam), win32::SignedHiWord(wParam));
      return 0;
    default:
      return win32::DefWindowProcA(client_, msg, wParam, lParam);
  }
}

void TreeView::OnButtonDown(int16_t button, int16_t shift, int32_t x, int32_t y) {
  win32::KillTimer(client_, kEditTimer);
  if (IsEditing()) {
    // A press inside the edited label places its caret; anywhere else it
    // ends the edit.
    if (button == vbLeftButton && InEditBox(x, y)) {
      edit_.MoveCaret(EditBoundaryNear(x), (shift & vbShiftMask) != 0);
      edit_selecting_ = true;
      Redraw();
      return;
    }
    EndLabelEdit(true);
  }
  // A press gives the control the keyboard, as it does on the real platform.
  if (win32::GetFocus() != client_) win32::SetFocus(client_);
  press_ = Press{};
  press_.button = button;
  press_.x = x;
  press_.y = y;
  MouseDown.Raise(button, shift, TwipsX(x), TwipsY(y));
  if (press_.button != button) return;  // a handler's nested input took over
  Layout::Hit hit = layout_.At(x, y);
  if (button != vbLeftButton || !hit.node) return;
  if (hit.part == Layout::Part::kButton) {
    press_.on_button = true;
    SetExpanded(*hit.node, !hit.node->expanded_);
  } else if (hit.part == Layout::Part::kItem) {
    press_.node = Ref(hit.node);
    press_.was_selected = press_.node == selected_;
  }
}

void TreeView::OnMouseMove(int16_t buttons, int16_t shift, int32_t x, int32_t y) {
  if (drag_data_) {
    DragOver(drag_data_, drag_allowed_, buttons, shift, x, y, vbOver);
    return;
  }
  MouseMove.Raise(buttons, shift, TwipsX(x), TwipsY(y));
  if (edit_selecting_) {
    edit_selecting_ = IsEditing() && (buttons & vbLeftButton) != 0;
    if (edit_selecting_) {
      edit_.MoveCaret(EditBoundaryNear(x), true);
      Redraw();
    }
    return;
  }
  if (press_.button != vbLeftButton || !(buttons & vbLeftButton) || press_.drag_refused || !press_.node ||
      press_.double_click)
    return;
  if (std::abs(x - press_.x) < kDragDistance && std::abs(y - press_.y) < kDragDistance) return;
  // The drag starts from the pressed node; the program fills the data.
  auto data = std::make_shared<DataObject>();
  int32_t allowed = vbDropEffectCopy | vbDropEffectMove;
  OLEStartDrag.Raise(data, allowed);
  if (allowed == vbDropEffectNone) {
    press_.drag_refused = true;
    return;
  }
  drag_data_ = data;
  drag_allowed_ = allowed;
  DragOver(data, allowed, buttons, shift, x, y, vbEnter);
}

void TreeView::OnButtonUp(int16_t button, int16_t shift, int32_t x, int32_t y) {
  if (edit_selecting_ && button == vbLeftButton) {
    edit_selecting_ = false;
    return;
  }
  if (drag_data_ && button == vbLeftButton) {
    DataRef data = std::move(drag_data_);
    drag_data_.reset();
    press_ = Press{};
    if (drag_effect_ != vbDropEffectNone)
      Drop(data, drag_effect_, button, shift, x, y);
    else
      OLEDragOver.Raise(data, drag_effect_, button, shift, TwipsX(x), TwipsY(y), vbLeave);
    return;
  }
  Press press = press_;
  press_ = Press{};
  MouseUp.Raise(button, shift, TwipsX(x), TwipsY(y));
  if (button != vbLeftButton || press.button != vbLeftButton || press.double_click || press.on_button) return;
  if (press.node && press.node->IsLive()) {
    SelectByPerson(press.node);
    NodeClick.Raise(press.node);
  }
  Click.Raise();
  if (press.was_selected && label_edit_ == tvwAutomatic && press.node == selected_ && press.node->IsLive())
    win32::SetTimer(client_, kEditTimer, kDoubleClickTime);
}

void TreeView::OnDoubleClick(int16_t shift, int32_t x, int32_t y) {
  (void)shift;
  win32::KillTimer(client_, kEditTimer);
  // In the label being edited a double click selects a word, as in an
  // edit box; elsewhere its first press has ended the edit.
  if (IsEditing() && InEditBox(x, y)) {
    edit_.SelectWordAt(EditBoundaryNear(x, true));
    edit_selecting_ = false;
    Redraw();
    return;
  }
  press_ = Press{};
  press_.button = vbLeftButton;
  press_.double_click = true;
  Layout::Hit hit = layout_.At(x, y);
  NodeRef node = hit.part == Layout::Part::kItem || hit.part == Layout::Part::kButton ? Ref(hit.node) : nullptr;
  DblClick.Raise();
  if (node && node->IsLive() && node->first_child_) SetExpanded(*node, !node->expanded_);
}

void TreeView::SelectByPerson(const NodeRef& node) {
  SelectedItem(node);
  layout_.RequestVisible(node);
  Changed();
}

void TreeView::OnKeyDown(int32_t vk) {
  if (IsEditing()) {
    if (vk == win32::VK_RETURN) {
      EndLabelEdit(true);
    } else if (vk == win32::VK_ESCAPE) {
      EndLabelEdit(false);
    } else if (edit_.Key(vk, win32::GetKeyState(win32::VK_SHIFT) < 0, win32::GetKeyState(win32::VK_CONTROL) < 0) !=
               win32::LineEdit::Result::kIgnored) {
      Redraw();
    }
    return;
  }
  if (vk == VK_F2) {
    if (label_edit_ == tvwAutomatic) StartLabelEdit();
    return;
  }
  const auto& rows = layout_.Rows();
  if (rows.empty()) return;
  NodeRef current = selected_;
  int32_t row = current ? layout_.RowOf(*current) : -1;
  int32_t last = static_cast<int32_t>(rows.size()) - 1;
  auto select_row = [&](int32_t r) {
    r = r < 0 ? 0 : r > last ? last : r;
    NodeRef target = Ref(rows[static_cast<size_t>(r)]);
    if (target == selected_) return;
    SelectByPerson(target);
    NodeClick.Raise(target);
  };
  switch (vk) {
    case win32::VK_UP:
      select_row(row < 0 ? 0 : row - 1);
      break;
    case win32::VK_DOWN:
      select_row(row + 1);
      break;
    case win32::VK_HOME:
      select_row(0);
      break;
    case win32::VK_END:
      select_row(last);
      break;
    case win32::VK_PRIOR:
      select_row(row - layout_.page());
      break;
    case win32::VK_NEXT:
      select_row(row + layout_.page());
      break;
    case win32::VK_LEFT:
      if (!current) break;
      if (current->expanded_ && current->first_child_)
        SetExpanded(*current, false);
      else if (current->parent_)
        select_row(layout_.RowOf(*current->parent_));
      break;
    case win32::VK_RIGHT:
      if (!current || !current->first_child_) break;
      if (!current->expanded_)
        SetExpanded(*current, true);
      else
        select_row(row + 1);
      break;
    case VK_ADD:
      if (current && current->first_child_ && !current->expanded_) SetExpanded(*current, true);
      break;
    case VK_SUBTRACT:
      if (current && current->expanded_) SetExpanded(*current, false);
      break;
    default:
      break;
  }
}

void TreeView::OnChar(char16_t c) {
  if (IsEditing() && edit_.Char(c) != win32::LineEdit::Result::kIgnored) Redraw();
}

void TreeView::OnScroll(int32_t code, int32_t position) {
  int32_t top = layout_.top();
  switch (code) {
    case SB_LINEUP:
      layout_.ScrollTo(top - 1);
      break;
    case SB_LINEDOWN:
      layout_.ScrollTo(top + 1);
      break;
    case SB_PAGEUP:
      layout_.ScrollTo(top - layout_.page());
      break;
    case SB_PAGEDOWN:
      layout_.ScrollTo(top + layout_.page());
      break;
    case SB_THUMBPOSITION:
    case win32::SB_THUMBTRACK:
      layout_.ScrollTo(position);
      break;
    case win32::SB_TOP:
      layout_.ScrollTo(0);
      break;
    case win32::SB_BOTTOM:
      layout_.ScrollTo(static_cast<int32_t>(layout_.Rows().size()));
      break;
    default:
      break;
  }
  UpdateBar();
}

bool TreeView::UpdateBar() {
  win32::RECT client{};
  win32::GetClientRect(client_, &client);
  const int32_t rows = static_cast<int32_t>(layout_.Rows().size()), page = layout_.page();
  const bool shown = rows > page;
  const int32_t width = gdi::GetSystemMetrics(gdi::SM_CXVSCROLL);
  bar_.Place(shown ? win32::RECT{client.right - width, 0, client.right, client.bottom} : win32::RECT{});
  bar_.SetRange(0, std::max(0, rows - 1), page);
  bar_.SetPos(layout_.top());
  return shown;
}

int32_t TreeView::DragOver(const DataRef& data, int32_t allowed, int16_t button, int16_t shift, int32_t x,
                           int32_t y, int16_t state) {
  int32_t effect = allowed;
  OLEDragOver.Raise(data, effect, button, shift, TwipsX(x), TwipsY(y), state);
  drag_effect_ = effect & allowed;
  return drag_effect_;
}

int32_t TreeView::Drop(const DataRef& data, int32_t effect, int16_t button, int16_t shift, int32_t x,
                       int32_t y) {
  OLEDragDrop.Raise(data, effect, button, shift, TwipsX(x), TwipsY(y));
  return effect;
}

int32_t TreeView::DropFromOutside(const DataRef& data, int32_t allowed, int32_t x, int32_t y, int16_t shift) {
  if (!visible_) return vbDropEffectNone;
  int32_t effect = DragOver(data, allowed, vbLeftButton, shift, x, y, vbEnter);
  if (effect == vbDropEffectNone) {
    OLEDragOver.Raise(data, effect, vbLeftButton, shift, TwipsX(x), TwipsY(y), vbLeave);
    return effect;
  }
  return Drop(data, effect, vbLeftButton, shift, x, y);
}

}  // namespace comctl
