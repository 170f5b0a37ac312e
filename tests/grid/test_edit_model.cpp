// The model of the editing path (see EditModel.h): a fixed seed here; a long
// run by hand in a program copy and Wine prefix of its own:
//   scripts/model-run.sh 100 20000 keys
// (a failure prints its sequence shrunk to a pasteable reproduction;
// PT_MODEL_GO_ON=1 carries on after it, PT_MODEL_TRACE=1 prints every step
// with what the user sees after it).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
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
#include "grid/model/CellProperties.h"
#include "grid/model/GridFilter.h"
#include "grid/model/GridLists.h"
#include "grid/model/GridOptions.h"
#include "grid/model/GridSettings.h"
#include "grid/model/RichEditLink.h"
#include "grid/model/UndoRedo.h"
#include "grid/model/ZevIrorUnit.h"
#include "grid_test_util.h"
#include "test_editing_util.h"
#include "vcl/DateUtils.h"
#include "vcl/ImgList.h"
#include "vcl/StdCtrls.h"

namespace EditModel {
namespace {

using ControlsTest::Pump;

const char* const kKeyNames[] = {"arrow", "tab",   "click", "header", "f2",   "f4",   "altdown",    "char",
                                 "back",  "delete", "enter", "esc",    "space", "undo", "redo", "popup click",
                                 "control click", "merge", "program", "shift tab", "wheel", "popup arrow",
                                 "type tab", "type key", "type into"};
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
  catTrack,
  catDetail,
  catImage,
  catControl,
  catRich,
  catButton,
  catDateTime,
  catCount
};
// The first model's grid has the kinds up to the radio groups.
constexpr Integer kFirstKinds = catRadio + 1;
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
    {catTrack, edTrackbarDropDown, "trackbar", {L"3", L"", L"10"}},
    {catDetail, edDetailDropDown, "detail", {L"Beta", L"", L"Zeta"}},
    {catImage, edImagePickerDropDown, "image", {L"1", L"0", L"3"}},
    {catControl, edControlDropDown, "control", {L"red", L"", L"x"}},
    {catRich, edRichEdit, "rich", {L"rich", L"", L"two words"}},
    {catButton, edNormal, "button", {}},  // "ok" in the even records, the filter's key
    {catDateTime, edDateTimeEdit, "datetime", {L"15.03.2024 10:30", L"", L"soon"}},
};
constexpr Integer kMaxRecords = 5;  // records under the header row, at most
const TColor kOrange = TColor(0x00A5FF);
const wchar_t* const kDetailItems[] = {L"Alpha", L"Beta", L"Gamma"};
const wchar_t* const kControlItems[] = {L"red", L"green", L"blue"};

// The records and columns a sequence's grid has, and which of them its view
// shows. The date-and-time column came last: the sequences found before it
// replay on the grid without it.
struct TLayout {
  TView view;
  bool dateTime = false;
  Integer Cols() const { return view == vwFirst ? kFirstKinds : dateTime ? catCount : catDateTime; }
  Integer Records() const { return view == vwFirst ? 3 : kMaxRecords; }
  bool ColumnShown(Integer c) const { return !((view == vwHiddenColumn || view == vwHiddenBoth) && c == catPlain); }
  bool RecordShown(Integer r) const {
    if (view == vwHiddenRecord || view == vwHiddenBoth) return r != 1;
    if (view == vwFilter) return r % 2 == 0;
    return true;
  }
  std::vector<Integer> ShownRecords() const {
    std::vector<Integer> rs;
    for (Integer r = 1; r <= Records(); ++r)
      if (RecordShown(r)) rs.push_back(r);
    return rs;
  }
  std::vector<Integer> ShownColumns() const {
    std::vector<Integer> cs;
    for (Integer c = 0; c < Cols(); ++c)
      if (ColumnShown(c)) cs.push_back(c);
    return cs;
  }
};

UnicodeString InitialText(Integer c, Integer r) {
  if (c == catButton) return r % 2 == 0 ? L"ok" : L"no";
  return kColumns[c].texts[(r - 1) % 3];
}
TColor InitialColour(Integer r) { return r % 3 == 1 ? kOrange : r % 3 == 0 ? TColor(0xFF0000) : clNone; }

