// The grid's small windows of its own: the four arrow-shaped popups that
// mark the drop place while a column or row is moved, and the focus frame, a
// translucent rounded ring around the edited cell drawn through per-pixel
// alpha (an alpha mask over one colour), which may overlap the grid's border
// and neighbouring windows. Also the routine that draws the frame's blurred
// rounded rectangle.
#pragma once

#include "grid/model/GridTypes.h"
#include "vcl/ExtCtrlsPanels.h"
#include "vcl/Graphics.h"

// A popup panel shaped as an arrow (its window region), filled in its colour
// (clLime unless set). Created hidden; the grid places it in screen
// coordinates. arrLeft points to the right and arrRight to the left: each
// points at the drop mark from its side.
class TArrowWindow : public TPanel {
 public:
  explicit TArrowWindow(TComponent* AOwner, TArrowDirection Direction = arrUp);
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void Paint() override;
  void Loaded() override;
  TArrowDirection GetDir() const { return Dir; }
  // The arrow's outline in client coordinates.
  const POINT* GetArrow() const { return FArrow; }

  TArrowDirection Dir;

 private:
  POINT FArrow[7];
};

// The focus frame's window: a disabled topmost tool popup that never takes
// the focus or input, shaped and filled by the grid.
class TGridFocusWindow : public TCustomControl {
 public:
  explicit TGridFocusWindow(TComponent* AOwner);
  void CreateParams(TCreateParams& Params) override;
};

// A 32-bit bitmap of premultiplied blue, green, red and alpha, with a
// constant opacity applied on top of the per-pixel alpha.
class TGridAlphaMask : public TBitmap {
 public:
  TGridAlphaMask();
  // From another mask: the opacity and the pixels (the target must have the
  // source's size already); from another graphic, as a bitmap does.
  void Assign(TPersistent* Source) override;
  // The mask takes Bitmap's size; each pixel is Bitmap's colour scaled by the
  // red channel of Mask's pixel, which is also its alpha. Both must be
  // 24-bit and Mask at least as large; otherwise nothing changes. Color has
  // no effect.
  void MergeMask(TBitmap* Mask, TBitmap* Bitmap, TColor Color);

  Byte FOpacity = 255;
};

// Gives the window the alpha mask as its image (a layered window the mask's
// size, at the window's place); nothing for an empty mask.
void UpdateAlphaWindow(HWND Wnd, TGridAlphaMask* AlphaMap);

namespace DarEza {
// Bitmap becomes a 24-bit W x H black image with a white rounded rectangle
// inset by half the pen and 2 pixels (filled when Thickness is below 1, else
// an outline Thickness wide, corners Radius), blurred by Blur when above 0.
void DrawRoundRect(TBitmap* Bitmap, Integer W, Integer H, Integer Thickness, Integer Radius, double Blur);
}  // namespace DarEza
