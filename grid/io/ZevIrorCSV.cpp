// Delimiter-separated text: export with the grid's quoting rules and the two
// forms of line breaks inside a cell, import with delimiter detection,
// quoted fields and fields spread over several lines.
#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

#include "grid/io/Exchange_p.h"
#include "grid/model/GridSettings.h"
#include "render/ZezOdorText.h"

using namespace GridExchange;

namespace {

// The candidates of the delimiter detection, in the order they win ties.
constexpr wchar_t kCandidates[] = {L',', L';', L'#', L'\t', L'|', L'@', L'*', L'-', L'+', L'&'};

// The delimiter of the first two lines: the candidate found equally often
// outside quotes in both, else equally often at all, else the one most
// frequent in either; #0 when no candidate occurs.
wchar_t DetectDelimiter(const UnicodeString& l1, const UnicodeString& l2) {
  wchar_t found = 0;
  int best = 0;
  for (wchar_t c : kCandidates) {
    const int n1 = ZezOdor::NumDelim(c, l1), n2 = ZezOdor::NumDelim(c, l2);
    if (n1 == n2 && n1 > best) found = c, best = n1;
  }
  if (best == 0)
    for (wchar_t c : kCandidates) {
      const int n1 = ZezOdor::NumChar(c, l1), n2 = ZezOdor::NumChar(c, l2);
      if (n1 == n2 && n1 > best) found = c, best = n1;
    }
  if (best == 0)
    for (wchar_t c : kCandidates) {
      const int n = std::max(ZezOdor::NumChar(c, l1), ZezOdor::NumChar(c, l2));
      if (n > best) found = c, best = n;
    }
  return found;
}

// The closing quote of a field whose opening quote is just before From: the
// end of the first run of quotes of odd length, or a quote that ends the
// line. Answers its index, or npos.
size_t ClosingQuote(std::wstring_view s, size_t From) {
  size_t i = From;
  while (i < s.size()) {
    if (s[i] != L'"') {
      ++i;
      continue;
    }
    size_t j = i;
    while (j < s.size() && s[j] == L'"') ++j;
    if ((j - i) % 2 == 1) return j - 1;
    i = j;
  }
  if (s.size() > From && s.back() == L'"') return s.size() - 1;
  return std::wstring_view::npos;
}

int Quotes(std::wstring_view s) { return int(std::count(s.begin(), s.end(), L'"')); }

// The records of an import: the lines of the text, with the physical lines
// of quoted fields that hold line breaks joined when asked: while a line has
// an odd number of quotes the next line belongs to it, up to the last line,
// so that a field that ends on the last line is whole too.
class TCSVRecords {
 public:
  TCSVRecords(TStreamLines& Lines, bool Join) : FLines(Lines), FJoin(Join) {}

  // The next record, valid until the next call; false after the last.
  bool Next(std::wstring_view& Record) {
    if (!FLines.Next(Record)) return false;
    if (!FJoin) return true;
    int quotes = Quotes(Record);
    if (quotes % 2 == 0) return true;
    FJoined.assign(Record);
    std::wstring_view next;
    while (quotes % 2 == 1 && FLines.Next(next)) {
      quotes += Quotes(next);
      FJoined += L"\r\n";
      FJoined += next;
    }
    Record = FJoined;
    return true;
  }

 private:
  TStreamLines& FLines;
  bool FJoin;
  UnicodeString FJoined;
};

// The reader's state for one import: where fields go and how they decode.
struct TCSVReader {
  TZorOdudazEviv* Grid;
  wchar_t Delim;
  bool Java;
  Integer Hidden;
  // The field being read, one buffer for every field of the import: a field
  // costs no allocation of its own, only its cell's copy.
  UnicodeString Field;

  void Decode(UnicodeString& f) const {
    if (Java) {
      if (f.find(L'~') != UnicodeString::npos || f == L"^") ZezOdor::JavaToLineFeeds(f);
    } else if (f.find(wchar_t(11)) != UnicodeString::npos) {
      ZezOdor::CSVToLineFeeds(f);
    }
  }

  void Store(Integer c, Integer row) {
    Decode(Field);
    Grid->LoadCell(c, row, Field);
    // The cell is stored before the count grows: the storage keeps a text
    // beyond the counts.
    if (Grid->GetColCount() + Hidden < c + 1) Grid->SetColCount(c + 1 - Hidden);
  }

