// Construction, life cycle and copying of the library grid: the values every
// other part relies on, the design-time differences, the integral height,
// Assign, and what destruction leaves behind.
#include <memory>

#include "grid/model/GridFilter.h"
#include "grid/model/GridLists.h"
#include "grid/model/GridOptions.h"
#include "grid/model/GridSettings.h"
#include "grid/model/ZevIrorUnit.h"
#include "grid_test_util.h"
#include "vcl/ImgList.h"

namespace {

// Checks what a grid holds when freshly built, what Assign carries over and what its destructor
// leaves behind. The fixture gives each of its tests a new grid without an owner, so no test sees
// another's changes. The design-time tests build the grid under an owner whose state is set
// beforehand, and the life-cycle tests delete grids by hand. Tests that need window messages take
// a ShownGrid and pump the message loop before they look at the outcome.
struct Construction : ::testing::Test {
  std::unique_ptr<TZorOdudazEviv> g{new TZorOdudazEviv(nullptr)};
};

TEST_F(Construction, InitialValues) {
  // Numbers, colours, flags and enum values all widen to long long, so one table and one loop
  // serve them all; the name is there to tell which entry failed.
  struct Value {
    const char* name;
    long long actual, expected;
  };
  const Value values[] = {
      {"RowCount", g->GetRowCount(), 10},
      {"ColCount", g->GetColCount(), 5},
      {"FixedRows", g->GetFixedRows(), 1},
      {"FixedCols", g->GetFixedCols(), 1},
      {"Width", g->GetWidth(), 400},
      {"Height", g->GetHeight(), 250},
      {"DefaultRowHeight", g->GetDefaultRowHeight(), 22},
      {"FixedRowHeight", g->GetFixedRowHeight(), 22},
      {"FixedColWidth", g->GetFixedColWidth(), 64},
      {"ScrollBars", g->GetScrollBars(), ssBoth},
      {"ActiveCellColor", g->GetActiveCellColor(), 0x808080},
      {"ActiveCellColorTo", g->GetActiveCellColorTo(), clNone},
      {"SelectionColor", g->GetSelectionColor(), 0xEACAB6},
      {"SelectionTextColor", g->GetSelectionTextColor(), clBlack},
      {"SelectionColorMixerFactor", g->GetSelectionColorMixerFactor(), 50},
      {"URLColor", g->GetURLColor(), 0xFF0000},
      {"ScrollColor", g->GetScrollColor(), clNone},
      {"ScrollWidth", g->GetScrollWidth(), GetSystemMetrics(SM_CXVSCROLL)},
      {"DisabledFontColor", g->DisabledFontColor, 0xC0C0C0},
      {"Look", g->GetLook(), glXP},
      {"ShowSelection", g->GetShowSelection(), 1},
      {"WordWrap", g->GetWordWrap(), 1},
      {"GridLineColor", g->GetGridLineColor(), clSilver},
      {"GridFixedLineColor", g->GetGridFixedLineColor(), clGray},
      {"HoverRowColor", g->GetHoverRowColor(), clInfoBk},
      {"ActiveRowColor", g->GetActiveRowColor(), clInfoBk},
      {"WYNGradFrom", g->GetWYNGradFrom(), 0xFFFFFF},
      {"WYNGradTo", g->GetWYNGradTo(), ColorToRGB(clBtnFace)},
      {"WYNGradMirrorTo", g->GetWYNGradMirrorTo(), clNone},
      {"component style", g->GetComponentStyle(), tsWindowsXP},
      {"Colclicked", g->Colclicked, -1},
      {"OLE drag column", g->FOleDragCol, -1},
      {"last scroll code", g->FLastScrollCode, 255},
      {"zoom factor", g->GetZoomFactor(), 0},
      {"update count", g->GetUpdateCount(), 0},
      {"visible column flags", Integer(g->FVisibleCol.size()), 5},
      {"XYOffset.X", g->XYOffset.X, 2},
      {"filter icons", g->GetFilterImages()->GetCount(), 9},
      {"HasCellProps", g->GetHasCellProps(), 0},
      {"SaveFixedCells", g->SaveFixedCells, 1},
      {"SaveHiddenCells", g->SaveHiddenCells, 0},
      {"QuoteEmptyCells", g->QuoteEmptyCells, 1},
      {"AutoFilterUpdate", g->AutoFilterUpdate, 1},
      {"FilterIncremental", g->FilterIncremental, 0},
      {"Delimiter", g->Delimiter, 0},
  };
  // EXPECT rather than ASSERT: a wrong value doesn't end the loop, so one run reports every
  // mismatch in the table.
  for (const Value& v : values) EXPECT_EQ(v.expected, v.actual) << v.name;
  // Strings don't fit the numeric table, so they get their own. In each inner pair the grid's
  // value comes first and the expected one second.
  const std::pair<const char*, std::pair<UnicodeString, UnicodeString>> texts[] = {
      {"CheckTrue", {g->CheckTrue, L"Y"}},
      {"CheckFalse", {g->CheckFalse, L"N"}},
      {"PasswordChar", {g->PasswordChar, L"*"}},
      {"XMLEncoding", {g->XMLEncoding, L"ISO-8859-1"}},
      {"FloatFormat", {g->FloatFormat, L"%.2f"}},
      {"FilterDropDownClear", {g->FilterDropDownClear, L"(All)"}},
      {"FixedFont", {g->GetFixedFont()->GetName(), L"Tahoma"}},
  };
  for (const auto& [name, t] : texts) EXPECT_EQ(t.second, t.first) << name;
  EXPECT_TRUE(g->GetFixedFont()->GetStyle().Contains(fsBold));
  EXPECT_NE(nullptr, g->Encoding);
  EXPECT_TRUE(g->GetBorderColor() == 0xB99D7F || g->GetBorderColor() == 0x808080);
  EXPECT_EQ(L"", g->GetSearchFooter()->GetFindNextCaption()) << "run time: the captions come from the resource";
  EXPECT_EQ(L"", g->GetFilterDropDown()->TextChecked);
  EXPECT_EQ(-21, ZevIror::crURLcursor);
}

TEST(ConstructionDesign, APlacedGridGetsTheDesignerTexts) {
  TComponent form(nullptr);
  form.SetDesigning(true);
  // The owner is set to designing before this line, because nothing is called on the grid between
  // its construction and the checks: the constructor itself has to find that state. The form owns
  // the grid, so the test doesn't delete it.
  auto* g = new TZorOdudazEviv(&form);
  EXPECT_TRUE(g->IsDesignTime());
  EXPECT_EQ(L"Find &next", g->GetSearchFooter()->GetFindNextCaption());
  EXPECT_EQ(L"Checked", g->GetFilterDropDown()->TextChecked);
  EXPECT_EQ(L"Unchecked", g->GetFilterDropDown()->TextUnChecked);
  EXPECT_EQ(nullptr, g->FFocusWindow);
  EXPECT_EQ(nullptr, g->EditCombo);
  EXPECT_EQ(nullptr, g->FButtonForm);

  TComponent loading(nullptr);
  loading.SetDesigning(true);
  // This owner is still designing; csLoading is the one difference from the form above, so it
  // alone must turn IsDesignTime off. It too has to be set before the grid is built.
  loading.IncludeComponentState(csLoading);
  auto* read = new TZorOdudazEviv(&loading);
  EXPECT_FALSE(read->IsDesignTime()) << "read from a form: the texts come from the resource";
  EXPECT_EQ(L"", read->GetSearchFooter()->GetFindNextCaption());
  loading.ExcludeComponentState(csLoading);
}

TEST_F(Construction, IntegralHeightRoundsToWholeRows) {
  g->SetBorderStyle(bsSingle);
  g->SetScrollBars(ssVertical);
  g->FIntegralHeight = true;
  g->SetBounds(0, 0, 800, 100);
  // Four rows of the default 22 make 88, and the result is 4 more than that, 92. A fifth row would
  // need 114, above the 100 asked for, so the height goes down and not up.
  EXPECT_EQ(92, g->GetHeight());
  g->FIntegralHeight = false;
  // The same bounds are given again because the flag is a plain field: clearing it resizes nothing
  // by itself. The height stands at 92 by now, so this call is a real change.
  g->SetBounds(0, 0, 800, 100);
  EXPECT_EQ(100, g->GetHeight());
}

TEST_F(Construction, AssignCopiesFromAGridOnly) {
  TZorOdudazEviv src(nullptr);
  // The sizes differ from the defaults of 5 columns and 10 rows, so a match after Assign can't
  // come from construction.
  src.SetColCount(7);
  src.SetRowCount(4);
  src.SetActiveRowShow(true);
  src.GetNavigation()->AdvanceOnEnter = true;
  // Read back below as a total of 4: the 3 set here and 1 from what the test leaves at its
  // default.
  src.GetBands()->SetPrimaryLength(3);
  src.SetColWidths(2, 99);
  src.SetCells(2, 3, L"copied");
  g->Assign(&src);
  EXPECT_EQ(7, g->GetColCount());
  EXPECT_EQ(4, g->GetRowCount());
  EXPECT_TRUE(g->GetActiveRowShow());
  EXPECT_TRUE(g->GetNavigation()->AdvanceOnEnter);
  EXPECT_EQ(4, g->GetBands()->GetTotalLength());
  EXPECT_EQ(99, g->GetColWidths(2));

  TZorOdudazEviv untouched(nullptr);
  TBands notAGrid;
  // A source of another class must be ignored quietly: an exception would fail the test, and the
  // default sizes must still stand.
  untouched.Assign(&notAGrid);
  EXPECT_EQ(5, untouched.GetColCount());
  EXPECT_EQ(10, untouched.GetRowCount());
}

TEST(ConstructionLife, DestroyingTheFocusGridClearsTheUnitPointer) {
  auto* g = new TZorOdudazEviv(nullptr);
  auto* other = new TZorOdudazEviv(nullptr);
  // The pointer is shared by all grids and set by hand here, so no window needs the focus. The
  // order of the deletes matters: the first grid goes while the pointer names the other one, which
  // shows that a destructor clears it only for its own grid.
  ZevIror::FocusGrid = other;
  delete g;
  EXPECT_EQ(other, ZevIror::FocusGrid) << "another grid's pointer stays";
  delete other;
  EXPECT_EQ(nullptr, ZevIror::FocusGrid);
}

TEST(ConstructionLife, DestroyingAGridLeavesItsFormsResizeHandler) {
  GridTest::ShownGrid s;
  bool resized = false;
  s.form->OnResize = [&](TObject*) { resized = true; };
  delete s.grid;
  // The form outlives its grid here. The new bounds come after the delete, so the handler can only
  // be reached if the grid's destructor left it in place.
  s.form->SetBounds(10, 10, 500, 380);
  GridTest::Pump();
  EXPECT_TRUE(resized);
}

TEST(ConstructionLife, ForgetsRemovedComponents) {
  auto g = std::make_unique<TZorOdudazEviv>(nullptr);
  auto* images = new TImageList(nullptr);
  g->GridImages = images;
  // Called directly while the image list is still alive, so it is the notification that clears the
  // reference and not the list's destructor. The list has no owner and is deleted by the test.
  g->Notification(images, opRemove);
  EXPECT_EQ(nullptr, g->GridImages);
  delete images;
}

TEST(ConstructionLife, ResizeFiresTheGridsOwnEvent) {
  GridTest::ShownGrid s;
  int resizes = 0;
  s.grid->OnResize = [&](TObject*) { ++resizes; };
  s.grid->SetBounds(0, 0, 300, 200);
  GridTest::Pump();
  // At least one, not exactly one: a single change of bounds may raise the event more than once.
  EXPECT_GE(resizes, 1);
}

// A form closed while a drop-down editor holds a changed value: the grid
// goes without handing the value to validation or writing it anywhere (the
// application's handlers may read what is being destroyed with it).
TEST(ConstructionLife, AGridDestroyedWhileADropDownEditsRunsNoValidation) {
  for (const TEditorType kind : {edDetailDropDown, edMemoDropDown, edControlDropDown}) {
    SCOPED_TRACE(int(kind));
    // Declared outside the inner block because the handlers hold references to them and the grid
    // is destroyed at that block's end; the counters have to outlive it to record a call made
    // during destruction.
    int validated = 0, written = 0;
    {
      GridTest::ShownGrid s;
      s.grid->SetOptions(s.grid->GetOptions() + TGridOptions{goEditing});
      s.grid->OnGetEditorType = [kind](TObject*, Integer, Integer, TEditorType& e) { e = kind; };
      s.grid->OnCellValidate = [&](TObject*, Integer, Integer, UnicodeString&, bool&) { ++validated; };
      s.grid->OnEditCellDone = [&](TObject*, Integer, Integer) { ++written; };
      s.grid->FocusCell(1, 1);
      s.PostKey(VK_F2);
      // Posted to whichever window has the focus at this moment, not to the grid, so that the open
      // editor receives the character and holds a changed value.
      PostMessageW(GetFocus(), WM_CHAR, L'x', 1);
      GridTest::Pump();
      // Without an open editor the zero counts below would prove nothing, so the test stops here
      // if none is open.
      ASSERT_TRUE(s.grid->EditMode);
    }
    EXPECT_EQ(0, validated);
    EXPECT_EQ(0, written) << "nor does the edit end as a finished one";
  }
}

}  // namespace
