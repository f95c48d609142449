// Filling, blitting and drawing text into a 1920 × 1080 colour surface,
// against the least any painter must do: memset of the same bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/session/session.h"

namespace {

using namespace gdi;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// A session with a 1920 × 1080 colour bitmap selected into a memory DC.
struct Screen {
  // Members are built in this order and destroyed in reverse, so the session and its scope exist
  // before the constructor body makes its first GDI call and outlast the clean-up in the
  // destructor body.
  session::Session session;
  session::Scope scope{session};
  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ previous;
  Screen() {
    HDC display = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    dc = CreateCompatibleDC(display);
    // Made from the display DC because a new memory DC holds a monochrome bitmap, and a bitmap
    // compatible with that would be monochrome too.
    bitmap = CreateCompatibleBitmap(display, kWidth, kHeight);
    previous = SelectObject(dc, bitmap);
    DeleteDC(display);
  }
  ~Screen() {
    // The bitmap must leave the DC before it is deleted, since GDI does not delete a bitmap that
    // is still selected.
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
};

void BM_MemsetBaseline(benchmark::State& state) {
  std::vector<uint32_t> pixels(static_cast<size_t>(kWidth) * kHeight);
  uint8_t value = 0;
  for (auto _ : state) {
    // The value changes on each pass and wraps from 255 to 0, so successive passes write different
    // bytes.
    std::memset(pixels.data(), ++value, pixels.size() * sizeof(uint32_t));
    benchmark::DoNotOptimize(pixels.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(pixels.size() * 4));
}
BENCHMARK(BM_MemsetBaseline);

void BM_FillRect(benchmark::State& state) {
  Screen s;
  HBRUSH brush = CreateSolidBrush(RGB(10, 36, 106));
  RECT all{0, 0, kWidth, kHeight};
  for (auto _ : state) {
    FillRect(s.dc, &all, brush);
    benchmark::ClobberMemory();
  }
  DeleteObject(brush);
  // Four bytes per pixel gives 8,294,400 bytes a pass, the same count as the memset baseline, so
  // the two rates compare directly.
  state.SetBytesProcessed(state.iterations() * int64_t{kWidth} * kHeight * 4);
}
BENCHMARK(BM_FillRect);

void BM_BitBltSrcCopy(benchmark::State& state) {
  Screen a;
  HDC display = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
  HDC src = CreateCompatibleDC(display);
  HBITMAP src_bitmap = CreateCompatibleBitmap(display, kWidth, kHeight);
  HGDIOBJ old = SelectObject(src, src_bitmap);
  DeleteDC(display);
  for (auto _ : state) {
    BitBlt(a.dc, 0, 0, kWidth, kHeight, src, 0, 0, SRCCOPY);
    benchmark::ClobberMemory();
  }
  // The source handles are released here by hand, while the session inside `a` is still alive; `a`
  // goes last, at the end of the function.
  SelectObject(src, old);
  DeleteObject(src_bitmap);
  DeleteDC(src);
  state.SetBytesProcessed(state.iterations() * int64_t{kWidth} * kHeight * 4);
}
BENCHMARK(BM_BitBltSrcCopy);

void BM_BitBltSrcAndMono(benchmark::State& state) {
  Screen a;
  HDC mono = CreateCompatibleDC(HDC());
  // Compatible with the fresh memory DC, not the display, which makes this bitmap one bit per
  // pixel and the blit a mono-to-colour conversion.
  HBITMAP mono_bitmap = CreateCompatibleBitmap(mono, kWidth, kHeight);
  HGDIOBJ old = SelectObject(mono, mono_bitmap);
  // In that conversion 1 bits take the destination's background colour, so with white SRCAND
  // leaves those pixels as they are.
  SetBkColor(a.dc, RGB(255, 255, 255));
  for (auto _ : state) {
    BitBlt(a.dc, 0, 0, kWidth, kHeight, mono, 0, 0, SRCAND);
    benchmark::ClobberMemory();
  }
  SelectObject(mono, old);
  DeleteObject(mono_bitmap);
  DeleteDC(mono);
  state.SetBytesProcessed(state.iterations() * int64_t{kWidth} * kHeight * 4);
}
BENCHMARK(BM_BitBltSrcAndMono);

// Text over the whole surface: 1080 / line height lines of menu captions.
void TextBench(benchmark::State& state, const char* face) {
  Screen s;
  LOGFONTA lf = MakeLogFont(face, -11);
  HFONT font = CreateFontIndirectA(&lf);
  if (!font) {
    state.SkipWithError(Graphics().last_font_error().c_str());
    return;
  }
  HGDIOBJ old = SelectObject(s.dc, font);
  SetBkMode(s.dc, TRANSPARENT);
  const char* line =
      "&File  Edit  View  Project  Format  Debug  Run  Query  Diagram  Tools  Add-Ins  Window  Help  "
      "Open Project...  Save Project  Make Project1.exe...  Remove Project  Print Setup...";
  RECT probe{0, 0, 0, 0};
  // DT_CALCRECT measures without drawing and returns the height, so the font has to be selected
  // already.
  int line_height = DrawTextA(s.dc, line, -1, &probe, DT_CALCRECT | DT_SINGLELINE);
  int64_t glyphs = 0;
  for (auto _ : state) {
    // Only whole lines are drawn: a height of 13 would give 83 lines, the last from 1066 to 1079.
    for (int y = 0; y + line_height <= kHeight; y += line_height) {
      RECT r{0, y, kWidth, y + line_height};
      DrawTextA(s.dc, line, -1, &r, DT_SINGLELINE);
      // Counts every character of the string, spaces included.
      glyphs += static_cast<int64_t>(std::strlen(line));
    }
    benchmark::ClobberMemory();
  }
  SelectObject(s.dc, old);
  DeleteObject(font);
  state.counters["glyphs/s"] = benchmark::Counter(static_cast<double>(glyphs), benchmark::Counter::kIsRate);
  // Credits the whole surface per pass, not the pixels the glyphs touch, to stay comparable with
  // the fills.
  state.SetBytesProcessed(state.iterations() * int64_t{kWidth} * kHeight * 4);
}

void BM_DrawTextDejaVu(benchmark::State& state) { TextBench(state, "Tahoma"); }
BENCHMARK(BM_DrawTextDejaVu);

void BM_DrawTextBuiltin(benchmark::State& state) { TextBench(state, kBuiltinFontFace); }
BENCHMARK(BM_DrawTextBuiltin);

}  // namespace