  // One record: fields up to each delimiter, then the rest as the last.
  // Positions are kept as indexes into the line; b is where the unread part
  // starts, p the delimiter that ends the current field.
  void Line(std::wstring_view v, Integer c, Integer row) {
    const Int64 n = Int64(v.size());
    auto next = [&](Int64 from) -> Int64 {
      if (!Delim || from >= n) return -1;
      const size_t f = v.find(Delim, size_t(from));
      return f == std::wstring_view::npos ? -1 : Int64(f);
    };
    auto skipBlanks = [&](Int64 b) {
      while (b < n && v[size_t(b)] == L' ' && n - b > 1) ++b;
      return b;
    };
    Int64 b = 0;
    for (Int64 p = next(0); p >= 0; p = next(b)) {
      b = skipBlanks(b);
      Field.clear();
      if (b < n && v[size_t(b)] == L'"') {
        ++b;
        const size_t q = ClosingQuote(v, size_t(b));
        // Without a closing quote the field is empty and the line goes on
        // after the delimiter.
        if (q != std::wstring_view::npos) {
          Field = ZezOdor::DoubleToSingleChar(L'"', UnicodeString(v.substr(size_t(b), q - size_t(b))));
          const Int64 rel = p - b;
          b = Int64(q) + 1;
          // The delimiter after the closing quote; without one the old
          // distance counts from here.
          const Int64 np = next(b);
          p = np >= 0 ? np : b + rel;
        }
      } else if (p > b) {
        Field.assign(v.data() + b, size_t(p - b));
      }
      Store(c, row);
      b = std::min(n, std::max(b, p + 1));
      ++c;
    }
    if (b >= n) return;
    b = skipBlanks(b);
    std::wstring_view last = v.substr(size_t(b));
    if (last.front() == L'"') {
      last.remove_prefix(1);
      if (!last.empty() && last.back() == L'"') last.remove_suffix(1);
      Field = ZezOdor::DoubleToSingleChar(L'"', UnicodeString(last));
    } else {
      Field.assign(last);
    }
    Store(c, row);
  }
};

// The import of a text into the grid, record by record as it is decoded.
void ReadText(TZorOdudazEviv* g, TStreamLines& lines, bool insertmode, Integer MaxRows) {
  const Integer c0 = g->GetSaveStartCol(), r0 = g->GetSaveStartRow();
  const Integer estimate = lines.LineEstimate();
  TCSVRecords records(lines, g->CSVMultilineCellImport);
  // The first two records decide the delimiter; they are kept until read.
  UnicodeString ahead[2];
  Integer held = 0;
  for (std::wstring_view v; held < 2 && records.Next(v); ++held) ahead[held] = UnicodeString(v);
  if (held == 0) throw Exception(L"File is empty");
  if (!insertmode) g->BeginReplacingRecords();
  // The delimiter detected is for this import only, also when it fails.
  auto delimiter = SetForScope(g->Delimiter, g->Delimiter);
  TUpdateScope lock(g);

  Integer row = r0;
  std::unique_ptr<TStringList> footer;
  if (insertmode) {
    row = g->GetRowCount();
    if (g->GetFloatingFooter()->GetVisible() && row > 0) {
      footer = std::make_unique<TStringList>();
      footer->Assign(g->GetRows(row - 1));
      g->NilRow(row - 1);
      row = row - 1;
    }
  }

  if (g->Delimiter == 0) g->Delimiter = DetectDelimiter(ahead[0], ahead[1]);

  TProgress progress(g);
  // Room for every line at once, as far as the start of the text tells: the
  // rows' storage grows once, not a thousand rows at a time (the count is set
  // to the rows read at the end).
  if (insertmode)
    g->SetRowCount(estimate + g->GetRowCount());
  else
    g->SetRowCount(r0 + estimate + g->GetFixedFooters());

  TCSVReader reader{g, g->Delimiter, g->JavaCSV, HiddenExtension(g), {}};
  Integer read = 0;
  const Integer first = g->LoadFirstRow ? 0 : 1;
  UnicodeString oem;
  std::wstring_view line;
  for (Integer i = 0; MaxRows <= 0 || read < MaxRows; ++i) {
    if (i < held)
      line = ahead[i];
    else if (!records.Next(line))
      break;
    if (i < first) continue;
    if (g->OemConvert) {
      oem = UnicodeString(line);
      ZezOdor::OemToString(oem);
      line = oem;
    }
    if (row >= g->GetRowCount() - g->GetFixedFooters()) g->SetRowCount(row + std::max(1000, row / 2));
    reader.Line(line, c0, row);
    ++row;
    ++read;
    if (g->OnFileProgress) progress.Percent(Integer(Round(lines.Fraction() * 100.0)));
  }

  g->SetRowCount(row + g->GetFixedFooters());
  g->FMaxRowCount = g->GetRowCount();
  if (footer) g->GetRows(g->GetRowCount() - 1)->Assign(footer.get());
}

// An import of a text and the user's open edit. A load writes over the
// cells from the top: its caller ends the edit first, in its record (and
// the grouping ends once the text is known to hold a line). A batch
// appended after the last row takes no record out of the view: like AddRow,
// it leaves the editor open on its record and the grouping as it is.
void ImportText(TZorOdudazEviv* g, TStreamLines& lines, bool insertmode, Integer MaxRows) {
  ReadText(g, lines, insertmode, MaxRows);
  ImportDone(g);
}

}  // namespace

// ---- export -----------------------------------------------------------------------------------

void TZorOdudazEviv::SaveToCSV(const UnicodeString& FileName, bool Unicode) { OutputToCSV(FileName, false, Unicode); }

void TZorOdudazEviv::AppendToCSV(const UnicodeString& FileName, bool Unicode) { OutputToCSV(FileName, true, Unicode); }

