// The edit with button and the unit edit on a form: the button and F4,
// typing switched off, splitting value and unit, choosing a unit from the
// menu, drawing; the image speed button.
#include "edit_controls_util.h"

#include "editors/RAZEdit.h"
#include "vcl/Clipbrd.h"
#include "vcl/Menus.h"

using namespace EditTest;

namespace {

// Answers the menu with a chosen command and records what was offered.
class MenuAnswer {
 public:
  explicit MenuAnswer(UINT pick) {
    saved_ = TrackPopupMenuFunc;
    TrackPopupMenuFunc = [this, pick](HMENU m, UINT, Integer x, Integer y, HWND) -> UINT {
      // Emptied on each showing, so items holds only the latest menu, while shown keeps counting.
      items.clear();
      for (int i = 0; i < GetMenuItemCount(m); ++i) {
        wchar_t buf[64] = {};
        GetMenuStringW(m, UINT(i), buf, 64, MF_BYPOSITION);
        items.push_back(buf);
      }
      at = TPoint(x, y);
      ++shown;
      return pick;
    };
  }
  ~MenuAnswer() { TrackPopupMenuFunc = saved_; }
  std::vector<std::wstring> items;
  TPoint at;
  int shown = 0;

 private:
  TTrackPopupMenuFunc saved_;
};

// Clicks the button of an edit with button.
void ClickButton(TRazEditBtn* e) {
  // The button is a window of its own, so the click goes to its handle and in its coordinates, not
  // to the edit.
  TRazEditButton* b = e->GetButton();
  PostClick(b->Handle(), b->GetWidth() / 2, b->GetHeight() / 2);
}

}  // namespace

TEST(EditBtn, TheButtonAndF4RaiseOnClickBtn) {
  ShownForm f;
  auto* e = Make<TRazEditBtn>(f.get());
  std::vector<TObject*> senders;
  e->OnClickBtn = [&senders](TObject* s) { senders.push_back(s); };
  EXPECT_EQ(e->GetText(), L"0");
  ClickButton(e);
  ASSERT_EQ(senders.size(), 1u);
  EXPECT_EQ(senders[0], e->GetButton());
  EXPECT_EQ(GetFocus(), e->Handle());  // the click hands the focus to the edit

  // F4 passes the edit as sender where a click passes the button, so a handler can tell the two
  // apart.
  PostKey(e->Handle(), VK_F4);
  ASSERT_EQ(senders.size(), 2u);
  EXPECT_EQ(senders[1], e);
  {
    // Alt+F4 and Ctrl+F4 are the usual closing keys of windows, so with either modifier held the
    // event must stay silent and the count stays at 2.
    KeyStateScope alt({VK_MENU, VK_LMENU});
    PostKey(e->Handle(), VK_F4);
  }
  {
    KeyStateScope ctrl({VK_CONTROL});
    PostKey(e->Handle(), VK_F4);
  }
  EXPECT_EQ(senders.size(), 2u);
}

TEST(EditBtn, WithoutTheEditorTypingPasteAndCutChangeNothing) {
  ShownForm f;
  auto* e = Make<TRazEditBtn>(f.get());
  int clicks = 0;
  e->OnClickBtn = [&clicks](TObject*) { ++clicks; };
  // Only the user's input is blocked: the SetText that follows still takes effect.
  e->SetEditorEnabled(false);
  e->SetText(L"abc");
  e->SetFocus();
  // With everything selected, a paste or cut that got through would visibly change the text;
  // without a selection the cut would prove nothing.
  e->SelectAll();
  Clipboard()->SetAsText(L"xyz");
  PostChars(e->Handle(), L"q");
  SendMessageW(e->Handle(), WM_PASTE, 0, 0);
  SendMessageW(e->Handle(), WM_CUT, 0, 0);
  EXPECT_EQ(e->GetText(), L"abc");
  ClickButton(e);
  EXPECT_EQ(clicks, 1);

  // The paste now replaces all of abc, which shows that the selection outlived the refused
  // messages and the click. It also shows that the refused cut left xyz on the clipboard.
  e->SetEditorEnabled(true);
  SendMessageW(e->Handle(), WM_PASTE, 0, 0);
  EXPECT_EQ(e->GetText(), L"xyz");
}

