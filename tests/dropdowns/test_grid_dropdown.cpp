// The grid drop-down through real messages: typing with lookup and
// completion, the selection keys, the embedded grid filled from the items
// with the drop-down's columns, choosing and cancelling in the open popup,
// its events reaching the drop-down, and the popup's sizes.
#include "DropDownTestUtil.h"

#include "dropdowns/ZuvCustomGridDropDown.h"

using namespace DropDownTest;
using ZuvCustomGridDropDown::TZuvColGrid;

namespace {
// A key as typed: its character arrives before the key is released.
void TypeKey(HWND h, WPARAM vk) {
  PostMessageW(h, WM_KEYDOWN, vk, 1);
  Pump();
  PostMessageW(h, WM_KEYUP, vk, 0xC0000001);
  Pump();
}

using Rows = std::vector<std::vector<std::wstring>>;

Rows ManyRows(int n) {
  Rows rows;
  for (int i = 0; i < n; ++i) {
    wchar_t name[16];
    swprintf(name, 16, L"Item%03d", i);
    rows.push_back({name, std::to_wstring(i * 10), L"City" + std::to_wstring(i % 7)});
  }
  return rows;
}

struct GridDropFixture {
  ShownForm form{520, 420};
  TCustomZevIrorDropDown* dd;
  int selects = 0;
  explicit GridDropFixture(const Rows& rows = {{L"Apple", L"A1", L"Bern"},
                                               {L"Apricot", L"A2", L"Chur"},
                                               {L"Banana", L"B1", L"Genf"}}) {
    dd = Make<TCustomZevIrorDropDown>(form.get());
    dd->SetBounds(20, 20, 150, 21);
    for (const wchar_t* h : {L"Name", L"Code", L"City"}) dd->GetColumns()->Add()->SetHeader(h);
    dd->BeginUpdate();
    for (auto& r : rows) {
      auto* it = dd->GetItems()->Add();
      for (auto& s : r) it->GetText()->Add(s);
    }
    dd->EndUpdate();
    dd->OnSelect = [this](TObject*) { ++selects; };
    dd->SetFocus();
    Pump();
  }
  ~GridDropFixture() {
    if (dd->GetDroppedDown()) dd->HideDropDown(true);
    Pump();
  }
  HWND Edit() { return dd->GetHandle(); }
  TZuvColGrid* Grid() { return dd->GetGrid(); }
  void Type(const std::wstring& keys) {
    for (wchar_t k : keys) TypeKey(Edit(), WPARAM(towupper(k)));
  }
  UnicodeString Selected() { return SelectedText(dd); }
  void Open() {
    PostKey(Edit(), VK_F4);
    ASSERT_TRUE(PopupOpen(dd));
  }
  // A click in the middle of a cell of the embedded grid.
  void ClickCell(Integer c, Integer r) {
    const TRect cr = Grid()->CellRect(c, r);
    PostClick(Grid()->GetHandle(), cr.Left + cr.Width() / 2, cr.Top + cr.Height() / 2);
  }
};
}  // namespace

TEST(GridDropDown, TypingLooksUpAndCompletesFromTheLookupColumn) {
  // Found rows show their stored text with the part not typed selected.
  GridDropFixture f;
  f.Type(L"ap");
  EXPECT_EQ(f.dd->GetText(), L"Apple");
  EXPECT_EQ(f.Selected(), L"ple");
  EXPECT_EQ(f.dd->GetItemIndex(), 0);
  f.Type(L"r");
  EXPECT_EQ(f.dd->GetText(), L"Apricot");
  EXPECT_EQ(f.dd->GetItemIndex(), 1);
  TypeKey(f.Edit(), VK_BACK);
  EXPECT_EQ(f.dd->GetText(), L"ap") << "back to the typed letters, not completed again";

  // A list restarts the search with the last letter; a letter that starts
  // nothing keeps the selection.
  GridDropFixture list;
  list.dd->SetStyle(dsDropDownList);
  EXPECT_FALSE(list.dd->GetEditorEnabled());
  list.Type(L"apb");
  EXPECT_EQ(list.dd->GetText(), L"Banana");
  EXPECT_EQ(list.dd->GetItemIndex(), 2);
  EXPECT_EQ(list.dd->GetLookupEntry(), L"b");
  list.Type(L"x");
  EXPECT_EQ(list.dd->GetItemIndex(), 2);
  EXPECT_TRUE(list.dd->GetLookupEntry().empty());

  // No lookup: the items still complete what is typed; what matches
  // nothing stays as typed.
  GridDropFixture none;
  none.dd->SetLookupMethod(lmNone);
  none.Type(L"b");
  EXPECT_EQ(none.dd->GetText(), L"Banana");
  EXPECT_TRUE(none.dd->GetLookupEntry().empty());
  none.Type(L"z");
  EXPECT_EQ(none.dd->GetText(), L"Bz");

  // Enter takes an item whatever the case of the text.
  GridDropFixture enter;
  enter.dd->SetText(L"BANANA");
  PostKey(enter.Edit(), VK_RETURN);
  EXPECT_EQ(enter.dd->GetText(), L"Banana");
  EXPECT_EQ(enter.dd->GetItemIndex(), 2);
}

