// The program's main window end to end: real windows and messages under the
// test display, with the message boxes, file dialogs and the input box
// answered through their hooks.
#include <deque>
#include <optional>

#include <gtest/gtest.h>

#include "ParamFakes.h"
#include "PostedInput.h"
#include "app/Crc32.h"
#include "app/info_zib.h"
#include "app/main_zib_form.h"
#include "common/TestUtil.h"
#include "editors/GridEditors.h"
#include "editors/VuzEzod.h"
#include "editors/ZuvInplaceEdit.h"
#include "grid/model/ZevIror.h"
#include "vcl/Classes.h"
#include "vcl/ComCtrls.h"
#include "vcl/Dialogs.h"
#include "vcl/ExtCtrlsPanels.h"
#include "vcl/Menus.h"
#include "vcl/PngImage.h"
#include "vcl/StdCtrls.h"
#include "vcl/SysUtils.h"

namespace {

UnicodeString WindowText(HWND h) {
  const int n = GetWindowTextLengthW(h);
  UnicodeString s(static_cast<size_t>(n) + 1, L'\0');
  GetWindowTextW(h, s.data(), n + 1);
  s.resize(wcslen(s.c_str()));
  return s;
}

// The parameter table as the checks read it: the cells as the tool sees
// them, the grid's state, its open editor and the refusal balloon.
struct TableView {
  TZorOdudazEviv& g;
  IParamTable& t;
  UnicodeString GetCells(int c, int r) { return t.GetCells(c, r); }
  int GetRowCount() { return g.GetRowCount(); }
  int GetColCount() { return g.GetColCount(); }
  int GetRow() { return g.GetRow(); }
  int GetCol() { return g.GetCol(); }
  int GetTopRow() { return g.GetTopRow(); }
  int GetLeftCol() { return g.GetLeftCol(); }
  int GetFixedRows() { return g.GetFixedRows(); }
  int GetFixedCols() { return g.GetFixedCols(); }
  int GetColWidths(int c) { return g.GetColWidths(c); }
  TColor GetColor() { return g.GetColor(); }
  TColor GetColorsTo(int c, int r) { return g.GetColorsTo(c, r); }
  // The platform's answer: empty for a cell out of view.
  TRect CellRect(int c, int r) { return g.TCustomGrid::CellRect(c, r); }
  HWND Handle() { return g.Handle(); }
  void SetFocus() { g.SetFocus(); }
  bool GetEditing() { return g.GetOptions().Contains(goEditing); }
  UnicodeString GetInvalidEntryTitle() { return g.InvalidEntryTitle; }
  UnicodeString GetInvalidEntryText() { return g.InvalidEntryText; }
  void SetInvalidEntryTitle(const UnicodeString& v) { g.InvalidEntryTitle = v; }
  void SetInvalidEntryText(const UnicodeString& v) { g.InvalidEntryText = v; }
  // The open editor's window (the text editor or the list), nullptr when none.
  HWND EditorHandle() {
    if (!g.EditMode) return nullptr;
    TWinControl* e = g.EditCtrl ? g.EditCtrl : g.GetInplaceEditor();
    return e && e->HandleAllocated() && IsWindowVisible(e->GetHandle()) ? e->GetHandle() : nullptr;
  }
  bool EditorIsList() { return g.EditMode && g.EditCtrl && g.EditCtrl == g.EditCombo; }
  bool BalloonVisible() { return g.FInvalidTipShown; }
  // The grid's own balloon window; nullptr while the editor's balloon serves.
  HWND BalloonHandle() { return g.InvalidEntryBalloonHandle(); }
};

// What a file dialog was asked to show.
struct FileRequest {
  bool Save = false;
  UnicodeString Filter;  // "description|pattern|..."
  UnicodeString InitialDir;
  UnicodeString FileName;  // the name it offered
};

struct Box {
  UnicodeString Text, Caption;
  UINT Flags;
};

class MainWindowTest : public ::testing::Test {
 protected:
  std::vector<Box> boxes;
  std::deque<std::optional<UnicodeString>> files;
  std::deque<std::optional<UnicodeString>> inputs;
  std::vector<FileRequest> requests;
  UnicodeString dir = TestUtil::TempDir();
  std::unique_ptr<TForm_Main_zib> form;

  void SetUp() override {
    Application->SetTitle(L"ZV_rOrovozeri");
    MessageBoxHook = [this](HWND, const UnicodeString& t, const UnicodeString& c, UINT f) {
      boxes.push_back({t, c, f});
      return IDOK;
    };
    FileDialogHook = [this](OPENFILENAMEW& ofn, bool save) -> BOOL {
      FileRequest r;
      r.Save = save;
      for (const wchar_t* p = ofn.lpstrFilter; p && *p; p += wcslen(p) + 1) {
        if (!r.Filter.empty()) r.Filter += L'|';
        r.Filter += p;
      }
      r.InitialDir = ofn.lpstrInitialDir ? ofn.lpstrInitialDir : L"";
      r.FileName = ofn.lpstrFile;
      requests.push_back(r);
      if (files.empty() || !files.front()) {
        if (!files.empty()) files.pop_front();
        return FALSE;
      }
      const UnicodeString name = *files.front();
      files.pop_front();
      if (name.size() + 1 > ofn.nMaxFile) return FALSE;
      wcscpy(ofn.lpstrFile, name.c_str());
      return TRUE;
    };
    InputQueryHook = [this](const UnicodeString&, const UnicodeString&, UnicodeString& v) {
      if (inputs.empty() || !inputs.front()) {
        if (!inputs.empty()) inputs.pop_front();
        return false;
      }
      v = *inputs.front();
      inputs.pop_front();
      return true;
    };
    form = std::make_unique<TForm_Main_zib>(nullptr);
    form->Show();
    TestUtil::PumpMessages();
  }
  void TearDown() override {
    form.reset();
    TestUtil::PumpMessages();
    MessageBoxHook = nullptr;
    FileDialogHook = nullptr;
    InputQueryHook = nullptr;
  }

