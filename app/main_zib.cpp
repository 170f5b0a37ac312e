/*
 * Connects the parameter table with template and parameter set files: a template fills the table,
 * a set overwrites the values by key, and the table's events steer editing and validation. The
 * checksum and the saved file are both made from the cells as they stand, with the template
 * supplying type, byte order and limits. FTemplate and the index FTemplateKeys belong together, so
 * IndexTemplate must run whenever the template is replaced or dropped. Table rows and Get_ParaName
 * count parameters from 1, because row 0 is the header, while the element trees count from 0.
 */
#include "app/main_zib.h"

#include "app/Crc32.h"
#include "app/HTMLHelpAPI.h"
#include "vcl/Math.h"
#include "vcl/SysUtils.h"
#include "vcl/WinApi.h"
#include "vcl/XMLDoc.h"

namespace {
const wchar_t* const kAppCaption = L"QVK_rOrovozeri";
const wchar_t* const kNotAllowed = L"Is not allowed to change the value";
const wchar_t* const kOnlyInteger = L"Only integer are allowed";

// A large template takes a while to read, to fill the table with, to
// encode and to save: the wait is shown meanwhile, and taken back when the
// scope ends (before any message about it). Shown notes that it is.
class TWaitShown {
 public:
  TWaitShown(IParamWindow& Window, bool& Shown) : FWindow(Window), FShown(Shown) {
    FWindow.SetBusy(true);
    FShown = true;
  }
  ~TWaitShown() {
    // Cleared together with the hourglass, so that a later Tell does not switch it on again with
    // nobody left to take it back.
    FShown = false;
    FWindow.SetBusy(false);
  }
  // A copy would take the wait back a second time, possibly in the middle of another one.
  TWaitShown(const TWaitShown&) = delete;
  TWaitShown& operator=(const TWaitShown&) = delete;

 private:
  IParamWindow& FWindow;
  bool& FShown;
};
}  // namespace

TParamTool::TParamTool(IParamTable& Table, ITypedEdit& EditCRC, IParamWindow& Window)
    : FTable(Table), FEditCRC(EditCRC), FWindow(Window) {
  ProgramPath = ParamStr(0);
  ProgramDir = ExtractFilePath(ProgramPath);
  OpenHelpFile = [](const UnicodeString& FileName) {
    // The pointer is null when the HTML Help library could not be bound; the request is then
    // dropped.
    if (HTMLHelpAPI::HTMLHelp) HTMLHelpAPI::HTMLHelp(nullptr, WideToAnsi(FileName).c_str(), 0, 0);
  };
  // The handlers capture this, so the tool must stay at its address for as long as they are set.
  FTable.OnClick = [this](TObject* s) { Tabelle1Click(s); };
  FTable.OnKeyUp = [this](TObject* s, Word& k, uint32_t sh) { Tabelle1KeyUp(s, k, sh); };
  FTable.OnGetEditorType = [this](TObject* s, int c, int r, TParamEditorKind& e) { Tabelle1GetEditorType(s, c, r, e); };
  FTable.OnCellValidate = [this](TObject* s, int c, int r, UnicodeString& v, bool& ok) {
    Tabelle1CellValidate(s, c, r, v, ok);
  };
}

TParamTool::~TParamTool() {
  // The table is held by reference and may live longer than the tool; a handler left behind would
  // call into a destroyed object.
  FTable.OnClick = nullptr;
  FTable.OnKeyUp = nullptr;
  FTable.OnGetEditorType = nullptr;
  FTable.OnCellValidate = nullptr;
}

// ---------------------------------------------------------------------------
// Lookups

void TParamTool::IndexTemplate() {
  FTemplateKeys.clear();
  const TParamXmlElement* tp = TemplateParams();
  for (int i = 0; tp && i < tp->Count(); ++i) {
    // An existing entry is left as it is, so First keeps the earliest place while Last moves on.
    // Keys A, B, A give A the places 0 and 2, and B 1 and 1.
    const auto [it, added] = FTemplateKeys.try_emplace(tp->Children[i].Name, TKeyPlaces{i, i});
    it->second.Last = i;
  }
}

const TParamTool::TKeyPlaces* TParamTool::KeyPlaces(const UnicodeString& Key) const {
  if (!TemplateParams()) return nullptr;
  const auto it = FTemplateKeys.find(Key);
  return it == FTemplateKeys.end() ? nullptr : &it->second;
}

