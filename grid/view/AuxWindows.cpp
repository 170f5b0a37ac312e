// Auxiliary windows: the move arrows, the focus frame with its alpha mask and
// the blur of its image; the grid's members that make, show, move and hide
// them.
#include "grid/view/AuxWindows.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "grid/model/GridOptions.h"
#include "grid/model/ZevIror.h"
#include "grid/model/ZevIrorUnit.h"
#include "grid/view/AuxWindows_p.h"
#include "render/ZezOdorText.h"

namespace {

// The arrows' outlines, tip first or last as the shape runs.
const POINT kArrows[4][7] = {
    {{5, 0}, {10, 5}, {7, 5}, {7, 9}, {3, 9}, {3, 5}, {0, 5}},  // arrUp: tip at the top
    {{3, 0}, {7, 0}, {7, 4}, {9, 4}, {5, 8}, {1, 4}, {3, 4}},   // arrDown: tip at the bottom
    {{0, 3}, {0, 7}, {4, 7}, {4, 10}, {8, 5}, {4, 0}, {4, 3}},  // arrLeft: tip at the right
    {{0, 5}, {4, 10}, {4, 7}, {8, 7}, {8, 3}, {4, 3}, {4, 0}},  // arrRight: tip at the left
};

// The frame: 4 pixels around the cell, a blurred 4-pixel ring with corners
// of 5, in a light blue at 230 of 255.
constexpr Integer kFrameOffset = 4, kFrameGrow = 9;
// A TColor keeps blue in its high byte: blue 0xFD, green 0xD3, red 0x97.
constexpr TColor kFrameColor = 0xFDD397;
constexpr Byte kFrameOpacity = 230;

// An owned popup of the grid's window when there is one, so that it stays
// above the grid's form.
HWND OwnerWindow(TComponent* Owner) {
  // HandleAllocated comes first because GetHandle would create the owner's window as a side
  // effect. An owner that is no windowed control gives null, and the popup then has no owner
  // window.
  auto* w = dynamic_cast<TWinControl*>(Owner);
  return w && w->HandleAllocated() ? w->GetHandle() : nullptr;
}

}  // namespace

// ---- TArrowWindow ---------------------------------------------------------------------------

TArrowWindow::TArrowWindow(TComponent* AOwner, TArrowDirection Direction) : TPanel(AOwner), Dir(Direction) {
  // Dir picks one row of seven points, exactly the size of FArrow.
  memcpy(FArrow, kArrows[Dir], sizeof(FArrow));
  FVisible = false;
  SetBevelOuter(bvNone);
  SetColor(clLime);
  // The outlines reach coordinate 10 at most, so 11 x 11 pixels hold each of them.
  SetBounds(0, 0, 11, 11);
}

void TArrowWindow::CreateParams(TCreateParams& Params) {
  TPanel::CreateParams(Params);
  // The style is replaced, not extended: the child style a panel starts with must go, and for a
  // popup WndParent then names the owner, not a parent that would clip it.
  Params.Style = WS_POPUP;
  Params.ExStyle |= WS_EX_TOOLWINDOW;
  Params.WndParent = OwnerWindow(GetOwner());
}

void TArrowWindow::CreateWnd() {
  TPanel::CreateWnd();
  // A region belongs to one window handle, so it is made here, where a recreated window gets its
  // own again.
  HRGN rgn = CreatePolygonRgn(FArrow, 7, WINDING);
  // The window owns the region from here on.
  if (rgn && !SetWindowRgn(GetHandle(), rgn, TRUE)) DeleteObject(rgn);
}

// Fills the whole client rectangle; the window region cuts the arrow out of it. Pen and brush
// share the colour, so no border shows.
void TArrowWindow::Paint() {
  TCanvas* cv = GetCanvas();
  cv->GetBrush()->SetColor(GetColor());
  cv->GetPen()->SetColor(GetColor());
  const TRect r = GetClientRect();
  cv->Rectangle(r.Left, r.Top, r.Right, r.Bottom);
}

void TArrowWindow::Loaded() { TPanel::Loaded(); }

