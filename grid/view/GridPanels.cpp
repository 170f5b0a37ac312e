// The floating footer and search panels on the grid, the header drag
// button, the hover-button form and the metro scrollers.
#include "grid/model/GridOptions.h"
#include "grid/model/GridSettings.h"
#include "grid/model/ZevIror.h"
#include "grid/view/FooterPanel.h"

TFooterPanel* TZorOdudazEviv::CreateFooter() { return new TFooterPanel(this); }

void TZorOdudazEviv::CreatePanels() {
  FFooterPanel = CreateFooter();
  FFooterPanel->SetAlign(alBottom);
  FFooterPanel->SetHeight(0);
  FFooterPanel->SetBorderWidth(0);
}

void TZorOdudazEviv::ParentPanels() {
  if (FFooterPanel) {
    FFooterPanel->SetParent(this);
    FFooterPanel->SetVisible(FFloatingFooter->GetVisible());
  }
}

void TZorOdudazEviv::CreateAuxControls() {}
void TZorOdudazEviv::CreateMetroScrollers() {}
void TZorOdudazEviv::DestroyMetroScrollers() {}
void TZorOdudazEviv::SearchChanged(TObject*) {}