void TParamTool::Tell(const UnicodeString& Text, TParamMsgKind Kind) {
  // A message may come up in the middle of a long step, for instance during Import. The hourglass
  // is lifted for the message and then restored, as the enclosing wait is still running.
  if (FWaitShown) FWindow.SetBusy(false);
  FWindow.ShowMsg(Text, Kind);
  if (FWaitShown) FWindow.SetBusy(true);
}

const TParamXmlElement* TParamTool::TemplateParams() const {
  return FTemplate ? FTemplate->Child(L"PARAMETER") : nullptr;
}

const TParamXmlElement* TParamTool::SetParams() const {
  return FParameter ? FParameter->Child(L"PARAMETER") : nullptr;
}

UnicodeString TParamTool::Read_Vorlagenparameter(int Parameter, const UnicodeString& Wert) const {
  const TParamXmlElement* p = TemplateParams();
  // Counts from 0, so callers holding a table row pass r - 1. Row 0, the header, becomes -1 and
  // reads as empty text.
  if (!p || Parameter < 0 || Parameter >= p->Count()) return UnicodeString();
  return p->Children[Parameter].ChildText(Wert);
}

UnicodeString TParamTool::Read_Eigeneparameter(int Parameter, const UnicodeString& Wert) const {
  const TParamXmlElement* p = SetParams();
  if (!p || Parameter < 0 || Parameter >= p->Count()) return UnicodeString();
  return p->Children[Parameter].ChildText(Wert);
}

UnicodeString TParamTool::Read_Vorlagen_CRC(const UnicodeString& Parameter) const {
  const TParamXmlElement* c = FTemplate ? FTemplate->Child(L"CRC") : nullptr;
  return c ? c->ChildText(Parameter) : UnicodeString();
}

UnicodeString TParamTool::Read_Comment() const {
  const TParamXmlElement* c = FParameter ? FParameter->Child(L"CRC") : nullptr;
  return c ? c->ChildText(L"COMMENT") : UnicodeString();
}

UnicodeString TParamTool::Get_ParaName(int Index) const {
  const TParamXmlElement* p = TemplateParams();
  if (!p || Index < 1 || Index > p->Count()) return UnicodeString();
  return p->Children[Index - 1].Name;
}

// The type of the first parameter with the key.
UnicodeString TParamTool::Get_Datatype(const UnicodeString& Parameter) const {
  const TKeyPlaces* k = KeyPlaces(Parameter);
  // KeyPlaces returns null when there is no parameter list, so a non-null k also vouches for
  // TemplateParams.
  return k ? TemplateParams()->Children[k->First].ChildText(L"TYPE") : UnicodeString();
}

TParamTypeClass TParamTool::Get_Parametertype(const UnicodeString& Parameter) const {
  if (!FTemplate) return ptcOther;
  const UnicodeString t = Get_Datatype(Parameter);
  if (t == L"BYTE" || t == L"UBYTE" || t == L"INT" || t == L"UINT" || t == L"LONG" || t == L"ULONG" ||
      t == L"DOUBLE" || t == L"UDOUBLE")
    return ptcInteger;
  if (t == L"FLOAT") return ptcFloat;
  if (t == L"STRING") return ptcString;
  if (t == L"BOOL") return ptcBool;
  return ptcOther;
}

// A missing entry or any other text means little endian.
bool TParamTool::Get_Endian() const { return Read_Vorlagen_CRC(L"ENDIAN") == L"BigEndian"; }

int TParamTool::Parameterindex(int Index) {
  const TParamXmlElement* sp = SetParams();
  // 0 stands for "no row". It cannot clash with a parameter, since row 0 is the header.
  if (!sp || Index < 0 || Index >= sp->Count()) return 0;
  // The set's key names the last template parameter with it.
  const UnicodeString& key = sp->Children[Index].Name;
  const TKeyPlaces* k = KeyPlaces(key);
  if (!k) Tell(L"The Parameters " + key + L" does not match", pmkPlain);
  return k ? k->Last + 1 : 0;
}

int TParamTool::Vorlagenindex(int Index) const {
  const TKeyPlaces* k = KeyPlaces(Get_ParaName(Index));
  // For a key that occurs once this gives back Index itself. For a repeated key it gives the last
  // row: with A, B, A both 1 and 3 lead to 3.
  return k ? k->Last + 1 : Index;
}

