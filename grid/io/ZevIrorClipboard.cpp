// Clipboard copy, cut and paste of cells: the TAB / CR LF text of a range,
// one cell's rich text, the grid's own cell format and an HTML document on
// the copy side; on the paste side the cell format, rich text or text at a
// cell, and the smart paste into a selection (one value filled in, a series
// of dates or numbers continued, or a block repeated).
//
// Every clipboard block is read no further than its GlobalSize, whatever a
// foreign writer put into it.
#include <algorithm>
#include <cstring>
#include <optional>
#include <set>
#include <string_view>

#include "grid/io/Exchange_p.h"
#include "grid/model/CellGraphic.h"
#include "grid/model/GridIOSettings.h"
#include "grid/model/GridLists.h"
#include "grid/model/GridOptions.h"
#include "grid/model/GridSettings.h"
#include "grid/model/RichEditLink.h"
#include "grid/model/UndoRedo.h"
#include "grid/model/ZevIror.h"
#include "render/ZezOdorText.h"
#include "vcl/Clipbrd.h"
#include "vcl/DateUtils.h"
#include "vcl/SysUtils.h"

using GridExchange::TUpdateScope;

namespace {

const wchar_t kCellsFormatName[] = L"TZorOdudazEviv Cells";

Word RichTextFormat() { return RegisterClipboardFormat(L"Rich Text Format"); }
Word HTMLFormat() { return RegisterClipboardFormat(L"HTML Format"); }
// Registered again at each use: the format may be asked for before the
// grid unit has started (the id is the same each time).
Word CellsFormat() { return RegisterClipboardFormat(kCellsFormatName); }

bool StartsWith(const UnicodeString& s, const wchar_t* prefix) { return s.rfind(prefix, 0) == 0; }
bool Contains(const UnicodeString& s, const wchar_t* part) { return s.find(part) != UnicodeString::npos; }

// One open session of the clipboard for the time of a scope: the first add
// of the session empties the clipboard, later adds append.
class TClipboardSession {
 public:
  TClipboardSession() : FClipboard(Clipboard()) { FClipboard->Open(); }
  ~TClipboardSession() { FClipboard->Close(); }
  TClipboardSession(const TClipboardSession&) = delete;
  TClipboardSession& operator=(const TClipboardSession&) = delete;
  TClipboard* operator->() const { return FClipboard; }

 private:
  TClipboard* FClipboard;
};

// Hands a copy of the bytes to the open clipboard under Format. A block
// that cannot be had leaves the format out; one the clipboard refuses is
// freed before the refusal passes on.
void OfferBlock(TClipboardSession& Session, Word Format, const void* Data, size_t Size, UINT Flags) {
  HGLOBAL g = GlobalAlloc(Flags, Size ? Size : 1);
  if (!g) return;
  void* p = GlobalLock(g);
  if (!p) {
    GlobalFree(g);
    return;
  }
  if (Size) std::memcpy(p, Data, Size);
  GlobalUnlock(g);
  try {
    Session->SetAsHandle(Format, g);
  } catch (...) {
    GlobalFree(g);
    throw;
  }
}

// A copy of the clipboard's block of Format, no longer than the block;
// nothing when the clipboard has none or it cannot be locked.
std::optional<std::string> ReadBlock(Word Format) {
  TClipboardSession session;
  HANDLE h = session->GetAsHandle(Format);
  if (!h) return std::nullopt;
  const size_t size = GlobalSize(h);
  const void* p = GlobalLock(h);
  if (!p) return std::nullopt;
  std::string bytes(static_cast<const char*>(p), size);
  GlobalUnlock(h);
  return bytes;
}

// 8-bit text of the ANSI code page up to its first zero byte, or to the end
// of the block when a foreign writer left the zero out.
UnicodeString AnsiBlockText(const std::string& Bytes) {
  return AnsiToWide(AnsiString(Bytes.data(), strnlen(Bytes.data(), Bytes.size())));
}

// The clipboard's text: its Unicode text, else its 8-bit text.
UnicodeString ClipboardText() {
  TClipboard* cb = Clipboard();
  if (cb->HasFormat(CF_UNICODETEXT)) return cb->GetAsText();
  const auto bytes = ReadBlock(CF_TEXT);
  return bytes ? AnsiBlockText(*bytes) : UnicodeString();
}

// A field of clipboard text as a cell takes it: a multi-line field loses the
// double quotes around it and has the quotes doubled inside them made single
// again, and its line breaks (LF, or the spreadsheet's character 11) become
// the grid's CR LF. A field that opens a quote it never closes loses only
// the opening one.
UnicodeString DecodeField(std::wstring_view Field) {
  UnicodeString s(Field);
  if (s.find(L'\n') == UnicodeString::npos && s.find(wchar_t(11)) == UnicodeString::npos) return s;
  if (s.size() >= 2 && s.front() == L'"' && s.back() == L'"')
    s = ZezOdor::DoubleToSingleChar(L'"', s.substr(1, s.size() - 2));
  else if (!s.empty() && s[0] == L'"')
    s.erase(0, 1);
  s = StringReplace(s, L"\n", L"\r\n", {rfReplaceAll});
  ZezOdor::CSVToLineFeeds(s);
  return s;
}

// The quote that closes the field whose opening double quote stands at
// Open: the first quote after it that is not doubled and ends a field (a
// TAB, a line break or the end follows), before the next CR; npos when
// none does. Lf tells whether an LF lies between the two; RunStart is where
// the run of quotes that ends with the closing one starts.
size_t ClosingQuote(std::wstring_view Text, size_t Open, bool& Lf, size_t& RunStart) {
  Lf = false;
  size_t run = Open;
  for (size_t j = Open + 1; j < Text.size(); ++j) {
    const wchar_t ch = Text[j];
    if (ch == L'\r') break;
    if (ch == L'\n') Lf = true;
    if (ch != L'"') continue;
    if (Text[j - 1] != L'"') run = j;
    const wchar_t next = j + 1 < Text.size() ? Text[j + 1] : L'\0';
    if (next == L'"') {
      ++j;
    } else if (next == L'\0' || next == L'\t' || next == L'\r' || next == L'\n') {
      RunStart = run;
      return j;
    }
  }
  return std::wstring_view::npos;
}

// Clipboard text, line by line. A line ends at CR (an LF after the CR
// belongs to the break) or at an LF alone, as many programs end their
// lines. An LF inside a field in double quotes is the field's own line
// break and stays in it. The grid's own copy writes a one-line cell as it
// stands, a stray double quote at its start included, and a cell with line
// breaks in quotes (its TABs in them too): so a quote that opens a field
// counts only when the quote closing it (ClosingQuote) has an LF between
// them; otherwise it is a character, and the quotes after it open fields of
// their own. A quote never closed is a character. Rest tells whether the
// line is the empty remainder after a final line break.
template <class F>
void ForEachLine(std::wstring_view Text, F&& Line) {
  const size_t n = Text.size();
  // Quotes that open a field before this place are characters: found once,
  // not searched again for each field, so that a line of such quotes costs
  // one pass. (A quote after a closing quote that held no LF finds the same
  // one; a quote after one never closed, none.)
  size_t plainUntil = 0;
  size_t pos = 0;
  for (;;) {
    size_t end = pos;
    bool fieldStart = true;
    while (end < n && Text[end] != L'\r' && Text[end] != L'\n') {
      if (fieldStart && Text[end] == L'"' && end >= plainUntil) {
        bool lf = false;
        size_t run = 0;
        const size_t close = ClosingQuote(Text, end, lf, run);
        if (close == std::wstring_view::npos) {
          plainUntil = std::min(Text.find(L'\r', end), n);
        } else if (lf) {
          end = close + 1;
          fieldStart = false;
          continue;
        } else {
          plainUntil = run;
        }
      }
      fieldStart = Text[end] == L'\t';
      ++end;
    }
    const bool last = end == n;
    const std::wstring_view line = Text.substr(pos, end - pos);
    const bool rest = last && line.empty() && pos > 0;
    size_t next = last ? n : end + 1;
    if (!last && Text[end] == L'\r' && next < n && Text[next] == L'\n') ++next;
    Line(line, rest, next < n);
    if (last) return;
    pos = next;
  }
}

// The fields of a line: the pieces between TABs.
template <class F>
void ForEachField(std::wstring_view Line, F&& Field) {
  size_t pos = 0;
  for (;;) {
    const size_t tab = Line.find(L'\t', pos);
    if (tab == std::wstring_view::npos) {
      Field(Line.substr(pos), true);
      return;
    }
    Field(Line.substr(pos, tab - pos), false);
    pos = tab + 1;
  }
}

// The grid's undo group for the time of a scope (nothing without an undo
// object).
class TUndoGroup {
 public:
  explicit TUndoGroup(TZevIrorUndoRedo* Undo) : FUndo(Undo) {
    if (FUndo) FUndo->StartSequence();
  }
  ~TUndoGroup() {
    if (FUndo) FUndo->StopSequence();
  }
  TUndoGroup(const TUndoGroup&) = delete;
  TUndoGroup& operator=(const TUndoGroup&) = delete;