  TableView grid() { return TableView{*form->Tabelle1, *form->Table}; }
  // Picks a menu item the way the menu does: its command reaches the window.
  void Menu(TMenuItem* item) {
    PostMessageW(form->Handle(), WM_COMMAND, MAKEWPARAM(item->GetCommand(), 0), 0);
    PostedInput::Pump();
  }
  UnicodeString Write(const UnicodeString& name, const std::string& utf8) {
    TestUtil::WriteFile(dir + L"\\" + name, utf8);
    return dir + L"\\" + name;
  }
  UnicodeString Example(const wchar_t* name) { return ExampleDir() + name; }
  void OpenTemplate(const UnicodeString& path) {
    files.push_back(path);
    Menu(form->Vorlageoeffnen);
  }
  UnicodeString Status() {
    wchar_t buf[512] = {};
    SendMessageW(form->StatusBar->Handle(), SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(buf));
    return buf;
  }
  UnicodeString Caption() { return WindowText(form->Handle()); }
  void Click(int c, int r) {
    // Rows not wholly in view are scrolled to first, as a user would.
    auto partly = [&] { return grid().CellRect(c, r).Height() < form->Tabelle1->GetRowHeights(r); };
    for (int i = 0; i < 50 && partly(); ++i)
      SendMessageW(grid().Handle(), WM_VSCROLL, r < grid().GetTopRow() ? SB_LINEUP : SB_LINEDOWN, 0);
    const TRect rc = grid().CellRect(c, r);
    ASSERT_GT(rc.Bottom, rc.Top);
    PostedInput::Click(grid().Handle(), rc.Left + 5, rc.Top + 5);
  }
  static void Key(HWND h, WPARAM vk) { PostedInput::Key(h, vk); }
  // Opens the editor of a value cell and types a text over its value.
  void StartTyping(int r, const wchar_t* text) {
    Click(1, r);
    Key(grid().Handle(), VK_F2);
    HWND ed = grid().EditorHandle();
    ASSERT_NE(ed, nullptr);
    SendMessageW(ed, EM_SETSEL, 0, -1);
    PostedInput::Type(ed, text);
  }
  // Types a value into a cell through the inplace editor and presses Enter.
  void TypeInto(int r, const wchar_t* text) {
    StartTyping(r, text);
    if (HWND ed = grid().EditorHandle()) Key(ed, VK_RETURN);
  }
  // Picks an item of a two-state row's list with the arrow keys and Enter.
  void PickFromList(int r, WPARAM arrow) {
    Click(1, r);
    Key(grid().Handle(), VK_F2);
    ASSERT_TRUE(grid().EditorIsList());
    Key(grid().EditorHandle(), arrow);
    Key(grid().EditorHandle(), VK_RETURN);
  }
  void Generate() {
    PostedInput::Click(form->Button_berechnen->Handle(), 10, 10);
    // The button takes the focus as it would under the mouse; the table gets it back.
    grid().SetFocus();
  }
  void SelectFormat(int index) {
    HWND c = form->ComboBox_Format->Handle();
    SendMessageW(c, CB_SETCURSEL, index, 0);
    PostMessageW(form->Handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(c), CBN_SELCHANGE), reinterpret_cast<LPARAM>(c));
    PostedInput::Pump();
  }
  // The boxes shown, each with its kind told by its icon; the caption goes
  // with the kind (the platform's for information and errors, the program's
  // title for plain messages).
  TShownMsgs Shown() {
    TShownMsgs r;
    for (auto& b : boxes) {
      const UINT icon = b.Flags & MB_ICONMASK;
      const TParamMsgKind kind = icon == MB_ICONERROR ? pmkError : icon == MB_ICONINFORMATION ? pmkInformation : pmkPlain;
      EXPECT_TRUE(icon == 0 || kind != pmkPlain) << "icon " << icon;
      const wchar_t* caption = kind == pmkError ? L"Fehler" : kind == pmkInformation ? L"Informationen" : L"ZV_rOrovozeri";
      EXPECT_EQ(b.Caption, caption) << WideToUtf8(b.Text);
      r.push_back({b.Text, kind});
    }
    return r;
  }
};

TEST_F(MainWindowTest, StartsEmptyWithTheDesignedControls) {
  EXPECT_EQ(Caption(), L"QVK_rOrovozeri");
  EXPECT_EQ(Status(), L"Open XML template!");
  EXPECT_EQ(grid().GetRowCount(), 2);
  EXPECT_EQ(grid().GetCells(0, 0), L"Feature");
  EXPECT_EQ(grid().GetCells(1, 0), L"Value");
  EXPECT_EQ(form->Edit_CRC->GetText(), L"");
  EXPECT_TRUE(form->Edit_CRC->GetReadOnly());
  EXPECT_EQ(form->Edit_CRC->GetLabelCaption(), L"F_dOro_CRC");
  EXPECT_EQ(WindowText(form->ComboBox_Format->Handle()), L"DEC");
  EXPECT_EQ(WindowText(form->Edit_Tooltip->Handle()), L"-");
  EXPECT_EQ(form->Label_Comment->GetCaption(), L"-");
  EXPECT_EQ(form->Tool->CRC32temp, 0u);
  EXPECT_EQ(form->RegFehler, 0);
  EXPECT_TRUE(boxes.empty());
  RECT rc{};
  GetClientRect(form->Handle(), &rc);
  EXPECT_EQ(rc.right, 489);
  EXPECT_EQ(rc.bottom, 395);
  const UnicodeString exe = ExtractFilePath(ParamStr(0)) + L"QVK_rOrovozeri.exe";
  if (FileExists(exe)) {
    EXPECT_EQ(form->FileName_zib, L"QVK_rOrovozeri");
    EXPECT_EQ(form->FileVers_zib, L"2.0.0.3");
  }
}

