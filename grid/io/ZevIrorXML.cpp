// XML export and import of the grid's cells (a list element of record
// elements of field elements), and JSON export.
#include <functional>
#include <memory>
#include <string_view>
#include <utility>

#include "grid/io/Exchange_p.h"
#include "grid/io/XmlTree_p.h"

using namespace GridExchange;

namespace {

// XML 1.0 cannot carry a control character other than TAB, LF and CR, not
// even as a character reference, and the platform's parser drops white
// space at the ends of a text (a text of white space alone too) however it
// is written. Such characters therefore go into the file as "&amp;#N;",
// which the parser hands on as the text "&#N;" and the reader turns back
// into character N. No file written before holds that text: every "&" of a
// cell was written as "$amp;".
bool XmlSpace(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n'; }
bool XmlCannotCarry(wchar_t c) { return c < 0x20 && !XmlSpace(c); }
const UnicodeString kAmp = L"$amp;";

UnicodeString CharRef(wchar_t c) { return L"&amp;#" + IntToStr(Integer(c)) + L";"; }

// The text of a cell's element: "&" as "$amp;", then ">", "<" and double
// quotes as their entities, the stored form readers of these files expect.
// White space at the ends and characters XML cannot carry as above, and the
// "$" of a "$amp;" the cell holds as text too, so that it reads back as it
// is. Line breaks inside the text are written as they are.
UnicodeString EscapeXML(const UnicodeString& s) {
  size_t first = 0, last = s.size();
  while (first < last && XmlSpace(s[first])) ++first;
  while (last > first && XmlSpace(s[last - 1])) --last;
  UnicodeString r;
  r.reserve(s.size() + 8);
  for (size_t i = 0; i < s.size(); ++i) {
    const wchar_t c = s[i];
    if (i < first || i >= last || XmlCannotCarry(c) || (c == L'$' && s.compare(i, kAmp.size(), kAmp) == 0))
      r += CharRef(c);
    else if (c == L'&')
      r += kAmp;
    else if (c == L'>')
      r += L"&gt;";
    else if (c == L'<')
      r += L"&lt;";
    else if (c == L'"')
      r += L"&quot;";
    else
      r += c;
  }
  return r;
}

// The character an escape at s[i] stands for, and the escape's length (0
// where none starts): "$amp;"; "&gt;", "&lt;" and "&quot;", which are left
// in the parser's text where a file escaped a text twice; and "&#N;" of an
// ASCII character N.
std::pair<wchar_t, size_t> EscapeAt(const UnicodeString& s, size_t i) {
  static const std::pair<std::wstring_view, wchar_t> kNamed[] = {
      {L"$amp;", L'&'}, {L"&gt;", L'>'}, {L"&lt;", L'<'}, {L"&quot;", L'"'}};
  for (const auto& [name, ch] : kNamed)
    if (s.compare(i, name.size(), name) == 0) return {ch, name.size()};
  if (s.compare(i, 2, L"&#") == 0) {
    size_t j = i + 2;
    unsigned v = 0;
    while (j < s.size() && j < i + 5 && s[j] >= L'0' && s[j] <= L'9') v = v * 10 + unsigned(s[j++] - L'0');
    if (j > i + 2 && j < s.size() && s[j] == L';' && v < 0x80) return {wchar_t(v), j + 1 - i};
  }
  return {0, 0};
}

// The reverse of EscapeXML on the text the parser gives, in one pass: what
// it puts in is not read again, so a cell that held "&lt;" reads back as
// "&lt;". Line breaks come back as CR LF, whatever the file had (the parser
// reads every one as LF).
UnicodeString UnescapeXML(const UnicodeString& s) {
  UnicodeString r;
  r.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    const auto [ch, length] = s[i] == L'$' || s[i] == L'&' ? EscapeAt(s, i) : std::pair<wchar_t, size_t>{0, 0};
    if (length) {
      r += ch;
      i += length;
    } else {
      r += s[i++];
    }
  }
  BreaksToCRLF(r);
  return r;
}

// JSON text of a cell: quotes, backslashes and control characters escaped,
// characters beyond 7-bit ASCII as \uXXXX, so the file holds plain ASCII.
UnicodeString EscapeJSON(const UnicodeString& s) {
  UnicodeString r;
  r.reserve(s.size());
  for (wchar_t c : s) {
    switch (c) {
      case L'"': r += L"\\\""; break;
      case L'\\': r += L"\\\\"; break;
      case L'\b': r += L"\\b"; break;
      case L'\f': r += L"\\f"; break;
      case L'\n': r += L"\\n"; break;
      case L'\r': r += L"\\r"; break;
      case L'\t': r += L"\\t"; break;
      default:
        if (c < 0x20 || c > 0x7E) {
          wchar_t buf[8];
          swprintf(buf, 8, L"\\u%04x", unsigned(c));
          r += buf;
        } else {
          r += c;
        }
    }
  }
  return r;
}

}  // namespace

