// Outline nodes, grouping and group calculations.
// Placeholder bodies: each does the least its contract asks until this topic
// is built.
#include "grid/model/CellGraphic.h"
#include "grid/model/CellProperties.h"
#include "grid/model/GridNodes.h"
#include "grid/model/ZevIror.h"

bool TZorOdudazEviv::IsNode(Integer ARow) {
  return ARow >= 0 && GetCellType(FCellNode->GetNodeColumn(), ARow) == ctNode;
}

bool TZorOdudazEviv::IsSummary(Integer ARow) { return ARow >= 0 && GetCellType(0, ARow) == ctSummary; }
bool TZorOdudazEviv::HasNodes() { return FNumNodes > 0; }

Integer TZorOdudazEviv::NodeIndent(Integer ARow) {
  TCellProperties* cp = FindCellProperties(FCellNode->GetNodeColumn(), ARow);
  return cp ? cp->FNodeLevel * FCellNode->GetNodeIndent() : 0;
}

void TZorOdudazEviv::ExpandAll() {}
void TZorOdudazEviv::Group(Integer) {}
void TZorOdudazEviv::UnGroup() {}
void TZorOdudazEviv::SubGroup(Integer) {}
void TZorOdudazEviv::SubUnGroup(Integer) {}

namespace {
TCellGraphic* NodeGraphic(TZorOdudazEviv* g, Integer ARow) {
  if (!g->IsNode(ARow)) return nullptr;
  return g->GetCellGraphic(g->GetCellNode()->GetNodeColumn(), ARow);
}
}  // namespace

bool TZorOdudazEviv::GetNodeState(Integer ARow) {
  TCellGraphic* cg = NodeGraphic(this, ARow);
  return cg && cg->FCellBoolean;
}

Integer TZorOdudazEviv::GetNodeSpan(Integer ARow) {
  TCellGraphic* cg = NodeGraphic(this, ARow);
  return cg ? cg->FCellIndex : -1;
}

Integer TZorOdudazEviv::GetSubNodeCount(Integer ARow) {
  TCellGraphic* cg = NodeGraphic(this, ARow);
  return cg ? cg->FCellErrFrom : 0;
}

Integer TZorOdudazEviv::GetParentRow(Integer ARow) {
  if (!HasNodes()) return -1;
  for (Integer r = ARow - 1; r >= 0; --r)
    if (IsNode(r) && r + GetNodeSpan(r) > ARow) return r;
  return -1;
}
