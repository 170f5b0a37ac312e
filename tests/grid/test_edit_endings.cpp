// How an edit ends when the user clicks elsewhere: a header, another row, a
// button. Every ending goes through validation with the text the cell is to
// hold; a refused text never reaches any cell, a read-only cell never
// changes.
#include <vector>

#include "mouse_test_util.h"
#include "test_editing_util.h"

using namespace EditingTest;

namespace {

// A parameter table: a fixed header row, the names in column 0, the values
// in column 1. Row 1 is read-only, row 2 takes 0 to 255, the others any
// text. The validation tells the row either from its arguments or, as many
// programs do, from the grid's current row.
struct ParamGrid : GridTest::MouseDriver {
  std::vector<UnicodeString> seen;
  ParamGrid(bool clickHandler, bool byCurrentRow) : GridTest::MouseDriver(2, 11) {
    grid->SetFixedRows(1);
    grid->SetFixedCols(0);
    grid->SetColWidths(0, 150);
    grid->SetColWidths(1, 150);
    grid->SetOptions(grid->GetOptions() + TGridOptions{goEditing});
    grid->SetCells(0, 0, L"Feature");
    grid->SetCells(1, 0, L"Value");
    for (Integer r = 1; r < 11; ++r) {
      grid->SetCells(0, r, L"p" + IntToStr(r));
      grid->SetCells(1, r, L"v" + IntToStr(r));
    }
    grid->SetCells(1, 1, L"-128");
    grid->SetCells(1, 2, L"255");
    grid->SetCells(1, 10, L"text");
    grid->OnCanEditCell = [](TObject*, Integer ARow, Integer ACol, bool& can) { can = ACol == 1 && ARow != 1; };
    grid->OnCellValidate = [this, byCurrentRow](TObject*, Integer, Integer r, UnicodeString& v, bool& valid) {
      seen.push_back(v);
      if (byCurrentRow) r = grid->GetRow();
      Integer n = 0;
      if (r == 1) valid = false;
      if (r == 2) valid = TryStrToInt(v, n) && n >= 0 && n <= 255;
    };
    grid->InvalidEntryTitle = L"Value";
    grid->InvalidEntryText = L"0 to 255";
    // A handler as the parameter tool's: a click anywhere keeps the value
    // column current and editing on.
    if (clickHandler)
      grid->OnClick = [this](TObject*) {
        grid->SetCol(1);
        grid->SetOptions(grid->GetOptions() + TGridOptions{goEditing});
      };
  }
  UnicodeString Cell(Integer r) { return grid->GetCells(1, r); }
  UnicodeString EditorText() {
    TWinControl* e = grid->GetCellEditorControl();
    return e ? e->GetText() : UnicodeString();
  }
};

}  // namespace

// A value typed without Enter, a click on a header, another row's value or
// a button, and a moment later a click on another row's value: the typed
// value is validated in its own cell; refused, it stays out of every cell
// and keeps its editor (with its balloon) where the click came to the grid;
// accepted, it is the only change.
TEST(GridEditEndings, AClickElsewhereValidatesTheEditInItsOwnCell) {
  const struct {
    const wchar_t* typed;
    bool valid;
  } edits[] = {{L"300", false}, {L"70", true}};
  enum TTarget { tHeaderOfNames, tHeaderOfValues, tOtherRow, tButton };
  for (TTarget target : {tHeaderOfNames, tHeaderOfValues, tOtherRow, tButton})
    // A bare grid, and one with a click handler and a validation that reads
    // the current row, as the parameter tool has them.
    for (bool toolLike : {false, true})
      for (const auto& e : edits) {
        SCOPED_TRACE(testing::Message() << "target " << target << " tool-like " << toolLike << " typed " << e.typed);
        ParamGrid g(toolLike, toolLike);
        auto* button = new TButton(g.form.get());
        button->SetParent(g.form.get());
        button->SetBounds(400, 370, 60, 24);
        g.Click(1, 2);
        Type(e.typed);
        switch (target) {
          case tHeaderOfNames: g.Click(0, 0); break;
          case tHeaderOfValues: g.Click(1, 0); break;
          case tOtherRow: g.Click(1, 5); break;
          case tButton:
            PostMessageW(button->GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
            PostMessageW(button->GetHandle(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
            Pump();
            break;
        }
        ControlsTest::PumpFor(30);
        g.Click(1, 10);
        EXPECT_EQ(L"-128", g.Cell(1)) << "a read-only cell never changes";
        EXPECT_EQ(e.valid ? e.typed : L"255", g.Cell(2));
        EXPECT_EQ(L"text", g.Cell(10));
        for (Integer r = 3; r < 10; ++r) EXPECT_EQ(L"v" + IntToStr(r), g.Cell(r));
        ASSERT_FALSE(g.seen.empty());
        for (const UnicodeString& v : g.seen) EXPECT_EQ(e.typed, v) << "validation sees the typed value only";
        if (e.valid) {
          EXPECT_EQ(TPoint(1, 10), g.Cur());
        } else if (target != tButton) {
          EXPECT_EQ(TPoint(1, 2), g.Cur()) << "a refused value keeps its cell";
          EXPECT_TRUE(g.grid->EditMode) << "and its editor";
          EXPECT_EQ(e.typed, g.EditorText()) << "with the value for correcting";
          EXPECT_TRUE(g.grid->InvalidEntryBalloonShown()) << "and its balloon";
        }
      }
}

// A click on a button cell ends an edit as a click on any cell does: the
// typed value validated into its own cell and the keys with the grid again
// (the editor that had them is gone, a drop-down editor as the text
// editor); a refused value keeps its editor and leaves the button
// unpressed. The current cell stays where it was.
TEST(GridEditEndings, AClickOnAButtonCellEndsTheEditAndLeavesTheKeysWithTheGrid) {
  for (const TEditorType kind : {edNormal, edDetailDropDown})
    for (const bool valid : {true, false}) {
      SCOPED_TRACE(testing::Message() << "kind " << int(kind) << " valid " << valid);
      ParamGrid g(false, false);
      g.grid->OnGetEditorType = [kind](TObject*, Integer, Integer, TEditorType& e) { e = kind; };
      g.grid->AddButton(1, 6, 40, 16, L"Go", haCenter, vaCenter);
      int clicks = 0;
      g.grid->OnButtonClick = [&](TObject*, Integer, Integer) { ++clicks; };
      g.Click(1, 2);
      Type(valid ? L"70" : L"300");
      const TRect b = g.grid->ButtonRect(1, 6);
      g.ClickPt((b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2);
      EXPECT_EQ(valid ? L"70" : L"255", g.Cell(2));
      EXPECT_EQ(TPoint(1, 2), g.Cur());
      if (valid) {
        EXPECT_FALSE(g.grid->EditMode);
        EXPECT_EQ(g.h, GetFocus()) << "the keys go to the grid";
        EXPECT_EQ(1, clicks);
        Key(VK_DOWN);
        EXPECT_EQ(3, g.grid->GetRow()) << "an arrow moves the current cell";
      } else {
        EXPECT_TRUE(g.grid->EditMode);
        EXPECT_EQ(L"300", g.EditorText());
        EXPECT_EQ(0, clicks);
      }
    }
}