TEST_F(MainWindowTest, ControlsMenuAndTableAreBuiltAsDesigned) {
  // Every control lies inside the client area and none covers another; the
  // table spans the window's width, and the controls read from top to bottom.
  RECT client{};
  GetClientRect(form->Handle(), &client);
  struct Shown {
    TControl* control;
    const wchar_t* name;
  };
  const Shown controls[] = {
      {form->Tabelle1, L"Tabelle1"},           {form->Label1, L"Label1"},
      {form->Edit_Tooltip, L"Edit_Tooltip"},   {form->Label3, L"Label3"},
      {form->Label_Comment, L"Label_Comment"}, {form->ComboBox_Format, L"ComboBox_Format"},
      {form->Edit_CRC, L"Edit_CRC"},           {form->Edit_CRC->GetEditLabel(), L""},
      {form->Button_berechnen, L"Button_berechnen"}, {form->StatusBar, L"StatusBar"},
  };
  auto rectOf = [](TControl* c) {
    return RECT{c->GetLeft(), c->GetTop(), c->GetLeft() + c->GetWidth(), c->GetTop() + c->GetHeight()};
  };
  for (size_t i = 0; i < std::size(controls); ++i) {
    const auto& a = controls[i];
    SCOPED_TRACE(WideToUtf8(a.name));
    if (*a.name) {
      EXPECT_EQ(a.control->GetName(), a.name);
      EXPECT_EQ(a.control->GetOwner(), form.get());
    }
    const RECT r = rectOf(a.control);
    EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= client.right && r.bottom <= client.bottom)
        << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    EXPECT_GT(r.right, r.left);
    EXPECT_GT(r.bottom, r.top);
    for (size_t j = i + 1; j < std::size(controls); ++j) {
      const RECT o = rectOf(controls[j].control);
      RECT both{};
      EXPECT_FALSE(IntersectRect(&both, &r, &o)) << "covers " << WideToUtf8(controls[j].name);
    }
  }
  EXPECT_EQ(form->Tabelle1->GetTop(), 0);
  EXPECT_EQ(form->Tabelle1->GetWidth(), client.right);
  EXPECT_EQ(form->StatusBar->GetTop() + form->StatusBar->GetHeight(), client.bottom);
  for (TControl* below : std::initializer_list<TControl*>{form->Label1, form->Edit_Tooltip, form->Label3,
                                                           form->Label_Comment, form->ComboBox_Format})
    EXPECT_GT(below->GetTop(), form->Tabelle1->GetTop() + form->Tabelle1->GetHeight() - 1);
  EXPECT_LT(form->Label1->GetTop(), form->Edit_Tooltip->GetTop());
  EXPECT_LT(form->Label3->GetTop(), form->Label_Comment->GetTop());
  // DEC/HEX, the checksum and the button share a line, left to right.
  EXPECT_LT(form->ComboBox_Format->GetLeft(), form->Edit_CRC->GetLeft());
  EXPECT_LT(form->Edit_CRC->GetLeft(), form->Button_berechnen->GetLeft());
  // The checksum's label sits above the field's left edge, in bold.
  TLabel* l = form->Edit_CRC->GetEditLabel();
  EXPECT_EQ(l->GetLeft(), form->Edit_CRC->GetLeft());
  EXPECT_LE(l->GetTop() + l->GetHeight(), form->Edit_CRC->GetTop());
  EXPECT_TRUE(l->GetFont()->GetStyle().Contains(fsBold));

  // Tab order: from the format choice to the checksum field and on to the
  // table; the information field and the button are passed over.
  form->ComboBox_Format->SetFocus();
  Key(GetFocus(), VK_TAB);
  EXPECT_EQ(GetFocus(), form->Edit_CRC->Handle());
  Key(GetFocus(), VK_TAB);
  EXPECT_EQ(GetFocus(), grid().Handle());

  EXPECT_EQ(form->Label1->GetCaption(), L"Tool information:");
  EXPECT_EQ(form->Label3->GetCaption(), L"Parameter set description");
  EXPECT_EQ(form->Button_berechnen->GetCaption(), L"Generate CRC");
  EXPECT_FALSE(form->Button_berechnen->GetTabStop());
  EXPECT_FALSE(form->Edit_Tooltip->GetTabStop());
  EXPECT_TRUE(form->Edit_Tooltip->GetReadOnly());
  EXPECT_EQ(form->ComboBox_Format->GetItems()->GetCommaText(), L"DEC,HEX");

  std::vector<UnicodeString> menu;
  for (TMenuItem* top : {form->Datei1, form->Info1}) {
    menu.push_back(top->GetCaption());
    for (int i = 0; i < top->GetCount(); ++i) menu.push_back(L"  " + top->GetItems(i)->GetCaption());
  }
  EXPECT_EQ(menu, (std::vector<UnicodeString>{L"File", L"  Open XML template", L"  Open parameter set",
                                              L"  Save parameter set", L"  End", L"Info", L"  Help",
                                              L"  about QVK_rOrovozeri"}));
  EXPECT_EQ(GetMenu(form->Handle()), form->MainMenu1->GetHandle());

  // The table: two columns under a fixed header row, editing switched on.
  EXPECT_EQ(grid().GetColCount(), 2);
  EXPECT_EQ(grid().GetFixedRows(), 1);
  EXPECT_EQ(grid().GetFixedCols(), 0);
  EXPECT_EQ(grid().GetColWidths(0), 367);
  EXPECT_EQ(grid().GetColWidths(1), 100);
  EXPECT_TRUE(grid().GetEditing());
  EXPECT_EQ(grid().GetColor(), clMedGray);
  // The vertical scroll bar is always there; with every row in view it is disabled.
  EXPECT_TRUE(GetWindowLongW(grid().Handle(), GWL_STYLE) & WS_VSCROLL);
  SCROLLBARINFO sbi{sizeof(sbi)};
  GetScrollBarInfo(grid().Handle(), OBJID_VSCROLL, &sbi);
  EXPECT_TRUE(sbi.rgstate[0] & STATE_SYSTEM_UNAVAILABLE);
}

