// Outline nodes and grouping. A node lives in the node column: its graphic
// (kind ctNode: state, span, sub-node count) in the node row, the node level
// in the properties of every row of its span. Contracting hides the span's
// rows through the hidden-row store; grouping builds headers as nodes.
#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "grid/model/CellGraphic.h"
#include "grid/model/CellProperties.h"
#include "grid/model/GridLists.h"
#include "grid/model/GridNodes.h"
#include "grid/model/GridOptions.h"
#include "grid/model/GridSettings.h"
#include "grid/model/UndoRedo.h"
#include "grid/model/ZevIror.h"
#include "vcl/Forms.h"

namespace {
// Text that no cell holds, so that the first row of a walk opens a group.
const UnicodeString kNoValue = UnicodeString(1, wchar_t(0xFF)) + wchar_t(0xFE);

TCellGraphic* NodeGraphic(TZorOdudazEviv* g, Integer ARow) {
  if (ARow < 0 || ARow >= g->GetRowCountEx()) return nullptr;
  TCellGraphic* cg = g->GetCellGraphic(g->GetCellNode()->GetNodeColumn(), ARow);
  return cg && cg->FCellType == ctNode ? cg : nullptr;
}

// The node graphic of a hidden row, null when the row is no node row.
TCellGraphic* HiddenNodeGraphic(TZorOdudazEviv* g, const TGridItem* Item) {
  auto* cp = dynamic_cast<TCellProperties*>(Item->GetCellObject(g->GetCellNode()->GetNodeColumn()));
  auto* cg = cp ? dynamic_cast<TCellGraphic*>(cp->FGraphicObject) : nullptr;
  return cg && cg->FCellType == ctNode ? cg : nullptr;
}

// The level a node heads: the sub-grouped column for a sub-group's header,
// -1 for any other node (a group's header among them).
Integer NodeVar(const TCellGraphic* cg) {
  const TVarType t = cg->FCellVar.Type();
  return t == varInteger || t == varInt64 ? cg->FCellVar.AsInteger() : -1;
}

// What the headers of a sub-group whose column was removed name instead of
// a column: no column is ever numbered so.
constexpr Integer kGoneSubGroup = -2;

// Calls F(graphic, display row, hidden item) for every node row, shown ones
// (item null) and hidden ones (row -1).
template <class F>
void ForEachNodeRow(TZorOdudazEviv* g, F&& f) {
  for (Integer r = 0; r < g->GetRowCountEx(); ++r)
    if (TCellGraphic* cg = NodeGraphic(g, r)) f(cg, r, static_cast<TGridItem*>(nullptr));
  TCollection* store = g->GetGridItems();
  for (Integer i = 0; i < store->GetCount(); ++i) {
    auto* item = static_cast<TGridItem*>(store->GetItem(i));
    if (TCellGraphic* cg = HiddenNodeGraphic(g, item)) f(cg, Integer(-1), item);
  }
}

// The merge flags of a node row follow its state: a contracted node's merged
// cells read as one row high.
void SetRowCollapsed(TZorOdudazEviv* g, Integer ARow, bool Collapsed) {
  for (Integer c = 0; c < g->GetAllColCount(); ++c)
    if (TCellProperties* cp = g->FindCellProperties(c, ARow)) cp->FMergeCollaps = Collapsed;
}

void SetNodeContracted(TZorOdudazEviv* g, TCellGraphic* cg, Integer ARow, bool Contracted) {
  // Rows shown or hidden with a node follow its state: what was worked out
  // from the rows shown may be out of date.
  g->NoteContentChange();
  cg->FCellBoolean = Contracted;
  SetRowCollapsed(g, ARow, Contracted);
}

// The nodes of hidden rows read as expanded, as the shown ones, once every
// row contraction hid shows: the rows of their blocks are shown then.
void ExpandHiddenNodes(TZorOdudazEviv* g) {
  const Integer nc = g->GetCellNode()->GetNodeColumn();
  TCollection* store = g->GetGridItems();
  for (Integer i = 0; i < store->GetCount(); ++i) {
    const auto* item = static_cast<TGridItem*>(store->GetItem(i));
    auto* cp = dynamic_cast<TCellProperties*>(item->GetCellObject(nc));
    auto* cg = cp ? dynamic_cast<TCellGraphic*>(cp->FGraphicObject) : nullptr;
    if (!cg || cg->FCellType != ctNode || !cg->FCellBoolean) continue;
    g->NoteContentChange();
    cg->FCellBoolean = false;
    for (Integer c = 0; c < g->GetAllColCount(); ++c)
      if (auto* p = dynamic_cast<TCellProperties*>(item->GetCellObject(c))) p->FMergeCollaps = false;
  }
}

// The next node row below ARow, or the row count.
Integer NextNodeRow(TZorOdudazEviv* g, Integer ARow) {
  for (Integer r = ARow + 1; r < g->GetRowCountEx(); ++r)
    if (g->IsNode(r)) return r;
  return g->GetRowCountEx();
}

// Raises or lowers the level of every row of the block of the node at
// display row ARow. The span counts real rows: the rows a contracted
// sub-node (or the program) hides are as much the block's as the shown ones,
// and show again with the level they hold.
void ShiftLevels(TZorOdudazEviv* g, Integer ARow, Integer Delta) {
  const Integer nc = g->GetCellNode()->GetNodeColumn();
  const Integer from = g->RemapRowInv(ARow);
  const Integer to = std::min(from + std::max(g->GetNodeSpan(ARow), Integer(1)), g->GetAllRowCount()) - 1;
  for (Integer k = from; k <= to; ++k) {
    if (!g->IsHiddenRow(k)) continue;
    TCellProperties* cp = g->ViewCellProperties(nc, k);
    if (!cp && Delta > 0)
      cp = g->ViewMakeCellProperties(nc, k, std::min(g->RemapRow(k), g->GetRowCountEx() - 1));
    if (cp) cp->FNodeLevel = std::max(cp->FNodeLevel + Delta, 0);
  }
  const Integer To = g->NodeBlockEnd(ARow) - 1;
  for (Integer r = std::max(ARow, 0); r <= To && r < g->GetRowCountEx(); ++r) {
    if (TCellProperties* cp = g->SlotProperties(nc, r)) {
      cp->FNodeLevel = std::max(cp->FNodeLevel + Delta, 0);
      // Properties made to hold the level go with it.
      if (cp->FNodeLevel == 0) g->DropPlainProperties(nc, r);
    } else if (Delta > 0 || g->PendingLevel(nc, r) > 0) {
      g->SetRowNodeLevel(r, std::max(g->RowNodeLevel(r) + Delta, 0));
    }
  }
}

TColor RGBOf(TColor c) { return ColorToRGB(c); }
}  // namespace

// ---- queries ---------------------------------------------------------------------------

bool TZorOdudazEviv::IsNode(Integer ARow) {
  return ARow >= 0 && GetCellType(FCellNode->GetNodeColumn(), ARow) == ctNode;
}

bool TZorOdudazEviv::IsSummary(Integer ARow) { return ARow >= 0 && GetCellType(0, ARow) == ctSummary; }
bool TZorOdudazEviv::HasNodes() { return FNumNodes > 0; }

Integer TZorOdudazEviv::RowNodeLevel(Integer ARow) const {
  const Integer nc = FCellNode->GetNodeColumn();
  if (const TCellProperties* cp = SlotProperties(nc, ARow)) return cp->FNodeLevel;
  return PendingLevel(nc, ARow);
}

bool TZorOdudazEviv::RowHoldsNodeLevel(Integer ARow) const {
  const Integer nc = FCellNode->GetNodeColumn();
  return SlotProperties(nc, ARow) || PendingLevel(nc, ARow) != 0;
}

void TZorOdudazEviv::SetRowNodeLevel(Integer ARow, Integer Level) {
  const Integer nc = FCellNode->GetNodeColumn();
  if (TCellProperties* cp = SlotProperties(nc, ARow)) {
    cp->FNodeLevel = Level;
  } else if (GetGridObject(nc, ARow)) {
    // An object of another kind holds the slot: properties take its place.
    GetCellProperties(nc, ARow)->FNodeLevel = Level;
  } else {
    // Fresh properties holding the level, made when asked for.
    SetPendingLevel(nc, ARow, Level);
  }
}

Integer TZorOdudazEviv::NodeIndent(Integer ARow) {
  return RowNodeLevel(ARow) * FCellNode->GetNodeIndent();
}

bool TZorOdudazEviv::GetNodeState(Integer ARow) {
  TCellGraphic* cg = NodeGraphic(this, ARow);
  return cg && cg->FCellBoolean;
}

void TZorOdudazEviv::SetNodeState(Integer ARow, bool Value) {
  TCellGraphic* cg = NodeGraphic(this, ARow);
  if (!cg || cg->FCellBoolean == Value) return;
  if (Value)
    ContractNode(RemapRowInv(ARow));
  else
    ExpandNode(RemapRowInv(ARow));
}

Integer TZorOdudazEviv::GetNodeLevel(Integer ARow) {
  if (!NodeGraphic(this, ARow)) return -1;
  return RowNodeLevel(ARow);
}

Integer TZorOdudazEviv::GetNodeSpan(Integer ARow) {
  TCellGraphic* cg = NodeGraphic(this, ARow);
  return cg ? cg->FCellIndex : -1;
}

Integer TZorOdudazEviv::NodeBlockEnd(Integer ARow) {
  const Integer end = std::max(RemapRow(RemapRowInv(ARow) + std::max(GetNodeSpan(ARow), 0)), ARow + 1);
  return std::min(end, GetRowCountEx());
}

void TZorOdudazEviv::SetNodeSpan(Integer ARow, Integer Span) {
  TCellGraphic* cg = NodeGraphic(this, ARow);
  if (!cg) return;
  cg->FCellIndex = Span;
  const Integer nc = FCellNode->GetNodeColumn(), level = GetNodeLevel(ARow);
  for (Integer r = ARow + 1, end = NodeBlockEnd(ARow); r < end; ++r) SetRowNodeLevel(r, level);
  RepaintCol(DisplColIndex(nc));
}

void TZorOdudazEviv::UpdateNodeSpan(Integer ARow, Integer Delta) {
  if (TCellGraphic* cg = NodeGraphic(this, ARow)) cg->FCellIndex += Delta;
}

