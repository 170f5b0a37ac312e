// The spin, date, date-and-time, edit-with-button and unit editors used as
// the grid's cell editors: opened by F2, driven by keys, clicks and the wheel
// posted through the message loop, and ended by the shared Enter, Esc, Tab
// and arrow protocol.
#include "edit_controls_util.h"

#include "editors/GridEditorsEx.h"
#include "grid/model/GridOptions.h"
#include "grid/model/GridSettings.h"
#include "common/LinkedEdit.h"
#include "grid/model/RichEditLink.h"
#include "grid/model/ZevIror.h"
#include "vcl/Clipbrd.h"
#include "vcl/DateUtils.h"
#include "vcl/Menus.h"

using namespace EditTest;

namespace {

// A focused grid on a shown form whose cells all ask for one editor kind.
struct EditorGrid {
  PinnedFormatSettings pin{GermanSettings()};
  ShownForm form{520, 400};
  TZorOdudazEviv* grid;
  TEditorType kind = edNormal;
  explicit EditorGrid(TEditorType k) : kind(k) {
    grid = new TZorOdudazEviv(form.get());
    grid->SetParent(form.get());
    grid->SetColCount(5);
    grid->SetRowCount(6);
    grid->SetBounds(0, 0, 480, 300);
    grid->SetOptions(grid->GetOptions() + TGridOptions{goEditing});
    grid->OnGetEditorType = [this](TObject*, Integer, Integer, TEditorType& e) { e = kind; };
    grid->SetFocus();
    Pump();
  }
  // Opens the editor on cell (c, r) holding Value, as F2 does.
  void Open(Integer c, Integer r, const UnicodeString& value) {
    // An editor the last key reopened on the next cell is closed first.
    if (grid->EditMode) Key(VK_ESCAPE);
    grid->SetCells(c, r, value);
    grid->FocusCell(c, r);
    Pump();
    PostKey(grid->Handle(), VK_F2);
  }
  HWND Focused() { return GetFocus(); }
  void Key(UINT vk) { PostKey(GetFocus(), vk); }
  void Type(const std::wstring& s) { PostChars(GetFocus(), s); }
  UnicodeString Cell(Integer c, Integer r) { return grid->GetCells(c, r); }
  TPoint Cur() { return TPoint(grid->GetColEx(), grid->GetRowEx()); }
  // Refuses every value with the text "bad".
  void RefuseBad() {
    grid->OnCellValidate = [](TObject*, Integer, Integer, UnicodeString& v, bool& ok) { ok = v.find(L"bad") == UnicodeString::npos && v != L"0"; };
  }
};

void CaretTo(HWND h, int pos) { SendMessageW(h, EM_SETSEL, WPARAM(pos), LPARAM(pos)); }

// Text put on the clipboard and pasted into h.
void Paste(HWND h, const UnicodeString& text) {
  Clipboard()->SetAsText(text);
  PostMessageW(h, WM_PASTE, 0, 0);
  Pump();
}

UnicodeString WindowText(HWND h) {
  wchar_t buf[256] = {};
  GetWindowTextW(h, buf, 256);
  return buf;
}

}  // namespace

// ---- the shared protocol, kind by kind ---------------------------------------------------

// Every editor: F2 opens it over the cell with the cell's value; Enter writes
// its value back and hands the focus to the grid; Esc leaves the cell as it
// was.
TEST(GridEditorsEx, EnterWritesBackAndEscKeepsTheCellForEveryKind) {
  struct Case {
    TEditorType kind;
    const wchar_t* value;  // the cell's value
    const wchar_t* typed;  // typed into the editor before Enter (nothing: "")
    const wchar_t* after;  // the cell after Enter
  };
  const Case cases[] = {
      {edSpinEdit, L"5", L"", L"5"},
      {edFloatSpinEdit, L"2,50", L"", L"2,50"},
      {edEditBtn, L"abc", L"x", L"abcx"},
      {edNumericEditBtn, L"12", L"3", L"123"},
      {edUnitEditBtn, L"12kg", L"", L"12kg"},
      {edDateEdit, L"15.03.2024", L"", L"15.03.2024"},
      {edDateTimeEdit, L"15.03.2024 10:30", L"", L"15.03.2024 10:30"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.kind));
    EditorGrid g(c.kind);
    if (c.kind == edUnitEditBtn) g.grid->UnitEditBtn->GetUnits()->Add(L"kg");
    g.Open(1, 1, c.value);
    ASSERT_TRUE(g.grid->EditMode);
    ASSERT_NE(g.Focused(), g.grid->Handle());
    if (*c.typed) {
      CaretTo(g.Focused(), 100);
      g.Type(c.typed);
    }
    g.Key(VK_RETURN);
    EXPECT_FALSE(g.grid->EditMode);
    EXPECT_EQ(g.Focused(), g.grid->Handle());
    EXPECT_EQ(g.Cell(1, 1), UnicodeString(c.after));

    g.Open(1, 2, c.value);
    ASSERT_TRUE(g.grid->EditMode);
    if (*c.typed) {
      CaretTo(g.Focused(), 100);
      g.Type(c.typed);
    }
    g.Key(VK_ESCAPE);
    EXPECT_FALSE(g.grid->EditMode);
    EXPECT_EQ(g.Cell(1, 2), UnicodeString(c.value));
  }
}