TEST_F(MainWindowTest, OpenedTemplateFillsTableCaptionAndStatus) {
  OpenTemplate(Example(L"pump-controller.xml"));
  ASSERT_TRUE(boxes.empty()) << WideToUtf8(boxes[0].Text);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].Filter, L"rOrovozeri-Template (.xml)|*.xml;");
  EXPECT_EQ(requests[0].InitialDir, ExtractFilePath(ParamStr(0)));
  EXPECT_EQ(Caption(), L"QVK_rOrovozeri  <PumpController PC-200> Release 3.1");
  EXPECT_EQ(Status(), L"Template: pump-controller.xml  /  Parameter set: ");
  EXPECT_EQ(grid().GetRowCount(), 13);
  EXPECT_EQ(grid().GetCells(0, 1), L"Bus address");
  EXPECT_EQ(grid().GetCells(1, 1), L"5");
  EXPECT_EQ(grid().GetCells(1, 12), L"Disabled");
  EXPECT_EQ(grid().GetColorsTo(0, 3), ParamColors::clSilver);
  EXPECT_EQ(grid().GetColorsTo(1, 3), ParamColors::clWhite);
  EXPECT_EQ(grid().GetRow(), 1);
  EXPECT_EQ(grid().GetCol(), 1);
  SCROLLBARINFO sbi{sizeof(sbi)};
  GetScrollBarInfo(grid().Handle(), OBJID_VSCROLL, &sbi);
  EXPECT_FALSE(sbi.rgstate[0] & STATE_SYSTEM_UNAVAILABLE);  // now it scrolls
  // Both columns stay in view once the rows need the vertical scroll bar.
  EXPECT_EQ(grid().GetLeftCol(), 0);
  EXPECT_GT(grid().CellRect(0, 1).Right, 0);
}

TEST_F(MainWindowTest, EditsAreValidatedWithVisibleReasons) {
  OpenTemplate(Example(L"pump-controller.xml"));
  // Clicking a caption selects the value cell and shows the tooltip.
  Click(0, 4);
  EXPECT_EQ(grid().GetCol(), 1);
  EXPECT_EQ(WindowText(form->Edit_Tooltip->Handle()), L"Time from standstill to full speed");

  struct Case {
    int row;
    const wchar_t* text;
    bool accepted;
    const wchar_t *title, *message;
  };
  const Case cases[] = {
      {4, L"20000", false, L"Input error", L"Value is not in valid range. Min: 100 Max: 10000"},
      {4, L"fast", false, L"Entry error", L"Only integer are allowed"},
      {4, L"10000", true, L"", L""},
      {5, L"7", false, L"Error", L"Is not allowed to change the value"},
      {7, L"1.5x", false, L"Entry Error", L"Only integer are allowed"},
      {10, L"Roof", true, L"", L""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.text));
    const UnicodeString before = grid().GetCells(1, c.row);
    grid().SetInvalidEntryTitle(L"");
    grid().SetInvalidEntryText(L"");
    TypeInto(c.row, c.text);
    if (c.accepted) {
      EXPECT_EQ(grid().GetCells(1, c.row), c.text);
      EXPECT_FALSE(grid().BalloonVisible());
      EXPECT_EQ(grid().EditorHandle(), nullptr);
    } else {
      EXPECT_EQ(grid().GetCells(1, c.row), before);
      EXPECT_TRUE(grid().BalloonVisible());
      if (grid().BalloonHandle()) {
        EXPECT_TRUE(IsWindowVisible(grid().BalloonHandle()));
      }
      EXPECT_EQ(grid().GetInvalidEntryTitle(), c.title);
      EXPECT_EQ(grid().GetInvalidEntryText(), c.message);
      // The editor is open again on the refused cell.
      ASSERT_NE(grid().EditorHandle(), nullptr);
      EXPECT_EQ(WindowText(grid().EditorHandle()), before);
      EXPECT_EQ(grid().GetRow(), c.row);
      Key(grid().EditorHandle(), VK_ESCAPE);
    }
  }
  EXPECT_TRUE(boxes.empty());
}

