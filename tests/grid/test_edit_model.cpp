// The model of the editing path (see EditModel.h): a fixed seed here; a long
// run by hand with PT_MODEL_SEED and PT_MODEL_KEYS set, e.g.
//   PT_MODEL_SEED=100 PT_MODEL_KEYS=20000 scripts/dev-test.sh grid_tests --gtest_filter='EditModel.*'
// (a failure prints its sequence shrunk to a pasteable reproduction).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <sstream>

#include "EditModel.h"
#include "common/PinnedSettings.h"
#include "dropdowns/GridDropDowns.h"
#include "editors/GridEditorsEx.h"
#include "editors/ZuvInplaceEdit.h"
#include "grid/model/CellGraphic.h"
#include "grid/model/GridOptions.h"
#include "grid/model/UndoRedo.h"
#include "grid_test_util.h"
#include "vcl/DateUtils.h"

namespace EditModel {
namespace {

using ControlsTest::Pump;

const char* const kKeyNames[] = {"arrow", "tab",   "click", "header", "f2",    "f4",   "altdown", "char",
                                 "back",  "delete", "enter", "esc",    "space", "undo", "redo", "merge"};
const wchar_t kChars[] = {L'1', L'9', L'x', L'!', L' '};

// What a column edits with, and how the model reads what its editor shows.
enum TCat {
  catPlain,
  catNumeric,
  catMask,
  catSpin,
  catComboList,
  catComboEdit,
  catEditBtn,
  catDate,
  catTime,
  catCalc,
  catColour,
  catMemo,
  catMulti,
  catGridDropDown,
  catCheck,
  catRadio,
  catCount
};
struct TColumn {
  TCat cat;
  TEditorType kind;
  const char* name;
  const wchar_t* texts[3];
};
const TColumn kColumns[catCount] = {
    {catPlain, edNormal, "plain", {L"a", L"", L"b c"}},
    {catNumeric, edNumeric, "numeric", {L"12", L"", L"-3"}},
    {catMask, edNormal, "mask", {L"12:30", L"", L"07:05"}},
    {catSpin, edSpinEdit, "spin", {L"5", L"07", L""}},
    {catComboList, edComboList, "combolist", {L"one", L"two", L"x"}},
    {catComboEdit, edComboEdit, "comboedit", {L"one", L"", L"zz"}},
    {catEditBtn, edEditBtn, "editbtn", {L"e1", L"", L"e 3"}},
    {catDate, edDateEdit, "date", {L"15.03.2024", L"", L"01.01.2020"}},
    {catTime, edTimeEdit, "time", {L"10:30:00", L"", L"23:59:00"}},
    {catCalc, edCalculatorDropDown, "calculator", {L"7", L"", L"1,5"}},
    {catColour, edColorPickerDropDown, "colour", {L"Orange", L"", L"Red"}},
    {catMemo, edMemoDropDown, "memo", {L"first\r\nsecond", L"", L"one line"}},
    {catMulti, edGridDropDown, "multicolumn", {L"L-101", L"", L"L-201"}},
    {catGridDropDown, edZevIrorDropDown, "griddropdown", {L"L-101", L"", L"x"}},
    {catCheck, edDataCheckBox, "check", {L"Y", L"N", L"Y"}},
    {catRadio, edNormal, "radio", {L"A", L"B", L"C"}},
};
constexpr Integer kRows = 3;  // records under the header row
const TColor kOrange = TColor(0x00A5FF);

bool IsPicker(TCat c) { return c == catDate || c == catTime || c == catCalc || c == catColour; }
bool IsStatic(TCat c) { return c == catCheck || c == catRadio; }

std::string Narrow(const UnicodeString& s) {
  std::string out;
  for (wchar_t ch : s) {
    if (ch == L'\r')
      out += "\\r";
    else if (ch == L'\n')
      out += "\\n";
    else
      out += ch < 128 ? char(ch) : '?';
  }
  return out;
}

// The colours the colour picker offers, by name.
TColor ColourNamed(const UnicodeString& name, bool& known) {
  static const std::map<UnicodeString, TColor> colours = {
      {L"Black", 0x000000},  {L"Maroon", 0x000080}, {L"Green", 0x008000},   {L"Olive", 0x008080},
      {L"Navy", 0x800000},   {L"Purple", 0x800080}, {L"Teal", 0x808000},    {L"Gray", 0x808080},
      {L"Silver", 0xC0C0C0}, {L"Red", 0x0000FF},    {L"Lime", 0x00FF00},    {L"Yellow", 0x00FFFF},
      {L"Blue", 0xFF0000},   {L"Fuchsia", 0xFF00FF}, {L"Aqua", 0xFFFF00},   {L"White", 0xFFFFFF},
  };
  auto it = colours.find(name);
  known = it != colours.end();
  return known ? it->second : clNone;
}

// ---- the model -----------------------------------------------------------------------------

struct MChange {
  Integer col, row;
  UnicodeString oldText, newText;
  TColor oldColour = clNone, newColour = clNone;
};
using MStep = std::vector<MChange>;

struct Model {
  UnicodeString cells[catCount][kRows + 1];
  TColor colours[kRows + 1] = {};
  std::vector<MStep> history;
  size_t level = 0;
  std::vector<UnicodeString> seen;