bool TParamTool::Import(TImportOption Option) {
  using namespace ParamColors;
  if (Option == ioTemplate) {
    const TParamXmlElement* tp = TemplateParams();
    const int n = tp ? tp->Count() : 0;
    // One row more than there are parameters, for the fixed header.
    FTable.SetRowCount(n + 1);
    for (int r = 1; r <= n; ++r) {
      FTable.SetColorsTo(0, r, clSilver);
      FTable.SetColorsTo(1, r, clWhite);
      FTable.SetCells(0, r, Read_Vorlagenparameter(r - 1, L"CAPTION"));
      FTable.SetCells(1, r, Read_Vorlagenparameter(r - 1, L"DEFAULT"));
    }
    return true;
  }
  if (Option == ioParameterSet) {
    const TParamXmlElement* sp = SetParams();
    const int n = sp ? sp->Count() : 0;
    // The value cells are first painted red, and the loop below takes the colour back for those
    // the set supplies. Parameters the set does not mention therefore stay red. The row count is
    // checked as well, because the set may be longer than the table.
    for (int r = 1; r <= n && r < FTable.GetRowCount(); ++r) FTable.SetColorsTo(1, r, clRed);
    for (int i = 0; i < n; ++i) {
      const int c = Parameterindex(i);
      // Parameterindex has already told the user about the unknown key; the remaining values are
      // still imported.
      if (c == 0) continue;
      const UnicodeString value = Read_Eigeneparameter(i, L"VALUE");
      // The set stores a BOOL as 1 or 0, while the table shows the template's MAX or MIN text. A
      // value other than "1" shows the MIN text. BuildParameterSet converts the other way.
      if (Get_Parametertype(Get_ParaName(c)) == ptcBool)
        FTable.SetCells(1, c, Read_Vorlagenparameter(c - 1, value == L"1" ? L"MAX" : L"MIN"));
      else
        FTable.SetCells(1, c, value);
      FTable.SetColorsTo(1, c, clWindow);
    }
    return true;
  }
  return false;
}

// ---------------------------------------------------------------------------
// Opening files

void TParamTool::StatusFiles(const UnicodeString& SetFile) {
  FWindow.SetStatusText(L"Template: " + ExtractFileName(FTemplateFile) + L"  /  Parameter set: " +
                        ExtractFileName(SetFile));
}

bool TParamTool::Load(const UnicodeString& FileName, std::unique_ptr<TParamXmlElement>& Doc, UnicodeString& DocFile) {
  // Emptied before loading, so a failure leaves no old document under a new name. Callers can rely
  // on Doc being null after a false return.
  Doc.reset();
  DocFile.clear();
  try {
    // Lives inside the try block: when loading raises, it is destroyed before the handler runs,
    // and the exception is shown without the hourglass.
    const TWaitShown wait(FWindow, FWaitShown);
    Doc = ParamXml::LoadFromFile(FileName);
    DocFile = FileName;
    return true;
  } catch (const Exception& e) {
    FWindow.ShowException(e);
    return false;
  }
}

void TParamTool::VorlageoeffnenClick() {
  FEditCRC.Clear();
  UnicodeString fileName;
  if (!FWindow.ExecuteOpenTemplate(ProgramDir, fileName)) return;
  // The open template is kept when the same path is chosen again, as the
  // platform's document does; any other path closes it first, so a file that
  // fails to load leaves none open.
  if (!(FTemplate && AnsiSameText(fileName, FTemplateFile))) {
    const bool loaded = Load(fileName, FTemplate, FTemplateFile);
    // Must come before the return below: after a failed load it empties the index, which would
    // otherwise still describe the previous template.
    IndexTemplate();
    if (!loaded) return;
  }
  const TParamXmlElement* tp = TemplateParams();
  // Kept for ParametersatzoeffnenClick, which compares a set's number of parameters with it.
  VORLAGEKNOTEN = tp ? tp->Count() : 0;
  const TParamXmlElement* crc = FTemplate->Child(L"CRC");
  const TParamXmlElement* def = crc ? crc->Child(L"DEFAULT") : nullptr;
  // The two kinds of file are told apart by a DEFAULT element with content under CRC. Templates
  // have it; BuildParameterSet does not write one.
  if (!def || !def->HasChildNodes) {
    FWindow.ShowMsg(L"This Template is a set of parameter!", pmkPlain);
    FTemplate.reset();
    FTemplateFile.clear();
    IndexTemplate();
    return;
  }
  FWindow.SetCommentText(L"-");
  {
    const TWaitShown wait(FWindow, FWaitShown);
    Import(ioTemplate);
  }
  // The table now shows the template's defaults, so the set opened before no longer matches it and
  // is dropped.
  FParameter.reset();
  FParameterFile.clear();
  StatusFiles(FParameterFile);
  FWindow.SetCaption(UnicodeString(kAppCaption) + L"  <" + Read_Vorlagen_CRC(L"DEVICE") + L"> " + L"Release " +
                     Read_Vorlagen_CRC(L"VERSION"));
  // A template without parameters leaves just the header, and there is no row 1 to go to.
  if (FTable.GetRowCount() > 1) {
    FTable.SetRow(1);
    FTable.SetCol(1);
  }
}

