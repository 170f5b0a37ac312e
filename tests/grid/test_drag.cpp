// Dragging cells out of a grid with the mouse: a press in the selection that
// moves more than 3 pixels runs a real OLE drag through the system's drag
// loop into the grid's own drop target; a move keeps every cell, within one
// grid and between two.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editors/zogdd.h"
#include "grid/model/GridOptions.h"
#include "grid/model/GridSettings.h"
#include "grid/model/UndoRedo.h"
#include "grid_test_util.h"
#include "mouse_test_util.h"
#include "vcl/Classes.h"

using namespace GridTest;

namespace {

// The grid as a drop target, counting its drops.
struct Registered {
  struct Counter {
    int drops = 0;
  };
  std::unique_ptr<Counter> t = std::make_unique<Counter>();
  explicit Registered(TZorOdudazEviv* g) {
    g->GetDragDropSettings()->SetOleDropTarget(true);
    g->OnOleDropped = [c = t.get()](TObject*, const TGridRect&) { ++c->drops; };
  }
};

// The left button counts as held for the grid's own test of it; the
// system's drag loop sees it up and drops at once where the cursor is.
struct LeftHeld {
  std::function<SHORT(int)> saved = GetAsyncKeyStateFunc;
  LeftHeld() {
    GetAsyncKeyStateFunc = [](int vk) -> SHORT { return vk == VK_LBUTTON ? SHORT(0x8000) : 0; };
  }
  ~LeftHeld() { GetAsyncKeyStateFunc = saved; }
};

TZorOdudazEviv* NewGrid(TForm* form, Integer left) {
  auto* g = new TZorOdudazEviv(form);
  g->SetParent(form);
  g->SetColCount(5);
  g->SetRowCount(8);
  g->SetBounds(left, 0, 250, 300);
  g->SetOptions(g->GetOptions() + TGridOptions{goRangeSelect});
  g->GetDragDropSettings()->OleDropSource = true;
  g->GetNavigation()->AllowFmtClipboard = true;
  for (Integer r = 1; r < 8; ++r)
    for (Integer c = 1; c < 5; ++c) g->SetCells(c, r, IntToStr(c) + L":" + IntToStr(r));
  return g;
}

struct TwoGrids {
  ControlsTest::ShownForm form{520, 320};
  TZorOdudazEviv* a = NewGrid(form.get(), 0);
  TZorOdudazEviv* b = NewGrid(form.get(), 260);
  TwoGrids() { Pump(); }

  TPoint Screen(TZorOdudazEviv* g, Integer c, Integer r) {
    const TRect R = g->CellRect(c, r);
    return g->ClientToScreen(TPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2));
  }
  // Selects [c1, r1]-[c2, r2] of `from`, presses inside it and moves the
  // pointer 10 pixels with the button held while the cursor is over cell
  // (tc, tr) of `to`: the drag runs and drops there.
  void Drag(TZorOdudazEviv* from, Integer c1, Integer r1, Integer c2, Integer r2, TZorOdudazEviv* to, Integer tc,
            Integer tr, WPARAM keys = 0) {
    DragTo(from, c1, r1, c2, r2, Screen(to, tc, tr), keys);
  }
  // The same, dropped at a screen point.
  void DragTo(TZorOdudazEviv* from, Integer c1, Integer r1, Integer c2, Integer r2, const TPoint& target,
              WPARAM keys = 0) {
    from->SetSelection(TGridRect{c1, r1, c2, r2});
    from->SetFocus();
    Pump();
    const TRect R = from->CellRect(c1, r1);
    const Integer X = (R.Left + R.Right) / 2, Y = (R.Top + R.Bottom) / 2;
    const HWND h = from->GetHandle();
    PostMessageW(h, WM_MOUSEMOVE, keys, MAKELPARAM(X, Y));
    PostMessageW(h, WM_LBUTTONDOWN, keys | MK_LBUTTON, MAKELPARAM(X, Y));
    Pump();
    SetCursorPos(target.X, target.Y);
    LeftHeld held;
    PostMessageW(h, WM_MOUSEMOVE, keys | MK_LBUTTON, MAKELPARAM(X + 10, Y));
    Pump();
    PostMessageW(h, WM_LBUTTONUP, keys, MAKELPARAM(X + 10, Y));
    Pump();
  }
  // Row r's stored texts of columns 1-4, hidden ones too, "|" between them.
  static UnicodeString Stored(TZorOdudazEviv* g, Integer r) {
    UnicodeString s;
    for (Integer c = 1; c < 5; ++c) s += (c > 1 ? L"|" : L"") + g->GetGridCell(c, r);
    return s;
  }
  static std::vector<std::wstring> Block(TZorOdudazEviv* g, Integer c1, Integer r1, Integer c2, Integer r2) {
    std::vector<std::wstring> v;
    for (Integer r = r1; r <= r2; ++r)
      for (Integer c = c1; c <= c2; ++c) v.push_back(g->GetCells(c, r));
    return v;
  }
};

}  // namespace