  bool Leaves(const MStep& s, bool undo) const {
    for (const MChange& c : s) {
      const UnicodeString& want = undo ? c.oldText : c.newText;
      const TColor colour = undo ? c.oldColour : c.newColour;
      if (cells[c.col][c.row] != want) return true;
      if (c.col == catColour && colours[c.row] != colour) return true;
    }
    return false;
  }
  bool CanUndo() const {
    for (size_t l = level; l > 0; --l)
      if (Leaves(history[l - 1], true)) return true;
    return false;
  }
  bool CanRedo() const {
    for (size_t l = level; l < history.size(); ++l)
      if (Leaves(history[l], false)) return true;
    return false;
  }
  void Record(MStep s) {
    history.resize(level);
    history.push_back(std::move(s));
    level = history.size();
  }
  void Write(const MStep& s, bool undo) {
    for (const MChange& c : s) {
      cells[c.col][c.row] = undo ? c.oldText : c.newText;
      if (c.col == catColour) colours[c.row] = undo ? c.oldColour : c.newColour;
    }
  }
  void Undo() {
    while (level > 0) {
      --level;
      if (Leaves(history[level], true)) {
        Write(history[level], true);
        return;
      }
    }
  }
  void Redo() {
    while (level < history.size()) {
      const MStep& s = history[level++];
      if (Leaves(s, false)) {
        Write(s, false);
        return;
      }
    }
  }
};

// ---- the grid ------------------------------------------------------------------------------

struct Harness {
  PinnedFormatSettings pin{GermanSettings()};
  ControlsTest::ShownForm form{1000, 300};
  TZorOdudazEviv* grid;
  std::unique_ptr<TZevIrorUndoRedo> undo{new TZevIrorUndoRedo(nullptr)};
  std::vector<UnicodeString> seen;

  Harness() {
    grid = new TZorOdudazEviv(form.get());
    grid->SetParent(form.get());
    grid->SetColCount(catCount);
    grid->SetRowCount(kRows + 1);
    grid->SetFixedRows(1);
    grid->SetFixedCols(0);
    grid->SetDefaultColWidth(60);
    grid->SetBounds(0, 0, 980, 200);
    grid->SetOptions(grid->GetOptions() + TGridOptions{goEditing, goTabs});
    grid->GetNavigation()->AdvanceOnEnter = false;
    grid->SetUndoRedo(undo.get());
    for (Integer c = 0; c < catCount; ++c) {
      grid->SetCells(c, 0, UnicodeString(kColumns[c].name, kColumns[c].name + strlen(kColumns[c].name)));
      for (Integer r = 1; r <= kRows; ++r) grid->SetCells(c, r, kColumns[c].texts[r - 1]);
    }
    for (Integer r = 1; r <= kRows; ++r) {
      grid->AddCheckBox(catCheck, r, kColumns[catCheck].texts[r - 1] == UnicodeString(L"Y"), true);
      TStrings* options = grid->CreateRadio(catRadio, r, 0, r - 1);
      for (const wchar_t* o : {L"A", L"B", L"C"}) options->Add(o);
    }
    grid->SetColors(catColour, 1, kOrange);
    grid->SetColors(catColour, 3, TColor(0xFF0000));
    grid->OnGetEditorType = [](TObject*, Integer c, Integer, TEditorType& e) {
      if (c >= 0 && c < catCount) e = kColumns[c].kind;
    };
    grid->OnGetEditMask = [](TObject*, Integer c, Integer, UnicodeString& mask) {
      if (c == catMask) mask = L"99:99;1;_";
    };
    grid->OnGetEditorProp = [this](TObject*, Integer c, Integer, TEditLink*) {
      if (c != catComboList && c != catComboEdit) return;
      grid->ClearComboString();
      for (const wchar_t* s : {L"one", L"two", L"three"}) grid->AddComboString(s);
    };
    grid->OnCellValidate = [this](TObject*, Integer, Integer, UnicodeString& v, bool& valid) {
      seen.push_back(v);
      valid = v.find(L'!') == UnicodeString::npos;
    };
    grid->OnKeyDown = [this](TObject*, Word& key, TShiftState shift) {
      if (!shift.Contains(ssCtrl) || grid->EditMode) return;
      if (key == 'Z') undo->Undo();
      if (key == 'Y') undo->Redo();
    };
    TGridGridDropDown* multi = grid->EditGridPicker();
    multi->GetColumns()->Add()->SetHeader(L"Lab");
    for (const wchar_t* lab : {L"L-101", L"L-102", L"L-201"}) multi->GetItems()->Add()->GetText()->Add(lab);
    TGridZevIrorDropDown* gdd = grid->EditZevIrorPicker();
    gdd->GetColumns()->Add()->SetHeader(L"Lab");
    for (const wchar_t* lab : {L"L-101", L"L-102", L"L-201"}) gdd->GetItems()->Add()->GetText()->Add(lab);
    grid->FocusCell(0, 1);
    grid->SetFocus();
    Pump();
  }
  ~Harness() {
    grid->OnCellValidate = nullptr;
    if (grid->EditMode) grid->HideInplaceEdit();
    grid->SetUndoRedo(nullptr);
    Pump();
  }

