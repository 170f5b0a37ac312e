// The search bar's speed button and check box on their own: looks, the
// disabled glyph, layout, pressing and grouping; toggling by mouse, Space and
// accelerator, read-only boxes.
#include "grid/view/ZevIrorButton.h"
#include "grid/view/ZuvCheckBox.h"
#include "grid_paint_util.h"
#include "grid_test_util.h"

namespace {

using GridTest::Pump;

// A shown panel-like parent for the controls.
struct Host {
  // The form is declared before the panel because the panel's initializer calls form.get(), and
  // members are initialized in declaration order.
  ControlsTest::ShownForm form{300, 120};
  ControlsTest::TTestPanel* panel = ControlsTest::Make<ControlsTest::TTestPanel>(form.get());
  HWND Panel() { return panel->GetHandle(); }
  // Only queues the message, so nothing reaches the control until Pump runs. The coordinates are
  // relative to the client area of h. A button-up carries no key flags, while any other message,
  // plain moves included, reports the left button as held.
  void Post(HWND h, UINT msg, Integer x, Integer y) {
    PostMessageW(h, msg, msg == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(x, y));
  }
  // The move comes first so that the pointer is already over the target when the press arrives.
  // All three messages are handled inside the one Pump, so a test can check the outcome as soon as
  // this returns.
  void Click(HWND h, Integer x, Integer y) {
    Post(h, WM_MOUSEMOVE, x, y);
    Post(h, WM_LBUTTONDOWN, x, y);
    Post(h, WM_LBUTTONUP, x, y);
    Pump();
  }
};

// Colours are in TColor order, blue in the high byte and red in the low one, so 0xFDEADA is red
// DA, green EA, blue FD.
TEST(SpeedButton, LooksAndTheDisabledGlyph) {
  TZevIrorButton b(nullptr);
  b.SetLook(2);
  EXPECT_EQ(0xFDEADA, b.GetColor());
  EXPECT_EQ(0xE4AE88, b.GetColorTo());
  EXPECT_EQ(0x4E91FE, b.ColorDown);
  EXPECT_FALSE(b.GetRounded());
  // Both calls follow look 2, so the start colour of look 2 must survive one index above the range
  // and one below it.
  b.SetLook(7);
  b.SetLook(-1);
  EXPECT_EQ(0xFDEADA, b.GetColor()) << "a look outside 0 to 6 changes nothing";
  b.SetLook(0);
  EXPECT_TRUE(b.GetRounded());
  EXPECT_TRUE(b.GetFlat());

  // All three pairs fit the plain average of the channels, halved, plus 96. Pure red gives 255 / 3
  // = 85, then 85 / 2 = 42, then 42 + 96 = 138, which is 0x8A. White gives 127 + 96 = 223, which
  // is 0xDF. A weighted brightness would give another value for red.
  const struct {
    TColor glyph, disabled;
  } cases[] = {{0xFFFFFF, 0xDFDFDF}, {0x000000, 0x606060}, {0x0000FF, 0x8A8A8A}};
  // Each case gets a new button and a glyph of one solid colour, so a single inner pixel is enough
  // to judge the conversion.
  for (const auto& c : cases) {
    TZevIrorButton btn(nullptr);
    TBitmap g;
    g.SetPixelFormat(pf24bit);
    g.SetSize(4, 4);
    g.GetCanvas()->GetBrush()->SetColor(c.glyph);
    g.GetCanvas()->FillRect(TRect(0, 0, 4, 4));
    btn.SetGlyph(&g);
    EXPECT_EQ(c.disabled, btn.GetGlyphDisabled()->GetCanvas()->GetPixels(1, 1)) << std::hex << c.glyph;
  }
}

TEST(SpeedButton, GlyphAndCaptionLayout) {
  TZevIrorButton b(nullptr);
  TBitmap g;
  g.SetSize(16, 16);
  b.SetGlyph(&g);
  b.SetMargin(-2);
  EXPECT_EQ(-1, b.GetMargin()) << "values below -1 are ignored";
  TBitmap canvas;
  canvas.SetSize(10, 10);
  TPoint glyph;
  TRect text;
  // A margin and a spacing of -1 ask for automatic placement. The caption width depends on the
  // font, so the expected positions are worked out from the returned text rectangle. With a
  // caption 15 wide, 69 pixels are free: the glyph starts at 23 and the text at 23 + 16 + 23 = 62.
  b.CalcButtonLayout(canvas.GetCanvas(), TRect(0, 0, 100, 24), TPoint(0, 0), L"Go", blGlyphLeft, -1, -1, glyph, text,
                     0);
  const Integer tw = text.Width(), free = 100 - 16 - tw;
  EXPECT_EQ(free / 3, glyph.X) << "margin and spacing share the free room in thirds";
  EXPECT_EQ(free / 3 + 16 + free / 3, text.Left);
  // The extra 1 rounds an odd gap up. Here the gap is even, and 9 / 2 still gives 4.
  EXPECT_EQ((24 - 16 + 1) / 2, glyph.Y);
  b.CalcButtonLayout(canvas.GetCanvas(), TRect(10, 5, 110, 29), TPoint(1, 1), L"", blGlyphRight, 4, 4, glyph, text, 0);
  // X is 10 + 100 - 4 - 16 + 1 = 91, measured back from the right edge, and Y is 5 + 4 + 1 = 10.
  // Had the spacing of 4 been counted, the glyph would sit further left.
  EXPECT_EQ(TPoint(10 + 100 - 4 - 16 + 1, 5 + 4 + 1), glyph) << "no caption: no spacing, moved by the corner";
}

// The clicks are posted to the panel in panel coordinates, and the button bounds decide which one
// is hit: x = 10 falls on the first, x = 80 on the second, which starts at 70.
TEST(SpeedButton, PressingGroupingAndTheDropDownPart) {
  Host host;
  auto* a = ControlsTest::Make<TZevIrorButton>(host.panel);
  auto* b = ControlsTest::Make<TZevIrorButton>(host.panel);
  a->SetBounds(0, 0, 60, 22);
  b->SetBounds(70, 0, 60, 22);
  a->SetDown(true);
  EXPECT_FALSE(a->GetDown()) << "a plain button without a group cannot be down";
  int clicks = 0;
  a->OnClick = [&](TObject*) { ++clicks; };
  host.Click(host.Panel(), 10, 10);
  EXPECT_EQ(1, clicks);
  EXPECT_EQ(bsUp, a->GetState());

  a->SetGroupIndex(1);
  b->SetGroupIndex(1);
  host.Click(host.Panel(), 10, 10);
  EXPECT_TRUE(a->GetDown());
  host.Click(host.Panel(), 80, 10);
  EXPECT_TRUE(b->GetDown());
  EXPECT_FALSE(a->GetDown()) << "one button of a group is down";
  // Released outside: no change, no click.
  clicks = 0;
  // The first button is up here because its neighbour holds the group. Y = 60 is well below its
  // height of 22, so a press that ends there must neither move the down state over nor count as a
  // click.
  host.Post(host.Panel(), WM_MOUSEMOVE, 10, 10);
  host.Post(host.Panel(), WM_LBUTTONDOWN, 10, 10);
  host.Post(host.Panel(), WM_MOUSEMOVE, 10, 60);
  host.Post(host.Panel(), WM_LBUTTONUP, 10, 60);
  Pump();
  EXPECT_FALSE(a->GetDown());
  EXPECT_EQ(0, clicks);

  // The drop-down part: its event, and the button is not pressed.
  a->SetGroupIndex(0);
  a->SetDropDownButton(true);
  int dropped = 0;
  a->OnDropDown = [&](TObject*) { ++dropped; };
  clicks = 0;
  // X = 55 is near the right end of the 60 pixel wide button, inside the drop-down part. The other
  // clicks use x = 10, on the main part.
  host.Click(host.Panel(), 55, 10);
  EXPECT_EQ(1, dropped);
  EXPECT_EQ(0, clicks);
  EXPECT_EQ(bsUp, a->GetState());

  // A check button stays down until clicked again.
  a->SetDropDownButton(false);
  // The group index is still 0, so it is the check style alone that lets the button stay down,
  // which a plain ungrouped button refuses.
  a->SetStyle(tasCheck);
  host.Click(host.Panel(), 10, 10);
  EXPECT_TRUE(a->GetDown());
  host.Click(host.Panel(), 10, 10);
  EXPECT_FALSE(a->GetDown());
}

// The box has a window of its own, so messages go to its handle with coordinates relative to the
// box, not to the panel. The state and the click count carry over from step to step, so the order
// of the steps matters.
TEST(CheckBox, TogglesByMouseSpaceAndAccelerator) {
  Host host;
  auto* box = ControlsTest::Make<TZuvCheckBox>(host.panel);
  box->SetBounds(5, 5, 120, 20);
  box->SetCaption(L"&Match case");
  EXPECT_EQ(cbUnchecked, box->GetState());
  int clicks = 0;
  box->OnClick = [&](TObject*) { ++clicks; };
  HWND h = box->GetHandle();
  host.Click(h, 8, 8);
  EXPECT_TRUE(box->GetChecked());
  EXPECT_EQ(1, clicks);
  // Released outside: nothing; back inside before the release: toggled.
  host.Post(h, WM_LBUTTONDOWN, 8, 8);
  host.Post(h, WM_MOUSEMOVE, 8, 60);
  host.Post(h, WM_LBUTTONUP, 8, 60);
  Pump();
  EXPECT_TRUE(box->GetChecked());
  EXPECT_EQ(1, clicks);
  host.Post(h, WM_LBUTTONDOWN, 8, 8);
  host.Post(h, WM_MOUSEMOVE, 8, 60);
  // The box is checked when this press begins. Leaving and coming back must still end in one
  // toggle, decided by where the button is released.
  host.Post(h, WM_MOUSEMOVE, 9, 9);
  host.Post(h, WM_LBUTTONUP, 9, 9);
  Pump();
  EXPECT_FALSE(box->GetChecked());
  EXPECT_EQ(2, clicks);
  // Space.
  PostMessageW(h, WM_KEYDOWN, VK_SPACE, 1);
  // The lParam is that of a real key release: repeat count 1, with the two top bits set for a key
  // that was down and is now going up.
  PostMessageW(h, WM_KEYUP, VK_SPACE, 0xC0000001);
  Pump();
  EXPECT_TRUE(box->GetChecked());
  EXPECT_EQ(3, clicks);
  // The accelerator toggles without OnClick.
  TMessage m(CM_DIALOGCHAR, L'm', 0);
  // Dispatch runs the handler directly, so no Pump is needed. A result of 1 reports the character
  // as handled, and the lower-case m matches the capital after the ampersand in the caption.
  box->Dispatch(m);
  EXPECT_EQ(1, m.Result);
  EXPECT_FALSE(box->GetChecked());
  EXPECT_EQ(3, clicks);
  // Read-only: clicks and Space change nothing, but OnClick still fires.
  box->ReadOnly = true;
  host.Click(h, 8, 8);
  EXPECT_FALSE(box->GetChecked());
  EXPECT_EQ(4, clicks);
}

TEST(CheckBox, GrayedClassicBoxDrawsInactive) {
  Host host;
  auto* box = ControlsTest::Make<TZuvCheckBox>(host.panel);
  box->SetBounds(0, 0, 100, 20);
  box->SetCaption(L"");
  // Paints the box in the given state into a new bitmap and returns 13 pixels from row 10, halfway
  // down the 20 pixel height. The caption is empty, so no text can affect the comparison.
  auto boxPixels = [&](TCheckBoxState s) {
    box->SetState(s);
    GridPaintTest::TDib dib(100, 20);
    box->PaintTo(dib.DC, 0, 0);
    std::vector<TColor> px;
    for (int x = 0; x < 13; ++x) px.push_back(dib.At(x, 10));
    return px;
  };
  EXPECT_NE(boxPixels(cbUnchecked), boxPixels(cbGrayed)) << "the inactive frame differs from the enabled one";
  box->SetEnabled(false);
  const auto disabled = boxPixels(cbUnchecked);
  // Enabled again before the grayed state is painted, so that equal pixels come from the state and
  // not from both boxes being disabled.
  box->SetEnabled(true);
  EXPECT_EQ(disabled, boxPixels(cbGrayed));
}

}  // namespace