void TZorOdudazEviv::SaveToXML(const UnicodeString& FileName, const UnicodeString& ListDescr,
                               const UnicodeString& RecordDescr, TStrings* FieldDescr, bool ExportEmptyCells) {
  auto valuesBeforeEdit = OutputBeforeEdit();
  // Written in UTF-8 when the declaration names it, so that it tells the
  // truth; else in the ANSI code page, whatever it declares.
  const bool utf8 = SameText(XMLEncoding, L"UTF-8") || SameText(XMLEncoding, L"UTF8");
  TextFile f;
  std::unique_ptr<TFileStream> u8;
  UnicodeString u8Text;
  if (utf8) {
    try {
      u8 = std::make_unique<TFileStream>(FileName, fmCreate);
    } catch (const EFCreateError&) {
      throw EZevIrorError(L"Cannot Create file " + FileName);
    }
  } else {
    CreateTextFile(f, FileName);
  }
  auto close = ScopeExit([&] {
    if (!u8) CloseFile(f);
  });
  auto line = [&](const UnicodeString& s) {
    if (!u8) return Writeln(f, s);
    u8Text += s;
    u8Text += L"\r\n";
  };
  line(L"<?xml version=\"1.0\" encoding=\"" + XMLEncoding + L"\"?>");
  line(L"<" + ListDescr + L">");
  const Integer c0 = GetSaveStartCol(), c1 = GetSaveEndCol() + HiddenExtension(this);
  const Integer r0 = GetSaveStartRow(), r1 = GetSaveEndRow();
  TExportScope notes(this, r0);
  TProgress progress(this);
  for (Integer r = r0; r <= r1; ++r) {
    notes.Row(r);
    line(L"<" + RecordDescr + L">");
    for (Integer c = c0; c <= c1; ++c) {
      // A covered cell of a merged block has its element too (with its own
      // text): the reader places elements in order.
      const Integer k = SavedColumn(this, c);
      UnicodeString t = SaveCell(k, r);
      if (t.empty() && !ExportEmptyCells) continue;
      if (t.empty() && QuoteEmptyCells) t = L"\"\"";
      const Integer i = k - c0;
      const UnicodeString tag =
          FieldDescr && i >= 0 && i < FieldDescr->GetCount() ? FieldDescr->Get(i) : L"FIELD" + IntToStr(i);
      line(L"<" + tag + L">" + EscapeXML(t) + L"</" + tag + L">");
    }
    line(L"</" + RecordDescr + L">");
    progress.Step(r - r0, r1 - r0 + 1);
  }
  line(L"</" + ListDescr + L">");
  if (u8) {
    const TBytes bytes = TEncoding::UTF8()->GetBytes(u8Text);
    if (!bytes.empty()) u8->WriteBuffer(bytes.data(), Integer(bytes.size()));
  }
  notes.Done();
}

