// The control drop-down: hosting the application's control in the popup.
#include "dropdowns/ZuvControlDropDown.h"

void TZuvControlDropDown::Loaded() {
  TZivEduzAzod::Loaded();
  if (!IsDesigning()) SetCenterControl();
}

void TZuvControlDropDown::DeclareProperties(TPropertyList& P) {
  TZivEduzAzod::DeclareProperties(P);
  P.Add(L"Control", &TZuvControlDropDown::GetControl, &TZuvControlDropDown::SetControl);
}
