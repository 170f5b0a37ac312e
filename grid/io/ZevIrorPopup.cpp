// Font scaling of the grid and the base of the toolbar popup.
// Placeholder bodies: each does the least its contract asks until this topic
// is built.
#include "grid/model/ZevIror.h"

void TZorOdudazEviv::ChangeScale(Integer M, Integer D) { TBaseGrid::ChangeScale(M, D); }
