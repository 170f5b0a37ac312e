// The multi-column drop-down through real messages: completion of typed
// text from the lookup column, navigation keys, Enter and Esc, the list in
// the popup with its type-ahead, and the popup's sizes.
#include "DropDownTestUtil.h"

#include "dropdowns/ZuvMultiColumnDropDown.h"

using namespace DropDownTest;
using ZuvMultiColumnDropDown::TZuvColGrid;

namespace {
// A key as typed: its character arrives before the key is released.
void TypeKey(HWND h, WPARAM vk) {
  // The first Pump lets the message loop turn the key into its character. Only then is the release
  // posted, so the control sees key down, character and key up in the order of real typing.
  PostMessageW(h, WM_KEYDOWN, vk, 1);
  Pump();
  // The two top bits mark a key that was down and is now released, and the low 1 is the repeat
  // count.
  PostMessageW(h, WM_KEYUP, vk, 0xC0000001);
  Pump();
}

// Three of the four default rows start with an a in differing case, which gives completion and
// case matching something to choose between. The first list is the name column, with code and city
// behind it.
struct MultiFixture {
  ShownForm form{500, 400};
  TZuvMultiColumnDropDown* dd;
  TEdit* other;
  int selects = 0;
  explicit MultiFixture(std::vector<std::vector<std::wstring>> rows = {{L"Apple", L"A1", L"Bern"},
                                                                       {L"apricot", L"A2", L"Chur"},
                                                                       {L"Abcdef", L"C7", L"Sion"},
                                                                       {L"Banana", L"B1", L"Genf"}}) {
    dd = Make<TZuvMultiColumnDropDown>(form.get());
    dd->SetBounds(20, 20, 150, 21);
    for (const wchar_t* h : {L"Name", L"Code", L"City"}) dd->GetColumns()->Add()->SetHeader(h);
    // The rows are added as one update, closed by EndUpdate before OnSelect is connected, so
    // filling the list can't count as a selection.
    dd->BeginUpdate();
    for (auto& r : rows) {
      auto* it = dd->GetItems()->Add();
      for (auto& s : r) it->GetText()->Add(s);
    }
    dd->EndUpdate();
    dd->OnSelect = [this](TObject*) { ++selects; };
    other = Make<TEdit>(form.get());
    other->SetBounds(20, 350, 80, 21);
    dd->SetFocus();
    Pump();
  }
  ~MultiFixture() {
    if (dd->GetDroppedDown()) dd->HideDropDown(true);
    Pump();
  }
  HWND Edit() { return dd->GetHandle(); }
  TZuvColGrid* List() { return dd->GetListGrid(); }
  void Type(const std::wstring& keys) {
    // Letter and digit keys have the code of their capital character. As Shift isn't pressed, the
    // edit still receives lower case, so "ap" arrives as "ap".
    for (wchar_t k : keys) TypeKey(Edit(), WPARAM(towupper(k)));
  }
  UnicodeString Selected() { return SelectedText(dd); }
  void Open() {
    PostKey(Edit(), VK_F4);
    ASSERT_TRUE(PopupOpen(dd));
  }
};
}  // namespace

TEST(MultiColumnDropDown, TypingCompletesFromTheLookupColumn) {
  struct Case {
    bool caseSensitive;
    Integer column;
    const wchar_t* typed;
    const wchar_t* text;
    const wchar_t* selected;
    Integer item;
  } cases[] = {
      {false, 0, L"ap", L"apple", L"ple", 0},     // the typed letters stay as typed
      {true, 0, L"ap", L"apricot", L"ricot", 1},  // case decides
      {false, 0, L"b", L"banana", L"anana", 3},
      {false, 1, L"c", L"c7", L"7", 2},           // another column
      {false, 0, L"abcx", L"abcx", L"", 2},       // what matches nothing is cut
      {false, 0, L"q", L"q", L"", -1},
  };
  // Typing "ap" without regard to case finds Apple and gives "apple" with "ple" selected. With
  // case it skips Apple and finds "apricot". For "abcx" the item stays 2, as Abcdef shares the
  // first three letters, while "q" shares none with a row and gives -1.
  for (const Case& c : cases) {
    MultiFixture f;
    f.dd->SetCaseSensitive(c.caseSensitive);
    f.dd->SetLookupColumn(c.column);
    f.Type(c.typed);
    EXPECT_EQ(f.dd->GetText(), c.text) << c.typed;
    EXPECT_EQ(f.Selected(), c.selected) << c.typed;
    EXPECT_EQ(f.dd->GetItemIndex(), c.item) << c.typed;
  }
  // Backspace removes the completed tail and completes nothing.
  MultiFixture f;
  // This completes to "apple" with "ple" selected, so Backspace deletes just that tail. Completing
  // again would put it straight back.
  f.Type(L"ap");
  TypeKey(f.Edit(), VK_BACK);
  EXPECT_EQ(f.dd->GetText(), L"ap");
  // Enter takes an entry whatever its case.
  f.dd->SetText(L"BANANA");
  PostKey(f.Edit(), VK_RETURN);
  EXPECT_EQ(f.dd->GetText(), L"Banana");
  EXPECT_EQ(f.dd->GetItemIndex(), 3);
}

