// The spin button pair and its repeating arrow buttons: layout, clicks,
// auto-repeat on the pinned clock, focus hand-over, glyphs and drawing.
#include "edit_controls_util.h"

#include "editors/zogspin.h"
#include "vcl/StdCtrls.h"

using namespace EditTest;

namespace {

// The hidden window behind a timer component, where its WM_TIMER arrives.
HWND TimerWindow(TTimer* t) {
  // Each search resumes after the window found last, so all message-only windows of this class are
  // tried until one holds the component's address in its user data. Null means none does.
  HWND w = nullptr;
  while ((w = FindWindowExW(HWND_MESSAGE, w, L"PtTimerWindow", nullptr)))
    if (GetWindowLongPtrW(w, GWLP_USERDATA) == reinterpret_cast<LONG_PTR>(t)) return w;
  return nullptr;
}

// One tick of the button's repeat timer, delivered through the loop.
void Tick(TZuvTimerSpeedButton* b) {
  // A failed ASSERT leaves only this helper; the calling test carries on.
  ASSERT_TRUE(b->GetRepeatTimer());
  // The message is posted by hand, so a tick arrives even while the timer is disabled, and no real
  // time has to pass.
  PostMessageW(TimerWindow(b->GetRepeatTimer()), WM_TIMER, 1, 0);
  Pump();
}

struct Counts {
  int up = 0, down = 0;
};

TRazSpinButton* MakePair(TWinControl* parent, Counts& n) {
  auto* p = Make<TRazSpinButton>(parent);
  // Both handlers hold a reference to n, so it must still exist whenever a click can arrive.
  p->OnUpClick = [&n](TObject*) { ++n.up; };
  p->OnDownClick = [&n](TObject*) { ++n.down; };
  return p;
}

}  // namespace

TEST(SpinButton, ButtonsShareThePairVerticallyOrHorizontally) {
  ShownForm f;
  Counts n;
  TRazSpinButton* p = MakePair(f.get(), n);
  EXPECT_EQ(p->GetWidth(), 15);
  EXPECT_EQ(p->GetHeight(), 25);
  EXPECT_EQ(p->GetUpButton()->GetBoundsRect(), TRect(0, 0, 15, 12));
  // The heights are 12 and 14, and 12 + 14 - 1 = 25 fills the pair with row 11 in both.
  EXPECT_EQ(p->GetDownButton()->GetBoundsRect(), TRect(0, 11, 15, 25));  // one pixel shared
  EXPECT_EQ(p->GetFocusedButton(), p->GetUpButton());

  p->SetDirection(spHorizontal);
  p->SetBounds(10, 10, 30, 20);
  EXPECT_EQ(p->GetDownButton()->GetBoundsRect(), TRect(0, 0, 15, 20));
  // Each button is half of 30 wide. Up starts at 16, which leaves column 15 between them and puts
  // its right edge at 31.
  EXPECT_EQ(p->GetUpButton()->GetBoundsRect(), TRect(16, 0, 31, 20));
  EXPECT_EQ(p->GetUpButton()->GetButtonDirection(), bdRight);
  EXPECT_EQ(p->GetDownButton()->GetButtonDirection(), bdLeft);

  p->SetBounds(10, 10, 12, 20);  // too narrow for two arrows
  EXPECT_EQ(p->GetWidth(), 20);
}

TEST(SpinButton, AShortPressClicksOnceOnRelease) {
  ShownForm f;
  Counts n;
  TRazSpinButton* p = MakePair(f.get(), n);
  // Clicks go to the pair's own window, and the position picks the button: y 4 lies in Up's rows,
  // y 20 in Down's.
  PostClick(p->Handle(), 7, 4);
  EXPECT_EQ(n.up, 1);
  EXPECT_EQ(n.down, 0);
  PostClick(p->Handle(), 7, 20);
  EXPECT_EQ(n.down, 1);
  // Released away from the button: no click.
  PostMessageW(p->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, Pt(7, 4));
  PostMessageW(p->Handle(), WM_MOUSEMOVE, MK_LBUTTON, Pt(60, 4));
  PostMessageW(p->Handle(), WM_LBUTTONUP, 0, Pt(60, 4));
  Pump();
  EXPECT_EQ(n.up, 1);
}