  TPoint Cur() const { return TPoint(grid->GetColEx(), grid->GetRowEx()); }
  bool Open() const { return grid->EditMode; }

  // What the open editor of column c shows, as the user reads it.
  UnicodeString Shown(TCat c, bool& dropped) {
    dropped = false;
    auto text = [](TWinControl* w) -> UnicodeString {
      if (!w || !w->HandleAllocated()) return UnicodeString();
      wchar_t buf[512] = {};
      GetWindowTextW(w->GetHandle(), buf, 512);
      return buf;
    };
    auto picker = [&](TDateTimePicker* d, bool time) -> UnicodeString {
      SYSTEMTIME st{};
      if (!d || !d->HandleAllocated() || SendMessageW(d->GetHandle(), DTM_GETSYSTEMTIME, 0, LPARAM(&st)) != GDT_VALID)
        return UnicodeString();
      dropped = d->GetDroppedDown();
      return time ? TimeToStr(EncodeTime(st.wHour, st.wMinute, st.wSecond, 0))
                  : DateToStr(EncodeDate(st.wYear, st.wMonth, st.wDay));
    };
    switch (c) {
      case catPlain:
      case catNumeric:
      case catMask: return text(grid->GetInplaceEditor());
      case catSpin: return text(grid->EditSpin());
      case catComboList:
      case catComboEdit:
        dropped = grid->EditCombo->GetDroppedDown();
        return text(grid->EditCombo);
      case catEditBtn: return text(grid->EditBtn);
      case catDate: return picker(grid->EditDate(), false);
      case catTime: return picker(grid->EditDate(), true);
      case catCalc:
        dropped = grid->EditCalculator()->GetDroppedDown();
        return grid->EditCalculator()->GetText();
      case catColour:
        dropped = grid->EditColorPicker()->GetDroppedDown();
        // The colour selected and its name (the closed picker's field may
        // show no name while its arrows move the selection).
        return grid->EditColorPicker()->GetSelectedColorTextValue() + L"|" +
               IntToStr(grid->EditColorPicker()->GetSelectedColor());
      case catMemo: {
        dropped = grid->EditMemo()->GetDroppedDown();
        // A note's line breaks at its end are not part of it.
        UnicodeString s = grid->EditMemo()->GetMemoText()->GetText();
        while (!s.empty() && (s.back() == L'\n' || s.back() == L'\r')) s.pop_back();
        return s;
      }
      case catMulti:
        dropped = grid->EditGridPicker()->GetDroppedDown();
        return grid->EditGridPicker()->GetText();
      case catGridDropDown:
        dropped = grid->EditZevIrorPicker()->GetDroppedDown();
        return grid->EditZevIrorPicker()->GetText();
      default: return UnicodeString();
    }
  }

  // A key pressed (with modifiers held) and released, to the window with
  // the focus.
  void Key(Word vk, std::vector<int> held = {}) { GridTest::PostKeyHeldTo(GetFocus(), std::move(held), vk); }
  void Char(wchar_t ch) {
    PostMessageW(GetFocus(), WM_CHAR, ch, 1);
    Pump();
  }
  void Click(Integer c, Integer r) {
    const TRect rc = grid->CellRect(c, r);
    const LPARAM at = MAKELPARAM((rc.Left + rc.Right) / 2, (rc.Top + rc.Bottom) / 2);
    POINT p{(rc.Left + rc.Right) / 2, (rc.Top + rc.Bottom) / 2};
    ClientToScreen(grid->GetHandle(), &p);
    SetCursorPos(p.x, p.y);
    PostMessageW(grid->GetHandle(), WM_MOUSEMOVE, 0, at);
    PostMessageW(grid->GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(grid->GetHandle(), WM_LBUTTONUP, 0, at);
    Pump();
  }
};

// ---- one run -------------------------------------------------------------------------------

// The edit under way as the model follows it.
struct MEdit {
  bool open = false;
  Integer col = -1, row = -1;
  UnicodeString before;      // the cell's text when it opened
  TColor colourBefore = clNone;
  UnicodeString first;       // what the editor showed when it opened (by a key that types nothing)
  bool byChar = false;       // opened by a typed character: it counts as a change
  bool popupSeen = false;    // a popup was open: what it chose is the editor's to say
  bool pickerTyped = false;  // a character went into a date or time picker since its value was read
};

class Runner {
 public:
  explicit Runner(std::string* log) : FLog(log) {
    for (Integer c = 0; c < catCount; ++c)
      for (Integer r = 1; r <= kRows; ++r) FModel.cells[c][r] = kColumns[c].texts[r - 1];
    FModel.colours[1] = kOrange;
    FModel.colours[2] = clNone;
    FModel.colours[3] = TColor(0xFF0000);
  }

  std::string Run(const TSequence& seq) {
    if (std::string why = Check(); !why.empty()) return "at the start: " + why;
    for (size_t i = 0; i < seq.steps.size(); ++i) {
      const std::string done = Step(seq.steps[i]);
      if (FLog) *FLog += std::to_string(i + 1) + ": " + done + "\n";
      if (!FWhy.empty()) return "step " + std::to_string(i + 1) + " (" + done + "): " + FWhy;
      if (std::string why = Check(); !why.empty()) return "after step " + std::to_string(i + 1) + " (" + done + "): " + why;
    }
    return "";
  }

