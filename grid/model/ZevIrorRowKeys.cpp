// The hidden rows' side of row identity: a hidden row keeps its identity in
// its hidden-row item, so that the undo history reaches it there.
#include <algorithm>

#include "grid/model/CellGraphic.h"
#include "grid/model/GridNodes.h"
#include "grid/model/HiddenLines.h"
#include "grid/model/ZevIror.h"

bool TZorOdudazEviv::HiddenRowKeyAt(uint64_t Key, Integer Real) {
  if (Key == 0 || Real < 0 || NumHiddenRows() == 0) return false;
  TGridItem* item = HiddenRowItem(Real);
  if (!item || item->GetRowKey() != Key) return false;
  // The write that follows finds it again at once.
  FHiddenRowKeyLast = item;
  FHiddenRowKeyLastOf = static_cast<const THiddenRowStore&>(*FGridItems).GetChanges();
  return true;
}

TGridItem* TZorOdudazEviv::HiddenRowByKey(uint64_t Key) {
  if (Key == 0 || NumHiddenRows() == 0) return nullptr;
  // The grid makes its store (ZevIrorLife.cpp), always of this class.
  const uint64_t changes = static_cast<const THiddenRowStore&>(*FGridItems).GetChanges();
  if (FHiddenRowKeyLastOf == changes && FHiddenRowKeyLast->GetRowKey() == Key) return FHiddenRowKeyLast;
  if (FHiddenRowKeysOf != changes) {
    // Sorted with the store's order behind the key: of items sharing a key
    // the first in the store answers. Keys are given as rows are hidden,
    // top down: the store holds them in a few ascending runs.
    FHiddenRowKeys.clear();
    FHiddenRowKeys.reserve(size_t(NumHiddenRows()));
    for (Integer i = 0; i < NumHiddenRows(); ++i)
      if (const uint64_t k = static_cast<TGridItem*>(FGridItems->GetItem(i))->GetRowKey())
        FHiddenRowKeys.emplace_back(k, i);
    HiddenLines::SortRuns(FHiddenRowKeys);
    FHiddenRowKeysOf = changes;
  }
  const auto it = std::lower_bound(FHiddenRowKeys.begin(), FHiddenRowKeys.end(), Key,
                                   [](const auto& e, uint64_t k) { return e.first < k; });
  if (it == FHiddenRowKeys.end() || it->first != Key) return nullptr;
  if (it->second < NumHiddenRows())
    if (auto* item = static_cast<TGridItem*>(FGridItems->GetItem(it->second)); item->GetRowKey() == Key) {
      FHiddenRowKeyLast = item;
      FHiddenRowKeyLastOf = changes;
      return item;
    }
  // The key was handed over or the store reordered since, without an item
  // joining or leaving it: gathered anew.
  FHiddenRowKeysOf = UINT64_MAX;
  return HiddenRowByKey(Key);
}

Integer TZorOdudazEviv::FindHiddenRowKey(uint64_t Key) {
  TGridItem* item = HiddenRowByKey(Key);
  return item ? item->GetIdx() : -1;
}

UnicodeString TZorOdudazEviv::GetHiddenRowCell(uint64_t Key, Integer ACol) {
  TGridItem* item = HiddenRowByKey(Key);
  return item ? item->GetCell(ACol) : UnicodeString();
}

void TZorOdudazEviv::SetHiddenRowCell(uint64_t Key, Integer ACol, const UnicodeString& Value, bool AsCheck) {
  TGridItem* item = HiddenRowByKey(Key);
  if (!item || ACol < 0) return;
  NoteContentChange();
  // A check box keeps its state in its graphic; other cells in their text.
  // The state's word is the cell's own (a column's from the events, which
  // get the real row of a hidden record).
  auto* cp = AsCheck ? dynamic_cast<TCellProperties*>(item->GetCellObject(ACol)) : nullptr;
  if (auto* cg = cp ? dynamic_cast<TCellGraphic*>(cp->FGraphicObject) : nullptr) {
    if (cg->FCellType == ctCheckBox) {
      cg->FCellBoolean = Value == GetCheckTrue(ACol, item->GetIdx());
      return;
    }
    if (cg->FCellType == ctTriStateCheckBox) {
      cg->FCellCheckBoxState = Value == GetCheckTrue(ACol, item->GetIdx()) ? cbChecked : cbUnchecked;
      return;
    }
  }
  item->SetCell(ACol, Value);
}

bool TZorOdudazEviv::HiddenRowCellHolds(uint64_t Key, Integer ACol, const UnicodeString& Value, bool AsCheck) {
  TGridItem* item = HiddenRowByKey(Key);
  if (!item || ACol < 0) return true;
  auto* cp = AsCheck ? dynamic_cast<TCellProperties*>(item->GetCellObject(ACol)) : nullptr;
  if (auto* cg = cp ? dynamic_cast<TCellGraphic*>(cp->FGraphicObject) : nullptr) {
    const bool checked = Value == GetCheckTrue(ACol, item->GetIdx());
    if (cg->FCellType == ctCheckBox) return cg->FCellBoolean == checked;
    if (cg->FCellType == ctTriStateCheckBox) return cg->FCellCheckBoxState == (checked ? cbChecked : cbUnchecked);
  }
  return item->GetCell(ACol) == Value;
}

TCellFormat TZorOdudazEviv::GetHiddenRowCellFormat(uint64_t Key, Integer ACol) {
  TGridItem* item = HiddenRowByKey(Key);
  return TCellFormat::Of(item && ACol >= 0 ? dynamic_cast<TCellProperties*>(item->GetCellObject(ACol)) : nullptr);
}

void TZorOdudazEviv::SetHiddenRowCellFormat(uint64_t Key, Integer ACol, const TCellFormat& Value) {
  TGridItem* item = HiddenRowByKey(Key);
  if (!item || ACol < 0) return;
  TObject* o = item->GetCellObject(ACol);
  auto* cp = dynamic_cast<TCellProperties*>(o);
  // An object of another kind in the slot is not ours to replace.
  if (o && !cp) return;
  TCellProperties* now = PutCellFormat(cp, ACol, item->GetIdx(), Value);
  if (now != cp) item->SetCellObject(ACol, now);
  // The real row bounds the storage row the properties come back to.
  if (now) NoteProperties(ACol, item->GetIdx());
}

