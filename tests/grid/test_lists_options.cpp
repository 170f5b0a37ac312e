// Integer lists, the sort-index list and its text form, the control list, the
// line-by-line string list, and the grid's option objects.
#include <memory>

#include "grid/model/GridLists.h"
#include "common/HangGuard.h"
#include "grid/model/GridOptions.h"
#include "grid_test_util.h"

namespace {

std::vector<Integer> Items(const TIntList& l) { return l.Items(); }

TEST(IntList, SortedPositionsAndInsert) {
  struct Case {
    std::vector<Integer> list;
    // A missing value has indexOf -1, while posOf is the number of smaller items: 5 into 1, 3, 7
    // gives 2, and 3 gives 1, the place of the equal item.
    Integer value, indexOf, posOf;
    std::vector<Integer> afterInsert;
  };
  const Case cases[] = {
      {{}, 4, -1, 0, {4}},
      {{4}, 4, 0, 0, {4, 4}},
      {{1, 3, 7}, 5, -1, 2, {1, 3, 5, 7}},
      {{1, 3, 7}, 0, -1, 0, {0, 1, 3, 7}},
      {{1, 3, 7}, 9, -1, 3, {1, 3, 7, 9}},
      {{1, 3, 7}, 3, 1, 1, {1, 3, 3, 7}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "value " << k.value << " into " << k.list.size() << " items");
    TIntList l;
    // The cases list their values in ascending order, so adding them one by one leaves the list
    // sorted for the lookups below.
    for (Integer v : k.list) l.Add(v);
    EXPECT_EQ(k.indexOf, l.SortedIndexOf(k.value));
    EXPECT_EQ(k.posOf, l.SortedPosOf(k.value));
    l.Insert(k.value);
    EXPECT_EQ(k.afterInsert, Items(l));
  }
}

TEST(IntList, ChangeEventsCarryTheCell) {
  // The two numbers are the column and row that the list hands to each OnChange call, hence "3,7"
  // in the log.
  TIntList l(3, 7);
  std::vector<std::string> log;
  l.OnChange = [&](TObject*, Integer c, Integer r) { log.push_back(std::to_string(c) + "," + std::to_string(r)); };
  l.Add(1);
  l.SetInteger(0, 2);
  l.Insert(0, 5);  // positional insert: silent
  l.Insert(9);     // sorted insert into a non-empty list: silent
  // The value 42 is not in the list, so nothing is removed and nothing is logged. The three
  // entries come from Add, SetInteger and the deletion of 5.
  l.DeleteValue(42);
  l.DeleteValue(5);
  EXPECT_EQ((std::vector<std::string>{"3,7", "3,7", "3,7"}), log);
  // Two items are left by now, so 10 lies past the end and -1 before the start; both must raise
  // rather than read or write outside the list.
  EXPECT_THROW(l.GetInteger(10), EListError);
  EXPECT_THROW(l.SetInteger(-1, 0), EListError);
}

TEST(IntList, StrValue) {
  TIntList l;
  l.SetStrValue(L"1,2,3");
  EXPECT_EQ((std::vector<Integer>{1, 2, 3}), Items(l));
  EXPECT_EQ(L"1,2,3", l.GetStrValue());
  l.SetStrValue(L"");
  EXPECT_EQ(L"", l.GetStrValue());
  // Items are stored as they are parsed. The 4 is already in when x raises, the 6 is never
  // reached, and the earlier 1, 2, 3 are gone.
  EXPECT_THROW(l.SetStrValue(L"4,x,6"), EConvertError);
  EXPECT_EQ((std::vector<Integer>{4}), Items(l)) << "the items before the bad one stay";
}

// A NUL ends the list as it ends a C string (it used to hang the reader).
TEST(IntList, StrValueEndsAtANul) {
  using namespace std::string_literals;
  HangGuard guard("an integer list with a NUL");
  TIntList l;
  // The s suffix keeps the NUL inside the string. A plain literal would be cut at it and would
  // only test the empty text.
  l.SetStrValue(L"\0"s);
  EXPECT_TRUE(Items(l).empty());
  // The 9 after the NUL is dropped, while the 8 right before it still counts as a complete item.
  l.SetStrValue(L"7,8\0,9"s);
  EXPECT_EQ((std::vector<Integer>{7, 8}), Items(l));
}

TEST(SortIndexList, TextForm) {
  TSortIndexList l;
  l.AddIndex(3, false);
  EXPECT_EQ(L"d3", l.SaveToString());
  l.AddIndex(2, true);
  EXPECT_EQ(L"d3;u2", l.SaveToString());

  struct Case {
    const wchar_t* text;
    std::vector<std::pair<Integer, bool>> entries;  // column, ascending
  };
  // An empty part and the lone x give no entry, but dz gives column 0, as it has a direction
  // letter and no digits. In u12x the number ends at the first character that is not a digit.
  const Case cases[] = {
      {L"u3;;x;d12", {{3, true}, {12, false}}},
      {L"u12x", {{12, true}}},
      {L"dz", {{0, false}}},
      {L"U4", {{4, false}}},  // only a lower-case "u" is ascending
      {L"", {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(WideToUtf8(k.text));
    // The same list is loaded again for each case, so loading has to replace the old entries. The
    // last case shows it: empty text must clear the entry left by U4.
    l.LoadFromString(k.text);
    // Stops before the loop when the counts differ, since the loop indexes k.entries by the list's
    // own count.
    ASSERT_EQ(Integer(k.entries.size()), l.GetCount());
    for (Integer i = 0; i < l.GetCount(); ++i) {
      EXPECT_EQ(k.entries[i].first, l.GetSortColumns(i));
      EXPECT_EQ(k.entries[i].second, l.GetSortDirections(i));
    }
  }
}

TEST(SortIndexList, DirectionBit) {
  TSortIndexList l;
  l.AddIndex(6, true);
  l.AddIndex(8, false);
  EXPECT_EQ(1, l.FindIndex(8));
  EXPECT_EQ(-1, l.FindIndex(7));
  // ToggleIndex takes a column, whereas the getters and setters here take a position in the list.
  // Column 6 stands at position 0.
  l.ToggleIndex(6);
  EXPECT_FALSE(l.GetSortDirections(0));
  l.SetSortColumns(0, 9);
  EXPECT_EQ(9, l.GetSortColumns(0));
  EXPECT_FALSE(l.GetSortDirections(0)) << "the direction stays";
  l.SetSortDirections(1, true);
  // Position 0 went from u6 to d6 and then d9, and position 1 from d8 to u8.
  EXPECT_EQ(L"d9;u8", l.SaveToString());
}

TEST(ControlList, ItemsBelongToTheListControlsDoNot) {
  TControlList l;
  // These are locals, so the list must never free them. Declared after l, they are also destroyed
  // before it, and the list's own cleanup cannot touch them either.
  TObject a, b;
  l.AddControl(1, 2, &a);
  l.AddControl(3, 4, &b);
  EXPECT_EQ(1, l.ControlIndex(3, 4));
  EXPECT_EQ(-1, l.ControlIndex(4, 3));
  // Removing the first item moves the second one down to index 0.
  l.RemoveControl(0);
  EXPECT_EQ(0, l.ControlIndex(3, 4));
  EXPECT_EQ(&b, l.GetControl(0)->FObject);
  EXPECT_FALSE(l.HasHandle(HWND(1)));
}

TEST(FileStringList, ReadsAndWritesLineByLine) {
  TFileStringList l;
  // Write adds to the current line and WriteLn ends it, so a, b and c come back as one line.
  l.Write(L"a");
  l.Write(L"b");
  l.WriteLn(L"c");
  l.WriteLn(L"d");
  // Puts reading back at the first line; without it the reads would not start at "abc".
  l.Reset();
  UnicodeString s;
  l.ReadLn(s);
  EXPECT_EQ(L"abc", s);
  l.ReadLn(s);
  EXPECT_EQ(L"d", s);
  EXPECT_TRUE(l.GetEOF());
}

TEST(FilePicture, MissingFileLeavesItsSizes) {
  TFilePicture p;
  p.SetFileName(L"Z:\\no\\such\\picture.bmp");
  EXPECT_EQ(L"Z:\\no\\such\\picture.bmp", p.GetFilename());
  EXPECT_EQ(0, p.GetWidth());
  TBitmap bmp;
  p.DrawPicture(bmp.GetCanvas(), TRect(0, 0, 4, 4));  // draws nothing, raises nothing
}

TEST(SearchFooter, CaptionsOnlyWhenPlacedInADesigner) {
  // The second argument says whether the footer is being placed in a designer. Only then do the
  // captions get their default texts; the result format and the search column have defaults either
  // way.
  TSearchFooter run(nullptr, false), design(nullptr, true);
  EXPECT_EQ(L"", run.GetFindNextCaption());
  EXPECT_EQ(L"", run.GetHintHighlight());
  EXPECT_EQ(L"Find &next", design.GetFindNextCaption());
  EXPECT_EQ(L"Find &previous", design.GetFindPrevCaption());
  EXPECT_EQ(L"Match case", design.GetMatchCaseCaption());
  EXPECT_EQ(L"Highlight occurrences", design.GetHintHighlight());
  EXPECT_EQ(L"(%d of %d)", run.GetResultFormat());
  EXPECT_EQ(-1, run.GetSearchColumn());
}

TEST(SearchFooter, ChangeEvents) {
  TSearchFooter f(nullptr, false);
  int changes = 0;
  f.OnChange = [&](TObject*) { ++changes; };
  struct Case {
    const char* name;
    std::function<void()> set;
    int fires;
  };
  // The cases share one footer and run in order. "Same" relies on the value the footer starts
  // with, and the next case changes ShowResults from false to true.
  const Case cases[] = {
      {"colour, always", [&] { f.SetColor(f.GetColor()); }, 1},
      {"show close, always", [&] { f.SetShowClose(f.GetShowClose()); }, 1},
      {"caption, always", [&] { f.SetHintClose(f.GetHintClose()); }, 1},
      {"show results, same", [&] { f.SetShowResults(false); }, 0},
      {"show results, changed", [&] { f.SetShowResults(true); }, 1},
      {"visible, same", [&] { f.SetVisible(false); }, 0},
      {"auto search, never", [&] { f.SetAutoSearch(false); }, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Reset for each case, so that fires counts one setter call and not a running total.
    changes = 0;
    k.set();
    EXPECT_EQ(k.fires, changes);
  }
  f.SetLastSearch(L"abc");
  f.SetAutoSearch(true);
  EXPECT_EQ(L"", f.GetLastSearch()) << "the last search is forgotten";
}

TEST(SearchFooter, AssignCopiesEverySettingSilently) {
  // The target starts with empty captions and the source with designer texts, so "Find &next" in a
  // can only have come through Assign.
  TSearchFooter a(nullptr, false), b(nullptr, true);
  b.SetAutoSearch(false);
  b.SetSearchFixedCells(true);
  b.SetColor(clRed);
  b.GetFont()->SetSize(17);
  int changes = 0;
  a.OnChange = [&](TObject*) { ++changes; };
  a.Assign(&b);
  EXPECT_EQ(0, changes);
  EXPECT_FALSE(a.GetAutoSearch());
  EXPECT_TRUE(a.GetSearchFixedCells());
  EXPECT_EQ(clRed, a.GetColor());
  EXPECT_EQ(17, a.GetFont()->GetSize());
  EXPECT_EQ(L"Find &next", a.GetFindNextCaption());
  TBands other;
  a.Assign(&other);  // another class: nothing
  EXPECT_EQ(clRed, a.GetColor());
}

TEST(Navigation, SettersAndAssign) {
  TNavigation n;
  int changes = 0;
  n.OnChange = [&](TObject*) { ++changes; };
  // These three setters together raise one change event, so not every navigation setting reports
  // itself.
  n.SetAdvanceDirection(adLeftRight);
  n.SetAdvanceInsert(true);
  n.SetAutoGoto(true);
  EXPECT_EQ(1, changes);
  // This also turns on AdvanceOnEnter, without raising a change event.
  n.SetAdvanceAuto(true);
  EXPECT_TRUE(n.AdvanceOnEnter);
  EXPECT_EQ(1, changes);
  n.KeepScrollOnSort = true;
  TNavigation m;
  m.Assign(&n);
  EXPECT_TRUE(m.AdvanceInsert);
  EXPECT_TRUE(m.AutoGotoWhenSorted);
  EXPECT_TRUE(m.KeepScrollOnSort);
}

TEST(MouseActions, DisjunctSelectionsAndHotmailRows) {
  TMouseActions m;
  bool designing = false;
  int invalidated = 0, disabled = 0;
  // The object asks through this event whether it is in a designer, so the test switches modes by
  // changing the local flag.
  m.OnIsDesigning = [&](TObject*, bool& d) { d = designing; };
  m.OnInvalidate = [&](TObject*) { ++invalidated; };
  m.OnDisableEdit = [&](TObject*) { ++disabled; };
  m.SetDisjunctRowSelect(true);
  m.SetDisjunctColSelect(true);
  EXPECT_TRUE(m.DisjunctRowSelect) << "at run time the modes may be combined";
  designing = true;
  // In the designer the selection modes exclude one another, so choosing cells turns off both rows
  // and columns.
  m.SetDisjunctCellSelect(true);
  EXPECT_FALSE(m.DisjunctRowSelect);
  EXPECT_FALSE(m.DisjunctColSelect);
  designing = false;
  // One setter brings in two others, disjunct row selection and the check-all box, and invalidates
  // once. None of the earlier setters invalidated.
  m.SetHotmailRowSelect(true);
  EXPECT_TRUE(m.DisjunctRowSelect);
  EXPECT_TRUE(m.CheckAllCheck);
  EXPECT_EQ(1, invalidated);
  m.SetHotmailRowSelect(false);
  EXPECT_TRUE(m.DisjunctRowSelect) << "turning it off leaves them on";
  EXPECT_TRUE(m.CheckAllCheck);
  m.SetEditOnDblClickOnly(true);
  EXPECT_EQ(1, disabled);
  TStringList values;
  values.Add(L"a");
  m.SetFixedComboValues(&values);
  TMouseActions copy;
  copy.Assign(&m);
  EXPECT_TRUE(copy.EditOnDblClickOnly);
  EXPECT_EQ(1, copy.GetFixedComboValues()->GetCount());
}

TEST(Bands, LengthsAndChanges) {
  TBands a, b;
  int changes = 0;
  a.OnChange = [&](TObject*) { ++changes; };
  a.SetPrimaryColor(clRed);
  a.SetPrimaryLength(4);
  EXPECT_EQ(0, changes) << "inactive bands change silently";
  // A primary length of 4 gives 5 in total, so the secondary length starts at 1.
  EXPECT_EQ(5, a.GetTotalLength());
  a.SetActive(true);
  a.SetSecondaryLength(3);
  EXPECT_EQ(2, changes);
  b.SetPrimaryLength(2);
  b.SetSecondaryLength(3);
  a.Assign(&b);
  // Before the assignment the total was 4 + 3 = 7; the 5 is b's 2 + 3. The inactive state comes
  // from b as well, which was never activated.
  EXPECT_EQ(5, a.GetTotalLength());
  EXPECT_FALSE(a.GetActive());
}

TEST(SyncGrid, NeverFollowsItsOwnGrid) {
  std::unique_ptr<TZorOdudazEviv> g(new TZorOdudazEviv(nullptr));
  std::unique_ptr<TStringGrid> other(new TStringGrid(nullptr));
  TSyncGrid* s = g->GetSyncGrid();
  // A grid that followed itself would be its own partner, so the setter leaves the reference null.
  s->SetGrid(g.get());
  EXPECT_EQ(nullptr, s->GetGrid());
  s->SetGrid(other.get());
  EXPECT_EQ(other.get(), s->GetGrid());
  // The grid is freed while still being followed. The reference has to be cleared then, or GetGrid
  // would return a dangling pointer.
  other.reset();
  EXPECT_EQ(nullptr, s->GetGrid()) << "a freed grid is forgotten";
}

}  // namespace