TEST(GridDropDown, SelectionKeysStepPageAndStopAtTheEnds) {
  struct Case {
    TDropDownStyle style;
    Integer from;
    WPARAM key;
    Integer to;
  } cases[] = {
      {dsDropDown, -1, VK_DOWN, 0},       {dsDropDown, 4, VK_DOWN, 5},        {dsDropDown, 299, VK_DOWN, 299},
      {dsDropDown, 0, VK_UP, 0},          {dsDropDown, 3, VK_NEXT, 13},       {dsDropDown, 295, VK_NEXT, 299},
      {dsDropDown, 12, VK_PRIOR, 2},      {dsDropDown, 4, VK_PRIOR, 0},       {dsDropDown, 40, VK_HOME, 40},
      {dsDropDownList, 40, VK_HOME, 0},   {dsDropDownList, 40, VK_END, 299},  {dsDropDown, 40, VK_END, 40},
  };
  GridDropFixture f(ManyRows(300));
  for (const Case& c : cases) {
    f.dd->SetStyle(c.style);
    f.dd->SetItemIndex(c.from);
    PostKey(f.Edit(), c.key);
    EXPECT_EQ(f.dd->GetItemIndex(), c.to) << c.from << " key " << c.key;
    wchar_t name[16];
    swprintf(name, 16, L"Item%03d", c.to);
    EXPECT_EQ(f.dd->GetText(), c.to >= 0 ? UnicodeString(name) : UnicodeString());
  }
}

TEST(GridDropDown, TheEmbeddedGridShowsTheItemsWithTheDropDownsColumns) {
  GridDropFixture f(ManyRows(300));
  f.dd->GetColumns()->GetItems(1)->SetWidth(50);
  f.dd->SetItemIndex(150);
  f.Open();
  TZuvColGrid* g = f.Grid();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->GetRowCount(), 301);
  EXPECT_EQ(g->GetFixedRows(), 1);
  EXPECT_EQ(g->GetColCount(), 3);
  EXPECT_EQ(g->GetCells(0, 0), L"Name");
  EXPECT_EQ(g->GetCells(2, 0), L"City");
  EXPECT_EQ(g->GetCells(0, 300), L"Item299");
  EXPECT_EQ(g->GetCells(1, 2), L"10");
  EXPECT_EQ(g->GetRow(), 151) << "the selected item's row";
  EXPECT_LE(g->GetTopRow(), 151);
  EXPECT_GE(g->GetTopRow() + g->GetVisibleRowCount(), 151) << "scrolled into view";
  EXPECT_TRUE(g->Focused());
  // Rows map to items through the objects of column 0, and back.
  EXPECT_EQ(f.dd->GetItemIndexFromRow(151), 150);
  EXPECT_EQ(f.dd->GetRowFromItemIndex(150), 151);

  // Browsing in the popup moves the item along; Esc goes back.
  PostKey(g->GetHandle(), VK_DOWN);
  EXPECT_EQ(f.dd->GetItemIndex(), 151);
  PostKey(g->GetHandle(), VK_ESCAPE);
  EXPECT_FALSE(PopupOpen(f.dd));
  EXPECT_EQ(f.dd->GetItemIndex(), 150);
  EXPECT_EQ(f.dd->GetText(), L"Item150");

  // A click on a row chooses it and closes.
  f.dd->SetItemIndex(0);
  f.Open();
  f.selects = 0;
  f.ClickCell(1, 3);
  EXPECT_FALSE(PopupOpen(f.dd));
  EXPECT_EQ(f.dd->GetItemIndex(), 2);
  EXPECT_EQ(f.dd->GetText(), L"Item002");
  EXPECT_EQ(f.selects, 1);

  // Enter in the grid chooses its row; a click on the header or on a check
  // box chooses nothing.
  f.Open();
  f.ClickCell(0, 0);
  EXPECT_TRUE(PopupOpen(f.dd));
  g->AddCheckBox(2, 5, false, false);
  f.ClickCell(2, 5);
  EXPECT_TRUE(PopupOpen(f.dd)) << "the row is browsed, not chosen";
  PostKey(g->GetHandle(), VK_DOWN);
  PostKey(g->GetHandle(), VK_RETURN);
  EXPECT_FALSE(PopupOpen(f.dd));
  EXPECT_EQ(f.dd->GetItemIndex(), 5);
}

