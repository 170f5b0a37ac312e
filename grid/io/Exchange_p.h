// What the grid's file readers and writers share: a stream's lines as they
// are decoded, progress reports, the limits a file may set, lenient numbers,
// and the storage column of a saved column. Internal to grid/io.
#pragma once

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "grid/model/ZevIror.h"
#include "vcl/Math.h"
#include "vcl/SysUtils.h"

namespace GridExchange {

// The largest grid a file may ask for: more columns than any spreadsheet
// has, and rows far beyond what a grid holds in practice. A reader refuses a
// header above them before it changes the grid.
constexpr Integer kMaxFileCols = 65536;
constexpr Integer kMaxFileRows = 1 << 22;

inline bool SizeAllowed(Integer Cols, Integer Rows) {
  return Cols >= 0 && Rows >= 0 && Cols <= kMaxFileCols && Rows <= kMaxFileRows;
}

// The largest size in pixels a file may set: sums over many columns stay
// far from overflowing.
constexpr Integer kMaxPixelSize = 32767;

// A column width or row height read from a file, in pixels: -1 (hidden) to
// kMaxPixelSize.
inline Integer PixelSize(Integer v) { return std::clamp(v, -1, kMaxPixelSize); }

// OnFileProgress in whole percent, fired only when the value changes. Rows
// are counted from the start of the range, so the value stays in 0..100
// whatever the range's first row.
class TProgress {
 public:
  explicit TProgress(TZorOdudazEviv* Grid) : FGrid(Grid) {}
  // Item Index (0-based) of Count items: Round(Index / Max(1, Count - 1) * 100).
  void Step(Integer Index, Integer Count) {
    if (!FGrid->OnFileProgress) return;
    Percent(Integer(Round(double(Index) / double(std::max(1, Count - 1)) * 100.0)));
  }
  void Percent(Integer p) {
    if (!FGrid->OnFileProgress) return;
    p = std::clamp(p, 0, 100);
    if (p == FLast) return;
    FLast = p;
    FGrid->OnFileProgress(FGrid, SmallInt(p));
  }

 private:
  TZorOdudazEviv* FGrid;
  Integer FLast = -1;
};

// The run-time library's integer conversion without its error: the value of
// what was read before the first character that does not belong to the
// number; 0 for an empty text.
inline Integer LenientInt(const UnicodeString& s) {
  Integer v = 0, code = 0;
  Val(s, v, code);
  return v;
}

// The storage column of saved column c: as it comes when hidden cells are
// saved, else the real column of the display column.
inline Integer SavedColumn(TZorOdudazEviv* Grid, Integer c) {
  return Grid->SaveHiddenCells ? c : Grid->RemapCol(c);
}

// The width of saved column c: of the storage column when AllColumns (the
// hidden columns are saved too), else of the shown column.
inline Integer SavedColumnWidth(TZorOdudazEviv* Grid, Integer c, bool AllColumns) {
  return AllColumns ? Grid->GetAllColWidths(c) : Grid->GetColWidths(c);
}

// The count of hidden columns an export adds after the save range.
inline Integer HiddenExtension(TZorOdudazEviv* Grid) { return Grid->SaveHiddenCells ? Grid->NumHiddenColumns() : 0; }

// The export notifications of one export: start, one per row, done.
class TExportScope {
 public:
  TExportScope(TZorOdudazEviv* Grid, Integer FirstRow) : FGrid(Grid) {
    FGrid->ExportNotification(esExportStart, FirstRow);
  }
  void Row(Integer ARow) { FGrid->ExportNotification(esExportNextRow, ARow); }
  void Done() { FGrid->ExportNotification(esExportDone, -1); }

 private:
  TZorOdudazEviv* FGrid;
};

// The grid's update lock for the time of a scope.
class TUpdateScope {
 public:
  explicit TUpdateScope(TZorOdudazEviv* Grid) : FGrid(Grid) { FGrid->BeginUpdate(); }
  ~TUpdateScope() { FGrid->EndUpdate(); }
  TUpdateScope(const TUpdateScope&) = delete;
  TUpdateScope& operator=(const TUpdateScope&) = delete;