 private:
  TZevIrorUndoRedo* FUndo;
};

// The cells a change may touch (real column, shown row), with their own
// texts, their formats (places in merged blocks, looks) and their graphics
// as they were before it: Record, after the change, makes one undo step of
// every one that changed, so that undo gives back covered cells' own texts,
// the merged blocks, the properties and the graphics a cut freed or a paste
// replaced as well. Nothing is kept without an undo object, and a cell
// without a graphic costs no copy.
class TCellsBefore {
 public:
  TCellsBefore(TZorOdudazEviv* Grid, std::vector<TPoint> Cells) : FGrid(Grid) {
    if (!Grid->GetUndoRedo()) return;
    FCells = std::move(Cells);
    for (const TPoint& p : FCells) {
      FTexts.push_back(Grid->GetOwnCellEx(p.X, p.Y));
      FFormats.push_back(Grid->GetCellFormat(p.X, p.Y));
      TGraphicBefore& g = FGraphics.emplace_back();
      g.Live = OwnGraphic(p);
      if (g.Live) g.Copy = g.Live->Copy();
    }
  }
  // Cells the change may take into a block beyond those given first (their
  // texts stay): shown cells (real column, shown row) of hidden columns, and
  // cells (real column, real row) of hidden rows.
  void AddUntouched(const std::vector<TPoint>& Shown, const std::vector<TPoint>& Hidden) {
    if (!FGrid->GetUndoRedo()) return;
    for (const TPoint& p : Shown) {
      FCells.push_back(p);
      FTexts.push_back(FGrid->GetOwnCellEx(p.X, p.Y));
      FFormats.push_back(FGrid->GetCellFormat(p.X, p.Y));
      FGraphics.emplace_back().Live = OwnGraphic(p);
    }
    for (const TPoint& p : Hidden) {
      const uint64_t key = FGrid->HiddenRowKey(p.Y);
      FHidden.push_back({p, key, FGrid->GetHiddenRowCellFormat(key, p.X)});
    }
  }
  void Record() {
    TZevIrorUndoRedo* undo = FGrid->GetUndoRedo();
    if (!undo || (FCells.empty() && FHidden.empty())) return;
    TUndoGroup group(undo);
    for (size_t i = 0; i < FCells.size(); ++i) {
      const TPoint& p = FCells[i];
      const UnicodeString now = FGrid->GetOwnCellEx(p.X, p.Y);
      if (now != FTexts[i]) undo->RegisterOwnChange(p.X, p.Y, FTexts[i], now);
    }
    // After the texts: an undo takes the blocks back first, so that every
    // text goes to the cell it came from.
    for (size_t i = 0; i < FCells.size(); ++i) {
      const TPoint& p = FCells[i];
      TCellFormat& was = FFormats[i];
      TCellFormat now = FGrid->GetCellFormat(p.X, p.Y);
      // The graphic counts where the change freed, replaced or brought it
      // (a graphic of another object than before).
      if (TCellGraphic* live = OwnGraphic(p); live != FGraphics[i].Live) {
        was.GraphicSet = now.GraphicSet = true;
        was.Graphic = std::move(FGraphics[i].Copy);
        if (live) now.Graphic = live->Copy();
      }
      if (!(now == was)) undo->RegisterFormatChange(p.X, p.Y, was, now);
    }
    for (const THiddenBefore& h : FHidden) {
      const TCellFormat now = FGrid->GetHiddenRowCellFormat(h.Key, h.Cell.X);
      if (!(now == h.Format)) undo->RegisterHiddenRowFormatChange(h.Cell.X, h.Cell.Y, h.Format, now);
    }
  }

 private:
  TCellGraphic* OwnGraphic(const TPoint& p) const {
    const TCellProperties* cp = FGrid->FindCellProperties(p.X, p.Y);
    return cp ? dynamic_cast<TCellGraphic*>(cp->OwnGraphic()) : nullptr;
  }
  // The graphic a cell held (only to compare: it may be gone after the
  // change) and a copy of it.
  struct TGraphicBefore {
    const TCellGraphic* Live = nullptr;
    std::shared_ptr<const TCellGraphic> Copy;
  };
  // A cell of a hidden row: its place (real column, real row), its row's
  // identity and its format.
  struct THiddenBefore {
    TPoint Cell;
    uint64_t Key;
    TCellFormat Format;
  };
  TZorOdudazEviv* FGrid;
  std::vector<TPoint> FCells;
  std::vector<UnicodeString> FTexts;
  std::vector<TCellFormat> FFormats;
  std::vector<TGraphicBefore> FGraphics;
  std::vector<THiddenBefore> FHidden;
};

TGridRect Normalized(const TGridRect& r) {
  return {std::min(r.Left, r.Right), std::min(r.Top, r.Bottom), std::max(r.Left, r.Right), std::max(r.Top, r.Bottom)};
}

// The block of Cols x Rows cells at (ACol, ARow); empty (right of left,
// below top) when nothing was pasted.
TGridRect BlockAt(Integer ACol, Integer ARow, Integer Cols, Integer Rows) {
  return {ACol, ARow, ACol + Cols - 1, ARow + Rows - 1};
}

// A series continued from the first two values of a selection: the i-th
// value counted from the first (0). Values are computed from the first one,
// so a month series from the 31st keeps the month's last day (31.01.,
// 29.02., 31.03.) rather than drifting to the shortest month's day.
class TSeries {
 public:
  // The series the two texts start, if they start one.
  static std::optional<TSeries> Of(TZorOdudazEviv* Grid, const UnicodeString& s1, const UnicodeString& s2);
  // The text of value i; raises EConvertError past the last date there is.
  UnicodeString Value(Integer i) const;
  bool IsDate() const { return FKind == skDate; }