// A cell made read-only while its editor is open takes none of the typed
// text: Enter, Tab, a leaving arrow, a click on another cell or Esc close
// the editor and the cell keeps the text it had when the edit began, nothing
// is validated and the grid is not modified. The same edit without the
// switch writes, so each case shows a write that was stopped.
TEST(GridEditorsEx, ACellMadeReadOnlyWhileItsEditorIsOpenTakesNoText) {
  struct Kind {
    TEditorType kind;
    const wchar_t* value;
    const wchar_t *before, *after;  // typed before and after the switch
    bool arrowLeaves;               // Down ends the edit (it steps a spin)
  } kinds[] = {
      {edNormal, L"12", L"3", L"4", true},
      {edComboEdit, L"12", L"3", L"4", true},
      {edSpinEdit, L"12", L"3", L"4", false},
      {edEditBtn, L"12", L"3", L"4", true},
  };
  enum Way { wyNone, wyReadOnly, wyOnCanEditCell };
  const UINT ends[] = {VK_RETURN, VK_TAB, VK_DOWN, VK_LBUTTON, VK_ESCAPE};
  for (const Kind& k : kinds)
    for (UINT end : ends)
      for (Way way : {wyNone, wyReadOnly, wyOnCanEditCell}) {
        if (end == VK_DOWN && !k.arrowLeaves) continue;
        if (way == wyOnCanEditCell && end != VK_RETURN) continue;  // asked the same way as ReadOnly
        if (way == wyNone && end == VK_ESCAPE) continue;          // writes nothing anyway
        SCOPED_TRACE(testing::Message() << "kind " << int(k.kind) << ", end " << end << ", way " << int(way));
        EditorGrid g(k.kind);
        g.grid->SetOptions(g.grid->GetOptions() + TGridOptions{goTabs});
        int validations = 0;
        g.grid->OnCellValidate = [&](TObject*, Integer, Integer, UnicodeString&, bool&) { ++validations; };
        g.Open(1, 1, k.value);
        ASSERT_TRUE(g.grid->EditMode);
        CaretTo(g.Focused(), 100);
        g.Type(k.before);
        if (way == wyReadOnly) g.grid->SetReadOnly(1, 1, true);
        if (way == wyOnCanEditCell)
          g.grid->OnCanEditCell = [](TObject*, Integer r, Integer c, bool& can) { can = !(c == 1 && r == 1); };
        const UnicodeString atSwitch = g.Cell(1, 1);
        g.Type(k.after);
        if (way != wyNone) {
          EXPECT_EQ(g.Cell(1, 1), atSwitch) << "typing goes on in the editor only";
        }
        if (end == VK_LBUTTON) {
          const TRect r = g.grid->CellRect(3, 3);
          PostClickAt(g.grid->Handle(), (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
        } else {
          g.Key(end);
        }
        if (end != VK_TAB) {
          EXPECT_FALSE(g.grid->EditMode);  // Tab may open the next cell's editor
        }
        if (end != VK_RETURN && end != VK_ESCAPE) {
          EXPECT_NE(g.Cur(), TPoint(1, 1)) << "the move is not held up";
        }
        if (way == wyNone) {
          EXPECT_NE(g.Cell(1, 1), UnicodeString(k.value));
          continue;
        }
        EXPECT_EQ(g.Cell(1, 1), UnicodeString(k.value));
        EXPECT_EQ(validations, 0);
        EXPECT_FALSE(g.grid->FGridModified);
      }
}

// With goTabs, Tab commits and moves to the next cell; with AdvanceOnEnter
// and AdvanceAutoEdit, Enter moves on and opens the editor there at once.
TEST(GridEditorsEx, TabAndEnterMoveOnAndReopen) {
  for (TEditorType k : {edSpinEdit, edEditBtn, edDateEdit}) {
    SCOPED_TRACE(int(k));
    EditorGrid g(k);
    g.grid->SetOptions(g.grid->GetOptions() + TGridOptions{goTabs});
    const UnicodeString v = k == edDateEdit ? L"01.02.2024" : L"7";
    g.grid->SetCells(2, 1, v);
    g.Open(1, 1, v);
    g.Key(VK_TAB);
    EXPECT_EQ(g.Cur(), TPoint(2, 1));
    EXPECT_EQ(g.Cell(1, 1), v);

    g.grid->GetNavigation()->AdvanceOnEnter = true;
    g.grid->GetNavigation()->AdvanceAutoEdit = true;
    g.Open(1, 3, v);
    g.Key(VK_RETURN);
    EXPECT_EQ(g.Cell(1, 3), v);
    EXPECT_NE(g.Cur(), TPoint(1, 3));
    EXPECT_TRUE(g.grid->EditMode) << "the editor reopens on the next cell";
  }
}

// Up and Down commit the edit-with-button editor and move; PgUp ends it
// where it is.
TEST(GridEditorsEx, EditButtonArrowsCommitAndMove) {
  EditorGrid g(edEditBtn);
  g.Open(1, 2, L"a");
  CaretTo(g.Focused(), 1);
  g.Type(L"b");
  g.Key(VK_DOWN);
  EXPECT_FALSE(g.grid->EditMode);
  EXPECT_EQ(g.Cell(1, 2), L"ab");
  EXPECT_EQ(g.Cur(), TPoint(1, 3));
  g.Open(1, 3, L"c");
  g.Key(VK_PRIOR);
  EXPECT_FALSE(g.grid->EditMode);
  EXPECT_EQ(g.Cur(), TPoint(1, 3));
  EXPECT_EQ(g.Cell(1, 3), L"c");
}

// A value the grid's validation refuses keeps the editor open with the
// cell's text; Enter does not move on.
TEST(GridEditorsEx, ARefusedValueKeepsTheEditorOpen) {
  {
    EditorGrid g(edEditBtn);
    g.RefuseBad();
    g.Open(1, 1, L"ok");
    g.Type(L"bad");
    g.Key(VK_RETURN);
    EXPECT_TRUE(g.grid->EditMode);
    EXPECT_EQ(g.Cell(1, 1), L"ok");
    EXPECT_EQ(g.Cur(), TPoint(1, 1));
  }
  {
    EditorGrid g(edSpinEdit);
    g.RefuseBad();
    g.Open(1, 1, L"4");
    SendMessageW(g.Focused(), WM_SETTEXT, 0, LPARAM(L"0"));
    g.Key(VK_RETURN);
    EXPECT_TRUE(g.grid->EditMode);
    EXPECT_EQ(WindowText(g.Focused()), L"4") << "the spin shows the cell's text again";
    EXPECT_EQ(g.Cell(1, 1), L"4");
  }
}

// ---- spin editor -------------------------------------------------------------------------

// Keys, buttons and the wheel step the value within 0..100 and never end the
// edit; Home and End jump to the limits and report it.
TEST(GridEditorsEx, SpinStepsWithinItsLimits) {
  EditorGrid g(edSpinEdit);
  std::vector<std::pair<int, bool>> clicks;
  g.grid->OnSpinClick = [&](TObject* s, Integer, Integer, Integer v, bool up) {
    EXPECT_EQ(s, g.grid);
    clicks.push_back({v, up});
  };
  g.Open(1, 1, L"98");
  TGridSpin* spin = g.grid->EditSpin();
  g.Key(VK_UP);
  g.Key(VK_UP);
  g.Key(VK_UP);
  EXPECT_EQ(spin->GetValue(), 100);
  EXPECT_TRUE(g.grid->EditMode);
  g.Key(VK_PRIOR);
  EXPECT_EQ(spin->GetValue(), 100);
  PostWheel(spin->Handle(), -2);
  EXPECT_EQ(spin->GetValue(), 98);
  TRazSpinButton* b = spin->GetButton();
  PostClick(b->Handle(), b->GetWidth() / 2, b->GetHeight() - 3);
  EXPECT_EQ(spin->GetValue(), 97);
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0], std::make_pair(97, false));
  g.Key(VK_END);
  EXPECT_EQ(spin->GetValue(), 0);
  g.Key(VK_HOME);
  EXPECT_EQ(spin->GetValue(), 100);
  ASSERT_EQ(clicks.size(), 3u);
  EXPECT_EQ(clicks[1], std::make_pair(0, false));
  EXPECT_EQ(clicks[2], std::make_pair(100, true));
  EXPECT_TRUE(g.grid->EditMode);
  g.Key(VK_RETURN);
  EXPECT_EQ(g.Cell(1, 1), L"100");
}

