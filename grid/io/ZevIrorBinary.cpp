// The binary cell stream: a rectangle of cells with their text, properties
// and graphics as a sequence of small component records in the class
// library's binary component form. The payload of the grid's clipboard
// format, of cell drags and of the binary grid files.
#include <cstring>
#include <limits>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "grid/io/Exchange_p.h"
#include "grid/model/CellGraphic.h"
#include "grid/model/GridLists.h"
#include "grid/model/GridNodes.h"
#include "render/ZezOdorText.h"
#include "vcl/Controls.h"
#include "vcl/Graphics.h"
#include "vcl/StdCtrls.h"
#include "vcl/TypInfo.h"

using namespace GridExchange;

bool GridExchange::RecordPlans = true;

// The names the records' enumerations and sets are streamed with.
VCL_ENUM_INFO(TEditorType, L"edNormal", L"edSpinEdit", L"edComboEdit", L"edComboList", L"edEditBtn", L"edCheckBox", L"edDateEdit", L"edDateEditUpDown", L"edTimeEdit", L"edButton", L"edDataCheckBox", L"edNumeric", L"edPositiveNumeric", L"edFloat", L"edCapital", L"edMixedCase", L"edPassword", L"edUnitEditBtn", L"edLowerCase", L"edUpperCase", L"edFloatSpinEdit", L"edTimeSpinEdit", L"edDateSpinEdit", L"edNumericEditBtn", L"edFloatEditBtn", L"edCustom", L"edRichEdit", L"edNone", L"edDateTimeEdit", L"edValidChars", L"edTrackbarDropDown", L"edMemoDropDown", L"edCalculatorDropDown", L"edTimePickerDropDown", L"edDetailDropDown", L"edGridDropDown", L"edColorPickerDropDown", L"edImagePickerDropDown", L"edZevIrorDropDown", L"edControlDropDown", L"edPositiveFloat", L"edNumericUnitEditBtn", L"edFloatUnitEditBtn", L"edMaskEditBtn")
VCL_ENUM_INFO(TCellGradientDirection, L"GradientVertical", L"GradientHorizontal")
VCL_ENUM_INFO(TVAlignment, L"vtaTop", L"vtaCenter", L"vtaBottom")
VCL_ENUM_INFO(TCellType, L"ctBitmap", L"ctIcon", L"ctNone", L"ctImageList", L"ctCheckBox", L"ctDataCheckBox", L"ctRotated", L"ctDataImage", L"ctNode", L"ctRadio", L"ctEmpty", L"ctImages", L"ctPicture", L"ctFilePicture", L"ctValue", L"ctProgress", L"ctComment", L"ctButton", L"ctBitButton", L"ctVirtCheckBox", L"ctRowCheckBox", L"ctProgressPie", L"ctSummary", L"ctRangeIndicator", L"ctXPProgress", L"ctInterface", L"ctScrollbar", L"ctRadioButton", L"ctBalloon", L"ctShape", L"ctRating", L"ctTriStateCheckBox", L"ctExpand", L"ctDataPicture")
VCL_ENUM_INFO(TCellVAlign, L"vaTop", L"vaBottom", L"vaCenter", L"vaUnderText", L"vaAboveText", L"vaFull")
VCL_ENUM_INFO(TCellHAlign, L"haLeft", L"haRight", L"haCenter", L"haBeforeText", L"haAfterText", L"haFull")
VCL_ENUM_INFO(TCheckBoxState, L"cbUnchecked", L"cbChecked", L"cbGrayed")

namespace {

// ---- the records ------------------------------------------------------------------------------

// The header: size, widths and heights of the rectangle, whether it is the
// whole grid, and the window of the grid that wrote it.
class TGridPropIO : public TComponent {
 public:
  using TComponent::TComponent;
  Integer GetColCount() const { return FColCount; }
  void SetColCount(Integer v) { FColCount = v; }
  Integer GetRowCount() const { return FRowCount; }
  void SetRowCount(Integer v) { FRowCount = v; }
  UnicodeString GetColWidths() const { return FColWidths; }
  void SetColWidths(const UnicodeString& v) { FColWidths = v; }
  UnicodeString GetRowHeights() const { return FRowHeights; }
  void SetRowHeights(const UnicodeString& v) { FRowHeights = v; }
  bool GetFullGrid() const { return FFullGrid; }
  void SetFullGrid(bool v) { FFullGrid = v; }
  Integer GetID() const { return FID; }
  void SetID(Integer v) { FID = v; }

  Integer FColCount = 0, FRowCount = 0;
  UnicodeString FColWidths, FRowHeights;
  bool FFullGrid = false;
  Integer FID = 0;

 protected:
  void DeclareProperties(TPropertyList& P) override {
    TComponent::DeclareProperties(P);
    P.Add(L"ColCount", &TGridPropIO::GetColCount, &TGridPropIO::SetColCount);
    P.Add(L"RowCount", &TGridPropIO::GetRowCount, &TGridPropIO::SetRowCount);
    P.Add(L"ColWidths", &TGridPropIO::GetColWidths, &TGridPropIO::SetColWidths);
    P.Add(L"RowHeights", &TGridPropIO::GetRowHeights, &TGridPropIO::SetRowHeights);
    P.Add(L"FullGrid", &TGridPropIO::GetFullGrid, &TGridPropIO::SetFullGrid);
    P.Add(L"ID", &TGridPropIO::GetID, &TGridPropIO::SetID);
  }
};

// One cell: where it was, its text, and whether a properties record follows.
class TGridCellIO : public TComponent {
 public:
  using TComponent::TComponent;
  Word GetCol() const { return FCol; }
  void SetCol(Word v) { FCol = v; }
  Word GetRow() const { return FRow; }
  void SetRow(Word v) { FRow = v; }
  UnicodeString GetCell() const { return FCell; }
  void SetCell(const UnicodeString& v) { FCell = v; }
  bool GetHasProp() const { return FHasProp; }
  void SetHasProp(bool v) { FHasProp = v; }

  Word FCol = 0, FRow = 0;
  UnicodeString FCell;
  bool FHasProp = false;

 protected:
  void DeclareProperties(TPropertyList& P) override {
    TComponent::DeclareProperties(P);
    P.Add(L"Col", &TGridCellIO::GetCol, &TGridCellIO::SetCol);
    P.Add(L"Row", &TGridCellIO::GetRow, &TGridCellIO::SetRow);
    P.Add(L"Cell", &TGridCellIO::GetCell, &TGridCellIO::SetCell);
    P.Add(L"HasProp", &TGridCellIO::GetHasProp, &TGridCellIO::SetHasProp);
  }
};

// The cell properties as the stream carries them: the published fields,
// read and written without the repaints of the grid's own setters.
class TStreamedCellProperties : public TCellProperties {
 public:
  using TCellProperties::TCellProperties;
  bool GetBase() const { return FIsBaseCell; }
  void SetBase(bool v) { FIsBaseCell = v; }
  Integer GetSpanX() const { return FCellSpanX; }
  void SetSpanX(Integer v) { FCellSpanX = v; }
  Integer GetSpanY() const { return FCellSpanY; }
  void SetSpanY(Integer v) { FCellSpanY = v; }
  TColor GetBrush() const { return FBrushColor; }
  void SetBrush(TColor v) { FBrushColor = v; }
  TColor GetBrushTo() const { return FBrushColorTo; }
  void SetBrushTo(TColor v) { FBrushColorTo = v; }
  // The user object as an unsigned number: meaningful only inside the
  // process that wrote it.
  uint64_t GetObjectNumber() const { return uint64_t(reinterpret_cast<uintptr_t>(FObject)); }
  void SetObjectNumber(uint64_t v) { FObject = reinterpret_cast<TObject*>(uintptr_t(v)); }
  TVAlignment GetVAlign() const { return FVAlignment; }
  void SetVAlign(TVAlignment v) { FVAlignment = v; }
  bool GetWrap() const { return FWordWrap; }
  void SetWrap(bool v) { FWordWrap = v; }
  Integer GetOwnCol() const { return FOwnerCol; }
  void SetOwnCol(Integer v) { FOwnerCol = v; }
  Integer GetOwnRow() const { return FOwnerRow; }
  void SetOwnRow(Integer v) { FOwnerRow = v; }