 private:
  enum TKind { skDate, skFloat, skInt };
  TKind FKind = skInt;
  // Dates: by whole months (keeping the day, or the month's end) or by step.
  bool FByMonths = false, FMonthEnds = false, FDateText = true;
  Integer FMonths = 0;
  double FFirst = 0, FStep = 0;
  Int64 FIntFirst = 0, FIntStep = 0;
  UnicodeString FFloatFormat;
};

std::optional<TSeries> TSeries::Of(TZorOdudazEviv* Grid, const UnicodeString& s1, const UnicodeString& s2) {
  TSeries s;
  auto datelike = [](const UnicodeString& t) {
    return ZezOdor::IsDateStr(t) || t.find(FormatSettings.TimeSeparator) != UnicodeString::npos;
  };
  TDateTime d1 = 0, d2 = 0;
  if (datelike(s1) && datelike(s2) && TryStrToDateTime(Trim(s1), d1) && TryStrToDateTime(Trim(s2), d2)) {
    s.FKind = skDate;
    s.FDateText = s1.find(FormatSettings.DateSeparator) != UnicodeString::npos;
    s.FFirst = d1;
    s.FStep = d2 - d1;
    Word y1, m1, dd1, y2, m2, dd2;
    DecodeDate(d1, y1, m1, dd1);
    DecodeDate(d2, y2, m2, dd2);
    const Integer months = (Integer(y2) - y1) * 12 + (Integer(m2) - m1);
    const bool sameTime = d1 - Trunc(d1) == d2 - Trunc(d2);
    auto monthEnd = [](Word y, Word m, Word d) { return d == DaysInMonth(EncodeDate(y, m, 1)); };
    if (s.FDateText && sameTime && months != 0) {
      if (dd1 == dd2) {
        s.FByMonths = true;
      } else if (monthEnd(y1, m1, dd1) && monthEnd(y2, m2, dd2)) {
        s.FByMonths = true;
        s.FMonthEnds = true;
      }
      s.FMonths = months;
    }
    return s;
  }
  const wchar_t dsep = FormatSettings.DecimalSeparator;
  Extended f1 = 0, f2 = 0;
  if ((s1.find(dsep) != UnicodeString::npos || s2.find(dsep) != UnicodeString::npos) && TryStrToFloat(Trim(s1), f1) &&
      TryStrToFloat(Trim(s2), f2)) {
    s.FKind = skFloat;
    s.FFirst = double(f1);
    s.FStep = double(f2 - f1);
    s.FFloatFormat = Grid->FloatFormat;
    return s;
  }
  Int64 i1 = 0, i2 = 0;
  if (TryStrToInt64(Trim(s1), i1) && TryStrToInt64(Trim(s2), i2)) {
    s.FKind = skInt;
    s.FIntFirst = i1;
    s.FIntStep = i2 - i1;
    return s;
  }
  return std::nullopt;
}

UnicodeString TSeries::Value(Integer i) const {
  switch (FKind) {
    case skInt:
      return IntToStr(FIntFirst + FIntStep * i);
    case skFloat:
      return Format(FFloatFormat, {FFirst + FStep * i});
    case skDate:
      break;
  }
  TDateTime d = FFirst + FStep * i;
  if (FByMonths) {
    Word y, m, day;
    DecodeDate(FFirst, y, m, day);
    const Int64 total = Int64(y) * 12 + (m - 1) + Int64(FMonths) * i;
    const Int64 ny = total >= 0 ? total / 12 : -((-total + 11) / 12);
    const Int64 nm = total - ny * 12 + 1;
    if (ny < 1 || ny > 9999) throw EConvertError(L"Ungültiges Argument für Datumscodierung");
    const Word days = DaysInMonth(EncodeDate(Word(ny), Word(nm), 1));
    d = EncodeDate(Word(ny), Word(nm), FMonthEnds ? days : std::min<Word>(day, days)) + (FFirst - Trunc(FFirst));
  } else if (d < -693593.0 || d >= 2958466.0) {
    throw EConvertError(L"Ungültiges Argument für Datumscodierung");
  }
  return FDateText ? DateToStr(d) : TimeToStr(d);
}

}  // namespace

void TZorOdudazEviv::RecordCellChanges(std::vector<TPoint> Cells, const std::function<void()>& Change) {
  TCellsBefore before(this, std::move(Cells));
  Change();
  before.Record();
}

// ---- copy -----------------------------------------------------------------------------------------

// One cell as clipboard text: wide text decoded, markup stripped or rich
// text made plain as the settings say, and a multi-line text in double
// quotes with one LF per line break (or the spreadsheet's form).
static UnicodeString ClipCellText(TZorOdudazEviv* G, Integer RCol, Integer ARow) {
  UnicodeString t = G->SaveCell(RCol, ARow);
  if (ZezOdor::IsWideStr(t)) t = ZezOdor::DecodeWideStr(t);
  if (!G->GetNavigation()->CopyHTMLTagsToClipboard && Contains(t, L"</")) {
    t = G->GetStrippedCell(RCol, ARow);
  } else if (Contains(t, L"{\\")) {
    TZuvRichEdit* re = G->GetRichEdit();
    G->CellToRich(RCol, ARow, re);
    t = re->GetText();
  }
  // A lone LF or CR is a line break too: a reader of the text would split
  // the row there, or the paste take the field's quotes for its own.
  if (!GridExchange::BreaksToCRLF(t)) return t;
  if (G->ExcelClipboardFormat && ZezOdor::LinesInText(t, G->Multilinecells) > 1) {
    ZezOdor::LineFeedsToCSV(t = ZezOdor::CSVQuotes(t));
  } else {
    t = L"\"" + ZezOdor::CSVQuotes(StringReplace(t, L"\r\n", L"\n", {rfReplaceAll})) + L"\"";
  }
  return t;
}