TEST(GridDrag, MoveToAnotherGridKeepsEveryCell) {
  TwoGrids t;
  Registered target(t.b);
  std::vector<Integer> stops;
  t.a->OnOleDragStop = [&](TObject*, Integer e) { stops.push_back(e); };
  const auto moved = TwoGrids::Block(t.a, 1, 1, 2, 2);
  t.Drag(t.a, 1, 1, 2, 2, t.b, 2, 4);
  ASSERT_EQ(target.t->drops, 1);
  EXPECT_EQ(TwoGrids::Block(t.b, 2, 4, 3, 5), moved);
  EXPECT_EQ(TwoGrids::Block(t.a, 1, 1, 2, 2), (std::vector<std::wstring>(4))) << "a move clears the source";
  EXPECT_EQ(t.a->GetCells(3, 1), L"3:1") << "cells outside the selection stay";
  EXPECT_EQ(stops, (std::vector<Integer>{DROPEFFECT_MOVE}));
}

TEST(GridDrag, CopyAlwaysAndRefusalsKeepTheSource) {
  TwoGrids t;
  Registered target(t.b);
  t.a->GetDragDropSettings()->OleCopyAlways = true;
  t.Drag(t.a, 1, 1, 1, 2, t.b, 3, 3);
  EXPECT_EQ(t.b->GetCells(3, 3), L"1:1");
  EXPECT_EQ(t.a->GetCells(1, 1), L"1:1");

  // A drag the application refuses turns into a range selection.
  t.a->GetDragDropSettings()->OleCopyAlways = false;
  t.a->OnOleDrag = [](TObject*, Integer, Integer, const UnicodeString&, bool& allow) { allow = false; };
  t.Drag(t.a, 2, 2, 2, 2, t.b, 1, 6);
  EXPECT_EQ(target.t->drops, 1);
  EXPECT_EQ(t.a->GetCells(2, 2), L"2:2");
}

TEST(GridDrag, SelfDropOverlappingItsSourceLosesNothing) {
  TwoGrids t;
  Registered target(t.a);
  const auto moved = TwoGrids::Block(t.a, 1, 1, 2, 2);
  // The block moves one cell down and right: (2,2) is both source and target.
  t.Drag(t.a, 1, 1, 2, 2, t.a, 2, 2);
  ASSERT_EQ(target.t->drops, 1);
  EXPECT_EQ(TwoGrids::Block(t.a, 2, 2, 3, 3), moved);
  EXPECT_EQ(t.a->GetCells(1, 1), L"");
  EXPECT_EQ(t.a->GetCells(2, 1), L"");
  EXPECT_EQ(t.a->GetCells(1, 2), L"");
}

namespace {
void MoveRows(TZorOdudazEviv* g) {
  g->SetOptions(g->GetOptions() + TGridOptions{goRowSelect});
  g->GetDragDropSettings()->OleRemoveRows = true;
}
}  // namespace

