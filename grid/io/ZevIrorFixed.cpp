// Plain text with columns at fixed character positions: the column-aligned
// text report, and fixed-width record files written by widths and read by
// start positions.
#include <vector>

#include "grid/io/Exchange_p.h"
#include "grid/model/GridLists.h"
#include "vcl/Controls.h"
#include "vcl/Forms.h"

using namespace GridExchange;

namespace {

// Brings Text to Width characters: cut when longer, padded with blanks.
UnicodeString Fit(const UnicodeString& Text, Integer Width) {
  if (Width <= 0) return UnicodeString();
  if (Integer(Text.size()) >= Width) return Text.substr(0, size_t(Width));
  return Text + UnicodeString(size_t(Width - Integer(Text.size())), L' ');
}

// The text before the first line break.
UnicodeString FirstLine(const UnicodeString& s) { return s.substr(0, s.find_first_of(L"\r\n")); }

// A text aligned in a column of Width characters as the cell shows it:
// right-aligned and centred texts get blanks in front (and behind) until
// they fill it; left-aligned text is left as it is.
UnicodeString Align(UnicodeString t, Integer Width, TAlignment Alignment) {
  switch (Alignment) {
    case taRightJustify:
      if (Integer(t.size()) < Width) t.insert(0, size_t(Width - Integer(t.size())), L' ');
      break;
    case taCenter:
      while (Integer(t.size()) < Width) {
        t.insert(0, 1, L' ');
        if (Integer(t.size()) < Width) t += L' ';
      }
      break;
    default:
      break;
  }
  return t;
}

// The lines of a text separated by CR LF.
std::vector<UnicodeString> LinesOf(const UnicodeString& s) {
  std::vector<UnicodeString> lines;
  size_t start = 0;
  for (;;) {
    const size_t p = s.find(L"\r\n", start);
    lines.push_back(s.substr(start, p == UnicodeString::npos ? UnicodeString::npos : p - start));
    if (p == UnicodeString::npos) break;
    start = p + 2;
  }
  return lines;
}

}  // namespace

void TZorOdudazEviv::SaveToASCII(const UnicodeString& FileName, bool Unicode) { SaveToASCIIInt(FileName, false, Unicode); }

void TZorOdudazEviv::AppendToASCII(const UnicodeString& FileName, bool Unicode) { SaveToASCIIInt(FileName, true, Unicode); }

void TZorOdudazEviv::SaveToASCIIInt(const UnicodeString& FileName, bool AppendFile, bool Unicode) {
  auto valuesBeforeEdit = OutputBeforeEdit();
  const TCursor oldCursor = Screen->GetCursor();
  Screen->SetCursor(crHourGlass);
  auto cursor = ScopeExit([&] { Screen->SetCursor(oldCursor); });
  TStringList lines;
  if (AppendFile && FileExists(FileName)) lines.LoadFromFile(FileName);
  const Integer h = HiddenExtension(this);
  const Integer firstCol = SaveFixedCells || SaveFixedCols ? 0 : TStringGrid::GetFixedCols();
  const Integer firstRow = SaveFixedCells || SaveFixedRows ? 0 : TStringGrid::GetFixedRows();
  // Widths in characters, by storage column, as wide as they come.
  std::vector<Integer> width(size_t(std::max(0, GetAllColCount())), 0);
  auto widthOf = [&](Integer k) -> Integer& {
    if (k >= Integer(width.size())) width.resize(size_t(k) + 1, 0);
    return width[size_t(std::max(0, k))];
  };
  const Integer cols = GetColCount();
  SetColCount(cols + h);
  // The file is written with the lines made so far also when a row fails.
  auto finish = [&] {
    SetColCount(cols);
    ExportNotification(esExportDone, -1);
    lines.SaveToFile(FileName, Unicode ? Encoding : TEncoding::ANSI());
  };
  try {
    for (Integer c = firstCol; c < GetColCount(); ++c) {
      const Integer k = SavedColumn(this, c);
      widthOf(k) = MaxCharsInCol(k);
    }
    ExportNotification(esExportStart, firstRow);
    std::vector<UnicodeString> more;
    for (Integer r = firstRow; r < GetRowCount(); ++r) {
      ExportNotification(esExportNextRow, r);
      UnicodeString line;
      Integer start = 0;  // the column's first character in the report line
      for (Integer c = firstCol; c < GetColCount(); ++c) {
        const Integer k = SavedColumn(this, c);
        const Integer w = widthOf(k);
        const TAlignment align = GetCellAlignment(k, r);
        const UnicodeString t = SaveCell(k, r);
        UnicodeString first = t;
        const size_t crlf = t.find(L"\r\n");
        if (crlf != UnicodeString::npos) {
          const std::vector<UnicodeString> parts = LinesOf(t);
          first = parts[0];
          if (Multilinecells)
            for (size_t i = 1; i < parts.size(); ++i) {
              if (more.size() < i) more.resize(i);
              UnicodeString& m = more[i - 1];
              if (Integer(m.size()) < start) m.append(size_t(start - Integer(m.size())), L' ');
              m += Align(parts[i], w, align);
            }
        }
        first = Align(first, w, align);
        line += first;
        if (w - Integer(first.size()) + 1 >= 1) line.append(size_t(w - Integer(first.size()) + 1), L' ');
        start += w + 1;
      }
      lines.Add(line);
      for (const auto& m : more) lines.Add(m);
      more.clear();
    }
  } catch (...) {
    finish();
    throw;
  }
  finish();
}

