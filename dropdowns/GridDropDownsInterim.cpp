// Bodies the grid drop-down calls before their topic is built.
// Placeholder bodies: each does the least its contract asks until this topic
// is built.
#include "grid/model/ZevIror.h"

void TZorOdudazEviv::NarrowDown(const UnicodeString&, Integer) {}