ZEVIROR_STREAM_CLASS(scArrowWindow, TArrowWindow);

// ---- TGridFocusWindow -----------------------------------------------------------------------

TGridFocusWindow::TGridFocusWindow(TComponent* AOwner) : TCustomControl(AOwner) {
  FVisible = false;
  SetBounds(0, 0, 0, 0);
  SetColor(clRed);
}

void TGridFocusWindow::CreateParams(TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  // WS_DISABLED lets mouse input pass the frame by, so it cannot take the focus from the cell's
  // editor.
  Params.Style = WS_POPUP | WS_DISABLED;
  Params.ExStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW;
  Params.WndParent = OwnerWindow(GetOwner());
}

// ---- TGridAlphaMask ---------------------------------------------------------------------------

TGridAlphaMask::TGridAlphaMask() { SetPixelFormat(pf32bit); }

void TGridAlphaMask::Assign(TPersistent* Source) {
  if (auto* src = dynamic_cast<TGridAlphaMask*>(Source)) {
    // The opacity is taken even when the sizes differ and the pixels stay as they were.
    FOpacity = src->FOpacity;
    // Rows are copied into a mask of the source's size only.
    if (GetWidth() == src->GetWidth() && GetHeight() == src->GetHeight())
      for (Integer y = 0; y < GetHeight(); ++y)
        memcpy(GetScanLine(y), src->GetScanLine(y), size_t(GetWidth()) * 4);
  } else {
    TBitmap::Assign(Source);
  }
  // The inherited Assign may bring the source's pixel format along; the alpha code needs four
  // bytes per pixel.
  SetPixelFormat(pf32bit);
}

void TGridAlphaMask::MergeMask(TBitmap* Mask, TBitmap* Bitmap, TColor) {
  // All checks stand before the first change, so a refused call leaves the mask's old size and
  // pixels.
  if (!Mask || !Bitmap || Bitmap->GetPixelFormat() != pf24bit || Mask->GetPixelFormat() != pf24bit) return;
  const Integer w = Bitmap->GetWidth(), h = Bitmap->GetHeight();
  if (Mask->GetWidth() < w || Mask->GetHeight() < h) return;
  SetPixelFormat(pf32bit);
  SetSize(w, h);
  for (Integer y = 0; y < h; ++y) {
    const auto* m = static_cast<const Byte*>(Mask->GetScanLine(y));
    const auto* b = static_cast<const Byte*>(Bitmap->GetScanLine(y));
    auto* d = static_cast<Byte*>(GetScanLine(y));
    for (Integer x = 0; x < w; ++x) {
      // A 24-bit pixel lies in memory as blue, green, red, so byte 2 is the red one.
      const Byte a = m[x * 3 + 2];
      // AC_SRC_ALPHA expects colours already multiplied by their alpha. Blue 253 under alpha 128
      // gives 253 * 128 / 255 = 126.996, stored as 127.
      for (Integer c = 0; c < 3; ++c) d[x * 4 + c] = Byte(std::nearbyint(b[x * 3 + c] * (a / 255.0)));
      d[x * 4 + 3] = a;
    }
  }
}