 private:
  Harness H;
  Model FModel;
  MEdit FEdit;
  std::string* FLog;
  std::string FWhy;

  TCat CatAt(Integer c) const { return TCat(c); }

  // ---- blocks the program merged (two rows high, in one column)

  std::vector<TPoint> FBlocks;  // the column and first row of each
  // The block's first cell for a cell of a block, else the cell.
  TPoint BaseOf(TPoint cell) const {
    for (const TPoint& b : FBlocks)
      if (cell.X == b.X && (cell.Y == b.Y || cell.Y == b.Y + 1)) return b;
    return cell;
  }
  bool Covered(Integer c, Integer r) const { return BaseOf(TPoint(c, r)) != TPoint(c, r); }

  // The program merges the current cell with the one above or below it, or
  // splits the block it is in, while no editor is open; the current cell
  // stays, covered or not.
  std::string MergeStep(const TStep& s) {
    const TPoint cur = H.Cur();
    if (H.Open()) return " (waits: an editor is open)";
    if (IsStatic(CatAt(cur.X)) || cur.Y < 1) return " (waits: no block here)";
    if (const TPoint b = BaseOf(cur); std::find(FBlocks.begin(), FBlocks.end(), b) != FBlocks.end()) {
      H.grid->SplitCells(b.X, b.Y);
      FBlocks.erase(std::find(FBlocks.begin(), FBlocks.end(), b));
      Pump();
      return " split " + std::string(kColumns[b.X].name) + " " + std::to_string(b.Y);
    }
    const Integer top = (s.a % 2 == 0 && cur.Y > 1) || cur.Y == kRows ? cur.Y - 1 : cur.Y;
    if (BaseOf(TPoint(cur.X, top)) != TPoint(cur.X, top) || BaseOf(TPoint(cur.X, top + 1)) != TPoint(cur.X, top + 1) ||
        std::find(FBlocks.begin(), FBlocks.end(), TPoint(cur.X, top + 1)) != FBlocks.end() ||
        std::find(FBlocks.begin(), FBlocks.end(), TPoint(cur.X, top)) != FBlocks.end())
      return " (waits: a block beside)";
    H.grid->MergeCells(cur.X, top, 1, 2);
    FBlocks.push_back(TPoint(cur.X, top));
    Pump();
    return " " + std::string(kColumns[cur.X].name) + " " + std::to_string(top) + "-" + std::to_string(top + 1);
  }

  std::string Check() {
    for (Integer c = 0; c < catCount; ++c)
      for (Integer r = 1; r <= kRows; ++r) {
        if (FEdit.open && c == FEdit.col && r == FEdit.row) continue;  // the editor writes as it is typed into
        // A covered cell shows its block's text and keeps its own.
        const UnicodeString got = Covered(c, r) ? H.grid->GetGridCell(c, r) : H.grid->GetCells(c, r);
        if (got != FModel.cells[c][r])
          return std::string("cell ") + kColumns[c].name + " " + std::to_string(r) + " holds \"" + Narrow(got) +
                 "\", the model \"" + Narrow(FModel.cells[c][r]) + "\"";
      }
    for (Integer r = 1; r <= kRows; ++r) {
      if (FEdit.open && FEdit.col == catColour && FEdit.row == r) continue;
      const TColor got = H.grid->GetColors(catColour, r);
      if (got != FModel.colours[r])
        return "colour " + std::to_string(r) + " is " + std::to_string(got) + ", the model " +
               std::to_string(FModel.colours[r]);
    }
    if (H.seen != FModel.seen) {
      std::string s = "validation saw";
      for (auto& v : H.seen) s += " \"" + Narrow(v) + "\"";
      s += ", the model";
      for (auto& v : FModel.seen) s += " \"" + Narrow(v) + "\"";
      return s;
    }
    // While an editor is open, the text editor writes into its cell as it
    // is typed into: what undo and redo would change is read after it ends.
    if (FEdit.open) return "";
    if (H.undo->CanUndo() != FModel.CanUndo()) return std::string("CanUndo ") + (H.undo->CanUndo() ? "true" : "false");
    if (H.undo->CanRedo() != FModel.CanRedo()) return std::string("CanRedo ") + (H.undo->CanRedo() ? "true" : "false");
    return "";
  }

  // The text column c's editor commits for what it shows (Key the key that
  // ends the edit); Popup: the editor's popup was open.
  std::vector<UnicodeString> Committable(TCat c, const UnicodeString& shown, Word key, bool popup) {
    switch (c) {
      case catSpin: {
        Integer n = 0;
        if (!TryStrToInt(Trim(shown), n)) n = 0;
        return {IntToStr(std::clamp(n, 0, 100))};
      }
      case catCalc: {
        double v = 0;
        // An emptied calculator holds 0.
        const UnicodeString formatted =
            TryStrToFloat(shown, v) || Trim(shown).empty() ? Format(L"%.2f", {v}) : shown;
        if (key == VK_RETURN) return {formatted, shown};
        return {shown};
      }
      case catColour: return {shown.substr(0, shown.find(L'|'))};
      case catMask:
        // A mask with no digit in it is the empty text.
        if (shown.find_first_of(L"0123456789") == UnicodeString::npos) return {shown, UnicodeString()};
        // The mask's blanks are stored as spaces.
        {
          UnicodeString stored = shown;
          for (wchar_t& ch : stored)
            if (ch == L'_') ch = L' ';
          return {stored, shown};
        }
      default: (void)popup; return {shown};
    }
  }

