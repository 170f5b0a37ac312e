// The combo box control on a form: its setters, the flat and focus colours,
// borders and the self-drawn drop button, hover focus, the close-up event
// and the attached label.
#include "edit_controls_util.h"

#include "editors/RazCombo.h"
#include "vcl/StdCtrls.h"

using namespace EditTest;

namespace {

// Reaches the drawing steps a test needs to call on their own.
class TTestCombo : public TRazComboBox {
 public:
  using TRazComboBox::TRazComboBox;
  using TRazComboBox::DrawControlBorder;
  // Sets the field directly, so that the themed border can be tested whatever theme the desktop
  // uses.
  void SetThemed(bool v) { FIsThemed = v; }
};

}  // namespace

TEST(RazCombo, ButtonWidthTakesOnly14To32) {
  ShownForm f;
  auto* c = Make<TRazComboBox>(f.get());
  EXPECT_EQ(c->GetButtonWidth(), GetSystemMetrics(SM_CXVSCROLL) + 2);
  struct Case {
    Integer set, result;
  } cases[] = {{14, 14}, {13, 14}, {32, 32}, {33, 32}, {20, 20}};
  for (const Case& k : cases) {
    c->SetButtonWidth(k.set);
    EXPECT_EQ(c->GetButtonWidth(), k.result) << k.set;
  }
}

TEST(RazCombo, FlatTakesTheParentColourAndGivesItBack) {
  ShownForm f;
  // The form gets its colour first, because the combo is expected to have it as soon as SetFlat
  // returns.
  f->SetColor(clTeal);
  auto* c = Make<TRazComboBox>(f.get());
  c->SetFlat(true);
  EXPECT_EQ(c->GetColor(), clTeal);
  EXPECT_FALSE(c->GetCtl3D());
  c->SetFlat(false);
  EXPECT_EQ(c->GetColor(), clWindow);
  EXPECT_TRUE(c->GetCtl3D());
}

TEST(RazCombo, FocusColourComesAndGoesWithTheFocus) {
  ShownForm f;
  // Something else on the form must be able to take the focus, or the combo could not lose it.
  auto* other = Make<TEdit>(f.get(), 200, 10);
  auto* c = Make<TRazComboBox>(f.get());
  c->SetFocusColor(clAqua);
  c->SetColor(clYellow);  // set at run time: the colour to come back to
  c->SetFocus();
  // Lets the focus messages run before the colour is read.
  Pump();
  EXPECT_TRUE(c->GetHasFocus());
  EXPECT_EQ(c->GetColor(), clAqua);
  other->SetFocus();
  Pump();
  EXPECT_FALSE(c->GetHasFocus());
  EXPECT_EQ(c->GetColor(), clYellow);

  // A new combo that was never given a colour returns to the window colour.
  auto* d = Make<TRazComboBox>(f.get(), 10, 60);
  d->SetFocusColor(clAqua);
  d->SetFocus();
  Pump();
  other->SetFocus();
  Pump();
  EXPECT_EQ(d->GetColor(), clWindow);
}

TEST(RazCombo, BorderShowsTheFocusBorderColourWhileFocused) {
  ShownForm f;
  auto* other = Make<TEdit>(f.get(), 200, 10);
  auto* c = Make<TRazComboBox>(f.get());
  c->SetBorderColor(clRed);
  c->SetFocusBorderColor(clBlue);
  other->SetFocus();
  Pump();
  // Paints what is still pending, so that the pixel shows the present border. Point (0, 5) lies on
  // the left edge of the frame, clear of the corner.
  UpdateWindow(c->Handle());
  EXPECT_EQ(WindowPixel(c->Handle(), 0, 5), Rgb(clRed));
  c->SetFocus();
  Pump();
  UpdateWindow(c->Handle());
  EXPECT_EQ(WindowPixel(c->Handle(), 0, 5), Rgb(clBlue));
  other->SetFocus();
  Pump();
  UpdateWindow(c->Handle());
  EXPECT_EQ(WindowPixel(c->Handle(), 0, 5), Rgb(clRed));
}