TEST(GridDropDown, TypingInTheOpenPopupFindsTheRow) {
  GridDropFixture f(ManyRows(300));
  f.Open();
  HWND g = f.Grid()->GetHandle();
  PostChars(g, L"item12");
  EXPECT_EQ(f.Grid()->GetRow(), 121);
  EXPECT_EQ(f.dd->GetText(), L"Item120");
  // Characters that look like navigation keys search too.
  PostChars(g, L"$");
  EXPECT_TRUE(f.dd->GetLookupEntry().empty()) << "no item has it: the entry starts again";
  PostKey(g, VK_RETURN);
  EXPECT_FALSE(PopupOpen(f.dd));
  EXPECT_EQ(f.dd->GetItemIndex(), 120);
}

TEST(GridDropDown, GridEventsReachTheDropDown) {
  GridDropFixture f;
  TObject* mouseSender = nullptr;
  TObject* keySender = nullptr;
  Word key = 0;
  int colors = 0, hints = 0;
  f.dd->OnGridMouseDown = [&](TObject* s, TMouseButton, TShiftState, Integer, Integer) { mouseSender = s; };
  f.dd->OnGridKeyDown = [&](TObject* s, Word& k, TShiftState) {
    keySender = s;
    key = k;
  };
  f.dd->OnGridGetCellColor = [&](TObject*, Integer, Integer, TGridDrawState, TBrush*, TFont*) { ++colors; };
  f.dd->OnGridGetAlignment = [&](TObject*, Integer, Integer ACol, TAlignment& h, TVAlignment&) {
    if (ACol == 1) {
      EXPECT_EQ(h, taRightJustify) << "the column's alignment comes first";
    }
    ++hints;
  };
  f.dd->GetColumns()->GetItems(1)->SetAlignment(taRightJustify);
  f.Open();
  TZuvColGrid* g = f.Grid();
  TBitmap bmp(g->GetWidth(), g->GetHeight());
  g->PaintWindow(bmp.GetCanvas()->GetHandle());
  EXPECT_GT(colors, 0);
  EXPECT_GT(hints, 0);
  PostKey(g->GetHandle(), VK_DOWN);
  EXPECT_EQ(keySender, f.dd);
  EXPECT_EQ(key, VK_DOWN);
  f.ClickCell(0, 1);
  EXPECT_EQ(mouseSender, g);
}

TEST(GridDropDown, ThePopupShowsWholeRowsAndScalesTheColumns) {
  GridDropFixture f(ManyRows(30));
  f.dd->GetDropDownHeader()->SetVisible(false);
  f.dd->GetDropDownFooter()->SetVisible(false);
  Integer h = 200;
  struct Exposed : TCustomZevIrorDropDown {
    using TCustomZevIrorDropDown::AdaptDropDownSize;
  };
  static_cast<Exposed*>(f.dd)->AdaptDropDownSize(h);
  EXPECT_EQ(h, 185);

  // Three columns of 80 in a popup 241 wide without scroll bar keep their widths.
  GridDropFixture few;
  few.dd->SetDropDownAutoWidth(false);
  few.dd->SetDropDownWidth(241);
  few.Open();
  for (Integer i = 0; i < 3; ++i) EXPECT_EQ(few.Grid()->GetColWidths(i), 80) << i;
}

TEST(GridDropDown, PopulatingFillsMissingTextsEmpty) {
  GridDropFixture f({{L"One"}, {L"Two", L"2", L"II"}});
  f.Open();
  TZuvColGrid* g = f.Grid();
  EXPECT_EQ(g->GetCells(1, 1), L"");
  EXPECT_EQ(g->GetCells(2, 2), L"II");
  EXPECT_EQ(intptr_t(g->GetObjects(0, 1)), 0);
  EXPECT_EQ(intptr_t(g->GetObjects(0, 2)), 1);
  EXPECT_EQ(intptr_t(g->GetObjects(1, 0)), -1);
  PostKey(g->GetHandle(), VK_ESCAPE);

  // Without items the grid keeps one empty row under its header.
  GridDropFixture empty(Rows{});
  empty.Open();
  EXPECT_EQ(empty.Grid()->GetRowCount(), 2);
  PostKey(empty.Grid()->GetHandle(), VK_ESCAPE);
  PostKey(empty.Edit(), VK_DOWN);
  EXPECT_EQ(empty.dd->GetItemIndex(), -1);
}