// A value typed beyond the maximum is clamped before it is validated.
TEST(GridEditorsEx, SpinClampsATypedValueOnEnter) {
  EditorGrid g(edSpinEdit);
  UnicodeString validated;
  g.grid->OnCellValidate = [&](TObject*, Integer, Integer, UnicodeString& v, bool&) { validated = v; };
  g.Open(1, 1, L"3");
  SendMessageW(g.Focused(), EM_SETSEL, 0, -1);
  g.Type(L"250");
  g.Key(VK_RETURN);
  EXPECT_EQ(validated, L"100");
  EXPECT_EQ(g.Cell(1, 1), L"100");
}

// A year step from 29 February lands on 28 February, also in the grid's
// date spin.
TEST(GridEditorsEx, DateSpinYearStepFrom29FebruaryLandsOn28February) {
  EditorGrid g(edDateSpinEdit);
  g.Open(1, 1, L"29.02.2024");
  ASSERT_EQ(WindowText(g.Focused()), L"29.02.2024");
  CaretTo(g.Focused(), 8);
  g.Key(VK_UP);
  EXPECT_EQ(WindowText(g.Focused()), L"28.02.2025");
  EXPECT_TRUE(g.grid->EditMode);
  g.Key(VK_RETURN);
  EXPECT_EQ(g.Cell(1, 1), L"28.02.2025");
}

// ---- edit-with-button editor -------------------------------------------------------------

// The button hands the text to OnEllipsClick; with StopEditAfterClick the
// result is written and the edit ends.
TEST(GridEditorsEx, EditButtonClickRunsTheEllipsisHandler) {
  EditorGrid g(edEditBtn);
  g.grid->OnEllipsClick = [](TObject*, Integer c, Integer r, UnicodeString& s) {
    s = s + L"!" + IntToStr(c) + IntToStr(r);
  };
  g.grid->EditBtn->StopEditAfterClick = true;
  g.Open(2, 3, L"go");
  TRazEditButton* b = g.grid->EditBtn->GetButton();
  PostClick(b->Handle(), b->GetWidth() / 2, b->GetHeight() / 2);
  EXPECT_FALSE(g.grid->EditMode);
  EXPECT_EQ(g.Cell(2, 3), L"go!23");
}