  void Fail(const std::string& why) {
    if (FWhy.empty()) FWhy = why;
  }

  // The edit that was open ended (by Key, unless Cancelled).
  void Ended(Word key, bool cancelled, const UnicodeString& shownBefore, bool droppedBefore, size_t seenBefore) {
    const TCat c = CatAt(FEdit.col);
    const Integer col = FEdit.col, row = FEdit.row;
    const UnicodeString got = H.grid->GetCells(col, row);
    const size_t added = H.seen.size() - seenBefore;
    if (cancelled) {
      if (added) Fail("Esc was validated");
      if (got != FEdit.before) Fail("Esc left \"" + Narrow(got) + "\" in the cell");
      return;
    }
    Taken(c, col, row, key, shownBefore, droppedBefore, seenBefore, true);
  }

  // A value of the edit was taken or refused (Closed: the editor closed).
  void Taken(TCat c, Integer col, Integer row, Word key, const UnicodeString& shown, bool dropped, size_t seenBefore,
             bool closed) {
    const size_t added = H.seen.size() - seenBefore;
    const bool popup = dropped || FEdit.popupSeen;
    // Opened by a character, a picker or a list shows what the character
    // chose, if anything: the model cannot tell a choice from none.
    // The platform's date picker holds a digit typed into a field before it
    // reports it: what it shows then may be older than what it commits.
    const bool uncertain = popup || (FEdit.byChar && (IsPicker(c) || c == catComboList)) || FEdit.pickerTyped;
    // Opened by a character, the editor was touched when it shows other
    // than the cell's text (a character it refuses changes nothing).
    bool touched = FEdit.byChar ? shown != FEdit.before : shown != FEdit.first;
    // The spin holds a number: a text that reads as the same number is no
    // change.
    // Enter finishes the calculator's sum: a text that sums to the same
    // number is no change either.
    // An empty calculator is no number: what it sums to is a change.
    if (c == catSpin || (c == catCalc && key == VK_RETURN)) {
      const UnicodeString base = FEdit.byChar ? FEdit.before : FEdit.first;
      touched = Committable(c, shown, key, false).front() !=
                (c == catCalc && Trim(base).empty() ? base : Committable(c, base, key, false).front());
    }
    const std::vector<UnicodeString> values = Committable(c, shown, key, popup);
    if (added > 1) return Fail("one ending, " + std::to_string(added) + " validations");
    const UnicodeString got = H.grid->GetCells(col, row);
    if (added == 0) {
      // Nothing validated: the cell keeps its text, unless the value was the
      // text it had (or the editor was not touched).
      bool same = !touched;
      for (auto& v : values) same = same || v == FEdit.before;
      if (!same && !uncertain)
        return Fail("the edit ended on \"" + Narrow(values.front()) + "\" with no validation");
      if (got != FEdit.before && !(uncertain && c == catColour))
        return Fail("no validation, yet the cell holds \"" + Narrow(got) + "\"");
      if (c == catColour) {
        // A colour chosen under the same name goes in without validation.
        const TColor colour = H.grid->GetColors(col, row);
        if (colour != FEdit.colourBefore) {
          FModel.Record({{col, row, FEdit.before, FEdit.before, FEdit.colourBefore, colour}});
          FModel.colours[row] = colour;
          FEdit.colourBefore = colour;
        }
      }
      if (!closed) {
        FEdit.first = shown;
        FEdit.pickerTyped = false;
      }
      return;
    }
    const UnicodeString v = H.seen.back();
    FModel.seen.push_back(v);
    if (!touched && !uncertain) return Fail("an untouched editor committed \"" + Narrow(v) + "\"");
    if (!uncertain && std::find(values.begin(), values.end(), v) == values.end())
      return Fail("validation was handed \"" + Narrow(v) + "\", the editor showed \"" + Narrow(shown) + "\"");
    if (v == FEdit.before && c != catColour) return Fail("an unchanged value was validated");
    if (v.find(L'!') != UnicodeString::npos) {
      if (got != FEdit.before) return Fail("a refused value left \"" + Narrow(got) + "\" in the cell");
      if (!H.Open() || BaseOf(H.Cur()) != TPoint(col, row)) return Fail("a refused value closed its editor");
      return;
    }
    if (got != v) return Fail("validation accepted \"" + Narrow(v) + "\", the cell holds \"" + Narrow(got) + "\"");
    // An arrow validates only as it leaves the cell.
    if (!closed && (key == VK_UP || key == VK_DOWN)) return Fail("an arrow that did not leave the cell took its value");
    MChange change{col, row, FEdit.before, v};
    if (c == catColour) {
      bool known = false;
      const TColor named = ColourNamed(v, known);
      change.oldColour = FEdit.colourBefore;
      change.newColour = known ? named : H.grid->GetColors(col, row);
      FModel.colours[row] = change.newColour;
      FEdit.colourBefore = change.newColour;
    }
    FModel.cells[col][row] = v;
    FModel.Record({change});
    FEdit.before = v;
    if (!closed) {
      FEdit.first = shown;
      FEdit.byChar = false;
      FEdit.pickerTyped = false;
    }
  }

