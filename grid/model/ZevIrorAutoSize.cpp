// Automatic sizing of columns and rows to their contents.
// Placeholder bodies: each does the least its contract asks until this topic
// is built.
#include "grid/model/ZevIror.h"

void TZorOdudazEviv::AutoSizeColumns(bool, Integer) {}