bool IsPicker(TCat c) { return c == catDate || c == catTime || c == catDateTime || c == catCalc || c == catColour; }
// The platform's date pickers: their calendar takes no posted keys, and a
// digit typed into a field is reported only once the field takes it (their
// editors count it as typing before).
bool IsDatePicker(TCat c) { return c == catDate || c == catTime || c == catDateTime; }
bool IsDigit(wchar_t ch) { return ch >= L'0' && ch <= L'9'; }
bool HasPopupItems(TCat c) {
  switch (c) {
    case catComboList:
    case catComboEdit:
    case catCalc:
    case catColour:
    case catMulti:
    case catGridDropDown:
    case catTrack:
    case catDetail:
    case catImage:
    case catControl: return true;
    default: return false;
  }
}
bool IsStatic(TCat c) { return c == catCheck || c == catRadio || c == catButton; }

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
  UnicodeString cells[catCount][kMaxRecords + 1];
  TColor colours[kMaxRecords + 1] = {};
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
  ControlsTest::ShownForm form{1010, 300};
  TLayout layout;
  TZorOdudazEviv* grid;
  std::unique_ptr<TZevIrorUndoRedo> undo{new TZevIrorUndoRedo(nullptr)};
  TImageList images{12, 12};
  TListBox* list = nullptr;      // the control drop-down's control
  TZuvRichEdit* rich = nullptr;  // reads rich texts as the user sees them
  std::vector<UnicodeString> seen;

  explicit Harness(TLayout l) : layout(l) {
    const TView view = layout.view;
    grid = new TZorOdudazEviv(form.get());
    grid->SetParent(form.get());
    grid->SetColCount(layout.Cols());
    grid->SetRowCount(layout.Records() + 1);
    grid->SetFixedRows(1);
    grid->SetFixedCols(0);
    grid->SetDefaultColWidth(view == vwFirst ? 60 : layout.dateTime ? 40 : 42);
    // The whole grid's radio groups lie side by side, to be clicked; the
    // date-and-time picker shows its two parts.
    if (view != vwFirst) grid->SetColWidths(catRadio, 76);
    if (layout.dateTime) grid->SetColWidths(catDateTime, 80);
    grid->SetBounds(0, 0, 1000, 200);
    grid->SetOptions(grid->GetOptions() + TGridOptions{goEditing, goTabs});
    grid->GetNavigation()->AdvanceOnEnter = false;
    grid->SetUndoRedo(undo.get());
    for (Integer c = 0; c < layout.Cols(); ++c) {
      grid->SetCells(c, 0, UnicodeString(kColumns[c].name, kColumns[c].name + strlen(kColumns[c].name)));
      for (Integer r = 1; r <= layout.Records(); ++r) grid->SetCells(c, r, InitialText(c, r));
    }
    for (Integer r = 1; r <= layout.Records(); ++r) {
      grid->AddCheckBox(catCheck, r, InitialText(catCheck, r) == UnicodeString(L"Y"), true);
      TStrings* options = grid->CreateRadio(catRadio, r, view == vwFirst ? 0 : 1, (r - 1) % 3);
      for (const wchar_t* o : {L"A", L"B", L"C"}) options->Add(o);
      if (InitialColour(r) != clNone) grid->SetColors(catColour, r, InitialColour(r));
    }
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
    if (view != vwFirst) SetUpLaterKinds();
    ApplyView();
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

  // The kinds the first model's grid did not have: a track bar of 0..10,
  // the detail list's items, data image cells of an image list, a list box
  // in the control drop-down that shows the cell's item and whose click is
  // the choice, rich text, button cells.
  void SetUpLaterKinds() {
    auto bmp = std::make_unique<TBitmap>(12, 12);
    for (int i = 0; i < 4; ++i) images.Add(bmp.get(), nullptr);
    grid->GridImages = &images;
    for (Integer r = 1; r <= layout.Records(); ++r) {
      grid->AddDataImage(catImage, r, StrToIntDef(InitialText(catImage, r), 0), haLeft, vaTop);
      grid->AddButton(catButton, r, 30, 16, L"go", haCenter, vaCenter);
    }
    for (const wchar_t* s : kDetailItems) grid->EditDetailPicker()->GetItems()->Add()->SetCaption(s);
    TGridControlDropDown* cp = grid->EditControlPicker();
    list = new TListBox(form.get());
    list->SetParent(form.get());
    list->SetBounds(0, 220, 60, 60);
    for (const wchar_t* s : kControlItems) list->GetItems()->Add(s);
    cp->SetControl(list);
    cp->OnBeforeDropDown = [this, cp](TObject*) { list->SetItemIndex(list->GetItems()->IndexOf(cp->GetText())); };
    list->OnClick = [this, cp](TObject*) {
      if (!cp->GetDroppedDown() || list->GetItemIndex() < 0) return;
      cp->SetText(list->GetItems()->Get(list->GetItemIndex()));
      cp->HideDropDown(false);
    };
    rich = new TZuvRichEdit(grid);
    rich->ParkHidden();
  }

  void ApplyView() {
    switch (layout.view) {
      case vwHiddenColumn: grid->HideColumn(catPlain); break;
      case vwHiddenRecord: grid->HideRow(1); break;
      case vwHiddenBoth:
        grid->HideColumn(catPlain);
        grid->HideRow(1);
        break;
      case vwFilter: {
        TFilterData* f = grid->GetFilter()->Add();
        f->Column = SmallInt(catButton);
        f->Condition = L"ok";
        grid->SetFilterActive(true);
        break;
      }
      default: break;
    }
  }

  // The current cell by real column and record.
  TPoint Cur() { return TPoint(grid->RealColIndex(grid->GetColEx()), grid->RealRowIndex(grid->GetRowEx())); }
  bool Open() const { return grid->EditMode; }
  // A record's colour, shown or hidden.
  TColor ColourOf(Integer r) {
    // Properties made for a cell that had none (a block's covered cell gets
    // them) take the grid's fresh look: the window's colour, no colour of
    // the cell's own.
    const TCellProperties* cp = grid->ViewCellProperties(catColour, r);
    const TColor c = cp ? cp->GetBrushColor() : clNone;
    return c == clWindow ? clNone : c;
  }
  // A rich text as the user reads it.
  UnicodeString Plain(const UnicodeString& text) {
    if (!rich) return text;
    rich->LoadCellText(text);
    return TrimTrailingBreaks(rich->GetText());
  }
  static UnicodeString TrimTrailingBreaks(UnicodeString s) {
    while (!s.empty() && (s.back() == L'\n' || s.back() == L'\r')) s.pop_back();
    return s;
  }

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
    auto dropDown = [&](TZuvCustomDropDown* d) {
      dropped = d->GetDroppedDown();
      return d->GetText();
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
      case catDateTime: {
        // The date and the time of day as the picker writes a value of
        // its own.
        TGridDateTimePicker* d = grid->EditDateTime();
        if (!d->HandleAllocated() || !d->GetVisible()) return UnicodeString();
        const TDateTime v = d->GetDateTimeEx();
        return DateToStr(v) + L" " + FormatDateTime(ZevIror::ShortTimeFormat(), v);
      }
      case catCalc: return dropDown(grid->EditCalculator());
      case catColour:
        dropped = grid->EditColorPicker()->GetDroppedDown();
        // The colour selected and its name (the closed picker's field may
        // show no name while its arrows move the selection).
        return grid->EditColorPicker()->GetSelectedColorTextValue() + L"|" +
               IntToStr(grid->EditColorPicker()->GetSelectedColor());
      case catMemo:
        // A note's line breaks at its end are not part of it.
        dropped = grid->EditMemo()->GetDroppedDown();
        return TrimTrailingBreaks(grid->EditMemo()->GetMemoText()->GetText());
      case catMulti: return dropDown(grid->EditGridPicker());
      case catGridDropDown: return dropDown(grid->EditZevIrorPicker());
      case catTrack: return dropDown(grid->EditTrackBar());
      case catDetail: return dropDown(grid->EditDetailPicker());
      case catImage:
        // The image chosen: a data image cell holds its index.
        dropDown(grid->EditImagePicker());
        return IntToStr(grid->EditImagePicker()->GetImageIndex());
      case catControl: return dropDown(grid->EditControlPicker());
      case catRich: return TrimTrailingBreaks(grid->EditRichEdit()->GetText());
      default: return UnicodeString();
    }
  }

  // A key pressed (with modifiers held) and released, to the window with
  // the focus.
  void Key(Word vk, std::vector<int> held = {}) { GridTest::PostKeyHeldTo(GetFocus(), std::move(held), vk); }
  // A character as it reaches the window with the focus: posted as a
  // character of its own (an input method's committed text, a program's
  // automation), as its key (the loop translates it; a character that
  // needs Shift comes posted), as WM_UNICHAR, or as a VK_PACKET key (what
  // SendInput makes of a character). Answers the way's name.
  const char* Char(wchar_t ch, uint32_t way = 0) {
    const SHORT scan = VkKeyScanW(ch);
    if (way % 4 == 1 && ch != L' ' && scan != -1 && (scan >> 8) == 0) {
      Key(Word(scan & 0xFF));
      return "as its key";
    }
    if (way % 4 == 2) {
      PostMessageW(GetFocus(), WM_UNICHAR, ch, 1);
      Pump();
      return "as WM_UNICHAR";
    }
    if (way % 4 == 3) {
      const LPARAM data = LPARAM(ch) << 16 | 1;
      PostMessageW(GetFocus(), WM_KEYDOWN, VK_PACKET, data);
      Pump();
      PostMessageW(GetFocus(), WM_KEYUP, VK_PACKET, data | (LPARAM(1) << 30) | (LPARAM(1) << 31));
      Pump();
      return "as VK_PACKET";
    }
    PostMessageW(GetFocus(), WM_CHAR, ch, 1);
    Pump();
    return "posted";
  }
  // A key pressed and released behind input not yet handled, as the
  // keyboard queues it: it goes to the window that has the keys when it is
  // taken from the queue (a message posted to a window names it at once).
  void QueuedKey(Word vk, bool shift) {
    GridTest::PostQueuedKeys({{vk, shift ? std::vector<int>{VK_SHIFT} : std::vector<int>{}}});
  }
  // A click at the middle of a cell given by real column and record (0:
  // the header).
  void Click(Integer c, Integer r) {
    const TRect rc = grid->CellRect(grid->DisplColIndex(c), r == 0 ? 0 : grid->DisplRowIndex(r));
    ClickGrid((rc.Left + rc.Right) / 2, (rc.Top + rc.Bottom) / 2);
  }
  // A click at a point of the grid's window.
  void ClickGrid(Integer x, Integer y) {
    const LPARAM at = MAKELPARAM(x, y);
    POINT p{x, y};
    ClientToScreen(grid->GetHandle(), &p);
    SetCursorPos(p.x, p.y);
    PostMessageW(grid->GetHandle(), WM_MOUSEMOVE, 0, at);
    PostMessageW(grid->GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(grid->GetHandle(), WM_LBUTTONUP, 0, at);
    Pump();
  }

  // A click at a point of the screen as the mouse gives it: each message to
  // the window that holds the mouse captured, else to the window under the
  // point (a popup's item lies in a child of the popup, which does not pass
  // clicks on to it).
  static void ClickScreen(POINT p) {
    SetCursorPos(p.x, p.y);
    for (const auto& [msg, keys] : {std::pair<UINT, WPARAM>{WM_MOUSEMOVE, 0}, {WM_LBUTTONDOWN, MK_LBUTTON},
                                    {WM_LBUTTONUP, 0}}) {
      HWND w = GetCapture();
      if (!w) w = WindowFromPoint(p);
      if (!w) return;
      POINT c = p;
      ScreenToClient(w, &c);
      PostMessageW(w, msg, keys, MAKELPARAM(c.x, c.y));
      Pump();
    }
  }

  // An item of an open popup: where it lies on the screen, what the editor
  // shows once it is clicked (empty: the model does not say, as for the
  // calculator's keys), and for the track bar which way a click there moves
  // the value (+1 up, -1 down, 0 not at all: the thumb).
  struct TPopupItem {
    POINT at{};
    UnicodeString shows;
    std::string name;
    bool track = false;
    int toward = 0;
  };

  // The item to click of the open popup of column c's editor. Only items
  // the popup shows are clicked. False when the popup has no items to click.
  bool PopupItem(TCat c, uint32_t pick, TPopupItem& picked) {
    std::vector<TPopupItem> items;
    // The middle of rect r of window w, when the popup shows it.
    auto add = [&](TWinControl* w, const TRect& r, const UnicodeString& shows, const std::string& nm) -> TPopupItem* {
      if (!w || !w->HandleAllocated() || !IsWindowVisible(w->GetHandle())) return nullptr;
      POINT p{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
      ClientToScreen(w->GetHandle(), &p);
      if (WindowFromPoint(p) != w->GetHandle()) return nullptr;  // scrolled away, or covered
      items.push_back({p, shows, nm});
      return &items.back();
    };
    auto listItems = [&](HWND h, const std::function<UnicodeString(Integer)>& shows) {
      const Integer n = Integer(SendMessageW(h, LB_GETCOUNT, 0, 0));
      for (Integer i = 0; i < n; ++i) {
        RECT ir{};
        SendMessageW(h, LB_GETITEMRECT, WPARAM(i), LPARAM(&ir));
        POINT p{(ir.left + ir.right) / 2, (ir.top + ir.bottom) / 2};
        ClientToScreen(h, &p);
        if (WindowFromPoint(p) == h) items.push_back({p, shows(i), "item " + std::to_string(i)});
      }
    };
    auto selector = [&](TZuvCustomItemSelector* s, const std::function<UnicodeString(Integer)>& shows) {
      if (!s) return;
      TCustomItemSelector* panel = s->GetPanel();
      for (Integer i = 0; i < s->GetItems()->GetCount(); ++i)
        add(panel, panel->GetItemRect(i), shows(i), "item " + std::to_string(i));
    };
    auto listGrid = [&](TStringGrid* g) {
      for (Integer r = g->GetFixedRows(); r < g->GetRowCount(); ++r)
        add(g, g->CellRect(0, r), g->GetCells(0, r), "row " + std::to_string(r));
    };
    switch (c) {
      case catComboList:
      case catComboEdit: {
        COMBOBOXINFO info{sizeof(info)};
        if (!GetComboBoxInfo(grid->EditCombo->GetHandle(), &info) || !info.hwndList) break;
        listItems(info.hwndList, [&](Integer i) {
          wchar_t buf[64] = {};
          SendMessageW(info.hwndList, LB_GETTEXT, WPARAM(i), LPARAM(buf));
          return UnicodeString(buf);
        });
        break;
      }
      case catMulti: listGrid(grid->EditGridPicker()->GetListGrid()); break;
      case catGridDropDown: listGrid(grid->EditZevIrorPicker()->GetGrid()); break;
      case catColour: {
        TZuvCustomItemSelector* s = grid->EditColorPicker()->GetItemSelector();
        selector(s, [&](Integer i) { return s->GetItems()->GetItems(i)->GetCaption() + L"|"; });
        break;
      }
      case catDetail:
        selector(grid->EditDetailPicker()->GetItemSelector(), [](Integer i) { return UnicodeString(kDetailItems[i]); });
        break;
      case catImage: {
        TGridImageDropDown* im = grid->EditImagePicker();
        selector(im->GetItemSelector(), [&](Integer i) { return IntToStr(im->GetItems()->GetItems(i)->GetImageIndex()); });
        break;
      }
      case catControl:
        if (list) listItems(list->GetHandle(), [](Integer i) { return UnicodeString(kControlItems[i]); });
        break;
      case catCalc: {
        TCustomButtonPanel* panel = grid->EditCalculator()->GetButtonPanel();
        for (Integer i = 0; panel && i < panel->GetButtons()->GetCount(); ++i)
          add(panel, panel->GetButtonRect(i), UnicodeString(),
              "key " + Narrow(panel->GetButtons()->GetItems(i)->GetCaption()));
        break;
      }
      case catTrack: {
        TTrackBar* t = grid->EditTrackBar()->GetTrackBar();
        if (!t || !t->HandleAllocated()) break;
        RECT ch{}, thumb{};
        SendMessageW(t->GetHandle(), TBM_GETCHANNELRECT, 0, LPARAM(&ch));
        SendMessageW(t->GetHandle(), TBM_GETTHUMBRECT, 0, LPARAM(&thumb));
        for (Integer tenth = 0; tenth <= 10; ++tenth) {
          const Integer x = ch.left + (ch.right - 1 - ch.left) * tenth / 10;
          if (TPopupItem* it = add(t, TRect(x, ch.top, x, ch.bottom), UnicodeString(),
                                   "at " + std::to_string(tenth) + "/10")) {
            it->track = true;
            it->toward = x < thumb.left ? -1 : x >= thumb.right ? 1 : 0;
          }
        }
        break;
      }
      default: break;
    }
    if (items.empty()) return false;
    picked = items[pick % items.size()];
    if (!picked.shows.empty()) picked.name += " \"" + Narrow(picked.shows) + "\"";
    return true;
  }

  // A cell control of record r to click (Target: the check box, the radio
  // group's options, the button cell), at its point of the grid's window.
  TPoint ControlPoint(Integer target, Integer r, Integer& col) {
    const Integer dr = grid->DisplRowIndex(r);
    if (target == 0) {
      col = catCheck;
      const TRect rc = grid->CellRect(grid->DisplColIndex(catCheck), dr);
      return TPoint((rc.Left + rc.Right) / 2, (rc.Top + rc.Bottom) / 2);
    }
    if (target == 4) {
      col = catButton;
      const TRect b = grid->ButtonRect(grid->DisplColIndex(catButton), dr);
      return TPoint((b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2);
    }
    // The options side by side (the first model's grid: one below the
    // other), each as wide as its glyph and text.
    col = catRadio;
    const TRect rc = grid->CellRect(grid->DisplColIndex(catRadio), dr);
    TCanvas* cv = grid->GetCanvas();
    cv->GetFont()->Assign(grid->GetFont());
    TControlLook* look = grid->GetControlLook();
    const Integer glyph = Integer(look->GetControlStyle()) > Integer(csFlat) ? 16 : look->GetRadioSize();
    const bool across = layout.view != vwFirst;
    Integer start = 0, size = 0;
    for (Integer i = 1; i <= target; ++i) {
      start += size;
      size = across ? cv->TextWidth(UnicodeString(1, wchar_t(L'A' + i - 1))) + glyph : std::max(glyph, cv->TextHeight(L"gh"));
    }
    return across ? TPoint(rc.Left + start + size / 2, (rc.Top + rc.Bottom) / 2)
                  : TPoint((rc.Left + rc.Right) / 2, rc.Top + start + size / 2);
  }
};

// What the runs did, for their summary.
struct {
  uint64_t popupItems = 0, controls = 0;
} gCounts;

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
  bool pickerDigit = false;  // a digit did: typing, though the picker may not report it yet
  bool blind = false;        // a character went in with a key behind it, in a kind whose taking of it
                             // the model does not foresee: what the editor holds is its own to say
};

class Runner {
 public:
  Runner(TLayout layout, std::string* log) : H(layout), FLayout(layout), FLog(log) {
    for (Integer c = 0; c < FLayout.Cols(); ++c)
      for (Integer r = 1; r <= FLayout.Records(); ++r) FModel.cells[c][r] = InitialText(c, r);
    for (Integer r = 1; r <= FLayout.Records(); ++r) FModel.colours[r] = InitialColour(r);
  }

  // A step done and what the user sees after it (the window with the keys,
  // what the editor shows), for a run that dies.
  void Trace(const std::string& done) {
    wchar_t window[64] = {};
    GetClassNameW(GetFocus(), window, 64);
    bool dropped = false;
    const UnicodeString shown = H.Open() ? H.Shown(CatAt(H.Cur().X), dropped) : UnicodeString();
    std::fprintf(stderr, "%s | editing %d at %d,%d, keys to %ls, shown \"%s\", popup %d, validated %d\n", done.c_str(),
                 int(H.Open()), int(H.Cur().X), int(H.Cur().Y), window, Narrow(shown).c_str(), int(dropped),
                 int(H.seen.size()));
  }

  std::string Run(const TSequence& seq) {
    FCharWays = seq.charWays;
    if (std::string why = Check(); !why.empty()) return "at the start: " + why;
    for (size_t i = 0; i < seq.steps.size(); ++i) {
      const std::string done = Step(seq.steps[i]);
      if (std::getenv("PT_MODEL_TRACE")) Trace(done);
      if (FLog) *FLog += std::to_string(i + 1) + ": " + done + "\n";
      if (!FWhy.empty()) return "step " + std::to_string(i + 1) + " (" + done + "): " + FWhy;
      if (std::string why = Check(); !why.empty()) return "after step " + std::to_string(i + 1) + " (" + done + "): " + why;
    }
    return "";
  }

 private:
  Harness H;
  TLayout FLayout;
  Model FModel;
  MEdit FEdit;
  std::string* FLog;
  std::string FWhy;
  bool FCharWays = false;  // see TSequence::charWays
  wchar_t FTyped = 0;  // the character the step typed, 0 for other steps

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
    // Blocks are made where every record is shown: the rows merged are then
    // the records merged.
    if (FLayout.ShownRecords().size() != size_t(FLayout.Records())) return " (waits: the view hides records)";
    if (const TPoint b = BaseOf(cur); std::find(FBlocks.begin(), FBlocks.end(), b) != FBlocks.end()) {
      H.grid->SplitCells(b.X, b.Y);
      FBlocks.erase(std::find(FBlocks.begin(), FBlocks.end(), b));
      Pump();
      return " split " + std::string(kColumns[b.X].name) + " " + std::to_string(b.Y);
    }
    const Integer top = (s.a % 2 == 0 && cur.Y > 1) || cur.Y == FLayout.Records() ? cur.Y - 1 : cur.Y;
    if (BaseOf(TPoint(cur.X, top)) != TPoint(cur.X, top) || BaseOf(TPoint(cur.X, top + 1)) != TPoint(cur.X, top + 1) ||
        std::find(FBlocks.begin(), FBlocks.end(), TPoint(cur.X, top + 1)) != FBlocks.end() ||
        std::find(FBlocks.begin(), FBlocks.end(), TPoint(cur.X, top)) != FBlocks.end())
      return " (waits: a block beside)";
    H.grid->MergeCells(cur.X, top, 1, 2);
    FBlocks.push_back(TPoint(cur.X, top));
    Pump();
    return " " + std::string(kColumns[cur.X].name) + " " + std::to_string(top) + "-" + std::to_string(top + 1);
  }

  // ---- the program's calls while an editor is open

  bool FProgramEnds = false;  // this step's call ends the edit

  // The editor still open on the cell it stood on, moved by Rows and Cols.
  void StillOn(const TPoint& at, Integer rows, Integer cols, const char* call) {
    if (!H.Open()) return Fail(std::string("the program's call (") + call + ") ended the edit");
    if (H.grid->GetRowEx() != at.Y + rows || H.grid->GetColEx() != at.X + cols)
      Fail(std::string("the program's call (") + call + ") left the editor off its record");
  }

  // From a timer, while an editor is open: a record inserted above it and
  // removed again, one appended and removed by a list, the same inside an
  // update lock, the edited record or column moved away and back, its
  // column swapped with another and back, the edited cell written, or the
  // edited record hidden and shown again.
  std::string ProgramStep(const TStep& s, bool open, const UnicodeString& shown, bool dropped) {
    if (!open) return " (waits: no editor open)";
    if (!FBlocks.empty()) return " (waits: blocks)";
    TZorOdudazEviv* g = H.grid;
    const TPoint at(g->GetColEx(), g->GetRowEx());
    const Integer rows = g->GetRowCount(), fixed = g->GetFixedRows();
    const Integer cols = g->GetColCount();
    auto call = [&](const std::function<void()>& f) {
      if (!EditingTest::FromTimer(f)) Fail("the program's timer never ran");
    };
    switch (s.a % 8) {
      case 0:
      case 2: {
        const bool lock = s.a % 8 == 2;
        const Integer d = fixed + Integer(s.b % uint32_t(at.Y - fixed + 1));
        call([&] {
          if (lock) g->BeginUpdate();
          g->InsertRows(d, 1);
          if (lock) g->EndUpdate();
        });
        StillOn(at, 1, 0, "a record inserted above");
        call([&] {
          if (lock) g->BeginUpdate();
          g->RemoveRows(d, 1);
          if (lock) g->EndUpdate();
        });
        StillOn(at, 0, 0, "a record above removed");
        return std::string(" inserted and removed at ") + std::to_string(d) + (lock ? " in an update lock" : "");
      }
      case 1:
        call([&] { g->AddRow(); });
        StillOn(at, 0, 0, "a record appended");
        call([&] {
          TIntList list;
          list.Add(rows);
          g->RemoveRowList(&list);
        });
        StillOn(at, 0, 0, "the appended record removed by a list");
        return " appended and removed by a list";
      case 3: {
        // (A record moved past hidden ones and back may land beside them
        // otherwise: the hidden ones keep their places between the others.)
        if (FLayout.ShownRecords().size() != size_t(FLayout.Records())) return " (waits: hidden records)";
        if (rows - fixed < 2) return " (waits: one record shown)";
        Integer to = fixed + Integer(s.b % uint32_t(rows - fixed));
        if (to == at.Y) to = to + 1 < rows ? to + 1 : fixed;
        call([&] { g->MoveRow(at.Y, to); });
        StillOn(at, to - at.Y, 0, "the record moved");
        call([&] { g->MoveRow(to, at.Y); });
        StillOn(at, 0, 0, "the record moved back");
        return " record moved to " + std::to_string(to) + " and back";
      }
      case 4:
      case 5: {
        const bool swap = s.a % 8 == 5;
        if (!swap && !FLayout.ColumnShown(catPlain)) return " (waits: a hidden column)";
        Integer to = Integer(s.b % uint32_t(cols));
        if (to == at.X) to = (to + 1) % cols;
        call([&] { swap ? g->SwapColumns(at.X, to) : g->MoveColumn(at.X, to); });
        StillOn(at, 0, to - at.X, swap ? "the column swapped" : "the column moved");
        call([&] { swap ? g->SwapColumns(at.X, to) : g->MoveColumn(to, at.X); });
        StillOn(at, 0, 0, swap ? "the column swapped back" : "the column moved back");
        return std::string(swap ? " column swapped with " : " column moved to ") + std::to_string(to) + " and back";
      }
      case 6: {
        // An editor whose popup showed or that took a character in a picker
        // may hold a choice the model cannot see.
        const TCat c = CatAt(FEdit.col);
        if (dropped || FEdit.popupSeen || (FEdit.pickerTyped && !FEdit.pickerDigit) || IsStatic(c) || c == catRich)
          return " (waits: the editor's state unknown)";
        // A picker shows a date also for a cell holding none: what it
        // opened on is its untouched state, whatever opened it.
        // A mask reads as the text it holds: a character that filled no
        // position (a space on an empty one) leaves it as it opened.
        auto changed = [&](const UnicodeString& from) {
          if (c != catMask) return shown != from;
          const std::vector<UnicodeString> v = Committable(c, shown, 0, false);
          return std::find(v.begin(), v.end(), from) == v.end();
        };
        const bool typed =
            FEdit.pickerDigit || (FEdit.byChar && !IsDatePicker(c) ? changed(AsShown(c, FEdit.before)) : shown != FEdit.first);
        const UnicodeString value = c == catButton ? UnicodeString(L"ok") : InitialText(c, 1 + Integer(s.b % 3));
        if (value == FModel.cells[FEdit.col][FEdit.row]) return " (waits: the same text)";
        call([&] { g->SetCells(FEdit.col, FEdit.row, value); });
        StillOn(at, 0, 0, "the edited cell written");
        FModel.cells[FEdit.col][FEdit.row] = value;
        FEdit.before = value;
        bool d = false;
        const UnicodeString now = H.Shown(c, d);
        if (typed) {
          if (now != shown) Fail("the program's write replaced the text typed: \"" + Narrow(now) + "\"");
          // The typing stays a change against the cell's new text, whatever
          // the editor showed before it.
          if (!FEdit.byChar) FEdit.first = AsShown(c, value);
        } else {
          FEdit.first = now;
          FEdit.byChar = false;
        }
        return " wrote \"" + Narrow(value) + "\" into the edited cell" + (typed ? " (typed)" : "");
      }
      default: {
        // The edit ends in its record; the record comes back.
        if (FLayout.ShownRecords().size() < 2) return " (waits: one record shown)";
        const Integer r = FEdit.row;
        FProgramEnds = true;
        call([&] { g->HideRow(r); });
        if (H.Open()) Fail("the edit stays open over a hidden record");
        if (GetFocus() != g->GetHandle()) Fail("the keyboard left the grid");
        call([&] { g->UnHideRow(r); });
        return " hid the edited record " + std::to_string(r) + " and showed it again";
      }
    }
  }

  std::string Check() {
    for (Integer c = 0; c < FLayout.Cols(); ++c)
      for (Integer r = 1; r <= FLayout.Records(); ++r) {
        if (FEdit.open && c == FEdit.col && r == FEdit.row) continue;  // the editor writes as it is typed into
        // A covered cell shows its block's text and keeps its own.
        const UnicodeString got = Covered(c, r) ? H.grid->GetGridCell(c, r) : H.grid->GetCells(c, r);
        if (got != FModel.cells[c][r])
          return std::string("cell ") + kColumns[c].name + " " + std::to_string(r) + " holds \"" + Narrow(got) +
                 "\", the model \"" + Narrow(FModel.cells[c][r]) + "\"";
      }
    // A shown radio group shows the option its record holds.
    for (Integer r : FLayout.ShownRecords()) {
      Integer idx = -1;
      H.grid->GetRadioIdx(catRadio, H.grid->DisplRowIndex(r), idx);
      const Integer want = Integer(UnicodeString(L"ABC").find(FModel.cells[catRadio][r]));
      if (idx != want)
        return "radio group " + std::to_string(r) + " shows option " + std::to_string(idx) + " over \"" +
               Narrow(FModel.cells[catRadio][r]) + "\"";
    }
    for (Integer r = 1; r <= FLayout.Records(); ++r) {
      if (FEdit.open && FEdit.col == catColour && FEdit.row == r) continue;
      const TColor got = H.ColourOf(r);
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
    // With no editor open the next keys are the grid's.
    if (!H.Open() && GetFocus() != H.grid->GetHandle()) {
      wchar_t window[64] = {};
      GetClassNameW(GetFocus(), window, 64);
      return "the keyboard left the grid (the keys go to " + Narrow(window) + ")";
    }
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

  // A cell's text as column c's editor shows it: a rich text by what it
  // reads, any other as it is.
  UnicodeString AsShown(TCat c, const UnicodeString& text) { return c == catRich ? H.Plain(text) : text; }

  // A value of the edit was taken or refused (Closed: the editor closed).
  void Taken(TCat c, Integer col, Integer row, Word key, const UnicodeString& shown, bool dropped, size_t seenBefore,
             bool closed) {
    const size_t added = H.seen.size() - seenBefore;
    const bool popup = dropped || FEdit.popupSeen;
    // Opened by a character, a picker or a list shows what the character
    // chose, if anything: the model cannot tell a choice from none.
    // The platform's date picker holds a digit typed into a field before it
    // reports it: what it shows then may be older than what it commits.
    const bool uncertain =
        popup || (FEdit.byChar && (IsPicker(c) || c == catComboList)) || FEdit.pickerTyped || FEdit.blind;
    // Opened by a character, the editor was touched when it shows other
    // than the cell's text (a character it refuses changes nothing).
    // (A rich text counts by what it reads.)
    const UnicodeString before = AsShown(c, FEdit.before);
    bool touched = FEdit.byChar ? shown != before : shown != FEdit.first;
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
      for (auto& v : values) same = same || v == before;
      if (!same && !uncertain)
        return Fail("the edit ended on \"" + Narrow(values.front()) + "\" with no validation");
      if (got != FEdit.before && !(uncertain && c == catColour))
        return Fail("no validation, yet the cell holds \"" + Narrow(got) + "\"");
      if (c == catColour) {
        // A colour chosen under the same name goes in without validation.
        const TColor colour = H.ColourOf(row);
        if (colour != FEdit.colourBefore) {
          FModel.Record({{col, row, FEdit.before, FEdit.before, FEdit.colourBefore, colour}});
          FModel.colours[row] = colour;
          FEdit.colourBefore = colour;
        }
      }
      if (!closed) {
        FEdit.first = shown;
        FEdit.pickerTyped = FEdit.pickerDigit = FEdit.blind = false;
      }
      return;
    }
    const UnicodeString v = H.seen.back();
    FModel.seen.push_back(v);
    if (!touched && !uncertain) return Fail("an untouched editor committed \"" + Narrow(v) + "\"");
    if (!uncertain && std::find(values.begin(), values.end(), AsShown(c, v)) == values.end())
      return Fail("validation was handed \"" + Narrow(v) + "\", the editor showed \"" + Narrow(shown) + "\"");
    if (AsShown(c, v) == before && c != catColour) return Fail("an unchanged value was validated");
    if (v.find(L'!') != UnicodeString::npos) {
      if (got != FEdit.before) return Fail("a refused value left \"" + Narrow(got) + "\" in the cell");
      // Tab is not the rich editor's: it leaves the editor as a focus loss
      // does, and a refused value goes with the edit. The program's call
      // that hides the record ends the edit whatever validation says.
      if ((c == catRich && key == VK_TAB) || FProgramEnds) return;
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
      change.newColour = known ? named : H.ColourOf(row);
      FModel.colours[row] = change.newColour;
      FEdit.colourBefore = change.newColour;
    }
    FModel.cells[col][row] = v;
    FModel.Record({change});
    FEdit.before = v;
    if (!closed) {
      FEdit.first = shown;
      FEdit.byChar = false;
      FEdit.pickerTyped = FEdit.pickerDigit = FEdit.blind = false;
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
                    c == catMulti || c == catGridDropDown || c == catDetail || c == catControl || c == catRich) &&
        FEdit.first != AsShown(c, FEdit.before))
      Fail("the editor opened showing \"" + Narrow(FEdit.first) + "\" over \"" + Narrow(FEdit.before) + "\"");
    if (byChar && FTyped) CheckNewText(c, FTyped);
    FEdit.pickerDigit = byChar && IsDigit(FTyped) && IsDatePicker(c);
  }

  // ---- a character typed on a filled cell ----

  // The kinds whose editor takes any typed character as text.
  static bool TakesText(TCat c) {
    return c == catPlain || c == catComboEdit || c == catEditBtn || c == catMemo || c == catMulti ||
           c == catGridDropDown || c == catDetail || c == catControl || c == catRich;
  }

  // A character typed on a cell opened its editor: a text kind shows a new
  // text, the character alone, whatever the cell held (a note, a rich text).
  void CheckNewText(TCat c, wchar_t ch) {
    if (!TakesText(c)) return;
    if (FEdit.first != UnicodeString(1, ch))
      Fail("'" + std::string(1, char(ch)) + "' typed on \"" + Narrow(AsShown(c, FEdit.before)) +
           "\" opened the editor showing \"" + Narrow(FEdit.first) + "\"");
  }

  std::string Step(const TStep& s) {
    // A click inside a popup on a cell whose editor is closed opens the
    // editor first (F2); the click then opens the popup (F4) too.
    if (s.kind == kTypeTab) return TypeTab(s);
    if (s.kind == kTypeKey) return TypeKey(s);
    FTyped = 0;
    if (((s.kind == kPopupClick || s.kind == kPopupArrow) && !(H.Open() && FEdit.open) &&
         HasPopupItems(CatAt(H.Cur().X))) ||
        (s.kind == kTypeInto && !(H.Open() && FEdit.open) && !IsStatic(CatAt(H.Cur().X)))) {
      const std::string opened = Step(TStep{kF2, 0, 0});
      if (!FWhy.empty() || !(H.Open() && FEdit.open)) return opened;
      return opened + ", " + Step(s);
    }
    FProgramEnds = false;
    const bool wasOpen = H.Open() && FEdit.open;
    const TPoint cur = H.Cur();
    const TCat cat = CatAt(cur.X);
    bool dropped = false;
    UnicodeString shown = wasOpen ? H.Shown(CatAt(FEdit.col), dropped) : UnicodeString();
    const size_t seenBefore = H.seen.size();
    std::string done = kKeyNames[s.kind];
    Word key = 0;
    bool typed = false;
    TPopupChoice choice;
    TControlClick control;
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
        // A shown cell other than the current one, outside the cell
        // controls (their click toggles).
        std::vector<Integer> cs;
        for (Integer c : FLayout.ShownColumns())
          if (!IsStatic(CatAt(c))) cs.push_back(c);
        const std::vector<Integer> rs = FLayout.ShownRecords();
        const Integer c = cs[s.a % cs.size()];
        size_t ri = s.b % rs.size();
        if (TPoint(c, rs[ri]) == cur) ri = (ri + 1) % rs.size();
        const Integer r = rs[ri];
        done += std::string(" ") + kColumns[c].name + " " + std::to_string(r);
        key = VK_LBUTTON;
        H.Click(c, r);
        break;
      }
      case kHeader: {
        const std::vector<Integer> cs = FLayout.ShownColumns();
        const Integer c = cs[s.a % cs.size()];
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
        if (IsDatePicker(wasOpen ? CatAt(FEdit.col) : cat)) {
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
        FTyped = ch;
        done += std::string(" ") + H.Char(ch, FCharWays ? s.a >> 24 : 0);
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
      case kPopupClick:
        choice = ClickPopupItem(s, wasOpen, dropped, done);
        break;
      case kControlClick:
        control = ClickControl(s, done);
        if (control.col >= 0) key = VK_LBUTTON;
        break;
      case kMerge: done += MergeStep(s); break;
      case kProgram: done += ProgramStep(s, wasOpen, shown, dropped); break;
      case kShiftTab: key = VK_TAB; H.Key(key, {VK_SHIFT}); break;
      case kWheel: done += Wheel(s, cur); break;
      case kPopupArrow:
        key = s.a % 2 ? VK_DOWN : VK_UP;
        done += PopupArrow(key, wasOpen, dropped, seenBefore);
        break;
      case kTypeInto:
        if (!wasOpen) {
          done += " (waits: no editor opens here)";
          break;
        }
        key = TypeInto(s, shown, done);
        typed = true;
        break;
      default: break;
    }
    done += " at " + std::string(kColumns[cur.X].name) + " " + std::to_string(cur.Y);

    const bool isOpen = H.Open();
    const TPoint now = H.Cur();
    if (wasOpen) {
      const bool sameCell = isOpen && BaseOf(now) == TPoint(FEdit.col, FEdit.row);
      if ((s.kind == kArrow || (s.kind == kTypeInto && key == VK_DOWN)) && !dropped && now == cur)
        CheckEdgeArrow(key, cur.Y, seenBefore);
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
        // What the editor shows now is seen again.
        FEdit.blind = false;
        if (typed && IsDatePicker(CatAt(FEdit.col))) FEdit.pickerTyped = true;
        if (IsDigit(FTyped) && IsDatePicker(CatAt(FEdit.col))) FEdit.pickerDigit = true;
        if (choice.made) PopupChosen(choice, d);
      }
    } else {
      if (H.seen.size() != seenBefore) Fail("validation without an edit");
      // Space on a check box toggles it, on a radio group it takes the next
      // option: one step of the history each.
      if (s.kind == kSpace && !isOpen && cat == catCheck) {
        ToggleCheck(cur.Y);
      } else if (s.kind == kSpace && !isOpen && cat == catRadio) {
        const UnicodeString old = FModel.cells[catRadio][cur.Y];
        const UnicodeString next = old == L"A" ? L"B" : old == L"B" ? L"C" : L"A";
        FModel.cells[catRadio][cur.Y] = next;
        FModel.Record({{catRadio, cur.Y, old, next}});
      }
      if (isOpen) {
        if (IsStatic(CatAt(now.X))) Fail("an editor opened on a cell control");
        Opened(typed);
      }
    }
    if (control.col >= 0) ControlClicked(control);
    return done;
  }

  // ---- clicks inside an open popup ----

  struct TPopupChoice {
    bool made = false;
    Harness::TPopupItem item;
    UnicodeString before;  // what the editor showed before the click
  };

  // Clicks the item s picks of the open editor's popup, opening the popup
  // first (F4) where it is closed and has items (Dropped: it is open).
  TPopupChoice ClickPopupItem(const TStep& s, bool open, bool dropped, std::string& done) {
    TPopupChoice choice;
    const TCat c = open ? CatAt(FEdit.col) : catPlain;
    if (open && !dropped && HasPopupItems(c)) {
      H.Key(VK_F4);
      FEdit.popupSeen = true;
      done += " after f4";
      H.Shown(c, dropped);
    }
    if (!open || !dropped || !H.PopupItem(c, s.a, choice.item)) {
      done += " (no popup item)";
      return choice;
    }
    done += " on " + choice.item.name;
    choice.made = true;
    bool d = false;
    choice.before = H.Shown(c, d);
    ++gCounts.popupItems;
    Harness::ClickScreen(choice.item.at);
    return choice;
  }

  // After a click on an item of the open popup the editor shows the item
  // (the colour picker its name with the colour); a popup that closed on it
  // leaves the choice in the editor, as any typed text, for the ending. A
  // click on the track bar beside its thumb moves the value that way, on
  // the thumb not at all (by how much is the bar's own).
  void PopupChosen(const TPopupChoice& choice, bool stillDropped) {
    bool d = false;
    const UnicodeString shown = H.Shown(CatAt(FEdit.col), d);
    const std::string clicked = "a click on " + choice.item.name + " of the open popup";
    if (choice.item.track) {
      const Integer before = StrToIntDef(choice.before, 0), after = StrToIntDef(shown, 0);
      const int moved = after > before ? 1 : after < before ? -1 : 0;
      if (moved != choice.item.toward)
        Fail(clicked + " moved the track bar from \"" + Narrow(choice.before) + "\" to \"" + Narrow(shown) + "\"");
      return;
    }
    if (choice.item.shows.empty()) return;
    const bool colour = CatAt(FEdit.col) == catColour;
    const UnicodeString got = colour ? shown.substr(0, shown.find(L'|') + 1) : shown;
    if (got != choice.item.shows) return Fail(clicked + " left the editor showing \"" + Narrow(shown) + "\"");
    if (!stillDropped) FEdit.popupSeen = false;
  }

  // ---- clicks on cell controls ----

  struct TControlClick {
    Integer col = -1, row = -1;
    Integer option = -1;  // the radio group's option clicked
  };

  // Clicks a check box, a radio group's option or a button cell of a shown
  // record.
  TControlClick ClickControl(const TStep& s, std::string& done) {
    TControlClick click;
    const std::vector<Integer> rs = FLayout.ShownRecords();
    const Integer targets = FLayout.Cols() > catButton ? 5 : 4;
    const Integer target = Integer(s.a % uint32_t(targets));
    click.row = rs[s.b % rs.size()];
    const TPoint p = H.ControlPoint(target, click.row, click.col);
    if (click.col == catRadio) click.option = target - 1;
    done += std::string(" ") + kColumns[click.col].name + " " + std::to_string(click.row);
    if (click.option >= 0) done += std::string(" option ") + char('A' + click.option);
    H.ClickGrid(p.X, p.Y);
    return click;
  }

  // What a click on a cell control does to its own record: a check box
  // toggles (one step of the history), a radio group takes the option (no
  // step), a button cell changes nothing.
  void ControlClicked(const TControlClick& click) {
    // An edit whose ending was refused keeps its editor open: the click
    // went no further.
    if (H.Open()) return;
    ++gCounts.controls;
    if (click.col == catCheck) ToggleCheck(click.row);
    if (click.col == catRadio) {
      const UnicodeString old = FModel.cells[catRadio][click.row], option(1, wchar_t(L'A' + click.option));
      FModel.cells[catRadio][click.row] = option;
      if (option != old) FModel.Record({{catRadio, click.row, old, option}});
    }
  }

  void ToggleCheck(Integer r) {
    const UnicodeString old = FModel.cells[catCheck][r];
    const UnicodeString flipped = old == L"Y" ? L"N" : L"Y";
    FModel.cells[catCheck][r] = flipped;
    FModel.Record({{catCheck, r, old, flipped}});
  }

  // ---- the mouse wheel ----

  // One notch up or down, the mouse over the current cell (over the editor
  // when one is open) or over another shown cell, to the window with the
  // keys as the wheel delivers it. What it does is read after it, as a key
  // is: an edit it ends ends with what the editor showed; over an editor
  // that steps what it shows (a list, the spin) the edit goes on.
  std::string Wheel(const TStep& s, TPoint cur) {
    const bool down = s.a % 2 == 0, over = s.a / 2 % 2 == 0;
    TPoint at = cur;
    std::string done = down ? " down" : " up";
    if (over) {
      done += " over the current cell";
    } else {
      const std::vector<Integer> cs = FLayout.ShownColumns(), rs = FLayout.ShownRecords();
      at = TPoint(cs[s.b % cs.size()], rs[s.b / 7 % rs.size()]);
      done += std::string(" over ") + kColumns[at.X].name + " " + std::to_string(at.Y);
    }
    const TRect rc = H.grid->CellRect(H.grid->DisplColIndex(at.X), H.grid->DisplRowIndex(at.Y));
    POINT p{(rc.Left + rc.Right) / 2, (rc.Top + rc.Bottom) / 2};
    ClientToScreen(H.grid->GetHandle(), &p);
    SetCursorPos(p.x, p.y);
    PostMessageW(GetFocus(), WM_MOUSEWHEEL, MAKEWPARAM(0, down ? -WHEEL_DELTA : WHEEL_DELTA), MAKELPARAM(p.x, p.y));
    Pump();
    return done;
  }

  // ---- arrows inside an open popup ----

  // Up or Down in the open popup of the editor, opened by F4 first where it
  // is closed: the popup and the edit stay open on their cell, nothing is
  // validated; which item the popup selects is its own to say. (The control
  // drop-down's list box is the program's: its handler may close the popup
  // on the item the arrow selects.)
  std::string PopupArrow(Word key, bool open, bool dropped, size_t seenBefore) {
    std::string done = key == VK_DOWN ? " down" : " up";
    const TCat c = open ? CatAt(FEdit.col) : catPlain;
    if (!open || !HasPopupItems(c)) return done + " (no popup)";
    if (!dropped) {
      H.Key(VK_F4);
      FEdit.popupSeen = true;
      done = " after f4" + done;
      H.Shown(c, dropped);
      if (!dropped) return done + " (no popup)";
    }
    H.Key(key);
    bool still = false;
    const bool sameCell = H.Open() && BaseOf(H.Cur()) == TPoint(FEdit.col, FEdit.row);
    if (sameCell) H.Shown(c, still);
    const std::string arrow = key == VK_DOWN ? "Down" : "Up";
    if (!sameCell)
      Fail(arrow + " in the open popup of " + kColumns[c].name + " ended the edit");
    else if (!still && c != catControl)
      Fail(arrow + " in the open popup of " + kColumns[c].name + " closed it");
    else if (H.seen.size() != seenBefore)
      Fail(arrow + " in the open popup of " + kColumns[c].name + " handed validation \"" + Narrow(H.seen.back()) + "\"");
    return done;
  }

  // ---- a character with Tab queued behind it ----

  // A character typed on a text cell while no editor is open, with Tab or
  // Shift+Tab posted behind it before the grid took either, as a quick
  // typist's keys queue up: the character opens the cell's editor on a new
  // text and goes into that editor alone, and Tab ends that edit: the cell
  // (a block's first cell) holds the character once validation accepts it,
  // a refused one keeps its editor, no other cell changes.
  std::string TypeTab(const TStep& s) {
    FTyped = 0;
    const wchar_t ch = kChars[s.a % std::size(kChars)];
    const bool shift = s.b % 2;
    const TPoint cur = H.Cur(), base = BaseOf(cur);
    const TCat c = CatAt(base.X);
    std::string done = std::string("type tab '") + char(ch) + (shift ? "', shift tab" : "', tab") + " at " +
                       kColumns[cur.X].name + " " + std::to_string(cur.Y);
    if (H.Open()) return done + " (waits: an editor is open)";
    if (!TakesText(c)) return done + " (waits: no text cell)";
    const size_t seenBefore = H.seen.size();
    const UnicodeString old = FModel.cells[base.X][base.Y];
    PostMessageW(GetFocus(), WM_CHAR, ch, 1);
    H.Key(VK_TAB, shift ? std::vector<int>{VK_SHIFT} : std::vector<int>{});
    CheckTypedValidation(ch, base, old, H.seen.size() - seenBefore, false, false);
    if (H.Open()) Opened(BaseOf(H.Cur()) == base);
    return done;
  }

  // The words for character Ch typed on a cell of kind c holding Old.
  std::string TypedOn(wchar_t Ch, TCat c, const UnicodeString& Old) {
    return std::string("'") + char(Ch) + "' typed on \"" + Narrow(AsShown(c, Old)) + "\"";
  }

  // What validation was handed for character Ch, typed on the cell at Base
  // (holding Old as the model has it), that a key behind it committed:
  // once, the character; the cell takes it when accepted, and a refused one
  // keeps its editor (unless RefusedMayClose). Added calls of the handler;
  // none is right only while the cell showed the character already or its
  // editor still shows it (Kept).
  void CheckTypedValidation(wchar_t Ch, TPoint Base, const UnicodeString& Old, size_t Added, bool Kept,
                            bool RefusedMayClose) {
    const TCat c = CatAt(Base.X);
    const UnicodeString typed(1, Ch);
    const std::string What = TypedOn(Ch, c, Old);
    const bool onBase = H.Open() && BaseOf(H.Cur()) == Base;
    if (Added > 1) {
      Fail(What + " was validated " + std::to_string(Added) + " times");
    } else if (Added == 0) {
      if (!Kept && AsShown(c, Old) != typed) Fail(What + " never reached validation");
    } else {
      const UnicodeString v = H.seen.back();
      FModel.seen.push_back(v);
      if (AsShown(c, v) != typed) {
        Fail(What + " handed validation \"" + Narrow(v) + "\"");
      } else if (v.find(L'!') == UnicodeString::npos) {
        FModel.cells[Base.X][Base.Y] = v;
        FModel.Record({{Base.X, Base.Y, Old, v}});
      } else if (!onBase && !RefusedMayClose) {
        Fail(What + ": the refused value closed its editor");
      }
    }
  }

  // ---- a character with a key or a click queued behind it ----

  // A character typed on a text cell with Tab, Shift+Tab, Enter, Esc or a
  // click on another cell posted behind it before the grid took either.
  // Where an editor is open, the user first clicks a text cell of another
  // record: the click ends that edit (as any click does) and moves the
  // current cell, and the character opens the clicked cell's editor. The
  // character goes into its own editor alone, whatever editor was open
  // before: Esc gives that edit up (no validation, the cell as it was);
  // any other key or the click commits it (the cell, a block's first cell,
  // holds the character once validation accepts it; a refused one keeps its
  // editor); no other cell changes (Check, after the step).
  std::string TypeKey(const TStep& s) {
    FTyped = 0;
    std::string done;
    if (H.Open() && FEdit.open) {
      std::vector<Integer> clickable, texts;
      for (Integer c : FLayout.ShownColumns())
        if (!IsStatic(CatAt(c))) {
          if (TakesText(CatAt(c))) texts.push_back(Integer(clickable.size()));
          clickable.push_back(c);
        }
      const std::vector<Integer> rs = FLayout.ShownRecords();
      if (rs.size() < 2) return "type key (waits: one record shown)";
      size_t ri = s.b / 8 % rs.size();
      if (rs[ri] == BaseOf(H.Cur()).Y || rs[ri] == H.Cur().Y) ri = (ri + 1) % rs.size();
      if (rs[ri] == BaseOf(H.Cur()).Y || rs[ri] == H.Cur().Y) ri = (ri + 1) % rs.size();
      done = Step(TStep{kClick, uint32_t(texts[s.a / 8 % texts.size()]), uint32_t(ri)}) + ", ";
      if (!FWhy.empty() || H.Open()) return done + "type key (waits: an editor is open)";
    }
    const wchar_t ch = kChars[s.a % std::size(kChars)];
    const uint32_t behind = s.b % 5;  // Tab, Shift+Tab, Enter, Esc, a click on another cell
    static const char* const behinds[] = {"tab", "shift tab", "enter", "esc", "click"};
    const TPoint cur = H.Cur(), base = BaseOf(cur);
    const TCat c = CatAt(base.X);
    done += std::string("type key '") + char(ch) + "', " + behinds[behind] + " at " + kColumns[cur.X].name + " " +
            std::to_string(cur.Y);
    if (H.Open()) return done + " (waits: an editor is open)";
    if (!TakesText(c)) return done + " (waits: no text cell)";
    // The cell clicked behind the character: another shown cell outside
    // the cell controls.
    TPoint away = cur;
    if (behind == 4) {
      std::vector<Integer> cs;
      for (Integer x : FLayout.ShownColumns())
        if (!IsStatic(CatAt(x))) cs.push_back(x);
      const std::vector<Integer> rs = FLayout.ShownRecords();
      away = TPoint(cs[s.b / 5 % cs.size()], rs[s.b / 97 % rs.size()]);
      if (BaseOf(away) == base) away.X = cs[(s.b / 5 + 1) % cs.size()];
      done += std::string(" ") + kColumns[away.X].name + " " + std::to_string(away.Y);
    }
    const size_t seenBefore = H.seen.size();
    const UnicodeString old = FModel.cells[base.X][base.Y], typed(1, ch);
    // The character comes posted, or as its key, which the loop translates
    // once it takes it: the key behind it is queued before the character
    // then (a character that needs Shift always comes posted).
    const SHORT scan = VkKeyScanW(ch);
    const bool asKey = behind != 4 && (s.a >> 20) % 2 == 1 && scan != -1 && (scan >> 8) == 0;
    if (asKey) {
      done += " (as its key)";
      static const Word behindKeys[] = {VK_TAB, VK_TAB, VK_RETURN, VK_ESCAPE};
      GridTest::PostQueuedKeys({{Word(scan & 0xFF), {}},
                                {behindKeys[behind], behind == 1 ? std::vector<int>{VK_SHIFT} : std::vector<int>{}}});
    } else {
      PostMessageW(GetFocus(), WM_CHAR, ch, 1);
      switch (behind) {
        case 0: H.QueuedKey(VK_TAB, false); break;
        case 1: H.QueuedKey(VK_TAB, true); break;
        case 2: H.QueuedKey(VK_RETURN, false); break;
        case 3: H.QueuedKey(VK_ESCAPE, false); break;
        default: H.Click(away.X, away.Y); break;
      }
    }
    const size_t added = H.seen.size() - seenBefore;
    const std::string what = TypedOn(ch, c, old);
    const bool onBase = H.Open() && BaseOf(H.Cur()) == base;
    if (behind == 3) {
      if (added) Fail(what + " and Esc behind it handed validation \"" + Narrow(H.seen.back()) + "\"");
      else if (H.grid->GetCells(base.X, base.Y) != old) Fail(what + " and Esc behind it left \"" + Narrow(H.grid->GetCells(base.X, base.Y)) + "\" in the cell");
      else if (onBase) Fail(what + ": Esc behind it left its editor open");
    } else {
      // Still in its editor (a key the editor keeps), or the same text.
      bool d = false;
      const bool keeps = added == 0 && onBase && H.Shown(c, d) == typed;
      // (Tab is not the rich editor's: a refused value goes with the edit.)
      CheckTypedValidation(ch, base, old, added, keeps, c == catRich && behind <= 1);
    }
    if (H.Open()) {
      // In its own editor still (a refused or kept character), or an
      // editor Tab opened on the next cell.
      Opened(onBase);
      if (onBase && added == 0 && behind != 3) FEdit.byChar = true;
    }
    return done;
  }

  // ---- a character typed into an open editor with a key behind it ----

  // A character typed as its key into the open editor, with Enter, Tab,
  // Shift+Tab, Down, Esc or a click on another cell posted behind it before
  // the loop took either: the loop makes the character only once it takes
  // the key, so it is queued behind the key or the click. The character goes
  // into the editor first, as when the loop runs between the two, and the
  // key or the click then ends the edit (or is the editor's own) as it does
  // there. Where the model foresees what the editor makes of the character
  // (a text editor, an edit with a button, an editable combo: the character
  // in place of the selection, refused by the numeric kind unless a digit),
  // Shown becomes that and the ending is checked against it; elsewhere what
  // the editor took is its own to say (Blind). Answers the key behind
  // (VK_LBUTTON for the click).
  Word TypeInto(const TStep& s, UnicodeString& Shown, std::string& done) {
    const wchar_t ch = kChars[s.a % std::size(kChars)];
    const uint32_t behind = s.b % 6;  // Enter, Tab, Shift+Tab, Down, Esc, a click on another cell
    static const char* const behinds[] = {"enter", "tab", "shift tab", "down", "esc", "click"};
    static const Word keys[] = {VK_RETURN, VK_TAB, VK_TAB, VK_DOWN, VK_ESCAPE, VK_LBUTTON};
    FTyped = ch;
    done += std::string(" '") + char(ch) + "', " + behinds[behind];
    const TCat c = CatAt(FEdit.col);
    // What the editor makes of the character, where the model foresees it.
    HWND edit = nullptr;
    if (c == catPlain || c == catNumeric) edit = H.grid->GetInplaceEditor()->GetHandle();
    if (c == catEditBtn) edit = H.grid->EditBtn->GetHandle();
    if (c == catComboEdit) edit = H.grid->EditCombo->GetEditHandle();
    bool dropped = false;
    H.Shown(c, dropped);
    if (edit && GetFocus() == edit && !dropped) {
      DWORD from = 0, to = 0;
      SendMessageW(edit, EM_GETSEL, WPARAM(&from), LPARAM(&to));
      if (c != catNumeric || IsDigit(ch))
        Shown = Shown.substr(0, from) + UnicodeString(1, ch) + Shown.substr(std::min<size_t>(to, Shown.size()));
    } else {
      FEdit.blind = true;
    }
    // The click: another shown cell outside the cell controls.
    TPoint away(-1, -1);
    if (behind == 5) {
      std::vector<Integer> cs;
      for (Integer x : FLayout.ShownColumns())
        if (!IsStatic(CatAt(x))) cs.push_back(x);
      const std::vector<Integer> rs = FLayout.ShownRecords();
      away = TPoint(cs[s.b / 6 % cs.size()], rs[s.b / 97 % rs.size()]);
      if (BaseOf(away) == BaseOf(H.Cur())) away.X = cs[(s.b / 6 + 1) % cs.size()];
      if (BaseOf(away) == BaseOf(H.Cur())) away.Y = rs[(s.b / 97 + 1) % rs.size()];
      done += std::string(" ") + kColumns[away.X].name + " " + std::to_string(away.Y);
    }
    const SHORT scan = VkKeyScanW(ch);
    const Word vk = Word(scan & 0xFF);
    const std::vector<int> held = (scan >> 8) & 1 ? std::vector<int>{VK_SHIFT} : std::vector<int>{};
    if (behind == 5) {
      // (A character that needs Shift comes posted before the click.)
      if (held.empty()) {
        const LPARAM data = LPARAM(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC)) << 16 | 1;
        PostMessageW(GetFocus(), WM_KEYDOWN, vk, data);
        PostMessageW(GetFocus(), WM_KEYUP, vk, data | (LPARAM(1) << 30) | (LPARAM(1) << 31));
      } else {
        PostMessageW(GetFocus(), WM_CHAR, ch, 1);
      }
      H.Click(away.X, away.Y);
    } else {
      GridTest::PostQueuedKeys(
          {{vk, held}, {keys[behind], behind == 2 ? std::vector<int>{VK_SHIFT} : std::vector<int>{}}});
    }
    return keys[behind];
  }

  // ---- arrows at the grid's edge ----

  // An arrow that cannot leave the first or last shown row while an editor
  // is open (its popup closed) changes nothing: it hands validation nothing,
  // whether the editor stays open or (untouched) closes.
  void CheckEdgeArrow(Word key, Integer row, size_t seenBefore) {
    if (H.seen.size() == seenBefore) return;
    const std::vector<Integer> rs = FLayout.ShownRecords();
    if ((key == VK_UP && row == rs.front()) || (key == VK_DOWN && row == rs.back()))
      Fail("an arrow at the grid's edge handed validation \"" + Narrow(H.seen.back()) + "\"");
  }
};

}  // namespace

