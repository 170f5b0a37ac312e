// The colour cube (127 hexagonal cells) and the spectrum panel of the colour
// picker.
#include <cmath>

#include "dropdowns/ZuvColorSelector.h"
#include "vcl/ExtCtrlsPanels.h"
#include "vcl/Forms.h"
#include "vcl/SysUtils.h"

// ---- Cube ------------------------------------------------------------------------------------

namespace {
// Colours are listed cell by cell, row by row from the top: 7 + 8 + ... + 13 + ... + 8 + 7 = 127
// entries. The table starts at 0 but cells are numbered from 1, so cell i takes entry i - 1. A
// TColor holds blue, green, red from high to low byte: the first entry, 0x663300, is red 0, green
// 51, blue 102.
const TColor kCubeColors[TZuvColorCubePanel::CellCount] = {
    0x663300, 0x996633, 0xCC6633, 0x993300, 0x990000, 0xCC0000, 0x660000,
    0x666600, 0x996600, 0xCC9900, 0xCC6600, 0xCC3300, 0xFF0000, 0xFF3333, 0x993333,
    0x808000, 0x999900, 0xCCCC33, 0xFFCC00, 0xFF9900, 0xFF6600, 0xFF6633, 0xCC3333, 0x996666,
    0x669933, 0x99CC00, 0xCCFF00, 0xFFFF00, 0xFFCC33, 0xFF9933, 0xFF9966, 0xFF6666, 0xFF0066, 0xCC0066,
    0x339933, 0x66CC00, 0x99FF00, 0xCCFF66, 0xFFFF66, 0xFFCC66, 0xFFCC99, 0xFF9999, 0xFF6699, 0xFF3399, 0xFF0099,
    0x006600, 0x00CC00, 0x00FF00, 0x99FF66, 0xCCFF99, 0xFFFFCC, 0xFFECCC, 0xFFCCCC, 0xFF99CC, 0xFF66CC, 0xFF00CC,
    0xCC0099,
    0x003300, 0x008000, 0x33CC33, 0x66FF66, 0x99FF99, 0xCCFFCC, 0xFFFFFF, 0xFFCCFF, 0xFF99FF, 0xFF66FF, 0xFF00FF,
    0xCC00CC, 0x660066,
    0x006633, 0x009900, 0x33FF66, 0x66FF99, 0x99FFCC, 0xCCFFFF, 0xCCCCFF, 0xCC99FF, 0xCC66FF, 0xCC33FF, 0x9900CC,
    0x800080,
    0x003333, 0x009966, 0x33FF99, 0x66FFCC, 0x99FFFF, 0x99CCFF, 0x9999FF, 0x9966FF, 0x9933FF, 0x9933CC, 0x990099,
    0x336666, 0x00CC99, 0x33FFCC, 0x66FFFF, 0x66CCFF, 0x6699FF, 0x807CFF, 0x6600FF, 0x9300D6, 0x663399,
    0x008080, 0x00CCCC, 0x00FFFF, 0x00CCFF, 0x3399FF, 0x0066FF, 0x5050FF, 0x6600CC, 0x330066,
    0x336699, 0x0099CC, 0x0099FF, 0x0066CC, 0x0033FF, 0x0000FF, 0x0000CC, 0x330099,
    0x003366, 0x006699, 0x0033CC, 0x003399, 0x000099, 0x000080, 0x2100A5,
};
}  // namespace

// Both indexes are set to -1, which no cell has. The hint flag goes through its setter so that the
// inherited ShowHint is switched on with it.
TZuvColorCubePanel::TZuvColorCubePanel(TComponent* AOwner) : TZuvCustomColorSelectorPanel(AOwner) {
  FSelectedColor = clNone;
  FHotIndex = FSelectedIndex = -1;
  Initialize();
  SetShowRGBHint(true);
}