 protected:
  void DeclareProperties(TPropertyList& P) override {
    using C = TStreamedCellProperties;
    P.Add(L"IsBaseCell", &C::GetBase, &C::SetBase);
    P.Add(L"CellSpanX", &C::GetSpanX, &C::SetSpanX);
    P.Add(L"CellSpanY", &C::GetSpanY, &C::SetSpanY);
    P.Add(L"Alignment", &C::GetAlignment, &C::SetAlignment);
    P.AddColor(L"BorderColor", &C::GetBorderColor, &C::SetBorderColor);
    P.Add(L"BorderWidth", &C::GetBorderWidth, &C::SetBorderWidth);
    P.AddColor(L"BrushColor", &C::GetBrush, &C::SetBrush);
    P.AddColor(L"BrushColorTo", &C::GetBrushTo, &C::SetBrushTo);
    P.Add(L"BrushStyle", &C::GetBrushStyle, &C::SetBrushStyle);
    P.Add(L"CellObject", &C::GetObjectNumber, &C::SetObjectNumber);
    P.AddColor(L"FontColor", &C::GetFontColor, &C::SetFontColor);
    P.Add(L"FontName", &C::GetFontName, &C::SetFontName);
    P.Add(L"FontSize", &C::GetFontSize, &C::SetFontSize);
    P.Add(L"FontStyle", &C::GetFontStyle, &C::SetFontStyle);
    P.Add(L"Editor", &C::GetEditor, &C::SetEditor);
    P.Add(L"GradientDirection", &C::GetGradientDirection, &C::SetGradientDirection);
    P.Add(L"ReadOnly", &C::GetReadOnly, &C::SetReadOnly);
    P.Add(L"VAlignment", &C::GetVAlign, &C::SetVAlign);
    P.Add(L"WordWrap", &C::GetWrap, &C::SetWrap);
    P.Add(L"NodeLevel", &C::GetNodeLevel, &C::SetNodeLevel);
    P.Add(L"Control", &C::GetControl, &C::SetControl);
    // Published, never written.
    P.Add(L"OwnerCol", &C::GetOwnCol, &C::SetOwnCol).SetStored([](TPersistent*) { return false; });
    P.Add(L"OwnerRow", &C::GetOwnRow, &C::SetOwnRow).SetStored([](TPersistent*) { return false; });
  }
};

// Every field the stream carries, from one properties object to another.
void CopyStreamedFields(TCellProperties* d, const TCellProperties* s) {
  d->FIsBaseCell = s->FIsBaseCell;
  d->FCellSpanX = s->FCellSpanX;
  d->FCellSpanY = s->GetCellSpanY();
  d->FAlignment = s->FAlignment;
  d->FBorderColor = s->FBorderColor;
  d->FBorderWidth = s->FBorderWidth;
  d->FBrushColor = s->FBrushColor;
  d->FBrushColorTo = s->FBrushColorTo;
  d->FBrushStyle = s->FBrushStyle;
  d->FObject = s->FObject;
  d->FFontColor = s->FFontColor;
  d->FFontName = s->FFontName;
  d->FFontHeight = s->FFontHeight;
  d->FFontStyle = s->FFontStyle;
  d->FEditor = s->FEditor;
  d->FGradientDirection = s->FGradientDirection;
  d->FReadOnly = s->FReadOnly;
  d->FVAlignment = s->FVAlignment;
  d->FWordWrap = s->FWordWrap;
  d->FNodeLevel = s->FNodeLevel;
  d->FControl = s->FControl;
}

class TGridCellPropIO : public TComponent {
 public:
  explicit TGridCellPropIO(TComponent* AOwner, TBaseGrid* Grid)
      : TComponent(AOwner), FProps(std::make_unique<TStreamedCellProperties>(Grid, 0, 0)) {}
  TStreamedCellProperties* GetCellProperties() const { return FProps.get(); }
  bool GetHasGraphic() const { return FHasGraphic; }
  void SetHasGraphic(bool v) { FHasGraphic = v; }

  std::unique_ptr<TStreamedCellProperties> FProps;
  bool FHasGraphic = false;

 protected:
  void DeclareProperties(TPropertyList& P) override {
    TComponent::DeclareProperties(P);
    P.Add(L"CellProperties", &TGridCellPropIO::GetCellProperties);
    P.Add(L"HasGraphic", &TGridCellPropIO::GetHasGraphic, &TGridCellPropIO::SetHasGraphic);
  }
};

// The cell graphic's published fields.
class TStreamedCellGraphic : public TBaseCellGraphic {
 public:
  TCellType GetType() const { return FCellType; }
  void SetType(TCellType v) { FCellType = v; }
  TCellVAlign GetVAlign() const { return FCellVAlign; }
  void SetVAlign(TCellVAlign v) { FCellVAlign = v; }
  TCellHAlign GetHAlign() const { return FCellHAlign; }
  void SetHAlign(TCellHAlign v) { FCellHAlign = v; }
  Integer GetIndex() const { return FCellIndex; }
  void SetIndex(Integer v) { FCellIndex = v; }
  bool GetTransparent() const { return FCellTransparent; }
  void SetTransparent(bool v) { FCellTransparent = v; }
  bool GetCreated() const { return FCellCreated; }
  void SetCreated(bool v) { FCellCreated = v; }
  bool GetBoolean() const { return FCellBoolean; }
  void SetBoolean(bool v) { FCellBoolean = v; }
  TCheckBoxState GetCheckState() const { return FCellCheckBoxState; }
  void SetCheckState(TCheckBoxState v) { FCellCheckBoxState = v; }
  Integer GetAngle() const { return FCellAngle; }
  void SetAngle(Integer v) { FCellAngle = v; }
  double GetValue() const { return FCellValue; }
  void SetValue(double v) { FCellValue = v; }
  Integer GetErrFrom() const { return FCellErrFrom; }
  void SetErrFrom(Integer v) { FCellErrFrom = v; }
  Integer GetErrLen() const { return FCellErrLen; }
  void SetErrLen(Integer v) { FCellErrLen = v; }
  UnicodeString GetText() const { return FCellText; }
  void SetText(const UnicodeString& v) { FCellText = v; }