std::string Run(const TSequence& seq, std::string* log) {
  Runner r(TLayout{seq.view, seq.dateTime}, log);
  return r.Run(seq);
}

TSequence Random(uint64_t seed, size_t steps) {
  std::mt19937_64 rng(seed);
  TSequence seq;
  seq.view = TView(vwNone + seed % (vwViewCount - vwNone));
  seq.dateTime = true;
  seq.charWays = true;
  // Weights of the keys: the ones that type and end edits most; popups are
  // opened often enough to be clicked in.
  static const int weights[kKeyKindCount] = {10, 3, 4, 2, 8, 3, 2, 14, 3, 2, 8, 4, 3, 4, 2, 5, 2, 3, 4, 2, 3, 4, 3, 4, 6};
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
  static const char* const names[] = {"kArrow", "kTab",  "kClick", "kHeader", "kF2",   "kF4",
                                      "kAltDown", "kChar", "kBack", "kDelete", "kEnter", "kEsc",
                                      "kSpace", "kUndo", "kRedo", "kPopupClick", "kControlClick", "kMerge", "kProgram",
                                      "kShiftTab", "kWheel", "kPopupArrow", "kTypeTab", "kTypeKey", "kTypeInto"};
  static const char* const views[] = {"vwFirst", "vwNone", "vwHiddenColumn", "vwHiddenRecord", "vwFilter",
                                      "vwHiddenBoth"};
  std::ostringstream o;
  o << "  using namespace EditModel;\n  const TSequence seq{{\n";
  for (const TStep& s : seq.steps) o << "      {" << names[s.kind] << ", " << s.a << "u, " << s.b << "u},\n";
  o << "  }, " << views[seq.view] << (seq.dateTime || seq.charWays ? seq.dateTime ? ", true" : ", false" : "")
    << (seq.charWays ? ", true" : "") << "};\n  EXPECT_EQ(\"\", EditModel::Run(seq));\n";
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
            [](const TSequence& q, std::string* log) { return Run(q, log); }, Shorten, AsSource) &&
        !std::getenv("PT_MODEL_GO_ON"))
      return;
  }
  const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("edit model: %llu keys in %llu sequences from seed %llu (%llu popup items and %llu cell controls "
              "clicked), %.1f s\n",
              (unsigned long long)done, (unsigned long long)sequences, (unsigned long long)seed,
              (unsigned long long)gCounts.popupItems, (unsigned long long)gCounts.controls, secs);
}

}  // namespace