TEST(SpinButton, HoldingRepeatsAfter400ThenEvery100Milliseconds) {
  PinnedClock clock;
  ShownForm f;
  Counts n;
  TRazSpinButton* p = MakePair(f.get(), n);
  TZuvTimerSpeedButton* up = p->GetUpButton();
  PostMessageW(p->Handle(), WM_MOUSEMOVE, 0, Pt(7, 4));
  PostMessageW(p->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, Pt(7, 4));
  Pump();
  EXPECT_EQ(n.up, 0);
  EXPECT_EQ(up->GetRepeatTimer()->GetInterval(), 400u);

  // Time since the press runs 200, 350, 400, 450, 500, 600, 700. Clicks fall at 400, 500, 600 and
  // 700; the ticks at 200, 350 and 450 come too early and must not count.
  struct Step {
    DWORD advance;
    int clicks;  // expected count after the tick
  } steps[] = {{200, 0}, {150, 0}, {50, 1}, {50, 1}, {50, 2}, {100, 3}, {100, 4}};
  for (const Step& s : steps) {
    clock.Advance(s.advance);
    Tick(up);
    EXPECT_EQ(n.up, s.clicks) << "after +" << s.advance;
  }
  EXPECT_EQ(up->GetRepeatTimer()->GetInterval(), 100u);

  // Off the button the repeats pause; back on it they go on.
  PostMessageW(p->Handle(), WM_MOUSEMOVE, MK_LBUTTON, Pt(60, 4));
  Pump();
  // A repeat would be due at 800, but the mouse is outside, so this tick adds nothing.
  clock.Advance(100);
  Tick(up);
  EXPECT_EQ(n.up, 4);
  PostMessageW(p->Handle(), WM_MOUSEMOVE, MK_LBUTTON, Pt(7, 4));
  Pump();
  clock.Advance(100);
  Tick(up);
  EXPECT_EQ(n.up, 5);

  // Releasing over the button clicks once more and stops the timer.
  PostMessageW(p->Handle(), WM_LBUTTONUP, 0, Pt(7, 4));
  Pump();
  // The release counts on top of the five repeats; it is not swallowed because the button has
  // already repeated.
  EXPECT_EQ(n.up, 6);
  EXPECT_FALSE(up->GetRepeatTimer()->GetEnabled());
  clock.Advance(1000);
  // A late tick, sent although the timer is off, must not click either.
  Tick(up);
  EXPECT_EQ(n.up, 6);
  EXPECT_EQ(n.down, 0);
}

TEST(SpinButton, APressFocusesTheCompanionControl) {
  ShownForm f;
  Counts n;
  auto* other = Make<TEdit>(f.get(), 100, 10);
  auto* edit = Make<TEdit>(f.get(), 100, 40);
  TRazSpinButton* p = MakePair(f.get(), n);
  p->SetFocusControl(edit);
  // Focus starts on a third control, so finding it on the companion afterwards proves that the
  // press moved it.
  other->SetFocus();
  Pump();
  PostClick(p->Handle(), 7, 20);
  EXPECT_EQ(GetFocus(), edit->Handle());
  EXPECT_EQ(n.down, 1);

  delete edit;  // the pair forgets it
  EXPECT_EQ(p->GetFocusControl(), nullptr);
  // With the companion gone, a press must still click without reaching for the deleted control.
  PostClick(p->Handle(), 7, 4);
  EXPECT_EQ(n.up, 1);
}

TEST(SpinButton, KeysClickTheFocusedButton) {
  ShownForm f;
  Counts n;
  TRazSpinButton* p = MakePair(f.get(), n);
  p->SetTabStop(true);
  p->SetFocus();
  Pump();
  // The arrow key does two things: it makes Down the focused button, which was Up at first, and
  // clicks it. Space then clicks whichever button has the focus.
  PostKey(p->Handle(), VK_DOWN);
  EXPECT_EQ(n.down, 1);
  EXPECT_EQ(p->GetFocusedButton(), p->GetDownButton());
  EXPECT_TRUE(p->GetDownButton()->GetTimeBtnState().Contains(tbFocusRect));
  EXPECT_FALSE(p->GetUpButton()->GetTimeBtnState().Contains(tbFocusRect));
  PostKey(p->Handle(), VK_SPACE);
  EXPECT_EQ(n.down, 2);
  PostKey(p->Handle(), VK_UP);
  EXPECT_EQ(n.up, 1);
}

TEST(SpinButton, ANilGlyphRestoresTheDefaultArrow) {
  ShownForm f;
  Counts n;
  TRazSpinButton* p = MakePair(f.get(), n);
  EXPECT_EQ(p->GetDownGlyph()->GetWidth(), 9);
  EXPECT_EQ(p->GetDownGlyph()->GetHeight(), 6);
  TBitmap strip;
  strip.SetPixelFormat(pf24bit);
  strip.SetSize(16, 8);
  p->SetDownGlyph(&strip);
  // The strip holds two glyphs of 8 by 8 side by side; the width read back is the whole strip's
  // 16.
  p->SetDownNumGlyphs(2);
  EXPECT_EQ(p->GetDownGlyph()->GetWidth(), 16);
  p->SetDownGlyph(nullptr);
  EXPECT_EQ(p->GetDownGlyph()->GetWidth(), 9);
  // The count must fall back to 1 with the default arrow, or its 9 pixels would be split as a
  // strip of two.
  EXPECT_EQ(p->GetDownNumGlyphs(), 1);
}

TEST(SpinButton, CustomColoursAndHighContrastLooks) {
  ShownForm f;
  Counts n;
  TRazSpinButton* p = MakePair(f.get(), n);
  p->ButtonColor = clYellow;
  p->ButtonTextColor = clRed;  // the arrows stay black
  auto bmp = Snapshot(p);
  EXPECT_EQ(bmp->GetCanvas()->GetPixels(1, 1), clYellow);
  EXPECT_EQ(bmp->GetCanvas()->GetPixels(6, 3), clBlack);  // tip of the up triangle

  zogspin::HighContrastFunc = [] { return true; };
  bmp = Snapshot(p);
  // The hook is global, so it is cleared as soon as the picture is taken, before later tests can
  // draw with it.
  zogspin::HighContrastFunc = nullptr;
  // High contrast wins over the yellow ButtonColor that is still set.
  EXPECT_EQ(bmp->GetCanvas()->GetPixels(1, 1), clBlack);
  EXPECT_EQ(bmp->GetCanvas()->GetPixels(15 - 7, 5), clWhite);  // up arrow, right-anchored
}