// The count is of the block's rows below its header, as the group count
// (span - 1 - sub-nodes) reads it: rows taken out by other means than
// RemoveChildRow shorten the span and leave the count, so it answers at most
// the rows left, and never below none.
Integer TZorOdudazEviv::GetSubNodeCount(Integer ARow) {
  TCellGraphic* cg = NodeGraphic(this, ARow);
  return cg ? std::clamp(cg->FCellErrFrom, Integer(0), std::max(cg->FCellIndex - 1, Integer(0))) : 0;
}

// RemoveChildRow lowers the count of every node it shortens, also for a row
// that was there before any child row: the count stays at none then.
void TZorOdudazEviv::UpdateSubNodeCount(Integer ARow, Integer Delta) {
  if (TCellGraphic* cg = NodeGraphic(this, ARow)) cg->FCellErrFrom = std::max(cg->FCellErrFrom + Delta, Integer(0));
}

Integer TZorOdudazEviv::GetParentRow(Integer ARow) {
  if (!HasNodes()) return -1;
  Integer level = 65535, result = -1;
  if (IsNode(ARow)) {
    level = GetNodeLevel(ARow);
    result = ARow;
  }
  // A node's span counts real rows, whatever hides them (a closed node, the
  // program, a filter): the row is the node's when its real row lies in the
  // node's block.
  const Integer shown = GetRowCountEx();
  const Integer real = ARow < shown ? RemapRowInv(ARow) : TotalRowCount() + ARow - shown;
  for (Integer p = std::min(ARow, shown - 1); p >= TStringGrid::GetFixedRows(); --p) {
    if (!IsNode(p) || GetNodeLevel(p) >= level) continue;
    if (RemapRowInv(p) + GetNodeSpan(p) > real) return p;
  }
  return result;
}

Integer TZorOdudazEviv::GetNodeSpanType(Integer ARow) {
  if (IsNode(ARow)) return 0;
  if (ARow >= GetRowCountEx() - FFixedFooters - 1) return 1;
  if (!RowHoldsNodeLevel(ARow + 1)) return 1;
  return RowNodeLevel(ARow + 1) < RowNodeLevel(ARow) ? 1 : 2;
}

bool TZorOdudazEviv::InNodeRect(Integer ARow, Integer X) {
  if (!FMouseActions->PreciseNodeClick) return true;
  const Integer nc = FCellNode->GetNodeColumn();
  const Integer L = RowNodeLevel(ARow), I = FCellNode->GetNodeIndent();
  const Integer x = X - CellRect(DisplColIndex(nc), ARow).Left;
  Integer w = 4, m = 4;
  switch (FCellNode->GetNodeType()) {
    case cn3D: w = 6, m = 0; break;
    case cnGlyph: {
      const bool empty = FCellNode->GetExpandGlyph()->Empty();
      w = empty ? 0 : FCellNode->GetExpandGlyph()->GetWidth() / 2;
      m = empty ? 0 : 2;
      break;
    }
    case cnLeaf: w = 8, m = 2; break;
    default: break;
  }
  if (GetBiDiMode() != bdRightToLeft) return m + (L - 1) * I < x && x < w + L * I;
  Integer d = x;
  if (GetVisibleRowCount() < GetRowCountEx() - TStringGrid::GetFixedRows()) d += GetSystemMetrics(SM_CXVSCROLL);
  return GetWidth() - L * I - w - 2 <= d && d < GetWidth() - (L - 1) * I;
}

// ---- adding and removing nodes -------------------------------------------------------------

void TZorOdudazEviv::AddNode(Integer ARow, Integer Span) {
  if (Span <= 0 || ARow < 0) return;
  Integer r = RemapRow(ARow);
  if (r >= GetRowCountEx()) return;
  // A node added again replaces the one there, and counts once.
  if (IsNode(r)) {
    RemoveNode(ARow);
    r = RemapRow(ARow);
  }
  const Integer nc = FCellNode->GetNodeColumn();
  NoteContentChange();
  TCellGraphic* cg = CreateCellGraphic(nc, r);
  cg->FCellType = ctNode;
  cg->FCellBoolean = false;
  cg->FCellIndex = Span;
  cg->FCellErrFrom = 0;
  cg->FCellAngle = r;
  cg->FCellVar = -1;
  cg->FCellHAlign = haBeforeText;
  cg->FCellVAlign = vaCenter;
  // Every row of the block, hidden ones too: its span counts real rows.
  ShiftLevels(this, r, 1);
  if (FNumNodes == 0) RepaintCol(DisplColIndex(nc));
  ++FNumNodes;
  // The current cell leaves the node column, unless an edit stands there:
  // the node takes no record out of the view, so the edit stays open on its
  // cell.
  if (GetColEx() == 0 && GetColCountEx() > 1 && !(EditMode && FEdit.IsOpen())) SetColEx(1);
}

void TZorOdudazEviv::AddSummary(Integer ARow) {
  const Integer r = RemapRow(ARow);
  if (ARow < 0 || r >= GetRowCountEx()) return;
  // A node's row with the outline in column 0 stays the node's: the summary
  // graphic would take the node's place there and leave its block's rows
  // at their levels, counted as a node no row holds.
  if (GetCellType(0, r) == ctNode) return;
  NoteContentChange();
  CreateCellGraphic(0, r)->FCellType = ctSummary;
}

namespace {
// Takes the node graphic of a node row away (the row's properties stay when
// they hold more).
void DropNodeGraphic(TZorOdudazEviv* g, Integer ARow) {
  TCellProperties* cp = g->FindCellProperties(g->GetCellNode()->GetNodeColumn(), ARow);
  if (!cp) return;
  g->NoteContentChange();
  delete cp->FGraphicObject;
  cp->FGraphicObject = nullptr;
  g->DropPlainProperties(g->GetCellNode()->GetNodeColumn(), ARow);
}
}  // namespace

void TZorOdudazEviv::RemoveNode(Integer ARow) {
  if (!NodeGraphic(this, RemapRow(ARow)) || IsHiddenRow(ARow)) return;
  ExpandNodeInt(ARow);
  const Integer r = RemapRow(ARow);
  ShiftLevels(this, r, -1);
  DropNodeGraphic(this, r);
  FNumNodes = std::max(FNumNodes - 1, 0);
  Invalidate();
}

void TZorOdudazEviv::RemoveAllNodes() {
  for (Integer r = 0; r < GetRowCountEx(); ++r) {
    if (!IsNode(r)) continue;
    ExpandNodeInt(RemapRowInv(r));
    ShiftLevels(this, r, -1);
    DropNodeGraphic(this, r);
    FNumNodes = std::max(FNumNodes - 1, 0);
  }
  Invalidate();
}

// ---- expanding and contracting ---------------------------------------------------------------

void TZorOdudazEviv::ExpandNodeInt(Integer RealRow) {
  const Integer r = RemapRow(RealRow);
  TCellGraphic* cg = NodeGraphic(this, r);
  if (!cg || !cg->FCellBoolean || IsHiddenRow(RealRow)) return;
  SetNodeContracted(this, cg, r, false);
  const Integer k = cg->FCellIndex == 0 ? NextNodeRow(this, r) : r + 1;
  const Integer fromReal = RemapRowInv(r) + 1, toReal = RemapRowInv(k) - 1;
  const Integer top = GetTopRowEx(), cur = GetRowEx();
  auto disjunct = SetForScope(FMouseActions->DisjunctRowSelect, false);
  const TGridOptions options = GetOptions();
  const bool rowSelect = options.Contains(goRowSelect);
  if (rowSelect) SetOptions(options - TGridOptions{goRowSelect});
  const bool lock = FNumCellControls == 0;
  if (lock) BeginUpdate();
  auto endUpdate = ScopeExit([this, lock] {
    if (lock) EndUpdate();
  });
  // Only the rows contraction hid in the gap: the program's and the
  // filters' stay hidden.
  if (fromReal <= toReal) UnHideNodeRows(fromReal, toReal);
  if (rowSelect) {
    SetOptions(GetOptions() + TGridOptions{goRowSelect});
    if (cur < GetRowCountEx() && cur != GetRowEx()) TStringGrid::SetRow(cur);
    SetTopRowEx(top);
  }
  CalcFooter(-1);
}

void TZorOdudazEviv::ExpandNode(Integer RealRow) {
  TCellGraphic* cg = NodeGraphic(this, RemapRow(RealRow));
  if (!cg || !cg->FCellBoolean || IsHiddenRow(RealRow)) return;
  if (FCellNode->ExpandOne) {
    // Every other open node closes but the nodes whose blocks hold this
    // one: closing one of those would hide the node the caller opens.
    for (Integer r = TStringGrid::GetFixedRows(); r < GetRowCountEx(); ++r) {
      if (!IsNode(r) || GetNodeState(r)) continue;
      const Integer real = RemapRowInv(r);
      if (real < RealRow && RealRow < real + GetNodeSpan(r)) continue;
      ContractNode(real);
    }
    if (IsHiddenRow(RealRow)) return;
  }
  ExpandNodeInt(RealRow);
}

void TZorOdudazEviv::ContractNode(Integer RealRow) {
  auto forceSel = SetForScope(FForceSel, true);
  const Integer r = RemapRow(RealRow);
  TCellGraphic* cg = NodeGraphic(this, r);
  if (!cg || cg->FCellBoolean || IsHiddenRow(RealRow)) return;
  SetNodeContracted(this, cg, r, true);
  const Integer span = cg->FCellIndex;
  Integer e = std::min(span > 0 ? NodeBlockEnd(r) : NextNodeRow(this, r), GetRowCountEx());
  const Integer a = r + 1;
  // A contracted sub-node becomes part of this node's hidden block and reads
  // as expanded once this node is expanded again.
  for (Integer s = a; s < e;) {
    TCellGraphic* sub = NodeGraphic(this, s);
    if (!sub || !sub->FCellBoolean) {
      ++s;
      continue;
    }
    const Integer subSpan = sub->FCellIndex;
    SetNodeContracted(this, sub, s, false);
    if (TControl* c = GetCellControls(1, RemapRowInv(s + 1))) c->SetVisible(false);
    HideRowsInt(RemapRowInv(a), RemapRowInv(s), false, THiddenBy::Node);
    e = span > 0 ? NodeBlockEnd(r) : e - (s - a + 1) - (subSpan - 1);
    e = std::min(e, GetRowCountEx());
    s = a;
  }
  // Rows a filter hid in the block stay the filter's: contracting is not
  // the program hiding them.
  if (a <= e - 1) HideRowsInt(RemapRowInv(a), RemapRowInv(e - 1), false, THiddenBy::Node);
  CalcFooter(-1);
}

