// A quick typist's keys under every view: a character typed as its key
// (the loop makes the character once it takes the key, and queues it behind
// the keys and clicks already posted) reaches the editor it was typed into
// before the key or click behind it acts. Under no view, a hidden column, a
// hidden record, both, a merged block over the edited cell and the next
// record, and a moved column.
#include <algorithm>
#include <memory>
#include <vector>

#include "common/PinnedSettings.h"
#include "editors/GridEditorsEx.h"
#include "grid/model/UndoRedo.h"
#include "test_editing_util.h"
#include "vcl/DateUtils.h"

using namespace EditingTest;

namespace {

enum TView { vwNone, vwHiddenColumn, vwHiddenRecord, vwBoth, vwBlock, vwMovedColumn };
const TView kViews[] = {vwNone, vwHiddenColumn, vwHiddenRecord, vwBoth, vwBlock, vwMovedColumn};
const char* const kViewNames[] = {"no view",       "a hidden column", "a hidden record",
                                  "both",          "a merged block",  "a moved column"};

// The columns, by their heading: a name (the column hidden), two plain
// texts and, between them, the kind under test.
const wchar_t* const kColumns[] = {L"name", L"left", L"kind", L"right"};

// Four records under a heading row, one column of the kind under test, an
// undo component and a validation that records what it is handed (and,
// with a correction set, refuses it and hands the correction back). The view is made before
// the test starts; the columns are found by their heading, the records by
// their real row.
struct ViewGrid : GridTest::ShownGrid {
  PinnedFormatSettings pin{GermanSettings()};
  std::unique_ptr<TZevIrorUndoRedo> undo{new TZevIrorUndoRedo(nullptr)};
  std::vector<UnicodeString> seen;
  const UnicodeString* correction = nullptr;  // refuse every value and hand this back
  std::vector<std::vector<UnicodeString>> start;