 private:
  TZorOdudazEviv* FGrid;
};

// Where a piece of N bytes of text in Encoding may be cut so that no
// character is split: N for code pages of one byte per character, an even
// count for UTF-16, before a UTF-8 sequence the piece does not hold whole;
// 0 for the encodings (double-byte code pages) whose pieces are not cut.
inline size_t TextCut(TEncoding* Encoding, const Byte* Bytes, size_t N) {
  const UINT cp = Encoding->GetCodePage();
  if (cp == 1200 || cp == 1201) return N & ~size_t(1);
  if (cp == CP_UTF8) {
    // The last lead byte among the last four, and the length it announces.
    for (size_t back = 1; back <= std::min<size_t>(4, N); ++back) {
      const Byte b = Bytes[N - back];
      if ((b & 0xC0) == 0x80) continue;  // a continuation byte
      const size_t len = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
      return back < len ? N - back : N;
    }
    return N;
  }
  CPINFO info{};
  return GetCPInfo(cp, &info) && info.MaxCharSize == 1 ? N : 0;
}

// The lines of a stream's text from its position to its end, ended by CR LF,
// LF or CR (as a string list splits them); a last line without an end
// counts, an empty text has none. The text is in Encoding when given (its
// byte-order mark skipped when present), else by the byte-order mark (UTF-8,
// UTF-16), else in the ANSI code page. It is read and decoded a piece at a
// time into one buffer that holds only the lines not yet taken: neither the
// file's bytes nor its whole text are ever held (fresh memory is what a large
// read costs most). Double-byte code pages, whose pieces cannot be cut safely,
// are decoded whole.
class TStreamLines {
 public:
  TStreamLines(TStream* Stream, TEncoding* Encoding) : FStream(Stream), FEncoding(Encoding) {
    const Int64 size = Stream->GetSize() - Stream->GetPosition();
    FLeft = std::max<Int64>(size, 0);
    FTotal = FLeft;
    FBuf.resize(static_cast<size_t>(std::min<Int64>(FLeft, Int64(kPiece))));
    Fill(0);
    FFrom = size_t(TEncoding::GetBufferEncoding(FBuf.data(), FHeld, FEncoding));
    if (FLeft > 0 && TextCut(FEncoding, FBuf.data(), FHeld) == 0) {
      FBuf.resize(FHeld + static_cast<size_t>(FLeft));
      Fill(FHeld);
    }
    Decode();
    // The lines of the first piece, scaled to the whole text.
    size_t lines = 0;
    for (size_t i = 0; i < FText.size(); ++i)
      lines += FText[i] == L'\n' || (FText[i] == L'\r' && (i + 1 == FText.size() || FText[i + 1] != L'\n'));
    if (!FText.empty() && FText.back() != L'\n' && FText.back() != L'\r') ++lines;
    const double read = double(FTotal - FLeft);
    FEstimate = Integer(std::min(double(kMostLinesEstimated), read > 0 ? double(lines) * double(FTotal) / read : 0.0));
  }

  // How many lines the text holds as far as its first piece tells: their
  // count when the text fitted in one piece, else scaled by the size, at most
  // kMostLinesEstimated.
  Integer LineEstimate() const { return FEstimate; }

  // The encoding the text is read in (the one given, or the one its
  // byte-order mark or its absence chose).
  TEncoding* Encoding() const { return FEncoding; }

  // The next line, valid until the next call; false after the last.
  bool Next(std::wstring_view& Line) {
    for (;;) {
      const wchar_t* p = FText.data() + FPos;
      const wchar_t* end = FText.data() + FText.size();
      const wchar_t* e = p;
      while (e != end && *e != L'\r' && *e != L'\n') ++e;
      // A CR at the end of what is decoded may be the first half of CR LF.
      const bool more = FLeft > 0 || FFrom < FHeld;
      if (e != end && !(more && *e == L'\r' && e + 1 == end)) {
        Line = std::wstring_view(p, size_t(e - p));
        size_t at = size_t(e - FText.data());
        if (FText[at] == L'\r') ++at;
        if (at < FText.size() && FText[at] == L'\n') ++at;
        Take(at);
        return true;
      }
      if (!more) {
        if (p == end) return false;
        Line = std::wstring_view(p, size_t(end - p));
        Take(FText.size());
        return true;
      }
      // Room for the next piece: the lines taken go.
      FText.erase(0, FPos);
      FPos = 0;
      std::copy(FBuf.begin() + std::ptrdiff_t(FFrom), FBuf.begin() + std::ptrdiff_t(FHeld), FBuf.begin());
      FHeld -= FFrom;
      FFrom = 0;
      Fill(FHeld);
      Decode();
    }
  }

  // How much of the text the lines taken so far cover, 0..1; 1 at the end.
  double Fraction() {
    if (FTotal == 0 || (FLeft == 0 && FFrom == FHeld && FPos == FText.size())) return 1.0;
    // The units still to come, at the rate the bytes read so far gave.
    const double read = double(FTotal - FLeft) - double(FHeld - FFrom);
    const double units = double(FTaken + (FText.size() - FPos));
    const double total = read > 0 ? units * double(FTotal) / read : 1.0;
    // The estimate of the whole changes with each piece: never step back.
    FShown = std::max(FShown, std::min(1.0, double(FTaken) / std::max(1.0, total)));
    return FShown;
  }

