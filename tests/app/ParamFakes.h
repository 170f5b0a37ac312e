// In-memory stand-ins for the parameter table, the checksum field and the
// main window, so the tool's file, validation, checksum and save logic runs
// end to end without windows. The table edits cells the way the grid does:
// validation first, the text written only when it is accepted.
#pragma once

#include <deque>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/ParamTableIntf.h"

class TFakeTable : public IParamTable {
 public:
  std::map<std::pair<int, int>, UnicodeString> Cells;
  std::map<std::pair<int, int>, int32_t> ColorsTo;
  int RowCount = 2, Row = 1, Col = 0;
  bool Editing = true, Enabled = true;
  std::vector<UnicodeString> Combo;
  UnicodeString Title, Text;

  UnicodeString GetCells(int c, int r) const override {
    auto it = Cells.find({c, r});
    return it == Cells.end() ? UnicodeString() : it->second;
  }
  void SetCells(int c, int r, const UnicodeString& v) override { Cells[{c, r}] = v; }
  int GetRowCount() const override { return RowCount; }
  void SetRowCount(int v) override {
    RowCount = v;
    for (auto it = Cells.begin(); it != Cells.end();)
      it = it->first.second >= v ? Cells.erase(it) : std::next(it);
  }
  int GetRow() const override { return Row; }
  void SetRow(int v) override { Row = v; }
  int GetCol() const override { return Col; }
  void SetCol(int v) override { Col = v; }
  void SetColorsTo(int c, int r, int32_t color) override { ColorsTo[{c, r}] = color; }
  int32_t ColorTo(int c, int r) const {
    auto it = ColorsTo.find({c, r});
    return it == ColorsTo.end() ? -1 : it->second;
  }
  bool GetEditing() const override { return Editing; }
  void SetEditing(bool v) override { Editing = v; }
  bool GetEnabled() const override { return Enabled; }
  void ClearComboString() override { Combo.clear(); }
  void AddComboString(const UnicodeString& s) override { Combo.push_back(s); }
  void SetInvalidEntryTitle(const UnicodeString& v) override { Title = v; }
  void SetInvalidEntryText(const UnicodeString& v) override { Text = v; }
  UnicodeString GetInvalidEntryTitle() const override { return Title; }
  UnicodeString GetInvalidEntryText() const override { return Text; }

  // Selects the cell and clicks it.
  void Click(int c, int r) {
    Col = c;
    Row = r;
    if (OnClick) OnClick(nullptr);
  }
  void KeyUp(Word key) {
    if (OnKeyUp) OnKeyUp(nullptr, key, 0);
  }
  TParamEditorKind EditorFor(int c, int r) {
    TParamEditorKind k = pekNormal;
    if (OnGetEditorType) OnGetEditorType(nullptr, c, r, k);
    return k;
  }
  // Types a new text into the current row's value cell and ends the edit.
  bool Edit(int r, const UnicodeString& text) {
    Row = r;
    Col = 1;
    bool valid = true;
    UnicodeString v = text;
    if (v != GetCells(1, r) && OnCellValidate) OnCellValidate(nullptr, 1, r, v, valid);
    if (valid) SetCells(1, r, v);
    return valid;
  }
};

class TFakeEdit : public ITypedEdit {
 public:
  UnicodeString Text, Label;
  bool ReadOnly = true;
  void SetText(const UnicodeString& v) override { Text = v; }
  UnicodeString GetText() const override { return Text; }
  void SetReadOnly(bool v) override { ReadOnly = v; }
  bool GetReadOnly() const override { return ReadOnly; }
  void SetLabelCaption(const UnicodeString& v) override { Label = v; }
  UnicodeString GetLabelCaption() const override { return Label; }
};

// A message the tool showed, with its kind of box.
struct TShownMsg {
  UnicodeString Text;
  TParamMsgKind Kind;
  bool operator==(const TShownMsg&) const = default;
};
inline void PrintTo(const TShownMsg& m, std::ostream* os) {
  const char* kinds[] = {"plain", "information", "error"};
  *os << kinds[m.Kind] << " \"" << WideToUtf8(m.Text) << "\"";
}
using TShownMsgs = std::vector<TShownMsg>;
inline TShownMsg Plain(const UnicodeString& t) { return {t, pmkPlain}; }
inline TShownMsg Information(const UnicodeString& t) { return {t, pmkInformation}; }
inline TShownMsg ErrorBox(const UnicodeString& t) { return {t, pmkError}; }