void TZorOdudazEviv::ExpandAll() {
  if (NumHiddenRows() > 0) {
    if (GetRowEx() >= GetRowCountEx()) FocusCell(TStringGrid::GetFixedCols(), TStringGrid::GetFixedRows());
    // Every row contraction hid; the program's and the filters' stay.
    UnHideNodeRows(0, GetAllRowCount());
    ExpandHiddenNodes(this);
  }
  {
    BeginUpdate();
    auto endUpdate = ScopeExit([this] { EndUpdate(); });
    for (Integer r = TStringGrid::GetFixedRows(); r < GetRowCountEx(); ++r)
      if (TCellGraphic* cg = NodeGraphic(this, r); cg && cg->FCellBoolean) SetNodeContracted(this, cg, r, false);
  }
  if (FSearchFooter->GetVisible()) SetBounds(GetLeft(), GetTop(), GetWidth(), GetHeight());
  CalcFooter(-1);
}

void TZorOdudazEviv::ContractAll() {
  bool anyExpanded = false;
  for (Integer r = TStringGrid::GetFixedRows(); r < GetRowCountEx() && !anyExpanded; ++r)
    anyExpanded = IsNode(r) && !GetNodeState(r);
  if (!anyExpanded) return;
  {
    BeginUpdate();
    auto endUpdate = ScopeExit([this] { EndUpdate(); });
    ExpandAll();
    TIntList rows;
    for (Integer r = TStringGrid::GetFixedRows(); r < GetRowCountEx();) {
      TCellGraphic* cg = NodeGraphic(this, r);
      if (!cg) {
        ++r;
        continue;
      }
      SetNodeContracted(this, cg, r, true);
      // The span counts real rows, the program's hidden ones too.
      const Integer end = NodeBlockEnd(r);
      for (Integer k = r + 1; k < end; ++k) rows.Add(k);
      r = end;
    }
    // The nodes' rows, in one step: no filter level, which taking a filter
    // back would show.
    HideRowLevel(RowsToTakeOut(rows.Items()), THiddenBy::Node);
  }
  CellControlsUpdate(false);
  if (FSearchFooter->GetVisible()) SetBounds(GetLeft(), GetTop(), GetWidth(), GetHeight());
  CalcFooter(-1);
}

std::vector<std::pair<Integer, Integer>> TZorOdudazEviv::ContractedBlocks(bool WithFilteredNodes) {
  std::vector<std::pair<Integer, Integer>> blocks;
  if (FNumNodes <= 0) return blocks;
  for (Integer r = TStringGrid::GetFixedRows(); r < GetRowCountEx(); ++r)
    if (TCellGraphic* cg = NodeGraphic(this, r); cg && cg->FCellBoolean) {
      const Integer real = RemapRowInv(r);
      // Without a span the block reaches to the next node, as contracting reads it.
      const Integer last = cg->FCellIndex > 0 ? real + cg->FCellIndex - 1 : RemapRowInv(NextNodeRow(this, r)) - 1;
      if (last > real) blocks.emplace_back(real + 1, last);
    }
  const Integer nc = FCellNode->GetNodeColumn();
  for (Integer i = 0; WithFilteredNodes && i < NumHiddenRows(); ++i) {
    auto* item = static_cast<TGridItem*>(FGridItems->GetItem(i));
    if (item->GetHiddenBy() != THiddenBy::Filter) continue;
    auto* cp = dynamic_cast<TCellProperties*>(item->GetCellObject(nc));
    auto* cg = cp ? dynamic_cast<TCellGraphic*>(cp->FGraphicObject) : nullptr;
    if (cg && cg->FCellType == ctNode && cg->FCellBoolean && cg->FCellIndex > 1)
      blocks.emplace_back(item->GetIdx() + 1, item->GetIdx() + cg->FCellIndex - 1);
  }
  // Nested blocks and blocks that touch make one run: a row is found by
  // one bisection (a grid grouped into thousands of closed groups asks for
  // every hidden row).
  std::sort(blocks.begin(), blocks.end());
  std::vector<std::pair<Integer, Integer>> runs;
  for (const auto& b : blocks)
    if (!runs.empty() && b.first <= runs.back().second + 1)
      runs.back().second = std::max(runs.back().second, b.second);
    else
      runs.push_back(b);
  return runs;
}

bool TZorOdudazEviv::InRuns(const std::vector<std::pair<Integer, Integer>>& Runs, Integer Real) {
  const auto after = std::upper_bound(Runs.begin(), Runs.end(), Real,
                                      [](Integer r, const std::pair<Integer, Integer>& b) { return r < b.first; });
  return after != Runs.begin() && Real <= std::prev(after)->second;
}

// ---- rows inside nodes --------------------------------------------------------------------------

void TZorOdudazEviv::InsertNormalRow(Integer ARow) {
  // InsertRows keeps the hidden rows in their places.
  InsertRows(RemapRow(ARow), 1, true);
}

void TZorOdudazEviv::RemoveNormalRow(Integer ARow) { RemoveRows(ARow, 1); }

void TZorOdudazEviv::InsertChildRow(Integer ARow, Integer InsertAt) {
  auto follow = FollowEdit();
  auto spans = SetForScope(FSpansByCaller, true);
  Integer r = RemapRow(ARow);
  const Integer p = IsNode(r) ? r : GetParentRow(r);
  const Integer parentReal = p >= 0 ? RemapRowInv(p) : -1;
  // The nodes grown for the row, by real row.
  std::vector<Integer> grown;
  Integer level = 1;
  if (p >= 0) {
    grown.push_back(parentReal);
    UpdateNodeSpan(p, 1);
    UpdateSubNodeCount(p, 1);
    ExpandNode(parentReal);
    level = GetNodeLevel(RemapRow(parentReal));
    // Every ancestor grows with it. A node's parent is the nearest node of a
    // lower level whose block holds its row (asked of the node's own row: the
    // row above a first sub-node is its parent's header, whose own parent
    // would be one level too far up).
    Integer q = RemapRow(parentReal), last = level;
    while (last > 1) {
      const Integer up = GetParentRow(q);
      if (up < 0 || up == q) break;
      const Integer lq = GetNodeLevel(up);
      if (lq >= last) break;
      const Integer upReal = RemapRowInv(up);
      grown.push_back(upReal);
      UpdateNodeSpan(up, 1);
      UpdateSubNodeCount(up, 1);
      ExpandNode(upReal);
      q = RemapRow(upReal);
      last = lq;
    }
  }
  r = RemapRow(ARow);
  const bool intoHeader = IsNode(r) && InsertAt == 0;
  // Into the header, the record is the first row of the block: the new row
  // comes in right above it (before the rows a view hides after it, which
  // stay after it) and takes the node; the record keeps its cells, objects
  // and identity.
  const Integer pos = intoHeader ? r + 1 : r + InsertAt;
  // A place below the header of a node the row is not put in directly (a
  // sub-node of the parent, or a node next to a row outside the nodes) is
  // inside that node's block too: the node takes the row, or its last row
  // would fall out of it. The nodes that hold the row at the place are the
  // innermost one and its ancestors, up to one grown already.
  Integer holders = p >= 0 ? level : 0;
  if (const Integer at = std::clamp(pos, Integer(0), GetRowCountEx() - FloatingFooterRows()); at < GetRowCountEx()) {
    Integer h = GetParentRow(at);
    while (h >= 0 && h != at) {
      const Integer hReal = RemapRowInv(h);
      if (std::find(grown.begin(), grown.end(), hReal) != grown.end()) break;
      UpdateNodeSpan(h, 1);
      UpdateSubNodeCount(h, 1);
      ++holders;
      const Integer up = GetParentRow(h);
      if (up == h) break;
      h = up;
    }
  }
  InsertRows(intoHeader ? r : pos, 1, true);
  if (intoHeader) {
    // (Copying the record's cells down to a row inserted below it put the
    // record after the hidden rows that followed it, and left its look and
    // block in the node column on the header.)
    const Integer nc = FCellNode->GetNodeColumn();
    TCellProperties* record = FindCellProperties(nc, r + 1);
    TCellProperties* header = GetCellProperties(nc, r);
    NoteContentChange();
    header->FGraphicObject = record->FGraphicObject;
    record->FGraphicObject = nullptr;
    header->FNodeLevel = record->FNodeLevel;
  }
  if (holders > 0) SetRowNodeLevel(intoHeader ? r + 1 : pos, holders);
}

void TZorOdudazEviv::RemoveChildRow(Integer ARow) {
  if (ARow < 0 || ARow >= GetAllRowCount()) return;
  auto spans = SetForScope(FSpansByCaller, true);
  // A row in a contracted node's block is taken as a shown one is: its node
  // opens first (the shown row right above it is that node's header). Every
  // step below reads display rows, and the display row of a hidden row is
  // the next shown one, which would go in its place. A row the program or a
  // filter hid stays: no node shows it, and nothing changes.
  Integer opens = -1;
  if (TGridItem* item = IsHiddenRow(ARow) ? HiddenRowItem(ARow) : nullptr) {
    const Integer above = RemapRow(ARow) - 1;
    if (item->GetHiddenBy() == THiddenBy::Node && above >= 0 && GetNodeState(above) &&
        ARow < RemapRowInv(above) + GetNodeSpan(above))
      opens = RemapRowInv(above);
    if (opens < 0) return;
  }
  // Asked before the spans change, so that a refusal changes nothing.
  if (!AllowRowRemoval(1)) return;
  if (opens >= 0) {
    ExpandNode(opens);
    if (IsHiddenRow(ARow)) return;
  }
  const Integer p = GetParentRow(RemapRow(ARow));
  if (p >= 0) {
    const Integer L = GetNodeLevel(p);
    if (GetNodeSpan(p) > 1) {
      UpdateNodeSpan(p, -1);
      UpdateSubNodeCount(p, -1);
    }
    Integer qReal = RemapRowInv(p);
    for (;;) {
      ExpandNode(qReal);
      const Integer q = RemapRow(qReal);
      if (GetNodeLevel(q) <= 1) break;
      const Integer up = GetParentRow(q);
      if (up < 0 || up == q || GetNodeLevel(up) >= L) break;
      if (GetNodeSpan(up) > 1) {
        UpdateNodeSpan(up, -1);
        UpdateSubNodeCount(up, -1);
      }
      qReal = RemapRowInv(up);
    }
  }
  const Integer r = RemapRow(ARow);
  // A node row takes its node with it: the rows of its block stand a level
  // higher, in the nodes that held it.
  if (IsNode(r)) ShiftLevels(this, r, -1);
  RemoveRowsAllowed(r, 1);
  if (FNumCellControls > 0)
    ForEachCellControl([ARow](Integer, TControlItem* item, TControl*) {
      if (item->FY > ARow) --item->FY;
    });
  FMaxRowCount = std::max(FMaxRowCount - 1, GetRowCountEx());
  DestroyHiddenRowLookup();
}

