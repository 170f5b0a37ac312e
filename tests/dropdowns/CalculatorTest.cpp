// The calculator drop-down through real messages: keypad clicks and typed
// keys against the display they leave, the memory, MaxLength, cancel, the
// keypad's layout and its painting.
#include "DropDownTestUtil.h"
#include "common/PinnedSettings.h"

#include "dropdowns/ZuvCalculatorDropdown.h"

using namespace DropDownTest;

namespace {
// Drives a calculator drop-down with posted clicks and keys and compares the edit's text with what
// the sequence should leave. Click opens the popup when needed, finds each button by its caption
// and posts a click at its middle; typed input goes to the edit's or the panel's handle instead.
// Display text, memory and pending operator live in the control, so a fixture that is used twice
// carries them on. The panel tests at the end build the keypad without a drop-down and check its
// rectangles and pixels.
struct CalcFixture {
  // Declared first so that the separators are fixed before any control exists and are restored
  // only after the form is gone. Expected texts such as "12,345.00" depend on it.
  PinnedFormatSettings pin{EnglishSettings()};
  ShownForm form;
  TZuvCalculatorDropdown* dd;
  TEdit* other;
  CalcFixture() {
    dd = Make<TZuvCalculatorDropdown>(form.get());
    dd->SetBounds(20, 20, 120, 21);
    other = Make<TEdit>(form.get());
    other->SetBounds(20, 200, 80, 21);
    dd->SetFocus();
    Pump();
  }
  ~CalcFixture() {
    // The destructor's body runs before the form member is destroyed, so the control is still
    // there to close its popup.
    if (dd->GetDroppedDown()) dd->HideDropDown(true);
    Pump();
  }
  TCustomButtonPanel* Panel() { return dd->GetButtonPanel(); }
  // F4 is posted only when the popup is closed, so Click can be called several times in one test.
  // A failed ASSERT_TRUE leaves this function alone; the caller runs on.
  void Open() {
    if (!PopupOpen(dd)) PostKey(dd->GetHandle(), VK_F4);
    ASSERT_TRUE(PopupOpen(dd));
  }
  // The first button with exactly this caption. The function returns a value, which rules out
  // ASSERT macros, so a missing caption is recorded as a failure and gives -1.
  Integer IndexOf(const std::wstring& caption) {
    TCalcButtonItems* b = Panel()->GetButtons();
    for (Integer i = 0; i < b->GetCount(); ++i)
      if (b->GetItems(i)->GetCaption() == caption) return i;
    ADD_FAILURE() << "no button " << std::string(caption.begin(), caption.end());
    return -1;
  }
  // Clicks the buttons named in a blank-separated list.
  void Click(const std::wstring& keys) {
    Open();
    // "5 +/- 3" is cut at the blanks into "5", "+/-" and "3"; at the last word find gives npos,
    // end becomes 7, and at = 8 ends the loop. Digits need blanks between them too: "12" would be
    // looked up as one caption.
    size_t at = 0;
    while (at < keys.size()) {
      size_t end = keys.find(L' ', at);
      if (end == std::wstring::npos) end = keys.size();
      const TRect r = Panel()->GetButtonRect(IndexOf(keys.substr(at, end - at)));
      PostClick(Panel()->GetHandle(), (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
      at = end + 1;
    }
  }
  // The text and not the value, so that decimals, separators and "Error" are compared as well.
  UnicodeString Display() { return dd->GetText(); }
};
}  // namespace

TEST(CalculatorDropDown, KeypadSequencesLeaveTheirDisplay) {
  // Operators work from left to right: 6 - 8 * 2 is (6 - 8) * 2 = -4. A percentage is taken of the
  // left operand: 10 % after 200 + is 20, which makes 220. A digit after +/- is appended to the
  // negated number, so 5 becomes -5 and then -53. Both C and CE drop the pending sum: 8 + CE 2 =
  // leaves 2, not 10.
  struct Case {
    const wchar_t* keys;
    const wchar_t* display;
  } cases[] = {
      {L"7 + 8 =", L"15.00"},
      {L"2 0 0 + 1 0 % =", L"220.00"},
      {L"5 + 1 0 %", L"0.50"},
      {L"5 + 1 0 % =", L"5.50"},
      {L"9 / 0 =", L"Error"},
      {L"9 / 0 = +", L"0.00"},
      {L"6 - 8 * 2 =", L"-4.00"},
      {L"5 +/- 3", L"-53.00"},
      {L"1 2 . 5", L"12.50"},
      {L"9 sqrt", L"3.00"},
      {L"4 +/- sqrt", L"Error"},
      {L"4 1/x", L"0.25"},
      {L"0 1/x", L"Error"},
      {L"5 MS C 3 + MR =", L"8.00"},
      {L"2 MS C 3 M+ MR", L"5.00"},
      {L"2 MS MC MR", L"0.00"},
      {L"1 2 3 Back", L"12.00"},
      {L"5 + Back", L"5.00"},
      {L"5 + C 3 =", L"3.00"},
      {L"8 + CE 2 =", L"2.00"},
  };
  for (const Case& c : cases) {
    // A new calculator for each row, as memory and pending operators would otherwise reach the
    // next one.
    CalcFixture f;
    f.Click(c.keys);
    EXPECT_EQ(f.Display(), c.display) << std::wstring(c.keys);
  }
}

TEST(CalculatorDropDown, KeysTypedIntoTheClosedEditAndTheOpenPopupCompute) {
  // Each character is one key, so these strings have no blanks. In "5+3C4=" the C drops 5+3, and 4
  // remains.
  struct Case {
    const wchar_t* typed;
    const wchar_t* display;
  } cases[] = {
      {L"7+8=", L"15.00"},   {L"9/0=", L"Error"},  {L"5+10%", L"0.50"},
      {L"6-8*2=", L"-4.00"}, {L"12.5*2=", L"25.00"}, {L"5+3C4=", L"4.00"},
  };
  for (const Case& c : cases) {
    CalcFixture f;
    PostChars(f.dd->GetHandle(), c.typed);
    // Typing calculates in the edit itself and must not open the popup.
    EXPECT_FALSE(PopupOpen(f.dd));
    EXPECT_EQ(f.Display(), c.display) << L"closed: " << c.typed;
  }
  for (const Case& c : cases) {
    CalcFixture f;
    f.Open();
    PostChars(f.Panel()->GetHandle(), c.typed);
    EXPECT_EQ(f.Display(), c.display) << L"open: " << c.typed;
    // "=" shows the result but leaves the popup open, unlike Enter below.
    EXPECT_TRUE(PopupOpen(f.dd));
  }
  // Enter in the popup finishes the calculation and closes it.
  CalcFixture f;
  f.Open();
  // No "=" is typed, so the 15.00 below can only come from Enter.
  PostChars(f.Panel()->GetHandle(), L"7+8");
  PostKey(f.Panel()->GetHandle(), VK_RETURN);
  EXPECT_FALSE(PopupOpen(f.dd));
  EXPECT_EQ(f.Display(), L"15.00");
}

TEST(CalculatorDropDown, TextThatIsNoNumberCountsAsZeroAndNeverRaises) {
  CalcFixture f;
  // Puts in text that the keypad could not produce. It reads as 0, so "+ 5 =" gives 0 + 5.
  f.dd->SetTextDirect(L"abc");
  EXPECT_EQ(f.dd->GetValue(), 0);
  f.Click(L"+ 5 =");
  EXPECT_EQ(f.Display(), L"5.00");
  f.dd->SetTextDirect(L"x1");
  f.Click(L"MS %");
  EXPECT_EQ(f.dd->GetMemory(), 0);
  EXPECT_EQ(f.Display(), L"0.00");
  // Delete and Backspace turn an error into 0.
  f.Click(L"9 / 0 =");
  // Backspace is tested on an error, so the test stops here if there is none.
  ASSERT_EQ(f.Display(), L"Error");
  PostKey(f.Panel()->GetHandle(), VK_BACK);
  EXPECT_EQ(f.Display(), L"0.00");
}

TEST(CalculatorDropDown, ThousandSeparatorsAreShownAndIgnoredWhenRead) {
  CalcFixture f;
  f.dd->SetShowThousandSeparator(true);
  f.Click(L"1 2 3 4 5");
  // The separator moves as digits arrive; MS then has to read "12,345.00" back as 12345, and
  // adding 5 gives 12350.
  EXPECT_EQ(f.Display(), L"12,345.00");
  f.Click(L"MS + 5 =");
  EXPECT_EQ(f.dd->GetMemory(), 12345);
  EXPECT_EQ(f.Display(), L"12,350.00");
  EXPECT_EQ(f.dd->GetValue(), 12350);
}

TEST(CalculatorDropDown, KeypadStaysUsableWithASmallMaxLength) {
  CalcFixture f;
  // Without decimals the three characters allowed are three digits; ".00" would use them up.
  f.dd->SetPrecision(0);
  f.dd->SetMaxLength(3);
  f.Click(L"1 2 3 4");
  EXPECT_EQ(f.Display(), L"123");
  // Cleared here so that the flag checked below reflects the refused clicks alone.
  f.dd->SetModified(false);
  // Each of the three keys would need a fourth character: "1235", "-123" and "123.".
  f.Click(L"5 +/- .");
  EXPECT_EQ(f.Display(), L"123");
  EXPECT_FALSE(f.dd->GetModified()) << "a refused key does not mark the edit";
  // Operators still work; a full display refuses digits until cleared.
  f.Click(L"+ =");
  // "=" straight after "+" uses the display as the second operand too: 123 + 123.
  EXPECT_EQ(f.Display(), L"246");
  f.Click(L"C 7");
  EXPECT_EQ(f.Display(), L"7");
}

TEST(CalculatorDropDown, CancelRestoresTheDisplayAndTheCalculationFromTheOpening) {
  CalcFixture f;
  f.Click(L"5 +");
  PostKey(f.Panel()->GetHandle(), VK_TAB);  // closes keeping the pending "+"
  ASSERT_FALSE(PopupOpen(f.dd));
  EXPECT_EQ(f.Display(), L"5.00");
  // In the popup the pending "+" is used up and a "*" takes its place. Escape has to bring back
  // that "+" along with the text, or the 5 + 3 below would not give 8.
  f.Click(L"9 * 9");
  PostKey(f.Panel()->GetHandle(), VK_ESCAPE);
  EXPECT_FALSE(PopupOpen(f.dd));
  EXPECT_EQ(f.Display(), L"5.00");
  // The "+" from before the cancelled popup is still pending.
  f.Click(L"3 =");
  EXPECT_EQ(f.Display(), L"8.00");
  // A click elsewhere keeps what the popup did.
  f.Click(L"C 4");
  f.other->SetFocus();
  Pump();
  EXPECT_FALSE(PopupOpen(f.dd));
  EXPECT_EQ(f.Display(), L"4.00");
}

TEST(CalculatorDropDown, APressReleasedOverAnotherButtonClicksNothing) {
  CalcFixture f;
  f.Open();
  TCustomButtonPanel* p = f.Panel();
  int clicks = 0;
  p->OnButtonClick = [&](TObject*, Integer) { ++clicks; };
  const TRect a = p->GetButtonRect(f.IndexOf(L"7")), b = p->GetButtonRect(f.IndexOf(L"9"));
  // Press and release are pumped separately so that the pressed button can be read between them.
  // The offset of 5 lies well inside a button of 37 by 29.
  PostMessageW(p->GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(a.Left + 5, a.Top + 5));
  Pump();
  EXPECT_EQ(p->GetButtonDown(), f.IndexOf(L"7"));
  PostMessageW(p->GetHandle(), WM_LBUTTONUP, 0, MAKELPARAM(b.Left + 5, b.Top + 5));
  Pump();
  EXPECT_EQ(clicks, 0);
  // -1 means that no button is held down; the release ends the press even though it clicked
  // nothing.
  EXPECT_EQ(p->GetButtonDown(), -1);
}

TEST(CalculatorButtonPanel, LaysOutTheCalculatorAndAShortHandFilledCollection) {
  ShownForm form;
  auto* p = Make<TCustomButtonPanel>(form.get());
  p->SetBounds(0, 0, 246, 166);  // inner 230 x 150
  // Fills the empty collection with the 28 calculator buttons and lays them out; the size is set
  // beforehand because the rectangles depend on it.
  p->Initialize();
  ASSERT_EQ(p->GetButtons()->GetCount(), 28);
  // Buttons are 37 by 29 but step by 36 and 28, so neighbours share a line of pixels: "7" ends at
  // 86 and "8" begins at 85. The top row splits the 186 pixels from 49 to 235 into widths of 59,
  // 59 and 60 with gaps of 4, the last one taking the rest.
  struct Case {
    Integer index;
    TRect rect;
  } cases[] = {
      {0, TRect(8, 8, 45, 37)},         // the blank button at c0, r0
      {11, TRect(49, 41, 86, 70)},      // "7" at c1, r1
      {12, TRect(85, 41, 122, 70)},     // "8" one pixel over "7"
      {13, TRect(85, 69, 122, 98)},     // "5" one pixel under "8"
      {20, TRect(162, 41, 199, 70)},    // "/" after the gap at c4
      {24, TRect(198, 125, 235, 154)},  // "=" at c5, r4
      // Back, CE and C share the top row from c1 to the right edge.
      {1, TRect(49, 8, 108, 37)},
      {2, TRect(112, 8, 171, 37)},
      {3, TRect(175, 8, 235, 37)},
  };
  for (const Case& c : cases) EXPECT_EQ(p->GetButtonRect(c.index), c.rect) << c.index;
  // 28 is one past the last index and gives a rectangle of -1s.
  EXPECT_EQ(p->GetButtonRect(28), TRect(-1, -1, -1, -1));
  EXPECT_EQ(p->ButtonAtPos(60, 50), 11);

  // Five buttons filled by hand keep their count and take the first places.
  auto* q = Make<TCustomButtonPanel>(form.get());
  q->SetBounds(0, 0, 246, 166);
  for (const wchar_t* c : {L"A", L"B", L"C", L"D", L"E"}) q->GetButtons()->Add()->SetCaption(c);
  q->Initialize();
  ASSERT_EQ(q->GetButtons()->GetCount(), 5);
  EXPECT_EQ(q->GetButtonRect(0), TRect(8, 8, 45, 37));
  // The top row holds four buttons, so index 4 starts the second row.
  EXPECT_EQ(q->GetButtonRect(4), TRect(8, 41, 45, 70));
}

TEST(CalculatorButtonPanel, DigitsAreDrawnInTheTextColourAndOperatorsInTheSpecialColour) {
  ShownForm form;
  auto* p = Make<TCustomButtonPanel>(form.get());
  p->SetBounds(0, 0, 246, 166);
  p->Initialize();
  TBitmap bmp(246, 166);
  p->PaintWindow(bmp.GetCanvas()->GetHandle());
  // Counts the pixels of exactly one colour, leaving out a 4-pixel margin so that the border does
  // not count. Of a 37 by 29 button, 29 by 21 pixels are searched.
  auto count = [&](Integer index, TColor colour) {
    TRect r = p->GetButtonRect(index);
    int n = 0;
    for (LONG y = r.Top + 4; y < r.Bottom - 4; ++y)
      for (LONG x = r.Left + 4; x < r.Right - 4; ++x)
        if (bmp.GetCanvas()->GetPixels(x, y) == colour) ++n;
    return n;
  };
  // How many pixels a glyph covers depends on the font, so one is enough; the absence of the other
  // colour is checked exactly.
  EXPECT_GT(count(11, clBlack), 0) << "\"7\" in black";
  EXPECT_EQ(count(11, clMaroon), 0);
  EXPECT_GT(count(20, clMaroon), 0) << "\"/\" in maroon";
  EXPECT_EQ(count(0, clBlack) + count(0, clMaroon), 0) << "the blank button has no caption";
}

TEST(CalculatorDropDown, KeypadColoursFollowTheComponentStyle) {
  CalcFixture f;
  EXPECT_EQ(f.dd->GetDropDownColor(), clWhite) << "set by the constructor, after the style";
  // Both pointers are fetched once and read again after the style change, so the objects must
  // survive it.
  TButtonAppearance* a = f.dd->GetCalcButtonAppearance();
  const TZuvButtonAppearance* b = f.dd->GetButtonAppearance();
  EXPECT_EQ(a->GetColor(), b->GetColor()) << "the default style reaches a new calculator";
  EXPECT_EQ(a->GetGlowColorHot(), b->GetColorDownTo());
  EXPECT_EQ(a->GetGlowColorDown(), TColor(0xD5C244));
  f.dd->SetComponentStyle(tsOffice2010Blue);
  EXPECT_EQ(a->GetColorHot(), b->GetColorHot());
  // This style takes the glow from the hot colour, where the default style above took it from
  // ColorDownTo.
  EXPECT_EQ(a->GetGlowColorHot(), b->GetColorHot());
  EXPECT_EQ(a->GetGlowColorDown(), b->GetColorHot());
}
