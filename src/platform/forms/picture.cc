#include "platform/forms/picture.h"

#include "platform/forms/controls.h"
#include "platform/forms/look.h"
#include "platform/gdi/gdi.h"
#include "platform/win32/window_api.h"
#include "platform/win32/visibility.h"

namespace forms {
namespace {

// A DC over part of the picture, deleted with the scope.
class PartDC {
 public:
  PartDC(const std::shared_ptr<gdi::Surface>& surface, gdi::POINT origin, gdi::RECT clip)
      : dc_(gdi::CreateSurfaceDC(surface, origin, clip)) {}
  ~PartDC() { gdi::DeleteDC(dc_); }
  PartDC(const PartDC&) = delete;
  PartDC& operator=(const PartDC&) = delete;
  gdi::HDC get() const { return dc_; }

 private:
  gdi::HDC dc_;
};

// A window's rectangle in the picture of the window `frame`.
gdi::RECT InFrame(win32::HWND hwnd, const gdi::RECT& frame) {
  gdi::RECT r{};
  win32::GetWindowRect(hwnd, &r);
  gdi::OffsetRect(&r, -frame.left, -frame.top);
  return r;
}

void PaintChildren(Form& form, const Control* container, const std::shared_ptr<gdi::Surface>& surface,
                   const gdi::RECT& frame, const gdi::RECT& clip) {
  for (Control* c : std::vector<Control*>(form.Controls())) {
    if (c->Container() != container || !c->Windowed() || c->hWnd() == win32::HWND{}) continue;
    if (!win32::IsWindowVisible(c->hWnd())) continue;
    const gdi::RECT r = InFrame(c->hWnd(), frame);
    const gdi::RECT inside = gdi::Intersect(r, clip);
    if (gdi::IsEmpty(inside)) continue;
    {
      PartDC dc(surface, {r.left, r.top}, inside);
      c->Paint(dc.get(), {0, 0, r.right - r.left, r.bottom - r.top});
    }
    PaintChildren(form, c, surface, frame, inside);
  }
}

}  // namespace

std::unique_ptr<gdi::Surface> PaintForm(Form& form) {
  if (!form.Loaded()) return nullptr;
  gdi::RECT frame{};
  win32::GetWindowRect(form.hWnd(), &frame);
  const int32_t w = std::max(frame.right - frame.left, 1), h = std::max(frame.bottom - frame.top, 1);
  auto surface = std::make_shared<gdi::Surface>(w, h, gdi::Surface::Format::kColor32);
  {
    PartDC dc(surface, {0, 0}, {0, 0, w, h});
    form.PaintFrame(dc.get());
  }
  const gdi::RECT client = InFrame(form.ClientWindow(), frame);
  {
    PartDC dc(surface, {client.left, client.top}, client);
    FillColor(dc.get(), {0, 0, client.right - client.left, client.bottom - client.top}, ColorOf(form.BackColor()));
    for (Control* c : form.Controls())
      if (auto* line = dynamic_cast<Line*>(c); line != nullptr && c->Container() == nullptr && c->Visible())
        line->DrawIn(dc.get());
  }
  PaintChildren(form, nullptr, surface, frame, client);
  return std::make_unique<gdi::Surface>(*surface);
}

}  // namespace forms