// ---- grouping -------------------------------------------------------------------------------------

namespace {
enum TGroupColors { gcHeader, gcSummary };

void ColorGroupRow(TZorOdudazEviv* g, Integer ARow, TGroupColors Which) {
  const TGrouping* gr = g->GetGrouping();
  const TColor c = Which == gcHeader ? gr->HeaderColor : gr->SummaryColor;
  const TColor to = Which == gcHeader ? gr->HeaderColorTo : gr->SummaryColorTo;
  const TColor text = Which == gcHeader ? gr->HeaderTextColor : gr->SummaryTextColor;
  const Integer real = g->RemapRowInv(ARow);
  if (c != clNone) g->SetRowColor(real, RGBOf(c));
  if (to != clNone) g->SetRowColorTo(real, RGBOf(to));
  if (text != clNone) g->SetRowFontColor(real, RGBOf(text));
}

void ColorGroupCell(TZorOdudazEviv* g, Integer ACol, Integer ARow, TGroupColors Which, bool Convert) {
  const TGrouping* gr = g->GetGrouping();
  const TColor c = Which == gcHeader ? gr->HeaderColor : gr->SummaryColor;
  const TColor to = Which == gcHeader ? gr->HeaderColorTo : gr->SummaryColorTo;
  const TColor text = Which == gcHeader ? gr->HeaderTextColor : gr->SummaryTextColor;
  const Integer real = g->RemapRowInv(ARow);
  auto conv = [Convert](TColor v) { return Convert ? RGBOf(v) : v; };
  if (c != clNone) g->SetColors(ACol, real, conv(c));
  if (to != clNone) g->SetColorsTo(ACol, real, conv(to));
  if (text != clNone) g->SetFontColors(ACol, real, conv(text));
}
}  // namespace

namespace {
// Grouping and ungrouping rebuild the outline over every row, so they show
// all rows first. The rows hidden for another reason (a filter level, the
// program) are remembered by identity and level and hidden again afterwards,
// so a filter stays in force and a hidden record stays hidden, and a filtered
// record is grouped under its own key. Rows hidden only inside a contracted
// node's block are not remembered: ungrouping shows them.
struct TKeptHidden {
  // Keys by filter level; without a filter level, the rows hidden by hand.
  std::vector<std::vector<uint64_t>> Levels;
  // Who hid each of them (the program's rows wherever they are: they stay
  // hidden); a row not in it that is hidden again is the filter's.
  std::unordered_map<uint64_t, THiddenBy> By;
  // Rows of contracted blocks; those the filter in force rejects stay hidden.
  std::vector<uint64_t> InBlocks;
  Integer FilterLevels = 0;
  bool Empty() const { return Levels.empty() && InBlocks.empty(); }
};

TKeptHidden KeepHidden(TZorOdudazEviv* g, bool BlocksComeBack) {
  TKeptHidden kept;
  if (g->NumHiddenRows() == 0) return kept;
  std::vector<std::pair<Integer, Integer>> blocks;  // real rows, inclusive
  if (BlocksComeBack) blocks = g->ContractedBlocks(false);
  kept.FilterLevels = g->FFilterLevel;
  kept.Levels.resize(size_t(std::max(g->FFilterLevel, 1)));
  TCollection* store = g->GetGridItems();
  for (Integer i = 0; i < store->GetCount(); ++i) {
    auto* item = static_cast<TGridItem*>(store->GetItem(i));
    const Integer idx = item->GetIdx();
    const bool program = item->GetHiddenBy() == THiddenBy::Program;
    if (!program && TZorOdudazEviv::InRuns(blocks, idx)) {
      kept.InBlocks.push_back(item->GetRowKey());
    } else {
      const size_t level = size_t(std::clamp(item->GetLevel(), 0, Integer(kept.Levels.size()) - 1));
      kept.Levels[level].push_back(item->GetRowKey());
      kept.By[item->GetRowKey()] = item->GetHiddenBy();
    }
  }
  return kept;
}

// The shown rows of the blocks' rows, by identity.
std::unordered_map<uint64_t, Integer> RowsOfBlocks(TZorOdudazEviv* g,
                                                   const std::vector<TZorOdudazEviv::TGroupBlock>& Blocks) {
  std::unordered_map<uint64_t, Integer> rows;
  for (const auto& b : Blocks)
    for (uint64_t key : b.Rows) rows.emplace(key, -1);
  for (Integer r = 0; r < g->GetRowCountEx(); ++r)
    if (const auto it = rows.find(g->PeekRowKey(r)); it != rows.end()) it->second = r;
  std::erase_if(rows, [](const auto& e) { return e.second < 0; });
  return rows;
}

// The real rows of the blocks' records, hidden ones too, by their keys.
std::unordered_map<uint64_t, Integer> RealRowsOfBlocks(TZorOdudazEviv* g,
                                                       const std::vector<TZorOdudazEviv::TGroupBlock>& Blocks) {
  std::unordered_map<uint64_t, Integer> rows;
  for (const auto& b : Blocks)
    for (uint64_t key : b.Rows) rows.emplace(key, -1);
  for (Integer r = 0; r < g->GetRowCountEx(); ++r)
    if (const auto it = rows.find(g->PeekRowKey(r)); it != rows.end()) it->second = g->RemapRowInv(r);
  for (Integer i = 0; i < g->NumHiddenRows(); ++i) {
    const auto* item = static_cast<const TGridItem*>(g->GetGridItems()->GetItem(i));
    if (const auto it = rows.find(item->GetRowKey()); it != rows.end()) it->second = item->GetIdx();
  }
  std::erase_if(rows, [](const auto& e) { return e.second < 0; });
  return rows;
}

std::unordered_map<uint64_t, Integer> ShownRowsByKey(TZorOdudazEviv* g) {
  std::unordered_map<uint64_t, Integer> rows;
  for (Integer r = 0; r < g->GetRowCountEx(); ++r)
    if (const uint64_t key = g->PeekRowKey(r)) rows.emplace(key, r);
  return rows;
}

// With every row shown: the rows of contracted blocks that the filter in
// force rejects join its newest level.
void KeepFilteredBlockRows(TZorOdudazEviv* g, TKeptHidden& Kept) {
  if (Kept.InBlocks.empty() || !(g->GetFilterActive() || g->GetIsNarrowDown()) || Kept.FilterLevels == 0) return;
  const auto rows = ShownRowsByKey(g);
  for (uint64_t key : Kept.InBlocks) {
    const auto it = rows.find(key);
    if (it == rows.end()) continue;
    const Integer r = it->second;
    if (g->FilterNormalCellsOnly && (g->IsNode(r) || g->IsSummary(r))) continue;
    if (!g->MatchFilter(r)) Kept.Levels.back().push_back(key);
  }
}

// The rows hidden again are hidden by whoever hid them before; true when
// any of them was not hidden by a filter.
bool KeepWhoHid(TZorOdudazEviv* g, const TKeptHidden& Kept) {
  bool others = false;
  TCollection* store = g->GetGridItems();
  for (Integer i = 0; i < store->GetCount(); ++i) {
    auto* item = static_cast<TGridItem*>(store->GetItem(i));
    if (const auto it = Kept.By.find(item->GetRowKey()); it != Kept.By.end()) {
      item->SetHiddenBy(it->second);
      others = others || it->second != THiddenBy::Filter;
    }
  }
  return others;
}

// Hides the remembered rows again, level by level, as they were hidden (a
// row inside a group that grouping contracted meanwhile is hidden already).
void HideAgain(TZorOdudazEviv* g, const TKeptHidden& Kept) {
  if (Kept.Levels.empty()) return;
  if (Kept.FilterLevels == 0) {
    const auto rows = ShownRowsByKey(g);
    std::vector<Integer> real;
    for (uint64_t key : Kept.Levels[0])
      if (const auto it = rows.find(key); it != rows.end()) real.push_back(g->RemapRowInv(it->second));
    std::sort(real.begin(), real.end());
    // From the bottom up, in runs.
    for (size_t e = real.size(); e > 0;) {
      size_t b = e - 1;
      while (b > 0 && real[b - 1] + 1 == real[b]) --b;
      g->HideRows(real[b], real[e - 1]);
      e = b;
    }
    KeepWhoHid(g, Kept);
    return;
  }
  // The levels come back as they were made, each row hidden by a filter or
  // otherwise as it was.
  g->FFilterLevel = 0;
  for (const std::vector<uint64_t>& level : Kept.Levels) {
    const auto rows = ShownRowsByKey(g);
    std::vector<Integer> shown;
    for (uint64_t key : level)
      if (const auto it = rows.find(key); it != rows.end()) shown.push_back(it->second);
    std::sort(shown.begin(), shown.end());
    TIntList list;
    for (Integer r : shown) list.Add(r);
    g->HideRowList(&list);
  }
  // Rows hidden otherwise lie among the levels' rows then.
  if (KeepWhoHid(g, Kept)) g->ForgetHiddenLevelsInOrder();
}
}  // namespace

void TZorOdudazEviv::SetGroupColumn(Integer Value) {
  if (Value == -1)
    UnGroup();
  else if (Value > 0)
    Group(Value);
}

