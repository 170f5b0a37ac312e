// Least-effort bodies of members that the mouse handling calls and whose
// topics are not built yet: editability, the floating picture of a cell
// block and the drag source.
#include "editors/zogdd.h"
#include "grid/model/ZevIror.h"
#include "grid/view/GridPanels.h"
#include "vcl/Forms.h"

bool TZorOdudazEviv::IsEditable(Integer ACol, Integer ARow) { return IsEditableInt(RemapCol(ACol), ARow); }

bool TZorOdudazEviv::IsEditableInt(Integer ACol, Integer ARow) {
  bool canEdit = GetOptions().Contains(goEditing);
  GetCellReadOnly(ACol, ARow, canEdit);
  return canEdit && !IsFixed(RemapColInv(ACol), ARow);
}

TForm* TZorOdudazEviv::SelectionToForm(const TGridRect& ARect) {
  const TRect r = BoxRect(ARect.Left, ARect.Top, ARect.Right, ARect.Bottom);
  auto* f = new TNoActiveForm(this);
  f->SetBorderStyle(bsNone);
  f->SetColor(GetColor());
  f->SetBounds(0, 0, std::max<Integer>(1, r.Width()), std::max<Integer>(1, r.Height()));
  return f;
}

namespace {
class TPlainGridDropSource : public TZOGDropSource {};
}  // namespace

TZOGDropSource* TZorOdudazEviv::NewGridDropSource() { return new TPlainGridDropSource(); }

// The selection resizer's fill goes through the clipboard; until the
// clipboard topic lands, the fill does nothing.
void TZorOdudazEviv::CopySelectionToClipboard() {}
void TZorOdudazEviv::PasteSelectionFromClipboard() {}
