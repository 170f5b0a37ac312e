// The mini-HTML hint window: sized to its text, kept on the monitor, shown
// without taking the focus, painting every line it was sized for.
#include "grid/view/HTMLHintWindow.h"
#include "grid_paint_util.h"
#include "grid_test_util.h"
#include "render/ZezOdorText.h"
#include "vcl/ImgList.h"

namespace {

using GridTest::Pump;

// Measures, shows and paints hint windows and compares their real screen rectangles and pixels
// with the sizes CalcHintRect gave. CalcHintRect yields the size of the text alone; ActivateHint
// adds the margins, places the window and shows it. Each test owns one window through this helper,
// then pumps messages before reading its bounds. Painting is checked by drawing the window into a
// bitmap of its own size.
struct Hint {
  std::unique_ptr<THTMLHintWindow> w{new THTMLHintWindow(nullptr)};
  // Runs before the unique_ptr deletes the window object, so the handle is released while its
  // owner still exists.
  ~Hint() { w->ReleaseHandle(); }
  TRect Bounds() {
    RECT r{};
    GetWindowRect(w->GetHandle(), &r);
    return TRect(r.left, r.top, r.right, r.bottom);
  }
};

TEST(HTMLHintWindow, SizesItselfToItsMarkedUpText) {
  Hint h;
  const TRect plain = h.w->CalcHintRect(1008, L"Bold text", nullptr);
  const TRect bold = h.w->CalcHintRect(1008, L"<b>Bold</b> text", nullptr);
  EXPECT_GT(bold.Width(), plain.Width()) << "measured as rendered, markup removed";
  // Escaped tags are ordinary text and take up room, so this line is wider than the one where they
  // only switch the font.
  EXPECT_LT(bold.Width(), h.w->CalcHintRect(1008, L"&lt;b&gt;Bold&lt;/b&gt; text", nullptr).Width());
  // Only the corner of the rectangle counts: its 10 by 10 size is replaced by the measured one
  // plus 16 pixels across and 4 down.
  h.w->ActivateHint(TRect(100, 100, 110, 110), L"<b>Bold</b> text");
  Pump();
  const TRect r = h.Bounds();
  EXPECT_EQ(TPoint(100, 100), r.TopLeft());
  EXPECT_EQ(bold.Width() + 16, r.Width());
  EXPECT_EQ(bold.Height() + 4, r.Height());

  // A hint wider than 1008 pixels wraps; every line it was sized for shows.
  std::wstring longText;
  for (int i = 0; i < 60; ++i) longText += L"word" + std::to_wstring(i) + L" ";
  h.w->ActivateHint(TRect(0, 0, 10, 10), longText);
  Pump();
  const TRect lr = h.Bounds();
  EXPECT_LE(lr.Width(), 1008 + 16);
  EXPECT_GT(lr.Height(), 2 * bold.Height()) << "several lines";
  GridPaintTest::TDib dib(lr.Width(), lr.Height());
  h.w->PaintTo(dib.DC, 0, 0);
  // Taken in row 1, just inside the one-pixel frame, to get the background colour.
  const TColor back = dib.At(lr.Width() / 2, 1);
  // The lower half without the frame, so that only text can differ from the background.
  const TRect lastLines(4, lr.Height() / 2, lr.Width() - 4, lr.Height() - 3);
  EXPECT_GT(dib.CountOther(lastLines, back), 0) << "the lower lines are painted too";
}

TEST(HTMLHintWindow, StaysOnTheMonitorAndTakesNoFocus) {
  ControlsTest::ShownForm form;
  auto* edit = ControlsTest::Make<ControlsTest::TTestEdit>(form.get());
  edit->SetFocus();
  Pump();
  // Recorded before the hint exists, to be compared after it is shown.
  HWND focus = GetFocus(), active = GetActiveWindow();
  Hint h;
  // The size member must be filled in before the call, or GetMonitorInfoW fails.
  MONITORINFO mi{sizeof(mi)};
  GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTONEAREST), &mi);
  const LONG right = mi.rcMonitor.right, bottom = mi.rcMonitor.bottom;
  // Only 10 by 5 pixels are left in this corner, so the hint has to move in both directions. It
  // ends 2 pixels short of each edge.
  h.w->ActivateHint(TRect(right - 10, bottom - 5, right, bottom), L"A hint near the corner");
  Pump();
  const TRect r = h.Bounds();
  EXPECT_EQ(right - 2, r.Right) << "moved left, not shortened";
  EXPECT_EQ(h.w->GetTextWidth() + 16, r.Width());
  EXPECT_EQ(bottom - 2, r.Bottom);
  EXPECT_TRUE(IsWindowVisible(h.w->GetHandle()));
  EXPECT_TRUE(GetWindowLongW(h.w->GetHandle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_EQ(focus, GetFocus());
  EXPECT_EQ(active, GetActiveWindow());
}

TEST(HTMLHintWindow, ImagesComeFromTheGridOfTheHint) {
  TZorOdudazEviv grid(nullptr);
  TImageList images(nullptr);
  grid.GridImages = &images;
  Hint h;
  h.w->ActivateHintData(TRect(0, 0, 10, 10), L"x", &grid);
  EXPECT_EQ(&images, h.w->GetImages());
  // An object that is not a grid, passed to the same window, must clear the image list set by the
  // call before.
  TObject other;
  h.w->ActivateHintData(TRect(0, 0, 10, 10), L"x", &other);
  EXPECT_EQ(nullptr, h.w->GetImages()) << "a hint without a grid keeps no images of an earlier one";
}

TEST(HTMLHintWindow, WideTextUsesTheSharedFontOnOneLine) {
  Hint h;
  const UnicodeString wide = ZezOdor::EncodeWideStr(L"\x41F\x440\x438\x432\x435\x442 world");
  // The font name is static and shared by the windows, so it outlasts this one; the test leaves it
  // at Tahoma.
  THTMLHintWindow::WideFontName = L"Courier New";
  const TRect mono = h.w->CalcHintRect(1008, wide, nullptr);
  THTMLHintWindow::WideFontName = L"Tahoma";
  const TRect prop = h.w->CalcHintRect(1008, wide, nullptr);
  EXPECT_NE(mono.Width(), prop.Width());
  EXPECT_EQ(prop.Height(), h.w->CalcHintRect(20, wide, nullptr).Height()) << "never wrapped";
  h.w->ActivateHint(TRect(50, 50, 60, 60), wide);
  Pump();
  EXPECT_EQ(prop.Width() + 8, h.Bounds().Width()) << "wide text gets the narrower margin";
}

TEST(HTMLHintWindow, ItsFrameIsLightLeftAndTopAndDarkRightAndBottom) {
  ASSERT_NE(ColorToRGB(cl3DLight), ColorToRGB(clBtnHighlight)) << "the two system colours tell the lines apart";
  Hint h;
  h.w->ActivateHint(TRect(100, 100, 110, 110), L"Framed text");
  Pump();
  const TRect r = h.Bounds();
  GridPaintTest::TDib dib(r.Width(), r.Height());
  h.w->PaintTo(dib.DC, 0, 0);
  // System colours are resolved to plain RGB first, as the pixels read from the bitmap are. The
  // samples lie mid-edge, away from the corners where two lines meet.
  const TColor light = ColorToRGB(cl3DLight), dark = ColorToRGB(cl3DDkShadow);
  EXPECT_EQ(light, dib.At(0, r.Height() / 2)) << "left";
  EXPECT_EQ(light, dib.At(r.Width() / 2, 0)) << "top";
  EXPECT_EQ(dark, dib.At(r.Width() / 2, r.Height() - 1)) << "bottom";
  EXPECT_EQ(dark, dib.At(r.Width() - 1, r.Height() / 2)) << "right";
}

}  // namespace