void TParamTool::ParametersatzoeffnenClick() {
  FEditCRC.Clear();
  if (!FTemplate) {
    FWindow.ShowMsg(L"At first open the template!", pmkInformation);
    return;
  }
  UnicodeString fileName;
  if (!FWindow.ExecuteOpenParameterSet(ProgramDir, fileName)) return;
  // A set is always read from disk, so reopening the open one shows what was
  // saved to it since.
  if (!Load(fileName, FParameter, FParameterFile)) return;
  const TParamXmlElement* crc = FParameter->Child(L"CRC");
  const TParamXmlElement* def = crc ? crc->Child(L"DEFAULT") : nullptr;
  if (def && def->HasChildNodes) {
    FWindow.ShowMsg(L"This XML file is a Template!", pmkPlain);
    return;
  }
  PARAMETERKNOT = -1;
  const TParamXmlElement* sp = SetParams();
  PARAMETERKNOT = sp ? sp->Count() : 0;
  // Just the number of parameters is compared here. Differing keys come to light in Import, which
  // reports them one by one.
  if (PARAMETERKNOT != VORLAGEKNOTEN) {
    FWindow.ShowMsg(L"Wrong parameter set", pmkPlain);
    return;
  }
  {
    const TWaitShown wait(FWindow, FWaitShown);
    Import(ioParameterSet);
  }
  StatusFiles(FParameterFile);
  FWindow.SetCommentText(Read_Comment());
  if (FTable.GetRowCount() > 1) {
    FTable.SetRow(1);
    FTable.SetCol(1);
  }
}

// ---------------------------------------------------------------------------
// Table events

UnicodeString TParamTool::RowEnable(int r) const { return Read_Vorlagenparameter(r - 1, L"ENABLE"); }

TParamTypeClass TParamTool::RowTypeClass(int r) const { return Get_Parametertype(Get_ParaName(r)); }

void TParamTool::ShowTooltip(int r) {
  if (r >= 1) FWindow.SetTooltipText(Read_Vorlagenparameter(r - 1, L"TOOLTIP"));
}

void TParamTool::Tabelle1Click(TObject*) {
  // Captions in column 0 are not for editing, so a click anywhere in a row leads to its value.
  FTable.SetCol(1);
  const int r = FTable.GetRow();
  ShowTooltip(r);
  FTable.SetEditing(true);
  const UnicodeString enable = RowEnable(r);
  if (enable != L"Yes" && RowTypeClass(r) == ptcBool && enable == L"No") FTable.SetEditing(false);
  FTable.SetColorsTo(1, r, ParamColors::clWhite);
}

void TParamTool::Tabelle1KeyUp(TObject*, Word& Key, uint32_t) {
  if (!FTable.GetEnabled()) return;
  // Tab goes down one row in the value column and stays put on the last one. Row and column are
  // changed first, so that the tooltip and the edit switch below refer to the new row.
  if (Key == VK_TAB && FTable.GetRow() + 1 < FTable.GetRowCount()) {
    FTable.SetCol(1);
    FTable.SetRow(FTable.GetRow() + 1);
  }
  const int r = FTable.GetRow();
  ShowTooltip(r);
  const bool isBool = RowTypeClass(r) == ptcBool;
  if (FTable.GetCol() == 1) {
    if (RowEnable(r) == L"Yes")
      FTable.SetEditing(true);
    else if (isBool)
      FTable.SetEditing(false);
  } else {
    // Keyboard movement can reach the caption column, where editing is switched off.
    FTable.SetEditing(false);
  }
  if (isBool) FTable.SetColorsTo(1, r, ParamColors::clWhite);
}