// The grid's editing path and its model agree after every key of random
// sequences over every editor kind (see EditModel.h); PT_MODEL_SEED and
// PT_MODEL_KEYS run others.
TEST(EditModel, RandomKeysMatchTheModel) {
  RunKeys(GridTest::EnvNumber("PT_MODEL_SEED", 1), GridTest::EnvNumber("PT_MODEL_KEYS", 600), 40);
}

// Each popup's item clicked as the mouse clicks it (at the item's place on
// the screen, to the window under it), in a record of each view: the
// editor shows the item (the model checks), and Enter writes it into the
// record. The calculator's keys and the track bar are clicked too; what
// they show then is theirs to say.
TEST(EditModel, AClickOnAnItemOfEachPopupChoosesIt) {
  using namespace EditModel;
  const TCat kinds[] = {catComboList, catComboEdit, catCalc,  catColour, catMulti,
                        catGridDropDown, catTrack, catDetail, catImage, catControl};
  for (const TView view : {vwNone, vwHiddenColumn, vwHiddenRecord, vwFilter}) {
    SCOPED_TRACE(testing::Message() << "view " << view);
    const TLayout layout{view};
    std::vector<Integer> clickable;
    for (Integer c : layout.ShownColumns())
      if (!IsStatic(TCat(c))) clickable.push_back(c);
    // Each kind's cell clicked, its editor opened, an item of its popup
    // clicked, the edit ended by Enter.
    TSequence seq{{}, view};
    for (const TCat kind : kinds) {
      const uint32_t at = uint32_t(std::find(clickable.begin(), clickable.end(), kind) - clickable.begin());
      for (const TStep& s : {TStep{kClick, at, 1u}, TStep{kF2, 0u, 0u}, TStep{kPopupClick, 1u, 0u}, TStep{kEnter, 0u, 0u}})
        seq.steps.push_back(s);
    }
    std::string log;
    EXPECT_EQ("", EditModel::Run(seq, &log));
    size_t clicked = 0;
    for (size_t at = 0; (at = log.find("popup click after f4 on ", at)) != std::string::npos; ++at) ++clicked;
    EXPECT_EQ(std::size(kinds), clicked) << log;
  }
}