void TZuvColorCubePanel::Initialize() {
  // X is half a cell's width and Y a quarter of its height, so a hexagon measures 12 by 12 pixels.
  // DrawHexagon and PtInCell rely on this meaning.
  FCubeSize = TPoint(6, 3);
  Integer i = 1;
  for (Integer j = 1; j <= 13; ++j) {
    // Rows grow from 7 cells to 13 in row 7 and shrink again: row 8 has 20 - 8 = 12 cells, row 13
    // has 7.
    const Integer n = j <= 7 ? j + 6 : 20 - j;
    // A row starts half a cell further left than the one above until row 7 (55, 49, ... 19), then
    // moves right again (25 in row 8, 55 in row 13). This sets the cells of one row between those
    // of the next.
    const Integer x0 = j <= 7 ? 55 - 6 * (j - 1) : 19 + 6 * (j - 7);
    const Integer y = 20 + 10 * (j - 1);
    for (Integer k = 0; k < n; ++k, ++i) {
      // i runs on across the rows, so it ends at 127 and the index alone identifies a cell. Slot 0
      // is not filled here.
      FCells[i].P = TPoint(x0 + 2 * FCubeSize.X * k, y);
      FCells[i].Color = kCubeColors[i - 1];
    }
  }
}

void TZuvColorCubePanel::SetPanelSize() { SetBounds(GetLeft(), GetTop(), 182, 160); }

// The cell centres are fixed by Initialize, so a new layout needs just the panel size and a
// cleared hot cell.
void TZuvColorCubePanel::SetItemsPosition() {
  FHotIndex = -1;
  SetPanelSize();
}

void TZuvColorCubePanel::SetShowRGBHint(bool Value) {
  FShowRGBHint = Value;
  SetShowHint(Value);
}

// A valid index is taken as it is, without comparing the cell's colour with clr. Otherwise the
// colour is searched and the first match wins: with the built-in table, 0xFFFFFF and index -1
// select cell 64. A colour outside the cube is still kept in FSelectedColor, with no cell marked.
void TZuvColorCubePanel::SetSelectedIndexAndColor(TColor clr, Integer index) {
  FSelectedColor = clr;
  if (ValidCell(index)) {
    FSelectedIndex = index;
    return;
  }
  FSelectedIndex = -1;
  for (Integer i = 1; i <= CellCount; ++i)
    if (FCells[i].Color == clr) {
      FSelectedIndex = i;
      break;
    }
}

TColor TZuvColorCubePanel::GetCubeCellColor(Integer i) const { return ValidCell(i) ? FCells[i].Color : clNone; }

void TZuvColorCubePanel::SetCubeCellColor(Integer i, TColor Value) {
  if (ValidCell(i)) FCells[i].Color = Value;
}

TPoint TZuvColorCubePanel::GetCubeCellCenter(Integer i) const { return ValidCell(i) ? FCells[i].P : TPoint(-1, -1); }

// The hit area is a circle of radius 6 around the centre, compared in squares to avoid a root. An
// offset of (5, 3) gives 34 <= 36 and hits; the hexagon's corner at (6, 3) gives 45 and misses.
bool TZuvColorCubePanel::PtInCell(Integer Index, const TPoint& P) {
  if (!ValidCell(Index)) return false;
  const LONG dx = FCells[Index].P.X - P.X, dy = FCells[Index].P.Y - P.Y;
  return dx * dx + dy * dy <= FCubeSize.X * FCubeSize.X;
}

Integer TZuvColorCubePanel::IndexOfCellAt(Integer X, Integer Y) {
  for (Integer i = 1; i <= CellCount; ++i)
    if (PtInCell(i, TPoint(X, Y))) return i;
  return -1;
}

// The six corners run clockwise from the upper left. The sides are upright between -Y and +Y, and
// the tips lie at -2Y and +2Y.
void TZuvColorCubePanel::DrawHexagon(TCanvas* aCanvas, const TPoint& P, Integer X, Integer Y) {
  aCanvas->Polygon({TPoint(P.X - X, P.Y - Y), TPoint(P.X, P.Y - 2 * Y), TPoint(P.X + X, P.Y - Y),
                    TPoint(P.X + X, P.Y + Y), TPoint(P.X, P.Y + 2 * Y), TPoint(P.X - X, P.Y + Y)});
}

