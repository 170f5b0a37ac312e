// The filter drop-down lists and the fixed-cell and filter-edit editors.
// Placeholder bodies: each does the least its contract asks until this topic
// is built.
#include "grid/model/ZevIror.h"

void TZorOdudazEviv::CreateFilterControls() {}
void TZorOdudazEviv::CreateFixedEditors() {}
