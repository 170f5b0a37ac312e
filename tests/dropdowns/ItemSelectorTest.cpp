// The item selector: layout and sizes, hot and selected items by mouse and
// keys (through a drop-down member of the tests' own), type-ahead lookup.
#include "DropDownTestUtil.h"

#include "dropdowns/ZuvItemSelector.h"

using namespace DropDownTest;

namespace {
// Builds a selector with one item per caption. Adding an item doesn't lay the panel out, so
// UpdateSelectorPanel has to run before a test reads cell positions.
TZuvCustomItemSelector* NewSelector(TWinControl* parent, std::initializer_list<const wchar_t*> captions) {
  auto* s = Make<TZuvCustomItemSelector>(parent);
  s->SetBounds(0, 0, 200, 150);
  for (auto* c : captions) s->GetItems()->Add()->SetCaption(c);
  s->UpdateSelectorPanel();
  return s;
}

}  // namespace

TEST(ItemSelector, LaysItemsOutInRowsOfColumnsAndSizesThePanel) {
  ShownForm f;
  auto* s = NewSelector(f.get(), {L"a", L"b", L"c", L"d", L"e"});
  TSize offered{};
  // The size comes in by reference, so the handler can note what it was offered and then replace
  // it with 60 by 20.
  s->OnItemSize = [&](TObject*, TSize& sz) {
    offered = sz;
    sz = TSize{60, 20};
  };
  // The handler must be in place by now, because changing the columns lays the items out again and
  // asks it for the size.
  s->SetColumns(2);
  EXPECT_GT(offered.cx, 0) << "the handler gets the size the panel would use";
  // Item i has its left edge at 2 + (i % 2) * 60 and its top at 2 + (i / 2) * 20. Item 4 is in
  // column 0 of row 2, which gives 2 and 42.
  const TRect expect[] = {{2, 2, 62, 22}, {62, 2, 122, 22}, {2, 22, 62, 42}, {62, 22, 122, 42}, {2, 42, 62, 62}};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(s->GetPanel()->GetItemRect(i), expect[i]) << i;
  // Two columns of 60 and a margin of 2 on both sides make 124. Three rows of 20 with the same
  // margins make 64.
  EXPECT_EQ(s->GetItemPanelSize().cx, 124);
  EXPECT_EQ(s->GetItemPanelSize().cy, 64);
  s->SetColumns(0);
  EXPECT_EQ(s->GetColumns(), 2) << "0 columns are ignored";
  s->GetItems()->Clear();
  s->UpdateSelectorPanel();
  // Without items the panel takes a fixed size of 100 by 50.
  EXPECT_EQ(s->GetItemPanelSize().cx, 100);
  EXPECT_EQ(s->GetItemPanelSize().cy, 50);
}

TEST(ItemSelector, ColourBoxCellsMeasureBoxGapAndWidestCaption) {
  ShownForm f;
  auto* s = NewSelector(f.get(), {L"Red", L"Yellow"});
  s->SetSelectorType(stColor);
  TCanvas* c = s->GetPanel()->GetCanvas();
  // Text is measured in the font of the canvas, so the canvas needs the items' font before the
  // expected width is worked out.
  c->GetFont()->Assign(s->GetItemAppearance()->GetFont());
  const TPoint wide = ZivEduzAzod::DrawHTMLEX(c, L"Yellow", TRect(0, 0, 1000, 500), nullptr, false,
                                             s->GetPanel()->GetHandle());
  const TRect r = s->GetPanel()->GetItemRect(0);
  // Item 0 is "Red", but its cell is as wide as "Yellow" needs, since the cells share the widest
  // caption.
  EXPECT_EQ(r.Width(), 8 + 14 + 4 + wide.X + 4);
  EXPECT_EQ(r.Height(), 8 + std::max<int>(14, wide.Y));
}