 protected:
  void DeclareProperties(TPropertyList& P) override {
    using C = TStreamedCellGraphic;
    P.Add(L"CellType", &C::GetType, &C::SetType);
    P.Add(L"CellVAlign", &C::GetVAlign, &C::SetVAlign);
    P.Add(L"CellHAlign", &C::GetHAlign, &C::SetHAlign);
    P.Add(L"CellIndex", &C::GetIndex, &C::SetIndex);
    P.Add(L"CellTransparent", &C::GetTransparent, &C::SetTransparent);
    P.Add(L"CellCreated", &C::GetCreated, &C::SetCreated);
    P.Add(L"CellBoolean", &C::GetBoolean, &C::SetBoolean);
    P.Add(L"CellCheckBoxState", &C::GetCheckState, &C::SetCheckState);
    P.Add(L"CellAngle", &C::GetAngle, &C::SetAngle);
    P.Add(L"CellValue", &C::GetValue, &C::SetValue);
    P.Add(L"CellErrFrom", &C::GetErrFrom, &C::SetErrFrom);
    P.Add(L"CellErrLen", &C::GetErrLen, &C::SetErrLen);
    P.Add(L"CellText", &C::GetText, &C::SetText);
  }
};

// The graphic's fields the stream carries (the base copy and the tri-state).
void CopyGraphicFields(TBaseCellGraphic* d, const TBaseCellGraphic* s) {
  d->Assign(const_cast<TBaseCellGraphic*>(s));
  d->FCellCheckBoxState = s->FCellCheckBoxState;
}

class TGridGraphicIO : public TComponent {
 public:
  explicit TGridGraphicIO(TComponent* AOwner) : TComponent(AOwner) { Reset(); }
  TStreamedCellGraphic* GetCellGraphic() const { return FGraphic.get(); }
  // A fresh graphic: nothing a record does not carry is taken from the
  // record before.
  void Reset() { FGraphic = std::make_unique<TStreamedCellGraphic>(); }
  std::unique_ptr<TStreamedCellGraphic> FGraphic;

 protected:
  void DeclareProperties(TPropertyList& P) override {
    TComponent::DeclareProperties(P);
    P.Add(L"CellGraphic", &TGridGraphicIO::GetCellGraphic);
  }
};

// The content records: one owned object each, made fresh before every read.
template <class T>
class TGridObjectIO : public TComponent {
 public:
  TGridObjectIO(TComponent* AOwner, const wchar_t* Name) : TComponent(AOwner), FPropName(Name) { Reset(); }
  T* GetObject() const { return FObject.get(); }
  void Reset() { FObject = std::make_unique<T>(); }
  std::unique_ptr<T> FObject;

 protected:
  void DeclareProperties(TPropertyList& P) override {
    TComponent::DeclareProperties(P);
    P.Add(FPropName, &TGridObjectIO::GetObject);
  }

 private:
  const wchar_t* FPropName;
};

// A file picture streams its file name.
class TStreamedFilePicture : public TFilePicture {
 protected:
  void DeclareProperties(TPropertyList& P) override {
    P.Add(L"Filename", &TStreamedFilePicture::GetFilename, &TStreamedFilePicture::SetFileName);
  }
};

// The property table is built once per class; the content records differ
// only in their object's class and property name, so each is its own class.
class TGridBMPIO : public TGridObjectIO<TBitmap> {
 public:
  explicit TGridBMPIO(TComponent* AOwner) : TGridObjectIO(AOwner, L"Bitmap") {}
};
class TGridIconIO : public TGridObjectIO<TIcon> {
 public:
  explicit TGridIconIO(TComponent* AOwner) : TGridObjectIO(AOwner, L"Icon") {}
};
class TGridPicIO : public TGridObjectIO<TPicture> {
 public:
  explicit TGridPicIO(TComponent* AOwner) : TGridObjectIO(AOwner, L"Picture") {}
};
class TGridFilePicIO : public TGridObjectIO<TStreamedFilePicture> {
 public:
  explicit TGridFilePicIO(TComponent* AOwner) : TGridObjectIO(AOwner, L"Picture") {}
};
class TGridSLIO : public TGridObjectIO<TStringList> {
 public:
  explicit TGridSLIO(TComponent* AOwner) : TGridObjectIO(AOwner, L"Strings") {}
};

// One object of each record class, owned by the grid while a stream is
// written or read.
struct TRecords {
  explicit TRecords(TZorOdudazEviv* Grid)
      : Header(new TGridPropIO(Grid)),
        Cell(new TGridCellIO(Grid)),
        Props(new TGridCellPropIO(Grid, Grid)),
        Graphic(new TGridGraphicIO(Grid)),
        Bmp(new TGridBMPIO(Grid)),
        Icon(new TGridIconIO(Grid)),
        Pic(new TGridPicIO(Grid)),
        FilePic(new TGridFilePicIO(Grid)),
        SL(new TGridSLIO(Grid)) {}
  std::unique_ptr<TGridPropIO> Header;
  std::unique_ptr<TGridCellIO> Cell;
  std::unique_ptr<TGridCellPropIO> Props;
  std::unique_ptr<TGridGraphicIO> Graphic;
  std::unique_ptr<TGridBMPIO> Bmp;
  std::unique_ptr<TGridIconIO> Icon;
  std::unique_ptr<TGridPicIO> Pic;
  std::unique_ptr<TGridFilePicIO> FilePic;
  std::unique_ptr<TGridSLIO> SL;
};

// The cell record comes once per cell, so it is built and read here field
// by field instead of through the property tables: its bytes are the
// component writer's own (a test holds the two to the same bytes), and a
// record in any other form is read by the component reader as before.
void AppendCellRecord(std::string& Out, const TGridCellIO& Cell) {
  static const std::string head = [&Cell] {
    std::string h = "TPF0";
    TWriter::AppendStr(h, Cell.ClassName());
    TWriter::AppendStr(h, UnicodeString());  // no name
    TWriter::AppendStr(h, L"Col");
    return h;
  }();
  Out += head;
  TWriter::AppendInteger(Out, Cell.FCol);
  Out += "\x03Row";
  TWriter::AppendInteger(Out, Cell.FRow);
  if (!Cell.FCell.empty()) {
    Out += "\x04" "Cell";
    TWriter::AppendString(Out, Cell.FCell);
  }
  Out += "\x07HasProp";
  Out += char(Cell.FHasProp ? vaTrue : vaFalse);
  Out += '\0';  // the end of the properties
  Out += '\0';  // no children
}

// The bytes of a memory stream from its position on, read value by value
// as the component reader reads them. Each read answers false when the
// stream ends before it; Done moves the stream behind what was read.
class TRecordBytes {
 public:
  explicit TRecordBytes(TStream* Stream) : FStream(dynamic_cast<TCustomMemoryStream*>(Stream)) {
    if (!FStream || !FStream->GetMemory()) return;
    FBase = static_cast<const char*>(FStream->GetMemory());
    FAt = FBase + FStream->GetPosition();
    FEnd = FBase + FStream->GetSize();
  }
  // Whether the stream is one these reads can see.
  bool Seen() const { return FBase != nullptr; }
  bool Bytes(size_t n, const char*& At) {
    if (size_t(FEnd - FAt) < n) return false;
    At = FAt;
    FAt += n;
    return true;
  }
  template <class T>
  bool Number(T& v) {
    const char* at;
    if (!Bytes(sizeof v, at)) return false;
    std::memcpy(&v, at, sizeof v);
    return true;
  }
  // An integer of the value type given.
  bool Integer64(uint8_t Type, Int64& v) {
    int8_t v8;
    int16_t v16;
    int32_t v32;
    switch (Type) {
      case vaInt8: if (!Number(v8)) return false; v = v8; return true;
      case vaInt16: if (!Number(v16)) return false; v = v16; return true;
      case vaInt32: if (!Number(v32)) return false; v = v32; return true;
      case vaInt64: return Number(v);
      default: return false;
    }
  }
  // A text of the value type given (false for a type that is no text).
  bool Text(uint8_t Type, UnicodeString& v) {
    uint8_t n8;
    int32_t n = -1;
    if (Type == vaString && Number(n8)) n = n8;
    if ((Type == vaLString || Type == vaUTF8String || Type == vaWString) && !Number(n)) return false;
    const char* at;
    if (n < 0 || !Bytes(size_t(n) * (Type == vaWString ? 2 : 1), at)) return false;
    if (Type == vaWString) {
      v.assign(size_t(n), L'\0');
      std::memcpy(v.data(), at, size_t(n) * 2);
    } else {
      v = Decoded(at, size_t(n), Type == vaUTF8String);
    }
    return true;
  }
  // A name or an identifier: a length byte and UTF-8.
  bool Name(UnicodeString& v) {
    uint8_t n;
    const char* at;
    if (!Number(n) || !Bytes(n, at)) return false;
    v = Decoded(at, n, true);
    return true;
  }
  const char* Here() const { return FAt; }
  void Done() { FStream->SetPosition(FAt - FBase); }