UnicodeString TZorOdudazEviv::CopyFuncStr(const TGridRect& gd, bool DoDisjunct) {
  auto valuesBeforeEdit = OutputBeforeEdit();
  FClipTopLeft = TPoint(gd.Left, gd.Top);
  ExportNotification(esExportStart, -1);
  const bool wholeRows = gd.Top <= GetFixedRows() && gd.Bottom >= GetRowCount() - 1 - FFixedFooters;
  for (Integer r = gd.Top; r <= gd.Bottom; ++r) ExportNotification(wholeRows ? esExportNewRow : esExportSelRow, r);

  const TMouseActions* ma = FMouseActions.get();
  const bool rowFilter = DoDisjunct && ma->DisjunctRowSelect && !ma->DisjunctColSelect;
  const bool colFilter = DoDisjunct && ma->DisjunctColSelect;
  UnicodeString text;
  for (Integer r = gd.Top; r <= gd.Bottom; ++r) {
    ExportNotification(esExportNewRow, r);
    if (rowFilter && !GetRowSelect(ma->RowSelectPersistent ? RemapRowInv(r) : r)) continue;
    // Skipped columns leave no separator behind: the text keeps one field
    // per copied column.
    bool first = true;
    for (Integer c = gd.Left; c <= gd.Right; ++c) {
      if (colFilter && !GetColSelect(c)) continue;
      if (!first) text += L'\t';
      first = false;
      text += ClipCellText(this, RemapCol(c), r);
    }
    if (gd.Top < gd.Bottom) text += L"\r\n";
  }
  ExportNotification(esExportDone, -1);
  return text;
}

void TZorOdudazEviv::CopyFunc(const TGridRect& gd, bool DoDisjunct) {
  const UnicodeString text = CopyFuncStr(gd, DoDisjunct);
  TClipboardSession session;
  session->SetAsText(text);
  if (FNavigation->AllowRTFClipboard) CopyRTFFunc(gd.Left, gd.Top);
  if (FNavigation->AllowFmtClipboard) CopyBinFunc(gd);
}

void TZorOdudazEviv::CopyRTFFunc(Integer ACol, Integer ARow) {
  auto valuesBeforeEdit = OutputBeforeEdit();
  const UnicodeString s = GetCellEx(RemapCol(ACol), ARow);
  if (!Contains(s, L"{\\")) return;
  // 8-bit, as other programs write and read rich text.
  const AnsiString bytes = WideToAnsi(s);
  TClipboardSession session;
  OfferBlock(session, RichTextFormat(), bytes.c_str(), bytes.size() + 1, GMEM_MOVEABLE);
}

void TZorOdudazEviv::CopyBinFunc(const TGridRect& gd) {
  TMemoryStream ms;
  SaveRectToBinStream(TRect(gd.Left, gd.Top, gd.Right, gd.Bottom), &ms, false);
  TClipboardSession session;
  OfferBlock(session, CellsFormat(), ms.GetMemory(), size_t(ms.GetSize()), GMEM_DDESHARE | GMEM_MOVEABLE);
}

void TZorOdudazEviv::CopyToClipBoard() {
  CopyFunc({GetSaveStartCol(), GetSaveStartRow(), GetSaveEndCol(), GetSaveEndRow()}, false);
  FClipLastOp = coCopy;
}

void TZorOdudazEviv::CopySelectionToClipboard() {
  CorrectSelection();
  const bool fmt = FNavigation->AllowFmtClipboard;
  if (FMouseActions->DisjunctRowSelect) {
    if (fmt)
      CopyFunc(GetSelectionEx(), false);
    else
      CopyFunc({GetFixedCols(), GetSaveStartRow(), GetColCount() - FFixedRightCols - 1, GetSaveEndRow()}, true);
  } else if (!FMouseActions->DisjunctColSelect || fmt) {
    CopyFunc(GetSelectionEx(), false);
  } else {
    CopyFunc({GetSaveStartCol(), GetSaveStartRow(), GetSaveEndCol(), GetSaveEndRow()}, true);
  }
  FClipLastOp = coCopy;
}

UnicodeString TZorOdudazEviv::GetSelectionAsText() { return CopyFuncStr(GetSelectionEx(), false); }

UnicodeString TZorOdudazEviv::DragText() {
  const TGridRect sel = GetSelectionEx();
  // Whole rows start at column 0, where a drop of whole rows puts them.
  const bool entire = FDragDropSettings->OleEntireRows;
  return SelectedRowsText(entire ? 0 : sel.Left, entire ? GetColCount() - 1 : sel.Right,
                          [this](Integer c, Integer r) { return ClipCellText(this, RemapCol(c), r); });
}

void TZorOdudazEviv::CopyToClipBoardAsHTML() {
  UnicodeString h;
  {
    // The clipboard carries no picture files: there is no folder to put
    // them in.
    auto images = SetForScope(FHTMLSettings->ExportImages, false);
    h = SaveToHTMLString(UnicodeString());
  }
  ZezOdor::MakeFragment(h);
  const std::string utf8 = WideToUtf8(h);
  TClipboardSession session;
  OfferBlock(session, HTMLFormat(), utf8.data(), utf8.size(), GMEM_MOVEABLE);
  session->SetAsText(h);
}

// ---- cut ------------------------------------------------------------------------------------------

// Splits the blocks over the cells (real column, shown row) that reach a
// row the view hides, their hidden cells too; Before learns the cells of
// theirs beyond those given, so that undo gives the blocks back.
static void SplitBlocksOverHiddenRows(TZorOdudazEviv* G, const std::vector<TPoint>& Cells, TCellsBefore& Before) {
  if (G->GetMergeCount() <= 0) return;
  const std::set<std::pair<Integer, Integer>> given = [&] {
    std::set<std::pair<Integer, Integer>> s;
    for (const TPoint& p : Cells) s.emplace(p.X, p.Y);
    return s;
  }();
  for (const TPoint& p : Cells) {
    if (!G->IsStoredMergedCell(p.X, p.Y) || !G->BlockReachesHiddenRow(p.X, p.Y)) continue;
    // What the split takes, in real rows (not the rows a contracted node
    // folds the block to).
    const TRect block = G->StoredBlock(p.X, p.Y);
    std::vector<TPoint> shown, hidden;
    for (Integer j = block.Top; j <= block.Bottom; ++j)
      for (Integer i = block.Left; i <= block.Right; ++i)
        if (!G->ViewShowsRow(j))
          hidden.push_back(TPoint(i, j));
        else if (!given.count({i, G->ViewShownRow(j)}))
          shown.push_back(TPoint(i, G->ViewShownRow(j)));
    Before.AddUntouched(shown, hidden);
    G->SplitCells(p.X, p.Y);
  }
}