  // An editor opened on the current cell (ByChar: by a typed character),
  // on a covered one in its block's first cell.
  void Opened(bool byChar) {
    const TPoint cur = BaseOf(H.Cur());
    FEdit = MEdit();
    FEdit.open = true;
    FEdit.col = cur.X;
    FEdit.row = cur.Y;
    FEdit.before = FModel.cells[cur.X][cur.Y];
    FEdit.colourBefore = FModel.colours[cur.Y];
    FEdit.byChar = byChar;
    bool dropped = false;
    FEdit.first = H.Shown(CatAt(cur.X), dropped);
    FEdit.popupSeen = dropped;
    const TCat c = CatAt(cur.X);
    // An editor opened by a key that types nothing shows its cell's text
    // (the text kinds as it stands).
    if (!byChar && (c == catPlain || c == catNumeric || c == catComboEdit || c == catEditBtn || c == catMemo ||
                    c == catMulti || c == catGridDropDown) &&
        FEdit.first != FEdit.before)
      Fail("the editor opened showing \"" + Narrow(FEdit.first) + "\" over \"" + Narrow(FEdit.before) + "\"");
  }

  std::string Step(const TStep& s) {
    const bool wasOpen = H.Open() && FEdit.open;
    const TPoint cur = H.Cur();
    const TCat cat = CatAt(cur.X);
    bool dropped = false;
    const UnicodeString shown = wasOpen ? H.Shown(CatAt(FEdit.col), dropped) : UnicodeString();
    const size_t seenBefore = H.seen.size();
    const Integer cols = catCount;
    std::string done = kKeyNames[s.kind];
    Word key = 0;
    bool typed = false;
    switch (s.kind) {
      case kArrow: {
        static const Word arrows[] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN};
        static const char* names[] = {" left", " right", " up", " down"};
        key = arrows[s.a % 4];
        done += names[s.a % 4];
        H.Key(key);
        break;
      }
      case kTab: key = VK_TAB; H.Key(key); break;
      case kClick: {
        // A cell other than the current one, outside the check and radio
        // columns (their click toggles).
        Integer c = Integer(s.a % (cols - 2)), r = 1 + Integer(s.b % kRows);
        if (TPoint(c, r) == cur) r = r % kRows + 1;
        done += std::string(" ") + kColumns[c].name + " " + std::to_string(r);
        key = VK_LBUTTON;
        H.Click(c, r);
        break;
      }
      case kHeader: {
        const Integer c = Integer(s.a % cols);
        done += std::string(" ") + kColumns[c].name;
        key = VK_LBUTTON;
        H.Click(c, 0);
        break;
      }
      case kF2: key = VK_F2; H.Key(key); break;
      case kF4:
      case kAltDown:
        key = s.kind == kF4 ? VK_F4 : VK_DOWN;
        // The platform's date picker drops its calendar, which takes no
        // posted keys here: its fields are driven instead.
        if ((wasOpen ? CatAt(FEdit.col) : cat) == catDate || (wasOpen ? CatAt(FEdit.col) : cat) == catTime) {
          done += " (not sent to a date picker)";
          key = 0;
          break;
        }
        if (s.kind == kF4)
          H.Key(VK_F4);
        else
          H.Key(VK_DOWN, {VK_MENU});
        if (wasOpen) FEdit.popupSeen = true;
        break;
      case kChar: {
        const wchar_t ch = kChars[s.a % std::size(kChars)];
        done += std::string(" '") + char(ch) + "'";
        typed = true;
        H.Char(ch);
        break;
      }
      case kBack: key = VK_BACK; typed = true; H.Key(key); break;
      case kDelete: key = VK_DELETE; H.Key(key); break;
      case kEnter: key = VK_RETURN; H.Key(key); break;
      case kEsc: key = VK_ESCAPE; H.Key(key); break;
      case kSpace: key = VK_SPACE; typed = true; H.Key(key); break;
      case kUndo:
        H.Key('Z', {VK_CONTROL});
        if (!wasOpen) FModel.Undo();
        break;
      case kRedo:
        H.Key('Y', {VK_CONTROL});
        if (!wasOpen) FModel.Redo();
        break;
      case kMerge: done += MergeStep(s); break;
      default: break;
    }
    done += " at " + std::string(kColumns[cur.X].name) + " " + std::to_string(cur.Y);

