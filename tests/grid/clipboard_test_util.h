// Shared by the clipboard and drag-and-drop tests: blocks placed on the real
// clipboard as another program would place them, blocks read back, and a
// grid that records what a paste reports.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "exchange_test_util.h"
#include "grid/model/GridOptions.h"
#include "vcl/Clipbrd.h"

namespace ClipTest {

inline Word RTF() { return RegisterClipboardFormat(L"Rich Text Format"); }
inline Word Cells() { return RegisterClipboardFormat(L"TZorOdudazEviv Cells"); }
inline Word HTML() { return RegisterClipboardFormat(L"HTML Format"); }

// Empties the clipboard and puts the blocks on it, each exactly as many
// bytes long as given (no terminating zero is added).
inline void Put(std::initializer_list<std::pair<Word, std::string>> blocks) {
  TClipboard* cb = Clipboard();
  cb->Open();
  cb->Clear();
  for (const auto& [format, bytes] : blocks) cb->SetBuffer(format, bytes.data(), bytes.size());
  cb->Close();
}

// The clipboard's block of a format; empty when there is none.
inline std::string Block(Word format) {
  TClipboard* cb = Clipboard();
  cb->Open();
  std::string bytes;
  if (HANDLE h = GetClipboardData(format)) {
    if (const char* p = static_cast<const char*>(GlobalLock(h))) {
      bytes.assign(p, GlobalSize(h));
      GlobalUnlock(h);
    }
  }
  cb->Close();
  return bytes;
}

inline bool Has(Word format) { return IsClipboardFormatAvailable(format) != FALSE; }

// A grid that records the reports of a paste.
class TPasteGrid : public TZorOdudazEviv {
 public:
  using TZorOdudazEviv::TZorOdudazEviv;
  std::vector<TGridImportState> imports;
  std::vector<TPoint> origins;
  void ImportNotification(TGridImportState s, Integer r) override {
    if (s == isImportStart || s == isImportDone) imports.push_back(s);
    TZorOdudazEviv::ImportNotification(s, r);
  }
  void PasteNotify(TPoint orig, const TGridRect& gr, TClipOperation op) override {
    origins.push_back(orig);
    TZorOdudazEviv::PasteNotify(orig, gr, op);
  }
};

// An editing grid of cols x rows with one fixed row and column.
template <class G = TZorOdudazEviv>
std::unique_ptr<G> EditGrid(Integer cols, Integer rows) {
  std::unique_ptr<G> g(new G(nullptr));
  g->SetColCount(cols);
  g->SetRowCount(rows);
  g->SetOptions(g->GetOptions() + TGridOptions{goEditing});
  return g;
}

inline void Select(TZorOdudazEviv* g, Integer l, Integer t, Integer r, Integer b) {
  g->SetSelectionEx(TGridRect{l, t, r, b});
}

// The texts of a column (or a row) of cells, joined by "|".
inline UnicodeString Column(TZorOdudazEviv* g, Integer c, Integer from, Integer to) {
  UnicodeString s;
  for (Integer r = from; r <= to; ++r) s += (r > from ? L"|" : L"") + g->GetCellEx(c, r);
  return s;
}
inline UnicodeString Row(TZorOdudazEviv* g, Integer r, Integer from, Integer to) {
  UnicodeString s;
  for (Integer c = from; c <= to; ++c) s += (c > from ? L"|" : L"") + g->GetCellEx(c, r);
  return s;
}

}  // namespace ClipTest