TEST_F(MainWindowTest, TypedKeysEditTheValueAndEscRestoresIt) {
  OpenTemplate(Example(L"pump-controller.xml"));
  // A digit typed on the table opens the editor with it as the first input.
  Click(1, 4);
  PostedInput::Type(grid().Handle(), L"2");
  HWND ed = grid().EditorHandle();
  ASSERT_NE(ed, nullptr);
  EXPECT_EQ(GetFocus(), ed);
  PostedInput::Type(ed, L"000");
  EXPECT_EQ(WindowText(ed), L"2000");
  Key(ed, VK_RETURN);
  EXPECT_EQ(grid().GetCells(1, 4), L"2000");
  EXPECT_EQ(grid().EditorHandle(), nullptr);
  EXPECT_FALSE(grid().BalloonVisible());

  // Esc puts back the value the edit began with, refused or not.
  for (const wchar_t* typed : {L"3000", L"99999"}) {
    SCOPED_TRACE(WideToUtf8(typed));
    StartTyping(4, typed);
    Key(grid().EditorHandle(), VK_ESCAPE);
    EXPECT_EQ(grid().EditorHandle(), nullptr);
    EXPECT_EQ(grid().GetCells(1, 4), L"2000");
    EXPECT_EQ(form->Tabelle1->GetCells(1, 4), L"2000") << "the grid shows it too";
  }
  // A locked two-state row takes no typing.
  Click(1, 12);
  PostedInput::Type(grid().Handle(), L"E");
  EXPECT_EQ(grid().EditorHandle(), nullptr);
  EXPECT_EQ(grid().GetCells(1, 12), L"Disabled");
  EXPECT_TRUE(boxes.empty());
}

TEST_F(MainWindowTest, TwoStateRowsEditThroughTheLimitList) {
  OpenTemplate(Example(L"pump-controller.xml"));
  Click(1, 11);
  Key(grid().Handle(), VK_F2);
  ASSERT_TRUE(grid().EditorIsList());
  HWND list = grid().EditorHandle();
  ASSERT_EQ(SendMessageW(list, CB_GETCOUNT, 0, 0), 2);
  wchar_t a[32] = {}, b[32] = {};
  SendMessageW(list, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(a));
  SendMessageW(list, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(b));
  EXPECT_STREQ(a, L"On");
  EXPECT_STREQ(b, L"Off");
  EXPECT_EQ(SendMessageW(list, CB_GETCURSEL, 0, 0), 0);  // the current value is picked
  Key(list, VK_DOWN);
  Key(list, VK_RETURN);
  EXPECT_EQ(grid().EditorHandle(), nullptr);
  EXPECT_EQ(grid().GetCells(1, 11), L"Off");

  // A locked two-state row is not editable after a click.
  Click(1, 12);
  EXPECT_FALSE(grid().GetEditing());
  Key(grid().Handle(), VK_F2);
  EXPECT_EQ(grid().EditorHandle(), nullptr);
}

TEST_F(MainWindowTest, TabMovesDownTheValueColumn) {
  OpenTemplate(Example(L"sensor-node.xml"));
  // The dialog manager hands a real Tab key to the table instead of moving the focus.
  EXPECT_TRUE(SendMessageW(grid().Handle(), WM_GETDLGCODE, VK_TAB, 0) & DLGC_WANTTAB);
  Click(0, 2);
  Key(grid().Handle(), VK_TAB);
  EXPECT_EQ(grid().GetRow(), 3);
  EXPECT_EQ(grid().GetCol(), 1);
  EXPECT_EQ(WindowText(form->Edit_Tooltip->Handle()), L"Channel 11 to 26");
  Click(1, 5);
  Key(grid().Handle(), VK_TAB);
  EXPECT_EQ(grid().GetRow(), 5);

  // While a value is being typed, Tab validates it and moves on, as Enter
  // validates it; the focus stays in the table.
  StartTyping(3, L"20");
  Key(grid().EditorHandle(), VK_TAB);
  EXPECT_EQ(grid().GetCells(1, 3), L"20");
  EXPECT_EQ(grid().GetRow(), 4);
  EXPECT_EQ(grid().GetCol(), 1);
  EXPECT_EQ(grid().EditorHandle(), nullptr);
  EXPECT_EQ(GetFocus(), grid().Handle());
  // A refused value keeps the row, with its reason beside the open editor.
  StartTyping(2, L"99");
  Key(grid().EditorHandle(), VK_TAB);
  EXPECT_EQ(grid().GetRow(), 2);
  EXPECT_EQ(grid().GetCells(1, 2), L"4");
  EXPECT_TRUE(grid().BalloonVisible());
  EXPECT_EQ(grid().GetInvalidEntryText(), L"Value is not in valid range. Min: 1 Max: 16");
  ASSERT_NE(grid().EditorHandle(), nullptr);
  EXPECT_EQ(GetFocus(), grid().EditorHandle());
  Key(grid().EditorHandle(), VK_ESCAPE);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(MainWindowTest, AHeaderClickEndsAnEditOnlyThroughValidation) {
  // Two read-only rows around an editable number, and a text row.
  OpenTemplate(Write(L"locked.xml", WideToUtf8(TemplateXml({
                                        {L"Lk", L"locked byte", L"-128", L"-128", L"127", L"BYTE", L"No"},
                                        {L"Ub", L"digit", L"5", L"0", L"9", L"UBYTE", L"Yes"},
                                        {L"Ui", L"locked word", L"300", L"0", L"1000", L"UINT", L"No"},
                                        {L"Tx", L"text", L"hello", L"", L"", L"STRING", L"Yes"},
                                    }))));
  ASSERT_TRUE(boxes.empty());
  std::vector<UnicodeString> values = {L"-128", L"5", L"300", L"hello"};
  // The checksum of the values as the encoding takes them, big-endian.
  auto expectedCrc = [&] {
    const uint16_t w = uint16_t(StrToInt(values[2]));
    const uint8_t bytes[] = {uint8_t(StrToInt(values[0])), uint8_t(StrToInt(values[1])), uint8_t(w >> 8), uint8_t(w)};
    return IntToStr(Crc32::JamCrc(bytes, sizeof bytes));
  };
  const std::wstring range = L"Value is not in valid range. Min: 0 Max: 9";
  struct Case {
    int row;
    const wchar_t* text;
    const wchar_t* refusal;  // nullptr: accepted
    int header;              // the header clicked while typing: 0 "Feature", 1 "Value"
    int then;                // the value clicked soon after
    int pauseMs;
  };
  const Case cases[] = {
      {2, L"70", range.c_str(), 0, 4, 600},
      {2, L"7", nullptr, 0, 4, 300},
      {2, L"300", range.c_str(), 1, 1, 150},
      {2, L"x", L"Only integer are allowed", 0, 3, 0},
      {2, L"3", nullptr, 1, 3, 150},
      {4, L"world", nullptr, 0, 2, 300},
      {4, L"again", nullptr, 1, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.text) + " then row " + std::to_string(c.then));
    grid().SetInvalidEntryTitle(L"");
    grid().SetInvalidEntryText(L"");
    StartTyping(c.row, c.text);
    PostedInput::Click(grid().Handle(), grid().CellRect(c.header, 0).Left + 5, grid().CellRect(c.header, 0).Top + 5);
    for (const DWORD until = GetTickCount() + c.pauseMs; GetTickCount() < until; Sleep(10)) PostedInput::Pump();
    Click(1, c.then);
    if (!c.refusal) values[c.row - 1] = c.text;
    EXPECT_EQ(grid().GetInvalidEntryText(), c.refusal ? c.refusal : L"");
    // Whatever editor is open, Esc closes it; then every cell shows what it holds.
    if (HWND ed = grid().EditorHandle()) Key(ed, VK_ESCAPE);
    for (int r = 1; r <= 4; ++r) EXPECT_EQ(form->Tabelle1->GetCells(1, r), values[r - 1]) << "row " << r;
    Generate();
    EXPECT_EQ(form->Edit_CRC->GetText(), expectedCrc());
    EXPECT_TRUE(boxes.empty()) << WideToUtf8(boxes.empty() ? L"" : boxes[0].Text);
    boxes.clear();
  }
}