TEST(GridDropDown, WithoutItemsTheApplicationsCellsAreTheRows) {
  GridDropFixture f(Rows{});
  f.dd->SetUseItems(false);
  TZuvColGrid* g = f.Grid();
  g->SetColCount(2);
  g->SetRowCount(4);
  for (int r = 1; r < 4; ++r) g->SetCells(0, r, L"Row" + std::to_wstring(r));
  f.Type(L"row2");
  EXPECT_EQ(f.dd->GetText(), L"Row2");
  EXPECT_EQ(f.dd->GetItemIndex(), 2) << "the grid row found";
  f.dd->SetItemIndex(0);
  EXPECT_EQ(f.dd->GetText(), L"Row1");
  f.Open();
  f.ClickCell(0, 3);
  EXPECT_FALSE(PopupOpen(f.dd));
  EXPECT_EQ(f.dd->GetItemIndex(), 2);
  EXPECT_EQ(f.dd->GetText(), L"Row3");
}

TEST(GridDropDown, ItemIndexBeyondTheItemsIsIgnoredAndShortItemsShowNothing) {
  GridDropFixture f({{L"Apple"}, {L"Pear", L"P1"}});
  f.dd->SetItemIndex(1);
  f.dd->SetItemIndex(2);
  EXPECT_EQ(f.dd->GetItemIndex(), 1);
  f.dd->SetLookupColumn(1);
  f.dd->SetItemIndex(0);
  EXPECT_TRUE(f.dd->GetText().empty());
  f.dd->SetItemIndex(-1);
  EXPECT_EQ(f.dd->GetItemIndex(), -1);
  f.dd->SetDropDownRowHeight(0);
  EXPECT_EQ(f.dd->GetDropDownRowHeight(), 22);
}

TEST(GridDropDown, TheStreamKeepsItemsColumnsSelectionAndSettings) {
  TCustomZevIrorDropDown a(nullptr), b(nullptr);
  a.GetColumns()->Add()->SetHeader(L"Name");
  a.GetColumns()->Add()->SetWidth(40);
  for (const wchar_t* s : {L"One", L"Two"}) a.GetItems()->Add()->GetText()->Add(s);
  a.SetItemIndex(1);
  a.SetLineColor(0x808080);  // a colour a new drop-down does not have
  a.SetStyle(dsDropDownList);
  a.SetLookupMethod(lmNarrowDown);
  a.SetSorting(gsMultiColumn);
  TMemoryStream ms;
  TWriter w(&ms);
  w.WriteRootComponent(&a);
  ms.SetPosition(0);
  TReader r(&ms);
  r.ReadRootComponent(&b);
  EXPECT_EQ(b.GetColumns()->GetCount(), 2);
  EXPECT_EQ(b.GetColumns()->GetItems(1)->GetWidth(), 40);
  EXPECT_EQ(b.GetItems()->GetCount(), 2);
  EXPECT_EQ(b.GetItemIndex(), 1);
  EXPECT_EQ(b.GetText(), L"Two");
  EXPECT_EQ(b.GetLineColor(), TColor(0x808080));
  EXPECT_EQ(b.GetStyle(), dsDropDownList);
  EXPECT_FALSE(b.GetEditorEnabled());
  EXPECT_EQ(b.GetLookupMethod(), lmNarrowDown);
  EXPECT_EQ(b.GetSorting(), gsMultiColumn);
}

// ---- Narrowing the rows down while typing ------------------------------------------------------

namespace {
// A drop-down of 300 items "Item000" .. "Item299" that narrows its rows down.
struct NarrowFixture : GridDropFixture {
  NarrowFixture() : GridDropFixture(ManyRows(300)) { dd->SetLookupMethod(lmNarrowDown); }
  Integer Shown() { return Grid()->GetRowCount() - Grid()->GetFixedRows(); }
  // The grid's cells are addressed by the row's place among all rows.
  UnicodeString ShownCell(Integer r) { return Grid()->GetCells(0, Grid()->RemapRowInv(r)); }
  UnicodeString FirstShown() { return ShownCell(Grid()->GetFixedRows()); }
  // Every item is in the grid exactly once, shown or hidden by the filter.
  Integer AllRows() { return Grid()->GetRowCount() - Grid()->GetFixedRows() + Grid()->NumHiddenRows(); }
};
}  // namespace

