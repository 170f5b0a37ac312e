// The text of a cell for export and for import, the value calculations
// read, and the grid's own line-oriented text format: a text file and a
// UTF-16 stream.
#include <memory>

#include "grid/io/Exchange_p.h"
#include "grid/model/CellGraphic.h"
#include "grid/model/CellProperties.h"
#include "grid/model/GridLists.h"
#include "grid/model/GridNodes.h"
#include "grid/model/GridOptions.h"
#include "grid/model/RichEditLink.h"
#include "render/RazHTMLE.h"
#include "render/ZezOdorText.h"
#include "vcl/Forms.h"

using namespace GridExchange;

namespace {

// The reader decodes a text only when it holds character 8 (an LF): a text
// whose line breaks are all lone CRs would come back with a TAB for each.
// Such breaks are written as CR LF, and come back as line breaks.
UnicodeString LoneCRsAsCRLF(const UnicodeString& s) {
  if (s.find(L'\r') == UnicodeString::npos || s.find(L'\n') != UnicodeString::npos) return s;
  UnicodeString r = s;
  BreaksToCRLF(r);
  return r;
}

// A cell's text on one line of the file: a text with a line break (CR or a
// lone LF) gets CR as character 9, LF as 8 and character 0 as 1. A lone LF
// must be encoded too: the file is read back line by line, and a raw LF
// would end the line inside the cell.
UnicodeString CellTextToLine(const UnicodeString& s) {
  if (s.find(L'\r') != UnicodeString::npos) return ZezOdor::LfToFile(LoneCRsAsCRLF(s));
  if (s.find(L'\n') != UnicodeString::npos) {
    UnicodeString r = s;
    for (auto& c : r) {
      if (c == 10) c = 8;
      else if (c == 0) c = 1;
    }
    return r;
  }
  return s;
}

// The text before the first comma (the whole text without one) and the text
// after it.
void SplitAtComma(const UnicodeString& s, UnicodeString& before, UnicodeString& after) {
  const size_t p = s.find(L',');
  before = s.substr(0, p);
  after = p == UnicodeString::npos ? UnicodeString() : s.substr(p + 1);
}

// The stream form: a line is its UTF-16 units and then CR LF.
void WriteLine(TStream* Stream, const UnicodeString& s) {
  static const wchar_t crlf[2] = {13, 10};
  if (!s.empty()) Stream->WriteBuffer(s.data(), Integer(s.size() * sizeof(wchar_t)));
  Stream->WriteBuffer(crlf, sizeof crlf);
}

// Collects units up to a CR or the end (an odd last byte is the end too),
// then takes the LF after the CR when data remain. Other LFs stay in the line.
UnicodeString ReadLine(TStream* Stream) {
  UnicodeString s;
  wchar_t u = 0;
  while (Stream->Read(&u, sizeof u) == Integer(sizeof u)) {
    if (u == 13) {
      if (Stream->Read(&u, sizeof u) == Integer(sizeof u) && u != 10) Stream->Seek(-Int64(sizeof u), soCurrent);
      break;
    }
    s += u;
  }
  return s;
}

bool StreamHasData(TStream* Stream) { return Stream->GetPosition() < Stream->GetSize(); }

// How often, in milliseconds, a long load lets the window answer.
constexpr DWORD kProcessMessagesEvery = 30;

// The grid's text stream: the counts, the widths, then a line for each
// cell with a text, relative to the first saved column and row. The rows of
// the save range shown and its shown columns (every storage column with
// hidden cells saved); with EveryRecord every row the grid stores, hidden
// ones too (their stored texts through the display hooks), and every
// storage column. The caller holds G's OutputBeforeEdit around it, so that
// the values before an open edit are written.
void WriteStreamForm(TZorOdudazEviv* G, TStream* Stream, bool EveryRecord) {
  const bool allCols = EveryRecord || G->SaveHiddenCells;
  const Integer h = allCols ? G->NumHiddenColumns() : 0;
  const Integer c0 = G->GetSaveStartCol(), c1 = G->GetSaveEndCol() + h;
  const Integer r0 = G->GetSaveStartRow();
  // The last row saved, shown and by real row: the footer rows are the last
  // rows either way.
  const Integer shownEnd = G->GetSaveEndRow();
  const Integer r1 = EveryRecord ? shownEnd + G->NumHiddenRows() : shownEnd;
  WriteLine(Stream, IntToStr(c1 - c0 + 1) + L"," + IntToStr(r1 - r0 + 1));
  for (Integer i = 0; i < G->GetColCount() + h; ++i)
    WriteLine(Stream, L"cw " + IntToStr(i) + L"," + IntToStr(SavedColumnWidth(G, i, allCols)));
  TExportScope notes(G, r0);
  // With EveryRecord r is the real row and shown the display row of it,
  // counted along; a hidden row has none.
  Integer shown = EveryRecord ? G->RemapRow(r0) : r0;
  for (Integer r = r0; r <= r1; ++r) {
    const bool hidden = EveryRecord && G->IsHiddenRow(r);
    if (!hidden) notes.Row(shown);
    // A hidden record's cells go through the same steps as a shown one's.
    const TGridItem* item = hidden ? G->HiddenRowItem(r) : nullptr;
    for (Integer c = c0; c <= c1; ++c) {
      const Integer k = allCols ? c : G->RemapCol(c);
      const UnicodeString s = hidden ? G->SaveRecordCell(k, r, item) : G->SaveCell(k, shown);
      if (!s.empty()) WriteLine(Stream, IntToStr(c - c0) + L"," + IntToStr(r - r0) + L"," + ZezOdor::LfToFile(LoneCRsAsCRLF(s)));
    }
    if (!hidden) ++shown;
  }
  notes.Done();
}

}  // namespace