void UpdateAlphaWindow(HWND Wnd, TGridAlphaMask* AlphaMap) {
  if (!AlphaMap || AlphaMap->GetHeight() == 0) return;
  // The layered style has to be set before UpdateLayeredWindow, which fails on a window without
  // it.
  SetWindowLongW(Wnd, GWL_EXSTYLE, GetWindowLongW(Wnd, GWL_EXSTYLE) | WS_EX_LAYERED);
  RECT wr{};
  GetWindowRect(Wnd, &wr);
  SIZE size{AlphaMap->GetWidth(), AlphaMap->GetHeight()};
  SetWindowPos(Wnd, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
  POINT pos{wr.left, wr.top}, origin{0, 0};
  // The constant opacity multiplies the per-pixel alpha: a pixel of alpha 128 at opacity 230 shows
  // with about 115.
  BLENDFUNCTION blend{AC_SRC_OVER, 0, AlphaMap->FOpacity, AC_SRC_ALPHA};
  HDC screen = GetDC(nullptr);
  ZezOdor::DynaLink_UpdateLayeredWindow(Wnd, screen, &pos, &size, AlphaMap->GetCanvas()->GetHandle(), &origin, 0,
                                        &blend, ULW_ALPHA);
  ReleaseDC(nullptr, screen);
}

// ---- the blur ---------------------------------------------------------------------------------

namespace DarEza {

Integer TrimInt(Integer Lower, Integer Upper, Integer theInteger) {
  if (theInteger > Upper) return Upper;
  if (theInteger < Lower) return Lower;
  return theInteger;
}

// The limits are tested before the conversion, so a value out of range never reaches the cast. The
// fraction is cut, not rounded: 254.9 gives 254.
Integer TrimReal(Integer Lower, Integer Upper, double x) {
  if (x >= Upper) return Upper;
  if (x < Lower) return Lower;
  return Integer(std::trunc(x));
}

// Computes all 21 weights, scales them to a sum of 1, then cuts the tails. The radius must not be
// 0, as it divides.
void MakeGaussianKernel(TKernel& K, double radius, double MaxData, double DataGranularity) {
  double sum = 0;
  for (Integer j = -10; j <= 10; ++j) {
    const double t = j / radius;
    K.Weights[j + 10] = std::exp(-t * t / 2);
    sum += K.Weights[j + 10];
  }
  for (double& w : K.Weights) w /= sum;
  K.Size = 10;
  const double delta = DataGranularity / (2 * MaxData);
  double dropped = 0;
  // Drops the outermost pair, both sides at once, until the dropped weight reaches delta. For
  // radius 3 and 255 levels delta is 1/510, about 0.00196: the pair at 10 weighs about 0.0010 and
  // the pair at 9 about 0.0030, so Size ends at 8.
  while (dropped < delta && K.Size > 1) {
    dropped += 2 * K.Weight(K.Size);
    --K.Size;
  }
  // The remaining weights are scaled to a sum of 1 again; otherwise the cut would darken the
  // image.
  sum = 0;
  for (Integer j = -K.Size; j <= K.Size; ++j) sum += K.Weight(j);
  for (Integer j = -K.Size; j <= K.Size; ++j) K.Weights[j + 10] /= sum;
}

void BlurRow(Byte* theRow, Integer n, const TKernel& K, Byte* P) {
  for (Integer j = 0; j < n; ++j) {
    double sum[3] = {0, 0, 0};
    for (Integer i = -K.Size; i <= K.Size; ++i) {
      // Clamping the index repeats the edge pixels: at j = 2 and i = 8 the offset -6 reads pixel
      // 0.
      const Byte* px = theRow + TrimInt(0, n - 1, j - i) * 3;
      for (Integer c = 0; c < 3; ++c) sum[c] += K.Weight(i) * px[c];
    }
    for (Integer c = 0; c < 3; ++c) P[j * 3 + c] = Byte(TrimReal(0, 255, sum[c]));
  }
  // The result goes back only once the row is done, since later pixels still read the unblurred
  // neighbours. P needs room for n * 3 bytes.
  memcpy(theRow, P, size_t(n) * 3);
}

// A two-dimensional Gaussian separates into one pass over the rows and one over the columns, both
// through BlurRow.
void GBlur(TBitmap* theBitmap, double radius) {
  if (theBitmap->GetHandleType() != bmDIB || theBitmap->GetPixelFormat() != pf24bit)
    throw Exception(L"Blur only works for 24-bit bitmaps");
  TKernel K;
  MakeGaussianKernel(K, radius, 255, 1);
  const Integer w = theBitmap->GetWidth(), h = theBitmap->GetHeight();
  if (w <= 0 || h <= 0) return;
  // The frame's images repeat row (column) 15 in their inside, so only the
  // outer 21 lines and line 15 are computed.
  auto inner = [](Integer i, Integer n) { return i >= 21 && i <= n - 21; };
  // The scratch buffer serves rows and columns, hence the larger of the two sizes; line holds one
  // column.
  std::vector<Byte> scratch(size_t(std::max(w, h)) * 3), line(size_t(h) * 3);
  // The order must ascend: row 15 is blurred before row 21 copies it. With h = 50, rows 21 to 29
  // are copies; below 42 rows there are none.
  for (Integer y = 0; y < h; ++y) {
    auto* row = static_cast<Byte*>(theBitmap->GetScanLine(y));
    if (inner(y, h))
      memcpy(row, theBitmap->GetScanLine(15), size_t(w) * 3);
    else
      BlurRow(row, w, K, scratch.data());
  }
  // Gathers a column into adjacent pixels, as BlurRow expects them, or spreads it back.
  auto column = [&](Integer x, bool write) {
    for (Integer y = 0; y < h; ++y) {
      auto* px = static_cast<Byte*>(theBitmap->GetScanLine(y)) + x * 3;
      if (write)
        memcpy(px, &line[size_t(y) * 3], 3);
      else
        memcpy(&line[size_t(y) * 3], px, 3);
    }
  };
  for (Integer x = 0; x < w; ++x) {
    if (inner(x, w)) {
      column(15, false);
    } else {
      column(x, false);
      BlurRow(line.data(), h, K, scratch.data());
    }
    // For an inner column, line now holds column 15, already blurred and written back earlier in
    // this loop.
    column(x, true);
  }
}

void DrawRoundRect(TBitmap* Bitmap, Integer W, Integer H, Integer Thickness, Integer Radius, double Blur) {
  Bitmap->SetPixelFormat(pf24bit);
  Bitmap->SetSize(W, H);
  HDC dc = Bitmap->GetCanvas()->GetHandle();
  // Black becomes alpha 0 in MergeMask, so what the shape leaves untouched ends up transparent.
  PatBlt(dc, 0, 0, W, H, BLACKNESS);
  HPEN pen = nullptr;
  HGDIOBJ oldPen, oldBrush;
  if (Thickness < 1) {
    oldPen = SelectObject(dc, GetStockObject(WHITE_PEN));
    oldBrush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
  } else {
    pen = CreatePen(PS_SOLID, Thickness, RGB(255, 255, 255));
    oldPen = SelectObject(dc, pen);
    oldBrush = SelectObject(dc, GetStockObject(BLACK_BRUSH));
  }
  const Integer c = Thickness / 2;
  RoundRect(dc, c + 2, c + 2, W - c - 2, H - c - 2, Radius, Radius);
  // The old objects go back first: a pen still selected into a device context must not be deleted.
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  if (pen) DeleteObject(pen);
  // GDI may batch its drawing; the flush completes it before GBlur reads the pixels directly.
  GdiFlush();
  if (Blur > 0) GBlur(Bitmap, Blur);
}

}  // namespace DarEza

// ---- the grid's auxiliary windows ---------------------------------------------------------

void TZorOdudazEviv::CreateAuxWindows() {
  // The grid is the owner of all five, so its destruction frees them, and their popups belong to
  // its window.
  FFocusWindow = new TGridFocusWindow(this);
  ArwU = new TArrowWindow(this, arrUp);
  ArwD = new TArrowWindow(this, arrDown);
  ArwL = new TArrowWindow(this, arrLeft);
  ArwR = new TArrowWindow(this, arrRight);
}

// The up arrow answers for all four, as SetArrowColor colours them alike.
TColor TZorOdudazEviv::GetArrowColor() const { return ArwU ? ArwU->GetColor() : TColor(clLime); }

void TZorOdudazEviv::SetArrowColor(TColor Value) {
  for (TArrowWindow* a : {ArwU, ArwD, ArwL, ArwR})
    if (a) a->SetColor(Value);
}

// R is in the grid's client coordinates. The frame is hidden, sized, given its image and region,
// and only then placed and shown, so no half-finished state appears.
void TZorOdudazEviv::ShowFocusHelper(const TRect& R) {
  if (!FFocusWindow || !HandleAllocated()) return;
  const Integer cw = R.Right - R.Left, ch = R.Bottom - R.Top;
  // A cell of 100 x 20 gets a window of 109 x 29: 4 pixels to the left and above, 5 to the right
  // and below.
  const Integer W = cw + kFrameGrow, H = ch + kFrameGrow;
  HWND fw = FFocusWindow->GetHandle();
  ShowWindow(fw, SW_HIDE);
  SetWindowPos(fw, nullptr, 0, 0, W, H, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  TBitmap ring, colour;
  DarEza::DrawRoundRect(&ring, W, H, 4, 5, 3.0);
  colour.SetPixelFormat(pf24bit);
  colour.SetSize(W, H);
  colour.GetCanvas()->GetBrush()->SetColor(kFrameColor);
  colour.GetCanvas()->FillRect(TRect(0, 0, W, H));
  {
    TGridAlphaMask mask;
    // The blurred ring supplies the alpha through its red channel, the plain bitmap the colour.
    mask.MergeMask(&ring, &colour, kFrameColor);
    mask.FOpacity = kFrameOpacity;
    UpdateAlphaWindow(fw, &mask);
  }
  // A ring: the cell itself stays clear for the mouse and the eye.
  HRGN outer = CreateRectRgn(0, 0, W, H);
  HRGN hole = CreateRectRgn(kFrameOffset, kFrameOffset, kFrameOffset + cw, kFrameOffset + ch);
  // The hole lies wholly inside the outer rectangle, so the exclusive or simply removes it.
  CombineRgn(outer, outer, hole, RGN_XOR);
  DeleteObject(hole);
  if (!SetWindowRgn(fw, outer, FALSE)) DeleteObject(outer);
  POINT p{R.Left, R.Top};
  ::ClientToScreen(GetHandle(), &p);
  // A cell at screen position 200, 150 puts the window at 196, 146, which lays the hole exactly
  // over the cell.
  SetWindowPos(fw, nullptr, p.x - kFrameOffset, p.y - kFrameOffset, W, H, SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(fw, SW_SHOWNOACTIVATE);
}

void TZorOdudazEviv::MoveFocusHelper() {
  // Moving the frame is itself a window movement that the hook reports.
  static bool moving = false;
  // HandleAllocated keeps a mere move from creating the frame's window before it has been shown.
  if (moving || !FFocusWindow || !FFocusWindow->HandleAllocated() || !HandleAllocated()) return;
  const Integer col = TStringGrid::GetCol(), row = TStringGrid::GetRow();
  const Integer left = TStringGrid::GetLeftCol(), top = TStringGrid::GetTopRow();
  // With left column 2 and 5 visible columns, columns 2 to 6 keep the frame; any other hides it.
  if (col < left || col >= left + GetVisibleColCount() || row < top || row >= top + GetVisibleRowCount()) {
    HideFocusHelper();
    return;
  }
  const TRect r = CellRect(col, row);
  POINT p{r.Left, r.Top};
  ::ClientToScreen(GetHandle(), &p);
  // The same offset and growth as in ShowFocusHelper, so an unmoved cell yields an equal rectangle
  // and the call ends below.
  const RECT to{p.x - kFrameOffset, p.y - kFrameOffset, p.x - kFrameOffset + r.Width() + kFrameGrow,
                p.y - kFrameOffset + r.Height() + kFrameGrow};
  RECT now{};
  GetWindowRect(FFocusWindow->GetHandle(), &now);
  if (EqualRect(&now, &to)) return;
  // SetWindowPos sends its messages before it returns, so a nested call arrives while the flag is
  // set and leaves at once.
  moving = true;
  SetWindowPos(FFocusWindow->GetHandle(), nullptr, to.left, to.top, to.right - to.left, to.bottom - to.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
  moving = false;
}

// FocusGrid is cleared even when no frame window exists yet.
void TZorOdudazEviv::HideFocusHelper() {
  ZevIror::FocusGrid = nullptr;
  if (FFocusWindow && FFocusWindow->HandleAllocated()) ShowWindow(FFocusWindow->GetHandle(), SW_HIDE);
}