void TParamTool::Tabelle1GetEditorType(TObject*, int ACol, int, TParamEditorKind& AEditor) {
  const int r = FTable.GetRow();
  // The row comes from the table's current cell. Other cells leave AEditor as the table passed it
  // in.
  if (ACol == 1 && RowTypeClass(r) == ptcBool && RowEnable(r) == L"Yes") {
    AEditor = pekComboList;
    // The items belong to the table and not to a cell, so those of the previous drop-down have to
    // go first.
    FTable.ClearComboString();
    FTable.AddComboString(Read_Vorlagenparameter(r - 1, L"MAX"));
    FTable.AddComboString(Read_Vorlagenparameter(r - 1, L"MIN"));
  }
}

void TParamTool::Tabelle1CellValidate(TObject*, int, int ARow, UnicodeString& Value, bool& Valid) {
  if (!FTemplate) return;
  // The parameter whose cell the value goes into; the current row may already
  // stand elsewhere when a click ends the edit.
  const int r = ARow;
  const int cls = RowTypeClass(r);
  const UnicodeString enable = RowEnable(r);
  // Sets the balloon's title and text before refusing. Valid arrives true and is otherwise left
  // alone, so a branch that does not call this accepts the value.
  auto refuse = [&](const wchar_t* title, const UnicodeString& text) {
    FTable.SetInvalidEntryTitle(title);
    FTable.SetInvalidEntryText(text);
    Valid = false;
  };
  if (cls == ptcInteger) {
    FTable.SetColorsTo(1, r, ParamColors::clWhite);
    try {
      FEditCRC.Clear();
      // Raises on text that is not a 32-bit integer, which the handler below turns into the "only
      // integer" message. As this comes before the permission check, such text gets that message
      // on a locked row too. A MIN or MAX that cannot be read as an integer ends up there as well.
      const Integer v = StrToInt(Value);
      const Integer mn = StrToInt(Read_Vorlagenparameter(r - 1, L"MIN"));
      const Integer mx = StrToInt(Read_Vorlagenparameter(r - 1, L"MAX"));
      if (enable != L"Yes")
        refuse(L"Error", kNotAllowed);
      else if (v < mn || v > mx)
        refuse(L"Input error", L"Value is not in valid range. Min: " + IntToStr(mn) + L" Max: " + IntToStr(mx));
    } catch (const Exception&) {
      refuse(L"Entry error", kOnlyInteger);
    }
  } else if (cls == ptcFloat) {
    FTable.SetColorsTo(1, r, ParamColors::clWhite);
    try {
      FEditCRC.Clear();
      const Extended v = StrToFloat(Value);
      // The checksum encodes the value as a whole number, as it does every
      // numeric type: a value it cannot convert must not reach the cell.
      StrToInt(Value);
      // The comparison uses the exact limits, while the message shows them rounded to whole
      // numbers.
      const Extended mn = StrToFloat(Read_Vorlagenparameter(r - 1, L"MIN"));
      const Extended mx = StrToFloat(Read_Vorlagenparameter(r - 1, L"MAX"));
      if (enable != L"Yes")
        refuse(L"Error", kNotAllowed);
      else if (v < mn || v > mx)
        refuse(L"Entry error", L"Value is not in valid range. Min: " + IntToStr(Round(mn)) +
                                   L" Max: " + IntToStr(Round(mx)));
    } catch (const Exception&) {
      refuse(L"Entry Error", kOnlyInteger);
    }
  } else if (cls == ptcBool) {
    FTable.SetColorsTo(1, r, ParamColors::clWhite);
    // The text itself is not compared with MAX and MIN here; write_Data and BuildParameterSet do
    // that when they use the cell.
    if (enable != L"Yes") refuse(L"Error", kNotAllowed);
  }
}

// ---------------------------------------------------------------------------
// Encoding and checksum