// A page is ten items and stops at the ends: 3 goes to 13, 8 would reach 18 and stops at 14, and
// 12 goes back to 2. Without a selection each of the four keys leads to item 0.
TEST(MultiColumnDropDown, NavigationKeysStepPageAndStopAtTheEnds) {
  std::vector<std::vector<std::wstring>> rows;
  for (int i = 0; i < 15; ++i) rows.push_back({L"Item" + std::to_wstring(i)});
  struct Case {
    Integer from;
    WPARAM key;
    Integer to;
  } cases[] = {
      {-1, VK_DOWN, 0}, {-1, VK_UP, 0},    {-1, VK_NEXT, 0}, {-1, VK_PRIOR, 0}, {0, VK_UP, 0},
      {0, VK_PRIOR, 0}, {14, VK_DOWN, 14}, {14, VK_NEXT, 14}, {3, VK_NEXT, 13}, {8, VK_NEXT, 14},
      {12, VK_PRIOR, 2}, {4, VK_PRIOR, 0}, {4, VK_DOWN, 5},
  };
  for (const Case& c : cases) {
    MultiFixture f(rows);
    f.dd->SetItemIndex(c.from);
    // Setting the start index may raise OnSelect too, so the count covers only the key. A key that
    // can't move, such as Down on 14, must raise nothing.
    f.selects = 0;
    PostKey(f.Edit(), c.key);
    EXPECT_EQ(f.dd->GetItemIndex(), c.to) << c.from << " key " << c.key;
    EXPECT_EQ(f.selects, c.from == c.to ? 0 : 1);
    EXPECT_EQ(f.dd->GetText(), c.to >= 0 ? UnicodeString(L"Item" + std::to_wstring(c.to)) : UnicodeString());
  }
}

// The selection to return to is the one at the last opening, and closing with acceptance doesn't
// discard it. Item 2 is remembered, Down moves to 3 in the closed edit, and Esc goes back to 2.
TEST(MultiColumnDropDown, EscGoesBackToTheSelectionFromTheLastOpening) {
  MultiFixture f;
  f.dd->SetItemIndex(2);
  PostKey(f.Edit(), VK_ESCAPE);
  EXPECT_EQ(f.dd->GetItemIndex(), 2) << "never opened: nothing to go back to";
  f.Open();
  PostKey(f.Edit(), VK_F4);  // closes accepting
  ASSERT_FALSE(PopupOpen(f.dd));
  PostKey(f.Edit(), VK_DOWN);
  EXPECT_EQ(f.dd->GetItemIndex(), 3);
  PostKey(f.Edit(), VK_ESCAPE);
  EXPECT_EQ(f.dd->GetItemIndex(), 2);
  EXPECT_EQ(f.dd->GetText(), L"Abcdef");
}

TEST(MultiColumnDropDown, TheListFollowsKeysAndTypeAheadAndCancelRestores) {
  MultiFixture f;
  f.dd->SetItemIndex(0);
  f.Open();
  HWND list = f.List()->GetHandle();
  // Row 0 of the grid is the header, so item n is in row n + 1, and Banana, item 3, is found in
  // row 4 below.
  EXPECT_EQ(f.List()->GetRow(), 1);
  PostKey(list, VK_DOWN);
  EXPECT_EQ(f.dd->GetItemIndex(), 1) << "the edit follows the list";
  EXPECT_EQ(f.dd->GetText(), L"apricot");
  PostKey(list, 'B');
  EXPECT_EQ(f.List()->GetRow(), 4);
  EXPECT_EQ(f.dd->GetText(), L"Banana");
  EXPECT_TRUE(PopupOpen(f.dd));
  // Cancelling goes back to item 0, selected when the popup opened, past both the arrow key and
  // the type-ahead.
  PostKey(list, VK_ESCAPE);
  EXPECT_FALSE(PopupOpen(f.dd));
  EXPECT_EQ(f.dd->GetItemIndex(), 0);
  EXPECT_EQ(f.dd->GetText(), L"Apple");
  // Enter in the list chooses its row and reports it.
  f.Open();
  PostKey(list, VK_DOWN);
  PostKey(list, VK_DOWN);
  // The two Down keys may have reported selections already. After the reset only the event from
  // Enter is counted.
  f.selects = 0;
  PostKey(list, VK_RETURN);
  EXPECT_FALSE(PopupOpen(f.dd));
  EXPECT_EQ(f.dd->GetItemIndex(), 2);
  EXPECT_EQ(f.selects, 1);
}