// The program's calls from a timer between the keys of an open editor of
// every kind, untouched and typed into, then Enter, Undo and Redo: the
// editor follows its record through inserts, appends, removals by a list,
// update locks, record and column moves and swaps, and a write into the
// edited cell; a hidden record ends the edit in it (see ProgramStep).
TEST(EditModel, TheProgramsCallsBetweenTheKeysOfEveryEditor) {
  using namespace EditModel;
  const TLayout layout{vwNone, true};
  std::vector<Integer> clickable;
  for (Integer c : layout.ShownColumns())
    if (!IsStatic(TCat(c))) clickable.push_back(c);
  for (size_t i = 0; i < clickable.size(); ++i)
    for (bool typed : {false, true}) {
      SCOPED_TRACE(testing::Message() << kColumns[clickable[i]].name << (typed ? " typed" : " untouched"));
      TSequence seq{{}, vwNone, true};
      auto open = [&] {
        seq.steps.push_back({kClick, uint32_t(i), 1u});
        seq.steps.push_back({kF2, 0u, 0u});
        if (typed) seq.steps.push_back({kChar, 0u, 0u});
      };
      open();
      for (uint32_t call = 0; call < 7; ++call) {
        seq.steps.push_back({kProgram, call, 1u + call});
        if (typed) seq.steps.push_back({kChar, 0u, 0u});
      }
      for (TKeyKind k : {kEnter, kUndo, kRedo}) seq.steps.push_back({k, 0u, 0u});
      open();
      for (TKeyKind k : {kProgram, kUndo, kRedo}) seq.steps.push_back({k, 7u, 0u});
      std::string log;
      EXPECT_EQ("", EditModel::Run(seq, &log)) << log;
      EXPECT_EQ(std::string::npos, log.find("(waits: no editor open)")) << log;
    }
}