// Empties the cells a cut may change (editable ones, or all with
// AllowClipboardAlways), a covered cell of a merged block its own text too,
// as one undo step. With the grid's own format on the clipboard their looks
// and graphics went with them and are freed too; a block stands over its
// cells emptied (its place in them kept) unless it reaches a row the view
// hides: that one is split. Answers whether a cell changed.
static bool CutCells(TZorOdudazEviv* G, const std::vector<TPoint>& Cells) {
  const bool always = G->GetNavigation()->AllowClipboardAlways;
  std::vector<TPoint> emptied;
  for (const TPoint& p : Cells)
    if (always || G->IsEditable(p.X, p.Y)) emptied.push_back(p);
  TCellsBefore before(G, emptied);
  const bool formats = G->GetNavigation()->AllowFmtClipboard;
  if (formats) SplitBlocksOverHiddenRows(G, emptied, before);
  for (const TPoint& p : emptied) G->SetOwnCellText(p.X, p.Y, UnicodeString());
  if (formats)
    for (const TPoint& p : emptied) {
      const TCellProperties* cp = G->FindCellProperties(p.X, p.Y);
      const TCellMerge place = TCellFormat::Of(cp).Merge;
      const bool folded = cp && cp->FMergeCollaps;
      G->ClearPropRect(p.X, p.Y, p.X, p.Y);
      if (place == TCellMerge{}) continue;
      TCellFormat fresh = G->FreshCellFormat(p.X, p.Y);
      fresh.Merge = place;
      G->SetCellFormat(p.X, p.Y, fresh);
      G->FindCellProperties(p.X, p.Y)->FMergeCollaps = folded;
    }
  before.Record();
  return !emptied.empty();
}

void TZorOdudazEviv::CutToClipboard() {
  const TGridRect gd{GetSaveStartCol(), GetSaveStartRow(), GetSaveEndCol(), GetSaveEndRow()};
  CopyFunc(gd, false);
  const bool always = FNavigation->AllowClipboardAlways;
  for (Integer c = gd.Left; c <= gd.Right; ++c)
    for (Integer r = gd.Top; r <= gd.Bottom; ++r) {
      const Integer rc = RemapCol(c);
      if (always || IsEditable(rc, r)) SetOwnCellText(rc, r, UnicodeString());
    }
  if (FShowModified->Enabled)
    for (Integer r = gd.Top; r <= gd.Bottom; ++r) SetRowModified(r, true);
  if (FNavigation->ClipboardCutAction == caRemove && GetOptions().Contains(goRowSelect))
    RemoveRows(gd.Top, gd.Bottom - gd.Top + 1);
  FClipLastOp = coCut;
  TRect changed(RemapCol(gd.Left), gd.Top, RemapCol(gd.Right), gd.Bottom);
  CellsChanged(changed);
}

void TZorOdudazEviv::CutSelectionToClipboard() {
  const TGridRect sel = GetSelectionEx();
  CopySelectionToClipboard();
  const TMouseActions* ma = FMouseActions.get();
  auto rowFlagged = [&](Integer r) { return GetRowSelect(ma->RowSelectPersistent ? RemapRowInv(r) : r); };
  const bool modified = FShowModified->Enabled;
  std::vector<TPoint> cells;
  if (ma->DisjunctRowSelect) {
    for (Integer r = GetFixedRows(); r < GetRowCount(); ++r) {
      if (!rowFlagged(r)) continue;
      for (Integer c = 0; c < TotalColCount(); ++c) cells.push_back(TPoint(c, r));
      if (modified) SetRowModified(r, true);
    }
    CutCells(this, cells);
  } else if (ma->DisjunctColSelect) {
    for (Integer c = GetFixedCols(); c < GetColCount(); ++c)
      if (GetColSelect(c))
        for (Integer r = 0; r < GetRowCount(); ++r) cells.push_back(TPoint(RemapCol(c), r));
    CutCells(this, cells);
  } else {
    const TGridRect cur = Normalized(GetSelectionEx());
    for (Integer c = cur.Left; c <= cur.Right; ++c)
      for (Integer r = cur.Top; r <= cur.Bottom; ++r) cells.push_back(TPoint(RealColIndex(c), r));
    CutCells(this, cells);
    if (modified)
      for (Integer r = cur.Top; r <= cur.Bottom; ++r) SetRowModified(r, true);
  }
  FClipLastOp = coCut;
  TRect changed(sel.Left, sel.Top, sel.Right, sel.Bottom);
  CellsChanged(changed);

  if (FNavigation->ClipboardCutAction == caRemove && GetOptions().Contains(goRowSelect)) {
    if (ma->DisjunctRowSelect) {
      TIntList rows(-1, -1);
      for (Integer r = GetFixedRows(); r < GetRowCount(); ++r)
        if (GetRowSelect(r)) rows.Add(r);
      ClearRowSelectInt();
      RemoveRowList(&rows);
    } else {
      const TGridRect now = Normalized(GetSelectionEx());
      RemoveRows(now.Top, now.Bottom - now.Top + 1);
    }
  }
  if (NumHiddenColumns() > 0) Invalidate();
}

// ---- paste ----------------------------------------------------------------------------------------

// Text paste writes only into a grid that is editing, or allows pasting
// without: the cell format's paste follows the same rule.
bool GridExchange::PasteAllowed(TZorOdudazEviv* G) {
  return G->GetOptions().Contains(goEditing) || G->GetNavigation()->AllowClipboardAlways ||
         G->GetMouseActions()->RangeSelectAndEdit;
}
using GridExchange::PasteAllowed;

void TZorOdudazEviv::PasteInCell(Integer ACol, Integer ARow, const UnicodeString& Value) {
  // The column shown at ACol, whatever SaveHiddenCells says: a paste never
  // writes a hidden column, whose value the user would lose unseen.
  const Integer rc = RemapCol(ACol);
  // Each field to its own cell: a covered cell of a merged block keeps the
  // field as its own text rather than overwriting its block's.
  TZevIrorUndoRedo* undo = GetUndoRedo();
  if (HasCheckBox(rc, ARow) && !HasDataCheckBox(rc, ARow)) {
    // The field sets the box's state, and the state is what undo gives back.
    bool was = false;
    GetCheckBoxState(rc, RealRowIndex(ARow), was);
    const UnicodeString on = GetCheckTrue(rc, ARow), off = GetCheckFalse(rc, ARow);
    if (undo) undo->RegisterChange(rc, ARow, was ? on : off, Value == on ? on : off);
    SetCheckBoxStateInt(rc, ARow, Value == on);
  } else {
    // The old text as GetOwnCellEx reads it, without a copy where the
    // display hooks leave it (the history keeps its own).
    UnicodeString shown;
    if (undo) undo->RegisterOwnChange(rc, ARow, CellTextRef(rc, ARow, shown, true, false), Value);
    SetOwnCellText(rc, ARow, Value);
  }
  if (rc != ACol) RepaintCell(ACol, ARow);
}

// Hooks around a paste; the grid itself does nothing there.
void TZorOdudazEviv::PasteStart() {}
void TZorOdudazEviv::PasteDone() {}

void TZorOdudazEviv::PasteNotify(TPoint, const TGridRect& gr, TClipOperation) {
  if (!FShowModified->Enabled) return;
  for (Integer r = std::max(gr.Top, 0); r <= gr.Bottom; ++r) SetRowModified(r, true);
}