UnicodeString TZorOdudazEviv::SaveCell(Integer ACol, Integer ARow) { return SaveRecordCell(ACol, ARow, nullptr); }

UnicodeString TZorOdudazEviv::SaveRecordCell(Integer ACol, Integer ARow, const TGridItem* Hidden) {
  // The cell where the record is: the storage, or the hidden row's item,
  // whose text gets the display hooks as a shown cell's does and is read
  // as stored (the view's blocks are of shown rows).
  TCellProperties* cp = Hidden ? dynamic_cast<TCellProperties*>(Hidden->GetCellObject(ACol)) : nullptr;
  const auto stored = [&] { return Hidden ? Hidden->GetCell(ACol) : GetGridCell(ACol, ARow); };
  const auto own = [&] {
    if (!Hidden) return GetOwnCellEx(ACol, ARow);
    UnicodeString t = Hidden->GetCell(ACol);
    DisplayText(ACol, ARow, t);
    return t;
  };
  // A cell covered by a merged block contributes its own text (or none
  // without SaveMergedCells), never the base cell's: the block's text is
  // written once, with its base cell as shown. The own text is formatted
  // as any text of its column.
  UnicodeString s;
  if (Hidden ? !cp || cp->FIsBaseCell : IsBaseCell(ACol, ARow))
    s = !SaveVirtCells ? stored() : Hidden ? FormattedText(ACol, ARow, own(), true) : GetFormattedCell(ACol, ARow);
  else if (SaveMergedCells)
    s = SaveVirtCells ? FormattedText(ACol, ARow, own(), true) : stored();
  if (s.empty()) {
    const auto* cg = cp ? dynamic_cast<const TCellGraphic*>(cp->FGraphicObject) : nullptr;
    const TCellType type = Hidden ? (ACol == 0 && FMouseActions->HotmailRowSelect ? ctRowCheckBox
                                     : cg                                         ? cg->FCellType
                                                                                  : ctEmpty)
                                  : GetCellType(ACol, ARow);
    const Integer real = Hidden ? ARow : RealRowIndex(ARow);
    switch (type) {
      case ctCheckBox: {
        bool state = false;
        GetCheckBoxState(ACol, real, state);
        s = state ? GetCheckTrue(ACol, ARow) : GetCheckFalse(ACol, ARow);
        break;
      }
      case ctTriStateCheckBox: {
        TCheckBoxState state = cbUnchecked;
        GetCheckBoxState(ACol, real, state);
        s = state == cbChecked ? GetCheckTrue(ACol, ARow) : GetCheckFalse(ACol, ARow);
        break;
      }
      default:
        break;
    }
  }
  // Only a text with a "<" can be markup and only one starting with "{\"
  // rich text: the others skip the classification, which is the costly part
  // of an export.
  const bool maybeMarkup = s.find(L'<') != UnicodeString::npos || (s.size() >= 2 && s[0] == L'{' && s[1] == L'\\');
  switch (maybeMarkup ? ZezOdor::TextType(s, true) : ttText) {
    case ttHTML:
      if (!SaveWithHTML) s = RazHTMLE::HTMLStrip(s);
      break;
    case ttRTF:
      if (SaveWithRTF) {
        UnicodeString r;
        r.reserve(s.size());
        for (wchar_t c : s)
          if (c != 13 && c != 10) r += c;
        s = r;
      } else {
        TZuvRichEdit* re = GetRichEdit();
        if (Hidden)
          re->LoadCellText(own());
        else
          CellToRich(ACol, ARow, re);
        s = re->GetText();
      }
      break;
    default:
      break;
  }
  if (OnSaveCell) OnSaveCell(this, ACol, ARow, s);
  return s;
}