class TFakeWindow : public IParamWindow {
 public:
  using Msg = TShownMsg;
  TShownMsgs Messages;
  std::vector<UnicodeString> Errors;  // exceptions reported
  // Answers of the dialogs, taken in order; nullopt = Cancel.
  std::deque<std::optional<UnicodeString>> OpenAnswers, SaveAnswers, InputAnswers;
  UnicodeString LastInitialDir;
  UnicodeString Status = L"Open XML template!", Caption = L"QVK_rOrovozeri", Tooltip = L"-", Comment = L"-";
  UnicodeString Format = L"DEC";

  // Every message is shown with the wait taken back.
  void ShowMsg(const UnicodeString& t, TParamMsgKind k) override {
    EXPECT_FALSE(Busy);
    Messages.push_back({t, k});
  }
  void ShowException(const Exception& e) override {
    EXPECT_FALSE(Busy);
    Errors.push_back(e.Message);
  }
  bool Answer(std::deque<std::optional<UnicodeString>>& q, UnicodeString& out) {
    if (q.empty()) return false;
    auto a = q.front();
    q.pop_front();
    if (!a) return false;
    out = *a;
    return true;
  }
  bool ExecuteOpenTemplate(const UnicodeString& dir, UnicodeString& f) override {
    LastInitialDir = dir;
    return Answer(OpenAnswers, f);
  }
  bool ExecuteOpenParameterSet(const UnicodeString& dir, UnicodeString& f) override {
    LastInitialDir = dir;
    return Answer(OpenAnswers, f);
  }
  bool ExecuteSave(const UnicodeString& dir, UnicodeString& f) override {
    LastInitialDir = dir;
    return Answer(SaveAnswers, f);
  }
  UnicodeString SaveFileName;  // what the save dialog offers next
  void SetSaveFileName(const UnicodeString& f) override { SaveFileName = f; }
  bool InputBox(const UnicodeString&, const UnicodeString&, UnicodeString& v) override {
    return Answer(InputAnswers, v);
  }
  void SetStatusText(const UnicodeString& v) override { Status = v; }
  void SetCaption(const UnicodeString& v) override { Caption = v; }
  void SetTooltipText(const UnicodeString& v) override { Tooltip = v; }
  void SetCommentText(const UnicodeString& v) override { Comment = v; }
  UnicodeString GetFormatText() const override { return Format; }
  bool Busy = false;
  std::vector<bool> BusyChanges;
  void SetBusy(bool b) override {
    Busy = b;
    BusyChanges.push_back(b);
  }
};

// One parameter of a template written by the fixtures.
struct TParamDef {
  std::wstring Key, Caption, Default, Min, Max, Type, Enable = L"Yes", Tooltip;
};

// The examples folder of the source tree, reached through the drive that maps
// "/", with its trailing separator.
UnicodeString ExampleDir();

// XML text of a template with the given parameters.
std::wstring TemplateXml(const std::vector<TParamDef>& params, const std::wstring& endian = L"BigEndian",
                         const std::wstring& device = L"DevA", const std::wstring& version = L"1.2",
                         const std::wstring& vendor = L"ACME");

#include "app/main_zib.h"
#include "common/TestUtil.h"

// The tool over the in-memory table and window, with a scratch folder.
class ParamToolTest : public ::testing::Test {
 protected:
  TFakeTable table;
  TFakeEdit crc;
  TFakeWindow win;
  TParamTool tool{table, crc, win};
  UnicodeString dir = TestUtil::TempDir();

  UnicodeString Write(const UnicodeString& name, const std::wstring& xml) {
    const UnicodeString path = dir + L"\\" + name;
    TestUtil::WriteFile(path, WideToUtf8(xml));
    return path;
  }
  // Writes and opens a template; true when it is open afterwards.
  bool OpenTemplate(const std::wstring& xml, const UnicodeString& name = L"tpl.xml") {
    win.OpenAnswers.push_back(Write(name, xml));
    tool.VorlageoeffnenClick();
    return tool.TemplateOpen();
  }
  void OpenSet(const UnicodeString& path) {
    win.OpenAnswers.push_back(path);
    tool.ParametersatzoeffnenClick();
  }
  // Runs "Generate CRC" and returns the shown text.
  UnicodeString Generate(const UnicodeString& format = L"DEC") {
    win.Format = format;
    tool.Button_berechnenClick();
    return crc.Text;
  }
  // Saves with the given description and file name.
  void Save(const UnicodeString& path, const UnicodeString& description = L"My set") {
    win.InputAnswers.push_back(description);
    win.SaveAnswers.push_back(path);
    tool.Parametersatzspeichern1Click();
  }
};
