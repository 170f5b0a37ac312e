// A small grid whose rows carry identities, and the checks that every row
// operation must leave true: each row's cells and properties are found
// exactly once, at the index the mapping gives, and every cell object has
// one home (a storage slot or a hidden-row item).
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "grid/model/CellGraphic.h"
#include "grid/model/CellProperties.h"
#include "grid/model/GridNodes.h"
#include "grid/model/ZevIror.h"

namespace RowsFixture {

// Text of a row's cell: "<id>:<column>"; column 0 holds the id alone.
inline UnicodeString CellText(Integer id, Integer col) {
  return col == 0 ? std::to_wstring(id) : std::to_wstring(id) + L":" + std::to_wstring(col);
}

// The id of a row from its column-0 text, -1 for rows without one.
inline Integer IdOf(const UnicodeString& s) {
  if (s.empty() || s.size() > 6) return -1;
  for (wchar_t ch : s)
    if (ch < L'0' || ch > L'9') return -1;
  return std::stoi(s);
}

struct TIdGrid {
  std::unique_ptr<TZorOdudazEviv> g;
  Integer nextId = 100;
  // Columns that carry "<id>:<col>" texts; others are left to the test.
  std::set<Integer> skipCols;

  TIdGrid(Integer rows, Integer cols, Integer fixedRows = 1) : g(new TZorOdudazEviv(nullptr)) {
    g->SetColCount(cols);
    g->SetRowCount(rows);
    g->SetFixedRows(fixedRows);
    g->SetFixedCols(0);
    for (Integer r = 0; r < rows; ++r) Stamp(r);
  }

  // Gives the real row a new id: texts in every column and properties in
  // column 1 whose brush colour is the id.
  Integer Stamp(Integer realRow) {
    const Integer id = nextId++;
    for (Integer c = 0; c < g->GetAllColCount(); ++c)
      if (!skipCols.count(c)) g->SetCellsEx(c, realRow, CellText(id, c));
    if (g->GetAllColCount() > 1) g->SetColors(1, realRow, TColor(id));
    return id;
  }

  // The ids in real order (-1 for rows without one).
  std::vector<Integer> Ids() {
    std::vector<Integer> ids;
    for (Integer r = 0; r < g->GetAllRowCount(); ++r) ids.push_back(IdOf(g->GetCellsEx(0, r)));
    return ids;
  }

  // The ids of the display rows.
  std::vector<Integer> ShownIds() {
    std::vector<Integer> ids;
    for (Integer r = 0; r < g->GetRowCount(); ++r) ids.push_back(IdOf(g->GetGridCell(0, r)));
    return ids;
  }

  Integer DisplayRowOf(Integer id) {
    for (Integer r = 0; r < g->GetRowCount(); ++r)
      if (IdOf(g->GetGridCell(0, r)) == id) return r;
    return -1;
  }
};

// The properties of a real row's cell: from the storage when shown, from the
// hidden-row item when hidden.
inline TCellProperties* PropsOf(TZorOdudazEviv* g, Integer col, Integer realRow) {
  if (g->IsHiddenRow(realRow)) {
    TCollection* store = g->GetGridItems();
    for (Integer i = 0; i < store->GetCount(); ++i) {
      auto* item = static_cast<TGridItem*>(store->GetItem(i));
      if (item->GetIdx() != realRow) continue;
      if (col >= item->GetItems()->GetCount()) return nullptr;
      return dynamic_cast<TCellProperties*>(item->GetItems()->GetObject(col));
    }
    return nullptr;
  }
  return g->FindCellProperties(col, g->RemapRow(realRow));
}

// Checks the grid as data. textCols maps a real column to the column number
// its texts were written with (-1: not checked); the properties stamped in
// column 1 are looked for in propsCol.
inline void CheckRows(TZorOdudazEviv* g, const std::vector<Integer>& textCols, const std::string& where,
                      Integer propsCol = 1) {
  SCOPED_TRACE(where);
  const Integer shown = g->GetRowCount(), hidden = g->NumHiddenRows(), total = g->GetAllRowCount();
  ASSERT_EQ(shown + hidden, total);

  // The mapping: display rows in order are the shown real rows in order.
  Integer d = 0;
  std::set<Integer> hiddenReal;
  for (Integer k = 0; k < total; ++k) {
    if (g->IsHiddenRow(k)) {
      hiddenReal.insert(k);
      EXPECT_EQ(d, g->RemapRow(k)) << "hidden real row " << k << " maps to the next shown row";
      continue;
    }
    EXPECT_EQ(d, g->RemapRow(k)) << "real row " << k;
    EXPECT_EQ(k, g->RemapRowInv(d)) << "display row " << d;
    ++d;
  }
  EXPECT_EQ(shown, d);
  ASSERT_EQ(Integer(hiddenReal.size()), hidden) << "each hidden row stored once";

  // Rows with ids: every cell and the properties of column 1 belong to the id.
  std::set<Integer> seen;
  for (Integer k = 0; k < total; ++k) {
    const Integer id = IdOf(g->GetCellsEx(0, k));
    if (id < 0) continue;
    EXPECT_TRUE(seen.insert(id).second) << "id " << id << " found twice";
    for (size_t c = 1; c < textCols.size(); ++c) {
      if (textCols[c] < 0) continue;
      EXPECT_EQ(CellText(id, textCols[c]), g->GetCellsEx(Integer(c), k)) << "row " << k;
    }
    TCellProperties* cp = PropsOf(g, propsCol, k);
    ASSERT_NE(nullptr, cp) << "id " << id << " lost its properties";
    EXPECT_EQ(TColor(id), cp->GetBrushColor()) << "id " << id;
  }

  // Every object has one home, and storage past the rows is empty.
  std::multiset<TObject*> objects;
  const Integer cols = g->GetAllColCount() + 3;
  const Integer rowsScanned = std::max(g->GetMaxRowCount(), shown) + 8;
  for (Integer r = 0; r < rowsScanned; ++r)
    for (Integer c = 0; c < cols; ++c) {
      TObject* o = g->GetGridObject(c, r);
      if (!o) continue;
      objects.insert(o);
      EXPECT_LT(r, shown) << "an object stays in storage row " << r << " past the count";
    }
  TCollection* store = g->GetGridItems();
  Integer nodes = 0;
  const Integer nodeCol = g->GetCellNode()->GetNodeColumn();
  auto countNode = [&nodes](TObject* o) {
    if (auto* cp = dynamic_cast<TCellProperties*>(o))
      if (auto* cg = dynamic_cast<TCellGraphic*>(cp->FGraphicObject); cg && cg->FCellType == ctNode) ++nodes;
  };
  for (Integer i = 0; i < store->GetCount(); ++i) {
    TStringList* cells = static_cast<TGridItem*>(store->GetItem(i))->GetItems();
    for (Integer c = 0; c < cells->GetCount(); ++c)
      if (TObject* o = cells->GetObject(c)) {
        objects.insert(o);
        if (c == nodeCol) countNode(o);
      }
  }
  for (TObject* o : objects) EXPECT_EQ(1u, objects.count(o)) << "an object has two homes";
  for (Integer r = 0; r < shown; ++r) countNode(g->GetGridObject(nodeCol, r));
  EXPECT_EQ(nodes, g->GetNumNodes()) << "node count";
}

// Texts written with their own column numbers, all columns.
inline std::vector<Integer> PlainColumns(TZorOdudazEviv* g) {
  std::vector<Integer> cols;
  for (Integer c = 0; c < g->GetAllColCount(); ++c) cols.push_back(c);
  return cols;
}

}  // namespace RowsFixture