void TZorOdudazEviv::Group(Integer Colindex) {
  if (Colindex < TStringGrid::GetFixedCols() || Colindex >= TotalColCount()) return;
  auto follow = FollowEdit();
  // The grouped column leaves the view: an edit in it ends first.
  ColsLeaveView([Colindex](Integer c) { return c == Colindex; });
  if (FGroupColumn >= 0) UnGroup();
  if (GetRowCountEx() - FFixedFooters <= TStringGrid::GetFixedRows()) return;
  // Declared first, so that it notes the stamp once all of grouping is done.
  auto stamps = ScopeExit([this, before = NarrowingStamp()] { FGroupStamps = {before, NarrowingStamp()}; });
  const TKeptHidden kept = KeepHidden(this, false);
  if (!kept.Empty()) UnHideRowsAll();
  const Integer footerRows = FloatingFooterRows() > 0 ? 2 : 1;
  auto spans = SetForScope(FSpansByCaller, true);
  BeginUpdate();
  FIsGrouping = true;
  FGroupColumn = FGroupAt = Colindex;
  FGroupTexts.clear();
  auto done = ScopeExit([this] {
    FIsGrouping = false;
    EndUpdate();
  });
  FGroupWidth = GetAllColWidths(Colindex);
  FGroupCaptions.clear();
  for (Integer r = 0; r < TStringGrid::GetFixedRows(); ++r) FGroupCaptions.push_back(GetGridCell(Colindex, r));
  FGroupFooters.clear();
  for (Integer r = std::max(GetRowCountEx() - FFixedFooters, 0); r < GetRowCountEx(); ++r)
    FGroupFooters.push_back(GetGridCell(Colindex, r));
  std::vector<TGroupBlock> apart = TakeBlocksApart(Colindex);
  if (FSortSettings->AutoSortForGrouping) {
    FSortSettings->Column = Colindex;
    // A record is grouped by the value it holds, as the walk below reads it,
    // not by what a block over its cell or a display hook shows there. The
    // records move whole: a sort of the one column would hand each record
    // another's value.
    auto ownValues = SetForScope(FSortSettings->SortOnVirtualCells, false);
    auto whole = SetForScope(FSortSettings->SingleColumn, false);
    QSort();
    // A block over rows of one value stays whole in its group (ties of the
    // sort may have parted them).
    GatherBlockRows(apart, [this, Colindex](const std::vector<Integer>& Rows) {
      for (Integer r : Rows)
        if (TStringGrid::GetCells(Colindex, r) != TStringGrid::GetCells(Colindex, Rows.front())) return false;
      return true;
    });
  }
  const Integer grpc = Colindex == 1 ? 2 : 1;
  // Followed from here on: removing the grouped column makes it column 1.
  FGroupTextCol = grpc;
  const TGrouping* gr = FGrouping.get();
  const bool colorSummaryRow = !(gr->MergeSummary && gr->Summary);
  auto insertSummary = [&](Integer at) {
    InsertRows(at, 1, true);
    AddSummary(RemapRowInv(at));
    if (colorSummaryRow) ColorGroupRow(this, at, gcSummary);
  };
  // Closes the group whose header is np before row i: the summary of the
  // group before it goes in front of its header first.
  auto closeGroup = [&](Integer& np, Integer& i) {
    if (np > TStringGrid::GetFixedRows() && gr->Summary) {
      insertSummary(np);
      ++np;
      ++i;
    }
    AddNode(RemapRowInv(np), i - np);
  };
  if (GroupInOnePass(Colindex, grpc, colorSummaryRow)) {
    FinishGroup(Colindex, footerRows, std::move(apart));
    HideAgain(this, kept);
    return;
  }
  Integer i = TStringGrid::GetFixedRows(), np = -1;
  UnicodeString last = kNoValue;
  while (i <= GetRowCountEx() - FFixedFooters - 1) {
    Application->ProcessMessages();
    const UnicodeString v = GetGridCell(Colindex, i);
    if (v != last) {
      if (np >= 0) closeGroup(np, i);
      InsertRows(i, 1, true);
      SetCellEx(grpc, i, v);
      if (!gr->MergeHeader) ColorGroupRow(this, i, gcHeader);
      np = i;
      ++i;
    }
    if (i < GetRowCountEx() - 1) last = GetGridCell(Colindex, i);
    ++i;
  }
  if (np < 0) {
    AddNode(RemapRowInv(TStringGrid::GetFixedRows()), i - 1);
  } else {
    closeGroup(np, i);
    if (!gr->MergeHeader) ColorGroupRow(this, np, gcHeader);
    if (gr->Summary) insertSummary(i);
  }
  FinishGroup(Colindex, footerRows, std::move(apart));
  HideAgain(this, kept);
}

// The same layout as inserting the header and summary rows one by one, made
// in one pass: the runs of equal values are found first, the new rows are
// opened at the end at once and every row is put in its place by one
// placing. Inserting row by row moves all rows below each insertion, which
// makes grouping a large grid cost its rows times its groups. Grids where
// an insertion does more than open a row (hidden rows, cell controls,
// selected rows, a footer the new rows would go under) take the row-by-row
// way. The merged blocks left at this point lie in one row each (the others
// were taken apart), which no insertion cuts and the placing moves whole.
bool TZorOdudazEviv::GroupInOnePass(Integer Colindex, Integer grpc, bool ColorSummaryRow) {
  const Integer first = TStringGrid::GetFixedRows(), last = GetRowCountEx() - FFixedFooters - 1;
  if (last < first || NumHiddenRows() > 0 || FNumCellControls > 0 ||
      FRowSelect->GetCount() > 0 || FSelectedRows->GetCount() > 0 ||
      last + 1 > GetRowCountEx() - FloatingFooterRows())
    return false;
  const TGrouping* gr = FGrouping.get();
  // The first data row of each run and its value.
  std::vector<Integer> starts;
  std::vector<UnicodeString> values;
  {
    const UnicodeString* prev = nullptr;
    DWORD served = 0;
    for (Integer r = first; r <= last; ++r) {
      // The application stays responsive: its messages are served first and
      // then whenever a while has passed, looked at every 1,024 rows (a call
      // asks the window server: one per row, or even per 1,024 rows, costs
      // more than the grouping itself).
      if ((r - first) % 1024 == 0 && (r == first || ::GetTickCount() - served >= 50)) {
        Application->ProcessMessages();
        served = ::GetTickCount();
      }
      const UnicodeString& v = TStringGrid::GetCells(Colindex, r);
      if (!prev || v != *prev) {
        if (v == kNoValue) return false;  // the row-by-row way never opens this group
        starts.push_back(r);
        values.push_back(v);
      }
      prev = &v;
    }
  }
  const Integer groups = Integer(starts.size());
  const Integer added = groups + (gr->Summary ? groups : 0);
  // The final order of the block from the first data row: a summary for
  // the group before in front of each header but the first, the header,
  // its rows; the last group's summary at the end. New rows are taken from
  // the end in order.
  std::vector<Integer> at, from, headers, summaries;
  at.reserve(size_t(last - first + 1 + added));
  from.reserve(at.capacity());
  Integer fresh = last + 1;
  auto put = [&](Integer row) {
    at.push_back(first + Integer(at.size()));
    from.push_back(row);
  };
  for (Integer g = 0; g < groups; ++g) {
    if (g > 0 && gr->Summary) {
      summaries.push_back(first + Integer(at.size()));
      put(fresh++);
    }
    headers.push_back(first + Integer(at.size()));
    put(fresh++);
    const Integer end = g + 1 < groups ? starts[size_t(g) + 1] : last + 1;
    for (Integer r = starts[size_t(g)]; r < end; ++r) put(r);
  }
  if (gr->Summary) {
    summaries.push_back(first + Integer(at.size()));
    put(fresh++);
  }
  InsertRows(last + 1, added, true);
  {
    auto whole = SetForScope(FSortSettings->SingleColumn, false);
    auto sortRow = SetForScope(SortRow, SortRow);
    // The layout is no sort: the sort history stays as inserting the rows
    // one by one leaves it.
    TIntList history;
    history.Assign(*FSortRowXRef);
    PlaceSortedRows(at, from);
    FSortRowXRef->Assign(history);
  }
  for (Integer g = 0; g < groups; ++g) {
    const Integer h = headers[size_t(g)];
    SetCellEx(grpc, h, values[size_t(g)]);
    if (!gr->MergeHeader) ColorGroupRow(this, h, gcHeader);
    const Integer end = g + 1 < groups ? (gr->Summary ? summaries[size_t(g)] : headers[size_t(g) + 1])
                                       : (gr->Summary ? summaries.back() : first + Integer(at.size()));
    AddNode(h, end - h);
  }
  for (Integer r : summaries) {
    AddSummary(r);
    if (ColorSummaryRow) ColorGroupRow(this, r, gcSummary);
  }
  return true;
}

// What grouping does once the header and summary rows stand.
void TZorOdudazEviv::FinishGroup(Integer Colindex, Integer footerRows, std::vector<TGroupBlock> Apart) {
  const TGrouping* gr = FGrouping.get();
  // Changes of the grouped column wait for it to come back.
  if (FUndoRedo) FUndoRedo->ColumnParked(Colindex);
  RemoveCols(Colindex, 1);
  // The blocks whose rows stayed together stand again while grouped; the
  // others wait for ungrouping.
  FGroupBlocks = PutBlocksBack(std::move(Apart), [Colindex](Integer c) {
    return c == Colindex ? -1 : c < Colindex ? c : c - 1;
  });

  if (gr->MergeHeader || (gr->MergeSummary && gr->Summary)) {
    const Integer cols = GetColCountEx();
    for (Integer c = TStringGrid::GetFixedRows(); c < GetRowCountEx(); ++c) {
      if (IsNode(c)) {
        if (gr->MergeHeader) {
          MergeCells(1, c, cols - 1, 1);
          ColorGroupCell(this, 1, c, gcHeader, true);
        }
      } else if (gr->MergeSummary && gr->Summary &&
                 ((c + 1 < GetRowCountEx() && IsNode(c + 1)) || c == GetRowCountEx() - footerRows)) {
        MergeCells(1, c, cols - 1, 1);
        ColorGroupCell(this, 1, c, gcSummary, true);
      }
    }
  }
  if (FCellNode->ExpandOne) {
    // The first group open, every other one closed; from the bottom up, so
    // the rows above keep their places.
    Integer first = TStringGrid::GetFixedRows();
    while (first < GetRowCountEx() && !IsNode(first)) ++first;
    for (Integer r = GetRowCountEx() - 1; r > first; --r)
      if (IsNode(r) && !GetNodeState(r)) ContractNode(RemapRowInv(r));
    if (first < GetRowCountEx()) ExpandNode(RemapRowInv(first));
  }
  // The current cell goes to the first row, not with its record.
  CurrentPlacedByCall();
  if (GetColEx() >= GetColCountEx() || GetRowEx() >= GetRowCountEx())
    FocusCell(TStringGrid::GetFixedCols(), TStringGrid::GetFixedRows());
  SetRowEx(TStringGrid::GetFixedRows());
}

