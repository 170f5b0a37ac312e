// Shared by the tests of the grid's file formats: a grid without a window,
// a temp folder, pinned English number settings, file and stream helpers,
// and a check that a reader left a grid as it was.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/PinnedSettings.h"
#include "common/TestUtil.h"
#include "grid/model/ZevIror.h"
#include "vcl/Classes.h"

namespace ExchangeTest {

using GridPtr = std::unique_ptr<TZorOdudazEviv>;

// A grid of cols x rows with one fixed row and column.
inline GridPtr NewGrid(Integer cols = 4, Integer rows = 4) {
  GridPtr g(new TZorOdudazEviv(nullptr));
  g->SetColCount(cols);
  g->SetRowCount(rows);
  return g;
}

// A grid of cols x rows without fixed rows and columns.
inline GridPtr Plain(Integer cols, Integer rows) {
  auto g = NewGrid(cols, rows);
  g->SetFixedRows(0);
  g->SetFixedCols(0);
  return g;
}

// UTF-8 of a UTF-16 text, for building file contents.
inline std::string U8(const UnicodeString& s) {
  const AnsiString a = UTF8Encode(s);
  return std::string(a.begin(), a.end());
}

inline std::string Bytes(TMemoryStream& ms) {
  return std::string(static_cast<const char*>(ms.GetMemory()), size_t(ms.GetSize()));
}

inline void Fill(TMemoryStream& ms, const std::string& b) {
  ms.Clear();
  if (!b.empty()) ms.WriteBuffer(b.data(), Integer(b.size()));
  ms.SetPosition(0);
}

// UTF-16 LE bytes of an ASCII or Unicode text.
inline std::string U16(const UnicodeString& s) {
  return std::string(reinterpret_cast<const char*>(s.data()), s.size() * sizeof(wchar_t));
}

// Every stored text, size and width of a grid, to see that a refused file
// changed nothing.
struct Snapshot {
  Integer cols = 0, rows = 0;
  std::vector<UnicodeString> cells;
  std::vector<Integer> widths;
  explicit Snapshot(TZorOdudazEviv* g) : cols(g->GetColCount()), rows(g->GetRowCount()) {
    for (Integer r = 0; r < rows; ++r)
      for (Integer c = 0; c < cols; ++c) cells.push_back(g->GetGridCell(c, r));
    for (Integer c = 0; c < cols; ++c) widths.push_back(g->GetColWidths(c));
  }
  bool operator==(const Snapshot&) const = default;
};

// A grid's cells as "c,r=text" lines, for readable failures.
inline UnicodeString Dump(TZorOdudazEviv* g) {
  UnicodeString s;
  for (Integer r = 0; r < g->GetRowCount(); ++r)
    for (Integer c = 0; c < g->GetColCount(); ++c)
      if (!g->GetGridCell(c, r).empty())
        s += std::to_wstring(c) + L"," + std::to_wstring(r) + L"=" + g->GetGridCell(c, r) + L"\n";
  return s;
}

// A text for a failure message: line breaks, TAB, other control characters
// and characters beyond ASCII shown by name or number.
inline std::string Narrowed(std::wstring_view s) {
  std::string r;
  for (wchar_t ch : s)
    r += ch == L'\r'   ? "<CR>"
         : ch == L'\n' ? "<LF>\n"
         : ch == 11    ? "<VT>"
         : ch == L'\t' ? "<TAB>"
         : ch < 0x20 || ch > 0x7E ? "<" + std::to_string(unsigned(ch)) + ">"
                       : std::string(1, char(ch));
  return r;
}

// Every line break of a text as CR LF, as the grid's readers give them back.
inline UnicodeString AsCRLF(const UnicodeString& s) {
  UnicodeString r;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == L'\r' || s[i] == L'\n') {
      r += L"\r\n";
      if (s[i] == L'\r' && i + 1 < s.size() && s[i + 1] == L'\n') ++i;
    } else {
      r += s[i];
    }
  }
  return r;
}

}  // namespace ExchangeTest