 private:
  // Bytes that are all ASCII are the same text in UTF-8 and in any ANSI code page.
  static UnicodeString Decoded(const char* b, size_t n, bool utf8) {
    for (size_t i = 0; i < n; ++i)
      if (static_cast<unsigned char>(b[i]) > 0x7F) return utf8 ? Utf8ToWide(std::string(b, n)) : AnsiToWide(std::string(b, n));
    return UnicodeString(b, b + n);
  }
  TCustomMemoryStream* FStream;
  const char* FBase = nullptr;
  const char* FAt = nullptr;
  const char* FEnd = nullptr;
};

// Reads the record at the position of a memory stream when it has the form
// AppendCellRecord gives it; false, with nothing read and Cell as it was,
// for any other record or stream.
bool ReadCellRecord(TStream* Stream, TGridCellIO& Cell) {
  static const std::string head = [&Cell] {
    std::string h = "TPF0";
    TWriter::AppendStr(h, Cell.ClassName());
    TWriter::AppendStr(h, UnicodeString());  // no name
    return h;
  }();
  TRecordBytes in(Stream);
  if (!in.Seen()) return false;
  const char* at;
  if (!in.Bytes(head.size(), at) || head.compare(0, head.size(), at, head.size()) != 0) return false;
  Word col = Cell.FCol, row = Cell.FRow;
  UnicodeString cellText = Cell.FCell;
  bool hasProp = Cell.FHasProp;
  for (;;) {
    uint8_t nameLength, type;
    if (!in.Number(nameLength)) return false;
    if (nameLength == 0) break;
    if (!in.Bytes(nameLength, at)) return false;
    const std::string_view name(at, nameLength);
    if (!in.Number(type)) return false;
    if (name == "Col" || name == "Row") {
      Int64 v;
      if (!in.Integer64(type, v) || v < 0 || v > 0xFFFF) return false;
      (name == "Col" ? col : row) = Word(v);
    } else if (name == "Cell") {
      if (!in.Text(type, cellText)) return false;
    } else if (name == "HasProp" && (type == vaTrue || type == vaFalse)) {
      hasProp = type == vaTrue;
    } else {
      return false;
    }
  }
  uint8_t children;
  if (!in.Number(children) || children != 0) return false;
  in.Done();
  Cell.FCol = col;
  Cell.FRow = row;
  Cell.FCell = std::move(cellText);
  Cell.FHasProp = hasProp;
  return true;
}

// ---- the properties and graphic records ----------------------------------------------------

// A cell with properties writes two more records, its properties and often
// its graphic: some forty named values, which the component writer and
// reader handle name by name with a string or two each, so that a
// check-box column made the binary file fifty times the time of CSV. The
// plan of a record class lists its properties once (the names as the
// stream holds them, the nested objects on the way); a record is then
// written in the component writer's very bytes (a test holds the two to
// the same bytes) and read back from them, and a record in any other form
// is read by the component reader as before.
struct TRecordPlan {
  struct TEntry {
    std::string Name;                      // the stream's name, "Object.Property"
    std::vector<const TPropInfo*> Path;    // the nested objects the property lies in
    const TPropInfo* Prop = nullptr;
  };
  std::vector<TEntry> Entries;
  std::unordered_map<std::string_view, size_t> ByName;  // views of the entries' names
  std::string Head;  // signature and class name
  bool Plain = true;  // only kinds this plan writes and reads

  explicit TRecordPlan(TComponent* Sample) {
    Head = "TPF0";
    TWriter::AppendStr(Head, Sample->ClassName());
    Add(Sample, UnicodeString(), {});
    for (size_t i = 0; i < Entries.size(); ++i) ByName.emplace(Entries[i].Name, i);
  }