    const bool isOpen = H.Open();
    const TPoint now = H.Cur();
    if (wasOpen) {
      const bool sameCell = isOpen && BaseOf(now) == TPoint(FEdit.col, FEdit.row);
      if (!sameCell) {
        Ended(key, key == VK_ESCAPE, shown, dropped, seenBefore);
        FEdit = MEdit();
        if (isOpen) Opened(false);
      } else if (H.seen.size() != seenBefore) {
        Taken(CatAt(FEdit.col), FEdit.col, FEdit.row, key, shown, dropped, seenBefore, false);
      } else {
        bool d = false;
        H.Shown(CatAt(FEdit.col), d);
        if (d) FEdit.popupSeen = true;
        if (typed && (CatAt(FEdit.col) == catDate || CatAt(FEdit.col) == catTime)) FEdit.pickerTyped = true;
      }
    } else {
      if (H.seen.size() != seenBefore) Fail("validation without an edit");
      // Space on a check box toggles it, on a radio group it takes the next
      // option: one step of the history each.
      if (s.kind == kSpace && !isOpen && cat == catCheck) {
        const UnicodeString old = FModel.cells[catCheck][cur.Y];
        const UnicodeString flipped = old == L"Y" ? L"N" : L"Y";
        FModel.cells[catCheck][cur.Y] = flipped;
        FModel.Record({{catCheck, cur.Y, old, flipped}});
      } else if (s.kind == kSpace && !isOpen && cat == catRadio) {
        const UnicodeString old = FModel.cells[catRadio][cur.Y];
        const UnicodeString next = old == L"A" ? L"B" : old == L"B" ? L"C" : L"A";
        FModel.cells[catRadio][cur.Y] = next;
        FModel.Record({{catRadio, cur.Y, old, next}});
      }
      if (isOpen) {
        if (IsStatic(CatAt(now.X))) Fail("an editor opened on a check box or radio group");
        Opened(typed);
      }
    }
    return done;
  }
};

}  // namespace

std::string Run(const TSequence& seq, std::string* log) {
  Runner r(log);
  return r.Run(seq);
}

TSequence Random(uint64_t seed, size_t steps) {
  std::mt19937_64 rng(seed);
  TSequence seq;
  // Weights of the keys: the ones that type and end edits most.
  static const int weights[kKeyKindCount] = {10, 3, 4, 2, 8, 3, 2, 14, 3, 2, 8, 4, 3, 4, 2, 3};
  int sum = 0;
  for (int w : weights) sum += w;
  for (size_t i = 0; i < steps; ++i) {
    int pick = int(rng() % uint64_t(sum)), k = 0;
    while (pick >= weights[k]) pick -= weights[k++];
    seq.steps.push_back({TKeyKind(k), uint32_t(rng()), uint32_t(rng())});
  }
  return seq;
}

TSequence Shorten(TSequence seq) {
  return GridTest::ShortenSequence(std::move(seq), &TSequence::steps, [](const TSequence& s) { return !Run(s).empty(); });
}

std::string AsSource(const TSequence& seq) {
  static const char* const names[] = {"kArrow", "kTab", "kClick",  "kHeader", "kF2",  "kF4",  "kAltDown", "kChar",
                                      "kBack",  "kDelete", "kEnter", "kEsc", "kSpace", "kUndo", "kRedo", "kMerge"};
  std::ostringstream o;
  o << "  using namespace EditModel;\n  const TSequence seq{{\n";
  for (const TStep& s : seq.steps) o << "      {" << names[s.kind] << ", " << s.a << "u, " << s.b << "u},\n";
  o << "  }};\n  EXPECT_EQ(\"\", EditModel::Run(seq));\n";
  return o.str();
}

}  // namespace EditModel

namespace {

// Runs sequences from seed on until keys keys were pressed; a failure is
// shrunk and printed as a ready reproduction.
void RunKeys(uint64_t seed, uint64_t keys, size_t steps) {
  using namespace EditModel;
  const auto start = std::chrono::steady_clock::now();
  uint64_t done = 0, sequences = 0;
  for (uint64_t s = seed; done < keys; ++s, ++sequences) {
    const TSequence seq = Random(s, steps);
    if (std::getenv("PT_MODEL_TRACE")) std::fprintf(stderr, "sequence %llu\n", (unsigned long long)s);
    done += seq.steps.size();
    if (GridTest::ReportFailure(
            "key sequence", s, seq, +[](const TSequence& q) { return q.steps.size(); },
            [](const TSequence& q, std::string* log) { return Run(q, log); }, Shorten, AsSource))
      return;
  }
  const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("edit model: %llu keys in %llu sequences from seed %llu, %.1f s\n", (unsigned long long)done,
              (unsigned long long)sequences, (unsigned long long)seed, secs);
}

}  // namespace

// The grid's editing path and its model agree after every key of random
// sequences over every editor kind (see EditModel.h); PT_MODEL_SEED and
// PT_MODEL_KEYS run others.
TEST(EditModel, RandomKeysMatchTheModel) {
  RunKeys(GridTest::EnvNumber("PT_MODEL_SEED", 1), GridTest::EnvNumber("PT_MODEL_KEYS", 600), 40);
}

