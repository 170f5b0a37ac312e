// The hidden rows' side of row identity: a hidden row keeps its identity in
// its hidden-row item, so that the undo history reaches it there.
#include "grid/model/CellGraphic.h"
#include "grid/model/GridNodes.h"
#include "grid/model/ZevIror.h"

namespace {
TGridItem* HiddenItem(TCollection* Store, uint64_t Key) {
  if (!Store || Key == 0) return nullptr;
  for (Integer i = 0; i < Store->GetCount(); ++i)
    if (auto* item = static_cast<TGridItem*>(Store->GetItem(i)); item->GetRowKey() == Key) return item;
  return nullptr;
}
}  // namespace

Integer TZorOdudazEviv::FindHiddenRowKey(uint64_t Key) {
  TGridItem* item = HiddenItem(FGridItems.get(), Key);
  return item ? item->GetIdx() : -1;
}

UnicodeString TZorOdudazEviv::GetHiddenRowCell(uint64_t Key, Integer ACol) {
  TGridItem* item = HiddenItem(FGridItems.get(), Key);
  if (!item || ACol < 0 || ACol >= item->GetItems()->GetCount()) return UnicodeString();
  return item->GetItems()->GetStrings(ACol);
}

void TZorOdudazEviv::SetHiddenRowCell(uint64_t Key, Integer ACol, const UnicodeString& Value) {
  TGridItem* item = HiddenItem(FGridItems.get(), Key);
  if (!item || ACol < 0) return;
  TStringList* cells = item->GetItems();
  // A check box keeps its state in its graphic; other cells in their text.
  auto* cp = ACol < cells->GetCount() ? dynamic_cast<TCellProperties*>(cells->GetObject(ACol)) : nullptr;
  if (auto* cg = cp ? dynamic_cast<TCellGraphic*>(cp->FGraphicObject) : nullptr) {
    if (cg->FCellType == ctCheckBox) {
      cg->FCellBoolean = Value == CheckTrue;
      return;
    }
    if (cg->FCellType == ctTriStateCheckBox) {
      cg->FCellCheckBoxState = Value == CheckTrue ? cbChecked : cbUnchecked;
      return;
    }
  }
  while (cells->GetCount() <= ACol) cells->Add(UnicodeString());
  cells->SetStrings(ACol, Value);
}
