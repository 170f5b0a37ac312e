// Painting a library grid into a memory bitmap and reading its pixels.
#pragma once

#include <algorithm>
#include <map>
#include <memory>

#include "grid/model/CellGraphic.h"
#include <vector>

#include "grid/model/ZevIror.h"
#include "vcl/Forms.h"

namespace GridPaintTest {

// A 32-bit top-down DIB with a memory DC.
class TDib {
 public:
  TDib(int w, int h) : W(w), H(h) {
    HDC screen = GetDC(nullptr);
    DC = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    Bmp = CreateDIBSection(DC, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&Bits), nullptr, 0);
    Old = SelectObject(DC, Bmp);
  }
  ~TDib() {
    SelectObject(DC, Old);
    DeleteObject(Bmp);
    DeleteDC(DC);
  }
  TDib(const TDib&) = delete;
  TDib& operator=(const TDib&) = delete;

  void Fill(TColor c) {
    GdiFlush();
    const uint32_t v = Pack(c);
    for (int i = 0; i < W * H; ++i) Bits[i] = v;
  }
  // The pixel as a platform colour (red in the low byte); clNone outside.
  TColor At(int x, int y) const {
    if (x < 0 || y < 0 || x >= W || y >= H) return clNone;
    GdiFlush();
    const uint32_t v = Bits[y * W + x] & 0xFFFFFF;
    return TColor(((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF));
  }
  // How many pixels of r have colour c.
  int Count(const TRect& r, TColor c) const {
    int n = 0;
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right; ++x) n += At(x, y) == c;
    return n;
  }
  // Pixels of r that differ from c.
  int CountOther(const TRect& r, TColor c) const { return r.Width() * r.Height() - Count(r, c); }

  // The smallest rectangle holding every pixel of r that differs from c
  // (empty when there is none).
  TRect Ink(const TRect& r, TColor c) const {
    TRect b(r.Right, r.Bottom, r.Left, r.Top);
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right; ++x)
        if (At(x, y) != c) {
          b.Left = std::min<LONG>(b.Left, x);
          b.Top = std::min<LONG>(b.Top, y);
          b.Right = std::max<LONG>(b.Right, x + 1);
          b.Bottom = std::max<LONG>(b.Bottom, y + 1);
        }
    return b.Left < b.Right ? b : TRect();
  }

  static uint32_t Pack(TColor c) {
    const uint32_t v = uint32_t(ColorToRGB(c));
    return ((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF);
  }

  int W, H;
  HDC DC;
  HBITMAP Bmp;
  HGDIOBJ Old;
  uint32_t* Bits = nullptr;
};

// A w x h bitmap in Outer with the rectangle Inner in InnerColor.
inline std::unique_ptr<TBitmap> TwoColours(int w, int h, TColor Outer, const TRect& Inner, TColor InnerColor) {
  auto b = std::make_unique<TBitmap>();
  b->SetPixelFormat(pf24bit);
  b->SetSize(w, h);
  TCanvas* cv = b->GetCanvas();
  cv->GetBrush()->SetColor(Outer);
  cv->FillRect(TRect(0, 0, w, h));
  cv->GetBrush()->SetColor(InnerColor);
  cv->FillRect(Inner);
  return b;
}

// A grid on a form, without border and scroll bars, of the given size, with
// cells of one size: 5 columns x 10 rows, 1 fixed row and column.
template <class G = TZorOdudazEviv>
struct TGridOn {
  explicit TGridOn(int w = 400, int h = 260) : Dib(w, h) {
    Form = new TForm(nullptr);
    Form->SetBounds(0, 0, w + 40, h + 60);
    Grid = new G(Form);
    Grid->SetParent(Form);
    Grid->SetBorderStyle(bsNone);
    Grid->SetScrollBars(ssNone);
    Grid->SetBounds(0, 0, w, h);
    Grid->SetDefaultColWidth(60);
    Grid->SetDefaultRowHeight(20);
    Grid->HandleNeeded();
  }
  ~TGridOn() { delete Form; }

  // Paints the whole grid into the bitmap (first filled with Background).
  const TDib& Paint(TColor Background = 0x00FF00FF) {
    Dib.Fill(Background);
    Grid->PaintTo(Dib.DC, 0, 0);
    return Dib;
  }
  TRect Cell(int c, int r) { return Grid->CellRect(c, r); }
  // The platform's rectangle of one cell, merged or not.
  TRect PlainCell(int c, int r) { return static_cast<TCustomGrid*>(Grid)->CellRect(c, r); }

  TForm* Form;
  G* Grid;
  TDib Dib;
};
using TGridOnForm = TGridOn<>;

}  // namespace GridPaintTest

namespace GridPaintTest {

// A grid that counts the content paints of its cells and lets a test set
// the row under the mouse.
class TProbeGrid : public TZorOdudazEviv {
 public:
  explicit TProbeGrid(TComponent* AOwner) : TZorOdudazEviv(AOwner) {}
  void DrawGridCell(TCanvas* Canvas, Integer ACol, Integer ARow, TRect ARect, TGridDrawState AState) override {
    ++Painted[{ACol, ARow}];
    LastRect[{ACol, ARow}] = ARect;
    TZorOdudazEviv::DrawGridCell(Canvas, ACol, ARow, ARect, AState);
  }
  void SetHoverRowIdx(Integer r) { FHoverRowIdx = r; }
  std::map<std::pair<int, int>, int> Painted;
  std::map<std::pair<int, int>, TRect> LastRect;
};

// A probe grid with plain colours that are easy to tell apart: white cells,
// the current cell and the selection on the last cell.
struct TPlainGrid : TGridOn<TProbeGrid> {
  explicit TPlainGrid(int w = 400, int h = 260) : TGridOn<TProbeGrid>(w, h) {
    Grid->SetLook(glStandard);
    Grid->SetColor(clWhite);
    Grid->SetGridLineColor(kLine);
    Grid->SetGridFixedLineColor(kFixedLine);
    Grid->SetFixedColor(kFixed);
    Grid->SetSelectionColor(kSelection);
    Grid->SetCol(4);
    Grid->SetRow(9);
  }
  static constexpr TColor kLine = 0x0000FF, kFixedLine = 0x00FF00, kFixed = 0x808000, kSelection = 0xFF0000;
};

}  // namespace GridPaintTest