void TZuvColorCubePanel::DrawColorCube(Integer i) {
  // Paint lends its canvas through FPaintCanvas; mouse handlers redraw single cells straight on
  // the panel's canvas.
  TCanvas* c = FPaintCanvas ? FPaintCanvas : GetCanvas();
  c->GetPen()->SetColor(FCells[i].Color);
  c->GetBrush()->SetStyle(bsSolid);
  c->GetBrush()->SetColor(FCells[i].Color);
  DrawHexagon(c, FCells[i].P, FCubeSize.X, FCubeSize.Y);
  // The frames come after the fill, which would cover them. The selected frame is drawn last, so a
  // cell that is both hot and selected shows black.
  if (i == FHotIndex) DrawHotBorder();
  if (i == FSelectedIndex) DrawSelectedBorder();
}

void TZuvColorCubePanel::DrawFrame(Integer i, TColor Outer) {
  if (!ValidCell(i)) return;
  TCanvas* c = FPaintCanvas ? FPaintCanvas : GetCanvas();
  // A clear brush keeps the cell's colour visible inside the frame. Both outlines stay within the
  // hexagon, so filling the cell again wipes them out.
  c->GetBrush()->SetStyle(bsClear);
  c->GetPen()->SetColor(Outer);
  DrawHexagon(c, FCells[i].P, FCubeSize.X - 1, FCubeSize.Y);
  c->GetPen()->SetColor(clWhite);
  DrawHexagon(c, FCells[i].P, FCubeSize.X - 2, FCubeSize.Y - 1);
}

void TZuvColorCubePanel::DrawHotBorder() { DrawFrame(FHotIndex, clRed); }

void TZuvColorCubePanel::DrawSelectedBorder() { DrawFrame(FSelectedIndex, clBlack); }

void TZuvColorCubePanel::DrawAllColorCube() {
  for (Integer i = 1; i <= CellCount; ++i) DrawColorCube(i);
}

void TZuvColorCubePanel::Paint() {
  TZuvCustomColorSelectorPanel::Paint();
  // The borrowed canvas is valid just for this call and is dropped afterwards, so later mouse
  // redraws fetch the canvas anew.
  FPaintCanvas = GetCanvas();
  DrawAllColorCube();
  FPaintCanvas = nullptr;
}

void TZuvColorCubePanel::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  TZuvCustomColorSelectorPanel::MouseMove(Shift, X, Y);
  const Integer i = IndexOfCellAt(X, Y);
  // Between cells the hot cell keeps its frame and index; the hint is emptied and taken down.
  if (i < 0) {
    if (FShowRGBHint) {
      SetHint(UnicodeString());
      Application->CancelHint();
    }
    return;
  }
  if (i == FHotIndex) return;
  const Integer old = FHotIndex;
  // The old cell is redrawn while no cell is hot, or DrawColorCube would give it the red frame
  // again. The new index must be set before the new cell is drawn, for the opposite reason.
  FHotIndex = -1;
  if (HandleAllocated()) {
    if (ValidCell(old)) DrawColorCube(old);
    FHotIndex = i;
    DrawColorCube(i);
  }
  FHotIndex = i;
  if (FShowRGBHint) {
    // ColorToRGB resolves system colours first. The low byte is red: 0x0066FF reads as Red: 255,
    // Green: 102, Blue: 0.
    const uint32_t c = uint32_t(ColorToRGB(FCells[i].Color));
    SetHint(Format(L"Red: %d,  Green: %d,  Blue: %d",
                   {Integer(c & 0xFF), Integer((c >> 8) & 0xFF), Integer((c >> 16) & 0xFF)}));
    Application->CancelHint();
  }
}