void TZorOdudazEviv::CorrectSelection() {
  // The selection widens to take the merged blocks at its corners whole, as
  // the view shows them: a block's hidden rows and columns take no shown
  // cell, so the selection never reaches past the grid's cells.
  const TGridRect sel = GetSelectionEx();
  TGridRect r = sel;
  auto block = [this](Integer c, Integer row) -> std::optional<TRect> {
    if (c < 0 || c >= GetColCount() || row < 0 || row >= GetRowCount()) return std::nullopt;
    const Integer rc = RemapCol(c);
    if (!IsMergedCell(rc, row)) return std::nullopt;
    return ShownBlock(rc, row).Cells;
  };
  if (const auto b = block(sel.Left, sel.Top)) {
    r.Left = std::min<Integer>(r.Left, b->Left);
    r.Top = std::min<Integer>(r.Top, b->Top);
  }
  if (const auto b = block(sel.Right, sel.Bottom)) {
    r.Right = std::max<Integer>(r.Right, b->Right);
    r.Bottom = std::max<Integer>(r.Bottom, b->Bottom);
  }
  if (!(r == sel)) SetSelectionEx(r);
}

// Formula cell selection; this grid has none.
void TZorOdudazEviv::CellSelect(Integer, Integer) {}
void TZorOdudazEviv::SetCellSelectMode(bool) {}
bool TZorOdudazEviv::DoAllowFmtPaste() { return FNavigation->AllowFmtClipboard; }

// A block arrives with its span as the copy showed it, counted in the cells
// written: it stands over the cells the paste wrote for it (Written, display
// cells), the rows and columns the view hides between them joining it as
// stored, as they join a block merged under the view, and cut to the cells
// written. One that would take a hidden cell of another block arrives split,
// each cell with its own text.
static void StandArrivedBlocks(TZorOdudazEviv* G, const TGridRect& Written,
                               const std::function<Integer(Integer)>& Column, TCellsBefore& Before) {
  auto inBlock = [](const TCellProperties* p) {
    return p && (!p->FIsBaseCell || p->FCellSpanX > 0 || p->FCellSpanY > 0);
  };
  for (Integer r = Written.Top; r <= Written.Bottom; ++r)
    for (Integer dc = Written.Left; dc <= Written.Right; ++dc) {
      const Integer rc = Column(dc);
      TCellProperties* cp = rc >= 0 ? G->FindCellProperties(rc, r) : nullptr;
      if (!cp || !cp->FIsBaseCell || (cp->FCellSpanX <= 0 && cp->FCellSpanY <= 0)) continue;
      const Integer sx = std::max(cp->FCellSpanX, 0), sy = std::max(cp->FCellSpanY, 0);
      const Integer ec = std::min(dc + sx, Written.Right), er = std::min(r + sy, Written.Bottom);
      const Integer c1 = Column(ec), k0 = G->ViewRealRow(r), k1 = G->ViewRealRow(er);
      // Nothing hidden between the cells written and nothing cut: the marks
      // as written are the block's as stored.
      if (ec - dc == sx && er - r == sy && c1 - rc == sx && k1 - k0 == sy) continue;
      std::vector<TPoint> shown, hidden;
      bool free = true;
      for (Integer i = rc; i <= c1 && free; ++i)
        for (Integer j = k0; j <= k1 && free; ++j) {
          const bool rowShown = G->ViewShowsRow(j);
          if (rowShown && G->ViewShowsColumn(i)) continue;
          free = !inBlock(G->ViewCellProperties(i, j));
          (rowShown ? shown : hidden).push_back(rowShown ? TPoint(i, G->ViewShownRow(j)) : TPoint(i, j));
        }
      if (!free || (ec == dc && er == r)) {
        for (Integer j = r; j <= er; ++j)
          for (Integer i = dc; i <= ec; ++i)
            if (TCellProperties* p = G->FindCellProperties(Column(i), j)) {
              p->FIsBaseCell = true;
              p->FCellSpanX = p->FCellSpanY = -1;
            }
        continue;
      }
      Before.AddUntouched(shown, hidden);
      G->MergeCells(rc, r, ec - dc + 1, er - r + 1);
    }
}

void TZorOdudazEviv::PlaceCellBlock(const TPoint& At, TStream* Stream,
                                    const std::function<bool(Integer, Integer)>& Accept) {
  const Int64 start = Stream->GetPosition();
  const GridExchange::TCellBlockHeader hdr = GridExchange::ReadCellBlockHeader(Stream);
  Stream->SetPosition(start);
  // The columns shown from At on, one after another; a hidden one is never
  // written, and nothing lands right of the last column shown.
  auto column = [this](Integer c) { return c >= 0 && c < GetColCount() ? RemapCol(c) : -1; };
  const Integer left = Integer(At.X), top = Integer(At.Y);
  const TGridRect written{left, top, std::min(left + hdr.ColCount, GetColCount()) - 1,
                          std::min(top + hdr.RowCount, GetRowCount()) - 1};
  std::vector<TPoint> cells;
  for (Integer r = top; r <= written.Bottom; ++r)
    for (Integer c = left; c <= written.Right; ++c)
      if (const Integer rc = column(c); rc >= 0) cells.push_back(TPoint(rc, r));
  TCellsBefore before(this, std::move(cells));
  // Nothing lands below the last row shown: the storage there is no record's.
  ReadBinCells(At, Stream, true,
               [&](Integer c, Integer r) { return r <= written.Bottom && (!Accept || Accept(c, r)); }, column);
  StandArrivedBlocks(this, written, column, before);
  before.Record();
}

Integer TZorOdudazEviv::PasteFunc(Integer ACol, Integer ARow, Integer& Cols, Integer& Rows) {
  FPasteBlock = BlockAt(ACol, ARow, 0, 0);
  TClipboard* cb = Clipboard();
  const Word cells = CellsFormat();
  if (DoAllowFmtPaste() && cb->HasFormat(cells)) {
    if (!PasteAllowed(this)) return 0;
    std::optional<std::string> bytes;
    PasteStart();
    auto done = ScopeExit([this] { PasteDone(); });
    bytes = ReadBlock(cells);
    if (!bytes) return 0;
    TMemoryStream ms;
    if (!bytes->empty()) ms.WriteBuffer(bytes->data(), Integer(bytes->size()));
    ms.SetPosition(0);
    const GridExchange::TCellBlockHeader hdr = GridExchange::ReadCellBlockHeader(&ms);
    const TNavigation* nav = FNavigation.get();
    if (nav->ClipboardPasteAction == paInsert && hdr.RowCount > 0) InsertRows(ARow, hdr.RowCount, true);
    // A block never grows the grid beyond what a file may ask for.
    if (nav->AllowClipboardColGrow && GetColCount() <= ACol + hdr.ColCount)
      SetColCount(std::min(ACol + hdr.ColCount, GridExchange::kMaxFileCols));
    if (nav->AllowClipboardRowGrow && GetRowCount() <= ARow + hdr.RowCount)
      SetRowCount(std::min(ARow + hdr.RowCount, GridExchange::kMaxFileRows));
    Cols = hdr.ColCount;
    Rows = hdr.RowCount;
    const TGridRect gr = BlockAt(ACol, ARow, Cols, Rows);
    const bool always = nav->AllowClipboardAlways;
    ms.SetPosition(0);
    {
      TUpdateScope lock(this);
      PlaceCellBlock(TPoint(ACol, ARow), &ms,
                     [this, always](Integer c, Integer r) { return always || IsEditable(c, r); });
    }
    const bool own = HandleAllocated() && hdr.ID == Integer(reinterpret_cast<intptr_t>(GetHandle()));
    PasteNotify(own ? FClipTopLeft : TPoint(-1, -1), gr, FClipLastOp);
    FPasteBlock = gr;
    TRect changed(gr.Left, gr.Top, gr.Right, gr.Bottom);
    if (Cols > 0 && Rows > 0) CellsChanged(changed);
    return Cols * Rows;
  }

  const Word rtf = RichTextFormat();
  if (FNavigation->AllowRTFClipboard && cb->HasFormat(rtf)) {
    const auto bytes = ReadBlock(rtf);
    if (!bytes) return 0;
    const UnicodeString text = AnsiBlockText(*bytes);
    if (IsEditable(RemapCol(ACol), ARow)) {
      PasteInCell(ACol, ARow, text);
      FPasteBlock = BlockAt(ACol, ARow, 1, 1);
    }
    Cols = 1;
    Rows = 1;
    return 0;
  }

  if (cb->HasFormat(CF_TEXT) || cb->HasFormat(CF_UNICODETEXT)) {
    const UnicodeString text = ClipboardText();
    if (!text.empty()) return PasteText(ACol, ARow, text.c_str(), Cols, Rows);
  }
  return 0;
}