void TZorOdudazEviv::UnGroup() {
  if (FGroupColumn < 0) return;
  auto follow = FollowEdit();
  auto spans = SetForScope(FSpansByCaller, true);
  // The sub-groups go first, each record taking its sub-group's value back;
  // the headers of a sub-group whose column is gone just go.
  while (!FSubGroups.empty()) {
    const TSubGroupLevel level = FSubGroups.back();
    std::erase_if(FSubGroups, [&](const TSubGroupLevel& l) { return l.Col == level.Col; });
    DissolveSubGroups(level.Col < 0 ? kGoneSubGroup : level.Col, level);
  }
  // Sub-grouped only: no column was taken out, and the blocks the
  // sub-groups took apart came back as they went.
  if (FGroupAt < 0) {
    FGroupColumn = -1;
    FGroupTexts.clear();
    FGroupBlocks.clear();
    return;
  }
  // Right after grouping, ungrouping gives back the rows with the texts and
  // the levels they had before it: a narrowing made before the grouping
  // holds again and types on level by level. Not when rows of closed groups
  // come back: those were never tested by the levels below the newest.
  bool back = NarrowingStamp() == FGroupStamps.After && FNarrowStamp == FGroupStamps.Before;
  auto narrowing = ScopeExit([this, &back] {
    if (back) FNarrowStamp = NarrowingStamp();
  });
  auto expandOne = SetForScope(FCellNode->ExpandOne, false);
  std::vector<TGroupBlock> apart = std::move(FGroupBlocks);
  FGroupBlocks.clear();
  TKeptHidden kept = KeepHidden(this, true);
  back = back && kept.InBlocks.empty();
  // Every row shows while the outline goes (the program's too: each takes
  // its group's value back); the kept rows are hidden again at the end.
  ExpandAll();
  UnHideRowsAll();
  KeepFilteredBlockRows(this, kept);
  // At its place, or last when columns before it went while grouped.
  const Integer col = std::min(FGroupAt, TotalColCount());
  InsertCols(col, 1);
  // The blocks that stood while grouped go with those that waited: rows
  // gathered for a block that shares records with one of them would part
  // it. Taken with the column back, each comes back over its columns.
  for (TGroupBlock& b : TakeBlocksApart(-1)) apart.push_back(std::move(b));
  if (FUndoRedo) FUndoRedo->ColumnUnparked(col);
  SetAllColWidths(col, FGroupWidth);
  // Each heading and footer row that is still there takes its text back;
  // footers count from the last row.
  for (Integer r = 0; r < TStringGrid::GetFixedRows() && r < Integer(FGroupCaptions.size()); ++r)
    SetGridCell(col, r, FGroupCaptions[size_t(r)]);
  const Integer footers = std::min(FFixedFooters, Integer(FGroupFooters.size()));
  for (Integer k = 1; k <= footers; ++k)
    SetGridCell(col, GetRowCountEx() - k, FGroupFooters[FGroupFooters.size() - size_t(k)]);
  const TGrouping* gr = FGrouping.get();
  {
    auto grouping = SetForScope(FIsGrouping, true);
    UnicodeString v;
    for (Integer r = TStringGrid::GetFixedRows(); r <= GetRowCountEx() - FFixedFooters - 1;) {
      // Every summary row goes, wherever rows inserted, removed, moved or
      // sorted while grouped left it: it never was a record.
      if (IsSummary(r)) {
        if (gr->MergeSummary) SplitRowCells(r);
        RemoveGroupRow(r);
        continue;
      }
      if (!IsNode(r)) {
        SetCellEx(col, r, v);
        ++r;
        continue;
      }
      v = GroupHeaderText(r, FGroupTextCol);
      RemoveNode(RemapRowInv(r));
      ClearPropCell(0, r);
      if (gr->MergeHeader) SplitCells(1, r);
      RemoveGroupRow(r);
    }
  }
  // A block over rows of two groups comes back with its rows, which join
  // its first one again.
  GatherBlockRows(apart, [](const std::vector<Integer>&) { return true; });
  PutBlocksBack(std::move(apart), [](Integer c) { return c; });
  HideAgain(this, kept);
  FGroupColumn = FGroupAt = FGroupTextCol = -1;
  FGroupTexts.clear();
  Repaint();
}

void TZorOdudazEviv::RemoveGroupRow(Integer ARow) {
  ClearRect(0, ARow, TotalColCount() - 1, ARow);
  IRemoveRows(ARow, 1, false);
}

UnicodeString TZorOdudazEviv::GroupHeaderText(Integer ARow, Integer TextCol) {
  if (TextCol >= 0) return GetGridCell(TextCol, ARow);
  const auto it = FGroupTexts.find(PeekRowKey(ARow));
  return it != FGroupTexts.end() ? it->second : UnicodeString();
}

bool TZorOdudazEviv::HoldsGroupValue(Integer ACol, Integer ARow) {
  const TCellGraphic* cg = NodeGraphic(this, ARow);
  if (!cg || ACol < 0) return false;
  const Integer var = NodeVar(cg);
  if (var == -1) return ACol == FGroupTextCol;
  // The headers of every level whose column is gone name the same column.
  for (const TSubGroupLevel& l : FSubGroups)
    if ((l.Col == var || (var == kGoneSubGroup && l.Col < 0)) && l.TextCol == ACol) return true;
  return false;
}

void TZorOdudazEviv::KeepGroupTexts(Integer ColIndex, Integer CCount) {
  auto goes = [&](Integer c) { return c >= ColIndex && c < ColIndex + CCount; };
  bool any = goes(FGroupTextCol);
  for (const TSubGroupLevel& l : FSubGroups) any = any || goes(l.TextCol);
  if (!any) return;
  // The column whose texts a header loses, -1 when it keeps them.
  auto losing = [&](const TCellGraphic* cg) {
    const Integer var = NodeVar(cg);
    if (var == -1) return goes(FGroupTextCol) ? FGroupTextCol : -1;
    for (const TSubGroupLevel& l : FSubGroups)
      if (l.Col == var && goes(l.TextCol)) return l.TextCol;
    return Integer(-1);
  };
  ForEachNodeRow(this, [&](TCellGraphic* cg, Integer r, TGridItem* item) {
    const Integer c = losing(cg);
    if (c < 0) return;
    if (item)
      FGroupTexts[item->GetRowKey()] = item->GetCell(c);
    else
      FGroupTexts[RowKey(r)] = GetGridCell(c, r);
  });
}

bool TZorOdudazEviv::OutlineColumnsMove(const std::function<Integer(Integer)>& NewIndex) {
  const Integer nc = FCellNode->GetNodeColumn();
  // The cells of the column pending levels are kept for move: they move
  // as the properties they stand for (the outline takes the levels back).
  if (FPendingCol >= 0 && NewIndex(FPendingCol) != FPendingCol) MakeAllPendingProperties();
  return (FNumNodes > 0 || FGroupColumn >= 0) && (NewIndex(nc) != nc || NewIndex(0) != 0);
}

std::vector<TZorOdudazEviv::TRowOutline> TZorOdudazEviv::TakeOutline() {
  std::vector<TRowOutline> kept;
  const Integer nc = FCellNode->GetNodeColumn();
  auto take = [&](TCellProperties* cp, Integer r, TGridItem* item, Integer c) {
    if (!cp) return;
    TRowOutline o{r, item, c, nullptr, 0};
    const auto* cg = dynamic_cast<const TCellGraphic*>(cp->FGraphicObject);
    if (cg && ((c == nc && cg->FCellType == ctNode) || (c == 0 && cg->FCellType == ctSummary)))
      o.Graphic = std::exchange(cp->FGraphicObject, nullptr);
    if (c == nc) o.Level = std::exchange(cp->FNodeLevel, 0);
    if (o.Graphic || o.Level) kept.push_back(o);
  };
  NoteContentChange();
  // Pending levels stay with their rows: the node column's cells do not
  // move (OutlineColumnsMove made them properties otherwise).
  for (Integer c : {nc, Integer(0)}) {
    for (Integer r = 0; r < GetRowCountEx(); ++r) take(SlotProperties(c, r), r, nullptr, c);
    for (Integer i = 0; i < FGridItems->GetCount(); ++i) {
      auto* item = static_cast<TGridItem*>(FGridItems->GetItem(i));
      take(dynamic_cast<TCellProperties*>(item->GetCellObject(c)), -1, item, c);
    }
    if (nc == 0) break;
  }
  return kept;
}

void TZorOdudazEviv::PutOutlineBack(std::vector<TRowOutline>& Kept) {
  for (TRowOutline& o : Kept) {
    TCellProperties* cp = nullptr;
    if (o.Col < TotalColCount()) {
      if (!o.Item) {
        cp = GetCellProperties(o.Col, o.Row);
      } else if (TObject* slot = o.Item->GetCellObject(o.Col)) {
        cp = dynamic_cast<TCellProperties*>(slot);
      } else {
        // The hidden row's item holds them (the storage row of its real
        // index is another row's).
        cp = new TCellProperties(this, o.Col, o.Item->GetIdx());
        o.Item->SetCellObject(o.Col, cp);
        NoteProperties(o.Col, o.Item->GetIdx());
      }
    }
    if (!cp) {
      // No column stands there any more: the node goes with its graphic.
      if (auto* cg = dynamic_cast<TCellGraphic*>(o.Graphic); cg && cg->FCellType == ctNode)
        FNumNodes = std::max(FNumNodes - 1, 0);
      delete o.Graphic;
      continue;
    }
    if (o.Graphic) {
      // The row's outline takes the place of a graphic of the cell's own.
      if (cp->FGraphicObject && cp->OwnGraphic() == cp->FGraphicObject) delete cp->FGraphicObject;
      cp->FGraphicObject = o.Graphic;
    }
    if (o.Col == FCellNode->GetNodeColumn()) cp->FNodeLevel = o.Level;
  }
  Kept.clear();
}

void TZorOdudazEviv::NodesLoseRows(const std::vector<Integer>& Real) {
  if (!SpansFollowRows() || Real.empty() || FNumNodes <= 0) return;
  ForEachNodeRow(this, [&](TCellGraphic* cg, Integer r, TGridItem* item) {
    const Integer n = item ? item->GetIdx() : RemapRowInv(r);
    // A node that goes takes its own block's rows nowhere: they stay.
    if (std::binary_search(Real.begin(), Real.end(), n)) return;
    const auto from = std::upper_bound(Real.begin(), Real.end(), n);
    const Integer lost = Integer(std::upper_bound(from, Real.end(), n + cg->FCellIndex - 1) - from);
    if (lost <= 0) return;
    NoteContentChange();
    cg->FCellIndex = std::max(cg->FCellIndex - lost, Integer(1));
  });
}