TEST(MultiColumnDropDown, ThePopupShowsWholeRowsAndScalesTheColumns) {
  MultiFixture f;
  // Size grip, header and footer are switched off so that the popup's height comes from the list
  // alone.
  f.dd->SetDropDownSizeable(false);
  f.dd->GetDropDownHeader()->SetVisible(false);
  f.dd->GetDropDownFooter()->SetVisible(false);
  // A fourth column lets the width of 300 divide into 75 for each.
  f.dd->GetColumns()->Add()->SetHeader(L"Four");
  f.dd->SetDropDownAutoWidth(false);
  f.dd->SetDropDownWidth(300);
  f.Open();
  // Seven rows of 22 are 154, and with 25 and 2 for the rest the popup is 181 high, although the
  // fixture has only four items.
  EXPECT_EQ(PopupRect(f.dd).Height(), 7 * 22 + 25 + 2) << "seven whole rows";
  for (Integer i = 0; i < 4; ++i) EXPECT_EQ(f.List()->GetColWidths(i), 75) << i;
  PostKey(f.List()->GetHandle(), VK_ESCAPE);

  // Without items the list shows its header and one empty row.
  MultiFixture empty(std::vector<std::vector<std::wstring>>{});
  empty.Open();
  EXPECT_EQ(empty.List()->GetRowCount(), 2);
  // The empty row is only there to be shown. Down must not select it, so the index stays at -1.
  PostKey(empty.Edit(), VK_DOWN);
  EXPECT_EQ(empty.dd->GetItemIndex(), -1);
}

TEST(MultiColumnDropDown, RowHeightsBelowOneAreRefusedAndShortItemsSkipped) {
  MultiFixture f({{L"Apple"}, {L"Pear", L"P1"}});
  // The refused 0 leaves the default height of 22 in place.
  f.dd->SetDropDownRowHeight(0);
  EXPECT_EQ(f.dd->GetDropDownRowHeight(), 22);
  // From here the second column is looked up, and Apple has no text there. It is passed over in a
  // search, even for an empty string, but can still be selected by index and then shows an empty
  // edit.
  f.dd->SetLookupColumn(1);
  EXPECT_EQ(f.dd->GetItemIndex(L"P1"), 1);
  EXPECT_EQ(f.dd->GetItemIndex(UnicodeString()), -1) << "an item without the column has no text there";
  f.dd->SetItemIndex(0);
  EXPECT_TRUE(f.dd->GetText().empty());
}

TEST(MultiColumnDropDown, TheListPaintsHeadersFromTheColumnsOnly) {
  // The test runs once with a red to blue header and once with no second colour, which must give
  // plain red.
  for (bool flat : {false, true}) {
    MultiFixture f;
    f.dd->SetHeaderColor(clRed);
    f.dd->SetHeaderColorTo(flat ? clNone : clBlue);
    f.dd->GetHeaderFont()->SetColor(clLime);
    f.dd->GetColumns()->GetItems(0)->SetColor(clYellow);
    int asked = 0;
    // The handler tries to replace the header's text with ten wide letters and also counts its
    // calls, to show that it was asked at all.
    f.dd->OnDropDownGetItemText = [&](TObject*, Integer, Integer Row, UnicodeString& Text) {
      ++asked;
      if (Row == 0) Text = L"WWWWWWWWWW";  // has no effect on a header
    };
    f.Open();
    TZuvColGrid* g = f.List();
    TBitmap bmp(g->GetWidth(), g->GetHeight());
    g->PaintWindow(bmp.GetCanvas()->GetHandle());
    TCanvas* c = bmp.GetCanvas();
    // CellRect takes the column first: the header is that of "City" in the third column, and the
    // cell belongs to the first column and the second item.
    const TRect header = g->CellRect(2, 0), cell = g->CellRect(0, 2);
    // Blue is the third byte of a colour. Red has none of it and clBlue has 255, so this value
    // shows how far the gradient has run at a given height.
    auto blue = [&](LONG y) { return (c->GetPixels(header.Left + 2, y) >> 16) & 0xFF; };
    EXPECT_LT(blue(header.Top), 40) << "the gradient starts at HeaderColor";
    EXPECT_EQ(blue(header.Bottom - 3) > 150, !flat) << "flat without HeaderColorTo";
    // The sample is near the top right corner of the cell, away from the left-hand text.
    EXPECT_EQ(c->GetPixels(cell.Left + cell.Width() - 3, cell.Top + 3), clYellow) << "the column's colour";
    // Counts the header's pixels in the exact font colour. Some must exist for the header font to
    // be in use, and the limit of 60 tells the short "City" from the handler's ten wide letters.
    int lime = 0;
    for (LONG x = header.Left; x < header.Right; ++x)
      for (LONG y = header.Top; y < header.Bottom; ++y) lime += c->GetPixels(x, y) == clLime;
    EXPECT_GT(lime, 0) << "\"City\" in the header font";
    EXPECT_LT(lime, 60) << "not the event's long text";
    EXPECT_GT(asked, 0);
    PostKey(g->GetHandle(), VK_ESCAPE);
  }
}