TEST(EditBtn, TheButtonSitsRightOfTheText) {
  ShownForm f;
  auto* e = Make<TRazEditBtn>(f.get());
  e->SetBounds(10, 10, 150, 24);
  TRazEditButton* b = e->GetButton();
  // For an edit of 150 by 24 this gives left 127, width 18 and height 19. Bounds takes width and
  // height, whereas TRect in the next check takes right and bottom.
  EXPECT_EQ(b->GetBoundsRect(), Bounds(150 - 18 - 5, 0, 18, 24 - 5));
  EXPECT_EQ(b->GetSpeedButton()->GetBoundsRect(), TRect(0, 0, 18, 19));
  // The formatting rectangle limits where the edit lays out its text; ending at or before the
  // button's left edge keeps text from running under it.
  RECT r{};
  SendMessageW(e->Handle(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
  EXPECT_LE(r.right, b->GetLeft());
  // A wider button grows to the left: its left edge moves from 127 to 115 while the right edge
  // stays at 145.
  e->SetButtonWidth(30);
  EXPECT_EQ(b->GetLeft(), 150 - 30 - 5);
}

TEST(EditBtn, ACustomColouredButtonDrawsItsCaptionBlack) {
  ShownForm f;
  auto* e = Make<TRazEditBtn>(f.get());
  TRazEditButton* b = e->GetButton();
  b->SetBounds(0, 0, 30, 20);
  b->ButtonColor = clNavy;
  b->ButtonTextColor = clWhite;
  e->SetButtonCaption(L"\x25A0");  // a full block: mostly ink
  auto bmp = Snapshot(b);
  EXPECT_EQ(bmp->GetCanvas()->GetPixels(1, 1), clNavy);
  // Only the inner part is searched, 5 pixels in from the sides and 3 from top and bottom, so a
  // dark border could not pass for the caption.
  bool black = false;
  for (int x = 5; x < 25; ++x)
    for (int y = 3; y < 17; ++y) black = black || bmp->GetCanvas()->GetPixels(x, y) == clBlack;
  EXPECT_TRUE(black);
}

TEST(UnitEditBtn, ValueAndUnitSplitAtTheFirstListedUnit) {
  ShownForm f;
  auto* e = Make<TRazUnitEditBtn>(f.get());
  EXPECT_TRUE(e->GetRightAlign());
  EXPECT_EQ(e->GetUnitSize(), 20);
  // The order of the list decides, not the longest unit: 5kg with g listed before kg splits into
  // 5k and g. For a value that is refused, text and unit hold what the loop set beforehand.
  struct Case {
    std::vector<const wchar_t*> units;
    const wchar_t* value;
    bool matched;
    const wchar_t* text;
    const wchar_t* unit;
  } cases[] = {
      {{L"kg", L"g"}, L"5kg", true, L"5", L"kg"},
      {{L"g", L"kg"}, L"5kg", true, L"5k", L"g"},
      {{L"kg", L"g"}, L"5 kg", true, L"5 ", L"kg"},  // the blank stays with the value
      {{L"kg", L"g"}, L"5KG", false, L"7", L"m"},    // case counts: nothing changes
      {{L"kg", L"g"}, L"12", false, L"7", L"m"},
  };
  for (const Case& c : cases) {
    e->GetUnits()->Clear();
    for (auto u : c.units) e->GetUnits()->Add(u);
    // Known contents before each case, so that a refused value can be seen to leave both the text
    // and the unit alone.
    e->SetText(L"7");
    e->SetUnitID(L"m");
    EXPECT_EQ(e->SetTextAndUnit(c.value), c.matched) << c.value;
    EXPECT_EQ(e->GetText(), c.text) << c.value;
    EXPECT_EQ(e->GetUnitID(), c.unit) << c.value;
    EXPECT_EQ(e->GetTextAndUnit(), std::wstring(c.text) + c.unit);
  }
}

TEST(UnitEditBtn, AStoredValueWithoutAKnownUnitIsShownWhole) {
  ShownForm f;
  auto* e = Make<TRazUnitEditBtn>(f.get());
  e->GetUnits()->Add(L"kg");
  // A unit is set first so that the load has something to clear; if kg stayed, 12 would be written
  // back as 12kg. SetTextAndUnit differs here: without a match it changes nothing.
  e->SetUnitID(L"kg");
  e->LoadTextAndUnit(L"12");
  EXPECT_EQ(e->GetText(), L"12");
  EXPECT_EQ(e->GetUnitID(), L"");
  EXPECT_EQ(e->GetTextAndUnit(), L"12");  // written back as it came
  e->LoadTextAndUnit(L"3kg");
  EXPECT_EQ(e->GetText(), L"3");
  EXPECT_EQ(e->GetUnitID(), L"kg");
}

TEST(UnitEditBtn, TheButtonOffersTheUnitsAfterOnClickBtn) {
  ShownForm f;
  auto* e = Make<TRazUnitEditBtn>(f.get());
  for (auto u : {L"mm", L"cm", L"m"}) e->GetUnits()->Add(u);
  e->SetUnitID(L"mm");
  // One log for both events, so their order is checked too: the click is reported while the menu
  // has been shown 0 times, the unit change after it.
  std::vector<std::wstring> log;
  e->OnUnitChanged = [&log](TObject*, const UnicodeString& u) { log.push_back(L"unit " + u); };
  {
    // Commands count from 1 in list order, so 2 picks cm.
    MenuAnswer menu(2);
    e->OnClickBtn = [&log, &menu](TObject*) { log.push_back(L"click, menu shown " + std::to_wstring(menu.shown)); };
    ClickButton(e);
    EXPECT_EQ(menu.items, (std::vector<std::wstring>{L"mm", L"cm", L"m"}));
    TPoint expected = e->ClientToScreen(TPoint(e->GetClientWidth() - 15, e->GetClientHeight()));
    EXPECT_EQ(menu.at, expected);
  }
  EXPECT_EQ(e->GetUnitID(), L"cm");
  EXPECT_EQ(log, (std::vector<std::wstring>{L"click, menu shown 0", L"unit cm"}));
  {
    MenuAnswer menu(2);  // the same unit again: no change reported
    ClickButton(e);
  }
  {
    MenuAnswer menu(0);  // closed without a choice
    ClickButton(e);
  }
  PostMessageW(e->Handle(), WM_COMMAND, 9, 0);  // no such unit
  Pump();
  EXPECT_EQ(e->GetUnitID(), L"cm");
  EXPECT_EQ(log.size(), 4u);  // two more clicks, no more unit changes
}

TEST(UnitEditBtn, TheUnitIsDrawnBeforeTheButton) {
  ShownForm f;
  auto* e = Make<TRazUnitEditBtn>(f.get());
  e->SetBounds(10, 10, 150, 24);
  e->GetUnits()->Add(L"WW");
  // No text, so black pixels in the strip can only come from the unit.
  e->SetText(L"");
  auto ink = [&](TBitmap* bmp) {
    int n = 0;
    // The unit's strip is 20 wide and starts 41 pixels before the right end of the client area: 18
    // for the button, 20 for the unit and a gap of 3.
    int left = e->GetClientWidth() - (18 + 20 + 3);
    for (int x = left; x < left + 20; ++x)
      for (int y = 3; y < 18; ++y) n += bmp->GetCanvas()->GetPixels(x + 2, y + 2) == clBlack;
    return n;
  };
  EXPECT_EQ(ink(Snapshot(e).get()), 0);
  e->SetUnitID(L"WW");
  EXPECT_GT(ink(Snapshot(e).get()), 10);
  RECT r{};
  SendMessageW(e->Handle(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
  // The text must end 46 pixels before the right end, which is 5 short of the strip.
  EXPECT_LE(r.right, e->GetClientWidth() - (18 + 20 + 5 + 3));
}

TEST(RazSpeedButton, ShowsItsImageListImage) {
  ShownForm f;
  auto* b = Make<TRazSpeedButton>(f.get());
  EXPECT_EQ(b->GetImageIndex(), -1);  // nothing drawn until an index is chosen
  auto* images = new TImageList(f.get());
  images->SetSize(8, 8);
  TBitmap red;
  red.SetPixelFormat(pf24bit);
  red.SetSize(8, 8);
  red.GetCanvas()->GetBrush()->SetColor(clRed);
  red.GetCanvas()->FillRect(TRect(0, 0, 8, 8));
  images->Add(&red, nullptr);
  b->SetImages(images);
  b->SetBounds(0, 0, 24, 22);

  TBitmap bmp;
  bmp.SetPixelFormat(pf24bit);
  bmp.SetSize(24, 22);
  // Paints the button into the bitmap by lending its canvas the bitmap's device context, and takes
  // it back afterwards. The fill wipes the previous result, so red from an earlier call cannot be
  // read again. The pixel returned is the centre of the 24 by 22 button.
  auto paint = [&] {
    TRect r(0, 0, 24, 22);
    bmp.GetCanvas()->FillRect(r);
    b->GetCanvas()->SetHandle(bmp.GetCanvas()->GetHandle());
    b->Paint();
    b->GetCanvas()->SetHandle(nullptr);
    return bmp.GetCanvas()->GetPixels(12, 11);
  };
  EXPECT_NE(paint(), clRed);
  b->SetImageIndex(0);
  EXPECT_EQ(paint(), clRed);
  delete images;  // forgotten, not drawn from freed memory
  EXPECT_EQ(b->GetImages(), nullptr);
  // The index is still 0, so only the dropped list keeps the image away.
  EXPECT_NE(paint(), clRed);
}