// The numeric and float kinds filter typed characters; paste is not filtered.
TEST(GridEditorsEx, EditButtonCharacterFilters) {
  struct Case {
    TEditorType kind;
    const wchar_t* start;
    int caret, selLen;
    const wchar_t* typed;
    const wchar_t* result;
    int beeps;
  };
  const Case cases[] = {
      {edNumericEditBtn, L"", 0, 0, L"-12", L"-12", 0},
      {edNumericEditBtn, L"-12", 3, 0, L"-", L"-12", 1},
      {edNumericEditBtn, L"12", 2, 0, L"-a,", L"12", 3},
      {edFloatEditBtn, L"1,5", 3, 0, L",", L"1,5", 0},
      {edFloatEditBtn, L"1,5", 1, 1, L",", L"1,5", 0},   // the selected comma is replaced
      {edFloatEditBtn, L"15", 2, 0, L".", L"15", 0},     // the thousand separator, silently
      {edFloatEditBtn, L"15", 2, 0, L"-", L"15", 1},
      {edFloatEditBtn, L"", 0, 0, L"-2,5", L"-2,5", 0},
      {edEditBtn, L"", 0, 0, L"a-,.", L"a-,.", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.kind) << " " << UnicodeString(c.start) << "+" << UnicodeString(c.typed));
    EditorGrid g(c.kind);
    g.Open(1, 1, c.start);
    BeepCounter beeps;
    SendMessageW(g.Focused(), EM_SETSEL, WPARAM(c.caret), LPARAM(c.caret + c.selLen));
    g.Type(c.typed);
    EXPECT_EQ(WindowText(g.Focused()), UnicodeString(c.result));
    EXPECT_EQ(beeps.count, c.beeps);
  }
  EditorGrid g(edNumericEditBtn);
  g.Open(1, 1, L"1");
  CaretTo(g.Focused(), 1);
  Paste(g.Focused(), L"x\r\n");
  EXPECT_EQ(WindowText(g.Focused()), L"1x") << "a final line break goes, the rest is pasted unfiltered";
  Paste(g.Focused(), L"a\r\nb");
  EXPECT_EQ(WindowText(g.Focused()), L"1xa\r\nb");
}

// Typing completes from the grid's lookup list; Backspace then removes the
// completion without completing again.
TEST(GridEditorsEx, EditButtonCompletesFromTheLookupList) {
  EditorGrid g(edEditBtn);
  g.grid->Lookup = true;
  g.grid->GetLookupItems()->Add(L"Berlin");
  g.Open(1, 1, L"");
  g.Type(L"b");
  g.Type(L"e");
  PostMessageW(g.Focused(), WM_KEYUP, 'E', LPARAM(0xC0000001));
  Pump();
  EXPECT_EQ(WindowText(g.Focused()), L"berlin");
  DWORD s = 0, e = 0;
  SendMessageW(g.Focused(), EM_GETSEL, WPARAM(&s), LPARAM(&e));
  EXPECT_EQ(s, 2u);
  EXPECT_EQ(e, 6u);
  g.Key(VK_BACK);
  EXPECT_EQ(WindowText(g.Focused()), L"be");
}

// With CursorWalkEditor, Right at the end of the text leaves to the next cell
// and Left pressed at the start leaves to the previous one.
TEST(GridEditorsEx, EditButtonWalksOutOfTheTextWithTheArrows) {
  EditorGrid g(edEditBtn);
  g.grid->GetNavigation()->CursorWalkEditor = true;
  g.Open(2, 1, L"ab");
  ASSERT_EQ(g.Focused(), g.grid->EditBtn->Handle());
  CaretTo(g.Focused(), 2);
  g.Key(VK_RIGHT);
  EXPECT_EQ(g.Cur(), TPoint(3, 1));
  EXPECT_EQ(g.Cell(2, 1), L"ab");
  g.Key(VK_ESCAPE);
  g.Open(2, 2, L"ab");
  ASSERT_EQ(g.Focused(), g.grid->EditBtn->Handle());
  CaretTo(g.Focused(), 1);
  g.Key(VK_LEFT);
  EXPECT_EQ(g.Cur(), TPoint(2, 2)) << "the press that brings the caret to 0 stays";
  g.Key(VK_LEFT);
  EXPECT_EQ(g.Cur(), TPoint(1, 2));
}

// ---- unit editor -------------------------------------------------------------------------

// The value splits into number and unit; choosing a unit from the button's
// menu writes the new unit; a value with no known unit is kept whole.
TEST(GridEditorsEx, UnitEditorSplitsChoosesAndKeepsUnknownUnits) {
  EditorGrid g(edUnitEditBtn);
  TGridUnitEditBtn* u = g.grid->UnitEditBtn;
  u->GetUnits()->Add(L"kg");
  u->GetUnits()->Add(L"g");
  UnicodeString changed;
  g.grid->OnUnitChanged = [&](TObject*, Integer c, Integer r, const UnicodeString& n) {
    changed = n + IntToStr(c) + IntToStr(r);
  };
  g.Open(1, 1, L"12kg");
  EXPECT_EQ(u->GetText(), L"12");
  EXPECT_EQ(u->GetUnitID(), L"kg");
  auto saved = TrackPopupMenuFunc;
  TrackPopupMenuFunc = [](HMENU, UINT, Integer, Integer, HWND) -> UINT { return 2; };
  TRazEditButton* b = u->GetButton();
  PostClick(b->Handle(), b->GetWidth() / 2, b->GetHeight() / 2);
  TrackPopupMenuFunc = saved;
  EXPECT_EQ(changed, L"g11");
  g.Key(VK_RETURN);
  EXPECT_EQ(g.Cell(1, 1), L"12g");

  g.Open(1, 2, L"12");
  EXPECT_EQ(u->GetText(), L"12");
  EXPECT_EQ(u->GetUnitID(), L"");
  g.Key(VK_RETURN);
  EXPECT_EQ(g.Cell(1, 2), L"12") << "a value without a known unit is not emptied";
}