void TZorOdudazEviv::NodesTookRows(Integer AtReal, Integer Count) {
  if (!SpansFollowRows() || Count <= 0 || FNumNodes <= 0) return;
  // The rows join every block that holds the row right above them.
  Integer level = 0;
  ForEachNodeRow(this, [&](TCellGraphic* cg, Integer r, TGridItem* item) {
    const Integer n = item ? item->GetIdx() : RemapRowInv(r);
    if (n < AtReal && AtReal <= n + cg->FCellIndex) {
      cg->FCellIndex += Count;
      ++level;
    }
  });
  // Their level in the node column: the blocks they stand in now.
  NoteContentChange();
  for (Integer k = AtReal; k < AtReal + Count; ++k) {
    const Integer d = RemapRow(k);
    if (d < 0 || d >= GetRowCountEx() || RemapRowInv(d) != k) continue;
    if (level > 0 || RowHoldsNodeLevel(d)) SetRowNodeLevel(d, level);
  }
}

void TZorOdudazEviv::GroupTextsToMergeBase() {
  const Integer base = TStringGrid::GetFixedCols();
  // The column each level's headers hold their texts in, by the node's level.
  std::unordered_map<Integer, Integer> from;
  if (FGroupTextCol >= 0 && FGroupTextCol != base) from[-1] = FGroupTextCol;
  for (const TSubGroupLevel& l : FSubGroups)
    if (l.Col >= 0 && l.TextCol >= 0 && l.TextCol != base) from[l.Col] = l.TextCol;
  if (from.empty()) return;
  // Exchanged, so that what the base cell held stays in the row.
  ForEachNodeRow(this, [&](TCellGraphic* cg, Integer r, TGridItem* item) {
    const auto it = from.find(NodeVar(cg));
    if (it == from.end()) return;
    const Integer c = it->second;
    if (item) {
      const UnicodeString t = item->GetCell(c);
      item->SetCell(c, item->GetCell(base));
      item->SetCell(base, t);
    } else {
      const UnicodeString t = GetGridCell(c, r);
      SetGridCell(c, r, GetGridCell(base, r));
      SetGridCell(base, r, t);
    }
  });
  if (from.count(-1)) FGroupTextCol = base;
  for (TSubGroupLevel& l : FSubGroups)
    if (from.count(l.Col)) l.TextCol = base;
}

std::vector<TZorOdudazEviv::TGroupBlock> TZorOdudazEviv::TakeBlocksApart(Integer Colindex, bool HeadersToo) {
  std::vector<TGroupBlock> apart;
  if (GetMergeCount() <= 0) return apart;
  const Integer cols = TotalColCount(), rows = GetRowCountEx();
  for (Integer r = 0; r < rows; ++r) {
    if (!HeadersToo && (IsNode(r) || IsSummary(r))) continue;
    for (Integer c = 0; c < cols; ++c) {
      const TCellProperties* cp = FindCellProperties(c, r);
      if (!cp || !cp->FIsBaseCell || (cp->FCellSpanX <= 0 && cp->FCellSpanY <= 0)) continue;
      const Integer sx = std::max(cp->FCellSpanX, 0), sy = std::max(cp->FCellSpanY, 0);
      if (sy == 0 && (Colindex < c || Colindex > c + sx)) continue;
      TGroupBlock& b = apart.emplace_back();
      b.Col = c;
      b.SpanX = sx;
      for (Integer k = r; k <= r + sy && k < rows; ++k) b.Rows.push_back(RowKey(k));
      SplitCells(c, r);
    }
  }
  return apart;
}

std::vector<TZorOdudazEviv::TGroupBlock> TZorOdudazEviv::PutBlocksBack(std::vector<TGroupBlock> Blocks,
                                                                        const std::function<Integer(Integer)>& Column) {
  std::vector<TGroupBlock> left;
  if (Blocks.empty()) return left;
  // In real rows: a block over records the view hides now (a sub-group
  // walks the rows shown) stands as one over shown records does.
  const auto rows = RealRowsOfBlocks(this, Blocks);
  auto inBlock = [this](Integer c, Integer real) {
    const TCellProperties* cp = ViewCellProperties(c, real);
    return cp && (!cp->FIsBaseCell || cp->FCellSpanX > 0 || cp->FCellSpanY > 0);
  };
  for (TGroupBlock& b : Blocks) {
    const Integer c0 = Column(b.Col);
    const auto top = rows.find(b.Rows.front());
    bool stands = c0 >= 0 && top != rows.end() && c0 + b.SpanX < TotalColCount();
    for (Integer j = 1; stands && j <= b.SpanX; ++j) stands = Column(b.Col + j) == c0 + j;
    for (size_t k = 1; stands && k < b.Rows.size(); ++k) {
      const auto it = rows.find(b.Rows[k]);
      stands = it != rows.end() && it->second == top->second + Integer(k);
    }
    for (Integer j = 0; stands && j <= b.SpanX; ++j)
      for (size_t k = 0; stands && k < b.Rows.size(); ++k) stands = !inBlock(c0 + j, top->second + Integer(k));
    if (stands)
      MergeStoredCells(c0, top->second, b.SpanX + 1, Integer(b.Rows.size()));
    else
      left.push_back(std::move(b));
  }
  return left;
}

void TZorOdudazEviv::GatherBlockRows(const std::vector<TGroupBlock>& Blocks,
                                     const std::function<bool(const std::vector<Integer>&)>& Which) {
  const Integer first = TStringGrid::GetFixedRows(), last = GetRowCountEx() - FFixedFooters - 1;
  if (Blocks.empty() || last <= first) return;
  const auto rows = RowsOfBlocks(this, Blocks);
  // The blocks to gather: every row of theirs still there, and accepted.
  std::vector<const TGroupBlock*> taken;
  for (const TGroupBlock& b : Blocks) {
    std::vector<Integer> at;
    for (uint64_t key : b.Rows) {
      const auto it = rows.find(key);
      if (it == rows.end() || it->second < first || it->second > last) break;
      at.push_back(it->second);
    }
    if (at.size() == b.Rows.size() && Which(at)) taken.push_back(&b);
  }
  // Blocks that share records go together: the records of such a group of
  // blocks run in the one order every block of it gives them, from the
  // first, which stays where it is. A group whose blocks give no one order
  // is left where it stands.
  std::vector<size_t> group(taken.size());
  for (size_t i = 0; i < taken.size(); ++i) group[i] = i;
  std::function<size_t(size_t)> root = [&](size_t i) { return group[i] == i ? i : group[i] = root(group[i]); };
  std::unordered_map<uint64_t, size_t> owner;
  for (size_t i = 0; i < taken.size(); ++i)
    for (uint64_t key : taken[i]->Rows)
      if (const auto [it, fresh] = owner.emplace(key, i); !fresh) group[root(i)] = root(it->second);
  std::unordered_map<Integer, std::vector<Integer>> follow;
  for (size_t g = 0; g < taken.size(); ++g) {
    if (root(g) != g) continue;
    std::unordered_map<uint64_t, uint64_t> next, prev;
    bool oneOrder = true;
    size_t keys = 0;
    for (size_t i = 0; i < taken.size(); ++i) {
      if (root(i) != g) continue;
      const std::vector<uint64_t>& r = taken[i]->Rows;
      for (size_t k = 0; k + 1 < r.size(); ++k) {
        const bool nextHolds = next.emplace(r[k], r[k + 1]).first->second == r[k + 1];
        const bool prevHolds = prev.emplace(r[k + 1], r[k]).first->second == r[k];
        oneOrder = oneOrder && nextHolds && prevHolds;
      }
    }
    for (const auto& [key, i] : owner) keys += root(i) == g ? 1 : 0;
    if (!oneOrder) continue;
    uint64_t head = 0;
    for (const auto& [key, i] : owner)
      if (root(i) == g && !prev.count(key)) head = key;
    std::vector<Integer> at;
    for (uint64_t key = head; key && at.size() <= keys; key = next.count(key) ? next[key] : 0)
      at.push_back(rows.at(key));
    if (at.size() != keys) continue;
    bool together = true;
    for (size_t k = 1; k < at.size(); ++k) together = together && at[k] == at[0] + Integer(k);
    if (!together) follow[at[0]].assign(at.begin() + 1, at.end());
  }
  if (follow.empty()) return;
  std::vector<bool> moved(size_t(last + 1), false);
  for (const auto& [lead, rest] : follow)
    for (Integer r : rest) moved[size_t(r)] = true;
  std::vector<Integer> at, from;
  for (Integer r = first; r <= last; ++r) {
    if (moved[size_t(r)]) continue;
    from.push_back(r);
    if (const auto it = follow.find(r); it != follow.end()) from.insert(from.end(), it->second.begin(), it->second.end());
  }
  for (size_t i = 0; i < from.size(); ++i) at.push_back(first + Integer(i));
  auto whole = SetForScope(FSortSettings->SingleColumn, false);
  // Not a sort: the sort history stays.
  TIntList history;
  history.Assign(*FSortRowXRef);
  PlaceSortedRows(at, from);
  FSortRowXRef->Assign(history);
}

void TZorOdudazEviv::ColumnsRenumbered(const std::function<Integer(Integer)>& NewIndex) {
  if (FUndoRedo) FUndoRedo->ColumnsRenumbered(NewIndex);
  // The open edit goes with its column.
  if (EditMode && FEdit.IsOpen())
    if (const Integer c = NewIndex(FEdit.Col()); c >= 0) FEdit.MovedTo(c, FEdit.Row());
  // So does the current cell a call follows.
  if (FFollowCurrent.Key && FFollowCurrent.Col >= 0) FFollowCurrent.Col = NewIndex(FFollowCurrent.Col);
  if (FGroupTextCol >= 0) FGroupTextCol = NewIndex(FGroupTextCol);
  // A sub-group's nodes name its column: they follow it.
  std::unordered_map<Integer, Integer> vars;
  for (TSubGroupLevel& l : FSubGroups) {
    if (l.TextCol >= 0) l.TextCol = NewIndex(l.TextCol);
    if (l.Col < 0) continue;
    const Integer now = NewIndex(l.Col);
    if (now != l.Col) vars[l.Col] = now < 0 ? kGoneSubGroup : now;
    l.Col = now;
  }
  if (!vars.empty())
    ForEachNodeRow(this, [&](TCellGraphic* cg, Integer, TGridItem*) {
      if (const auto it = vars.find(NodeVar(cg)); it != vars.end()) cg->FCellVar = it->second;
    });
  if (FGroupBlocks.empty()) return;
  // The blocks keep the columns of the ungrouped grid, in which the grouped
  // column comes back where it was.
  const Integer g = FGroupAt;
  auto renumbered = [&](Integer c) {
    if (g < 0) return NewIndex(c);  // sub-grouped only: no column is out
    if (c == g) return g;
    const Integer now = NewIndex(c < g ? c : c - 1);
    return now < 0 ? -1 : now < g ? now : now + 1;
  };
  // A block stays while its columns are still side by side in their order,
  // as a block that stands does.
  std::vector<TGroupBlock> kept;
  for (TGroupBlock& b : FGroupBlocks) {
    const Integer c0 = renumbered(b.Col);
    bool whole = c0 >= 0;
    for (Integer j = 1; whole && j <= b.SpanX; ++j) whole = renumbered(b.Col + j) == c0 + j;
    if (!whole) continue;
    b.Col = c0;
    kept.push_back(std::move(b));
  }
  FGroupBlocks = std::move(kept);
}

