// A shown grid of eight records for the program's calls between the user's
// keys: field f of record i holds "<f><i>" (the last field, "y<i>", names
// the record wherever it stands and is never edited), an undo component,
// and a validation that refuses a text with a "!" and notes each value with
// the record it was handed for.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "grid/model/UndoRedo.h"
#include "mouse_test_util.h"
#include "test_editing_util.h"

namespace ProgramCalls {

constexpr Integer kFieldCount = 5, kRecords = 8, kId = kFieldCount - 1;

inline UnicodeString Text(Integer f, Integer id) {
  static const wchar_t* const fields[] = {L"k", L"n", L"g", L"x", L"y"};
  return fields[f] + IntToStr(id);
}

// A value validation was handed, and the record it was handed for.
struct Validated {
  UnicodeString value, record;
  bool operator==(const Validated& o) const { return value == o.value && record == o.record; }
};
inline void PrintTo(const Validated& v, std::ostream* os) {
  *os << "'" << WideToUtf8(v.value) << "' in " << WideToUtf8(v.record);
}

// Field (record id, field f) -> the text it holds when not its own.
using Changes = std::map<std::pair<Integer, Integer>, UnicodeString>;

struct Desk : GridTest::MouseDriver {
  TZevIrorUndoRedo undo{nullptr};
  std::vector<Validated> seen;
  Desk() : GridTest::MouseDriver(kFieldCount, kRecords + 1) {
    grid->SetFixedRows(1);
    grid->SetFixedCols(0);
    grid->SetOptions(grid->GetOptions() + TGridOptions{goEditing, goTabs});
    grid->SetUndoRedo(&undo);
    for (Integer c = 0; c < kFieldCount; ++c) {
      grid->SetCells(c, 0, Text(c, 0).substr(0, 1));
      for (Integer r = 1; r <= kRecords; ++r) grid->SetCells(c, r, Text(c, r));
    }
    grid->OnCellValidate = [this](TObject*, Integer, Integer r, UnicodeString& v, bool& ok) {
      seen.push_back({v, grid->GetGridCellsEx(kId, grid->RealRowIndex(r))});
      ok = v.find(L'!') == UnicodeString::npos;
    };
    grid->SetFocus();
    EditingTest::Pump();
  }
  ~Desk() {
    grid->OnCellValidate = nullptr;
    if (grid->EditMode) grid->HideInplaceEdit();
    grid->SetUndoRedo(nullptr);
  }
  // The display row that shows record id, -1 for none.
  Integer RowOf(Integer id) {
    for (Integer r = 1; r < grid->GetRowCount(); ++r)
      if (grid->GetGridCellsEx(kId, grid->RealRowIndex(r)) == Text(kId, id)) return r;
    return -1;
  }
  // Field c of record id made current by the user's click.
  void ClickOn(Integer c, Integer id) {
    Click(c, RowOf(id));
    EditingTest::Pump();
  }
  // Field f of record id as stored (its own text, whatever block covers it);
  // "(gone)" when no row holds the record.
  UnicodeString Field(Integer f, Integer id) {
    for (Integer r = 1; r < grid->GetAllRowCount(); ++r)
      if (grid->GetGridCellsEx(kId, r) == Text(kId, id)) return grid->GetGridCellsEx(f, r);
    return L"(gone)";
  }
  // Where the stored records disagree with their own texts and the changes
  // (a record removed: its last field "(gone)").
  std::string Differences(const Changes& Changed = {}) {
    std::string out;
    for (Integer id = 1; id <= kRecords; ++id) {
      const bool gone = Changed.count({id, kId}) > 0;
      Integer r = 1;
      while (r < grid->GetAllRowCount() && grid->GetGridCellsEx(kId, r) != Text(kId, id)) ++r;
      if (r >= grid->GetAllRowCount() || gone) {
        if (!gone) out += "record " + std::to_string(id) + " is gone\n";
        if (gone && r < grid->GetAllRowCount()) out += "record " + std::to_string(id) + " stays\n";
        continue;
      }
      for (Integer f = 0; f < kId; ++f) {
        auto it = Changed.find({id, f});
        const UnicodeString want = it != Changed.end() ? it->second : Text(f, id);
        if (grid->GetGridCellsEx(f, r) != want)
          out += "record " + std::to_string(id) + " field " + std::to_string(f) + " holds '" +
                 WideToUtf8(grid->GetGridCellsEx(f, r)) + "', not '" + WideToUtf8(want) + "'\n";
      }
    }
    return out;
  }
};

}  // namespace ProgramCalls