TEST_F(MainWindowTest, GenerateShowsTheChecksumInDecimalAndHex) {
  const std::string abc =
      "<T><CRC><DEVICE>D</DEVICE><VERSION>1</VERSION><ENDIAN>BigEndian</ENDIAN><DEFAULT>1</DEFAULT></CRC><PARAMETER>"
      "<A><CAPTION>a</CAPTION><DEFAULT>97</DEFAULT><TYPE>UBYTE</TYPE><ENABLE>Yes</ENABLE></A>"
      "<B><CAPTION>b</CAPTION><DEFAULT>98</DEFAULT><TYPE>UBYTE</TYPE><ENABLE>Yes</ENABLE></B>"
      "<C><CAPTION>c</CAPTION><DEFAULT>99</DEFAULT><TYPE>UBYTE</TYPE><ENABLE>Yes</ENABLE></C></PARAMETER></T>";
  std::string little = abc;
  little.replace(little.find("BigEndian"), 9, "LittleEndian");

  // Without a template the button asks for one.
  Generate();
  EXPECT_EQ(Shown(), TShownMsgs{Information(L"Please first open the template!")});
  boxes.clear();

  OpenTemplate(Write(L"abc.xml", abc));
  Generate();
  EXPECT_EQ(form->Edit_CRC->GetText(), L"3403398717");
  SelectFormat(1);  // switching recomputes what is shown
  EXPECT_EQ(form->Edit_CRC->GetText(), L"0xCADBBE3D");
  OpenTemplate(Write(L"abc-le.xml", little));
  EXPECT_EQ(form->Edit_CRC->GetText(), L"");  // opening clears it
  SelectFormat(1);
  EXPECT_EQ(form->Edit_CRC->GetText(), L"");  // nothing shown, nothing computed
  Generate();
  EXPECT_EQ(form->Edit_CRC->GetText(), L"0x3DBEDBCA");

  // A validated numeric edit clears the shown checksum.
  TypeInto(1, L"96");
  EXPECT_EQ(form->Edit_CRC->GetText(), L"");

  OpenTemplate(Write(L"none.xml", "<T><CRC><DEFAULT>1</DEFAULT></CRC><PARAMETER/></T>"));
  SelectFormat(0);
  Generate();
  EXPECT_EQ(form->Edit_CRC->GetText(), L"4294967295");
  SelectFormat(1);
  EXPECT_EQ(form->Edit_CRC->GetText(), L"0xFFFFFFFF");
  EXPECT_TRUE(boxes.empty());
}