 private:
  static constexpr size_t kPiece = size_t(1) << 18;
  static constexpr Integer kMostLinesEstimated = 1 << 20;

  // Reads what fits into the piece's room after At bytes held.
  void Fill(size_t At) {
    const size_t more = size_t(std::min<Int64>(FLeft, Int64(FBuf.size() - At)));
    if (more) FStream->ReadBuffer(FBuf.data() + At, Integer(more));
    FHeld = At + more;
    FLeft -= Int64(more);
  }

  // Decodes the bytes held up to the last whole character; at the end, all.
  void Decode() {
    const size_t cut = FLeft > 0 ? std::max(FFrom, TextCut(FEncoding, FBuf.data(), FHeld)) : FHeld;
    FEncoding->AppendString(FBuf.data() + FFrom, cut - FFrom, FText);
    FFrom = cut;
  }

  void Take(size_t At) {
    FTaken += At - FPos;
    FPos = At;
  }

  TStream* FStream;
  TEncoding* FEncoding;
  TBytes FBuf;
  size_t FFrom = 0, FHeld = 0;  // the bytes not decoded yet: FBuf[FFrom, FHeld)
  Int64 FLeft = 0, FTotal = 0;  // bytes of the stream not read yet; in all
  UnicodeString FText;          // decoded text; the lines not taken start at FPos
  size_t FPos = 0, FTaken = 0;
  Integer FEstimate = 0;
  double FShown = 0;
};

// Every line break of a cell's text as CR LF: a lone CR or LF, at which a
// line reader splits just as at CR LF, becomes CR LF too, so that the
// writers' rules for line breaks cover it. Answers whether the text holds a
// line break at all.
inline bool BreaksToCRLF(UnicodeString& Text) {
  size_t lone = 0;
  bool any = false;
  for (size_t i = 0; i < Text.size(); ++i) {
    if (Text[i] == L'\r' && i + 1 < Text.size() && Text[i + 1] == L'\n') {
      any = true;
      ++i;
    } else if (Text[i] == L'\r' || Text[i] == L'\n') {
      any = true;
      ++lone;
    }
  }
  if (lone == 0) return any;
  UnicodeString s;
  s.reserve(Text.size() + lone);
  for (size_t i = 0; i < Text.size(); ++i) {
    const wchar_t ch = Text[i];
    if (ch == L'\r' || ch == L'\n') {
      s += L"\r\n";
      if (ch == L'\r' && i + 1 < Text.size() && Text[i + 1] == L'\n') ++i;
    } else {
      s += ch;
    }
  }
  Text = std::move(s);
  return true;
}

// Writes Text to a new file: the encoding's byte-order mark, then the text.
inline void WriteText(const UnicodeString& FileName, const UnicodeString& Text, TEncoding* Encoding) {
  TFileStream f(FileName, fmCreate);
  const TBytes pre = Encoding->GetPreamble();
  if (!pre.empty()) f.WriteBuffer(pre.data(), Integer(pre.size()));
  const TBytes bytes = Encoding->GetBytes(Text);
  if (!bytes.empty()) f.WriteBuffer(bytes.data(), Integer(bytes.size()));
}

// Opens a text file for writing; a file that cannot be made raises the
// exporters' "Cannot Create file" error.
inline void CreateTextFile(TextFile& f, const UnicodeString& FileName) {
  try {
    AssignFile(f, FileName);
    Rewrite(f);
  } catch (const EInOutError&) {
    throw EZevIrorError(L"Cannot Create file " + FileName);
  }
}

// The header of a cell stream (clipboard or drag block): the size of its
// rectangle as far as its width and height lists describe it, and the
// window of the grid that wrote it. Reads from the stream's position.
struct TCellBlockHeader {
  Integer ColCount = 0, RowCount = 0;
  Integer ID = 0;
};
TCellBlockHeader ReadCellBlockHeader(TStream* Stream);

// Whether the grid takes a paste (of text or of its cell format), and so a
// drop of text: it is editing, or allows pasting without.
bool PasteAllowed(TZorOdudazEviv* Grid);

// Cells changed over the whole grid, then loaded: the end of every import.
inline void ImportDone(TZorOdudazEviv* Grid) {
  TRect r(0, 0, Grid->GetColCount(), Grid->GetRowCount());
  Grid->CellsChanged(r);
  Grid->CellsLoaded();
}

// Whether the binary cell stream writes and reads cell properties and
// graphics through their record plans (the default) or through the
// component writer and reader alone: a seam for the tests that hold the two
// ways to the same bytes and the same cells.
extern bool RecordPlans;

}  // namespace GridExchange