TEST(ItemSelector, NothingDividesByZeroBeforeTheFirstLayoutAndNoIndexGoesBeyondTheItems) {
  ShownForm f;
  auto* s = Make<TZuvCustomItemSelector>(f.get());
  s->GetItems()->Add()->SetCaption(L"x");  // changes re-lay out...
  s->GetItems()->Add();                    // ...adding does not
  // This selector has no parent and was never laid out, so its cell size can't be relied on yet,
  // and the count of visible items must be 0.
  TZuvCustomItemSelector fresh(nullptr);
  fresh.GetItems()->Add();
  EXPECT_EQ(fresh.GetVisibleItemCount(), 0);
  int selects = 0;
  s->OnItemSelect = [&](TObject*) { ++selects; };
  // With two items the last valid index is 1. Index 5 leaves the selection at -1 and raises no
  // event.
  s->SetItemIndex(5);
  EXPECT_EQ(s->GetItemIndex(), -1);
  EXPECT_EQ(selects, 0);
  s->SetItemIndex(1);
  EXPECT_EQ(s->GetItemIndex(), 1);
  EXPECT_EQ(selects, 1);
}

// The search starts behind the selected item and wraps round: "GR" leads from 1 to 2, and from 2
// back to 1. Markup and leading blanks in a caption are skipped, so "<b>Green</b>" and " Grey"
// both match. The letters must come in upper case, as "gr" finds nothing.
TEST(ItemSelector, LookupFindsTheNextItemStartingWithTheLetters) {
  ShownForm f;
  auto* s = NewSelector(f.get(), {L"Red", L"<b>Green</b>", L" Grey"});
  struct Step {
    int selectedBefore;
    const wchar_t* letters;
    bool found;
    int selectedAfter;
  } steps[] = {
      {1, L"GR", true, 2}, {2, L"GR", true, 1}, {-1, L"GR", true, 1},
      {1, L"gr", false, 1}, {1, L"", false, 1}, {-1, L"X", false, -1},
      {0, L"RE", false, 0},  // the only match is the selected item at the start
  };
  for (const Step& st : steps) {
    s->SetItemIndex(st.selectedBefore);
    EXPECT_EQ(s->LookupItem(st.letters), st.found) << st.selectedBefore << " " << st.letters;
    EXPECT_EQ(s->GetItemIndex(), st.selectedAfter) << st.selectedBefore << " " << st.letters;
  }
  int selects = 0;
  s->OnItemSelect = [&](TObject*) { ++selects; };
  s->SetItemIndex(2);
  // Selecting item 2 raised the event itself. The reset leaves only what LookupItem raises, which
  // is one event even though the same item is selected again.
  selects = 0;
  EXPECT_TRUE(s->LookupItem(L"GREY")) << "the only match, selected, but not at the start";
  EXPECT_EQ(selects, 1);
}

