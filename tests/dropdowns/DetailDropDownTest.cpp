// The detail drop-down through real messages: selection by code, keys and
// mouse, completion of typed captions, type-ahead in the popup, cancel, and
// the cells with their notes.
#include "DropDownTestUtil.h"

#include "dropdowns/ZuvDetailDropDown.h"
#include "vcl/ExtCtrls.h"

using namespace DropDownTest;

namespace {
// Drives a detail drop-down on a shown form and checks that item index, text and the number of
// OnSelect calls stay in step. The fixture fills in the captions before it hooks OnSelect and then
// focuses the edit. Keys go to the edit's handle while the popup is closed and to List() once
// Open() has run. The Post helpers pump the queue before they return, so an expectation can follow
// directly. The last test works on a bare TDetailItems with no window.
struct DetailFixture {
  ShownForm form;
  TZuvDetailDropDown* dd;
  TEdit* other;
  int selects = 0;
  explicit DetailFixture(std::initializer_list<const wchar_t*> captions = {L"Apple", L"Apricot", L"Banana"}) {
    dd = Make<TZuvDetailDropDown>(form.get());
    dd->SetBounds(20, 20, 150, 21);
    for (auto* c : captions) dd->GetItems()->Add()->SetCaption(c);
    // The handler captures this, so the fixture must stay where it was built.
    dd->OnSelect = [this](TObject*) { ++selects; };
    other = Make<TEdit>(form.get());
    other->SetBounds(20, 250, 80, 21);
    dd->SetFocus();
    Pump();
  }
  ~DetailFixture() {
    // Closes a popup that a test left open. The form member is destroyed only after this body, so
    // the controls are still there.
    if (dd->GetDroppedDown()) dd->HideDropDown(true);
    Pump();
  }
  void Open() {
    PostKey(dd->GetHandle(), VK_F4);
    // A failed ASSERT returns from Open() alone; the calling test runs on.
    ASSERT_TRUE(PopupOpen(dd));
  }
  HWND List() { return dd->GetItemSelector()->GetHandle(); }
  UnicodeString Selected() { return SelectedText(dd); }
};
}  // namespace

TEST(DetailDropDown, ItemIndexSelectsCaptionsAndIgnoresValuesOutOfRange) {
  DetailFixture f;
  f.dd->SetItemIndex(1);
  EXPECT_EQ(f.dd->GetText(), L"Apricot");
  EXPECT_EQ(f.Selected(), L"Apricot");
  EXPECT_EQ(f.selects, 1);
  // 1 is already selected, 3 is one past the last of three items and -2 lies below the -1 that
  // means none.
  for (Integer v : {1, 3, -2}) f.dd->SetItemIndex(v);
  EXPECT_EQ(f.dd->GetItemIndex(), 1);
  EXPECT_EQ(f.selects, 1);
  f.dd->SetItemIndex(-1);
  EXPECT_EQ(f.dd->GetText(), L"");
  EXPECT_EQ(f.selects, 1) << "deselecting fires nothing";
  // Down on the closed edit: first item from none, nothing at the end.
  PostKey(f.dd->GetHandle(), VK_DOWN);
  EXPECT_EQ(f.dd->GetItemIndex(), 0);
  f.dd->SetItemIndex(2);
  PostKey(f.dd->GetHandle(), VK_DOWN);
  EXPECT_EQ(f.dd->GetItemIndex(), 2);
  PostKey(f.dd->GetHandle(), VK_UP);
  EXPECT_EQ(f.dd->GetItemIndex(), 1);
}

TEST(DetailDropDown, TypingCompletesACaptionAndCutsWhatMatchesNothing) {
  DetailFixture f;
  // The text keeps the typed "ap" and gains the rest of Apple, "ple". That rest is selected, so
  // the next character overwrites it, which is how x leads to "apx".
  PostChars(f.dd->GetHandle(), L"ap");
  EXPECT_EQ(f.dd->GetText(), L"apple");
  EXPECT_EQ(f.Selected(), L"ple");
  EXPECT_EQ(f.dd->GetItemIndex(), 0);
  EXPECT_EQ(f.selects, 0) << "completion selects without the event";
  PostChars(f.dd->GetHandle(), L"x");
  EXPECT_EQ(f.dd->GetText(), L"apx");
  // Backspace edits without completing again.
  PostKey(f.dd->GetHandle(), VK_BACK);
  EXPECT_EQ(f.dd->GetText(), L"ap");
  f.dd->SetText(L"zzz");
  // With the caret behind the first z, the typed q is followed by "zz". No caption starts with
  // "zq", so that tail is cut.
  f.dd->SetSelStart(1);
  f.dd->SetSelLength(0);
  PostKey(f.dd->GetHandle(), 'Q');  // a key after Backspace completes again
  EXPECT_EQ(f.dd->GetText(), L"zq");
  // Enter takes an exact caption as the selection.
  f.dd->SetText(L"Banana");
  PostKey(f.dd->GetHandle(), VK_RETURN);
  EXPECT_EQ(f.dd->GetItemIndex(), 2);
}

