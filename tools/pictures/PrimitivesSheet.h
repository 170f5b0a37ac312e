// Every drawing primitive side by side, one to a cell with its name under
// it: the picture of docs/primitives.png. The primitives' tests check that
// each draws inside its own cell and leaves the others alone.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "render/ZezOdorDraw.h"
#include "render/ZivEduzAzodGradient.h"

namespace PrimitivesSheet {

// Colour tones for the flat (metro) buttons: a distinct colour per part and state.
inline TColorTones Tones() {
  // From state to state the strong byte rises from AA to DD and the others from 00 to 33, so the
  // twelve colours all differ and a pixel tells which part and state was drawn.
  TColorTones t;
  t.Background = {0x00AA0000, 0x0000AA00, 0x000000AA};
  t.Hover = {0x00BB1111, 0x0011BB11, 0x001111BB};
  t.Selected = {0x00CC2222, 0x0022CC22, 0x002222CC};
  t.Disabled = {0x00DD3333, 0x0033DD33, 0x003333DD};
  return t;
}

// The sheet is 780 by 280 pixels with 24 cells; 17 single items and 5 cells of shapes fill 22 of
// them. Index 24 would fall at y = 280, below the bitmap, so Rows has to grow with the list.
constexpr int CellWidth = 130, CellHeight = 70, Columns = 6, Rows = 4;

// One cell's content. Name is only a pointer, so the text must outlive the item, as string
// literals do. Paint gets the rectangle from Area, not the whole cell.
struct Item {
  const wchar_t* Name;
  std::function<void(TCanvas*, const TRect&)> Paint;
};

// The constructor stores the samples as closures in Items; nothing is drawn until Paint or Picture
// runs them. The error underline's closure keeps the bare parent handle, so that window has to
// live until the last painting.
class TSheet {
 public:
  // parent: a window with the font the error underline measures its text in.
  explicit TSheet(HWND parent) {
    using namespace ZezOdor;
    FFont.SetName(L"Tahoma");
    FFont.SetSize(8);
    // The settings have to be complete before Items is filled, since each gauge closure copies
    // FGauge at that moment and later changes would not reach it.
    FGauge.Level0Color = clLime;
    FGauge.Level0ColorTo = 0x006000;
    FGauge.Level1Color = clYellow;
    FGauge.Level1ColorTo = 0x006060;
    // Colours are written blue, green, red: 0x0080FF is full red with half green, an orange.
    FGauge.Level2Color = 0x0080FF;
    FGauge.Level2ColorTo = 0x004080;
    FGauge.Level3Color = clRed;
    FGauge.Level3ColorTo = clMaroon;
    // The gauge positions below lie on all sides of these two marks: 45 under 50, 65 and 70
    // between them, 90 and 100 above 80.
    FGauge.Level1Perc = 50;
    FGauge.Level2Perc = 80;
    FGauge.BorderColor = clGray;
    FGauge.ShowBorder = true;
    FGauge.BackgroundColor = clWhite;
    FGauge.Font = &FFont;
    FGauge.FontColor = clBlack;
    FGauge.Steps = 32;

    Items = {
        {L"DrawGradient", [](TCanvas* cv, const TRect& r) { ZezOdor::DrawGradient(cv, clNavy, clAqua, 64, r, true); }},
        {L"simple gradient",
         [](TCanvas* cv, const TRect& r) { ZivEduzAzod::DrawGradient(cv, clMaroon, clYellow, 16, r, false); }},
        {L"GradientAt bands",
         [](TCanvas* cv, const TRect& r) {
           // One pen line per pixel column, with its colour worked out anew. LineTo leaves out its
           // end point, so r.Bottom itself is not painted.
           for (int x = r.Left; x < r.Right; ++x) {
             cv->GetPen()->SetColor(GradientAt(clPurple, clLime, r.Left, r.Right, x - r.Left));
             cv->MoveTo(x, r.Top);
             cv->LineTo(x, r.Bottom);
           }
         }},
        {L"DrawVistaGradient",
         [](TCanvas* cv, const TRect& r) {
           DrawVistaGradient(cv, r, 0xFCE6D4, 0xF5C9A4, 0xE8B48A, 0xF7D9C1, true, 0xB07040, false, true);
         }},
        {L"mirror left/right",
         [](TCanvas* cv, const TRect& r) {
           DrawVistaGradient(cv, r, clSilver, clWhite, clWhite, clSilver, false, clGray, true, true);
         }},
        {L"DrawProgressLin",
         [](TCanvas* cv, const TRect& r) {
           cv->GetBrush()->SetColor(clWhite);
           DrawProgressLin(cv, Rect(r.Left + 2, r.Top + 10, r.Right - 2, r.Top + 30), 0x00C000, clWhite, clWhite,
                           clBlack, 60, 0, 0, 0, 100, L"", clGray, false);
           DrawProgressLin(cv, Rect(r.Left + 2, r.Top + 36, r.Right - 2, r.Top + 52), clNavy, clWhite, 0xF0F0F0,
                           clNavy, 25, 0, 0, 0, 200, L"%d of 200", clNone, false);
         }},
        {L"DrawProgressPie",
         [](TCanvas* cv, const TRect& r) {
           cv->GetBrush()->SetColor(clWhite);
           DrawProgressPie(cv, Rect(r.Left + 10, r.Top + 5, r.Left + 55, r.Top + 50), clRed, 35, false);
           cv->GetBrush()->SetColor(clWhite);
           DrawProgressPie(cv, Rect(r.Left + 62, r.Top + 5, r.Left + 107, r.Top + 50), clBlue, 80, false);
         }},
        {L"DrawRangeIndicator",
         [](TCanvas* cv, const TRect& r) {
           cv->GetFont()->SetColor(clBlack);
           DrawRangeIndicator(cv, Rect(r.Left, r.Top + 5, r.Right, r.Top + 25), -40, 100, true, clRed, clGreen);
           DrawRangeIndicator(cv, Rect(r.Left, r.Top + 30, r.Right, r.Top + 50), 70, 100, true, clRed, clLime);
         }},
        HorizontalGauge(L"gauge stacked", 90, [](TGaugeSettings& g) {
          g.Stacked = true;
          g.ShowPercentage = true;
        }),
        HorizontalGauge(L"gauge blocks", 65, [](TGaugeSettings& g) { g.CompletionSmooth = false; }),
        HorizontalGauge(L"gauge gradient", 45, [](TGaugeSettings& g) {
          g.CompletionSmooth = true;
          g.ShowGradient = true;
        }),
        {L"gauge vertical",
         [g = FGauge](TCanvas* cv, const TRect& r) mutable {
           g.Orientation = goVertical;
           g.Stacked = true;
           g.ShowGradient = true;
           DrawGauge(cv, Rect(r.Left + 10, r.Top + 2, r.Left + 30, r.Bottom - 16), 100, g);
           g.Stacked = false;
           g.ShowGradient = false;
           g.CompletionSmooth = false;
           DrawGauge(cv, Rect(r.Left + 40, r.Top + 2, r.Left + 60, r.Bottom - 16), 70, g);
         }},
        {L"DrawTriangle",
         [](TCanvas* cv, const TRect& r) { DrawTriangle(cv, r.Left + 60, r.Top + 25, clNavy); }},
        {L"DrawErrorLines",
         [parent](TCanvas* cv, const TRect& r) {
           cv->GetFont()->SetColor(clBlack);
           cv->GetBrush()->SetStyle(bsClear);
           HDC dc = cv->GetHandle();
           // The text is drawn in the font that FontWindow gives its window, so that the
           // underline, measured there, fits the letters.
           HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
           SetBkMode(dc, TRANSPARENT);
           TextOutW(dc, r.Left + 4, r.Top + 12, L"Value 12x4", 10);
           // The device context is the canvas's, so its previous font goes back in before anything
           // else draws.
           SelectObject(dc, old);
           DrawErrorLines(parent, cv, L"Value 12x4", Rect(r.Left + 3, r.Top + 12, r.Right, r.Top + 30), 12, 6, 4);
         }},
        {L"combo buttons",
         [tones = Tones()](TCanvas* cv, const TRect& r) {
           const TControlDrawStyle styles[] = {cdsClassic, cdsFlat, cdsMetro};
           // The buttons grow with i, 60, 80 and 100 pixels wide, and only the metro one, i = 2,
           // is drawn in the hover state.
           for (int i = 0; i < 3; ++i)
             DrawComboButton(cv, nullptr, Rect(r.Left, r.Top + 2 + i * 20, r.Left + 60 + i * 20, r.Top + 21 + i * 20),
                             styles[i], i == 2 ? csHover : csNormal, tones, 1.0f);
         }},
        {L"push buttons",
         [tones = Tones()](TCanvas* cv, const TRect& r) {
           cv->GetFont()->SetColor(clBlack);
           DrawButton(cv, nullptr, Rect(r.Left + 2, r.Top + 2, r.Left + 60, r.Top + 24), cdsClassic, csNormal, tones,
                      true, L"&OK");
           DrawButton(cv, nullptr, Rect(r.Left + 64, r.Top + 2, r.Right - 4, r.Top + 24), cdsFlat, csDown, tones,
                      false, L"Flat");
           // The font colour stays in the canvas until changed: white for this caption, black
           // again for the next.
           cv->GetFont()->SetColor(clWhite);
           DrawButton(cv, nullptr, Rect(r.Left + 2, r.Top + 28, r.Left + 60, r.Top + 50), cdsMetro, csNormal, tones,
                      false, L"Metro");
           cv->GetFont()->SetColor(clBlack);
           DrawButton(cv, nullptr, Rect(r.Left + 64, r.Top + 28, r.Right - 4, r.Top + 50), cdsClassic, csDisabled,
                      tones, false, L"Off");
         }},
        {L"spin buttons",
         [tones = Tones()](TCanvas* cv, const TRect& r) {
           const TControlDrawStyle styles[] = {cdsClassic, cdsFlat, cdsMetro};
           for (int i = 0; i < 3; ++i)
             DrawSpinButtons(cv, nullptr, Rect(r.Left, r.Top + 8, r.Left + 40 + i * 30, r.Top + 40), styles[i],
                             csNormal, tones);
         }},
      };
      // The 19 shapes, four to a cell.
    for (int first = 0; first <= int(csHalfStar); first += 4) {
      // first is captured by value because the closure runs after the loop has ended. The last
      // cell starts at shape 16 and draws 16, 17 and 18, where the inner condition stops it.
      Items.push_back({L"DrawShape", [first](TCanvas* cv, const TRect& r) {
                         for (int k = 0; k < 4 && first + k <= int(csHalfStar); ++k)
                           DrawShape(cv, r.Left + 4 + k * 31, r.Top + 8, 26, 26, static_cast<TCellShape>(first + k),
                                     first + k == int(csStar) || first + k == int(csHalfStar) ? clYellow : 0xFFC080,
                                     clNavy);
                       }});
    }
  }

