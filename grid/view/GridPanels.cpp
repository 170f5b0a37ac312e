// The floating footer and search panels on the grid, the header drag
// button, the hover-button form and the metro scrollers.
// Placeholder bodies: each does the least its contract asks until this topic
// is built.
#include "grid/model/ZevIror.h"

void TZorOdudazEviv::CreatePanels() {}
void TZorOdudazEviv::CreateAuxControls() {}
void TZorOdudazEviv::ParentPanels() {}
void TZorOdudazEviv::CreateMetroScrollers() {}
void TZorOdudazEviv::DestroyMetroScrollers() {}
void TZorOdudazEviv::SearchChanged(TObject*) {}
