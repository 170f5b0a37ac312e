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