TEST_F(MainWindowTest, SaveAndReopenRestoreEveryValue) {
  const UnicodeString tpl = Example(L"pump-controller.xml");
  OpenTemplate(tpl);
  TypeInto(1, L"17");
  TypeInto(6, L"3000");
  TypeInto(10, L"Roof tank");
  PickFromList(11, VK_DOWN);
  std::vector<UnicodeString> values;
  for (int r = 1; r < grid().GetRowCount(); ++r) values.push_back(grid().GetCells(1, r));
  ASSERT_EQ(values[10], L"Off");

  inputs.push_back(UnicodeString(L"Roof tank setup"));
  files.push_back(dir + L"\\roof.txt");
  Menu(form->Parametersatzspeichern1);
  ASSERT_TRUE(boxes.empty()) << WideToUtf8(boxes[0].Text);
  EXPECT_EQ(requests.back().Filter, L"rOrovozeri (.xml)|*.xml");
  EXPECT_TRUE(requests.back().Save);
  const std::string saved = TestUtil::ReadFile(dir + L"\\roof.xml");
  ASSERT_FALSE(saved.empty());
  EXPECT_EQ(Status(), L"Template: pump-controller.xml  /  Parameter set: roof.xml");
  EXPECT_EQ(form->Label_Comment->GetCaption(), L"Roof tank setup");
  // The checksum in the file is the one "Generate CRC" shows for these values.
  Generate();
  EXPECT_NE(saved.find("<VALUE>" + WideToUtf8(form->Edit_CRC->GetText()) + "</VALUE>"), std::string::npos);

  // Back to the defaults, then the set restores every value.
  OpenTemplate(Write(L"other.xml", "<T><CRC><DEFAULT>1</DEFAULT></CRC><PARAMETER/></T>"));
  OpenTemplate(tpl);
  EXPECT_EQ(grid().GetCells(1, 1), L"5");
  files.push_back(dir + L"\\roof.xml");
  Menu(form->Parametersatzoeffnen);
  EXPECT_TRUE(boxes.empty());
  std::vector<UnicodeString> reopened;
  for (int r = 1; r < grid().GetRowCount(); ++r) reopened.push_back(grid().GetCells(1, r));
  EXPECT_EQ(reopened, values);
  EXPECT_EQ(grid().GetColorsTo(1, 5), ParamColors::clWindow);
  EXPECT_EQ(form->Label_Comment->GetCaption(), L"Roof tank setup");
  EXPECT_EQ(Status(), L"Template: pump-controller.xml  /  Parameter set: roof.xml");

  // The save dialog offers the name the set went to, not the one typed.
  inputs.push_back(UnicodeString(L"Again"));
  files.push_back(std::nullopt);
  Menu(form->Parametersatzspeichern1);
  EXPECT_EQ(requests.back().FileName, dir + L"\\roof.xml");
}

TEST_F(MainWindowTest, APastedControlCharacterRefusesTheSaveAndKeepsTheFile) {
  OpenTemplate(Example(L"pump-controller.xml"));
  const UnicodeString path = Write(L"kept.xml", "old");
  // Pasted into a text value: the table takes it, but no set may hold it.
  StartTyping(10, L"");
  ASSERT_TRUE(OpenClipboard(form->Handle()));
  EmptyClipboard();
  const wchar_t pasted[] = L"Tank\x01";
  HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, sizeof pasted);
  memcpy(GlobalLock(mem), pasted, sizeof pasted);
  GlobalUnlock(mem);
  SetClipboardData(CF_UNICODETEXT, mem);
  CloseClipboard();
  PostMessageW(grid().EditorHandle(), WM_PASTE, 0, 0);
  Key(grid().EditorHandle(), VK_RETURN);
  ASSERT_EQ(grid().GetCells(1, 10), L"Tank\x01");
  inputs.push_back(UnicodeString(L"with paste"));
  files.push_back(path);
  Menu(form->Parametersatzspeichern1);
  EXPECT_EQ(Shown(), TShownMsgs{ErrorBox(L"The value of the parameter \"" + grid().GetCells(0, 10) +
                                         L"\" contains a character that cannot be saved (U+0001).")});
  EXPECT_EQ(TestUtil::ReadFile(path), "old");
}

TEST_F(MainWindowTest, AValueStillBeingTypedIsNeitherSavedNorChecksummed) {
  OpenTemplate(Example(L"pump-controller.xml"));
  Generate();
  const UnicodeString crc = form->Edit_CRC->GetText();
  StartTyping(4, L"20000");  // out of range, not confirmed
  EXPECT_EQ(grid().GetCells(1, 4), L"1500");
  inputs.push_back(UnicodeString(L"while typing"));
  files.push_back(dir + L"\\typing.xml");
  Menu(form->Parametersatzspeichern1);
  const std::string saved = TestUtil::ReadFile(dir + L"\\typing.xml");
  ASSERT_FALSE(saved.empty());
  EXPECT_EQ(saved.find("20000"), std::string::npos);
  EXPECT_NE(saved.find("<VALUE>1500</VALUE>"), std::string::npos);
  EXPECT_NE(saved.find("<VALUE>" + WideToUtf8(crc) + "</VALUE>"), std::string::npos);
}

TEST_F(MainWindowTest, BadFilesGiveTheirMessageAndLeaveTheTable) {
  OpenTemplate(Example(L"pump-controller.xml"));
  TypeInto(1, L"9");
  auto snapshot = [&] {
    std::vector<UnicodeString> v;
    for (int r = 0; r < grid().GetRowCount(); ++r) v.push_back(grid().GetCells(0, r) + L"|" + grid().GetCells(1, r));
    return v;
  };
  const auto before = snapshot();
  struct Case {
    bool asSet;
    UnicodeString path;
    const wchar_t* message;  // nullptr: an error report
  };
  const Case cases[] = {
      {true, Write(L"broken.xml", "<DORO_CRC><CRC>"), nullptr},
      {true, dir + L"\\missing.xml", nullptr},
      {true, Example(L"sensor-node.xml"), L"This XML file is a Template!"},
      {true, Example(L"sensor-node-set.xml"), L"Wrong parameter set"},
      {false, Write(L"broken-tpl.xml", "<T><CRC></T>"), nullptr},
      {false, Example(L"pump-controller-set.xml"), L"This Template is a set of parameter!"},
      // A version number the system's parser would not survive: refused before it.
      {false, Write(L"long-version.xml", "<?xml version=\"1.0" + std::string(100, '9') + "\" encoding=\"UTF-8\"?>" +
                                              TestUtil::ReadFile(Example(L"sensor-node.xml")).substr(38)), nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.path));
    boxes.clear();
    files.push_back(c.path);
    Menu(c.asSet ? form->Parametersatzoeffnen : form->Vorlageoeffnen);
    ASSERT_EQ(boxes.size(), 1u);
    if (c.message) {
      EXPECT_EQ(Shown(), TShownMsgs{Plain(c.message)});
    } else {
      // The platform's report of the error, under the program's title.
      EXPECT_EQ(boxes[0].Caption, L"ZV_rOrovozeri");
      EXPECT_TRUE(boxes[0].Flags & MB_ICONERROR);
      EXPECT_FALSE(boxes[0].Text.empty());
    }
    EXPECT_EQ(snapshot(), before);
  }
  // The refused template left none open: the commands say so.
  boxes.clear();
  Generate();
  files.push_back(dir + L"\\x.xml");
  Menu(form->Parametersatzoeffnen);
  inputs.push_back(UnicodeString(L"desc"));
  Menu(form->Parametersatzspeichern1);
  EXPECT_EQ(Shown(), (TShownMsgs{Information(L"Please first open the template!"),
                                 Information(L"At first open the template!"), Information(L"At first open the template!")}));
}

