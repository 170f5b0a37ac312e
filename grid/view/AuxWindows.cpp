// Auxiliary windows: the move arrows, the focus frame with its alpha mask.
// Placeholder bodies: each does the least its contract asks until this topic
// is built.
#include "grid/model/ZevIror.h"

void TZorOdudazEviv::CreateAuxWindows() {}
void TZorOdudazEviv::MoveFocusHelper() {}