 private:
  void Add(TPersistent* Obj, const UnicodeString& Prefix, const std::vector<const TPropInfo*>& Path) {
    for (const TPropInfo& p : PropertiesOf(Obj)) {
      if (p.Kind() == pkClass) {
        TPersistent* inner = p.GetObject(Obj);
        if (!inner) {
          Plain = false;
          continue;
        }
        std::vector<const TPropInfo*> deeper = Path;
        deeper.push_back(&p);
        Add(inner, Prefix + p.Name() + L".", deeper);
        continue;
      }
      if (p.Kind() == pkCollection) Plain = false;
      TEntry e;
      std::string n;
      TWriter::AppendStr(n, Prefix + p.Name());
      e.Name = n.substr(1);
      e.Path = Path;
      e.Prop = &p;
      Entries.push_back(std::move(e));
    }
  }
};

// The object an entry's property belongs to as the reader finds it;
// nullptr when a nested object is missing.
TPersistent* EntryObject(TPersistent* Rec, const TRecordPlan::TEntry& E) {
  TPersistent* obj = Rec;
  for (const TPropInfo* p : E.Path)
    if (!(obj = p->GetObject(obj))) return nullptr;
  return obj;
}

TPropInfo::TIntToIdent ToIdentOf(const TPropInfo& P) {
  return P.Kind() == pkColor ? ColorToIdent : P.ToIdent();
}
TPropInfo::TIdentToInt FromIdentOf(const TPropInfo& P) {
  return P.Kind() == pkColor ? IdentToColor : P.FromIdent();
}

// What one save or load has met of the values with names (colours,
// enumerations, sets): their bytes by value per entry when writing, their
// values by identifier per entry when reading. Records repeat the same few.
struct TRecordValues {
  std::vector<std::unordered_map<Int64, std::string>> Bytes;
  std::vector<std::unordered_map<std::string, Int64>> Values;
  explicit TRecordValues(const TRecordPlan& Plan) : Bytes(Plan.Entries.size()), Values(Plan.Entries.size()) {}
};

// Appends Rec as the component writer writes it; false, with nothing
// appended, when the plan cannot write it.
bool AppendRecord(std::string& Out, TComponent* Rec, const TRecordPlan& Plan, TRecordValues& Known) {
  if (!RecordPlans || !Plan.Plain || !Rec->GetName().empty()) return false;
  const size_t start = Out.size();
  Out += Plan.Head;
  Out += '\0';  // no name
  for (const TRecordPlan::TEntry& e : Plan.Entries) {
    // A nested object that is not stored is left out with its properties;
    // a missing one is the component writer's to handle.
    TPersistent* obj = Rec;
    bool stored = true;
    for (const TPropInfo* n : e.Path) {
      if (!n->IsStored(obj)) {
        stored = false;
        break;
      }
      if (!(obj = n->GetObject(obj))) {
        Out.resize(start);
        return false;
      }
    }
    if (!stored) continue;
    const TPropInfo& p = *e.Prop;
    if (!p.IsStored(obj)) continue;
    auto name = [&] {
      Out += char(e.Name.size());
      Out += e.Name;
    };
    const bool named = p.Kind() == pkColor || p.Kind() == pkEnumeration || p.Kind() == pkSet ||
                       ((p.Kind() == pkInteger || p.Kind() == pkInt64) && p.ToIdent());
    if (named) {
      auto& known = Known.Bytes[size_t(&e - Plan.Entries.data())];
      const Int64 v = p.GetOrd(obj);
      auto it = known.find(v);
      if (it == known.end()) {
        it = known.emplace(v, std::string()).first;
        std::string& value = it->second;
        switch (p.Kind()) {
          case pkEnumeration: {
            const UnicodeString ident = p.Enum()->Name(Integer(v));
            if (ident.empty()) {
              TWriter::AppendInteger(value, v);
            } else {
              value += char(vaIdent);
              TWriter::AppendStr(value, ident);
            }
            break;
          }
          case pkSet:
            value += char(vaSet);
            for (Integer i = 0; i < p.Enum()->Count() && i < 64; ++i)
              if (uint64_t(v) >> i & 1) TWriter::AppendStr(value, p.Enum()->Name(i));
            value += '\0';
            break;
          default: {
            UnicodeString ident;
            if (v >= std::numeric_limits<Integer>::min() && v <= std::numeric_limits<Integer>::max() &&
                ToIdentOf(p)(Integer(v), ident)) {
              value += char(vaIdent);
              TWriter::AppendStr(value, ident);
            } else {
              TWriter::AppendInteger(value, v);
            }
          }
        }
      }
      name();
      Out += it->second;
      continue;
    }
    switch (p.Kind()) {
      case pkInteger:
      case pkInt64:
        name();
        TWriter::AppendInteger(Out, p.GetOrd(obj));
        break;
      case pkBoolean:
        name();
        Out += char(p.GetOrd(obj) != 0 ? vaTrue : vaFalse);
        break;
      case pkFloat: {
        const Extended v = p.GetFloat(obj);
        name();
        Out += char(vaExtended);
        char buf[16] = {};
        std::memcpy(buf, &v, sizeof v);
        Out.append(buf, 10);
        break;
      }
      case pkString:
        name();
        TWriter::AppendString(Out, p.GetStr(obj));
        break;
      case pkComponent:
        name();
        Out += char(vaIdent);
        TWriter::AppendStr(Out, static_cast<TComponent*>(p.GetObject(obj))->GetName());
        break;
      default:
        Out.resize(start);
        return false;
    }
  }
  Out += '\0';  // the end of the properties
  Out += '\0';  // no children
  return true;
}

// Reads the record at the position of a memory stream into Rec when it has
// a form the plan reads (the writer's own, properties in any order); false,
// with nothing read and Rec as it was, for any other record or stream.
bool ReadPlannedRecord(TStream* Stream, TComponent* Rec, const TRecordPlan& Plan, TRecordValues& Known) {
  TRecordBytes in(Stream);
  if (!RecordPlans || !Plan.Plain || !in.Seen()) return false;
  const char* at;
  if (!in.Bytes(4, at) || std::memcmp(at, "TPF0", 4) != 0) return false;
  // The class name (any: the record given is read), unless flags the class
  // library may put before it come first; then an empty name.
  UnicodeString recName;
  uint8_t classNameLength;
  if (!in.Number(classNameLength) || (classNameLength & 0xF0) == 0xF0) return false;
  if (!in.Bytes(classNameLength, at) || !in.Name(recName) || !recName.empty()) return false;
  struct TValue {
    const TRecordPlan::TEntry* Entry;
    Int64 Ord = 0;
    Extended Float = 0;
    UnicodeString Str;
  };
  std::vector<TValue> values;
  values.reserve(Plan.Entries.size());
  // A value named by identifiers, by the bytes that name it.
  auto known = [&](const TRecordPlan::TEntry& E, const char* From, Int64& V) {
    auto& values = Known.Values[size_t(&E - Plan.Entries.data())];
    const auto it = values.find(std::string(From, size_t(in.Here() - From)));
    if (it == values.end()) return false;
    V = it->second;
    return true;
  };
  auto learn = [&](const TRecordPlan::TEntry& E, const char* From, Int64 V) {
    Known.Values[size_t(&E - Plan.Entries.data())].emplace(std::string(From, size_t(in.Here() - From)), V);
  };
  for (;;) {
    uint8_t nameLength, type;
    if (!in.Number(nameLength)) return false;
    if (nameLength == 0) break;
    if (!in.Bytes(nameLength, at)) return false;
    const auto it = Plan.ByName.find(std::string_view(at, nameLength));
    if (it == Plan.ByName.end() || !in.Number(type)) return false;
    TValue& v = values.emplace_back();
    v.Entry = &Plan.Entries[it->second];
    const TPropInfo& prop = *v.Entry->Prop;
    switch (prop.Kind()) {
      case pkInteger:
      case pkInt64:
      case pkColor:
      case pkEnumeration: {
        if (type == vaIdent) {
          const char* from = in.Here();
          UnicodeString ident;
          if (!in.Name(ident)) return false;
          if (!known(*v.Entry, from, v.Ord)) {
            if (prop.Kind() == pkEnumeration) {
              v.Ord = prop.Enum()->Value(ident);
            } else {
              Integer i = 0;
              const auto fromIdent = FromIdentOf(prop);
              if (!fromIdent || !fromIdent(ident, i)) return false;
              v.Ord = i;
            }
            learn(*v.Entry, from, v.Ord);
          }
        } else if (!in.Integer64(type, v.Ord)) {
          return false;
        }
        if (v.Ord < prop.MinValue() || v.Ord > prop.MaxValue()) return false;
        break;
      }
      case pkBoolean:
        if (type != vaTrue && type != vaFalse) return false;
        v.Ord = type == vaTrue;
        break;
      case pkSet: {
        if (type != vaSet) return false;
        uint64_t bits = 0;
        for (;;) {
          UnicodeString member;
          if (!in.Name(member)) return false;
          if (member.empty()) break;
          const Integer i = prop.Enum()->Value(member);
          if (i < 0 || i >= 64) return false;
          bits |= uint64_t(1) << i;
        }
        v.Ord = Int64(bits);
        break;
      }
      case pkFloat: {
        if (type != vaExtended || !in.Bytes(10, at)) return false;
        char buf[16] = {};
        std::memcpy(buf, at, 10);
        std::memcpy(&v.Float, buf, sizeof v.Float);
        break;
      }
      case pkString:
        if (!in.Text(type, v.Str)) return false;
        break;
      default:
        return false;  // references and the rest: the component reader's
    }
  }
  uint8_t children;
  if (!in.Number(children) || children != 0) return false;
  for (const TValue& v : values) {
    TPersistent* obj = EntryObject(Rec, *v.Entry);
    if (!obj) return false;
  }
  for (const TValue& v : values) {
    TPersistent* obj = EntryObject(Rec, *v.Entry);
    const TPropInfo& prop = *v.Entry->Prop;
    if (prop.Kind() == pkFloat)
      prop.SetFloat(obj, v.Float);
    else if (prop.Kind() == pkString)
      prop.SetStr(obj, v.Str);
    else
      prop.SetOrd(obj, v.Ord);
  }
  in.Done();
  return true;
}

// Reads one record into Rec; its name is taken back, so records never keep
// a name from the stream.
void ReadRecord(TStream* Stream, TComponent* Rec) {
  auto unname = ScopeExit([Rec] { Rec->SetName(UnicodeString()); });
  Stream->ReadComponent(Rec);
}

bool IsContentKind(TCellType t) {
  switch (t) {
    case ctBitmap:
    case ctIcon:
    case ctRadio:
    case ctImages:
    case ctPicture:
    case ctFilePicture:
    case ctBitButton:
      return true;
    default:
      return false;
  }
}

// The widths of columns From..To (storage columns when AllColumns, else
// shown ones), or the heights of rows From..To, as a comma list.
UnicodeString JoinSizes(TZorOdudazEviv* G, Integer From, Integer To, bool Cols, bool AllColumns = false) {
  UnicodeString s;
  for (Integer i = From; i <= To; ++i) {
    if (i > From) s += L',';
    s += IntToStr(Cols ? SavedColumnWidth(G, i, AllColumns) : G->GetRowHeights(i));
  }
  return s;
}

// The span a node at shown row Row is written with when the rows Row..Bottom
// are written: the rows of its block among them. Rows of the block that are
// not written (a contracted node's, rows hidden otherwise, rows beyond the
// rectangle) are not claimed, so that the node never takes the rows written
// after it.
Integer SpanInStream(TZorOdudazEviv* G, Integer Row, Integer Bottom, Integer Span) {
  const Integer end = G->RealRowIndex(Row) + std::max(1, Span);
  Integer n = 1;
  while (Row + n <= Bottom && G->RealRowIndex(Row + n) < end) ++n;
  return n;
}

// The number of entries of a comma list (an empty list has none).
Integer CountEntries(const UnicodeString& List) {
  if (List.empty()) return 0;
  return Integer(std::count(List.begin(), List.end(), L',')) + 1;
}

// The sizes of a header list: its entries as integers. Fewer entries than
// Count raise the list-index error, an entry that is no number the
// conversion error.
std::vector<Integer> ParseSizes(const UnicodeString& List, Integer Count) {
  const Integer entries = CountEntries(List);
  if (entries < Count) throw EListError(L"Listenindex überschreitet das Maximum (" + IntToStr(entries) + L")");
  std::vector<Integer> v;
  v.reserve(size_t(std::max(0, Count)));
  size_t start = 0;
  while (Integer(v.size()) < Count) {
    const size_t comma = List.find(L',', start);
    const size_t end = comma == UnicodeString::npos ? List.size() : comma;
    v.push_back(StrToInt(List.substr(start, end - start)));
    start = end + 1;
  }
  return v;
}

// The window of a clipboard or drag block written by a grid of this process.
bool IsOwnProcessWindow(Integer ID) {
  HWND w = reinterpret_cast<HWND>(intptr_t(ID));
  if (!w || !IsWindow(w)) return false;
  DWORD pid = 0;
  GetWindowThreadProcessId(w, &pid);
  return pid == GetCurrentProcessId();
}

}  // namespace