// Sequences the model found, kept as they were shrunk.
TEST(EditModel, FoundSequences) {
  using namespace EditModel;
  const TSequence found[] = {
      // An empty mask cell, F2, the edit control's own undo (Ctrl+Z inside
      // the editor), Enter: the blank picture went into the cell unvalidated.
      {{{kArrow, 85837753u, 85394503u},
        {kTab, 2551128240u, 3890868011u},
        {kArrow, 1914276475u, 2333943606u},
        {kF2, 2545546459u, 3334752718u},
        {kUndo, 4143787879u, 3692577350u},
        {kEnter, 2469433321u, 757779928u}}},
      // A memo with its popup dropped, a refused text, a click on a header:
      // the refused text was shown again and written into the cell.
      {{{kClick, 1844492927u, 72772338u},
        {kChar, 2293169663u, 1610020251u},
        {kF4, 1171165358u, 452523625u},
        {kHeader, 2320511504u, 2149460588u}}},
      // A combo edit with its list dropped, a refused text, an arrow.
      {{{kClick, 1940630963u, 366695997u},
        {kChar, 3780267738u, 3225838878u},
        {kF4, 2096107343u, 559646567u},
        {kArrow, 742871476u, 848879556u}}},
      // A mask cell, a digit typed, an arrow at the top edge, Esc: the cell
      // gets back the text the editor opened on.
      {{{kClick, 4091177722u, 3462813270u},
        {kChar, 2579374070u, 3507943725u},
        {kArrow, 4248281234u, 102439783u},
        {kEsc, 3625353941u, 1166948581u}}},
      // A memo, a refused text, the popup opened and closed, Tab: the
      // refused text shown again for correcting went into the cell.
      {{{kClick, 2119901332u, 1218941271u},
        {kTab, 785168208u, 138079458u},
        {kChar, 261188928u, 2843221491u},
        {kF4, 2413322189u, 3480532763u},
        {kF4, 916992372u, 974479454u},
        {kTab, 1511355504u, 109168654u}}},
      // The same through the memo's own undo and Alt+Down twice.
      {{{kClick, 2068327911u, 3746559676u},
        {kArrow, 2174774848u, 2413857712u},
        {kArrow, 1462568928u, 2455584619u},
        {kArrow, 3774751438u, 3134348939u},
        {kChar, 2046228558u, 1792552622u},
        {kBack, 1631396059u, 2038923823u},
        {kUndo, 1043849416u, 786561211u},
        {kAltDown, 2326607713u, 1992213221u},
        {kAltDown, 4063946787u, 3112735367u}}},
      // A memo's popup, Enter inside it, Alt+Down: validated twice.
      {{{kClick, 3987279304u, 843137940u},
        {kArrow, 7700775u, 4138691610u},
        {kF2, 3094800641u, 2380666186u},
        {kEnter, 324999181u, 1092426685u},
        {kEnter, 1985582363u, 550168641u},
        {kEnter, 2255602813u, 2447893331u},
        {kArrow, 3818402473u, 1463558983u},
        {kTab, 2500221428u, 3599933451u},
        {kTab, 2356337298u, 2608202026u},
        {kChar, 3358069409u, 3502746843u},
        {kAltDown, 3010102236u, 196484475u},
        {kDelete, 2917631934u, 1149734070u},
        {kEnter, 75608336u, 2587843643u},
        {kAltDown, 83896471u, 1925035442u}}},
      // The calculator opened on 7 shows 7,00; Backspace, Enter sums to 7:
      // no change (the model's reading).
      {{{kClick, 2739760529u, 653283234u},
        {kEnter, 1614438017u, 4287693136u},
        {kEnter, 1162800451u, 3375825620u},
        {kEnter, 4064442788u, 354769658u},
        {kArrow, 1596817361u, 1418578223u},
        {kBack, 3657752210u, 4102924575u},
        {kEnter, 116625676u, 40747121u}}},
      // A digit typed into the date picker's month field, Enter: the picker
      // reports the digit only once it takes it (the model's reading).
      {{{kClick, 3073128289u, 3966760269u},
        {kEnter, 2010545411u, 3789129643u},
        {kArrow, 2388329573u, 1530861879u},
        {kChar, 2498636611u, 1081271651u},
        {kEnter, 516655375u, 3857222539u}}},
      // An empty calculator cell, the calculator's Delete (it shows 0,00),
      // Enter: what it shows goes in (the model's reading).
      {{{kClick, 3182121244u, 2903322953u},
        {kTab, 1772285547u, 4045956875u},
        {kArrow, 3986617138u, 1422378707u},
        {kEnter, 2120951279u, 3056328196u},
        {kDelete, 323335802u, 117764929u},
        {kEnter, 2439622333u, 3047695607u}}},
      // The same cell, a digit typed and taken back, Enter.
      {{{kClick, 1777910912u, 3353619826u},
        {kTab, 3995611314u, 1201733629u},
        {kChar, 2886987646u, 814100731u},
        {kBack, 1596587938u, 1466781062u},
        {kEnter, 4282371863u, 997862031u}}},
      // A calculator emptied by Backspace and ended by Enter.
      {{{kClick, 2653956755u, 1558813323u},
        {kF2, 1548183434u, 84771629u},
        {kBack, 1164055168u, 954482267u},
        {kEnter, 2531179326u, 3013126912u}}},
      // A refused text in the first cell of a block, Alt+Down: the key moved
      // within the block first, and its second move closed the editor.
      {{{kChar, 297499748u, 1480563602u},
        {kAltDown, 1577266906u, 2637124372u},
        {kEnter, 2664843554u, 3732461687u},
        {kMerge, 2670245226u, 1262297254u},
        {kChar, 2910528908u, 2753901729u},
        {kAltDown, 744082955u, 205256654u}}},
  };
  for (const TSequence& seq : found) EXPECT_EQ("", EditModel::Run(seq));
}
