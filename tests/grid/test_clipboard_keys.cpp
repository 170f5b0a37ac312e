// The clipboard keys of the grid, posted through the message loop: a block
// copied in one grid and pasted into another, cut, a read-only grid that
// refuses a paste, and the keys doing nothing while the shortcuts are off.
#include "clipboard_test_util.h"
#include "grid/model/GridOptions.h"
#include "grid/model/GridSettings.h"
#include "grid_test_util.h"

using GridTest::Pump;
using GridTest::ShownGrid;

namespace {

struct Keys {
  std::vector<int> held;
  Word key;
};
const Keys kCtrlC{{VK_CONTROL}, 'C'}, kCtrlX{{VK_CONTROL}, 'X'}, kCtrlV{{VK_CONTROL}, 'V'};
const Keys kCtrlIns{{VK_CONTROL}, VK_INSERT}, kShiftIns{{VK_SHIFT}, VK_INSERT}, kShiftDel{{VK_SHIFT}, VK_DELETE};

// A shown 5 x 6 grid with one fixed row and column, the clipboard shortcuts
// and the row keys on, every normal cell holding "<col>.<row>".
struct ClipGrid : ShownGrid {
  explicit ClipGrid(bool editing = true, bool fmt = false) : ShownGrid(5, 6) {
    grid->SetFixedRows(1);
    grid->SetFixedCols(1);
    if (editing) grid->SetOptions(grid->GetOptions() + TGridOptions{goEditing});
    grid->GetNavigation()->AllowClipboardShortCuts = true;
    grid->GetNavigation()->AllowFmtClipboard = fmt;
    // Insert and Delete alone add and remove rows; with Ctrl or Shift
    // they are clipboard keys.
    grid->GetNavigation()->AllowInsertRow = true;
    grid->GetNavigation()->AllowDeleteRow = true;
    for (Integer c = 1; c < 5; ++c)
      for (Integer r = 1; r < 6; ++r) grid->SetCells(c, r, IntToStr(c) + L"." + IntToStr(r));
    grid->FocusCell(1, 1);
    Pump();
  }
  void Press(const Keys& k) {
    grid->SetFocus();
    Pump();
    PostKeyHeld(k.held, k.key);
  }
  // The cells of a rectangle, "|" between cells, "/" between rows.
  UnicodeString Block(Integer l, Integer t, Integer r, Integer b) const {
    UnicodeString s;
    for (Integer y = t; y <= b; ++y) {
      if (y > t) s += L"/";
      for (Integer x = l; x <= r; ++x) s += (x > l ? L"|" : L"") + grid->GetCells(x, y);
    }
    return s;
  }
};

}  // namespace