TEST(ItemSelector, TheMouseSelectsAndHotTracksEnabledItemsOnly) {
  ShownForm f;
  auto* s = NewSelector(f.get(), {L"One", L"Two", L"Three"});
  s->GetItems()->GetItems(1)->SetEnabled(false);
  s->GetItems()->GetItems(2)->SetHint(L"third");
  HWND panel = s->GetPanel()->GetHandle();
  // Packs the middle of a cell into an lParam, in the panel's own coordinates, as mouse messages
  // carry them.
  auto centre = [&](int i) {
    TRect r = s->GetPanel()->GetItemRect(i);
    return MAKELPARAM((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  };
  PostMessageW(panel, WM_MOUSEMOVE, 0, centre(2));
  Pump();
  EXPECT_EQ(s->GetItemHot(), 2);
  EXPECT_EQ(s->GetPanel()->GetHint(), L"third");
  // The pointer leaves the hot item 2 for the disabled item 1, so the hot index must be cleared,
  // not just left where it was.
  PostMessageW(panel, WM_MOUSEMOVE, 0, centre(1));
  Pump();
  EXPECT_EQ(s->GetItemHot(), -1) << "a disabled item is never hot";
  PostClick(panel, LOWORD(centre(0)), HIWORD(centre(0)));
  EXPECT_EQ(s->GetItemIndex(), 0);
  PostClick(panel, LOWORD(centre(1)), HIWORD(centre(1)));
  EXPECT_EQ(s->GetItemIndex(), 0) << "a click on a disabled item changes nothing";
  s->SelectLast();
  s->SelectNext();
  EXPECT_EQ(s->GetItemIndex(), 2) << "no wrap at the end";
  s->SetItemIndex(-1);
  s->SelectPrevious();
  EXPECT_EQ(s->GetItemIndex(), 0) << "without a selection the first";
}

TEST(ItemSelector, KeysInThePopupMoveTheSelectionAndTypeAhead) {
  ShownForm f;
  auto* dd = Make<TTestSelectorDropDown>(f.get());
  dd->SetBounds(10, 10, 120, 21);
  // The text is set before the opening, which looks it up and starts with Green, item 1, selected.
  dd->SetText(L"Green");
  dd->SetFocus();
  Pump();
  PostKey(dd->GetHandle(), VK_F4);
  ASSERT_TRUE(PopupOpen(dd));
  HWND sel = dd->Selector->GetHandle();
  EXPECT_EQ(GetFocus(), sel);
  EXPECT_EQ(dd->Selector->GetItemIndex(), 1);
  PostKey(sel, VK_DOWN);
  EXPECT_EQ(dd->Selector->GetItemIndex(), 2);
  PostKey(sel, VK_END);
  EXPECT_EQ(dd->Selector->GetItemIndex(), 3);
  PostKey(sel, VK_HOME);
  EXPECT_EQ(dd->Selector->GetItemIndex(), 0);
  PostChars(sel, L"g");
  EXPECT_EQ(dd->Selector->GetItemIndex(), 1);
  // A second g moves on to the next item with that letter, from Green to Grey, and is not added to
  // the first to search for "gg". Typed lower case works here although LookupItem itself wants
  // capitals.
  PostChars(sel, L"g");
  EXPECT_EQ(dd->Selector->GetItemIndex(), 2);
  PostKey(sel, VK_RETURN);
  EXPECT_FALSE(PopupOpen(dd));
  EXPECT_EQ(dd->GetText(), L"Grey");
  // A click picks and closes.
  PostKey(dd->GetHandle(), VK_F4);
  ASSERT_TRUE(PopupOpen(dd));
  TRect r = dd->Selector->GetPanel()->GetItemRect(3);
  PostClick(dd->Selector->GetPanel()->GetHandle(), r.Left + 3, r.Top + 3);
  EXPECT_FALSE(PopupOpen(dd));
  EXPECT_EQ(dd->GetText(), L"Blue");
}

TEST(ItemSelector, TheSelectedCellIsPaintedInTheSelectionColours) {
  ShownForm f;
  auto* s = NewSelector(f.get(), {L"One", L"Two"});
  s->GetItemAppearance()->SetColorStyle(scCustom);
  s->GetItemAppearance()->SetColorSelected(clRed);
  // Without a second colour the selected cell is filled flat, so a single pixel can be compared
  // with pure red.
  s->GetItemAppearance()->SetColorSelectedTo(clNone);
  s->GetItemAppearance()->SetBorderColorTop(clNone);
  s->SetItemIndex(1);
  TBitmap bmp(200, 150);
  s->GetPanel()->PaintTo(bmp.GetCanvas()->GetHandle(), 0, 0);
  const TRect sel = s->GetPanel()->GetItemRect(1), other = s->GetPanel()->GetItemRect(0);
  // Three pixels in from the bottom right corner the sample keeps clear of the border and the
  // short caption.
  EXPECT_EQ(bmp.GetCanvas()->GetPixels(sel.Right - 3, sel.Bottom - 3), clRed);
  // clWindow is a system colour constant, while GetPixels gives an RGB value, so it has to be
  // resolved first.
  EXPECT_EQ(bmp.GetCanvas()->GetPixels(other.Right - 3, other.Bottom - 3), ColorToRGB(clWindow));
}