void TZorOdudazEviv::SubGroup(Integer Colindex) {
  if (Colindex < TStringGrid::GetFixedCols() || Colindex >= TotalColCount()) return;
  auto follow = FollowEdit();
  // The column's values go into the headers: an edit in it ends first.
  ColsLeaveView([Colindex](Integer c) { return c == Colindex; });
  auto spans = SetForScope(FSpansByCaller, true);
  BeginUpdate();
  auto endUpdate = ScopeExit([this] { EndUpdate(); });
  // What Group noted for ungrouping (where its column comes back, caption,
  // width, footer) stays: a sub-group takes no column out.
  FGroupColumn = Colindex;
  // Headers go between records, and the column's values into them: the
  // blocks over rows, which a sub-group may part, and those over the column
  // are taken apart; those left apart below wait for ungrouping with the
  // blocks grouping took apart.
  std::vector<TGroupBlock> apart;
  {
    // As stored: every row shows meanwhile, so that a block over rows
    // hidden now is taken apart whole.
    TKeptHidden kept = KeepHidden(this, true);
    if (!kept.Empty()) {
      ExpandAll();
      UnHideRowsAll();
      KeepFilteredBlockRows(this, kept);
    }
    apart = TakeBlocksApart(Colindex, false);
    HideAgain(this, kept);
  }
  // The headers' texts stand in the column after it, or in the column
  // itself when none follows (the records' values there are emptied, so the
  // header's cell is free).
  const Integer grpc = Colindex + 1 < TotalColCount() ? Colindex + 1 : Colindex;
  // The walk goes over the rows shown: a hidden record keeps its value in
  // its cell, for good.
  TSubGroupLevel& level = FSubGroups.emplace_back(TSubGroupLevel{Colindex, grpc, {}});
  for (Integer i = 0; i < NumHiddenRows(); ++i)
    level.Passed.insert(static_cast<TGridItem*>(FGridItems->GetItem(i))->GetRowKey());
  const TGrouping* gr = FGrouping.get();
  auto plainRow = [this](Integer r) { return r >= 0 && !IsNode(r) && !IsSummary(r); };
  auto styleHeader = [&](Integer r, bool convert) {
    if (gr->MergeHeader) {
      MergeCells(grpc, r, GetColCountEx() - grpc, 1);
      ColorGroupCell(this, grpc, r, gcHeader, convert);
    } else {
      ColorGroupRow(this, r, gcHeader);
    }
  };
  // A sub-group's block reaches in real rows to the row shown next (the
  // next header, or the end), hidden records before it included, and ends
  // with its group's.
  auto makeNode = [&](Integer np, Integer i) {
    const Integer top = RemapRowInv(np);
    Integer end = i < GetRowCountEx() ? RemapRowInv(i) : TotalRowCount();
    for (Integer p = np - 1; p >= TStringGrid::GetFixedRows(); --p)
      if (TCellGraphic* cg = NodeGraphic(this, p); cg && cg->FCellVar != Colindex) {
        end = std::min(end, RemapRowInv(p) + GetNodeSpan(p));
        break;
      }
    AddNode(top, std::max(end - top, Integer(1)));
    if (TCellGraphic* cg = NodeGraphic(this, np)) cg->FCellVar = Colindex;
  };
  Integer i = TStringGrid::GetFixedRows() + 1, np = -1;
  UnicodeString last = kNoValue;
  while (i < GetRowCountEx() - FFixedFooters) {
    const UnicodeString v = GetGridCell(Colindex, i);
    if (v != last || !plainRow(i)) {
      if (plainRow(np)) makeNode(np, i);
      if (plainRow(i)) {
        InsertChildRow(RemapRowInv(i), 0);
        SetCellEx(grpc, i, v);
        styleHeader(i, false);
      }
      np = i;
      ++i;
    }
    if (i < GetRowCountEx() && plainRow(i - 1)) {
      last = GetGridCell(Colindex, i);
      SetGridCell(Colindex, i, UnicodeString());
      ++i;
    } else {
      last = kNoValue;
    }
  }
  // A walk that met no row below the first (the group's records hidden, or
  // its header removed) has nothing to head or sum up: no header over
  // nothing, no summary row.
  if (np >= 0 && !IsSummary(np)) {
    if (plainRow(np)) {
      makeNode(np, i);
      styleHeader(np, false);
    }
    if (i < GetRowCountEx() && plainRow(i - 1)) {
      SetGridCell(Colindex, i, UnicodeString());
      ++i;
    }
    if (gr->Summary) {
      InsertRows(i, 1, true);
      AddSummary(RemapRowInv(i));
      if (gr->MergeSummary) {
        MergeCells(grpc, i, GetColCountEx() - grpc, 1);
        ColorGroupCell(this, grpc, i, gcSummary, false);
      } else {
        ColorGroupRow(this, i, gcSummary);
      }
    }
  }
  // The waiting blocks keep the columns of the ungrouped grid; one over the
  // place the grouped column comes back to would be cut by it, as a block
  // that stands is.
  const Integer g = FGroupAt;
  for (TGroupBlock& b : PutBlocksBack(std::move(apart), [Colindex](Integer c) { return c == Colindex ? -1 : c; })) {
    if (g >= 0 && b.Col < g && b.Col + b.SpanX >= g) continue;
    if (g >= 0 && b.Col >= g) ++b.Col;
    FGroupBlocks.push_back(std::move(b));
  }
  CurrentPlacedByCall();
  SetRowEx(TStringGrid::GetFixedRows());
}

void TZorOdudazEviv::SubUnGroup(Integer Colindex) {
  // Only a column sub-grouped now: the walk writes into every record of the
  // column, which would empty any other.
  const auto level = std::find_if(FSubGroups.rbegin(), FSubGroups.rend(),
                                  [Colindex](const TSubGroupLevel& l) { return l.Col == Colindex; });
  if (Colindex < 0 || level == FSubGroups.rend()) return;
  const TSubGroupLevel gone = *level;
  std::erase_if(FSubGroups, [Colindex](const TSubGroupLevel& l) { return l.Col == Colindex; });
  DissolveSubGroups(Colindex, gone);
}

void TZorOdudazEviv::DissolveSubGroups(Integer Var, const TSubGroupLevel& Level) {
  const Integer Col = Level.Col, TextCol = Level.TextCol;
  auto spans = SetForScope(FSpansByCaller, true);
  // Every row shows while the sub-groups go, so that a record hidden after
  // sub-grouping (its value went to its header) takes its value back; the
  // hidden rows are hidden again at the end. A record the sub-grouping
  // passed over (hidden then) keeps its own value, an empty one too.
  TKeptHidden kept = KeepHidden(this, true);
  ExpandAll();
  UnHideRowsAll();
  KeepFilteredBlockRows(this, kept);
  UnicodeString v;
  // A row above the first header (one a sort put there) never gave its
  // value to a header: it keeps its own.
  bool under = false;
  // A summary row is no record: it takes no value, and the summary row a
  // sub-grouping alone added goes with its last level.
  const bool last = FSubGroups.empty() && FGroupAt < 0;
  for (Integer r = TStringGrid::GetFixedRows(); r <= GetRowCountEx() - FFixedFooters - 1;) {
    if (IsSummary(r)) {
      if (!last) {
        ++r;
        continue;
      }
      if (FGrouping->MergeSummary) SplitRowCells(r);
      RemoveGroupRow(r);
      continue;
    }
    TCellGraphic* cg = NodeGraphic(this, r);
    if (!cg) {
      // The record's own cell: a block merged over it since keeps its text.
      if (under && Col >= 0 && !Level.Passed.count(PeekRowKey(r))) SetOwnCellText(Col, r, v);
      ++r;
      continue;
    }
    if (NodeVar(cg) != Var) {
      ++r;
      continue;
    }
    v = GroupHeaderText(r, TextCol);
    under = true;
    RemoveNode(RemapRowInv(r));
    if (FGrouping->MergeHeader) {
      if (Col >= 0)
        SplitCells(Col, r);
      else
        SplitRowCells(r);
    }
    RemoveChildRow(RemapRowInv(r));
  }
  PutGroupBlocksBack(last);
  HideAgain(this, kept);
}

void TZorOdudazEviv::PutGroupBlocksBack(bool Gather) {
  if (FGroupBlocks.empty()) return;
  std::vector<TGroupBlock> apart = std::move(FGroupBlocks);
  FGroupBlocks.clear();
  if (Gather) {
    for (TGroupBlock& b : TakeBlocksApart(-1)) apart.push_back(std::move(b));
    GatherBlockRows(apart, [](const std::vector<Integer>&) { return true; });
    PutBlocksBack(std::move(apart), [](Integer c) { return c; });
    return;
  }
  const Integer g = FGroupAt;
  FGroupBlocks = PutBlocksBack(std::move(apart), [g](Integer c) { return g < 0 || c < g ? c : c == g ? -1 : c - 1; });
}

void TZorOdudazEviv::GroupMerge() {
  const Integer fixedCols = TStringGrid::GetFixedCols();
  for (Integer r = TStringGrid::GetFixedRows(); r < GetRowCountEx(); ++r)
    if ((IsNode(r) && FGrouping->MergeHeader) || (IsSummary(r) && FGrouping->MergeSummary))
      MergeCells(fixedCols, r, GetColCountEx() - fixedCols, 1);
}

void TZorOdudazEviv::GroupSplit() {
  for (Integer r = TStringGrid::GetFixedRows(); r < GetRowCountEx(); ++r)
    if ((IsNode(r) && FGrouping->MergeHeader) || (IsSummary(r) && FGrouping->MergeSummary)) SplitRowCells(r);
}