// Esc shows the cell's whole text with no unit and writes the old value
// back; a refused Enter shows the cell's text again.
TEST(GridEditorsEx, UnitEditorEscAndRefusal) {
  EditorGrid g(edUnitEditBtn);
  g.grid->UnitEditBtn->GetUnits()->Add(L"kg");
  g.RefuseBad();
  g.Open(1, 1, L"5kg");
  SendMessageW(g.Focused(), EM_SETSEL, 0, -1);
  g.Type(L"bad");
  g.Key(VK_RETURN);
  EXPECT_TRUE(g.grid->EditMode);
  EXPECT_EQ(g.grid->UnitEditBtn->GetTextAndUnit(), L"5kg");
  g.Type(L"7");
  g.Key(VK_ESCAPE);
  EXPECT_FALSE(g.grid->EditMode);
  EXPECT_EQ(g.Cell(1, 1), L"5kg");
}

// ---- date editors ------------------------------------------------------------------------

// Digits typed into the date picker move on to the next field as soon as the
// field's value changed; after the year the picker stays there. Up and Down
// change the field and keep editing.
TEST(GridEditorsEx, DatePickerTypesDigitsWithAutoTab) {
  EditorGrid g(edDateEdit);
  g.Open(1, 1, L"01.01.2024");
  TGridDatePicker* d = g.grid->EditDate();
  d->SetFormat(L"dd.MM.yyyy");
  // A click selects the day field.
  PostClick(d->Handle(), 6, d->GetHeight() / 2);
  g.Type(L"15");
  g.Type(L"03");
  EXPECT_EQ(d->GetDate(), EncodeDate(2024, 3, 15));
  g.Key(VK_UP);  // now in the year
  EXPECT_TRUE(g.grid->EditMode);
  EXPECT_EQ(d->GetDate(), EncodeDate(2025, 3, 15));
  g.Type(L"2031");
  g.Key(VK_UP);  // the picker stayed on the year
  EXPECT_EQ(d->GetDate(), EncodeDate(2032, 3, 15));
  g.Key(VK_RETURN);
  EXPECT_FALSE(g.grid->EditMode);
  EXPECT_EQ(g.Cell(1, 1), L"15.03.2032");
}

// The date editor hides the picker's 3D edge under a frame in the window
// colour; its calendar drops down with the grid's week-number and today
// settings.
TEST(GridEditorsEx, DatePickerFrameHidesThe3DEdge) {
  EditorGrid g(edDateEdit);
  TGridDatePicker* d = g.grid->EditDate();
  g.Open(1, 1, L"15.03.2024");
  ASSERT_TRUE(IsWindowVisible(d->Handle()));
  RepaintNow(d);
  const int mid = d->GetHeight() / 2;
  for (int x : {0, 1}) EXPECT_EQ(WindowPixel(d->Handle(), x, mid), Rgb(clWindow)) << x;
}

TEST(GridEditorsEx, DatePickerCalendarTakesTheGridsStyle) {
  EditorGrid g(edDateEdit);
  TGridDatePicker* d = g.grid->EditDate();
  d->Weeknumbers = true;
  d->ShowToday = false;
  int drops = 0;
  g.grid->OnDatePickerDropDown = [&](TObject*, Integer, Integer) { ++drops; };
  g.Open(1, 1, L"15.03.2024");
  // A click on the drop button opens the calendar.
  PostClick(d->Handle(), d->GetWidth() - 6, d->GetHeight() / 2);
  ASSERT_TRUE(d->GetDroppedDown());
  EXPECT_EQ(drops, 1);
  const LONG_PTR style = GetWindowLongPtrW(d->GetCalendarHandle(), GWL_STYLE);
  EXPECT_TRUE(style & MCS_WEEKNUMBERS);
  EXPECT_TRUE(style & MCS_NOTODAY);
  EXPECT_FALSE(style & MCS_NOTODAYCIRCLE);
}

// With DirectDateDrop the calendar drops as the editor opens.
TEST(GridEditorsEx, DatePickerDropsAtOnceWithDirectDateDrop) {
  EditorGrid g(edDateEdit);
  g.grid->GetMouseActions()->DirectDateDrop = true;
  g.Open(1, 2, L"16.03.2024");
  EXPECT_TRUE(g.grid->EditDate()->GetDroppedDown());
}

// A date outside the picker's range opens at the bound itself, one on a
// bound opens unchanged, so that opening and leaving never changes the cell.
TEST(GridEditorsEx, DatePickerOpensADateOutsideItsRangeAtTheBound) {
  EditorGrid g(edDateEdit);
  TGridDatePicker* d = g.grid->EditDate();
  d->SetMinDate(EncodeDate(2024, 1, 1));
  d->SetMaxDate(EncodeDate(2024, 12, 31));
  const struct {
    const wchar_t* cell;
    const wchar_t* opens;
  } cases[] = {{L"15.03.2030", L"31.12.2024"}, {L"05.05.2000", L"01.01.2024"},
               {L"01.01.2024", L"01.01.2024"}, {L"31.12.2024", L"31.12.2024"}};
  Integer row = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(UnicodeString(c.cell));
    g.Open(1, row, c.cell);
    EXPECT_EQ(DateToStr(d->GetDate()), UnicodeString(c.opens));
    // Enter without a change leaves the cell's text as it was.
    g.Key(VK_RETURN);
    EXPECT_EQ(g.Cell(1, row), UnicodeString(c.cell));
    ++row;
  }
}

