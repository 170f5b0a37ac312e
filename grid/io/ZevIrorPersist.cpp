// Persistence of column states, sizes and positions, visual properties and
// print settings.
// Placeholder bodies: each does the least its contract asks until this topic
// is built.
#include "grid/model/ZevIror.h"

void TZorOdudazEviv::SaveColSizes() {}
void TZorOdudazEviv::LoadColSizes() {}
void TZorOdudazEviv::SaveColPositions() {}
void TZorOdudazEviv::LoadColPositions() {}