TEST_F(MainWindowTest, HelpWithoutFileSaysSoAndStillCallsTheViewer) {
  UnicodeString called;
  form->Tool->OpenHelpFile = [&](const UnicodeString& f) { called = f; };
  Menu(form->Hilfe1);
  const UnicodeString expected = ExtractFilePath(ParamStr(0)) + L"help\\QVK_rOrovozeri.chm";
  EXPECT_EQ(called, expected);
  EXPECT_EQ(Shown(), TShownMsgs{Information(L"No Help available")});
}

TEST_F(MainWindowTest, AboutBoxShowsVersionHistoryAndCloses) {
  auto info = std::make_unique<TForm_Info_zib>(nullptr);
  form->Form_Info_zib = info.get();
  EXPECT_FALSE(info->HandleAllocated() && IsWindowVisible(info->Handle()));
  static HWND close;
  close = info->Button1->Handle();
  SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    PostMessageW(close, BM_CLICK, 0, 0);
  });
  Menu(form->anzeigen1);  // returns when the box closed
  EXPECT_FALSE(IsWindowVisible(info->Handle()));
  EXPECT_TRUE(IsWindowEnabled(form->Handle()));
  EXPECT_EQ(WindowText(info->Handle()), L"Info");
  RECT rc{};
  GetClientRect(info->Handle(), &rc);
  EXPECT_EQ(rc.right, 384);
  EXPECT_EQ(rc.bottom, 261);
  const UnicodeString memo = WindowText(info->Memo_zib->Handle());
  EXPECT_EQ(memo.find(L"Version 1.0.0.0 => First public version"), 0u);
  EXPECT_NE(memo.find(L"Version 2.0.0.3 => Company logo updated"), UnicodeString::npos);
  EXPECT_TRUE(GetWindowLongW(info->Memo_zib->Handle(), GWL_STYLE) & ES_READONLY);
  EXPECT_TRUE(info->EditVersion_zib->GetReadOnly());
  EXPECT_EQ(info->EditVersion_zib->GetText(), form->FileVers_zib);
  EXPECT_EQ(info->EditVersion_zib->GetLabelCaption(), L"Version");
  // The version label sits to the left of its field, vertically centred.
  TLabel* l = info->EditVersion_zib->GetEditLabel();
  EXPECT_LT(l->GetLeft() + l->GetWidth(), 314);
  EXPECT_NEAR(l->GetTop() + l->GetHeight() / 2, 34 + 21 / 2, 1);
  if (FindResourceW(GetModuleHandleW(nullptr), L"LOGO", reinterpret_cast<LPCWSTR>(RT_RCDATA))) {
    ASSERT_NE(info->Image1->GetPicture()->GetGraphic(), nullptr);
    EXPECT_EQ(info->Image1->GetPicture()->GetGraphic()->GetWidth(), 170);
  }
  // The box is hidden, not gone: it shows again.
  SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    PostMessageW(close, BM_CLICK, 0, 0);
  });
  Menu(form->anzeigen1);
  EXPECT_FALSE(IsWindowVisible(info->Handle()));
  form->Form_Info_zib = nullptr;
}

TEST_F(MainWindowTest, FailedRegistryProbeReportsAndClosesOnShow) {
  form.reset();
  boxes.clear();
  TForm_Main_zib::RegistryProbe = [] { return false; };
  form = std::make_unique<TForm_Main_zib>(nullptr);
  TForm_Main_zib::RegistryProbe = nullptr;
  EXPECT_EQ(form->RegFehler, 1);
  EXPECT_EQ(Shown(), TShownMsgs{ErrorBox(L"Windowsregistry acces Error")});
  HWND h = form->Handle();
  form->Show();
  TestUtil::PumpMessages();
  EXPECT_FALSE(IsWindowVisible(h));
}

TEST(AboutLogo, ThePngLogoDecodesWithItsTransparency) {
  std::string src = __FILE__;
  src = src.substr(0, src.rfind("/tests/")) + "/app/res/logo.png";
  TMemoryStream ms;
  ms.LoadFromFile(L"Z:" + Utf8ToWide(src));
  ms.SetPosition(0);
  TPngImage png;
  png.LoadFromStream(&ms);
  EXPECT_EQ(png.GetWidth(), 170);
  EXPECT_EQ(png.GetHeight(), 47);
  // The corners are see-through, the middle is not.
  EXPECT_LT(png.GetAlpha(0, 0), 255);
  EXPECT_EQ(png.GetAlpha(85, 23), 255);
}

}  // namespace