int TParamTool::write_Data(std::vector<uint8_t>& Data, int Index, int rOrovozeri) const {
  // Appends one parameter's bytes to Data and returns the position after them. Index must equal
  // the current size of Data, since the resize below would otherwise cut bytes off or leave a gap.
  const UnicodeString key = Get_ParaName(rOrovozeri);
  const UnicodeString type = Get_Datatype(key);
  int width = 0;
  if (type == L"BOOL") width = 1;
  else if (type == L"BYTE" || type == L"UBYTE") width = 1;
  else if (type == L"INT" || type == L"UINT") width = 2;
  else if (type == L"LONG" || type == L"ULONG" || type == L"FLOAT") width = 4;
  else if (type == L"DOUBLE" || type == L"UDOUBLE") width = 8;
  // STRING and unknown types contribute no bytes, so changing such a value does not change the
  // checksum.
  if (width == 0) return Index;

  uint8_t bytes[8] = {};
  if (type == L"BOOL") {
    const UnicodeString text = FTable.GetCells(1, rOrovozeri);
    uint8_t b = text == Read_Vorlagenparameter(rOrovozeri - 1, L"MAX") ? 1 : 0;
    // Tested last, so 0 wins if MAX and MIN have the same text. A cell matching neither also
    // counts as 0.
    if (text == Read_Vorlagenparameter(rOrovozeri - 1, L"MIN")) b = 0;
    bytes[0] = b;
  } else {
    // With a repeated key, each of its places encodes the value from the last row of that key.
    // StrToInt raises on a cell that is not a number, which happens before Data is touched.
    const uint32_t v = static_cast<uint32_t>(StrToInt(FTable.GetCells(1, Vorlagenindex(rOrovozeri))));
    const uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    // Fills the upper half of the 8-byte types, so a negative value keeps its sign there.
    const uint8_t sign = (v & 0x80000000u) ? 0xFF : 0x00;
    const bool big = Get_Endian();
    switch (width) {
      // Keeps the low byte and drops the rest: 300 is 0x12C and would be stored as 0x2C. The
      // template's limits are what keeps larger values away.
      case 1: bytes[0] = b[0]; break;
      case 2:
        // 258 is 0x0102: big endian stores 01 02, little endian 02 01.
        bytes[0] = big ? b[1] : b[0];
        bytes[1] = big ? b[0] : b[1];
        break;
      case 4:
        for (int i = 0; i < 4; ++i) bytes[i] = big ? b[3 - i] : b[i];
        break;
      case 8:
        for (int i = 0; i < 4; ++i) {
          // The value fills four bytes and the sign the other four. For -2, little endian gives FE
          // followed by seven FF, and big endian seven FF followed by FE.
          bytes[i] = big ? sign : b[i];
          bytes[4 + i] = big ? b[3 - i] : sign;
        }
        break;
    }
  }
  Data.resize(static_cast<size_t>(Index) + width, 0);
  for (int i = 0; i < width; ++i) Data[Index + i] = bytes[i];
  return Index + width;
}

uint32_t TParamTool::ComputeChecksum(std::vector<uint8_t>& Data) const {
  std::vector<uint8_t> buf(1, 0);  // position 0 is a placeholder, never checksummed
  int pos = 1;
  // Rows are encoded from top to bottom without padding between them, so the order of the
  // template's parameters is part of the checksum.
  for (int r = 1; r < FTable.GetRowCount(); ++r) pos = write_Data(buf, pos, r);
  uint32_t crc = Crc32::JamCrc(buf.data() + 1, buf.size() - 1);
  // Reverses the four bytes for a little endian template: 0x12345678 becomes 0x78563412. Big
  // endian keeps the value as calculated.
  if (!Get_Endian())
    crc = (crc >> 24) | ((crc >> 8) & 0x0000FF00u) | ((crc << 8) & 0x00FF0000u) | (crc << 24);
  // Handed over at the very end, so the caller's buffer keeps its content when a cell fails to
  // convert.
  Data = std::move(buf);
  return crc;
}

UnicodeString TParamTool::FormatChecksum(uint32_t Value, bool Hex) {
  // Four is the minimum number of digits: 0xAB shows as 0x00AB, and larger values take up to
  // eight.
  return Hex ? L"0x" + IntToHex(Value, 4) : IntToStr(Value);
}

void TParamTool::Button_berechnenClick() {
  if (!FTemplate) {
    FWindow.ShowMsg(L"Please first open the template!", pmkInformation);
    return;
  }
  try {
    const TWaitShown wait(FWindow, FWaitShown);
    std::vector<uint8_t> data;
    const uint32_t crc = ComputeChecksum(data);
    // Buffer and checksum are replaced together, after the calculation has succeeded. A failed run
    // leaves the previous pair in place.
    Buf = std::move(data);
    CRC32temp = crc;
  } catch (const Exception& e) {
    FWindow.ShowException(e);
    return;
  }
  FEditCRC.SetText(FormatChecksum(CRC32temp, FWindow.GetFormatText() == L"HEX"));
}