void TZorOdudazEviv::LoadCell(Integer ACol, Integer ARow, const UnicodeString& Value) {
  if (!OnLoadCell) return SetGridCell(ACol, ARow, Value);
  UnicodeString v = Value;
  OnLoadCell(this, ACol, ARow, v);
  SetGridCell(ACol, ARow, v);
}

// The value that calculations read; descendants feed calculated values.
UnicodeString TZorOdudazEviv::CalcCell(Integer ACol, Integer ARow) { return GetCellEx(ACol, ARow); }

double TZorOdudazEviv::CellToReal(Integer ACol, Integer ARow) {
  const UnicodeString s = GetCellEx(ACol, ARow);
  if (s.empty()) return 0;
  double v = 0;
  Integer code = 0;
  Val(ZezOdor::RemoveSeps(s), v, code);
  if (code != 0)
    throw EZevIrorError(L"Error at position: " + IntToStr(code) + L" in Cell [" + IntToStr(ACol) + L", " +
                        IntToStr(ARow) + L"].");
  return v;
}

// ---- grid text file -------------------------------------------------------------------

void TZorOdudazEviv::SaveToFile(const UnicodeString& FileName, bool Unicode) {
  auto valuesBeforeEdit = OutputBeforeEdit();
  const Integer h = HiddenExtension(this);
  const Integer c0 = GetSaveStartCol(), c1 = GetSaveEndCol() + h;
  const Integer r0 = GetSaveStartRow(), r1 = GetSaveEndRow();
  TStringList lines;
  lines.Add(IntToStr(GetSaveColCount() + h) + L"," + IntToStr(GetSaveRowCount()));
  for (Integer i = c0; i <= c1; ++i)
    lines.Add(L"cw " + IntToStr(i) + L"," + IntToStr(SavedColumnWidth(this, i, SaveHiddenCells)));
  TExportScope notes(this, r0);
  TProgress progress(this);
  for (Integer r = r0; r <= r1; ++r) {
    notes.Row(r);
    for (Integer c = c0; c <= c1; ++c) {
      const UnicodeString s = SaveCell(SavedColumn(this, c), r);
      if (!s.empty()) lines.Add(IntToStr(c) + L"," + IntToStr(r) + L"," + CellTextToLine(s));
    }
    progress.Step(r - r0, r1 - r0 + 1);
  }
  notes.Done();
  lines.SaveToFile(FileName, Unicode ? TEncoding::Unicode() : TEncoding::ANSI());
}

void TZorOdudazEviv::LoadFromFile(const UnicodeString& FileName) {
  EndEditByProgram();
  TFileStream fs(FileName, fmOpenRead | fmShareDenyWrite);
  TStreamLines lines(&fs, nullptr);
  const Integer c0 = SaveFixedCells || SaveFixedCols ? 0 : TStringGrid::GetFixedCols();
  const Integer r0 = SaveFixedCells || SaveFixedRows ? 0 : TStringGrid::GetFixedRows();
  const UnicodeString corrupt = L"File contains no data or corrupt file " + FileName;
  std::wstring_view line;
  Int64 nc = -1, nr = -1;
  if (lines.Next(line) && !line.empty()) {
    UnicodeString cols, rows;
    SplitAtComma(UnicodeString(line), cols, rows);
    nc = Int64(LenientInt(cols)) + c0, nr = Int64(LenientInt(rows)) + r0;
    // A size no grid can take is a corrupt file, refused before anything changes.
    if (nc <= 0 || nr <= 0 || !SizeAllowed(Integer(std::min<Int64>(nc, kMaxFileCols + 1)),
                                           Integer(std::min<Int64>(nr, kMaxFileRows + 1))))
      throw EZevIrorError(corrupt);
  }
  BeginReplacingRecords();
  if (nc > 0) {
    SetColCount(Integer(nc));
    SetRowCount(Integer(nr));
  }
  if (GetColCount() == 0 || GetRowCount() == 0) throw EZevIrorError(corrupt);

  {
    TUpdateScope lock(this);
    TProgress progress(this);
    // Messages are processed now and then, not after every line: the window
    // answers as soon, and a large file loads in a fraction of the time.
    DWORD processed = GetTickCount();
    UnicodeString cell;
    while (lines.Next(line)) {
      if (line.substr(0, 2) == L"cw") {
        UnicodeString idx, width;
        SplitAtComma(UnicodeString(line.substr(std::min<size_t>(3, line.size()))), idx, width);
        const Integer i = LenientInt(idx), w = LenientInt(width.substr(0, 255));
        if (i >= 0 && i < GetColCount()) SetColWidths(i, PixelSize(w));
        continue;
      }
      // A line without its two numbers is no cell line (an empty or broken
      // line would otherwise land in cell 0, 0).
      const size_t p1 = line.find(L',');
      const size_t p2 = p1 == std::wstring_view::npos ? p1 : line.find(L',', p1 + 1);
      if (p2 != std::wstring_view::npos) {
        const Integer c = LenientInt(UnicodeString(line.substr(0, p1)));
        const Integer r = LenientInt(UnicodeString(line.substr(p1 + 1, p2 - p1 - 1)));
        if (c >= 0 && r >= 0 && c < GetColCount() && r < GetRowCount()) {
          cell.assign(line.substr(p2 + 1));
          ZezOdor::FileToLfInPlace(cell, Multilinecells);
          LoadCell(c, r, cell);
        }
        progress.Step(std::max(0, r), GetRowCount());
      }
      if (GetTickCount() - processed >= kProcessMessagesEvery) {
        Application->ProcessMessages();
        processed = GetTickCount();
      }
    }
  }
  ImportDone(this);
}