// A character typed on a cell a block covers, after the program merged it
// with the cell above, by each way a character comes (posted, as its key,
// WM_UNICHAR, VK_PACKET), one validation accepts and one it refuses: the
// editor opens on the block's first cell showing the character, nothing
// validated. A VK_PACKET key's character carries other data than the key;
// taken for a character typed before the key, it went in first and opened
// the editor, and the key moving the current cell onto the block's first
// cell then validated that edit within the key.
TEST(EditModel, ACharacterOnACoveredCellOpensTheBlocksEditorByEveryWay) {
  using namespace EditModel;
  const TLayout layout{vwNone};
  std::vector<Integer> clickable;
  for (Integer c : layout.ShownColumns())
    if (!IsStatic(TCat(c))) clickable.push_back(c);
  for (const TCat kind : {catPlain, catGridDropDown})
    for (uint32_t way = 0; way < 4; ++way)
      for (const uint32_t ch : {2u, 3u}) {  // 'x', '!' (refused)
        uint32_t a = way << 24;
        a += (ch + 5 - a % 5) % 5;
        const uint32_t at = uint32_t(std::find(clickable.begin(), clickable.end(), kind) - clickable.begin());
        // Record 3, merged with record 2 above it.
        const TSequence seq{{{kClick, at, 2u}, {kMerge, 0u, 0u}, {kChar, a, 0u}}, vwNone, false, true};
        std::string log;
        EXPECT_EQ("", EditModel::Run(seq, &log)) << log;
      }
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
      // An arrow that cannot leave the first or last shown row, in the
      // drop-downs, the edit button and the combo, once the editor holds a
      // typed or chosen value: validation was handed the value (an accepted
      // one went in and the editor closed).
      {{{kClick, 3766709388u, 509544545u}, {kChar, 3797235693u, 1949002597u}, {kArrow, 468580142u, 3111544622u}},
       vwHiddenColumn},
      {{{kClick, 111433590u, 453103263u}, {kChar, 2308213518u, 645299898u}, {kArrow, 75335343u, 3095250347u}},
       vwHiddenRecord},
      {{{kClick, 1634269912u, 59281331u}, {kPopupClick, 91342223u, 2455534777u}, {kArrow, 3634167891u, 3424059260u}},
       vwHiddenRecord},
      {{{kClick, 1373860613u, 2181888162u}, {kChar, 2207493388u, 3642824670u}, {kArrow, 3520163670u, 1518369401u}},
       vwFilter},
      {{{kClick, 5u, 4u}, {kChar, 3u, 0u}, {kArrow, 3u, 0u}}, vwNone},
      // A refused text in the first cell of a block, Alt+Down: the key moved
      // within the block first, and its second move closed the editor.
      {{{kChar, 297499748u, 1480563602u},
        {kAltDown, 1577266906u, 2637124372u},
        {kEnter, 2664843554u, 3732461687u},
        {kMerge, 2670245226u, 1262297254u},
        {kChar, 2910528908u, 2753901729u},
        {kAltDown, 744082955u, 205256654u}}},
      // A refused text, the program hiding the edited record: the editor
      // opened again for correcting over the record leaving the view.
      {{{kChar, 3270905283u, 688493571u}, {kProgram, 3183513351u, 2193336474u}}, vwHiddenRecord},
      // A memo typed into, the program writing its cell, the memo's own undo
      // back to the text it opened on, Enter: that text is the user's, not
      // the program's, and goes in as one step.
      {{{kClick, 2940900723u, 4293737381u},
        {kSpace, 201424148u, 4233111106u},
        {kProgram, 3179918542u, 983210185u},
        {kUndo, 1218171797u, 391822154u},
        {kEnter, 714292435u, 3708854251u}},
       vwHiddenRecord},
  };
  for (const TSequence& seq : found) EXPECT_EQ("", EditModel::Run(seq));
  // A rich text typed into and ended by the wheel over another cell: the
  // accepted value was loaded again, streamed out in another form and
  // validated a second time. A character queued with Tab on a combo cell
  // an earlier edit had left a caret in went in before the old text. A
  // character queued with Tab on the grid drop-down's cell, Tab on to a
  // check box: the drop-down's hiding left the keys with the form, and
  // Ctrl+Z undid nothing (the rich editor's cell, Tab on to a button cell,
  // the same).
  const TSequence later[] = {
      {{{kEnter, 1222914627u, 3751937610u},
        {kWheel, 2509515322u, 335553846u},
        {kArrow, 60530227u, 3785441704u},
        {kShiftTab, 2576020723u, 2211500073u},
        {kArrow, 1937575196u, 1617007636u},
        {kTab, 1585905675u, 981920393u},
        {kAltDown, 3185767834u, 2367857850u},
        {kArrow, 821781956u, 1162186378u},
        {kChar, 1366361439u, 2906313500u},
        {kWheel, 1260302927u, 2505984651u}},
       vwHiddenColumn},
      {{{kClick, 2924093925u, 2284373999u},
        {kChar, 1490173707u, 1054102750u},
        {kEnter, 3730218572u, 1801325446u},
        {kTypeTab, 1496508071u, 3983208238u}},
       vwFilter},
      {{{kTypeTab, 1077762269u, 3215950566u},
        {kClick, 2468749813u, 2089016237u},
        {kTypeTab, 1733831082u, 178964662u},
        {kUndo, 3417594940u, 2392857803u}},
       vwHiddenRecord},
      {{{kClick, 18u, 1u}, {kTypeTab, 2u, 0u}, {kUndo, 0u, 0u}}, vwNone},
  };
  for (const TSequence& seq : later) EXPECT_EQ("", EditModel::Run(seq));
  // With the date-and-time column. The picker opened on an empty cell and
  // on one holding no date ("soon"), left by Enter and by a click on a
  // header: it wrote the present moment, validated, as a step. A digit
  // refused by the spin in a block's covered cell, Delete, Enter: the
  // accepted value was written over by what the spin showed of the cell.
  // A refused character in the rich editor with Shift+Tab (Tab) queued
  // behind it, right after a click on that record's rich cell (ending an
  // edit in another record first): the edit ends as a focus loss ends it.
  // A digit typed as its key with Shift+Tab queued behind it: the loop
  // made the character only behind the Shift+Tab, which was handled first
  // and left the character to the cell it moved to.
  const TSequence withDateTime[] = {
      {{{kTypeKey, 2295618581u, 600944551u}}, vwNone, true},
      {{{kClick, 1181139698u, 1952060177u}, {kTypeKey, 3961499653u, 646728551u}}, vwNone, true},
      {{{kEnter, 1237041289u, 2123866622u}, {kTypeKey, 3624652363u, 1108856940u}}, vwFilter, true},
      {{{kClick, 19u, 1u}, {kF2, 0u, 0u}, {kEnter, 0u, 0u}, {kClick, 19u, 2u}, {kF2, 0u, 0u}, {kHeader, 0u, 0u}},
       vwNone,
       true},
      {{{kClick, 18u, 0u}, {kF2, 0u, 0u}, {kEnter, 0u, 0u}, {kClick, 18u, 1u}, {kF2, 0u, 0u}, {kHeader, 0u, 0u}},
       vwHiddenBoth,
       true},
      {{{kClick, 287683011u, 2562341894u},
        {kMerge, 2343402018u, 2196264889u},
        {kChar, 2790279378u, 1628492219u},
        {kDelete, 589186936u, 3152942754u},
        {kEnter, 2810364248u, 515307620u}},
       vwHiddenColumn,
       true},
      // A digit typed on an empty date cell, the program writing the cell:
      // the picker holds the digit unreported in its field, so the editor
      // counted as untouched and the write replaced the typing.
      {{{kF2, 968010165u, 2892305135u},
        {kTypeKey, 2437239695u, 888252537u},
        {kTypeTab, 1243097031u, 3177260696u},
        {kControlClick, 4228700144u, 2621491303u},
        {kChar, 3815454431u, 1769209406u},
        {kProgram, 3304780574u, 1226880069u}},
       vwHiddenBoth,
       true},
      // "9" typed and committed, the editor opened again by Enter, emptied
      // by Ctrl+Z inside it, the program writing "a" into the cell, "9"
      // typed, a click away: the typing is a change against the program's
      // value and goes in (the model took the editor for untouched, as it
      // showed what it had opened on).
      {{{kChar, 3485140656u, 2227563558u},
        {kHeader, 3573309749u, 388268491u},
        {kEnter, 754755063u, 243989341u},
        {kUndo, 3439041662u, 4182931978u},
        {kProgram, 2752350822u, 2202198243u},
        {kChar, 2348629966u, 3861464047u},
        {kClick, 4192002923u, 160188709u}},
       vwHiddenRecord,
       true},
      // A space typed on an empty mask cell fills no position: the editor
      // shows the blank mask it opens on, untouched, and the program's
      // write shows in it.
      {{{kClick, 1117642302u, 519742718u}, {kChar, 1654294684u, 2832777325u}, {kProgram, 371234734u, 3667758084u}},
       vwFilter,
       true},
      // With a column hidden before it, the masked cell's editor asked for
      // its mask by display column and opened without one: a space typed
      // into it was a change, and Enter wrote it over the program's value.
      {{{kTypeInto, 1557156128u, 636077401u},
        {kEnter, 1959079064u, 646199378u},
        {kSpace, 1692012234u, 1912122950u},
        {kProgram, 565347558u, 2330618637u},
        {kEnter, 2241114331u, 2294337391u}},
       vwHiddenBoth,
       true,
       true},
      // A character as a VK_PACKET key on a drop-down cell a block covers
      // (see ACharacterOnACoveredCellOpensTheBlocksEditorByEveryWay).
      {{{kClick, 1360677033u, 842933062u}, {kMerge, 1933998454u, 2103354511u}, {kChar, 2145378283u, 3650079013u}},
       vwNone,
       true,
       true},
  };
  for (const TSequence& seq : withDateTime) {
    std::string log;
    EXPECT_EQ("", EditModel::Run(seq, &log)) << log;
  }
}