TEST(ClipboardKeys, BlockCopiedInOneGridArrivesCellByCellInAnother) {
  struct Case {
    const char* what;
    Keys copy, paste;
    bool fmt;  // the grids' own cell format besides the text
  };
  const Case cases[] = {
      {"Ctrl+C, Ctrl+V as text", kCtrlC, kCtrlV, false},
      {"Ctrl+Insert, Shift+Insert as text", kCtrlIns, kShiftIns, false},
      {"Ctrl+C, Ctrl+V in the cell format", kCtrlC, kCtrlV, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    ClipTest::Put({});
    ClipGrid from(true, k.fmt);
    TGridRect copied{-1, -1, -1, -1};
    from.grid->OnClipboardCopyDone = [&](TObject*, const TGridRect& r) { copied = r; };
    ClipTest::Select(from.grid, 1, 2, 2, 3);
    from.Press(k.copy);
    EXPECT_EQ(1, copied.Left);
    EXPECT_EQ(3, copied.Bottom);
    EXPECT_FALSE(from.grid->EditMode) << "the copy key opened no editor";
    EXPECT_EQ(UnicodeString(L"1.2\t2.2\r\n1.3\t2.3\r\n"), Clipboard()->GetAsText());

    ClipGrid to(true, k.fmt);
    to.grid->FocusCell(3, 4);
    to.Press(k.paste);
    EXPECT_FALSE(to.grid->EditMode);
    EXPECT_EQ(6, to.grid->GetRowCount()) << "the paste inserted no row";
    EXPECT_EQ(UnicodeString(L"2.3|3.3|4.3/2.4|1.2|2.2/2.5|1.3|2.3"), to.Block(2, 3, 4, 5));
  }
}

TEST(ClipboardKeys, CutEmptiesOnlyTheEditableCells) {
  for (const Keys& cut : {kCtrlX, kShiftDel}) {
    SCOPED_TRACE(cut.key);
    ClipGrid s;
    s.grid->GetCellProperties(2, 3)->FReadOnly = true;
    TGridRect done{-1, -1, -1, -1};
    s.grid->OnClipboardCutDone = [&](TObject*, const TGridRect& r) { done = r; };
    ClipTest::Select(s.grid, 1, 2, 2, 3);
    s.Press(cut);
    EXPECT_EQ(UnicodeString(L"1.2\t2.2\r\n1.3\t2.3\r\n"), Clipboard()->GetAsText());
    EXPECT_EQ(UnicodeString(L"|/|2.3"), s.Block(1, 2, 2, 3)) << "the read-only cell keeps its text";
    EXPECT_EQ(UnicodeString(L"3.2/3.3"), s.Block(3, 2, 3, 3));
    EXPECT_EQ(2, done.Right);
    EXPECT_EQ(6, s.grid->GetRowCount()) << "Shift+Delete cuts, it deletes no row";
  }
}

TEST(ClipboardKeys, ReadOnlyGridRefusesAPaste) {
  for (bool fmt : {false, true}) {
    SCOPED_TRACE(fmt ? "cell format" : "text");
    ClipGrid from(true, fmt);
    from.grid->SetCells(1, 1, L"new");
    ClipTest::Select(from.grid, 1, 1, 2, 1);
    from.Press(kCtrlC);

    ClipGrid to(false, fmt);
    for (const Keys& paste : {kCtrlV, kShiftIns}) {
      to.grid->FocusCell(1, 1);
      to.Press(paste);
      EXPECT_EQ(UnicodeString(L"1.1|2.1"), to.Block(1, 1, 2, 1));
    }
  }
}

TEST(ClipboardKeys, RefusedOrSwitchedOffTheKeysDoNothing) {
  ClipTest::Put({{CF_UNICODETEXT, std::string("x\0\0\0", 4)}});
  ClipGrid s;
  s.grid->GetNavigation()->AllowClipboardShortCuts = false;
  s.Press(kCtrlV);
  s.Press(kCtrlX);
  EXPECT_EQ(UnicodeString(L"1.1"), s.grid->GetCells(1, 1));
  EXPECT_FALSE(s.grid->EditMode) << "Ctrl plus a letter is no typed character";
  EXPECT_EQ(UnicodeString(L"x"), Clipboard()->GetAsText());

  s.grid->GetNavigation()->AllowClipboardShortCuts = true;
  s.grid->OnClipboardPaste = [](TObject*, bool& allow) { allow = false; };
  s.grid->OnClipboardCut = [](TObject*, bool& allow) { allow = false; };
  s.Press(kCtrlV);
  s.Press(kShiftDel);
  EXPECT_EQ(UnicodeString(L"1.1"), s.grid->GetCells(1, 1));
  EXPECT_EQ(6, s.grid->GetRowCount()) << "a refused cut deletes no row either";
  EXPECT_EQ(UnicodeString(L"x"), Clipboard()->GetAsText());
}

// Copying wraps a multi-line cell in quotes and doubles the quotes inside
// it; the paste undoes both, so the text comes back as it was, in the plain
// and in the spreadsheet's form. A one-line cell is copied as it stands.
TEST(ClipboardKeys, CellsWithQuotesComeBackAsTheyWere) {
  const wchar_t vt = 11;
  struct Case {
    const char* what;
    UnicodeString cell;
    bool excel;
    UnicodeString copied;
  };
  const Case cases[] = {
      {"quotes in a multi-line cell", L"He said \"ok\"\r\nthen left", false,
       L"\"He said \"\"ok\"\"\nthen left\""},
      {"quotes at both ends of the lines", L"\"a\"\r\n\"", false, L"\"\"\"a\"\"\n\"\"\""},
      {"the spreadsheet's form", L"He said \"ok\"\r\nthen left", true,
       UnicodeString(L"\"He said \"\"ok\"\"") + vt + L"then left\""},
      {"one line keeps its quotes as they are", L"say \"hi\"", false, L"say \"hi\""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    ClipGrid s;
    s.grid->ExcelClipboardFormat = k.excel;
    s.grid->Multilinecells = true;
    s.grid->SetCells(1, 1, k.cell);
    ClipTest::Select(s.grid, 1, 1, 1, 1);
    s.Press(kCtrlC);
    EXPECT_EQ(k.copied, Clipboard()->GetAsText());
    EXPECT_EQ(k.copied, s.grid->DragText()) << "a drag carries the same text";
    s.grid->FocusCell(2, 3);
    s.Press(kCtrlV);
    EXPECT_EQ(k.cell, s.grid->GetCells(2, 3));
    EXPECT_EQ(UnicodeString(L"3.3"), s.grid->GetCells(3, 3)) << "the paste stays in one cell";
  }
}

// Many programs end the clipboard's lines with LF alone: Ctrl+V gives each
// line a row of its own, in the columns it names, and adds no column.
TEST(ClipboardKeys, LinesEndedByLFAlonePasteAsRows) {
  ClipTest::Put({{CF_UNICODETEXT, ExchangeTest::U16(L"first\t1\n\"two\nlines\"\t2\n") + std::string(2, '\0')}});
  ClipGrid s;
  s.grid->FocusCell(2, 2);
  s.Press(kCtrlV);
  EXPECT_EQ(UnicodeString(L"1.2|first|1|4.2/1.3|two\r\nlines|2|4.3/1.4|2.4|3.4|4.4"), s.Block(1, 2, 4, 4));
  EXPECT_EQ(5, s.grid->GetColCount());
  EXPECT_EQ(6, s.grid->GetRowCount());
}