void TZorOdudazEviv::LoadFromXML(const UnicodeString& FileName, bool LevelToRow, bool LoadFieldDescr) {
  EndEditByProgram();
  if (!FileExists(FileName)) throw Exception(L"XML file not found");
  const TXmlTreeNode root = LoadXmlTree(FileName);
  BeginReplacingRecords();

  const Integer Fc = GetSaveStartCol();
  const Integer Fr = (SaveFixedCells || SaveFixedRows) && !LoadFieldDescr ? 0 : TStringGrid::GetFixedRows();
  const bool header = SaveFixedCells || SaveFixedRows;
  Integer mc = Fc, mr = Fr, r = 0, c = 0, l = 1;
  // Rows never go above 0, also where the first record opens a row of its
  // own before any cell was stored. Nothing goes beyond the largest grid a
  // file may make.
  auto inRange = [&](Integer col, Integer row) {
    return col >= 0 && row >= 0 && col < kMaxFileCols && row < kMaxFileRows;
  };
  // The counts the grid would have if it grew by each cell stored; it grows
  // by half its rows at a time instead (a change of the row count costs
  // about what a row of cells does), and takes its final counts at the end.
  Integer cols = GetColCount(), rows = GetRowCount();
  auto grow = [&]() {
    const Integer col = c + Fc, row = std::max(r, 0) + Fr;
    if (!inRange(col, row)) return false;
    cols = std::max(cols, col + 1);
    rows = std::max(rows, row + 1);
    if (GetColCount() < cols) SetColCount(cols);
    if (GetRowCount() < rows) SetRowCount(std::min(std::max(rows, GetRowCount() + GetRowCount() / 2), kMaxFileRows));
    return true;
  };
  auto store = [&](const UnicodeString& v) {
    const Integer col = c + Fc, row = std::max(r, 0) + Fr;
    LoadCell(col, row, v);
    mc = std::max(mc, col);
    mr = std::max(mr, row);
  };
  std::function<void(const TXmlTreeNode&)> loadChildNodes = [&](const TXmlTreeNode& node) {
    bool rowAdded = false;
    const auto& attrs = node.Attributes;
    for (const auto& [name, value] : attrs) {
      if (grow()) {
        if (header && GetGridCell(c + Fc, 0).empty()) LoadCell(c + Fc, 0, name);
        store(UnescapeXML(value));
      }
      ++c;
    }
    if (LevelToRow && !attrs.empty()) {
      ++r;
      c = l;
      rowAdded = true;
    }
    const Integer count = Integer(node.Children.size());
    if (count > 1) {
      if (LevelToRow && !rowAdded) {
        ++r;
        c = 0;
      }
      ++l;
      for (const auto& kid : node.Children) loadChildNodes(kid);
    } else if (count == 1) {
      if (grow()) {
        if (header && LoadFieldDescr && GetGridCell(c + Fc, 0).empty()) LoadCell(c + Fc, 0, node.Name);
        UnicodeString v = UnescapeXML(TextOf(node));
        if (QuoteEmptyCells && v == L"\"\"") v.clear();
        store(v);
      }
      ++c;
    } else {
      const Integer col = c + Fc, row = std::max(r, 0) + Fr;
      if (col < cols && row < rows) LoadCell(col, row, UnicodeString());
      ++c;
    }
  };

  for (size_t i = 0; i < root.Children.size(); ++i) {
    const TXmlTreeNode& rec = root.Children[i];
    c = 0;
    l = 1;
    if (LevelToRow && i == 0 && rec.Attributes.empty()) r = -1;
    loadChildNodes(rec);
    if (!LevelToRow) ++r;
  }
  SetColCount(mc + 1);
  SetRowCount(mr + 1);
  CellsLoaded();
}

void TZorOdudazEviv::SaveToJSON(const UnicodeString& FileName, const UnicodeString& RecordDescr, TStrings* FieldDescr) {
  auto valuesBeforeEdit = OutputBeforeEdit();
  const Integer c0 = GetSaveStartCol(), c1 = GetSaveEndCol();
  const bool names = FieldDescr && FieldDescr->GetCount() > c1 - c0;
  UnicodeString text = L"{\"grid\":[";
  for (Integer r = GetSaveStartRow(); r <= GetSaveEndRow(); ++r) {
    UnicodeString items;
    for (Integer c = c0; c <= c1; ++c) {
      if (c > c0) items += L',';
      const UnicodeString v = L"\"" + EscapeJSON(SaveCell(RemapCol(c), r)) + L"\"";
      items += names ? L"{\"" + EscapeJSON(FieldDescr->Get(c - c0)) + L"\":" + v + L"}" : v;
    }
    if (r > GetSaveStartRow()) text += L",";
    text += RecordDescr.empty() ? L"[" + items + L"]" : L"{\"" + EscapeJSON(RecordDescr) + L"\":[" + items + L"]}";
    text += L"\r\n";
  }
  text += L"]}\r\n";
  WriteText(FileName, text, TEncoding::ANSI());
}