void TZorOdudazEviv::SaveToFixed(const UnicodeString& FileName, TIntList* positions) {
  auto valuesBeforeEdit = OutputBeforeEdit();
  TextFile f;
  CreateTextFile(f, FileName);
  // The column count and the file are restored and closed also on failure.
  auto close = ScopeExit([&] { CloseFile(f); });
  const Integer cols = GetColCount();
  if (SaveHiddenCells) SetColCount(cols + NumHiddenColumns());
  auto restore = ScopeExit([&] { SetColCount(cols); });
  const Integer c0 = GetSaveStartCol(), c1 = GetSaveEndCol();
  for (Integer c = c0; c <= c1; ++c)
    if (positions->GetCount() <= c - c0) positions->Add(MaxCharsInCol(SavedColumn(this, c)) + 1);
  TExportScope notes(this, GetSaveStartRow());
  for (Integer r = GetSaveStartRow(); r <= GetSaveEndRow(); ++r) {
    notes.Row(r);
    UnicodeString record;
    // A record is one line: a cell gives its first line (a line break would
    // split the record and move every row after it).
    for (Integer c = c0; c <= c1; ++c)
      record += Fit(FirstLine(SaveCell(SavedColumn(this, c), r)), positions->GetInteger(c - c0));
    Writeln(f, record);
  }
  notes.Done();
}

void TZorOdudazEviv::LoadFromFixed(const UnicodeString& FileName, TIntList* positions, Integer MaxRows, bool DoTrim) {
  EndEditByProgram();
  TextFile f;
  try {
    AssignFile(f, FileName);
    Reset(f);
  } catch (const EInOutError&) {
    throw EZevIrorError(L"File " + FileName + L" not found");
  }
  {
    auto close = ScopeExit([&] { CloseFile(f); });
    // Fewer than two positions describe no field.
    if (positions->GetCount() < 2) return;
    BeginReplacingRecords();
    SetColCount(TStringGrid::GetFixedCols() + positions->GetCount() - 1);
    positions->Sort([](Integer a, Integer b) { return a > b ? 1 : a < b ? -1 : 0; });
    Integer r = GetSaveStartRow(), n = 1;
    TUpdateScope lock(this);
    UnicodeString s;
    while (!Eof(f)) {
      Readln(f, s);
      Integer c = GetSaveStartCol();
      for (Integer k = 1; k < positions->GetCount(); ++k) {
        const Integer from = positions->GetInteger(k - 1), len = positions->GetInteger(k) - from;
        const UnicodeString field = Copy(s, from, len);
        LoadCell(c, r, DoTrim ? Trim(field) : field);
        ++c;
      }
      ++r;
      ++n;
      if (MaxRows != -1 && n > MaxRows) break;
      if (GetRowCount() <= r && !Eof(f)) SetRowCount(r + 1);
    }
    // The grid holds the lines read and no row after them, as a CSV load
    // leaves it; a file without a line changes nothing.
    if (n > 1) SetRowCount(r + GetFixedFooters());
  }
  ImportDone(this);
}