  // FGauge.Font and its copies in the closures point at this object's FFont; a copied sheet would
  // still refer to the font of the first.
  TSheet(const TSheet&) = delete;
  TSheet& operator=(const TSheet&) = delete;

  std::vector<Item> Items;

  // The cell of item i and the rectangle it paints into (its name goes below).
  // A horizontal gauge of the sheet's settings, changed by tweak.
  Item HorizontalGauge(const wchar_t* name, int position, void (*tweak)(TGaugeSettings&)) const {
    // tweak is a plain function pointer, so a lambda passed for it may not capture. It runs at
    // every painting on the closure's kept copy, so it should only set fixed values, as the ones
    // here do.
    return {name, [g = FGauge, position, tweak](TCanvas* cv, const TRect& r) mutable {
              tweak(g);
              ZezOdor::DrawGauge(cv, Rect(r.Left + 2, r.Top + 15, r.Right - 2, r.Top + 35), position, g);
            }};
  }

  static TRect Cell(size_t i) {
    // Cells run row by row from the left: item 8 has column 2 and row 1, so its cell starts at
    // 260, 70.
    const int x = int(i % Columns) * CellWidth, y = int(i / Columns) * CellHeight;
    return Rect(x, y, x + CellWidth, y + CellHeight);
  }
  static TRect Area(size_t i) {
    const TRect c = Cell(i);
    // Leaves 122 by 52 pixels; the name goes into the 14 at the bottom.
    return Rect(c.Left + 4, c.Top + 4, c.Right - 4, c.Bottom - 14);
  }