// The time kind opens on the cell's time and writes the time back; a text
// that is no time opens at the present moment without an error.
TEST(GridEditorsEx, TimePickerWritesTheTime) {
  EditorGrid g(edTimeEdit);
  g.Open(1, 1, L"10:20:30");
  TGridDatePicker* d = g.grid->EditDate();
  EXPECT_EQ(d->GetKind(), dtkTime);
  EXPECT_EQ(TimeToStr(d->GetTime()), L"10:20:30");
  g.Key(VK_RETURN);
  EXPECT_EQ(g.Cell(1, 1), L"10:20:30");
  g.Open(1, 2, L"kein Datum");
  EXPECT_TRUE(g.grid->EditMode);
  g.Key(VK_ESCAPE);
  EXPECT_FALSE(g.grid->EditMode);
}

// The date-and-time editor: Tab in the time part leaves to the next cell and
// writes date and time; Esc puts the opening value back.
TEST(GridEditorsEx, DateTimePickerLeavesFromItsTimePart) {
  EditorGrid g(edDateTimeEdit);
  g.grid->SetOptions(g.grid->GetOptions() + TGridOptions{goTabs});
  g.Open(1, 1, L"15.03.2024 10:30");
  TGridDateTimePicker* d = g.grid->EditDateTime();
  ASSERT_NE(d->GetTimePicker(), nullptr);
  d->GetTimePicker()->SetFocus();
  Pump();
  g.Key(VK_TAB);
  EXPECT_EQ(g.Cur(), TPoint(2, 1));
  EXPECT_EQ(g.Cell(1, 1), L"15.03.2024 10:30");

  // Esc puts the opening value back, and the cell keeps its own text (the
  // editor's format has no seconds).
  g.Open(1, 2, L"15.03.2024 10:30:45");
  d->SetDateTimeEx(EncodeDate(2020, 1, 1));
  g.Key(VK_ESCAPE);
  EXPECT_FALSE(g.grid->EditMode);
  EXPECT_EQ(g.Cell(1, 2), L"15.03.2024 10:30:45");

  // Shift+Tab in the date part leaves backwards, also without goTabs.
  g.grid->SetOptions(g.grid->GetOptions() - TGridOptions{goTabs});
  g.Open(2, 3, L"16.03.2024 11:45");
  ASSERT_EQ(g.Focused(), d->Handle());
  {
    KeyStateScope shift({VK_SHIFT});
    g.Key(VK_TAB);
  }
  EXPECT_EQ(g.Cur(), TPoint(1, 3));
  EXPECT_EQ(g.Cell(2, 3), L"16.03.2024 11:45");
}

// The date-and-time editor writes its value once more after Tab from its
// time part has closed it; a cell made read-only meanwhile keeps its text.
TEST(GridEditorsEx, DateTimePickerLeavingByTabWritesNothingIntoAReadOnlyCell) {
  for (bool readOnly : {false, true}) {
    SCOPED_TRACE(readOnly);
    EditorGrid g(edDateTimeEdit);
    g.grid->SetOptions(g.grid->GetOptions() + TGridOptions{goTabs});
    g.Open(1, 1, L"15.03.2024 10:30");
    TGridDateTimePicker* d = g.grid->EditDateTime();
    g.Key(VK_UP);
    ASSERT_NE(d->EditorValue(), L"15.03.2024 10:30");
    if (readOnly) g.grid->SetReadOnly(1, 1, true);
    d->GetTimePicker()->SetFocus();
    Pump();
    g.Key(VK_TAB);
    EXPECT_EQ(g.Cur(), TPoint(2, 1));
    EXPECT_EQ(g.Cell(1, 1) == L"15.03.2024 10:30", readOnly);
  }
}

// ---- every editor kind ------------------------------------------------------------------

namespace {

// The plain text of an RTF (or plain) cell text.
UnicodeString PlainOf(TZorOdudazEviv* g, Integer c, Integer r) {
  g->CellToRich(c, r, g->GetRichEdit());
  return Trim(g->GetRichEdit()->GetText());
}

enum TOpens {
  opControl,  // an editor window over the cell takes the focus
  opRefused   // no editing at all
};

}  // namespace

