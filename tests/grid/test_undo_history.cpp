// The undo history where it meets rows removed, hidden and moved between
// its steps: what Undo and Redo write is checked against the records the test
// computes, and a cut's undo gives back the merged block and the cells'
// properties whatever hides the row meanwhile.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "clipboard_test_util.h"
#include "grid/model/GridFilter.h"
#include "grid/model/GridSettings.h"
#include "grid/model/UndoRedo.h"
#include "grid_paint_util.h"
#include "grid_test_util.h"

using ClipTest::Select;
using GridTest::Pump;

namespace {

void AddFilter(TZorOdudazEviv* g, Integer col, const wchar_t* condition) {
  TFilterData* f = g->GetFilter()->Add();
  f->Column = SmallInt(col);
  f->Condition = condition;
  g->SetFilterActive(true);
}

// ---- histories ----------------------------------------------------------------------------

// Six records under a header row: column 0 names the record (r1 .. r6),
// column 1 holds its value (v1 .. v6). A program's monitor changes values
// one call at a time and records each change for undo.
struct TMonitor {
  std::unique_ptr<TZorOdudazEviv> grid{new TZorOdudazEviv(nullptr)};
  std::unique_ptr<TZevIrorUndoRedo> undo{new TZevIrorUndoRedo(nullptr)};
  TMonitor() {
    grid->SetColCount(2);
    grid->SetRowCount(7);
    grid->SetFixedRows(1);
    grid->SetFixedCols(0);
    grid->GetNavigation()->AllowClipboardAlways = true;
    grid->SetCells(0, 0, L"name");
    grid->SetCells(1, 0, L"value");
    for (Integer r = 1; r <= 6; ++r) {
      grid->SetCells(0, r, L"r" + IntToStr(r));
      grid->SetCells(1, r, L"v" + IntToStr(r));
    }
    grid->SetUndoRedo(undo.get());
  }
  ~TMonitor() { grid->SetUndoRedo(nullptr); }
  // The real row of a record, shown or hidden; -1 once removed.
  Integer RowOf(const UnicodeString& name) const {
    for (Integer r = 1; r < grid->GetAllRowCount(); ++r)
      if (grid->GetCellsEx(0, r) == name) return r;
    return -1;
  }
  // A value changed in code and recorded: the shown row for the history,
  // the real row for the write.
  void Change(const UnicodeString& name, const UnicodeString& value) {
    const Integer real = RowOf(name);
    undo->RegisterChange(1, grid->DisplRowIndex(real), grid->GetCells(1, real), value);
    grid->SetCells(1, real, value);
  }
  // Every record's value, hidden records too.
  std::map<UnicodeString, UnicodeString> Values() const {
    std::map<UnicodeString, UnicodeString> v;
    for (Integer r = 1; r < grid->GetAllRowCount(); ++r) v[grid->GetCellsEx(0, r)] = grid->GetCellsEx(1, r);
    return v;
  }
};

// What the history should do, computed apart from the grid: the steps made
// since the last undone one, each a list of (record, old, new); a step whose
// records are all gone writes nothing and is passed over.
struct TExpected {
  struct TWrite {
    UnicodeString name, old, now;
  };
  std::vector<std::vector<TWrite>> steps;
  size_t level = 0;
  std::map<UnicodeString, UnicodeString> values;
  bool Live(size_t i) const {
    for (const TWrite& w : steps[i])
      if (values.count(w.name)) return true;
    return false;
  }
  bool CanUndo() const {
    for (size_t i = level; i-- > 0;)
      if (Live(i)) return true;
    return false;
  }
  bool CanRedo() const {
    for (size_t i = level; i < steps.size(); ++i)
      if (Live(i)) return true;
    return false;
  }
  void Undo() {
    while (level > 0 && !Live(level - 1)) --level;
    if (level == 0) return;
    --level;
    for (const TWrite& w : steps[level])
      if (values.count(w.name)) values[w.name] = w.old;
  }
  void Redo() {
    while (level < steps.size() && !Live(level)) ++level;
    if (level == steps.size()) return;
    for (const TWrite& w : steps[level])
      if (values.count(w.name)) values[w.name] = w.now;
    ++level;
  }
};

// The monitor's story: an old change is made and undone, then change a
// writes "A" into r4 and change b "B" into r1; something happens to the
// rows, then the user undoes and redoes. What the old change wrote must
// never come back: a new change ended its branch.
TEST(UndoHistory, RedoReplaysOnlyStepsUndoneSinceTheLastNewChange) {
  struct TOld {
    const char* name;
    std::function<void(TMonitor&)> make;
  };
  const TOld olds[] = {
      {"a change",
       [](TMonitor& m) { m.Change(L"r5", L"OLD5"); }},
      {"a paste",
       [](TMonitor& m) {
         Integer cols = 0, rows = 0;
         m.grid->PasteText(1, 5, L"P5\r\nP6", cols, rows);
         ASSERT_EQ(L"P6", m.grid->GetCells(1, 6));
       }},
  };
  struct TEvent {
    const char* name;
    std::function<void(TMonitor&)> happen;
    std::vector<const wchar_t*> removed;  // the records the event removes
  };
  const TEvent events[] = {
      {"nothing", [](TMonitor&) {}, {}},
      {"b's record removed", [](TMonitor& m) { m.grid->RemoveRows(m.RowOf(L"r1"), 1); }, {L"r1"}},
      {"a's record removed", [](TMonitor& m) { m.grid->RemoveRows(m.RowOf(L"r4"), 1); }, {L"r4"}},
      {"both records removed",
       [](TMonitor& m) {
         m.grid->RemoveRows(m.RowOf(L"r4"), 1);
         m.grid->RemoveRows(m.RowOf(L"r1"), 1);
       },
       {L"r4", L"r1"}},
      {"the old change's record removed", [](TMonitor& m) { m.grid->RemoveRows(m.RowOf(L"r5"), 1); }, {L"r5"}},
      {"b's record hidden", [](TMonitor& m) { m.grid->HideRow(m.RowOf(L"r1")); }, {}},
      {"b's record filtered out", [](TMonitor& m) { AddFilter(m.grid.get(), 0, L"!r1"); }, {}},
      {"a's record under a closed node",
       [](TMonitor& m) {
         m.grid->AddNode(3, 3);
         m.grid->ContractNode(3);
       },
       {}},
      {"sorted backwards", [](TMonitor& m) { m.grid->Sort(0, sdDescending); }, {}},
      {"b's record moved to the end", [](TMonitor& m) { m.grid->MoveRow(1, 6); }, {}},
  };
  // U: Undo, R: Redo; each script goes past an end of the history.
  const char* const scripts[] = {"UUURRRU", "RUURRR", "UUUURRUU"};

  int cases = 0, failing = 0, wrongRecords = 0;
  for (const TOld& old : olds)
    for (const TEvent& event : events)
      for (const char* script : scripts) {
        const std::string name = std::string(old.name) + " undone / " + event.name + " / " + script;
        SCOPED_TRACE(name);
        ++cases;
        TMonitor m;
        old.make(m);
        m.undo->Undo();
        ASSERT_EQ(L"v5", m.grid->GetCells(1, 5));
        TExpected want;
        want.values = m.Values();
        want.steps = {{{L"r4", L"v4", L"A"}}, {{L"r1", L"v1", L"B"}}};
        m.Change(L"r4", L"A");
        m.Change(L"r1", L"B");
        want.values[L"r4"] = L"A";
        want.values[L"r1"] = L"B";
        want.level = 2;
        event.happen(m);
        for (const wchar_t* r : event.removed) want.values.erase(r);
        // The records are compared after every step (a wrong write ends
        // the case); CanUndo and CanRedo too, reported once per case.
        bool flagsOk = true, recordsOk = true;
        std::string done;
        for (const char* k = script; *k && recordsOk; ++k) {
          if (*k == 'U') {
            m.undo->Undo();
            want.Undo();
          } else {
            m.undo->Redo();
            want.Redo();
          }
          done += *k;
          const auto got = m.Values();
          if (got != want.values) {
            std::string g, w;
            for (const auto& [id, v] : got) g += " " + WideToUtf8(v);
            for (const auto& [id, v] : want.values) w += " " + WideToUtf8(v);
            ADD_FAILURE() << "after " << done << ":" << g << ", expected" << w;
            recordsOk = false;
          }
          if (flagsOk && (m.undo->CanUndo() != want.CanUndo() || m.undo->CanRedo() != want.CanRedo())) {
            ADD_FAILURE() << "after " << done << ": can undo/redo " << m.undo->CanUndo() << "/" << m.undo->CanRedo()
                          << ", expected " << want.CanUndo() << "/" << want.CanRedo();
            flagsOk = false;
          }
        }
        failing += !flagsOk || !recordsOk;
        wrongRecords += !recordsOk;
      }
  EXPECT_EQ(0, failing) << "histories failing of " << cases << ", " << wrongRecords << " with records written wrongly";
}

// ---- blocks and properties under a view ------------------------------------------------

// A shown grid of five records under a header row (column 0 names them).
// Row 2 holds a merged block over columns 1 and 2 (each cell with its own
// text) and a plain cell in column 3, each with a colour, a font colour and
// an alignment of its own. With graphics, the block's base cell holds a
// radio group (its second option chosen) and the plain cell a checked check
// box; row 4 holds an unchecked check box in column 1, where a paste of row
// 2 puts the radio group.
struct TBlockGrid : GridTest::ShownGrid {
  std::unique_ptr<TZevIrorUndoRedo> undo{new TZevIrorUndoRedo(nullptr)};
  TStringList options;  // the program's, as a radio group's options mostly are
  explicit TBlockGrid(bool graphics = false) : ShownGridOf(5, 6) {
    grid->SetFixedRows(1);
    grid->SetFixedCols(1);
    grid->SetOptions(grid->GetOptions() + TGridOptions{goEditing});
    grid->GetNavigation()->AllowClipboardShortCuts = true;
    grid->GetNavigation()->AllowFmtClipboard = true;
    for (Integer r = 1; r <= 5; ++r) {
      grid->SetCells(0, r, L"r" + IntToStr(r));
      for (Integer c = 1; c <= 4; ++c) grid->SetCells(c, r, IntToStr(c) + L"." + IntToStr(r));
    }
    grid->MergeCells(1, 2, 2, 1);
    const struct {
      TColor brush, font;
      TAlignment align;
    } looks[] = {{clYellow, clRed, taCenter}, {clLime, clNavy, taRightJustify}, {clAqua, clBlue, taCenter}};
    for (Integer c = 1; c <= 3; ++c) {
      TCellProperties* cp = grid->GetCellProperties(c, 2);
      cp->FBrushColor = looks[c - 1].brush;
      cp->FFontColor = looks[c - 1].font;
      cp->FAlignment = looks[c - 1].align;
    }
    if (graphics) {
      for (const wchar_t* o : {L"low", L"mid", L"high"}) options.Add(o);
      grid->AddRadio(1, 2, 0, 1, &options);
      grid->AddCheckBox(3, 2, true, false);
      grid->AddCheckBox(1, 4, false, false);
    }
    grid->SetUndoRedo(undo.get());
    Pump();
  }
  ~TBlockGrid() { grid->SetUndoRedo(nullptr); }
  // A row's cells 1 to 3 (own texts), its block and its looks, as one line.
  std::wstring Row(Integer r) {
    std::wstring s;
    for (Integer c = 1; c <= 3; ++c) s += std::wstring(grid->GetGridCell(c, r)) + L"|";
    const TPoint span = grid->CellSpan(1, r);
    s += L"span " + std::to_wstring(span.X) + L"," + std::to_wstring(span.Y);
    for (Integer c = 1; c <= 3; ++c) {
      const TCellProperties* cp = grid->FindCellProperties(c, r);
      s += cp ? L" " + std::to_wstring(cp->FBrushColor) + L"/" + std::to_wstring(cp->FFontColor) + L"/" +
                    std::to_wstring(int(cp->FAlignment))
              : L" -";
    }
    // The graphics, read through the grid's own getters.
    for (Integer c = 1; c <= 3; ++c) {
      const TCellType kind = grid->GetCellType(c, r);
      if (kind == ctCheckBox) {
        bool on = false;
        grid->GetCheckBoxState(c, r, on);
        s += on ? L" [x]" : L" [ ]";
      } else if (kind == ctRadio) {
        Integer idx = -1;
        grid->GetRadioIdx(c, r, idx);
        const TStrings* options = grid->GetRadioStrings(c, r);
        s += L" (" + std::to_wstring(idx) + L" of " + (options ? std::wstring(options->GetCommaText()) : L"?") + L")";
      } else if (kind != ctEmpty) {
        s += L" kind " + std::to_wstring(int(kind));
      }
    }
    return s;
  }
  // The row's cells 1 to 3 as painted, with the current cell elsewhere so
  // that no selection colours them.
  std::vector<uint32_t> Painted(Integer r) {
    Select(grid, 4, 5, 4, 5);
    GridPaintTest::TDib dib(480, 360);
    dib.Fill(clFuchsia);
    grid->PaintTo(dib.DC, 0, 0);
    auto* pg = static_cast<TCustomGrid*>(grid);
    const TRect left = pg->CellRect(1, r), right = pg->CellRect(3, r);
    std::vector<uint32_t> px;
    for (int y = left.Top; y < left.Bottom; ++y)
      for (int x = left.Left; x < right.Right; ++x) px.push_back(uint32_t(dib.At(x, y)));
    return px;
  }
};

// A cell-format cut of row 2 (the block and the plain cell: Ctrl+X) frees
// the cells' looks and graphics (the block stands); a cell-format paste of them into row
// 4 (Ctrl+C, Ctrl+V) brings the block, the looks and the graphics there.
// The row written is then hidden, the step undone, the row shown again: it
// is as before the step, read and painted. Then hidden again and redone,
// and undone once more in sight.
TEST(UndoHistory, UndoGivesBackBlocksAndPropertiesWhateverHidesTheRow) {
  struct TTransfer {
    const char* name;
    Integer row;  // the row the transfer writes
    std::function<void(TBlockGrid&)> run;
  };
  const TTransfer transfers[] = {
      {"cut", 2,
       [](TBlockGrid& t) {
         Select(t.grid, 1, 2, 3, 2);
         t.PostKeyHeld({VK_CONTROL}, 'X');
       }},
      {"paste", 4,
       [](TBlockGrid& t) {
         Select(t.grid, 1, 2, 3, 2);
         t.PostKeyHeld({VK_CONTROL}, 'C');
         t.grid->FocusCell(1, 4);
         t.PostKeyHeld({VK_CONTROL}, 'V');
       }},
  };
  struct TKind {
    const char* name;
    std::function<void(TZorOdudazEviv*, Integer)> hide;
    std::function<void(TZorOdudazEviv*)> show;
  };
  const TKind kinds[] = {
      {"nothing", nullptr, [](TZorOdudazEviv*) {}},
      {"HideRow", [](TZorOdudazEviv* g, Integer r) { g->HideRow(r); }, [](TZorOdudazEviv* g) { g->UnHideRowsAll(); }},
      {"a filter", [](TZorOdudazEviv* g, Integer r) { AddFilter(g, 0, (L"!r" + IntToStr(r)).c_str()); },
       [](TZorOdudazEviv* g) { g->RemoveAllFilters(); }},
      {"the search box", [](TZorOdudazEviv* g, Integer) { g->NarrowDown(L"r1", 0); },
       [](TZorOdudazEviv* g) { g->NarrowDown(UnicodeString(), 0); }},
      {"a closed node",
       [](TZorOdudazEviv* g, Integer r) {
         g->AddNode(r - 1, 2);
         g->ContractNode(r - 1);
       },
       [](TZorOdudazEviv* g) {
         // The node goes too, so that the row paints as it did before it.
         g->ExpandAll();
         for (Integer r = 1; r < g->GetRowCount(); ++r)
           if (g->IsNode(r)) g->RemoveNode(r);
       }},
  };
  int cases = 0, failing = 0;
  for (const bool graphics : {false, true})
    for (const TTransfer& transfer : transfers)
      for (const TKind& kind : kinds) {
        SCOPED_TRACE(std::string(transfer.name) + (graphics ? " with graphics / " : " / ") + kind.name);
        ++cases;
        TBlockGrid t(graphics);
        const Integer row = transfer.row;
        const std::wstring before = t.Row(row);
        const auto paintedBefore = t.Painted(row);
        transfer.run(t);
        const std::wstring after = t.Row(row);
        const auto paintedAfter = t.Painted(row);
        ASSERT_NE(before, after);
        // The cut's block stands over its cells, under fresh looks.
        const std::wstring fresh = std::to_wstring(clWindow) + L"/" + std::to_wstring(clWindowText) + L"/0";
        ASSERT_EQ(transfer.row == 2 ? L"|||span 1,0 " + fresh + L" " + fresh + L" -" : t.Row(2), after);
        auto hide = [&] {
          if (kind.hide) kind.hide(t.grid, row);
          ASSERT_EQ(kind.hide != nullptr, t.grid->IsHiddenRow(row));
        };
        hide();
        t.undo->Undo();
        kind.show(t.grid);
        const std::wstring undone = t.Row(row);
        EXPECT_EQ(before, undone) << "undone while hidden";
        const bool paintedUndone = t.Painted(row) == paintedBefore;
        EXPECT_TRUE(paintedUndone) << "undone while hidden, as painted";

        hide();
        t.undo->Redo();
        kind.show(t.grid);
        const std::wstring redone = t.Row(row);
        EXPECT_EQ(after, redone) << "redone while hidden";
        const bool paintedRedone = t.Painted(row) == paintedAfter;
        EXPECT_TRUE(paintedRedone) << "redone while hidden, as painted";

        t.undo->Undo();
        const std::wstring again = t.Row(row);
        EXPECT_EQ(before, again) << "undone again in sight";
        failing += undone != before || redone != after || again != before || !paintedUndone || !paintedRedone;
      }
  EXPECT_EQ(0, failing) << "cases failing of " << cases;
}

// A step moves the current cell once its texts are written, before the
// formats that follow them: the redo of a cell-format paste of the block
// writes the texts of row 4 (the last one in column 2, a cell of no block
// then) and then merges them, and the cell stays where the texts left it,
// as it did when every text moved it.
TEST(UndoHistory, ARedoMovesTheCurrentCellBeforeItsFormats) {
  TBlockGrid t;
  Select(t.grid, 1, 2, 2, 2);
  t.PostKeyHeld({VK_CONTROL}, 'C');
  t.grid->FocusCell(1, 4);
  t.PostKeyHeld({VK_CONTROL}, 'V');
  ASSERT_TRUE(t.grid->IsMergedCell(1, 4));
  t.undo->Undo();
  ASSERT_FALSE(t.grid->IsMergedCell(1, 4));
  t.grid->FocusCell(4, 5);
  t.undo->Redo();
  ASSERT_TRUE(t.grid->IsMergedCell(1, 4));
  EXPECT_EQ(TPoint(2, 4), TPoint(t.grid->GetCol(), t.grid->GetRow()));
}

// A cell-format cut or paste into cell 1 of row 2 while its block is split,
// the block merged again afterwards: undo gives the cell its text and look
// back and leaves the block standing, redo takes them again, the block
// still standing; also with the row hidden meanwhile.
TEST(UndoHistory, UndoLeavesABlockMergedSinceStanding) {
  struct TTransfer {
    const char* name;
    std::function<void(TBlockGrid&)> run;
  };
  const TTransfer transfers[] = {
      {"cut",
       [](TBlockGrid& t) {
         Select(t.grid, 1, 2, 1, 2);
         t.PostKeyHeld({VK_CONTROL}, 'X');
       }},
      {"paste",
       [](TBlockGrid& t) {
         Select(t.grid, 3, 2, 3, 2);
         t.PostKeyHeld({VK_CONTROL}, 'C');
         t.grid->FocusCell(1, 2);
         t.PostKeyHeld({VK_CONTROL}, 'V');
       }},
  };
  for (const TTransfer& transfer : transfers)
    for (const bool hidden : {false, true}) {
      SCOPED_TRACE(std::string(transfer.name) + (hidden ? ", the row hidden meanwhile" : ""));
      TBlockGrid t;
      const std::wstring merged = t.Row(2);
      t.grid->SplitCells(1, 2);
      transfer.run(t);
      ASSERT_NE(merged.substr(0, 4), t.Row(2).substr(0, 4)) << "cell 1 written";
      t.grid->MergeCells(1, 2, 2, 1);
      const std::wstring written = t.Row(2);
      auto step = [&](bool undo) {
        if (hidden) t.grid->HideRow(2);
        undo ? t.undo->Undo() : t.undo->Redo();
        if (hidden) t.grid->UnHideRowsAll();
        return t.Row(2);
      };
      EXPECT_EQ(merged, step(true)) << "undone";
      EXPECT_EQ(written, step(false)) << "redone";
      EXPECT_EQ(merged, step(true)) << "undone again";
    }
}

// A block that comes back by undo, or arrives by a cell-format paste, is
// one the grid guards as it guards a block merged in place: a column
// inserted through it, a clear of part of it or a swap of its columns
// leaves what it leaves the merged one, not a block whose marks point past
// its cells or run backwards.
TEST(UndoHistory, ABlockBroughtBackIsGuardedAsOneMergedInPlace) {
  struct TArrival {
    const char* name;
    Integer row, rows;  // where the block stands afterwards, and its rows
    std::function<void(TBlockGrid&)> bring;
  };
  const TArrival arrivals[] = {
      {"undo of its cut", 2, 1,
       [](TBlockGrid& t) {
         Select(t.grid, 1, 2, 3, 2);
         t.PostKeyHeld({VK_CONTROL}, 'X');
         t.undo->Undo();
       }},
      // Grown over row 3 and cut while row 3 is hidden, the block is split;
      // when the undo brings it back, no other block is left to count.
      {"undo of the cut that split it over a hidden row", 2, 2,
       [](TBlockGrid& t) {
         t.grid->SplitCells(1, 2);
         t.grid->MergeCells(1, 2, 2, 2);
         t.grid->HideRow(3);
         Select(t.grid, 1, 2, 3, 2);
         t.PostKeyHeld({VK_CONTROL}, 'X');
         ASSERT_FALSE(t.grid->IsMergedCell(1, 2)) << "split by the cut";
         t.undo->Undo();
         t.grid->UnHideRowsAll();
       }},
      // The block copied is split before the paste: the pasted one is then
      // the only block of the grid.
      {"a cell-format paste", 4, 1,
       [](TBlockGrid& t) {
         Select(t.grid, 1, 2, 3, 2);
         t.PostKeyHeld({VK_CONTROL}, 'C');
         t.grid->SplitCells(1, 2);
         t.grid->FocusCell(1, 4);
         t.PostKeyHeld({VK_CONTROL}, 'V');
       }},
      // The block stays; a block of one cell is merged, pasted in the cell
      // format below and both split again. The two splits count two blocks
      // off: the pasted one must have counted, or the block is left as if
      // no block were there.
      {"a one-cell block pasted beside it and split", 2, 1,
       [](TBlockGrid& t) {
         t.grid->MergeCells(4, 4, 1, 1);
         Select(t.grid, 4, 4, 4, 4);
         t.PostKeyHeld({VK_CONTROL}, 'C');
         t.grid->FocusCell(4, 5);
         t.PostKeyHeld({VK_CONTROL}, 'V');
         t.grid->SplitCells(4, 4);
         t.grid->SplitCells(4, 5);
       }},
  };
  const struct {
    const char* name;
    std::function<void(TZorOdudazEviv*, Integer)> op;
  } ops[] = {
      {"a column inserted through it", [](TZorOdudazEviv* g, Integer) { g->InsertCols(2, 1); }},
      {"its second cell cleared", [](TZorOdudazEviv* g, Integer r) { g->ClearRect(2, r, 2, r); }},
      {"its columns swapped", [](TZorOdudazEviv* g, Integer) { g->SwapColumns(1, 2); }},
  };
  for (const TArrival& a : arrivals)
    for (const auto& o : ops) {
      SCOPED_TRACE(std::string(a.name) + " / " + o.name);
      TBlockGrid t, placed;
      a.bring(t);
      if (a.row != 2 || a.rows != 1) {
        placed.grid->SplitCells(1, 2);
        placed.grid->MergeCells(1, a.row, 2, a.rows);
      }
      // Each cell's base and span in the row.
      auto marks = [&](TBlockGrid& x) {
        std::wstring s;
        for (Integer c = 1; c <= 5; ++c) {
          const TPoint b = x.grid->BaseCell(c, a.row), span = x.grid->CellSpan(c, a.row);
          s += std::to_wstring(b.X) + L"+" + std::to_wstring(span.X) + L"," + std::to_wstring(span.Y) + L" ";
        }
        return s;
      };
      ASSERT_EQ(marks(placed), marks(t));
      o.op(t.grid, a.row);
      o.op(placed.grid, a.row);
      EXPECT_EQ(marks(placed), marks(t));
    }
}

// A cut with the cell format frees a picture the grid made and lets go of a
// bitmap the program lent; the program draws on its bitmap once the cell
// let it go, and frees it after the undo. The history holds copies of its
// own: undo brings both back (the bitmap a copy of the grid's, with the
// image the cell had), redo frees them, undo brings them again; the history
// then outlives the grid and is reset.
TEST(UndoHistory, ACutGraphicComesBackAsTheHistorysOwnCopy) {
  auto* t = new GridTest::ShownGridOf<>(4, 3);
  TZorOdudazEviv* g = t->grid;
  std::unique_ptr<TZevIrorUndoRedo> undo(new TZevIrorUndoRedo(nullptr));
  g->SetOptions(g->GetOptions() + TGridOptions{goEditing});
  g->GetNavigation()->AllowClipboardShortCuts = true;
  g->GetNavigation()->AllowFmtClipboard = true;
  TPicture* picture = g->CreatePicture(1, 1, false, noStretch, 0, haLeft, vaTop);
  picture->SetBitmap(GridPaintTest::TwoColours(8, 6, clRed, TRect(2, 2, 4, 4), clBlue).get());
  auto lent = GridPaintTest::TwoColours(5, 7, clLime, TRect(1, 1, 3, 3), clNavy);
  g->AddBitmap(2, 1, lent.get(), false, haLeft, vaTop);
  g->SetUndoRedo(undo.get());
  auto sizes = [g] {
    TPicture* p = g->GetPicture(1, 1);
    TBitmap* b = g->GetBitmap(2, 1);
    return (p ? std::to_string(p->GetWidth()) + "x" + std::to_string(p->GetHeight()) : std::string("-")) + " " +
           (b ? std::to_string(b->GetWidth()) + "x" + std::to_string(b->GetHeight()) : std::string("-"));
  };
  ASSERT_EQ("8x6 5x7", sizes());

  Select(g, 1, 1, 2, 1);
  t->PostKeyHeld({VK_CONTROL}, 'X');
  ASSERT_EQ("- -", sizes());
  lent->GetCanvas()->SetPixels(1, 1, clYellow);
  auto pixel = [g] { return g->GetBitmap(2, 1) ? g->GetBitmap(2, 1)->GetCanvas()->GetPixels(1, 1) : clNone; };

  undo->Undo();
  EXPECT_EQ("8x6 5x7", sizes());
  // The program's bitmap is alive: the cell holds another one.
  EXPECT_TRUE(g->GetBitmap(2, 1) != lent.get()) << "a bitmap of the history's own";
  EXPECT_EQ(clNavy, pixel()) << "the image the cell had at the cut, not the program's later drawing";
  lent.reset();
  EXPECT_EQ(clNavy, pixel()) << "the cell's bitmap stays when the program frees its own";
  {
    // A file keeps what it kept before the cut: the lent bitmap, not the
    // picture the grid made.
    TMemoryStream saved;
    g->SaveToBinStream(&saved);
    saved.SetPosition(0);
    std::unique_ptr<TZorOdudazEviv> back(new TZorOdudazEviv(nullptr));
    back->LoadFromBinStream(&saved);
    EXPECT_EQ(nullptr, back->GetPicture(1, 1));
    EXPECT_EQ(clNavy, back->GetBitmap(2, 1) ? back->GetBitmap(2, 1)->GetCanvas()->GetPixels(1, 1) : clNone)
        << "the bitmap undo gave back is saved as the lent one was";
  }
  undo->Redo();
  EXPECT_EQ("- -", sizes());
  undo->Undo();
  EXPECT_EQ("8x6 5x7", sizes());
  undo->Redo();

  delete t;
  undo->Undo();
  undo->Reset();
}

// Text on the clipboard pasted into cell (4, 3) with Ctrl+V.
void PasteKeyed(TBlockGrid& t, const std::string& text) {
  ClipTest::Put({{CF_TEXT, text + '\0'}});
  Select(t.grid, 4, 3, 4, 3);
  t.PostKeyHeld({VK_CONTROL}, 'V');
}

// Check boxes under a cut and a text paste: a cut without the cell format
// empties the text and leaves the box, a text paste sets the box's state;
// a cut with it takes the box away, a three-state one too. Undo gives back
// the text and the state (grayed as well), redo the step again.
TEST(UndoHistory, UndoOverCheckBoxesGivesBackTextAndState) {
  struct TCase {
    const char* name;
    TCheckBoxState state;  // the box's state before
    std::function<void(TBlockGrid&)> run;
    const wchar_t* after;  // text and state after the step
  };
  const auto cutKeyed = [](bool withFormat) {
    return [withFormat](TBlockGrid& t) {
      t.grid->GetNavigation()->AllowFmtClipboard = withFormat;
      Select(t.grid, 4, 3, 4, 3);
      t.PostKeyHeld({VK_CONTROL}, 'X');
    };
  };
  const TCase cases[] = {
      {"cut", cbChecked, cutKeyed(false), L" [x]"},
      {"paste checking it", cbUnchecked,
       [](TBlockGrid& t) { PasteKeyed(t, "Y"); },
       L"4.3 [x]"},
      {"paste clearing it", cbChecked,
       [](TBlockGrid& t) { PasteKeyed(t, "N"); },
       L"4.3 [ ]"},
      {"cut with the cell format, a grayed box", cbGrayed, cutKeyed(true), L" no box"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TBlockGrid t;
    if (c.state == cbGrayed)
      t.grid->AddCheckBox(4, 3, cbGrayed);
    else
      t.grid->AddCheckBox(4, 3, c.state == cbChecked, false);
    auto cell = [&t] {
      TCheckBoxState state = cbUnchecked;
      const bool box = t.grid->GetCheckBoxState(4, 3, state);
      return std::wstring(t.grid->GetCellEx(4, 3)) +
             (!box ? L" no box" : state == cbGrayed ? L" [?]" : state == cbChecked ? L" [x]" : L" [ ]");
    };
    const std::wstring before = cell();
    c.run(t);
    EXPECT_EQ(c.after, cell());
    t.undo->Undo();
    EXPECT_EQ(before, cell()) << "undone";
    t.undo->Redo();
    EXPECT_EQ(c.after, cell()) << "redone";
  }
}

}  // namespace