// ---- writer -------------------------------------------------------------------------------------

void TZorOdudazEviv::SaveRectToBinStream(const TRect& Rect, TStream* Stream, bool SaveHidden) {
  auto valuesBeforeEdit = OutputBeforeEdit();
  TRecords rec(this);
  const Integer left = Rect.Left, top = Rect.Top;
  Integer right = Rect.Right;
  const Integer bottom = Rect.Bottom;
  TGridPropIO& hdr = *rec.Header;
  hdr.FRowCount = bottom - top + 1;
  hdr.FColCount = right - left + 1;
  if (SaveHidden) {
    hdr.FColCount += NumHiddenColumns();
    right += NumHiddenColumns();
  }
  // Cell positions are 16-bit in the stream: a larger block would come back
  // in the wrong cells.
  if (left < 0 || top < 0 || right > 0xFFFF || bottom > 0xFFFF)
    throw EZevIrorError(L"Cells beyond column or row 65535 cannot be written to a cell stream");
  // The hidden columns written count as the grid's.
  const Integer cols = GetColCount() + (SaveHidden ? NumHiddenColumns() : 0);
  if (SaveFixedCells)
    hdr.FFullGrid = GetRowCount() == hdr.FRowCount && cols == hdr.FColCount;
  else
    hdr.FFullGrid = GetRowCount() - GetFixedRows() == hdr.FRowCount && cols - GetFixedCols() == hdr.FColCount;
  hdr.FID = HandleAllocated() ? Integer(reinterpret_cast<intptr_t>(GetHandle())) : 0;
  hdr.FColWidths = JoinSizes(this, left, right, true, SaveHidden);
  hdr.FRowHeights = JoinSizes(this, top, bottom, false);
  Stream->WriteComponent(&hdr);

  const Integer d = PixelsPerInch();
  TExportScope notes(this, top);
  TProgress progress(this);
  TGridCellIO& cell = *rec.Cell;
  TStreamedCellProperties* props = rec.Props->FProps.get();
  // A cell's merge marks as written: its block as the view shows it, cut to
  // the cells written, in the stream's columns (shown ones, or every storage
  // column when the hidden ones are written) and shown rows. The stored
  // marks count rows and columns the stream leaves out: loaded, the block
  // would cover other records, reach past the last column, or lose its
  // base with its base row.
  auto writtenBlock = [&](Integer h, Integer c, Integer g) {
    const TShownBlock b = ShownBlock(h, g);
    const Integer l = std::max<Integer>(SaveHidden ? b.FirstColumn : b.Cells.Left, left);
    const Integer r = std::min<Integer>(SaveHidden ? b.LastColumn : b.Cells.Right, right);
    const Integer t = std::max<Integer>(b.Cells.Top, top), u = std::min<Integer>(b.Cells.Bottom, bottom);
    if (r > l || u > t) {
      const bool base = c == l && g == t;
      props->FIsBaseCell = base;
      props->FCellSpanX = base ? r - l : c - l;
      props->FCellSpanY = base ? u - t : g - t;
    } else if (!props->FIsBaseCell || props->FCellSpanX > 0 || props->FCellSpanY > 0) {
      // A cell of a block that shows as a cell of its own.
      props->FIsBaseCell = true;
      props->FCellSpanX = -1;
      props->FCellSpanY = -1;
    }
  };
  auto* memory = dynamic_cast<TMemoryStream*>(Stream);
  const Int64 memoryStart = memory ? memory->GetSize() : 0;
  // The cell records of a row go to the stream at once.
  std::string records;
  auto flush = [&] {
    Stream->WriteBuffer(records.data(), Integer(records.size()));
    records.clear();
  };
  // A record the plans write goes with the row's bytes, any other after them.
  static const TRecordPlan propsPlan(rec.Props.get()), graphicPlan(rec.Graphic.get());
  TRecordValues propsKnown(propsPlan), graphicKnown(graphicPlan);
  auto write = [&](TComponent* Rec, const TRecordPlan& Plan, TRecordValues& Known) {
    if (AppendRecord(records, Rec, Plan, Known)) return;
    flush();
    Stream->WriteComponent(Rec);
  };
  for (Integer g = top; g <= bottom; ++g) {
    notes.Row(g);
    for (Integer c = left; c <= right; ++c) {
      const Integer h = SaveHidden ? c : RemapCol(c);
      cell.FCol = Word(c);
      cell.FRow = Word(g);
      // A covered cell gives its own text: the block's text travels once, with
      // its base cell.
      cell.FCell = ZezOdor::ToFixedDecSep(GetOwnCellEx(h, g));
      cell.FHasProp = HasCellProperties(h, g);
      AppendCellRecord(records, cell);
      if (!cell.FHasProp) continue;

      TCellProperties* cp = GetCellProperties(h, g);
      CopyStreamedFields(props, cp);
      writtenBlock(h, c, g);
      const TCellType kind = GetCellType(h, g);
      TCellGraphic* cg = GetCellGraphic(h, g);
      bool hasGraphic = kind != ctEmpty && cg;
      // Objects the grid made itself go only into a workbook's own streams.
      if (hasGraphic && !InWorkbook && IsContentKind(kind)) hasGraphic = !cg->FCellCreated;
      rec.Props->FHasGraphic = hasGraphic;
      props->FFontHeight = -MulDiv(cp->FFontHeight, 72, d);
      write(rec.Props.get(), propsPlan, propsKnown);
      if (!hasGraphic) continue;

      rec.Graphic->Reset();
      TStreamedCellGraphic* rg = rec.Graphic->FGraphic.get();
      CopyGraphicFields(rg, cg);
      if (kind == ctNode) rg->FCellIndex = SpanInStream(this, g, bottom, cg->FCellIndex);
      const bool comment = !cg->FCellComment.empty();
      if (comment) {
        rg->FCellType = ctComment;
        rg->FCellText = cg->FCellComment;
        rg->FCellIndex = cg->FCommentColor;
      }
      write(rec.Graphic.get(), graphicPlan, graphicKnown);
      // A graphic written as a comment has no content record: the reader
      // makes it a comment and expects none.
      if (comment) continue;
      if (IsContentKind(kind)) flush();
      switch (kind) {
        case ctBitmap:
        case ctBitButton:
          rec.Bmp->Reset();
          if (TBitmap* b = cg->GetBitmap()) rec.Bmp->FObject->Assign(b);
          Stream->WriteComponent(rec.Bmp.get());
          break;
        case ctIcon:
          rec.Icon->Reset();
          if (TIcon* i = cg->GetIcon()) rec.Icon->FObject->Assign(i);
          Stream->WriteComponent(rec.Icon.get());
          break;
        case ctRadio:
          rec.SL->Reset();
          if (TStrings* s = cg->GetStrings()) rec.SL->FObject->Assign(s);
          Stream->WriteComponent(rec.SL.get());
          break;
        case ctImages:
          rec.SL->Reset();
          if (TIntList* l = cg->GetImages()) rec.SL->FObject->SetCommaText(l->GetStrValue());
          Stream->WriteComponent(rec.SL.get());
          break;
        case ctPicture:
          rec.Pic->Reset();
          if (TPicture* p = cg->GetPicture()) rec.Pic->FObject->Assign(p);
          Stream->WriteComponent(rec.Pic.get());
          break;
        case ctFilePicture:
          rec.FilePic->Reset();
          if (TFilePicture* p = cg->GetFilePicture()) rec.FilePic->FObject->Assign(p);
          Stream->WriteComponent(rec.FilePic.get());
          break;
        default:
          break;
      }
    }
    // A memory stream that must grow takes room for all rows at once, by
    // the rows written so far: growing it step by step, each step a fresh
    // copy, cost more than writing the records.
    if (memory && memory->GetSize() + Int64(records.size()) > memory->GetCapacity()) {
      const Int64 written = memory->GetSize() - memoryStart + Int64(records.size());
      memory->SetCapacity(memory->GetSize() + Int64(records.size()) +
                          written / (g - top + 1) * (bottom - g) * 5 / 4);
    }
    flush();
    progress.Step(g - top, bottom - top + 1);
  }
  notes.Done();
}