TEST(RazCombo, ADisabledThemedComboIsFramedInBlueGrey) {
  ShownForm f;
  auto* c = Make<TTestCombo>(f.get());
  c->SetThemed(true);
  c->SetDisabledBorder(false);
  c->SetEnabled(false);
  TBitmap bmp;
  bmp.SetPixelFormat(pf24bit);
  bmp.SetSize(c->GetWidth(), c->GetHeight());
  // Drawn into a bitmap of the combo's size, so the result does not depend on what the screen
  // shows.
  c->DrawControlBorder(bmp.GetCanvas()->GetHandle());
  // A TColor keeps red in its lowest byte: red 127, green 157, blue 185. The first and the last
  // column stand for the left and right edges.
  EXPECT_EQ(bmp.GetCanvas()->GetPixels(0, 3), TColor(127 | (157 << 8) | (185 << 16)));
  EXPECT_EQ(bmp.GetCanvas()->GetPixels(c->GetWidth() - 1, 3), TColor(127 | (157 << 8) | (185 << 16)));
}

TEST(RazCombo, ColouredDropButtonFollowsHoverAndPress) {
  ShownForm f;
  auto* c = Make<TRazComboBox>(f.get());
  c->ButtonColor = clSilver;
  c->ButtonColorHot = clLime;
  c->ButtonColorDown = clNavy;
  c->ButtonTextColor = clBlack;
  c->ButtonTextColorDown = clYellow;
  c->ButtonBorderColor = clGray;
  // The button takes the last bw pixels of the client area. With a width of 19, for example, the
  // arrow is probed at cw - 9 and the plain face at cw - 4, so the two points do not meet.
  const int cw = c->GetClientWidth(), bw = c->GetButtonWidth();
  const int faceX = cw - 4, faceY = 4;
  const int arrowX = cw - bw + 3 + 7, arrowY = 1 + 7;  // the arrow's top row
  auto paint = [&] { RepaintNow(c); };
  paint();
  EXPECT_EQ(ClientPixel(c->Handle(), faceX, faceY), Rgb(clSilver));
  EXPECT_EQ(ClientPixel(c->Handle(), arrowX, arrowY), Rgb(clBlack));
  PostMouseMove(c->Handle(), cw - 3, 5);
  Pump();
  EXPECT_TRUE(c->GetButtonHover());
  paint();
  EXPECT_EQ(ClientPixel(c->Handle(), faceX, faceY), Rgb(clLime));
  EXPECT_EQ(ClientPixel(c->Handle(), arrowX, arrowY), Rgb(clBlack));  // no hot arrow colour
  {
    // The drawing asks GetAsyncKeyStateFunc for the left button, so pinning it shows the pressed
    // colours without a real click. The pointer still hovers, so pressed wins over hot. The block
    // ends the pin before the next mouse move.
    MouseButtonScope pressed(true);
    paint();
    EXPECT_EQ(ClientPixel(c->Handle(), faceX, faceY), Rgb(clNavy));
    EXPECT_EQ(ClientPixel(c->Handle(), arrowX, arrowY), Rgb(clYellow));
  }
  // This point is still inside the combo but off the button, so the hover must end without the
  // mouse leaving the control.
  PostMouseMove(c->Handle(), 5, 5);
  Pump();
  EXPECT_FALSE(c->GetButtonHover());
}

TEST(RazCombo, AutoFocusOnlyInTheActiveWindow) {
  ShownForm f;
  auto* c = Make<TRazComboBox>(f.get());
  auto* other = Make<TEdit>(f.get(), 200, 10);
  c->SetAutoFocus(true);
  other->SetFocus();
  Pump();
  ShownForm g(100, 100);  // another window is active now
  // The first form spans x 10 to 410, so at 500 the second window does not cover the combo.
  g->SetLeft(500);
  // If the first form were still active, the check that follows would say nothing about inactive
  // windows, so the test stops here.
  ASSERT_NE(GetActiveWindow(), f->Handle());
  PostMouseMove(c->Handle(), 5, 5);
  Pump();
  EXPECT_FALSE(c->GetHasFocus());
  // Ends the hover begun above, so that the later move to the same point counts as entering the
  // combo again.
  PostMessageW(c->Handle(), WM_MOUSELEAVE, 0, 0);
  Pump();
  // The other window has to be gone and the first form active again before the same move may set
  // the focus.
  g.form.reset();
  SetActiveWindow(f->Handle());
  Pump();
  PostMouseMove(c->Handle(), 5, 5);
  Pump();
  EXPECT_TRUE(c->GetHasFocus());
}

