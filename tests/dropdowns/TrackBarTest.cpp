// The track-bar drop-down through real messages: its keys and mouse drag on
// the closed edit, the track bar in the popup, and cancel.
#include "DropDownTestUtil.h"

#include "dropdowns/ZuvTrackBarDropDown.h"

using namespace DropDownTest;

namespace {
// Puts the focus on the closed edit so that posted keys reach it. The changes counter counts
// OnTrackChange calls, and tests set it to 0 after their own setup so that only the input under
// test is counted.
struct TrackFixture {
  ShownForm form;
  TZuvTrackBarDropDown* dd;
  int changes = 0;
  TrackFixture() {
    dd = Make<TZuvTrackBarDropDown>(form.get());
    dd->SetBounds(20, 20, 120, 21);
    dd->OnTrackChange = [this](TObject*) { ++changes; };
    dd->SetFocus();
    Pump();
  }
  // Runs while the form member still exists, so an open popup is closed and its messages are
  // handled before the window goes away.
  ~TrackFixture() {
    if (dd->GetDroppedDown()) dd->HideDropDown(true);
    Pump();
  }
  // The first x is where the button goes down and the others are moves, so the list must not be
  // empty. The release is at x = 5 whatever came before; the expected positions show that it adds
  // no movement.
  void Drag(std::initializer_list<int> xs) {
    HWND h = dd->GetHandle();
    auto it = xs.begin();
    PostMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(*it, 5));
    for (++it; it != xs.end(); ++it) PostMessageW(h, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(*it, 5));
    PostMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    Pump();
    // The next drag has to start on a closed edit.
    if (dd->GetDroppedDown()) dd->HideDropDown(false);
    Pump();
  }
};
}  // namespace

TEST(TrackBarDropDown, StartsNotTypableWithoutHeaderAndFooter) {
  TrackFixture f;
  EXPECT_EQ(f.dd->GetMin(), 0);
  EXPECT_EQ(f.dd->GetMax(), 10);
  EXPECT_EQ(f.dd->GetPosition(), 0);
  EXPECT_EQ(f.dd->GetPageSize(), 2);
  EXPECT_EQ(f.dd->GetFrequency(), 1);
  EXPECT_FALSE(f.dd->GetEditorEnabled());
  EXPECT_FALSE(f.dd->GetDropDownHeader()->GetVisible());
  EXPECT_FALSE(f.dd->GetDropDownFooter()->GetVisible());
  f.dd->SetPosition(50);
  EXPECT_EQ(f.dd->GetPosition(), 10) << "the track bar's clamped value";
}

TEST(TrackBarDropDown, UpAndDownStepByFrequencyWithinTheRange) {
  // A step that would leave the range is dropped, not shortened: frequency 3 from 9 would give 12,
  // beyond 10, so the position stays 9.
  struct Case {
    int frequency, start;
    WPARAM key;
    int expect;
  } cases[] = {
      {1, 0, VK_DOWN, 1}, {1, 5, VK_UP, 4},   {1, 10, VK_DOWN, 10},
      {1, 0, VK_UP, 0},   {3, 9, VK_DOWN, 9}, {3, 6, VK_DOWN, 9},
  };
  for (const Case& c : cases) {
    TrackFixture f;
    f.dd->SetFrequency(c.frequency);
    f.dd->SetPosition(c.start);
    f.changes = 0;
    PostKey(f.dd->GetHandle(), c.key);
    EXPECT_FALSE(PopupOpen(f.dd));
    EXPECT_EQ(f.dd->GetPosition(), c.expect) << c.start << " key " << c.key;
    if (c.expect != c.start) {
      EXPECT_EQ(f.dd->GetText(), IntToStr(c.expect));
      EXPECT_EQ(f.changes, 1);
    }
  }
}

TEST(TrackBarDropDown, ADragMovesByWholePageSizesAndAZeroPageSizeStepsByOne) {
  TrackFixture f;
  f.dd->SetPosition(2);
  // 7 / 2 gives 3 whole steps, so 2 becomes 5.
  f.Drag({10, 17});
  EXPECT_EQ(f.dd->GetPosition(), 5) << "7 pixels with page size 2 add 3";
  // The distance is taken from the previous message, not from the button press: 1 / 2 is 0 three
  // times, and the 3 pixels are never added up.
  f.Drag({10, 11, 12, 13});
  EXPECT_EQ(f.dd->GetPosition(), 5) << "1 pixel per message adds nothing";
  f.Drag({20, 16});
  EXPECT_EQ(f.dd->GetPosition(), 3) << "4 pixels to the left take 2";
  f.dd->SetPageSize(0);
  // Moves of 2 and 1 pixels count one position per pixel: 3 + 3 = 6. A negative page size below
  // behaves the same.
  f.Drag({10, 12, 13});
  EXPECT_EQ(f.dd->GetPosition(), 6);
  f.dd->SetPageSize(-4);
  f.Drag({10, 11});
  EXPECT_EQ(f.dd->GetPosition(), 7);
}

TEST(TrackBarDropDown, TheEditTextDrivesThePositionAndBadTextLeavesIt) {
  TrackFixture f;
  // A minimum other than 0 lets the last check tell Min from a plain zero.
  f.dd->SetMin(2);
  f.dd->SetText(L"7");
  Pump();
  EXPECT_EQ(f.dd->GetPosition(), 7);
  EXPECT_NO_THROW(f.dd->SetTextDirect(L"-"));
  EXPECT_EQ(f.dd->GetPosition(), 7);
  // Too large for a 32-bit integer; the position is kept and not clamped to the maximum.
  EXPECT_NO_THROW(f.dd->SetTextDirect(L"99999999999"));
  EXPECT_EQ(f.dd->GetPosition(), 7);
  f.dd->SetTextDirect(UnicodeString());
  EXPECT_EQ(f.dd->GetPosition(), 2) << "empty means Min";
}

TEST(TrackBarDropDown, TheTrackBarWritesTheEditAndEscBringsBackTheValue) {
  TrackFixture f;
  f.dd->SetText(L"3");
  Pump();
  PostKey(f.dd->GetHandle(), VK_F4);
  ASSERT_TRUE(PopupOpen(f.dd));
  TTrackBar* tb = f.dd->GetTrackBar();
  EXPECT_EQ(GetFocus(), tb->GetHandle());
  EXPECT_EQ(tb->GetWidth(), f.dd->GetDropDownForm()->GetClientWidth() - 2) << "it fills the popup's frame";
  EXPECT_EQ(PopupRect(f.dd).Width(), f.dd->GetWidth()) << "as wide as the edit";
  f.changes = 0;
  PostKey(tb->GetHandle(), VK_RIGHT);
  EXPECT_EQ(f.dd->GetText(), L"4");
  EXPECT_EQ(f.changes, 1);
  // Esc returns to the value of the opening, 3, although the edit already showed 4.
  PostKey(tb->GetHandle(), VK_ESCAPE);
  EXPECT_FALSE(PopupOpen(f.dd));
  EXPECT_EQ(f.dd->GetText(), L"3");
  EXPECT_EQ(f.dd->GetPosition(), 3);
  // A click elsewhere keeps what the track bar did.
  PostKey(f.dd->GetHandle(), VK_F4);
  PostKey(f.dd->GetTrackBar()->GetHandle(), VK_RIGHT);
  SetActiveWindow(f.form->GetHandle());
  Pump();
  EXPECT_FALSE(PopupOpen(f.dd));
  EXPECT_EQ(f.dd->GetPosition(), 4);
}
