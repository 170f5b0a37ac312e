// A quick typist's keys under every view: a character typed as its key
// (the loop makes the character once it takes the key, and queues it behind
// the keys and clicks already posted) reaches the editor it was typed into
// before the key or click behind it acts; a date picker keeps the digit
// that opened it whatever ends the edit; a refused value, or a correction a
// refusal hands back, never stays in the cell after Esc; a cell without a
// date opens its picker on today. Each under no view, a hidden column, a
// hidden record, both, a merged block over the edited cell and the next
// record, a moved column, a filter, a closed node and a grouping.
#include <algorithm>
#include <memory>
#include <vector>

#include "common/PinnedSettings.h"
#include "editors/GridEditorsEx.h"
#include "grid/model/GridFilter.h"
#include "grid/model/RichEditLink.h"
#include "grid/model/UndoRedo.h"
#include "test_editing_util.h"
#include "vcl/DateUtils.h"

using namespace EditingTest;

namespace {

enum TView { vwNone, vwHiddenColumn, vwHiddenRecord, vwBoth, vwBlock, vwMovedColumn, vwFilter, vwNode, vwGroup };
const TView kViews[] = {vwNone,        vwHiddenColumn, vwHiddenRecord, vwBoth, vwBlock,
                        vwMovedColumn, vwFilter,       vwNode,         vwGroup};
const char* const kViewNames[] = {"no view",        "a hidden column", "a hidden record",
                                  "both",           "a merged block",  "a moved column",
                                  "a filter",       "a closed node",   "a grouping"};

// The columns, by their heading: a name (the column hidden), two plain
// texts and, between them, the kind under test.
const wchar_t* const kColumns[] = {L"name", L"left", L"kind", L"right"};

// Four records under a heading row, one column of the kind under test, an
// undo component and a validation that records what it is handed (and,
// with a correction set, refuses it and hands the correction back). The view is made before
// the test starts; the columns are found by their heading, the records by
// their left text ("l2": grouping puts header rows among them and takes the
// name column out).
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
      case vwFilter: {
        // Records 1 and 3 filtered out.
        TFilterData* f = grid->GetFilter()->Add();
        f->Column = 1;
        f->Condition = L"l2 | l4";
        grid->SetFilterActive(true);
        break;
      }
      case vwNode:
        // Record 2 a node over record 3, closed.
        grid->AddNode(2, 2);
        grid->ContractNode(2);
        break;
      case vwGroup: grid->Group(0); break;
      default: break;
    }
    grid->SetFocus();
    Pump();
  }
  ~ViewGrid() {
    if (grid->EditMode) grid->HideInplaceEdit();
    grid->SetUndoRedo(nullptr);
  }
  // The real column headed Name (-1 for the grouped one).
  Integer RealCol(const wchar_t* Name) {
    for (Integer c = 0; c < grid->TotalColCount(); ++c)
      if (grid->GetCells(c, 0) == Name) return c;
    return -1;
  }
  // The real row of record R (0 for the heading).
  Integer Row(Integer R) {
    const Integer left = RealCol(L"left");
    for (Integer r = 1; R > 0 && r < grid->TotalRowCount(); ++r)
      if (grid->GetCells(left, r) == L"l" + IntToStr(R)) return r;
    return R == 0 ? 0 : -1;
  }
  // Where the user sees column Name of record R (the heading for R 0).
  TPoint Shown(const wchar_t* Name, Integer R) {
    return TPoint(grid->RemapColInv(RealCol(Name)), R == 0 ? 0 : grid->DisplRowIndex(Row(R)));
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
  UnicodeString Cell(const wchar_t* Name, Integer R) { return grid->GetCells(RealCol(Name), Row(R)); }
  // The cells that differ from what the grid started with, as
  // "column record: text", every view taken back but the grouping (the
  // grouped column is not read).
  std::vector<std::string> Changed() {
    grid->UnHideRowsAll();
    grid->UnHideColumnsAll();
    std::vector<std::string> out;
    for (Integer c = 0; c < 4; ++c)
      for (Integer r = 1; r < 5; ++r) {
        const Integer rc = RealCol(kColumns[c]);
        if (rc < 0) continue;
        const UnicodeString now = grid->GetOwnCellEx(rc, Row(r));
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
            if (g.grid->GetCells(c, 0) == L"kind") m = k.mask;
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

namespace {

// Today's date in month M (the picker's first field, as the platform lays a
// date out).
TDateTime TodayInMonth(Word M) {
  Word y = 0, m = 0, d = 0;
  DecodeDate(Date(), y, m, d);
  return EncodeDate(y, M, std::min<Word>(d, DaysInAMonth(y, M)));
}

// Whether Stored is what the picker of Kind writes once '1' went into its
// first field over Held: the month (the hour of a time) 1, the rest as Held
// had it, or, where Held holds no date (time), as today (now) has it.
bool OneInFirstField(TEditorType Kind, const UnicodeString& Held, const UnicodeString& Stored) {
  TDateTime v = 0, h = 0;
  if (Kind == edTimeEdit) {
    if (!TryStrToTime(Stored, v)) return false;
    Word hh = 0, mm = 0, ss = 0, ms = 0, hh0 = 0, mm0 = 0, ss0 = 0;
    DecodeTime(v, hh, mm, ss, ms);
    // (The platform's picker shows a time of 12 hours: 1 typed into 1:18 PM
    // is 13:18.)
    if (!TryStrToTime(Held, h)) return hh % 12 == 1;
    DecodeTime(h, hh0, mm0, ss0, ms);
    return hh == 1 && mm == mm0 && ss == ss0 && Stored.size() == Held.size();
  }
  if (!TryStrToDateTime(Stored, v)) return false;
  if (!TryStrToDate(Held, h) && !TryStrToDateTime(Held, h)) return DateOf(v) == TodayInMonth(1);
  Word y = 0, m = 0, d = 0, y0 = 0, m0 = 0, d0 = 0;
  DecodeDate(v, y, m, d);
  DecodeDate(h, y0, m0, d0);
  return m == 1 && y == y0 && d == d0 && TimeOf(v) == TimeOf(h) && Stored.size() == Held.size();
}

// Ends an edit left open on the edited cell (the date-and-time picker's
// Tab moves to its time part) with Enter, and one Tab or Shift+Tab opened on
// another cell with Esc.
void CloseEdit(ViewGrid& g) {
  if (!g.grid->EditMode) return;
  const TPoint at = g.Shown(L"kind", 2);
  Key(g.Cur() == at ? VK_RETURN : VK_ESCAPE);
  if (g.grid->EditMode) Key(VK_ESCAPE);
}

const TEditorType kDateKinds[] = {edDateEdit, edDateEditUpDown, edTimeEdit, edDateTimeEdit};

const wchar_t* HeldDate(TEditorType Kind) {
  return Kind == edTimeEdit ? L"10:30:00" : Kind == edDateTimeEdit ? L"15.03.2024 10:30" : L"15.03.2024";
}

}  // namespace

// The digit that opens a date, date-with-arrows, time or date-and-time
// picker is the picker's first typing, in its first field, however the
// edit ends: Enter, Tab, Shift+Tab, Right and Enter, a click on another
// record's cell or on a heading, queued behind the digit's key or with the
// loop running between them. On a cell that holds no date (empty, "soon")
// the picker opened on today and the digit goes into today's date. The
// value is validated once, one step, and no other cell changes.
TEST(GridQuickTyping, TheDigitThatOpensAPickerSurvivesEveryEnding) {
  enum TEnd { enEnter, enTab, enShiftTab, enRight, enClick, enHeader };
  const char* const ends[] = {"Enter", "Tab", "Shift+Tab", "Right and Enter", "a click", "a heading click"};
  const TBehind behinds[] = {bhEnter, bhTab, bhShiftTab, bhEnter, bhClick, bhHeader};
  for (const TEditorType kind : kDateKinds)
    for (const TView view : kViews)
      for (const UnicodeString held : {UnicodeString(HeldDate(kind)), UnicodeString(), UnicodeString(L"soon")})
        for (const bool quick : {true, false})
          for (const TEnd end : {enEnter, enTab, enShiftTab, enRight, enClick, enHeader}) {
            // Every ending of every kind under no view; a cell without a
            // date, and the loop between the keys, with the usual endings;
            // under the views, the date and the date-and-time pickers.
            const bool usual = end == enEnter || end == enTab || end == enClick;
            const bool dated = held == HeldDate(kind);
            if (view == vwNone ? !dated && (!quick || !usual)
                               : !dated || !quick || end == enRight || (kind != edDateEdit && kind != edDateTimeEdit))
              continue;
            SCOPED_TRACE(testing::Message() << "kind " << int(kind) << " on \"" << WideToUtf8(held) << "\" under "
                                            << kViewNames[view] << ", " << ends[end]
                                            << (quick ? " queued behind" : " after"));
            ViewGrid g(kind, view, held);
            g.Focus(L"kind", 2);
            if (end == enRight) {
              quick ? GridTest::PostQueuedKeys({{Word('1'), {}}, {VK_RIGHT, {}}}) : (Key('1'), Key(VK_RIGHT));
              Key(VK_RETURN);
            } else {
              quick ? KeyAndBehind(g, '1', behinds[end]) : KeyThenBehind(g, '1', behinds[end]);
            }
            CloseEdit(g);
            EXPECT_FALSE(g.grid->EditMode);
            EXPECT_EQ(1u, g.seen.size()) << "validated once";
            if (g.seen.size() != 1) continue;
            EXPECT_TRUE(OneInFirstField(kind, held, g.seen[0])) << WideToUtf8(g.seen[0]);
            EXPECT_EQ(g.seen[0], g.Cell(L"kind", 2));
            const std::vector<std::string> one{"kind 2: " + WideToUtf8(g.seen[0])};
            EXPECT_EQ(one, g.Changed());
            EXPECT_EQ(1, g.UndoAll());
          }
}

// An untouched picker writes nothing, however the edit ends: on a cell that
// holds no date it shows today (the present moment) and Enter, Tab,
// Shift+Tab, a click on a cell or a heading, under every view, leave the
// cell as it was, with nothing validated and no step.
TEST(GridQuickTyping, AnUntouchedPickerWritesNothing) {
  for (const TEditorType kind : kDateKinds)
    for (const TView view : kViews)
      for (const wchar_t* held : {L"", L"soon"})
        for (const TBehind end : {bhEnter, bhTab, bhShiftTab, bhClick, bhHeader}) {
          // Under the views, the date and the date-and-time pickers on an
          // empty cell left by Tab and Shift+Tab.
          if (view != vwNone && (*held || (end != bhTab && end != bhShiftTab) ||
                                 (kind != edDateEdit && kind != edDateTimeEdit)))
            continue;
          SCOPED_TRACE(testing::Message() << "kind " << int(kind) << " on \"" << WideToUtf8(held) << "\" under "
                                          << kViewNames[view] << ", " << kBehindNames[end]);
          ViewGrid g(kind, view, held);
          g.Focus(L"kind", 2);
          KeyAndBehind(g, VK_F2, end);
          CloseEdit(g);
          EXPECT_TRUE(g.seen.empty());
          EXPECT_TRUE(g.Changed().empty());
          EXPECT_EQ(0, g.UndoAll());
        }
}

// A refusal that hands back a correction ("7") keeps the editor open on its
// cell, as a plain refusal does, in every editor kind (the date-and-time
// picker too) and under every view; Esc then gives the cell back the text
// it held, with nothing in the history and no other cell changed.
TEST(GridQuickTyping, EscAfterARefusalGivesTheCellItsTextBack) {
  const struct {
    TEditorType kind;
    const wchar_t* held;
  } kinds[] = {
      {edNormal, L"k2"},          {edNumeric, L"42"},           {edSpinEdit, L"42"},
      {edComboEdit, L"k2"},       {edEditBtn, L"k2"},           {edDateEdit, L"15.03.2024"},
      {edTimeEdit, L"10:30:00"},  {edDateTimeEdit, L"15.03.2024 10:30"}, {edMemoDropDown, L"k2"},
      {edRichEdit, L"k2"},        {edCalculatorDropDown, L"42"}, {edGridDropDown, L"k2"},
  };
  const UnicodeString seven = L"7";
  for (const auto& k : kinds)
    for (const TView view : kViews)
      for (const bool corrected : {true, false})
        for (const bool byTab : {false, true}) {
          // Every kind under no view; the text, the note, the rich text and
          // the date-and-time picker corrected on Enter under the views.
          const bool main = k.kind == edNormal || k.kind == edMemoDropDown || k.kind == edRichEdit ||
                            k.kind == edDateTimeEdit;
          if (view == vwNone ? !corrected && byTab : !main || !corrected || byTab) continue;
          // (The date-and-time picker's Tab goes to its time part; Shift+Tab
          // leaves it.)
          SCOPED_TRACE(testing::Message() << "kind " << int(k.kind) << " under " << kViewNames[view]
                                          << (corrected ? ", corrected" : ", refused") << (byTab ? " on Tab" : " on Enter"));
          ViewGrid g(k.kind, view, k.held);
          g.correction = &seven;
          if (!corrected)
            g.grid->OnCellValidate = [&g](TObject*, Integer, Integer, UnicodeString& v, bool& ok) {
              g.seen.push_back(v);
              ok = false;
            };
          g.Focus(L"kind", 2);
          Key('5');
          EXPECT_TRUE(g.grid->EditMode);
          if (!byTab)
            Key(VK_RETURN);
          else if (k.kind == edDateTimeEdit)
            GridTest::PostKeyHeldTo(GetFocus(), {VK_SHIFT}, VK_TAB);
          else
            Key(VK_TAB);
          EXPECT_EQ(1u, g.seen.size()) << "validated once";
          // (Tab is not the rich text's own: a refusal ends its edit.)
          if (!(k.kind == edRichEdit && byTab)) {
            EXPECT_TRUE(g.grid->EditMode) << "the refused value keeps its editor";
            EXPECT_EQ(g.Shown(L"kind", 2), g.Cur());
          }
          if (g.grid->EditMode) Key(VK_ESCAPE);
          if (g.grid->EditMode) Key(VK_ESCAPE);
          EXPECT_FALSE(g.grid->EditMode);
          EXPECT_EQ(k.held, g.Cell(L"kind", 2));
          EXPECT_TRUE(g.Changed().empty());
          EXPECT_EQ(0, g.UndoAll());
        }
}

// A cell that holds no date ("3" reads as a time of no day) opens every
// date kind's picker on today (the date-and-time picker on the present
// moment), under every view: untouched it writes nothing; the digit that
// opens it goes into today's date.
TEST(GridQuickTyping, ACellWithNoDateOpensThePickerOnToday) {
  for (const TEditorType kind : {edDateEdit, edDateEditUpDown, edDateTimeEdit})
    for (const TView view : kViews)
      for (const bool typed : {false, true}) {
        SCOPED_TRACE(testing::Message() << "kind " << int(kind) << " under " << kViewNames[view]
                                        << (typed ? ", 1 typed" : ", F2"));
        ViewGrid g(kind, view, L"3");
        g.Focus(L"kind", 2);
        Key(typed ? Word('1') : Word(VK_F2));
        EXPECT_TRUE(g.grid->EditMode);
        // (The picker reports a typed digit once its field is complete or
        // left.)
        const TDateTime shown =
            kind == edDateTimeEdit ? g.grid->EditDateTime()->GetDateTimeEx() : g.grid->EditDate()->GetDate();
        EXPECT_EQ(Date(), DateOf(shown));
        Key(VK_RETURN);
        CloseEdit(g);
        if (typed) {
          EXPECT_EQ(1u, g.seen.size());
          if (g.seen.size() != 1) continue;
          TDateTime v = 0;
          EXPECT_TRUE(TryStrToDateTime(g.seen[0], v)) << WideToUtf8(g.seen[0]);
          EXPECT_EQ(TodayInMonth(1), DateOf(v));
          EXPECT_EQ(g.seen[0], g.Cell(L"kind", 2));
        } else {
          EXPECT_TRUE(g.seen.empty());
          EXPECT_EQ(L"3", g.Cell(L"kind", 2));
        }
        EXPECT_EQ(typed ? 1 : 0, g.UndoAll());
      }
}

// The ways a character reaches the window with the focus: posted as a
// character of its own (an input method's committed text, a program's
// automation), as its key (the loop translates it), as WM_UNICHAR, and as
// the VK_PACKET key SendInput makes of a character. The loop runs to empty
// after it.
enum TWay { wyPosted, wyKey, wyUniChar, wyPacket };
const char* const kWayNames[] = {"posted", "as its key", "as WM_UNICHAR", "as VK_PACKET"};

void Arrive(wchar_t Ch, TWay Way) {
  switch (Way) {
    case wyPosted: PostMessageW(GetFocus(), WM_CHAR, Ch, 1); break;
    case wyKey: Key(Word(VkKeyScanW(Ch) & 0xFF)); return;
    case wyUniChar: PostMessageW(GetFocus(), WM_UNICHAR, Ch, 1); break;
    case wyPacket: {
      const LPARAM data = LPARAM(Ch) << 16 | 1;
      PostMessageW(GetFocus(), WM_KEYDOWN, VK_PACKET, data);
      PostMessageW(GetFocus(), WM_KEYUP, VK_PACKET, data | (LPARAM(1) << 30) | (LPARAM(1) << 31));
      break;
    }
  }
  Pump();
}

// The character by Way, then Shift+Tab: after the loop ran to empty, or
// Queued right behind it before the loop takes either (posted, or as its
// key, whose character the loop makes only once it takes the key, behind
// the Shift+Tab).
void ArriveThenShiftTab(wchar_t Ch, TWay Way, bool Queued) {
  if (!Queued) {
    Arrive(Ch, Way);
    GridTest::PostKeyHeldTo(GetFocus(), {VK_SHIFT}, VK_TAB);
  } else if (Way == wyKey) {
    GridTest::PostQueuedKeys({{Word(VkKeyScanW(Ch) & 0xFF), {}}, {VK_TAB, {VK_SHIFT}}});
  } else {
    PostMessageW(GetFocus(), WM_CHAR, Ch, 1);
    GridTest::PostQueuedKeys({{VK_TAB, {VK_SHIFT}}});
  }
}

// The grid of the character tests: a masked time column ("kind", 12:30 or
// the time given in every record) left of a rich-text column ("right"),
// under a view or with AdvanceInsert (and a hidden column).
enum TSetting { stNone, stHiddenColumn, stHiddenRecord, stBoth, stAdvanceInsert };
const char* const kSettingNames[] = {"no view", "a hidden column", "a hidden record", "both",
                                     "AdvanceInsert and a hidden column"};
const TView kSettingViews[] = {vwNone, vwHiddenColumn, vwHiddenRecord, vwBoth, vwHiddenColumn};

struct TimeRichGrid : ViewGrid {
  TimeRichGrid(TSetting Setting, TEditorType LeftKind, const wchar_t* Time = L"12:30")
      : ViewGrid(edNormal, kSettingViews[Setting], Time) {
    grid->GetNavigation()->AdvanceInsert = Setting == stAdvanceInsert;
    grid->OnGetEditMask = [this](TObject*, Integer c, Integer, UnicodeString& m) {
      if (grid->GetCells(c, 0) == L"kind") m = L"99:99;1;_";
    };
    grid->OnGetEditorType = [this, LeftKind](TObject*, Integer c, Integer, TEditorType& e) {
      if (grid->GetCells(c, 0) == L"right") e = edRichEdit;
      if (grid->GetCells(c, 0) == L"left") e = LeftKind;
    };
  }
  UnicodeString Rich(Integer R) {
    TZuvRichEdit* re = grid->GetRichEdit();
    re->LoadCellText(Cell(L"right", R));
    return Trim(re->GetText());
  }
};

// A character that reaches the grid by any way opens the editor of the
// cell that is current when it arrives and stays there, and Shift+Tab
// ends that edit in its own record, whether the loop ran to empty between
// the two or Shift+Tab was queued right behind the character. An edit is
// open on another cell, opened by F2 (plain, masked, rich, a combo, a
// picker, a note) or by a '0' typed on another rich-text cell; a click on
// the rich-text cell of record R ends it; a character arrives; Shift+Tab.
// The rich text holds the character (validated once, one step of its own)
// and the masked time to its left (12:30, or empty) opens on what it held.
TEST(GridQuickTyping, ACharacterOnARichCellStaysThereWhenShiftTabEndsItsEdit) {
  const struct {
    const wchar_t* col;
    Integer record;
    TEditorType leftKind;
    bool typed;    // the edit opened by a typed '0', not F2
    Integer rich;  // the record whose rich-text cell is clicked
    const wchar_t* time;
  } opens[] = {{L"left", 3, edNormal, false, 2, L"12:30"},    {L"kind", 3, edNormal, false, 2, L"12:30"},
               {L"right", 3, edNormal, false, 2, L"12:30"},   {L"left", 3, edComboEdit, false, 2, L"12:30"},
               {L"left", 3, edDateEdit, false, 2, L"12:30"},  {L"left", 3, edMemoDropDown, false, 2, L"12:30"},
               {L"kind", 2, edNormal, false, 2, L"12:30"},    {L"right", 4, edNormal, true, 3, L"12:30"},
               {L"right", 4, edNormal, true, 3, L""}};
  for (const TSetting setting : {stNone, stHiddenColumn, stHiddenRecord, stBoth, stAdvanceInsert})
    for (const auto& o : opens)
      for (const TWay way : {wyPosted, wyKey, wyUniChar, wyPacket})
        for (const bool queued : {false, true}) {
          if (queued && way != wyPosted && way != wyKey) continue;
          const wchar_t ch = o.typed ? L'1' : L'a';
          SCOPED_TRACE(testing::Message() << kSettingNames[setting] << ", " << (o.typed ? "'0' typed on " : "F2 on ")
                                          << WideToUtf8(o.col) << " " << o.record << " (left kind " << int(o.leftKind)
                                          << "), rich " << o.rich << ", time \"" << WideToUtf8(o.time) << "\", '"
                                          << char(ch) << "' " << kWayNames[way]
                                          << (queued ? ", Shift+Tab queued behind" : ", the loop run, Shift+Tab"));
          TimeRichGrid g(setting, o.leftKind, o.time);
          g.Focus(o.col, o.record);
          if (o.typed)
            Key('0');
          else
            Key(VK_F2);
          ASSERT_TRUE(g.grid->EditMode);
          g.PostClick(L"right", o.rich);
          Pump();
          EXPECT_EQ(g.Shown(L"right", o.rich), g.Cur());
          const size_t seenBefore = g.seen.size();
          ArriveThenShiftTab(ch, way, queued);
          EXPECT_EQ(g.Shown(L"kind", o.rich), g.Cur());
          EXPECT_EQ(seenBefore + 1, g.seen.size()) << "validated once";
          ASSERT_TRUE(g.grid->EditMode);
          EXPECT_EQ(o.time, g.grid->GetInplaceEditor()->CellValue());
          Key(VK_ESCAPE);
          for (Integer r = 1; r < 5; ++r) EXPECT_EQ(o.time, g.Cell(L"kind", r)) << "record " << r;
          EXPECT_EQ(UnicodeString(1, ch), g.Rich(o.rich));
          if (o.typed)
            EXPECT_EQ(L"0", g.Rich(o.record));
          else
            EXPECT_EQ(g.start[1][size_t(o.record)], g.Cell(L"left", o.record));
          EXPECT_EQ(o.typed ? 2 : 1, g.UndoAll());
        }
}

// Characters sent by Way to the window that has the keys: one at a time,
// the loop run to empty after each (each goes to the window that has the
// keys by then), or all at once before the loop takes any, as an input
// method commits a text (all to the window that had the keys as it began;
// as keys, each goes where the keys are when the loop takes it).
void ArriveAll(const std::wstring& Text, TWay Way, bool AtOnce) {
  if (!AtOnce) {
    for (const wchar_t ch : Text) Arrive(ch, Way);
    return;
  }
  const HWND to = GetFocus();
  std::vector<GridTest::TQueuedKey> keys;
  for (const wchar_t ch : Text) {
    const LPARAM data = LPARAM(ch) << 16 | 1;
    switch (Way) {
      case wyPosted: PostMessageW(to, WM_CHAR, ch, 1); break;
      case wyKey: keys.push_back({Word(VkKeyScanW(ch) & 0xFF), {}}); break;
      case wyUniChar: PostMessageW(to, WM_UNICHAR, ch, 1); break;
      case wyPacket:
        PostMessageW(to, WM_KEYDOWN, VK_PACKET, data);
        PostMessageW(to, WM_KEYUP, VK_PACKET, data | (LPARAM(1) << 30) | (LPARAM(1) << 31));
        break;
    }
  }
  if (!keys.empty()) GridTest::PostQueuedKeys(keys);
  Pump();
}

// Characters that reach the masked time's or the rich text's cell by any
// way, one at a time or all at once: the first opens its editor on a new
// value, the others go into that editor (the masked one's through the
// mask), also those that reach the grid's window after the first opened
// an editor control there; Tab ends the edit with the whole value,
// validated once, one step.
TEST(GridQuickTyping, CharactersReachTheEditorTheFirstOpenedByEveryWay) {
  for (const bool rich : {false, true})
    for (const TSetting setting : {stNone, stHiddenColumn, stHiddenRecord, stBoth, stAdvanceInsert})
      for (const TWay way : {wyPosted, wyKey, wyUniChar, wyPacket})
        for (const bool atOnce : {false, true}) {
          SCOPED_TRACE(testing::Message() << (rich ? "rich text" : "masked time") << ", " << kSettingNames[setting]
                                          << ", '0945' " << kWayNames[way] << (atOnce ? ", all at once" : ""));
          TimeRichGrid g(setting, edNormal);
          const wchar_t* col = rich ? L"right" : L"kind";
          const UnicodeString value = rich ? L"0945" : L"09:45";
          g.Focus(col, 2);
          ArriveAll(L"0945", way, atOnce);
          ASSERT_TRUE(g.grid->EditMode);
          EXPECT_EQ(value, rich ? Trim(g.grid->EditRichEdit()->GetText()) : g.grid->GetInplaceEditor()->GetText());
          Key(VK_TAB);
          if (!rich) EXPECT_EQ(g.Shown(L"right", 2), g.Cur());
          ASSERT_EQ(1u, g.seen.size()) << "validated once";
          if (!rich) EXPECT_EQ(value, g.seen[0]);
          if (g.grid->EditMode) Key(VK_ESCAPE);
          EXPECT_EQ(value, rich ? g.Rich(2) : g.Cell(col, 2));
          EXPECT_EQ(1, g.UndoAll());
        }
}
