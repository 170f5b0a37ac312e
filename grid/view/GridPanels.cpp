// The floating footer and search panels on the grid, the header drag
// button, the hover-button form and the metro scrollers.
#include "grid/model/GridOptions.h"
#include "grid/model/GridSettings.h"
#include "grid/model/ZevIror.h"
#include "grid/view/FooterPanel.h"
#include "grid/view/SearchPanel.h"

TFooterPanel* TZorOdudazEviv::CreateFooter() { return new TFooterPanel(this); }

void TZorOdudazEviv::CreatePanels() {
  FFooterPanel = CreateFooter();
  FFooterPanel->SetAlign(alBottom);
  FFooterPanel->SetHeight(0);
  FFooterPanel->SetBorderWidth(0);
  FSearchPanel = new TSearchPanel(this);
  FSearchPanel->SetDoubleBuffered(true);
  FSearchPanel->SetHeight(0);
  FSearchPanel->SetBorderWidth(0);
  FSearchPanel->OnEditChange = [this](TObject* s) { SearchEditChange(s); };
  FSearchPanel->OnBackwardClick = [this](TObject* s) { SearchBackward(s); };
  FSearchPanel->OnForwardClick = [this](TObject* s) { SearchForward(s); };
  FSearchPanel->OnExitClick = [this](TObject* s) { SearchExit(s); };
  FSearchPanel->OnHighlightClick = [this](TObject* s) { SearchHighLight(s); };
  FSearchPanel->OnMatchCaseClick = [this](TObject* s) { SearchMatchCase(s); };
}

void TZorOdudazEviv::ParentPanels() {
  if (FFooterPanel) {
    FFooterPanel->SetParent(this);
    FFooterPanel->SetVisible(FFloatingFooter->GetVisible());
  }
  if (FSearchPanel) {
    FSearchPanel->SetParent(this);
    FSearchPanel->SetVisible(FSearchFooter->GetVisible());
    FSearchPanel->SetHeight(FSearchFooter->GetVisible() ? 32 : 0);
  }
}

void TZorOdudazEviv::CreateAuxControls() {}
void TZorOdudazEviv::CreateMetroScrollers() {}
void TZorOdudazEviv::DestroyMetroScrollers() {}