  ViewGrid(TEditorType kind, TView view, const UnicodeString& held) : GridTest::ShownGrid(4, 5) {
    grid->SetFixedRows(1);
    grid->SetFixedCols(0);
    grid->SetDefaultColWidth(110);
    grid->SetOptions(grid->GetOptions() + TGridOptions{goEditing, goTabs});
    grid->GetNavigation()->AdvanceOnEnter = false;
    grid->SetUndoRedo(undo.get());
    for (Integer c = 0; c < 4; ++c) {
      grid->SetCells(c, 0, kColumns[c]);
      for (Integer r = 1; r < 5; ++r) grid->SetCells(c, r, UnicodeString(1, kColumns[c][0]) + IntToStr(r));
    }
    for (Integer r = 1; r < 5; ++r) grid->SetCells(2, r, held);
    grid->OnGetEditorType = [this, kind](TObject*, Integer c, Integer, TEditorType& e) {
      if (grid->GetCells(c, 0) == L"kind") e = kind;
    };
    grid->OnCellValidate = [this](TObject*, Integer, Integer, UnicodeString& v, bool& ok) {
      seen.push_back(v);
      if (correction) {
        ok = false;
        v = *correction;
      }
    };
    for (Integer c = 0; c < 4; ++c) {
      start.emplace_back();
      for (Integer r = 0; r < 5; ++r) start.back().push_back(grid->GetCells(c, r));
    }
    switch (view) {
      case vwHiddenColumn: grid->HideColumn(0); break;
      case vwHiddenRecord: grid->HideRow(1); break;
      case vwBoth:
        grid->HideColumn(0);
        grid->HideRow(1);
        break;
      case vwBlock: grid->MergeCells(2, 2, 1, 2); break;
      case vwMovedColumn: grid->MoveColumn(3, 0); break;
      default: break;
    }
    grid->SetFocus();
    Pump();
  }
  ~ViewGrid() {
    if (grid->EditMode) grid->HideInplaceEdit();
    grid->SetUndoRedo(nullptr);
  }
  // The real column headed Name.
  Integer RealCol(const wchar_t* Name) {
    for (Integer c = 0; c < grid->TotalColCount(); ++c)
      if (grid->GetCells(c, 0) == Name) return c;
    return -1;
  }
  // Where the user sees column Name of record R (the heading for R 0).
  TPoint Shown(const wchar_t* Name, Integer R) {
    return TPoint(grid->RemapColInv(RealCol(Name)), R == 0 ? 0 : grid->DisplRowIndex(R));
  }
  void Focus(const wchar_t* Name, Integer R) {
    const TPoint p = Shown(Name, R);
    grid->FocusCell(p.X, p.Y);
    grid->SetFocus();
    Pump();
  }
  // The press and release of a click in the middle of a shown cell, posted.
  void PostClick(const wchar_t* Name, Integer R) {
    const TPoint p = Shown(Name, R);
    const TRect rc = grid->CellRect(p.X, p.Y);
    const LPARAM at = MAKELPARAM((rc.Left + rc.Right) / 2, (rc.Top + rc.Bottom) / 2);
    PostMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(h, WM_LBUTTONUP, 0, at);
  }
  UnicodeString Cell(const wchar_t* Name, Integer R) { return grid->GetCells(RealCol(Name), R); }
  // The cells that differ from what the grid started with, as
  // "column record: text", every view taken back.
  std::vector<std::string> Changed() {
    grid->UnHideRowsAll();
    grid->UnHideColumnsAll();
    std::vector<std::string> out;
    for (Integer c = 0; c < 4; ++c)
      for (Integer r = 1; r < 5; ++r) {
        const Integer rc = RealCol(kColumns[c]);
        const UnicodeString now = grid->GetOwnCellEx(rc, r);
        if (now != start[size_t(c)][size_t(r)])
          out.push_back(WideToUtf8(kColumns[c]) + " " + std::to_string(r) + ": " + WideToUtf8(now));
      }
    return out;
  }
  // The steps of the history, taken back one by one; every cell then holds
  // what it held at the start.
  int UndoAll() {
    int steps = 0;
    while (undo->CanUndo() && steps < 10) {
      undo->Undo();
      ++steps;
    }
    EXPECT_TRUE(Changed().empty()) << "the history gives every cell back";
    return steps;
  }
};

// A key pressed and released, and the key Behind (a key, or a click on a
// cell or a heading: Name and record R) posted behind it before the loop
// takes either, as a quick typist's keys queue up.
enum TBehind { bhEnter, bhTab, bhShiftTab, bhDown, bhClick, bhHeader, bhEsc };
const char* const kBehindNames[] = {"Enter", "Tab", "Shift+Tab", "Down", "a click", "a heading click", "Esc"};

void KeyAndBehind(ViewGrid& g, Word vk, TBehind behind) {
  if (behind == bhClick || behind == bhHeader) {
    const LPARAM scan = LPARAM(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC)) << 16;
    PostMessageW(GetFocus(), WM_KEYDOWN, vk, scan | 1);
    PostMessageW(GetFocus(), WM_KEYUP, vk, scan | 1 | (LPARAM(1) << 30) | (LPARAM(1) << 31));
    behind == bhClick ? g.PostClick(L"right", 4) : g.PostClick(L"right", 0);
    Pump();
    return;
  }
  static const Word keys[] = {VK_RETURN, VK_TAB, VK_TAB, VK_DOWN, 0, 0, VK_ESCAPE};
  GridTest::PostQueuedKeys(
      {{vk, {}}, {keys[behind], behind == bhShiftTab ? std::vector<int>{VK_SHIFT} : std::vector<int>{}}});
}

// The same key and the key or click behind it, the loop running between
// them (the key's character handled first).
void KeyThenBehind(ViewGrid& g, Word vk, TBehind behind) {
  Key(vk);
  switch (behind) {
    case bhClick:
    case bhHeader:
      behind == bhClick ? g.PostClick(L"right", 4) : g.PostClick(L"right", 0);
      Pump();
      break;
    case bhShiftTab: GridTest::PostKeyHeldTo(GetFocus(), {VK_SHIFT}, VK_TAB); break;
    default: Key(behind == bhEnter ? VK_RETURN : behind == bhTab ? VK_TAB : behind == bhDown ? VK_DOWN : VK_ESCAPE);
  }
}