// ---- reader -------------------------------------------------------------------------------------

void TZorOdudazEviv::LoadAtPointFromBinStream(const TPoint& Point, TStream* Stream) {
  EndEditByProgram();
  ReadBinCells(Point, Stream, true);
}

TCellBlockHeader GridExchange::ReadCellBlockHeader(TStream* Stream) {
  TGridPropIO hdr(nullptr);
  ReadRecord(Stream, &hdr);
  TCellBlockHeader h;
  h.ColCount = std::min(std::max(0, hdr.FColCount), CountEntries(hdr.FColWidths));
  h.RowCount = std::min(std::max(0, hdr.FRowCount), CountEntries(hdr.FRowHeights));
  h.ID = hdr.FID;
  return h;
}

void TZorOdudazEviv::ReadBinCells(const TPoint& Point, TStream* Stream, bool Transfer,
                                  const std::function<bool(Integer, Integer)>& Accept,
                                  const std::function<Integer(Integer)>& Column) {
  TRecords rec(this);
  ReadRecord(Stream, rec.Header.get());
  const TGridPropIO& hdr = *rec.Header;
  // The counts a reader trusts: no more than the header's lists describe.
  const Integer hdrCols = std::min(std::max(0, hdr.FColCount), CountEntries(hdr.FColWidths));
  const Integer hdrRows = std::min(std::max(0, hdr.FRowCount), CountEntries(hdr.FRowHeights));
  if (hdr.FFullGrid) {
    // The whole header is checked before the grid is cleared, so a bad one
    // leaves the grid as it was.
    if (!SizeAllowed(hdr.FColCount, hdr.FRowCount))
      throw EZevIrorError(L"Grid size out of range in cell stream");
    const std::vector<Integer> widths = ParseSizes(hdr.FColWidths, hdr.FColCount);
    const std::vector<Integer> heights = ParseSizes(hdr.FRowHeights, hdr.FRowCount);
    Clear();
    SetRowCount(std::max(1, hdr.FRowCount));
    SetColCount(std::max(1, hdr.FColCount));
    auto lock = UpdateLockScope();
    for (Integer i = 0; i < GetColCount() && i < Integer(widths.size()); ++i)
      SetColWidths(i, PixelSize(widths[size_t(i)]));
    for (Integer j = 0; j < GetRowCount() && j < Integer(heights.size()); ++j)
      SetRowHeights(j, PixelSize(heights[size_t(j)]));
  }
  // Targets: the rectangle the header announces at Point, with room for the
  // fixed rows and columns a whole grid written without its fixed cells
  // leaves out of its counts. Nothing is stored outside it.
  const Int64 limitCol = Int64(Point.X) + hdrCols + GetFixedCols();
  const Int64 limitRow = Int64(Point.Y) + hdrRows + GetFixedRows();
  // References to objects and controls hold only inside the process that
  // wrote them, and only while they live: a file never brings them.
  const bool keepRefs = Transfer && IsOwnProcessWindow(hdr.FID);

  const Integer d = PixelsPerInch();
  TProgress progress(this);
  Integer lastRow = -1;
  Integer c0 = 0, r0 = 0;
  bool first = true;
  TGridCellIO& cell = *rec.Cell;
  TStreamedCellProperties* props = rec.Props->FProps.get();
  Int64 cellsRead = 0;
  static const TRecordPlan propsPlan(rec.Props.get()), graphicPlan(rec.Graphic.get());
  TRecordValues propsKnown(propsPlan), graphicKnown(graphicPlan);
  while (Stream->GetPosition() < Stream->GetSize() - 1) {
    cell.FCell.clear();
    cell.FHasProp = false;
    if (!ReadCellRecord(Stream, cell)) ReadRecord(Stream, &cell);
    ++cellsRead;
    if (first && !hdr.FFullGrid) {
      c0 = cell.FCol;
      r0 = cell.FRow;
    }
    first = false;
    const Int64 tc = Int64(Point.X) + cell.FCol - c0, tr = Int64(Point.Y) + cell.FRow - r0;
    const bool placed = tc >= 0 && tr >= 0 && tc < limitCol && tr < limitRow;
    const Integer c = placed && Column ? Column(Integer(tc)) : Integer(tc), r = Integer(tr);
    const bool inside = placed && c >= 0 && (!Accept || Accept(c, r));
    if (inside) {
      // A covered cell of a merged block takes the text as its own.
      SetOwnCellText(c, r, ZezOdor::FromFixedDecSep(cell.FCell));
      if (r != lastRow) {
        lastRow = r;
        progress.Step(r - Point.Y, hdrRows);
      }
    }
    cell.FCell.clear();
    if (!cell.FHasProp) continue;

    // Properties the record does not carry keep the target's values.
    TCellProperties* target = inside ? GetCellProperties(c, r) : nullptr;
    if (target) CopyStreamedFields(props, target);
    rec.Props->FHasGraphic = false;
    if (!ReadPlannedRecord(Stream, rec.Props.get(), propsPlan, propsKnown)) ReadRecord(Stream, rec.Props.get());
    if (target) {
      if (!keepRefs) {
        props->FObject = nullptr;
        props->FControl = nullptr;
      }
      props->FOwnerCol = c;
      props->FOwnerRow = r;
      props->FFontHeight = -MulDiv(props->FFontHeight, d, 72);
      CopyStreamedFields(target, props);
      CountArrivedBlock(target);
    }
    if (!rec.Props->FHasGraphic) continue;

    rec.Graphic->Reset();
    if (!ReadPlannedRecord(Stream, rec.Graphic.get(), graphicPlan, graphicKnown)) ReadRecord(Stream, rec.Graphic.get());
    TStreamedCellGraphic* rg = rec.Graphic->FGraphic.get();
    TCellType kind = rg->FCellType;
    if (kind == ctComment) kind = ctNone;
    TCellGraphic* cg = nullptr;
    if (inside) {
      cg = CreateCellGraphic(c, r);
      CopyGraphicFields(cg, rg);
      if (cg->FCellType == ctComment) {
        cg->FCellType = ctNone;
        cg->FCellComment = cg->FCellText;
        cg->FCommentColor = cg->FCellIndex;
        cg->FCellText.clear();
      }
    }
    // The content record, by the kind read; its object is copied into a new
    // one the graphic keeps and frees with the cell, whoever owned the one
    // written (CellCreated stays as read: a save writes the copy again).
    if (cg) cg->FOwnsSlotCopies = true;
    switch (kind) {
      case ctBitmap:
      case ctBitButton: {
        rec.Bmp->Reset();
        ReadRecord(Stream, rec.Bmp.get());
        if (cg) {
          auto* b = new TBitmap();
          b->Assign(rec.Bmp->FObject.get());
          cg->FCellBitmap = b;
        }
        break;
      }
      case ctIcon: {
        rec.Icon->Reset();
        ReadRecord(Stream, rec.Icon.get());
        if (cg) {
          auto* i = new TIcon();
          i->Assign(rec.Icon->FObject.get());
          cg->FCellIcon = i;
        }
        break;
      }
      case ctRadio: {
        rec.SL->Reset();
        ReadRecord(Stream, rec.SL.get());
        if (cg) {
          auto* s = new TStringList();
          s->Assign(rec.SL->FObject.get());
          cg->FCellBitmap = s;
        }
        break;
      }
      case ctImages: {
        rec.SL->Reset();
        ReadRecord(Stream, rec.SL.get());
        if (cg) {
          auto l = std::make_unique<TIntList>(c, r);
          l->SetStrValue(rec.SL->FObject->GetCommaText());
          l->OnChange = [this](TObject* Sender, Integer ACol, Integer ARow) { MultiImageChanged(Sender, ACol, ARow); };
          cg->FCellBitmap = l.release();
        }
        break;
      }
      case ctPicture: {
        rec.Pic->Reset();
        ReadRecord(Stream, rec.Pic.get());
        if (cg) {
          auto* p = new TPicture();
          p->Assign(rec.Pic->FObject.get());
          cg->FCellBitmap = p;
        }
        break;
      }
      case ctFilePicture: {
        rec.FilePic->Reset();
        ReadRecord(Stream, rec.FilePic.get());
        if (cg) {
          auto* p = new TFilePicture();
          p->Assign(rec.FilePic->FObject.get());
          cg->FCellBitmap = p;
        }
        break;
      }
      default:
        break;
    }
  }
  // A whole grid announces a record for every cell: a stream that ends
  // before them was cut short, and a load of it is no success.
  if (hdr.FFullGrid && cellsRead < Int64(hdrCols) * hdrRows) throw EReadError(L"Stream-Lesefehler");
}