void TZorOdudazEviv::OutputToCSV(const UnicodeString& FileName, bool appendmode, bool unicode) {
  auto valuesBeforeEdit = OutputBeforeEdit();
  const wchar_t d = Delimiter ? Delimiter : L',';
  const Integer h = HiddenExtension(this);
  // With appendmode the lines of an existing file come first.
  UnicodeString text;
  if (appendmode && FileExists(FileName)) {
    TStringList old;
    old.LoadFromFile(FileName);
    text = old.GetText();
  }
  const size_t before = text.size();
  const Integer c0 = GetSaveStartCol(), c1 = GetSaveEndCol() + h;
  const Integer r0 = GetSaveStartRow(), r1 = GetSaveEndRow();
  TExportScope notes(this, r0);
  TProgress progress(this);
  for (Integer r = r0; r <= r1; ++r) {
    notes.Row(r);
    // After the first row, room for all rows of its length.
    if (r == r0 + 1) text.reserve(before + (text.size() - before) * size_t(r1 - r0 + 1) * 5 / 4);
    for (Integer c = c0; c <= c1; ++c) {
      if (c > c0) text += d;
      UnicodeString t = SaveCell(SavedColumn(this, c), r);
      // One look at the text finds what the rules below ask about; most
      // cells hold none of it.
      bool hasQuote = false, hasDelim = false, hasBreak = false;
      for (wchar_t ch : t) {
        hasQuote |= ch == L'"';
        hasDelim |= ch == d;
        hasBreak |= ch == L'\r' || ch == L'\n';
      }
      // Any CR or LF would end the record where a reader splits lines: each
      // becomes a CR LF, which the forms below keep inside the field, and
      // reads back as CR LF.
      if (hasBreak) BreaksToCRLF(t);
      if (QuoteQuoteCells && hasQuote) t = ZezOdor::CSVQuotes(t);
      if (OemConvert) {
        ZezOdor::StringToOem(t);
        hasDelim = t.find(d) != UnicodeString::npos;
      }
      // The reader drops the blanks at the start of a field outside double
      // quotes: a cell that starts with one is enclosed, as one that holds
      // the delimiter is, so that it reads back whole.
      const bool leadingBlank = !t.empty() && t[0] == L' ';
      const bool enclose = hasDelim || leadingBlank;
      bool quoted = false;
      if ((AlwaysQuotes || (!hasDelim && hasQuote)) && QuoteQuoteCells) {
        t = L"\"" + t + L"\"";
        quoted = true;
      }
      if (t.empty()) {
        if (JavaCSV)
          t = L"^";
        else if (QuoteEmptyCells)
          t = L"\"\"";
      }
      if (enclose || hasBreak) {
        if (JavaCSV) {
          ZezOdor::LineFeedsToJava(t);
          // Enclosed in this form too, so that it reads back as one field.
          if (enclose && !quoted) t = L"\"" + t + L"\"";
        } else if (Multilinecells) {
          // A cell enclosed above for its quotes is not enclosed again: the
          // reader would take the doubled quote for an inner one.
          if (!quoted) t = L"\"" + t + L"\"";
        } else if (quoted) {
          ZezOdor::LineFeedsToCSVNQ(t);
        } else {
          ZezOdor::LineFeedsToCSV(t);
        }
      }
      text += t;
    }
    text += L"\r\n";
    progress.Step(r - r0, r1 - r0 + 1);
  }
  notes.Done();
  WriteText(FileName, text, unicode ? Encoding : TEncoding::ANSI());
}

// ---- import -----------------------------------------------------------------------------------

void TZorOdudazEviv::LoadFromCSV(const UnicodeString& FileName, Integer MaxRows) {
  InputFromCSV(FileName, false, MaxRows);
}

void TZorOdudazEviv::LoadFromCSV(const UnicodeString& FileName, TEncoding* AEncoding, Integer MaxRows) {
  TFileStream fs(FileName, fmOpenRead | fmShareDenyNone);
  TStreamLines lines(&fs, AEncoding);
  EndEditByProgram();
  ImportText(this, lines, false, MaxRows);
}

void TZorOdudazEviv::InsertFromCSV(const UnicodeString& FileName, Integer MaxRows) {
  InputFromCSV(FileName, true, MaxRows);
}

void TZorOdudazEviv::LoadFromCSVStream(TStream* AStream, Integer MaxRows) { InputFromCSVStream(AStream, false, MaxRows); }

void TZorOdudazEviv::InputFromCSV(const UnicodeString& FileName, bool insertmode, Integer MaxRows) {
  TFileStream fs(FileName, fmOpenRead | fmShareDenyNone);
  if (fs.GetSize() == 0) return;
  InputFromCSVStream(&fs, insertmode, MaxRows);
}

void TZorOdudazEviv::InputFromCSVStream(TStream* AStream, bool insertmode, Integer MaxRows) {
  TStreamLines lines(AStream, nullptr);
  if (!insertmode) EndEditByProgram();
  ImportText(this, lines, insertmode, MaxRows);
}