// What a sequence left: whether an editor is open, what validation was
// handed, the cells that changed (once Esc closed an open editor) and the
// steps of the history.
struct TOutcome {
  bool open = false;
  std::vector<UnicodeString> seen;
  std::vector<std::string> changed;
  int steps = 0;
  bool operator==(const TOutcome& o) const {
    return open == o.open && seen == o.seen && changed == o.changed && steps == o.steps;
  }
};
std::ostream& operator<<(std::ostream& os, const TOutcome& o) {
  os << (o.open ? "open" : "closed") << ", validated {";
  for (const UnicodeString& v : o.seen) os << " \"" << WideToUtf8(v) << "\"";
  os << " }, changed {";
  for (const std::string& c : o.changed) os << " " << c << ";";
  return os << " }, " << o.steps << " steps";
}
TOutcome OutcomeOf(ViewGrid& g) {
  TOutcome o;
  o.open = g.grid->EditMode;
  o.seen = g.seen;
  if (g.grid->EditMode) Key(VK_ESCAPE);
  if (g.grid->EditMode) g.grid->HideInplaceEdit();
  o.changed = g.Changed();
  o.steps = g.UndoAll();
  return o;
}

}  // namespace

// A character typed as its key into an editor that is already open (F2),
// with Enter, Tab, Shift+Tab, Down, a click on another record's cell or a
// click on a heading queued behind it, does what it does when the loop runs
// between the two (the outcome measured once, under no view): in the text
// editor it is part of the value Enter, Tab, Shift+Tab, Down or a click
// takes (validated once, one step). In every editor kind, under no view
// and under a hidden column and record; the plain text and the note under
// every view.
TEST(GridQuickTyping, ACharacterTypedIntoAnOpenEditorComesBeforeTheKeyBehindIt) {
  const struct {
    TEditorType kind;
    const wchar_t* held;
    const wchar_t* mask;
  } kinds[] = {
      {edNormal, L"k2", nullptr},       {edMemoDropDown, L"k2", nullptr}, {edNormal, L"12", L"9999;1;_"},
      {edRichEdit, L"k2", nullptr},     {edComboEdit, L"k2", nullptr},    {edEditBtn, L"k2", nullptr},
      {edSpinEdit, L"42", nullptr},     {edDateEdit, L"15.03.2024", nullptr},
      {edTimeEdit, L"10:30:00", nullptr}, {edDateTimeEdit, L"15.03.2024 10:30", nullptr},
  };
  for (const auto& k : kinds)
    for (const TBehind behind : {bhEnter, bhTab, bhShiftTab, bhDown, bhClick, bhHeader}) {
      auto run = [&](TView view, bool quick) {
        ViewGrid g(k.kind, view, k.held);
        if (k.mask)
          g.grid->OnGetEditMask = [&g, &k](TObject*, Integer c, Integer, UnicodeString& m) {
            if (g.grid->GetCells(g.grid->RemapCol(c), 0) == L"kind") m = k.mask;
          };
        g.Focus(L"kind", 2);
        Key(VK_F2);
        EXPECT_TRUE(g.grid->EditMode);
        quick ? KeyAndBehind(g, '1', behind) : KeyThenBehind(g, '1', behind);
        return OutcomeOf(g);
      };
      TOutcome slow;
      {
        SCOPED_TRACE(testing::Message() << "kind " << int(k.kind) << (k.mask ? " masked" : "") << ", "
                                        << kBehindNames[behind] << " after it");
        slow = run(vwNone, false);
      }
      if (k.kind == edNormal && !k.mask && behind != bhHeader) {
        EXPECT_EQ(std::vector<UnicodeString>{L"k21"}, slow.seen);
        EXPECT_EQ(1, slow.steps);
      }
      for (const TView view : kViews) {
        if (&k - kinds > 1 && view != vwNone && view != vwBoth) continue;
        SCOPED_TRACE(testing::Message() << "kind " << int(k.kind) << (k.mask ? " masked" : "") << " under "
                                        << kViewNames[view] << ", " << kBehindNames[behind] << " queued behind");
        EXPECT_EQ(slow, run(view, true)) << "typed with the loop between, and with the key queued behind";
      }
    }
}

