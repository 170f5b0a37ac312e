// Rich-text cells, editor links and change notifiers.
// Placeholder bodies: each does the least its contract asks until this topic
// is built.
#include "grid/model/RichEditLink.h"

#include "grid/model/ZevIror.h"

TZuvRichEdit::TZuvRichEdit(TComponent* AOwner) : TRichEdit(AOwner), FGrid(As<TZorOdudazEviv>(AOwner)) {}

TEditLink::TEditLink(TComponent* AOwner) : TComponent(AOwner) {}
TEditLink::~TEditLink() = default;
void TEditLink::EditKeyDown(TObject*, Word&, TShiftState) {}
TWinControl* TEditLink::GetEditControl() { return nullptr; }
void TEditLink::CreateEditor(TWinControl*) {}
void TEditLink::DestroyEditor() {}
void TEditLink::SetFocus(bool) {}
void TEditLink::SetRect(const TRect&) {}
void TEditLink::SetVisible(bool Value) {
  if (TWinControl* c = GetEditControl()) c->SetVisible(Value);
}
void TEditLink::SetProperties() {}
void TEditLink::SetCellProps(TColor, TFont*) {}
UnicodeString TEditLink::GetEditorValue() { return UnicodeString(); }
void TEditLink::SetEditorValue(const UnicodeString&) {}

void TGridChangeNotifier::CellsChanged(TRect&) {}

void TZorOdudazEviv::RegisterNotifier(TGridChangeNotifier* Item) {
  if (Item && FNotifierList->IndexOf(Item) < 0) FNotifierList->Add(Item);
}

void TZorOdudazEviv::UnRegisterNotifier(TGridChangeNotifier* Item) { FNotifierList->Remove(Item); }

void TZorOdudazEviv::CreateControlEditors() {}