void TZuvColorCubePanel::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TZuvCustomColorSelectorPanel::MouseDown(Button, Shift, X, Y);
  const Integer i = IndexOfCellAt(X, Y);
  if (!ValidCell(i)) return;
  const Integer old = FSelectedIndex;
  // The selection is cleared before the old cell is redrawn, so that its black frame disappears.
  FSelectedIndex = -1;
  if (ValidCell(old) && HandleAllocated()) DrawColorCube(old);
  // The index is passed along with the colour so that the clicked cell is marked even if another
  // cell has the same colour.
  SetSelectedIndexAndColor(FCells[i].Color, i);
  if (HandleAllocated()) DrawColorCube(i);
  if (OnSelect) OnSelect(this);
}

// The press chooses and the release asks to hide, also when the pointer is then between cells.
void TZuvColorCubePanel::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TZuvCustomColorSelectorPanel::MouseUp(Button, Shift, X, Y);
  ShouldHide();
}

// ---- Spectrum ------------------------------------------------------------------------------

namespace {
// The pointer of the spectrum: a small ring around a see-through centre.
HCURSOR SpectrumCursor() {
  // The handle is made once and shared by later calls. If creation fails it stays null, and the
  // next call tries again.
  static HCURSOR cursor = nullptr;
  if (cursor) return cursor;
  const int w = GetSystemMetrics(SM_CXCURSOR), h = GetSystemMetrics(SM_CYCURSOR);
  const int stride = (w + 7) / 8;
  // An AND bit of 1 with an XOR bit of 0 leaves the screen as it is; clearing the AND bit paints
  // black. The masks therefore start fully transparent.
  std::vector<BYTE> andMask(size_t(stride * h), 0xFF), xorMask(size_t(stride * h), 0x00);
  const int c = 7;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int d2 = (x - c) * (x - c) + (y - c) * (y - c);
      // The ring covers squared distances 16 to 30, a radius of about 4 to 5.5 pixels. At x = 11,
      // y = 7 the distance is 16, and bit 0x80 >> 3 of the row's second byte is cleared.
      if (d2 >= 16 && d2 <= 30) andMask[size_t(y * stride + x / 8)] &= BYTE(~(0x80 >> (x % 8)));
    }
  cursor = CreateCursor(GetModuleHandleW(nullptr), c, c, w, h, andMask.data(), xorMask.data());
  return cursor;
}
}  // namespace

void TZuvColorSpectrumPanel::PaintSpectrum(TBitmap* Bitmap) {
  // The format must be 24 bits before the rows are written, since the loop below stores three
  // bytes a pixel.
  Bitmap->SetPixelFormat(pf24bit);
  Bitmap->SetSize(128, 128);
  for (Integer y = 0; y < 128; ++y) {
    auto* row = static_cast<Byte*>(Bitmap->GetScanLine(y));
    for (Integer x = 0; x < 128; ++x) {
      // Hue from red through yellow, green, cyan, blue and magenta to red.
      const double h = x * 6.0 / 128;
      // The 128 columns are split into six hue sectors. Column 32 gives h = 1.5: sector 1, f =
      // 0.5, so red 0.5, green 1, blue 0. The last column gives 5.95, so the default case handles
      // sector 5.
      const Integer sector = Integer(h);
      const double f = h - sector;
      double rgb[3];
      switch (sector) {
        case 0: rgb[0] = 1, rgb[1] = f, rgb[2] = 0; break;
        case 1: rgb[0] = 1 - f, rgb[1] = 1, rgb[2] = 0; break;
        case 2: rgb[0] = 0, rgb[1] = 1, rgb[2] = f; break;
        case 3: rgb[0] = 0, rgb[1] = 1 - f, rgb[2] = 1; break;
        case 4: rgb[0] = f, rgb[1] = 0, rgb[2] = 1; break;
        default: rgb[0] = 1, rgb[1] = 0, rgb[2] = 1 - f; break;
      }
      Byte out[3];
      for (int k = 0; k < 3; ++k) {
        const double pure = 255 * rgb[k];
        // The upper half fades from white to the pure hue at row 64, the lower half from there to
        // black at row 127. A component of 0 at row 32 becomes 255 - 127.5 = 127.5, rounded to
        // 128.
        const double v = y <= 64 ? 255 + (pure - 255) * y / 64.0 : pure * (1 - (y - 64) / 63.0);
        out[k] = Byte(std::lround(std::clamp(v, 0.0, 255.0)));
      }
      // A 24-bit bitmap row stores blue first, then green, then red.
      row[3 * x] = out[2];
      row[3 * x + 1] = out[1];
      row[3 * x + 2] = out[0];
    }
  }
  Bitmap->SetModified(true);
}