  // Paints item i into its cell of c, with its name.
  void Paint(TCanvas* c, size_t i) const {
    // i is not checked and must be below Items.size(). The item may leave any font or brush in the
    // canvas, so the name's settings are all made after it.
    Items[i].Paint(c, Area(i));
    const TRect cell = Cell(i);
    c->GetBrush()->SetStyle(bsClear);
    c->GetFont()->SetName(L"Tahoma");
    c->GetFont()->SetSize(8);
    c->GetFont()->SetColor(clGray);
    c->GetFont()->SetStyle(TFontStyles{});
    c->GetFont()->SetOrientation(0);
    c->TextOut(cell.Left + 4, cell.Bottom - 14, Items[i].Name);
    // The next item paints on the same canvas and would otherwise start with a clear brush.
    c->GetBrush()->SetStyle(bsSolid);
  }

  // The whole sheet on white.
  std::unique_ptr<TBitmap> Picture() const {
    auto sheet = std::make_unique<TBitmap>(CellWidth * Columns, CellHeight * Rows);
    sheet->GetCanvas()->GetBrush()->SetColor(clWhite);
    sheet->GetCanvas()->FillRect(Rect(0, 0, CellWidth * Columns, CellHeight * Rows));
    for (size_t i = 0; i < Items.size(); ++i) Paint(sheet->GetCanvas(), i);
    return sheet;
  }

 private:
  // Gauge settings refer to this font by address, so it has to live as long as the closures are
  // used.
  TFont FFont;
  TGaugeSettings FGauge;
};

// A hidden window with the dialog font, for the error underline.
inline HWND FontWindow() {
  // Without WS_VISIBLE the window is created hidden. The caller has to destroy it, after the last
  // painting that uses it.
  HWND w = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 300, 40, nullptr, nullptr, GetModuleHandleW(nullptr),
                           nullptr);
  SendMessageW(w, WM_SETFONT, WPARAM(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
  return w;
}

}  // namespace PrimitivesSheet