void TZorOdudazEviv::SaveToBinStream(TStream* Stream) {
  SaveRectToBinStream(TRect(GetSaveStartCol(), GetSaveStartRow(), GetSaveEndCol(), GetSaveEndRow()), Stream,
                      SaveHiddenCells);
}

void TZorOdudazEviv::LoadFromBinStream(TStream* Stream) {
  BeginReplacingRecords();
  // The nodes are counted again after a load that breaks off too: the cells
  // read before the break stay, nodes among them.
  auto countNodes = ScopeExit([this] {
    FNumNodes = 0;
    const Integer nodeCol = FCellNode->GetNodeColumn();
    for (Integer r = GetFixedRows(); r < GetRowCount(); ++r)
      if (GetCellType(nodeCol, r) == ctNode) ++FNumNodes;
    if (FNumNodes > 0) RepaintCol(0);
  });
  ReadBinCells(TPoint(0, 0), Stream, false);
}

void TZorOdudazEviv::SaveToBinFile(const UnicodeString& FileName) {
  TMemoryStream ms;
  SaveToBinStream(&ms);
  ms.SaveToFile(FileName);
}

namespace {
// A file's bytes seen in place, read-only: a copy into fresh memory cost
// half of a large file's load (every page of a fresh buffer is zeroed
// before the file is read into it).
class TMappedFileStream : public TCustomMemoryStream {
 public:
  // False when the file has no bytes to map or the system maps none.
  bool Map(THandle File) {
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(reinterpret_cast<HANDLE>(File), &size) || size.QuadPart <= 0 ||
        size.QuadPart > Int64(0x7FFFFFFF))
      return false;
    FMapping = CreateFileMappingW(reinterpret_cast<HANDLE>(File), nullptr, PAGE_READONLY, 0, 0, nullptr);
    if (!FMapping) return false;
    FView = MapViewOfFile(FMapping, FILE_MAP_READ, 0, 0, 0);
    if (!FView) return false;
    SetPointer(FView, size.QuadPart);
    return true;
  }
  ~TMappedFileStream() override {
    if (FView) UnmapViewOfFile(FView);
    if (FMapping) CloseHandle(FMapping);
  }
  Integer Write(const void*, Integer) override { return 0; }

 private:
  HANDLE FMapping = nullptr;
  void* FView = nullptr;
};
}  // namespace

void TZorOdudazEviv::LoadFromBinFile(const UnicodeString& FileName) {
  TFileStream file(FileName, fmOpenRead | fmShareDenyWrite);
  TMappedFileStream mapped;
  if (mapped.Map(file.GetHandle())) {
    LoadFromBinStream(&mapped);
    return;
  }
  TMemoryStream ms;
  ms.LoadFromStream(&file);
  ms.SetPosition(0);
  LoadFromBinStream(&ms);
}