// Each kind of TEditorType as F2 opens it: an editor over the cell (or the
// refusal its kind stands for), a value typed or keyed into it, written
// back by Enter, and the cell left as it was by Esc. A kind that silently
// opens nothing fails here.
TEST(GridEditorsEx, EveryEditorKindOpensWritesBackOnEnterAndKeepsTheCellOnEsc) {
  const UnicodeString kShown = L"<shown>";  // the text the editor shows before Enter
  struct Case {
    TEditorType kind;
    TOpens opens;
    const wchar_t* value;  // the cell's value
    const wchar_t* typed;  // typed at the end of the editor's text ("" nothing)
    WPARAM key;            // then a key pressed in the editor (0 none)
    UnicodeString after;   // the cell after Enter
    WPARAM commit = VK_RETURN;  // the key that commits (a button takes no Enter)
  };
  const Case cases[] = {
      {edNormal, opControl, L"abc", L"x", 0, L"abcx"},
      {edSpinEdit, opControl, L"5", L"3", 0, L"53"},
      {edComboEdit, opControl, L"abc", L"x", 0, L"abcx"},
      {edComboList, opControl, L"one", L"", VK_DOWN, L"two"},
      {edEditBtn, opControl, L"abc", L"x", 0, L"abcx"},
      {edCheckBox, opControl, L"abc", L"", VK_SPACE, L"abc"},  // writes nothing
      {edDateEdit, opControl, L"15.03.2024", L"", 0, L"15.03.2024"},
      {edDateEditUpDown, opControl, L"15.03.2024", L"", 0, L"15.03.2024"},
      {edTimeEdit, opControl, L"10:30:00", L"", 0, L"10:30:00"},
      {edButton, opControl, L"abc", L"", 0, L"abc", VK_DOWN},  // writes nothing
      {edDataCheckBox, opRefused, L"abc", L"", 0, L"abc"},  // a data check box is clicked
      {edNumeric, opControl, L"12", L"3", 0, L"123"},
      {edPositiveNumeric, opControl, L"12", L"3", 0, L"123"},
      {edFloat, opControl, L"1,5", L"2", 0, L"1,52"},
      {edCapital, opControl, L"Abc", L"x", 0, L"AbcX"},
      {edMixedCase, opControl, L"Abc", L"x", 0, kShown},
      {edPassword, opControl, L"abc", L"x", 0, L"abcx"},
      {edUnitEditBtn, opControl, L"12kg", L"", 0, L"12kg"},
      {edLowerCase, opControl, L"abc", L"X", 0, L"abcx"},
      {edUpperCase, opControl, L"ABC", L"x", 0, L"ABCX"},
      {edFloatSpinEdit, opControl, L"2,50", L"", 0, L"2,50"},
      {edTimeSpinEdit, opControl, L"10:30", L"", 0, L"10:30"},  // untouched: the cell as it was
      {edDateSpinEdit, opControl, L"15.03.2024", L"", 0, L"15.03.2024"},
      {edNumericEditBtn, opControl, L"12", L"3", 0, L"123"},
      {edFloatEditBtn, opControl, L"1,5", L"2", 0, L"1,52"},
      {edCustom, opControl, L"abc", L"x", 0, L"abcx"},
      {edRichEdit, opControl, L"abc", L"x", 0, L"abcx"},  // checked by its plain text
      {edNone, opRefused, L"abc", L"", 0, L"abc"},
      {edDateTimeEdit, opControl, L"15.03.2024 10:30", L"", 0, L"15.03.2024 10:30"},
      {edValidChars, opControl, L"abc", L"x", 0, L"abcx"},
      {edTrackbarDropDown, opControl, L"3", L"5", 0, kShown},
      {edMemoDropDown, opControl, L"abc", L"x", 0, L"abcx"},
      {edCalculatorDropDown, opControl, L"3", L"5", 0, L"3"},  // the closed calculator takes no digit: untouched
      {edTimePickerDropDown, opControl, L"10:30", L"", 0, L"10:30"},  // untouched: the cell as it was
      {edDetailDropDown, opControl, L"abc", L"x", 0, L"abcx"},
      {edGridDropDown, opControl, L"abc", L"x", 0, L"abcx"},
      {edColorPickerDropDown, opControl, L"abc", L"", 0, L"abc"},  // untouched: no colour's name
      {edImagePickerDropDown, opControl, L"abc", L"", 0, L"abc"},  // not an image cell: writes nothing
      {edZevIrorDropDown, opControl, L"abc", L"x", 0, L"abcx"},
      {edControlDropDown, opControl, L"abc", L"x", 0, L"abcx"},
      {edPositiveFloat, opControl, L"1,5", L"2", 0, L"1,52"},
      {edNumericUnitEditBtn, opControl, L"12kg", L"", 0, L"12kg"},
      {edFloatUnitEditBtn, opControl, L"1,5kg", L"", 0, L"1,5kg"},
      {edMaskEditBtn, opControl, L"abc", L"x", 0, L"abcx"},
  };
  ASSERT_EQ(std::size(cases), size_t(EditorTypeCount));
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.kind));
    EditorGrid g(c.kind);
    g.grid->SetEditLink(new TLinkedEdit(g.form.get()));
    g.grid->ValidChars = L"abcx";
    g.grid->EditCombo->GetItems()->Clear();
    for (const wchar_t* s : {L"one", L"two", L"three"}) g.grid->EditCombo->GetItems()->Add(s);
    g.grid->UnitEditBtn->GetUnits()->Add(L"kg");
    if (c.kind == edDataCheckBox)
      for (Integer r : {1, 2}) g.grid->AddCheckBox(1, r, false, true);

    // Opens, takes the value; the key that ends the edit decides.
    auto edit = [&](Integer row, UINT endKey) -> UnicodeString {
      g.Open(1, row, c.value);
      const bool open = g.grid->EditMode && g.Focused() != g.grid->Handle();
      switch (c.opens) {
        case opControl: {
          EXPECT_TRUE(open) << "no editor opened";
          if (!open) return UnicodeString();
          const HWND ed = g.Focused();
          EXPECT_TRUE(IsWindowVisible(ed));
          RECT er{};
          GetWindowRect(ed, &er);
          MapWindowPoints(HWND_DESKTOP, g.grid->Handle(), reinterpret_cast<POINT*>(&er), 2);
          const TRect cell = g.grid->CellRect(1, row);
          EXPECT_TRUE(er.left >= cell.Left - 1 && er.top >= cell.Top - 1 && er.left < cell.Right && er.top < cell.Bottom)
              << "the editor lies over the cell";
          break;
        }
        case opRefused:
          EXPECT_FALSE(g.grid->EditMode);
          EXPECT_EQ(g.Focused(), g.grid->Handle());
          return UnicodeString();
      }
      if (*c.typed) {
        CaretTo(g.Focused(), 100);
        g.Type(c.typed);
      }
      if (c.key) g.Key(c.key);
      const UnicodeString shown = WindowText(g.Focused());
      g.Key(endKey);
      EXPECT_FALSE(g.grid->EditMode);
      EXPECT_EQ(g.Focused(), g.grid->Handle());
      return shown;
    };

    const UnicodeString shown = edit(1, c.commit);
    if (c.opens == opControl) {
      const UnicodeString want = c.after == kShown ? shown : c.after;
      if (c.kind == edRichEdit)
        EXPECT_EQ(PlainOf(g.grid, 1, 1), want);
      else
        EXPECT_EQ(g.Cell(1, 1), want);
    }
    edit(2, VK_ESCAPE);
    EXPECT_EQ(g.Cell(1, 2), UnicodeString(c.value)) << "Esc keeps the cell";
    if (g.grid->EditMode) g.grid->HideInplaceEdit();
    g.grid->SetEditLink(nullptr);
  }
}

