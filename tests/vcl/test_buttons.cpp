// Speed buttons: clicks by mouse messages through the parent, groups that
// keep one button down, and the glyph's transparent colour.
#include "test_controls_util.h"

#include "vcl/Buttons.h"

using namespace ControlsTest;

namespace {

TSpeedButton* NewSpeedButton(TWinControl* parent, Integer left) {
  auto* b = new TSpeedButton(parent);
  b->SetParent(parent);
  b->SetBounds(left, 10, 30, 24);
  return b;
}

// Presses at one point of the parent and lets go at another.
void Press(TWinControl* parent, TPoint down, TPoint up) {
  SendMessageW(parent->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(down.X, down.Y));
  SendMessageW(parent->Handle(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(up.X, up.Y));
  SendMessageW(parent->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(up.X, up.Y));
}

}  // namespace

TEST(SpeedButton, ClickOnlyWhenReleasedOverTheButton) {
  ShownForm f;
  TSpeedButton* b = NewSpeedButton(f.get(), 10);
  int clicks = 0;
  std::vector<TButtonState> during;
  b->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, Integer, Integer) { during.push_back(b->GetState()); };
  b->OnClick = [&](TObject*) { ++clicks; };
  Press(f.get(), TPoint(20, 20), TPoint(22, 21));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(b->GetState(), bsUp);
  Press(f.get(), TPoint(20, 20), TPoint(200, 200));  // dragged off: no click
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(b->GetState(), bsUp);
  b->SetEnabled(false);
  EXPECT_EQ(b->GetState(), bsDisabled);
  Press(f.get(), TPoint(20, 20), TPoint(20, 20));
  EXPECT_EQ(clicks, 1);
  // A plain button never stays down.
  b->SetDown(true);
  EXPECT_FALSE(b->GetDown());
}

TEST(SpeedButton, GroupKeepsOneButtonDown) {
  ShownForm f;
  TSpeedButton* a = NewSpeedButton(f.get(), 10);
  TSpeedButton* b = NewSpeedButton(f.get(), 50);
  TSpeedButton* other = NewSpeedButton(f.get(), 90);
  a->SetGroupIndex(1);
  b->SetGroupIndex(1);
  other->SetGroupIndex(2);
  other->SetDown(true);
  a->SetDown(true);
  Press(f.get(), TPoint(60, 20), TPoint(60, 20));  // b
  EXPECT_TRUE(b->GetDown());
  EXPECT_FALSE(a->GetDown()) << "pressing b releases a";
  EXPECT_EQ(a->GetState(), bsUp);
  EXPECT_EQ(b->GetState(), bsExclusive);
  EXPECT_TRUE(other->GetDown()) << "another group is not touched";
  // Without AllowAllUp the down button stays down when pressed again.
  Press(f.get(), TPoint(60, 20), TPoint(60, 20));
  EXPECT_TRUE(b->GetDown());
  b->SetAllowAllUp(true);  // shared with the whole group
  Press(f.get(), TPoint(60, 20), TPoint(60, 20));
  EXPECT_FALSE(b->GetDown());
  EXPECT_TRUE(a->GetAllowAllUp());
}

TEST(SpeedButton, GlyphBottomLeftColourIsTransparent) {
  ShownForm f;
  TSpeedButton* b = NewSpeedButton(f.get(), 10);
  b->SetFlat(true);
  TBitmap glyph;
  glyph.SetPixelFormat(pf24bit);
  glyph.SetSize(32, 16);  // two images: up and disabled
  glyph.GetCanvas()->GetBrush()->SetColor(clFuchsia);
  glyph.GetCanvas()->FillRect(TRect(0, 0, 32, 16));
  glyph.GetCanvas()->GetBrush()->SetColor(clBlue);
  glyph.GetCanvas()->FillRect(TRect(4, 4, 12, 12));
  glyph.GetCanvas()->GetBrush()->SetColor(clLime);
  glyph.GetCanvas()->FillRect(TRect(20, 4, 28, 12));
  b->SetGlyph(&glyph);
  EXPECT_EQ(b->GetNumGlyphs(), 2);

  auto paint = [&] {
    TBitmap out;
    out.SetPixelFormat(pf24bit);
    out.SetSize(30, 24);
    TCanvas* c = b->Canvas();
    c->SetHandle(out.GetCanvas()->GetHandle());
    b->Paint();
    c->SetHandle(nullptr);
    // The glyph sits centred: 30x24 button, 16x16 image at (7,4).
    return std::vector<TColor>{out.GetCanvas()->GetPixels(7 + 8, 4 + 8), out.GetCanvas()->GetPixels(7 + 1, 4 + 1)};
  };
  std::vector<TColor> up = paint();
  EXPECT_EQ(up[0], ColorToRGB(clBlue));
  EXPECT_EQ(up[1], ColorToRGB(clBtnFace)) << "transparent pixels show the button face";
  b->SetEnabled(false);
  std::vector<TColor> off = paint();
  EXPECT_EQ(off[0], ColorToRGB(clLime)) << "the second image is the disabled one";
}