Integer TZorOdudazEviv::PasteText(Integer ACol, Integer ARow, const wchar_t* p, Integer& Cols, Integer& Rows) {
  if (ACol < 0 || ARow < 0 || !p || !PasteAllowed(this)) return 0;
  const TNavigation* nav = FNavigation.get();
  const bool insert = nav->ClipboardPasteAction == paInsert;
  const TFloatingFooter* ff = FFloatingFooter.get();
  TUpdateScope lock(this);
  Integer row = ARow, col = ACol, maxCol = ACol, maxRow = ARow, count = 0;
  Integer blockRight = ACol - 1, blockBottom = ARow - 1;
  bool written = false;
  Cols = 0;
  Rows = 0;
  {
    TUndoGroup undo(GetUndoRedo());
    ForEachLine(p, [&](std::wstring_view line, bool rest, bool more) {
      ++Rows;
      if (!rest) {
        ImportNotification(FPasteAll ? isImportNewRow : isImportSelRow, row);
        if (insert && !line.empty()) InsertRows(row, 1, true);
        if (line.find(L'\t') != std::wstring_view::npos) Cols = 1;
        blockBottom = row;
        ForEachField(line, [&](std::wstring_view piece, bool last) {
          if (!last) ++Cols;
          UnicodeString field = DecodeField(piece);
          // Fields go to the columns shown, one after another.
          if (col >= GetColCount() && nav->AllowClipboardColGrow) SetColCount(col + 1);
          const Integer target = RemapCol(col);
          if (col < GetColCount() && row < GetRowCount() &&
              (nav->AllowClipboardAlways || IsEditable(target, row))) {
            bool allow = true;
            const bool wide = ZezOdor::IsWideStr(field);
            WideString ws;
            if (wide) {
              ws = ZezOdor::DecodeWideStr(field);
              if (OnClipboardBeforePasteWideCell) OnClipboardBeforePasteWideCell(this, col, row, ws, allow);
              field = ZezOdor::EncodeWideStr(ws);
            } else if (OnClipboardBeforePasteCell) {
              OnClipboardBeforePasteCell(this, col, row, field, allow);
            }
            if (allow) {
              PasteInCell(col, row, field);
              written = true;
              maxCol = std::max(maxCol, col);
              maxRow = std::max(maxRow, row);
              if (wide && OnClipboardAfterPasteWideCell)
                OnClipboardAfterPasteWideCell(this, col, row, ws);
              else if (!wide && OnClipboardAfterPasteCell)
                OnClipboardAfterPasteCell(this, col, row, field);
            }
          }
          blockRight = std::max(blockRight, col);
          ++count;
          ++col;
        });
      }
      if (!more) return;
      col = ACol;
      ++row;
      const Integer ll = ff->GetVisible() && ff->GetFooterStyle() == fsFixedLastRow ? GetRowCount() - 1 : GetRowCount();
      if (row == ll && nav->AllowClipboardRowGrow) SetRowCount(GetRowCount() + 1);
    });
  }
  --Rows;
  PasteNotify(FClipTopLeft, {ACol, ARow, maxCol, maxRow}, FClipLastOp);
  // The block as it landed: the fields' rectangle, inside the grid.
  FPasteBlock = {ACol, ARow, std::min(blockRight, GetColCount() - 1), std::min(blockBottom, GetRowCount() - 1)};
  if (written) {
    TRect changed(RemapCol(ACol), ARow, RemapCol(maxCol), maxRow);
    CellsChanged(changed);
  }
  return count;
}

TPoint TZorOdudazEviv::PasteSize(const wchar_t* p) {
  // X: the most fields of a line; Y: the line breaks, less one for every
  // empty line after the first (so a final line break does not count).
  TPoint size(0, 0);
  if (!p) return size;
  Integer lines = 0, emptyLater = 0;
  ForEachLine(p, [&](std::wstring_view line, bool, bool) {
    size.X = std::max<Integer>(size.X, Integer(std::count(line.begin(), line.end(), L'\t')) + 1);
    if (line.empty() && lines > 0) ++emptyLater;
    ++lines;
  });
  size.Y = lines - 1;
  while (emptyLater-- > 0 && size.Y > 0) --size.Y;
  return size;
}

void TZorOdudazEviv::SetSelectionAsText(const UnicodeString& Value) {
  const TGridRect sel = GetSelectionEx();
  const TFloatingFooter* ff = FFloatingFooter.get();
  Integer row = sel.Top, col = sel.Left, maxCol = sel.Left, maxRow = sel.Top;
  ForEachLine(Value, [&](std::wstring_view line, bool rest, bool more) {
    if (!rest)
      ForEachField(line, [&](std::wstring_view piece, bool) {
        if (col >= GetColCount()) SetColCount(col + 1);
        SetGridCell(col, row, DecodeField(piece));
        maxCol = std::max(maxCol, col);
        maxRow = std::max(maxRow, row);
        ++col;
      });
    if (!more) return;
    col = sel.Left;
    ++row;
    const Integer ll = ff->GetVisible() && ff->GetFooterStyle() == fsFixedLastRow ? GetRowCount() - 1 : GetRowCount();
    if (row >= ll) SetRowCount(GetRowCount() + 1);
  });
  TRect changed(RemapCol(sel.Left), sel.Top, RemapCol(maxCol), maxRow);
  CellsChanged(changed);
}