// ---- the always-visible spin buttons ----------------------------------------------------

// A press on the always-visible spin buttons of the current cell opens the
// spin editor stepped once, up in the upper half (its middle pixel
// included), down in the lower; 18 px from the right edge is beside the
// buttons and opens it unstepped.
TEST(GridEditorsEx, AlwaysVisibleSpinButtonsOpenTheEditStepped) {
  struct Case {
    int fromRight;  // the press's distance from the cell's right edge
    int y;          // 0 top, 1 middle pixel, 2 just below the middle
    const wchar_t* value;
    const char* event;  // the spin event fired ("" none)
  } cases[] = {
      {17, 0, L"6", "up 6"}, {17, 1, L"6", "up 6"}, {17, 2, L"4", "down 4"}, {3, 2, L"4", "down 4"}, {18, 0, L"5", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fromRight << " " << c.y);
    EditorGrid g(edSpinEdit);
    g.grid->GetControlLook()->SetSpinButtonsAlwaysVisible(true);
    std::string event;
    g.grid->OnSpinClick = [&](TObject*, Integer, Integer, Integer v, bool up) {
      event += (up ? "up " : "down ") + std::to_string(v);
    };
    g.grid->SetCells(1, 1, L"5");
    g.grid->FocusCell(1, 1);
    Pump();
    const TRect r = g.grid->CellRect(1, 1);
    const int mid = r.Top + (r.Bottom - r.Top) / 2;
    PostClick(g.grid->Handle(), r.Right - c.fromRight, c.y == 0 ? r.Top + 2 : c.y == 1 ? mid : mid + 1);
    ASSERT_TRUE(g.grid->EditMode);
    ASSERT_EQ(g.Focused(), g.grid->EditSpin()->Handle());
    EXPECT_EQ(g.grid->EditSpin()->GetText(), c.value);
    EXPECT_EQ(event, c.event);
    g.Key(VK_RETURN);
    EXPECT_EQ(g.Cell(1, 1), c.value);
  }
}

// A press on the spin buttons of another cell only makes that cell current;
// the press is spent, and a later F2 opens the editor unstepped.
TEST(GridEditorsEx, ASpinButtonPressThatOpensNothingDoesNotStepALaterEdit) {
  EditorGrid g(edSpinEdit);
  g.grid->GetControlLook()->SetSpinButtonsAlwaysVisible(true);
  g.grid->SetCells(2, 2, L"5");
  g.grid->FocusCell(1, 1);
  Pump();
  const TRect r = g.grid->CellRect(2, 2);
  PostClick(g.grid->Handle(), r.Right - 5, r.Top + 2);
  ASSERT_EQ(g.Cur(), TPoint(2, 2));
  if (g.grid->EditMode) g.Key(VK_ESCAPE);
  EXPECT_EQ(g.Cell(2, 2), L"5");
  PostKey(g.grid->Handle(), VK_F2);
  ASSERT_TRUE(g.grid->EditMode);
  EXPECT_EQ(g.grid->EditSpin()->GetText(), L"5");
  g.Key(VK_ESCAPE);
}

// With AllowEmptyValue a spin emptied by the user empties the cell; without
// it the blank spin writes its value.
TEST(GridEditorsEx, SpinAllowEmptyValueWritesAnEmptyCell) {
  struct Case {
    TEditorType kind;
    bool allowEmpty;
    const wchar_t* value;
    const wchar_t* after;
  } cases[] = {
      {edSpinEdit, true, L"5", L""},          {edSpinEdit, false, L"5", L"0"},
      {edFloatSpinEdit, true, L"2,5", L""},   {edTimeSpinEdit, true, L"10:30", L""},
      {edDateSpinEdit, true, L"15.03.2024", L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.kind) << " " << c.allowEmpty);
    EditorGrid g(c.kind);
    g.grid->EditSpin()->SetAllowEmptyValue(c.allowEmpty);
    g.Open(1, 1, c.value);
    ASSERT_EQ(g.Focused(), g.grid->EditSpin()->Handle());
    SendMessageW(g.Focused(), EM_SETSEL, 0, -1);
    g.Key(VK_DELETE);
    g.Key(VK_RETURN);
    EXPECT_FALSE(g.grid->EditMode);
    EXPECT_EQ(g.Cell(1, 1), c.after);
  }
}