void TParamTool::ComboBox_FormatClick() {
  // An empty field means there is no checksum to reformat. Otherwise it is calculated anew from
  // the table, so edits made since then count as well.
  if (!FEditCRC.GetText().empty()) Button_berechnenClick();
}

// ---------------------------------------------------------------------------
// Saving

UnicodeString TParamTool::BuildParameterSet(uint32_t Checksum, const UnicodeString& Description) {
  using ParamXml::EscapeText;
  struct KeyElement {
    UnicodeString Key;
    bool HasValue = false;
    UnicodeString Value;
  };
  std::vector<KeyElement> elements;
  const TParamXmlElement* tp = TemplateParams();
  const int n = tp ? tp->Count() : 0;
  for (int i = 0; i < n; ++i) {
    const UnicodeString key = tp->Children[i].Name;
    // One element is added per template parameter, so a position in elements equals the position
    // in the template. That is what makes the index from KeyPlaces valid here, as First is never
    // beyond i. The pointer is fetched again on each pass, because adding an element may move the
    // earlier ones.
    elements.push_back({key, false, UnicodeString()});
    // A value lands in the first element of its key, so repeated keys leave
    // the later elements of that name empty.
    KeyElement* target = &elements[size_t(KeyPlaces(key)->First)];
    const UnicodeString cell = FTable.GetCells(1, i + 1);
    // With keys A, B, A the third cell goes into element 0 and replaces what the first one left
    // there, while element 2 is written as an empty tag.
    if (Get_Parametertype(key) != ptcBool) {
      target->HasValue = true;
      target->Value = cell;
    } else if (cell == Read_Vorlagenparameter(i, L"MAX")) {
      target->HasValue = true;
      target->Value = L"1";
    } else if (cell == Read_Vorlagenparameter(i, L"MIN")) {
      target->HasValue = true;
      target->Value = L"0";
    } else {
      // Told through Tell because the caller's hourglass is still on. The building goes on, and
      // this cell adds no value.
      Tell(L"Tabular value False!", pmkPlain);
    }
  }
  const wchar_t* nl = L"\r\n";
  UnicodeString x = L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  x += nl;
  x += L"<!-- Actual XML file to set the parameters-->";
  x += nl;
  x += L"<DORO_CRC>";
  x += nl;
  x += L"  <CRC>";
  x += nl;
  auto leaf = [&](const wchar_t* indent, const UnicodeString& name, const UnicodeString& text) {
    // Escapes the text but not the name, so names must already be valid XML; they are literals
    // here or element names parsed from the template.
    x += indent;
    x += L"<" + name + L">" + EscapeText(text) + L"</" + name + L">";
    x += nl;
  };
  leaf(L"    ", L"VALUE", IntToStr(Checksum));
  leaf(L"    ", L"VERSION", Read_Vorlagen_CRC(L"VERSION"));
  leaf(L"    ", L"DEVICE", Read_Vorlagen_CRC(L"DEVICE"));
  leaf(L"    ", L"VENDOR", Read_Vorlagen_CRC(L"VENDOR"));
  leaf(L"    ", L"COMMENT", Description);
  x += L"  </CRC>";
  x += nl;
  x += L"  <PARAMETER>";
  x += nl;
  for (const auto& e : elements) {
    if (!e.HasValue) {
      x += L"    <" + e.Key + L"/>";
      x += nl;
      continue;
    }
    x += L"    <" + e.Key + L">";
    x += nl;
    leaf(L"      ", L"VALUE", e.Value);
    x += L"    </" + e.Key + L">";
    x += nl;
  }
  x += L"  </PARAMETER>";
  x += nl;
  x += L"</DORO_CRC>";
  x += nl;
  return x;
}