TZuvColorSpectrumPanel::TZuvColorSpectrumPanel(TComponent* AOwner) : TZuvCustomColorSelectorPanel(AOwner) {
  FImage = new TImage(this);
  FImage->SetParent(this);
  FImage->SetBounds(0, 0, 128, 128);
  {
    TBitmap spectrum;
    PaintSpectrum(&spectrum);
    FImage->GetPicture()->SetBitmap(&spectrum);
  }
  // The image receives the mouse over the spectrum instead of the panel, so its events are led
  // back here. Their coordinates count from the image's corner.
  FImage->OnMouseMove = [this](TObject* s, TShiftState sh, Integer x, Integer y) { SpectrumImageMouseMove(s, sh, x, y); };
  FImage->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, Integer x, Integer y) {
    SpectrumImageMouseDown(s, b, sh, x, y);
  };
  FImage->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, Integer x, Integer y) {
    SpectrumImageMouseUp(s, b, sh, x, y);
  };
  FHotColor = clNone;
  FSelectedColor = clWhite;
  // The cursor has to be registered under its number before the image can use that number.
  Screen->SetCursors(crSpectrumPointer, SpectrumCursor());
  FImage->SetCursor(crSpectrumPointer);
}

TZuvColorSpectrumPanel::~TZuvColorSpectrumPanel() {
  // The handlers capture this, and the image, owned by the panel, outlives this destructor's body.
  // They are removed so that none runs on a half-destroyed panel.
  if (FImage) {
    FImage->OnMouseMove = nullptr;
    FImage->OnMouseDown = nullptr;
    FImage->OnMouseUp = nullptr;
  }
  DestroyingWindowed();
}

void TZuvColorSpectrumPanel::SetPanelSize() { SetBounds(GetLeft(), GetTop(), 150, 174); }

void TZuvColorSpectrumPanel::SetItemsPosition() {
  // The size comes first because the image is centred in the panel's width: (150 - 128) / 2 = 11.
  // The selected box then spans x 10 to 73 and the hot box 77 to 140, both y 146 to 166.
  SetPanelSize();
  FImage->SetLeft((GetWidth() - FImage->GetWidth()) / 2);
  FImage->SetTop(10);
  const Integer l = FImage->GetLeft(), t = FImage->GetTop(), w = FImage->GetWidth(), h = FImage->GetHeight();
  FSelectedRect = TRect(l - 1, t + h + 8, l + w / 2 - 2, t + h + 28);
  FHotRect = TRect(FSelectedRect.Right + 4, FSelectedRect.Top, l + w + 1, FSelectedRect.Bottom);
  FHotColor = clNone;
  Invalidate();
}

void TZuvColorSpectrumPanel::DrawBox(TCanvas* Canvas, const TRect& R, TColor Colour) {
  Canvas->GetPen()->SetColor(0x808080);
  Canvas->GetBrush()->SetStyle(bsClear);
  // The grey outline lies one pixel outside R; the rectangle drawn last adds a white border inside
  // it and the fill. clNone gives a box without fill.
  Canvas->Rectangle(R.Left - 1, R.Top - 1, R.Right + 1, R.Bottom + 1);
  Canvas->GetPen()->SetColor(clWhite);
  if (Colour == clNone) {
    Canvas->GetBrush()->SetStyle(bsClear);
  } else {
    Canvas->GetBrush()->SetStyle(bsSolid);
    Canvas->GetBrush()->SetColor(Colour);
  }
  Canvas->Rectangle(R);
}