TEST(DetailDropDown, ClickChoosesAndKeysBrowseWithThePopupOpen) {
  DetailFixture f;
  f.Open();
  TCustomItemSelector* panel = f.dd->GetItemSelector()->GetPanel();
  const TRect r = panel->GetItemRect(2);
  PostClick(panel->GetHandle(), r.Left + 5, r.Top + 5);
  EXPECT_FALSE(PopupOpen(f.dd));
  EXPECT_EQ(f.dd->GetItemIndex(), 2);
  EXPECT_EQ(f.dd->GetText(), L"Banana");
  // Opening fired nothing, and the click fired once although it changed index and text and closed
  // the popup.
  EXPECT_EQ(f.selects, 1);

  f.Open();
  PostKey(f.List(), VK_UP);
  EXPECT_TRUE(PopupOpen(f.dd));
  EXPECT_EQ(f.dd->GetItemIndex(), 1);
  EXPECT_EQ(f.dd->GetText(), L"Apricot") << "the text follows at once";
  PostKey(f.List(), VK_ESCAPE);
  EXPECT_FALSE(PopupOpen(f.dd));
  // Up had already moved index and text to Apricot, so Esc has to put back both values from the
  // time of opening.
  EXPECT_EQ(f.dd->GetItemIndex(), 2);
  EXPECT_EQ(f.dd->GetText(), L"Banana");
}

TEST(DetailDropDown, CancelWithNothingSelectedBeforeDeselectsAgain) {
  DetailFixture f;
  f.Open();
  PostKey(f.List(), VK_DOWN);
  ASSERT_EQ(f.dd->GetItemIndex(), 0);
  PostKey(f.List(), VK_ESCAPE);
  EXPECT_EQ(f.dd->GetItemIndex(), -1);
  EXPECT_EQ(f.dd->GetText(), L"");
}

TEST(DetailDropDown, LettersLookCaptionsUpUntilTheBurstEnds) {
  DetailFixture f({L"Red", L"Green", L"Grey", L"Blue"});
  f.Open();
  // G, GR and GRE all fit Green first; only the whole GREY moves on to index 2.
  PostKey(f.List(), 'G');
  EXPECT_EQ(f.dd->GetItemIndex(), 1);
  PostKey(f.List(), 'R');
  PostKey(f.List(), 'E');
  PostKey(f.List(), 'Y');
  EXPECT_EQ(f.dd->GetItemIndex(), 2) << "GREY";
  EXPECT_TRUE(PopupOpen(f.dd));
  // The timer ends the burst: B starts a new search.
  PostMessageW(f.dd->GetKeyTimer()->GetWindowHandle(), WM_TIMER, 1, 0);
  Pump();
  EXPECT_FALSE(f.dd->GetKeyTimer()->GetEnabled());
  // Added to the old burst this would search for GREYB, which no caption starts with; B alone
  // finds Blue.
  PostKey(f.List(), 'B');
  EXPECT_EQ(f.dd->GetItemIndex(), 3);
}

TEST(DetailDropDown, CellsShowNotesBelowTheCaption) {
  DetailFixture f({L"One", L"Two"});
  f.dd->GetItems()->GetItems(0)->SetNotes(L"<b>bold</b> notes");
  // Only the notes are red, so counting red pixels tells them from the caption.
  f.dd->GetNotesFont()->SetColor(clRed);
  f.dd->SetDropDownWidth(200);
  f.dd->SetItemHeight(40);
  f.Open();
  TCustomItemSelector* panel = f.dd->GetItemSelector()->GetPanel();
  TBitmap bmp(panel->GetWidth(), panel->GetHeight());
  panel->PaintWindow(bmp.GetCanvas()->GetHandle());
  auto redIn = [&](const TRect& r) {
    int n = 0;
    for (LONG y = r.Top; y < r.Bottom; ++y)
      for (LONG x = r.Left; x < r.Right; ++x)
        if (bmp.GetCanvas()->GetPixels(x, y) == clRed) ++n;
    return n;
  };
  const TRect one = panel->GetItemRect(0), two = panel->GetItemRect(1);
  EXPECT_GT(redIn(TRect(one.Left, one.Top + one.Height() / 2, one.Right, one.Bottom)), 0) << "notes, lower half";
  EXPECT_EQ(redIn(TRect(one.Left, one.Top, one.Right, one.Top + 8)), 0) << "caption on top";
  EXPECT_EQ(redIn(two), 0);
  // An item removed while the list is shown leaves its cell empty.
  f.dd->GetItems()->Delete(1);
  // No expectation follows: the check is that painting gets through with one item for two cells.
  panel->PaintWindow(bmp.GetCanvas()->GetHandle());
}

TEST(DetailItems, IndexOfIsExactAndCopiesKeepTheNotes) {
  TDetailItems items(nullptr);
  items.Add()->SetCaption(L"Apple");
  TDetailItem* b = items.Add();
  b->SetCaption(L"Pear");
  b->SetNotes(L"ripe");
  b->SetTag(7);
  EXPECT_EQ(items.IndexOf(L"Apple"), 0);
  // Unlike completion, where "ap" finds Apple, this lookup minds the case.
  EXPECT_EQ(items.IndexOf(L"apple"), -1);
  // Assign copies the caption too, so both items are now Pear and IndexOf gives the first, 0.
  items.GetItems(0)->Assign(b);
  EXPECT_EQ(items.GetItems(0)->GetNotes(), L"ripe");
  EXPECT_EQ(items.GetItems(0)->GetTag(), 7);
  EXPECT_EQ(items.IndexOf(L"Pear"), 0);
}