TEST(GridDropDownNarrowDown, TypingInTheEditNarrowsAndBackspaceWidens) {
  NarrowFixture f;
  struct Step {
    const char* what;
    WPARAM key;
    Integer shown;
    const wchar_t* first;
  };
  const Step steps[] = {
      {"i", 'I', 300, L"Item000"},  {"item1", 0, 100, L"Item100"}, {"item12", '2', 10, L"Item120"},
      {"item125", '5', 1, L"Item125"}, {"back to item12", VK_BACK, 10, L"Item120"},
      {"back to item1", VK_BACK, 100, L"Item100"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    if (s.key)
      TypeKey(f.Edit(), s.key);
    else
      f.Type(L"tem1");
    EXPECT_EQ(s.shown, f.Shown());
    EXPECT_EQ(UnicodeString(s.first), f.FirstShown());
    if (s.key != VK_BACK) {
      EXPECT_EQ(UnicodeString(s.first), f.dd->GetText()) << "completed from the first shown row";
    }
    EXPECT_EQ(300, f.AllRows());
  }
  EXPECT_EQ(UnicodeString(L"item1"), f.dd->GetLookupEntry());
  for (int i = 0; i < 5; ++i) TypeKey(f.Edit(), VK_BACK);
  EXPECT_TRUE(f.dd->GetLookupEntry().empty());
  EXPECT_EQ(300, f.Shown()) << "an empty entry shows every row";

  // The popup opened on a narrowed list shows the narrowed rows, and the
  // items are not filled in a second time.
  f.Type(L"item29");
  f.Open();
  EXPECT_EQ(10, f.Shown());
  EXPECT_EQ(300, f.AllRows());
  PostKey(f.Grid()->GetHandle(), VK_DOWN);
  PostKey(f.Grid()->GetHandle(), VK_RETURN);
  EXPECT_FALSE(PopupOpen(f.dd));
  EXPECT_EQ(291, f.dd->GetItemIndex()) << "the item of the narrowed row, not of the row's place in all items";
  EXPECT_EQ(UnicodeString(L"Item291"), f.dd->GetText());
}

TEST(GridDropDownNarrowDown, TypingInThePopupNarrowsAndEscRestores) {
  NarrowFixture f;
  f.dd->SetItemIndex(7);
  f.Open();
  HWND g = f.Grid()->GetHandle();
  PostChars(g, L"item2");
  EXPECT_EQ(100, f.Shown());
  EXPECT_EQ(f.Grid()->GetFixedRows(), f.Grid()->GetRow()) << "the first narrowed row is current";
  PostChars(g, L"9");
  EXPECT_EQ(10, f.Shown());
  PostKey(g, VK_BACK);
  EXPECT_EQ(100, f.Shown()) << "Backspace widens again";
  EXPECT_EQ(UnicodeString(L"item2"), f.dd->GetLookupEntry());
  PostKey(g, VK_ESCAPE);
  EXPECT_FALSE(PopupOpen(f.dd));
  EXPECT_EQ(7, f.dd->GetItemIndex());
  EXPECT_EQ(UnicodeString(L"Item007"), f.dd->GetText());
  EXPECT_TRUE(f.dd->GetLookupEntry().empty());
  EXPECT_EQ(300, f.Shown()) << "the cancelled narrowing is gone";
  f.Open();
  EXPECT_EQ(300, f.AllRows());
  EXPECT_EQ(UnicodeString(L"Item007"), f.ShownCell(f.Grid()->GetRow()));
}

// Rows browsed with the wheel are not chosen when the focus leaves the
// popup, but Enter takes the row the wheel reached, and the close that
// follows keeps it.
TEST(GridDropDown, EnterTakesTheRowTheWheelReached) {
  for (bool enter : {false, true}) {
    SCOPED_TRACE(enter ? "Enter" : "focus elsewhere");
    GridDropFixture f;
    TEdit* other = Make<TEdit>(f.form.get());
    other->SetBounds(20, 350, 80, 21);
    f.dd->SetItemIndex(0);
    f.Open();
    HWND g = f.Grid()->GetHandle();
    RECT r{};
    GetWindowRect(g, &r);
    PostMessageW(g, WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-WHEEL_DELTA)), MAKELPARAM(r.left + 5, r.top + 30));
    Pump();
    const Integer reached = f.Grid()->GetRow() - f.Grid()->GetFixedRows();
    ASSERT_GT(reached, 0) << "the wheel moved the selection";
    if (enter) {
      PostKey(g, VK_RETURN);
    } else {
      other->SetFocus();
      Pump();
    }
    EXPECT_FALSE(PopupOpen(f.dd));
    EXPECT_EQ(f.dd->GetItemIndex(), enter ? reached : 0);
  }
}