void TZuvColorSpectrumPanel::DrawSelectedRect(TCanvas* Canvas) { DrawBox(Canvas, FSelectedRect, FSelectedColor); }

void TZuvColorSpectrumPanel::DrawHotRect(TCanvas* Canvas) { DrawBox(Canvas, FHotRect, FHotColor); }

void TZuvColorSpectrumPanel::Paint() {
  TZuvCustomColorSelectorPanel::Paint();
  TCanvas* c = GetCanvas();
  const Integer l = FImage->GetLeft(), t = FImage->GetTop(), w = FImage->GetWidth(), h = FImage->GetHeight();
  c->GetBrush()->SetStyle(bsClear);
  c->GetPen()->SetColor(clWhite);
  c->Rectangle(l - 1, t - 1, l + w + 1, t + h + 1);
  c->GetPen()->SetColor(0x808080);
  c->Rectangle(l - 2, t - 2, l + w + 2, t + h + 2);
  DrawSelectedRect(c);
  DrawHotRect(c);
}

// X and Y are in panel coordinates. The image has no window of its own and paints on the panel's,
// so its pixels can be read from the panel's device context. An unreadable pixel or a missing
// window gives clNone.
TColor TZuvColorSpectrumPanel::ScreenColorAt(Integer X, Integer Y) {
  if (!HandleAllocated()) return clNone;
  HDC dc = GetDC(FHandle);
  const COLORREF c = GetPixel(dc, X, Y);
  ReleaseDC(FHandle, dc);
  return c == CLR_INVALID ? clNone : TColor(c);
}

void TZuvColorSpectrumPanel::SpectrumImageMouseMove(TObject*, TShiftState, Integer X, Integer Y) {
  // The image's offset is added because ScreenColorAt expects panel coordinates.
  FHotColor = ScreenColorAt(X + FImage->GetLeft(), Y + FImage->GetTop());
  if (HandleAllocated()) DrawHotRect(GetCanvas());
}

void TZuvColorSpectrumPanel::SpectrumImageMouseDown(TObject*, TMouseButton, TShiftState, Integer X, Integer Y) {
  // The colour under the pointer, also when no move came before the press.
  FHotColor = ScreenColorAt(X + FImage->GetLeft(), Y + FImage->GetTop());
  SetSelectedColor(FHotColor);
  if (HandleAllocated()) DrawSelectedRect(GetCanvas());
  if (OnSelect) OnSelect(this);
}

// The image takes the releases over the spectrum and MouseUp those over the rest of the panel;
// both ask to hide.
void TZuvColorSpectrumPanel::SpectrumImageMouseUp(TObject*, TMouseButton, TShiftState, Integer, Integer) {
  ShouldHide();
}

void TZuvColorSpectrumPanel::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TZuvCustomColorSelectorPanel::MouseUp(Button, Shift, X, Y);
  ShouldHide();
}

// ---- Streaming ----------------------------------------------------------------------------------

void TZuvColorCubePanel::DeclareProperties(TPropertyList& P) {
  TZuvCustomColorSelectorPanel::DeclareProperties(P);
  using C = TZuvColorCubePanel;
  // The defaults here match what the constructor sets, so an unstored property keeps the right
  // value.
  P.AddColor(L"SelectedColor", &C::GetSelectedColor, &C::SetSelectedColor).SetDefault(clNone);
  P.Add(L"ShowRGBHint", &C::GetShowRGBHint, &C::SetShowRGBHint).SetDefault(1);
}

void TZuvColorSpectrumPanel::DeclareProperties(TPropertyList& P) {
  TZuvCustomColorSelectorPanel::DeclareProperties(P);
  using S = TZuvColorSpectrumPanel;
  P.AddColor(L"SelectedColor", &S::GetSelectedColor, &S::SetSelectedColor).SetDefault(clWhite);
}
