// Measuring and painting every entry of a 200-item menu (icons, checks,
// shortcuts, separators, headers, a disabled item, one selected item with
// the gradient) into one surface, against filling the same rectangles with
// a solid brush (the baseline): the least any painting of them must do.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "addin/popupmenu/nc_metrics.h"
#include "addin/popupmenu/measure_item.h"
#include "addin/popupmenu/paint_item.h"
#include "platform/session/test_environment.h"
#include "platform/gdi/gdi.h"

namespace {

using namespace popupmenu;

// Compares plain fills with real menu drawing on one off-screen surface. Bench sets up the device
// context, font, image list and settings, and Layout turns the items into stacked rectangles. The
// baseline lays out once before its timed loop, whereas the drawing benchmark lays out again in
// every iteration, so measuring is part of its time.
constexpr int kItems = 200;
constexpr int32_t kMenu = 1;

std::vector<tMenuItem> Items() {
  std::vector<tMenuItem> items(kItems);
  for (int i = 0; i < kItems; ++i) {
    tMenuItem& item = items[static_cast<size_t>(i)];
    item.hMenu = kMenu;
    // The last of every ten is a separator and keeps the defaults for its other fields. The
    // conditions below can overlap: item 93 has a shortcut, an icon and a check mark, and is
    // disabled.
    if (i % 10 == 9) {
      item.sCaption = u"-";
      continue;
    }
    item.sCaption = u"Command &number " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26));
    if (i % 20 == 0) item.bHeader = true;
    if (i % 3 == 0) item.sShortcut = u"Ctrl+" + std::u16string(1, static_cast<char16_t>(u'A' + i % 26));
    if (i % 4 == 1) item.lIconIndex = i % 2;
    if (i % 7 == 2) item.bChecked = true;
    if (i % 11 == 5) item.bEnabled = false;
  }
  return items;
}

struct Bench {
  Bench() {
    gdi::HDC display = gdi::CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    dc = gdi::CreateCompatibleDC(display);
    // Made from the display, because a new memory DC holds a monochrome bitmap and a bitmap
    // compatible with that would be monochrome too. The surface is 240 by 4400 pixels.
    bitmap = gdi::CreateCompatibleBitmap(display, 240, kItems * 22);
    gdi::DeleteDC(display);
    kept_bitmap = gdi::SelectObject(dc, bitmap);
    metrics.GetMetrics();
    kept_font = gdi::SelectObject(dc, metrics.FontHandle(MenuFOnt));
    list = gdi::ImageList_Create(16, 16, gdi::ILC_COLOR32 | gdi::ILC_MASK, 2, 1);
    gdi::HBITMAP strip = gdi::CreateCompatibleBitmap(dc, 32, 16);
    gdi::ImageList_AddMasked(list, strip, gdi::RGB(255, 0, 255));
    // The image list has its own copy of the two 16-pixel images, so the strip can go.
    gdi::DeleteObject(strip);
    // The settings point at this object's own metrics, so a Bench must stay where it was built.
    settings.metrics = &metrics;
    settings.image_list = list;
    settings.gradient = true;
  }
  ~Bench() {
    gdi::ImageList_Destroy(list);
    // The original font and bitmap go back first, since GDI does not delete a bitmap that is still
    // selected into a DC.
    gdi::SelectObject(dc, kept_font);
    gdi::SelectObject(dc, kept_bitmap);
    gdi::DeleteObject(bitmap);
    gdi::DeleteDC(dc);
  }
  // The rectangles the items get, stacked.
  std::vector<gdi::RECT> Layout(std::vector<tMenuItem>& items) {
    std::vector<gdi::RECT> rects;
    int32_t top = 0;
    for (size_t i = 0; i < items.size(); ++i) {
      const ItemSize size = MeasureMenuItem(items, i, dc, metrics, 22);
      rects.push_back({0, top, size.width, top + size.height});
      top += size.height;
    }
    return rects;
  }

  // Declared first, so it exists before the constructor's GDI calls and is destroyed after the
  // other members.
  session::TestEnvironment env;
  gdi::HDC dc;
  gdi::HBITMAP bitmap;
  gdi::HGDIOBJ kept_bitmap, kept_font;
  gdi::HIMAGELIST list;
  cNCMetrics metrics;
  DrawSettings settings;
};

void BM_FillMenuRectangles(benchmark::State& state) {
  Bench b;
  std::vector<tMenuItem> items = Items();
  const std::vector<gdi::RECT> rects = b.Layout(items);
  // A system brush belongs to the system and is not deleted here.
  gdi::HBRUSH brush = gdi::GetSysColorBrush(gdi::COLOR_MENU);
  for (auto _ : state) {
    for (const gdi::RECT& r : rects) gdi::FillRect(b.dc, &r, brush);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_FillMenuRectangles);

void BM_MeasureAndDrawMenu(benchmark::State& state) {
  Bench b;
  std::vector<tMenuItem> items = Items();
  int32_t last_disabled = 0;
  for (auto _ : state) {
    const std::vector<gdi::RECT> rects = b.Layout(items);
    for (size_t i = 0; i < items.size(); ++i) {
      const tMenuItem& item = items[i];
      DrawRequest q;
      q.dc = b.dc;
      q.rect = rects[i];
      // Item 42 is an enabled command with the shortcut Ctrl+Q, neither header nor separator.
      q.selected = i == 42;
      // Headers and separators count as disabled even when bEnabled is set, as for item 0, a
      // header.
      q.disabled = !item.bEnabled || item.bHeader || item.IsSeparator();
      q.checked = item.bChecked;
      // DrawMenuItem is given the item's number counted from 1, while MeasureMenuItem takes the
      // index from 0.
      DrawMenuItem(item, static_cast<int32_t>(i + 1), b.settings, q, last_disabled);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_MeasureAndDrawMenu);

}  // namespace