bool TParamTool::SavableTexts(const UnicodeString& Description) {
  // The set is read back by an XML parser, which refuses characters XML
  // cannot hold (most control characters): such a file must never be written.
  auto refuse = [&](const UnicodeString& what, const UnicodeString& text, Integer at) {
    // Shows the UTF-16 unit in hex, for example U+0007 for a bell character.
    Tell(what + L" contains a character that cannot be saved (U+" + IntToHex(Word(text[at]), 4) + L").",
                    pmkError);
    return false;
  };
  // A result of 0 or more is the position of the first character that cannot be saved; a negative
  // one means the text is fine.
  if (const Integer at = XMLDoc::FirstInvalidChar(Description); at >= 0)
    return refuse(L"The description", Description, at);
  const TParamXmlElement* tp = TemplateParams();
  for (int i = 0; tp && i < tp->Count(); ++i) {
    if (Get_Parametertype(tp->Children[i].Name) == ptcBool) continue;  // saved as 1 or 0
    const UnicodeString value = FTable.GetCells(1, i + 1);
    if (const Integer at = XMLDoc::FirstInvalidChar(value); at >= 0) {
      UnicodeString name = Read_Vorlagenparameter(i, L"CAPTION");
      if (name.empty()) name = tp->Children[i].Name;
      return refuse(L"The value of the parameter \"" + name + L"\"", value, at);
    }
  }
  return true;
}

void TParamTool::Parametersatzspeichern1Click() {
  FEditCRC.Clear();
  if (!FTemplate) {
    FWindow.ShowMsg(L"At first open the template!", pmkInformation);
    return;
  }
  UnicodeString description;
  if (!FWindow.InputBox(L"Parameter set description", L"Please enter a description", description)) return;
  if (description.size() < 2) {
    FWindow.ShowMsg(L"You must enter at least more then one character for the description", pmkPlain);
    return;
  }
  bool savable;
  {
    // Covers the check alone, so the hourglass is gone before the file dialog opens. A message
    // from inside the check goes through Tell, which lifts it for that time.
    const TWaitShown wait(FWindow, FWaitShown);
    savable = SavableTexts(description);
  }
  if (!savable) return;
  UnicodeString path;
  if (!FWindow.ExecuteSave(ProgramDir, path)) return;
  UnicodeString name = ExtractFileName(path);
  // Used to measure the name, not to build the path. "a.xml" shrinks to "a" and is turned down,
  // "ab.xml" to "ab" and passes.
  const size_t dot = name.find(L'.');
  if (dot != UnicodeString::npos) name.erase(dot, 4);
  if (name.size() < 2) {
    FWindow.ShowMsg(L"You must enter at least more then one character for the filename", pmkPlain);
    return;
  }
  // Only the file name's own extension changes; folders keep their names.
  const UnicodeString ext = ExtractFileExt(path);
  // "params.txt" becomes "params.xml". The comparison respects case, so "params.XML" is changed as
  // well. A path without an extension is saved as chosen.
  if (!ext.empty() && ext != L".xml") {
    path = path.substr(0, path.size() - ext.size()) + L".xml";
    FWindow.SetSaveFileName(path);  // the dialog offers the name as saved next time
  }

  try {
    const TWaitShown wait(FWindow, FWaitShown);
    // The saved checksum always belongs to the saved values.
    std::vector<uint8_t> data;
    // Calculated before the file is written, so a cell that cannot be encoded raises here and
    // nothing is saved.
    const uint32_t crc = ComputeChecksum(data);
    Buf = std::move(data);
    CRC32temp = crc;
    // The text is converted to UTF-8 because that is the encoding its XML header declares.
    XMLDoc::WriteFileReplacing(path, WideToUtf8(BuildParameterSet(CRC32temp, description)));
  } catch (const Exception& e) {
    FWindow.ShowException(e);
    return;
  }
  // Reached only after a successful write, so status line and comment do not name a file that
  // failed to save. FParameter still holds the set opened last.
  StatusFiles(path);
  FWindow.SetCommentText(description);
}

// ---------------------------------------------------------------------------
// Help

void TParamTool::Hilfe1Click() {
  // The program's folder: the path part of the program's own path.
  const UnicodeString dir = ExtractFilePath(ProgramPath + L"help");
  // The "help" appended above lands in the file name part and is cut off with it:
  // C:\Tools\x.exehelp gives C:\Tools\. The folder name is added again here, in front of the help
  // file.
  const UnicodeString file = dir + L"help\\QVK_rOrovozeri.chm";
  if (!FileExists(file)) FWindow.ShowMsg(L"No Help available", pmkInformation);
  if (OpenHelpFile) OpenHelpFile(file);
}
