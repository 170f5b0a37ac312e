// The hidden rows' side of row identity: a hidden row keeps its identity in
// its hidden-row item, so that the undo history reaches it there. And whole
// rows the undo history takes out of the grid and puts back, with their
// identity, cells and place.
#include <algorithm>
#include <memory>

#include "grid/model/CellGraphic.h"
#include "grid/model/GridNodes.h"
#include "grid/model/HiddenLines.h"
#include "grid/model/UndoRedo.h"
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

uint64_t TZorOdudazEviv::HiddenRowKey(Integer Real) {
  TGridItem* item = Real >= 0 && NumHiddenRows() > 0 ? HiddenRowItem(Real) : nullptr;
  return item ? item->GetRowKey() : 0;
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
  // A check box keeps its state in its graphic; other cells in their text
  // (a radio group's index follows it). The state's word is the cell's own (a column's from the events, which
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
    cg->FollowOption(Value);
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
    if (!cg->FollowsOption(Value)) return false;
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


// ---- whole rows for the undo history -----------------------------------------------------

Integer TZorOdudazEviv::RealRowOfKey(uint64_t Key) {
  if (Key == 0) return -1;
  for (Integer r = 0; r < GetRowCountEx(); ++r)
    if (PeekRowKey(r) == Key) return RemapRowInv(r);
  return FindHiddenRowKey(Key);
}

TRowPlace TZorOdudazEviv::PlaceOfRow(Integer ARow) {
  TRowPlace place;
  place.Real = RemapRowInv(ARow);
  // The identity of a real row, shown or hidden, given one on first use.
  auto keyOf = [this](Integer real) -> uint64_t {
    if (real < 0 || real >= GetRowCountEx() + NumHiddenRows()) return 0;
    TGridItem* item = NumHiddenRows() > 0 ? HiddenRowItem(real) : nullptr;
    if (!item) return RowKey(RemapRow(real));
    if (item->GetRowKey() == 0) {
      item->SetRowKey(NewRowKey());
      FHiddenRowKeysOf = UINT64_MAX;
    }
    return item->GetRowKey();
  };
  place.Prev = keyOf(place.Real - 1);
  place.Next = keyOf(place.Real + 1);
  return place;
}

TRowCopy TZorOdudazEviv::CopyOfRow(Integer ARow) {
  TRowCopy copy;
  // A block over other rows too is split when the row goes: the row keeps
  // only the blocks that lie in it whole.
  auto overOtherRows = [&](const TCellMerge& m, Integer c) {
    if (m.Base) return m.SpanY > 0;
    if (m.SpanY != 0) return true;
    const TCellProperties* base = FindCellProperties(c - m.SpanX, ARow);
    return !base || base->FCellSpanY > 0;
  };
  for (Integer c = 0; c < TotalColCount(); ++c) {
    copy.Texts.push_back(GetGridCell(c, ARow));
    TCellFormat format = GetCellFormat(c, ARow);
    if (overOtherRows(format.Merge, c)) format.Merge = TCellMerge();
    const TCellProperties* cp = FindCellProperties(c, ARow);
    if (const auto* live = cp ? dynamic_cast<const TCellGraphic*>(cp->OwnGraphic()) : nullptr) {
      format.GraphicSet = true;
      if (live->FCellType == ctNode) {
        // A node's sign has no copy of its own (it is more than a sign): the
        // history keeps the node open, as the rows of its block show.
        auto node = std::make_shared<TCellGraphic>();
        node->Assign(const_cast<TCellGraphic*>(live));
        node->FCellVar = live->FCellVar;
        node->FCellBoolean = false;
        format.Graphic = std::move(node);
      } else {
        format.Graphic = live->Copy();
      }
    }
    copy.Formats.push_back(std::move(format));
  }
  copy.Height = GetRowHeights(ARow);
  return copy;
}

bool TZorOdudazEviv::TakeRowOut(uint64_t Key, TRowCopy& Copy, TRowPlace& Place) {
  const Integer real = RealRowOfKey(Key);
  if (real < 0) return false;
  BeginUpdate();
  auto endUpdate = ScopeExit([this] { EndUpdate(); });
  // A hidden row is shown where it stands, then taken out like any row.
  if (NumHiddenRows() > 0 && HiddenRowItem(real)) UnHideRow(real);
  const Integer row = RemapRow(real);
  Place = PlaceOfRow(row);
  Copy = CopyOfRow(row);
  RemoveRows(row, 1);
  return true;
}

void TZorOdudazEviv::PutRowIn(uint64_t Key, const TRowCopy& Copy, const TRowPlace& Place) {
  const Integer fixed = TStringGrid::GetFixedRows(), total = GetRowCountEx() + NumHiddenRows();
  Integer at = -1;
  if (const Integer prev = RealRowOfKey(Place.Prev); prev >= 0) at = prev + 1;
  if (const Integer next = at < 0 ? RealRowOfKey(Place.Next) : -1; next >= 0) at = next;
  if (at < 0) at = Place.Real;
  at = std::clamp(at, fixed, total - FloatingFooterRows());
  BeginUpdate();
  auto endUpdate = ScopeExit([this] { EndUpdate(); });
  const Integer row = RemapRow(at);
  InsertRowsAt(row, 1, at, true);
  SetRowKey(row, Key);
  for (Integer c = 0; c < Integer(Copy.Texts.size()) && c < TotalColCount(); ++c) {
    SetGridCell(c, row, Copy.Texts[size_t(c)]);
    const TCellFormat& format = Copy.Formats[size_t(c)];
    const auto* node = format.GraphicSet && format.Graphic && format.Graphic->FCellType == ctNode
                           ? format.Graphic.get() : nullptr;
    if (!node) {
      if (format.HasProps) SetCellFormat(c, row, format);
      continue;
    }
    TCellFormat look = format;
    look.GraphicSet = false;
    look.Graphic.reset();
    SetCellFormat(c, row, look);
    TCellGraphic* cg = CreateCellGraphic(c, row);
    cg->Assign(const_cast<TCellGraphic*>(node));
    cg->FCellVar = node->FCellVar;
    ++FNumNodes;
  }
  if (Copy.Height >= 0) SetRowHeights(row, Copy.Height);
  NoteContentChange();
}