TEST(RazCombo, ClosingTheListRaisesOnDropUp) {
  ShownForm f;
  auto* c = Make<TRazComboBox>(f.get());
  c->GetItems()->Add(L"one");
  c->GetItems()->Add(L"two");
  int ups = 0;
  c->OnDropUp = [&ups](TObject*) { ++ups; };
  c->SetDroppedDown(true);
  Pump();
  c->SetDroppedDown(false);
  Pump();
  EXPECT_EQ(ups, 1);
  c->SelectItem(L"two");
  EXPECT_EQ(c->GetItemIndex(), 1);
  // A text that is not in the list leaves the selection as it was instead of clearing it.
  c->SelectItem(L"three");
  EXPECT_EQ(c->GetItemIndex(), 1);
  c->SetDropWidth(300);
  // Asks the Windows control itself, so the width must have reached it and not just a field of the
  // class.
  EXPECT_EQ(SendMessageW(c->Handle(), CB_GETDROPPEDWIDTH, 0, 0), 300);
}

TEST(RazCombo, LabelFollowsTheCombo) {
  ShownForm f;
  auto* c = Make<TRazComboBox>(f.get(), 100, 50);
  // The label exists only once a caption is set; until then its caption reads as empty.
  EXPECT_EQ(c->GetLabel(), nullptr);
  EXPECT_EQ(c->GetLabelCaption(), L"");
  c->SetLabelCaption(L"Colour");
  TLabel* l = c->GetLabel();
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->GetParent(), f.get());
  EXPECT_EQ(l->GetTop(), 50);
  // The default position is left of the combo: the label ends 4 pixels before x = 100, with its
  // top level with the combo.
  EXPECT_EQ(l->GetLeft() + l->GetWidth() + 4, 100);
  // Centred without a border allowance.
  c->SetLabelPosition(RazCombo::lpLeftCenter);
  const int H = c->GetHeight(), lh = l->GetHeight();
  // Halving the positive difference in both branches fixes the rounding. With H = 21, a label 13
  // high starts at 50 + 4 = 54, and one 24 high at 50 - 1 = 49.
  EXPECT_EQ(l->GetTop(), H > lh ? 50 + (H - lh) / 2 : 50 - (lh - H) / 2);
  c->SetLabelPosition(RazCombo::lpTopLeft);
  EXPECT_EQ(l->GetTop(), 50 - lh - 4);
  EXPECT_EQ(l->GetLeft(), 100);
  c->SetBounds(120, 80, 150, c->GetHeight());
  EXPECT_EQ(l->GetLeft(), 120);

  c->SetEnabled(false);
  EXPECT_FALSE(l->GetEnabled());
  // Takes effect at once, although the combo itself is still disabled.
  c->SetLabelAlwaysEnabled(true);
  EXPECT_TRUE(l->GetEnabled());
  c->SetVisible(false);
  EXPECT_FALSE(l->GetVisible());
  c->SetVisible(true);
  EXPECT_TRUE(l->GetVisible());
}

TEST(RazCombo, FocusLabelIsBoldWhileFocused) {
  ShownForm f;
  auto* other = Make<TEdit>(f.get(), 200, 10);
  auto* c = Make<TRazComboBox>(f.get(), 100, 50);
  c->SetLabelCaption(L"Kind");
  c->SetFocusLabel(true);
  c->SetFocus();
  Pump();
  // The bold style comes and goes with the focus, so the label's font has to return to normal once
  // the other edit has it.
  EXPECT_TRUE(c->GetLabel()->GetFont()->GetStyle().Contains(fsBold));
  other->SetFocus();
  Pump();
  EXPECT_FALSE(c->GetLabel()->GetFont()->GetStyle().Contains(fsBold));
}