TEST(GridDrag, RowMovesRemoveOnlyTheDraggedRows) {
  TwoGrids t;
  Registered target(t.b);
  MoveRows(t.a);
  t.Drag(t.a, 1, 3, 4, 4, t.b, 1, 2);
  EXPECT_EQ(t.b->GetCells(1, 2), L"1:3");
  EXPECT_EQ(t.b->GetCells(4, 3), L"4:4");
  ASSERT_EQ(t.a->GetRowCount(), 6);
  EXPECT_EQ(t.a->GetCells(1, 2), L"1:2");
  EXPECT_EQ(t.a->GetCells(1, 3), L"1:5") << "the rows below the dragged ones move up";

  // Within one grid, the rows the drop wrote stay.
  TwoGrids u;
  Registered self(u.a);
  MoveRows(u.a);
  u.Drag(u.a, 1, 2, 4, 3, u.a, 1, 3);
  EXPECT_EQ(u.a->GetRowCount(), 7) << "only row 2, which the drop did not overwrite, goes";
  EXPECT_EQ(u.a->GetCells(1, 2), L"1:2");
  EXPECT_EQ(u.a->GetCells(1, 3), L"1:3");
  EXPECT_EQ(u.a->GetCells(1, 4), L"1:5");
}

TEST(GridDrag, ThreePixelsNeverStartADrag) {
  TwoGrids t;
  Registered target(t.b);
  t.a->SetSelection(TGridRect{1, 1, 1, 1});
  const TRect R = t.a->CellRect(1, 1);
  const Integer X = (R.Left + R.Right) / 2, Y = (R.Top + R.Bottom) / 2;
  const TPoint over = t.Screen(t.b, 2, 2);
  SetCursorPos(over.X, over.Y);
  LeftHeld held;
  PostMessageW(t.a->GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(X, Y));
  PostMessageW(t.a->GetHandle(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(X + 3, Y));
  Pump();
  EXPECT_EQ(target.t->drops, 0);
  PostMessageW(t.a->GetHandle(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(X + 4, Y));
  Pump();
  EXPECT_EQ(target.t->drops, 1);
  PostMessageW(t.a->GetHandle(), WM_LBUTTONUP, 0, MAKELPARAM(X + 4, Y));
  Pump();
}

TEST(GridDrag, RowsMovedUpWithInsertedRowsRemoveTheirOldPlaces) {
  TwoGrids t;
  Registered self(t.a);
  MoveRows(t.a);
  t.a->GetDragDropSettings()->OleInsertRows = true;
  t.a->GetNavigation()->AllowFmtClipboard = false;  // the rows travel as text
  t.a->GetNavigation()->AllowClipboardAlways = true;  // and are pasted into a grid that does not edit
  t.Drag(t.a, 1, 4, 4, 5, t.a, 1, 2);
  ASSERT_EQ(self.t->drops, 1);
  ASSERT_EQ(t.a->GetRowCount(), 8) << "two rows in, the two dragged ones out";
  const wchar_t* col1[] = {L"", L"1:1", L"1:4", L"1:5", L"1:2", L"1:3", L"1:6", L"1:7"};
  for (Integer r = 1; r < 8; ++r) EXPECT_EQ(t.a->GetCells(1, r), col1[r]) << r;
  EXPECT_EQ(t.a->GetCells(4, 3), L"4:5");
}

// Rows 2-4 of 7 moved by the mouse with row insertion, dropped before, on
// the edges of, inside and after their own block: the grid's own clean-up
// after the drop removes the dragged rows wherever the insertion pushed
// them, so every row is there once.
TEST(GridDrag, RowsMovedWithinTheirGridKeepEveryRowOnce) {
  struct Case {
    Integer dropAt;
    const wchar_t* order;  // the rows' old numbers, top to bottom
  };
  const Case cases[] = {
      {1, L"2 3 4 1 5 6 7"}, {2, L"1 2 3 4 5 6 7"}, {3, L"1 2 3 4 5 6 7"}, {4, L"1 2 3 4 5 6 7"},
      {5, L"1 2 3 4 5 6 7"}, {6, L"1 5 2 3 4 6 7"}, {7, L"1 5 6 2 3 4 7"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.dropAt);
    TwoGrids t;
    Registered self(t.a);
    MoveRows(t.a);
    t.a->GetDragDropSettings()->OleInsertRows = true;
    t.a->GetNavigation()->AllowFmtClipboard = false;
    t.a->GetNavigation()->AllowClipboardAlways = true;
    t.Drag(t.a, 1, 2, 4, 4, t.a, 1, k.dropAt);
    ASSERT_EQ(self.t->drops, 1);
    EXPECT_EQ(t.a->GetRowCount(), 8);
    UnicodeString order;
    for (Integer r = 1; r < t.a->GetRowCount(); ++r) {
      const UnicodeString first = t.a->GetCells(1, r);
      order += (r > 1 ? L" " : L"") + first.substr(2);
      EXPECT_EQ(t.a->GetCells(4, r), L"4:" + first.substr(2)) << "whole rows travel";
    }
    EXPECT_EQ(order, k.order);
  }
}

// Cells moved by the mouse into rows the drop inserts above them: the source
// cells are emptied where the insertion pushed them, and the row that now
// stands at their old place keeps its cells.
TEST(GridDrag, CellsMovedAboveThemselvesWithInsertedRowsLeaveOtherRowsAlone) {
  TwoGrids t;
  Registered self(t.a);
  t.a->GetDragDropSettings()->OleInsertRows = true;
  t.a->GetNavigation()->AllowFmtClipboard = false;
  t.a->GetNavigation()->AllowClipboardAlways = true;
  t.Drag(t.a, 1, 2, 2, 3, t.a, 1, 1);
  ASSERT_EQ(self.t->drops, 1);
  ASSERT_EQ(t.a->GetRowCount(), 10);
  EXPECT_EQ(TwoGrids::Block(t.a, 1, 1, 2, 2), (std::vector<std::wstring>{L"1:2", L"2:2", L"1:3", L"2:3"}));
  EXPECT_EQ(TwoGrids::Block(t.a, 1, 3, 4, 3), (std::vector<std::wstring>{L"1:1", L"2:1", L"3:1", L"4:1"}));
  EXPECT_EQ(TwoGrids::Block(t.a, 1, 4, 4, 5),
            (std::vector<std::wstring>{L"", L"", L"3:2", L"4:2", L"", L"", L"3:3", L"4:3"}));
}

// A hidden column among the dragged ones: storage column 2 of the source is
// hidden, and the user drags the shown columns 1 and 2 (storage 1 and 3) of
// rows 1 and 2 to shown column 1 of row 4, in the same grid or into a second
// one without hidden columns. Each text lands under the column it was seen
// under; the hidden column is neither carried nor written, no column beyond
// the block is touched, and the move empties the dragged cells only.
TEST(GridDrag, AHiddenColumnAmongTheDraggedOnesIsNeitherCarriedNorWritten) {
  struct Case {
    const char* what;
    bool cells, hiddenCells, second;
  };
  const Case cases[] = {
      {"text", false, false, false},
      {"text, hidden cells saved", false, true, false},
      {"cells", true, false, false},
      {"cells, hidden cells saved", true, true, false},
      {"text into a second grid", false, false, true},
      {"text into a second grid, hidden cells saved", false, true, true},
      {"cells into a second grid", true, false, true},
      {"cells into a second grid, hidden cells saved", true, true, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    TwoGrids t;
    TZorOdudazEviv* to = k.second ? t.b : t.a;
    Registered target(to);
    t.a->GetNavigation()->AllowFmtClipboard = k.cells;
    to->GetNavigation()->AllowClipboardAlways = true;  // the text is pasted into a grid that does not edit
    t.a->HideColumn(2);
    t.a->SaveHiddenCells = k.hiddenCells;
    t.Drag(t.a, 1, 1, 2, 2, to, 1, 4);
    ASSERT_EQ(target.t->drops, 1);
    if (k.second) {
      EXPECT_EQ(TwoGrids::Stored(to, 4), L"1:1|3:1|3:4|4:4");
      EXPECT_EQ(TwoGrids::Stored(to, 5), L"1:2|3:2|3:5|4:5");
    } else {
      EXPECT_EQ(TwoGrids::Stored(to, 4), L"1:1|2:4|3:1|4:4");
      EXPECT_EQ(TwoGrids::Stored(to, 5), L"1:2|2:5|3:2|4:5");
    }
    EXPECT_EQ(TwoGrids::Stored(t.a, 1), L"|2:1||4:1") << "the move empties the dragged cells, not the hidden one";
    EXPECT_EQ(TwoGrids::Stored(t.a, 2), L"|2:2||4:2");
  }
}

// A cell of two lines dragged as text arrives as one cell, quotes and all;
// the row below the drop keeps its own text.
TEST(GridDrag, AMultiLineCellLandsInOneCell) {
  TwoGrids t;
  Registered target(t.b);
  t.a->GetNavigation()->AllowFmtClipboard = false;
  t.b->GetNavigation()->AllowClipboardAlways = true;  // the text is pasted into a grid that does not edit
  const UnicodeString cell = L"He said \"ok\"\r\nthen left";
  t.a->SetCells(1, 1, cell);
  t.Drag(t.a, 1, 1, 1, 1, t.b, 2, 2);
  ASSERT_EQ(target.t->drops, 1);
  EXPECT_EQ(t.b->GetCells(2, 2), cell);
  EXPECT_EQ(t.b->GetCells(2, 3), L"2:3");
}

namespace {
// Whole rows move within their grid, travelling as text: rows inserted at
// the drop, the dragged ones removed where they were.
void MoveRowsAsText(TZorOdudazEviv* g) {
  MoveRows(g);
  g->GetDragDropSettings()->OleInsertRows = true;
  g->GetNavigation()->AllowFmtClipboard = false;
  g->GetNavigation()->AllowClipboardAlways = true;
}

// The rows by the numbers their texts were made with, top to bottom
// ("1 5 6 2 ..."); a row whose cells are not of one row shows "?".
std::wstring Order(TZorOdudazEviv* g) {
  std::wstring order;
  for (Integer r = 1; r < g->GetRowCount(); ++r) {
    const std::wstring first = g->GetCells(1, r), n = first.size() > 2 ? first.substr(2) : L"";
    order += (r > 1 ? L" " : L"") + (g->GetCells(4, r) == L"4:" + n ? n : L"?");
  }
  return order;
}

// The first grid moves whole rows within itself as text, with an undo
// history.
struct RowsMovedWithin {
  TwoGrids t;
  Registered self{t.a};
  TZevIrorUndoRedo undo{nullptr};
  RowsMovedWithin() {
    MoveRowsAsText(t.a);
    t.a->SetUndoRedo(&undo);
  }
};

}  // namespace

// Whole rows moved by the mouse within their grid: one undo puts them back
// where they were, as they were (a look the text of the drop does not
// carry too), the dropped rows out again; redo moves them again, as often
// as the user goes back and forth.
TEST(GridDrag, UndoOfARowMoveWithinTheGridPutsTheRowsBack) {
  struct Case {
    Integer top, bottom, dropAt;
    const wchar_t* moved;
  } cases[] = {
      {5, 6, 2, L"1 5 6 2 3 4 7"},  // two rows up
      {7, 7, 1, L"7 1 2 3 4 5 6"},  // the last row to the top
      {2, 2, 5, L"1 3 4 2 5 6 7"},  // one row down
  };
  const std::wstring before = L"1 2 3 4 5 6 7";
  for (const Case& k : cases) {
    SCOPED_TRACE(k.moved);
    RowsMovedWithin m;
    auto& [t, self, undo] = m;
    t.a->SetColors(2, k.top, clYellow);
    t.Drag(t.a, 1, k.top, 4, k.bottom, t.a, 1, k.dropAt);
    ASSERT_EQ(self.t->drops, 1);
    ASSERT_EQ(Order(t.a), k.moved);
    for (int round = 0; round < 2; ++round) {
      undo.Undo();
      EXPECT_EQ(Order(t.a), before);
      EXPECT_EQ(t.a->GetColors(2, k.top), TColor(clYellow)) << "the row as it was";
      EXPECT_FALSE(undo.CanUndo());
      EXPECT_TRUE(undo.CanRedo());
      undo.Redo();
      EXPECT_EQ(Order(t.a), k.moved);
      EXPECT_TRUE(undo.CanUndo());
      EXPECT_FALSE(undo.CanRedo());
    }
    // Undone, and a new change ends the redo branch: the rows stay.
    undo.Undo();
    Integer cols = 0, rows = 0;
    t.a->PasteText(1, 1, L"new", cols, rows);
    EXPECT_FALSE(undo.CanRedo());
    EXPECT_EQ(Order(t.a), L"? 2 3 4 5 6 7");
    EXPECT_EQ(t.a->GetRowCount(), 8);
  }
}

// Whole rows moved by the mouse within their grid while column 2 is hidden:
// each moved record keeps its hidden field wherever the drop puts it (into
// rows inserted for it, or over the rows there, as text or in the cell
// format, over its own place too); undo puts every field back, redo moves
// them again.
TEST(GridDrag, ARowMovedWithinTheGridKeepsItsHiddenFields) {
  struct Case {
    const char* what;
    bool insert, cells;
    Integer top, bottom, dropAt;
    const wchar_t* moved;
  } cases[] = {
      {"two rows up, inserted", true, false, 5, 6, 2, L"1 5 6 2 3 4 7"},
      {"one row down, inserted", true, false, 2, 2, 5, L"1 3 4 2 5 6 7"},
      {"over the rows there, as text", false, false, 5, 6, 2, L"1 5 6 4 7"},
      {"over the rows there, in the cell format", false, true, 5, 6, 2, L"1 5 6 4 7"},
      {"over their own place, one row down", false, false, 2, 3, 3, L"1 2 3 5 6 7"},
  };
  // The records by number, top to bottom; a row whose stored fields, the
  // hidden one included, are not all of one record shows "?".
  auto records = [](TZorOdudazEviv* g) {
    std::wstring s;
    for (Integer r = 1; r < g->GetRowCount(); ++r) {
      const std::wstring first = g->GetGridCell(1, r), n = first.size() > 2 ? first.substr(2) : L"?";
      bool whole = true;
      for (Integer c = 2; c < 5; ++c) whole = whole && g->GetGridCell(c, r) == IntToStr(c) + L":" + n;
      s += (r > 1 ? L" " : L"") + (whole ? n : L"?");
    }
    return s;
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    RowsMovedWithin m;
    auto& [t, self, undo] = m;
    t.a->GetDragDropSettings()->OleInsertRows = k.insert;
    t.a->GetNavigation()->AllowFmtClipboard = k.cells;
    t.a->HideColumn(2);
    t.Drag(t.a, 1, k.top, 3, k.bottom, t.a, 1, k.dropAt);
    ASSERT_EQ(self.t->drops, 1);
    EXPECT_EQ(records(t.a), k.moved);
    for (int round = 0; round < 2; ++round) {
      undo.Undo();
      EXPECT_EQ(records(t.a), L"1 2 3 4 5 6 7");
      undo.Redo();
      EXPECT_EQ(records(t.a), k.moved);
    }
  }
}

// A drop into another grid that inserts or appends the rows: undo there
// takes them out (the row count as before), undo in the source puts the
// moved rows back; redo does each again.
TEST(GridDrag, UndoOfADropTakesItsRowsOutAndTheSourceGetsItsRowsBack) {
  for (const bool append : {false, true}) {
    SCOPED_TRACE(append ? "appended" : "inserted");
    TwoGrids t;
    Registered target(t.b);
    MoveRowsAsText(t.a);
    MoveRowsAsText(t.b);
    t.a->GetDragDropSettings()->OleEntireRows = true;
    t.b->GetDragDropSettings()->OleEntireRows = true;
    t.b->GetDragDropSettings()->OleAppendRows = append;
    TZevIrorUndoRedo undoA(nullptr), undoB(nullptr);
    t.a->SetUndoRedo(&undoA);
    t.b->SetUndoRedo(&undoB);
    const TRect last = t.b->CellRect(1, 7);
    t.DragTo(t.a, 1, 3, 4, 4, append ? t.b->ClientToScreen(TPoint(last.Left + 5, last.Bottom + 12)) : t.Screen(t.b, 1, 2));
    ASSERT_EQ(target.t->drops, 1);
    const std::wstring dropped = append ? L"1 2 3 4 5 6 7 3 4" : L"1 3 4 2 3 4 5 6 7";
    ASSERT_EQ(Order(t.b), dropped);
    ASSERT_EQ(Order(t.a), L"1 2 5 6 7");
    undoB.Undo();
    EXPECT_EQ(Order(t.b), L"1 2 3 4 5 6 7");
    EXPECT_EQ(t.b->GetRowCount(), 8);
    undoA.Undo();
    EXPECT_EQ(Order(t.a), L"1 2 3 4 5 6 7");
    undoB.Redo();
    undoA.Redo();
    EXPECT_EQ(Order(t.b), dropped);
    EXPECT_EQ(Order(t.a), L"1 2 5 6 7");
  }
}

// A grid that takes no paste (neither editing nor AllowClipboardAlways)
// declines a drop of text: no empty rows come in for it, and the source of
// the move keeps its rows.
TEST(GridDrag, AGridThatTakesNoPasteDeclinesTheDropAndTheSourceKeepsItsRows) {
  TwoGrids t;
  Registered target(t.b);
  MoveRowsAsText(t.a);
  t.b->GetDragDropSettings()->OleInsertRows = true;
  t.Drag(t.a, 1, 3, 4, 4, t.b, 1, 2);
  EXPECT_EQ(Order(t.b), L"1 2 3 4 5 6 7");
  EXPECT_EQ(Order(t.a), L"1 2 3 4 5 6 7");
}

// Which grid each switch is read from, by what a drag from `a` into `b`
// does: rows 3 of both hold "1:3" .. "4:3" before the drag. The cells of
// (1, 3)-(2, 3) are dragged onto `b`'s row 5 at column `at`, as text
// unless the source carries the cell format.
TEST(GridDrag, EachSwitchIsReadFromItsOwnGrid) {
  struct Case {
    const char* what;
    std::function<void(TwoGrids&)> set;
    Integer at;
    const wchar_t *source, *target;  // a's row 3 and b's row 5 after the drag
  };
  auto asText = [](TwoGrids& t) {
    t.a->GetNavigation()->AllowFmtClipboard = false;
    t.b->GetNavigation()->AllowClipboardAlways = true;
  };
  const Case cases[] = {
      {"a move empties the dragged cells without goRowSelect, OleRemoveRows or not",
       [](TwoGrids& t) { t.a->GetDragDropSettings()->OleRemoveRows = true; }, 1, L"||3:3|4:3",
       L"1:3|2:3|3:5|4:5"},
      {"a text drop starts at the column under the pointer",
       [&](TwoGrids& t) {
         asText(t);
         t.a->GetDragDropSettings()->OleCopyAlways = true;
       },
       3, L"1:3|2:3|3:3|4:3", L"1:5|2:5|1:3|2:3"},
      {"a target without OleAcceptText declines text, and the move keeps its source",
       [&](TwoGrids& t) {
         asText(t);
         t.b->GetDragDropSettings()->OleAcceptText = false;
       },
       1, L"1:3|2:3|3:3|4:3", L"1:5|2:5|3:5|4:5"},
      {"with OleColumnsOnly a press in the records drags nothing",
       [](TwoGrids& t) { t.a->GetDragDropSettings()->OleColumnsOnly = true; }, 1, L"1:3|2:3|3:3|4:3",
       L"1:5|2:5|3:5|4:5"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    TwoGrids t;
    k.set(t);
    Registered target(t.b);  // after the switches: the target reads OleAccept* as it is registered
    t.Drag(t.a, 1, 3, 2, 3, t.b, k.at, 5);
    EXPECT_EQ(TwoGrids::Stored(t.a, 3), k.source);
    EXPECT_EQ(TwoGrids::Stored(t.b, 5), k.target);
    EXPECT_EQ(t.a->GetRowCount(), 8);
    EXPECT_EQ(t.b->GetRowCount(), 8);
  }
}

// Cells moved by the mouse within their grid, in the grid's cell format and
// as text: one undo gives the dragged cells back their texts and the cells
// the drop wrote theirs; redo moves them again.
TEST(GridDrag, UndoOfACellMoveWithinTheGridPutsTheCellsBack) {
  for (const bool cells : {true, false}) {
    SCOPED_TRACE(cells ? "cell format" : "text");
    TwoGrids t;
    Registered self(t.a);
    t.a->GetNavigation()->AllowFmtClipboard = cells;
    t.a->GetNavigation()->AllowClipboardAlways = true;
    TZevIrorUndoRedo undo(nullptr);
    t.a->SetUndoRedo(&undo);
    const auto before = TwoGrids::Block(t.a, 1, 1, 4, 5);
    t.Drag(t.a, 1, 1, 2, 2, t.a, 2, 4);
    ASSERT_EQ(self.t->drops, 1);
    const auto moved = TwoGrids::Block(t.a, 1, 1, 4, 5);
    ASSERT_EQ(L"", t.a->GetCells(1, 1));
    ASSERT_EQ(L"1:1", t.a->GetCells(2, 4));
    undo.Undo();
    EXPECT_EQ(before, TwoGrids::Block(t.a, 1, 1, 4, 5));
    undo.Redo();
    EXPECT_EQ(moved, TwoGrids::Block(t.a, 1, 1, 4, 5));
  }
}

// Columns inserted, removed, moved or swapped, or a grouping made and taken
// back, between a move by drag and its undo: the rows come back with each
// field and look in its own column, as a grid that never had the move shows
// them after the same change.
TEST(GridDrag, UndoOfARowMoveAfterColumnsChangedPutsEachFieldInItsColumn) {
  const struct {
    const char* name;
    std::function<void(TZorOdudazEviv*)> change;
  } cases[] = {
      {"a column inserted", [](TZorOdudazEviv* g) { g->InsertCols(2, 1); }},
      {"a column removed", [](TZorOdudazEviv* g) { g->RemoveCols(1, 1); }},
      {"a column moved", [](TZorOdudazEviv* g) { g->MoveColumn(2, 4); }},
      {"two columns swapped", [](TZorOdudazEviv* g) { g->SwapColumns(1, 4); }},
      {"grouped and ungrouped",
       [](TZorOdudazEviv* g) {
         g->Group(3);
         g->UnGroup();
       }},
  };
  auto cells = [](TZorOdudazEviv* g) {
    std::vector<std::wstring> v;
    for (Integer r = 0; r < g->GetRowCount(); ++r)
      for (Integer c = 0; c < g->GetColCount(); ++c) v.push_back(g->GetCells(c, r) + L"|" + IntToStr(g->GetColors(c, r)));
    return v;
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    RowsMovedWithin m;
    auto& [t, self, undo] = m;
    for (TZorOdudazEviv* g : {t.a, t.b}) g->SetColors(2, 5, clYellow);
    t.Drag(t.a, 1, 5, 4, 6, t.a, 1, 2);
    ASSERT_EQ(self.t->drops, 1);
    ASSERT_EQ(Order(t.a), L"1 5 6 2 3 4 7");
    k.change(t.a);
    k.change(t.b);
    undo.Undo();
    EXPECT_EQ(cells(t.b), cells(t.a));
  }
}

// A block over storage columns 1-2 of row 3, column 2 hidden: the block
// shows in column 1 alone, and shown column 2 (storage 3) is a cell of its
// own. A press there, in the selection, drags the selection, as it does
// where no column is hidden; a press on the block drags from the block.
TEST(GridDrag, APressBesideABlockWhoseColumnIsHiddenDragsTheSelection) {
  for (const Integer press : {2, 1}) {
    SCOPED_TRACE(press);
    TwoGrids t;
    Registered target(t.b);
    t.a->GetDragDropSettings()->OleCopyAlways = true;
    t.a->MergeCells(1, 3, 2, 1);
    t.a->HideColumn(2);
    Pump();
    t.Drag(t.a, press, 3, 3, 4, t.b, 1, 6);
    ASSERT_EQ(target.t->drops, 1);
    EXPECT_EQ(t.b->GetCells(1, 6), press == 2 ? L"3:3" : L"1:3");
    EXPECT_EQ(t.b->GetCells(1, 7), press == 2 ? L"3:4" : L"1:4");
  }
}