// ---- grid text stream --------------------------------------------------------------------

void TZorOdudazEviv::SaveToStream(TStream* Stream) {
  auto valuesBeforeEdit = OutputBeforeEdit();
  WriteStreamForm(this, Stream, false);
}

// The target gets every record and column of the source, hidden ones too,
// as rows and columns of its own: the source's view is not copied.
void TZorOdudazEviv::AssignCells(TPersistent* Source) {
  auto* src = dynamic_cast<TZorOdudazEviv*>(Source);
  if (!src) return;
  TMemoryStream ms;
  {
    auto valuesBeforeEdit = src->OutputBeforeEdit();
    WriteStreamForm(src, &ms, true);
  }
  ms.SetPosition(0);
  LoadFromStream(&ms);
}

void TZorOdudazEviv::LoadFromStream(TStream* Stream) {
  EndEditByProgram();
  const Integer c0 = GetSaveStartCol(), r0 = GetSaveStartRow();
  Int64 nc = -1, nr = -1;
  if (StreamHasData(Stream)) {
    const UnicodeString header = ReadLine(Stream);
    if (!header.empty()) {
      UnicodeString cols, rows;
      SplitAtComma(header, cols, rows);
      nc = Int64(StrToInt(cols)) + c0, nr = Int64(StrToInt(rows)) + r0;
      if (nc < 0 || nr < 0 || nc > kMaxFileCols || nr > kMaxFileRows)
        throw EZevIrorError(L"Grid size out of range in stream: " + header);
    }
  }
  BeginReplacingRecords();
  if (nc >= 0) {
    SetColCount(Integer(nc));
    SetRowCount(Integer(nr));
  }
  while (StreamHasData(Stream)) {
    const Int64 start = Stream->GetPosition();
    const UnicodeString line = ReadLine(Stream);
    if (line.compare(0, 2, L"cw") == 0) {
      UnicodeString idx, width;
      SplitAtComma(line.substr(std::min<size_t>(3, line.size())), idx, width);
      const Integer i = StrToInt(idx), w = StrToInt(width);
      // Widths of columns the grid does not have (a source with fixed right
      // columns writes more) are left out.
      if (i >= 0 && i < GetColCount()) SetColWidths(i, PixelSize(w));
      continue;
    }
    UnicodeString col, rest, row, text;
    SplitAtComma(line, col, rest);
    if (line.find(L',') == UnicodeString::npos || col.empty()) {
      Stream->SetPosition(start);
      break;
    }
    SplitAtComma(rest, row, text);
    if (rest.find(L',') == UnicodeString::npos || row.empty()) {
      Stream->SetPosition(start);
      break;
    }
    const Int64 c = Int64(c0) + StrToInt(col), r = Int64(r0) + StrToInt(row);
    // The stream form carries every line a grid needs: anything outside the
    // grid it announced is not stored.
    if (c >= 0 && r >= 0 && c < GetColCount() + NumHiddenColumns() && r < GetRowCount())
      LoadCell(Integer(c), Integer(r), ZezOdor::FileToLf(text, true));
  }
  ImportDone(this);
}