// The end of every paste: the import is done, the cells changed (when a
// smart paste filled a selection), the paste is reported with the pasted
// rectangle, and the footer recalculated.
static void FinishPaste(TZorOdudazEviv* G, const TGridRect& Done, const TGridRect* Changed) {
  G->ImportNotification(isImportDone, -1);
  if (Changed) {
    TRect r(Changed->Left, Changed->Top, Changed->Right, Changed->Bottom);
    G->CellsChanged(r);
  }
  G->DoClipboardPasteDone(Done);
  G->CellsLoaded();
}

void TZorOdudazEviv::PasteFromClipboard() {
  ImportNotification(isImportStart, -1);
  FPasteAll = true;
  Integer cols = 0, rows = 0;
  {
    auto failed = ScopeExit([this] { ImportNotification(isImportDone, -1); });
    PasteFunc(GetSaveStartCol(), GetSaveStartRow(), cols, rows);
    failed.Dismiss();
  }
  FinishPaste(this, FPasteBlock, nullptr);
}

void TZorOdudazEviv::PasteSelectionFromClipboard() {
  ImportNotification(isImportStart, -1);
  FPasteAll = false;
  Integer cols = 0, rows = 0;
  Integer n = 0;
  {
    auto failed = ScopeExit([this] { ImportNotification(isImportDone, -1); });
    CorrectSelection();
    const TGridRect s0 = GetSelectionEx();
    n = PasteFunc(GetOptions().Contains(goRowSelect) ? GetFixedCols() : s0.Left, s0.Top, cols, rows);
    failed.Dismiss();
  }
  const TGridRect block = FPasteBlock;
  if (!FNavigation->AllowSmartClipboard) return FinishPaste(this, block, nullptr);

  TGridRect sel = Normalized(GetSelectionEx());
  const Integer width = sel.Right - sel.Left + 1, height = sel.Bottom - sel.Top + 1;
  if (Int64(width) * height <= n) return FinishPaste(this, block, nullptr);

  const bool always = FNavigation->AllowClipboardAlways;
  auto editable = [this](Integer j, Integer k) { return IsEditable(RemapCol(j), k); };
  TUpdateScope lock(this);
  PasteStart();
  if (n == 1) {
    // One value into every selected cell.
    const Integer lc = RemapCol(sel.Left);
    UnicodeString v = GetCellEx(lc, sel.Top);
    bool state = false;
    if (GetCheckBoxState(lc, RealRowIndex(sel.Top), state)) v = state ? GetCheckTrue(lc, sel.Top) : GetCheckFalse(lc, sel.Top);
    TUndoGroup group(GetUndoRedo());
    for (Integer j = sel.Left; j <= sel.Right; ++j)
      for (Integer k = sel.Top; k <= sel.Bottom; ++k) {
        if (!always && !editable(j, k)) continue;
        const bool corner = j == sel.Left && k == sel.Top;
        UnicodeString cv = v;
        bool allow = true;
        if (!corner && OnClipboardBeforePasteCell) OnClipboardBeforePasteCell(this, j, k, cv, allow);
        if (allow) PasteInCell(j, k, cv);
        PasteNotify(FClipTopLeft, {j, k, j, k}, coCopy);
        if (allow && !corner && OnClipboardAfterPasteCell) OnClipboardAfterPasteCell(this, j, k, cv);
      }
  }
  PasteDone();

  const bool oneCol = width == 1, oneRow = height == 1;
  if (n > 1 && (oneCol || oneRow)) {
    const Integer lc = RemapCol(sel.Left);
    const UnicodeString s1 = GetCellEx(lc, sel.Top);
    const UnicodeString s2 = oneCol ? GetCellEx(lc, sel.Top + 1) : GetCellEx(RemapCol(sel.Left + 1), sel.Top);
    if (const std::optional<TSeries> series = TSeries::Of(this, s1, s2)) {
      // Column by column, each from top to bottom; a value past the last
      // date there is ends the series there.
      TUndoGroup group(GetUndoRedo());
      Integer i = 0;
      try {
        for (Integer j = sel.Left; j <= sel.Right; ++j)
          for (Integer k = sel.Top; k <= sel.Bottom; ++k, ++i) {
            if (!editable(j, k)) continue;
            UnicodeString v = series->Value(i);
            const bool corner = j == sel.Left && k == sel.Top;
            bool allow = true;
            if (!corner && OnClipboardBeforePasteCell) OnClipboardBeforePasteCell(this, j, k, v, allow);
            // A refused date is still reported as pasted, a refused number not.
            if (!allow && !series->IsDate()) continue;
            if (allow) PasteInCell(j, k, v);
            PasteNotify(FClipTopLeft, {j, k, j, k}, coCopy);
            if (allow && !corner && OnClipboardAfterPasteCell) OnClipboardAfterPasteCell(this, j, k, v);
          }
      } catch (const EConvertError&) {
      }
      return FinishPaste(this, sel, &sel);
    }
    // Neither: the pasted block repeats with period n.
    TUndoGroup group(GetUndoRedo());
    if (oneCol) {
      for (Integer k = sel.Top + n; k <= sel.Bottom; ++k) {
        if (!editable(sel.Left, k)) continue;
        UnicodeString v = GetCellEx(lc, k - n);
        bool allow = true;
        if (OnClipboardBeforePasteCell) OnClipboardBeforePasteCell(this, sel.Left, k, v, allow);
        if (!allow) continue;
        PasteInCell(sel.Left, k, v);
        if (OnClipboardAfterPasteCell) OnClipboardAfterPasteCell(this, sel.Left, k, v);
      }
      PasteNotify(TPoint(sel.Left, sel.Top), {sel.Left, sel.Top + n, sel.Left, sel.Bottom}, coCopy);
    } else {
      for (Integer k = sel.Left + n; k <= sel.Right; ++k) {
        if (!editable(k, sel.Top)) continue;
        UnicodeString v = GetCellEx(RemapCol(k - n), sel.Top);
        bool allow = true;
        if (OnClipboardBeforePasteCell) OnClipboardBeforePasteCell(this, k, sel.Top, v, allow);
        if (!allow) continue;
        PasteInCell(k, sel.Top, v);
        if (OnClipboardAfterPasteCell) OnClipboardAfterPasteCell(this, k, sel.Top, v);
      }
      PasteNotify(TPoint(sel.Left, sel.Top), {sel.Left + n, sel.Top, sel.Right, sel.Bottom}, coCopy);
    }
  }

  // A one-line block pasted again into every selected row, a one-column
  // block into every selected column.
  if (width > 1 && height > 1 && (rows == 1 || cols == 1)) {
    const TGridRect saved = GetSelectionEx();
    if (rows == 1)
      for (Integer r = sel.Top + 1; r <= sel.Bottom; ++r) {
        SetRowEx(r);
        PasteFunc(sel.Left, r, cols, rows);
      }
    else
      for (Integer c = sel.Left + 1; c <= sel.Right; ++c) {
        SetColEx(c);
        PasteFunc(c, sel.Top, cols, rows);
      }
    SetSelectionEx(saved);
  }
  FinishPaste(this, sel, &sel);
}
