// Sorting: comparisons, single-column, indexed and group sorts, unsorting.
// Placeholder bodies: each does the least its contract asks until this topic
// is built.
#include "grid/model/ZevIror.h"

void TZorOdudazEviv::QSort() {}
void TZorOdudazEviv::QSortIndexed() {}
void TZorOdudazEviv::QSortGroup() {}
void TZorOdudazEviv::QSortGroupIndexed() {}
void TZorOdudazEviv::QUnSort() {}
void TZorOdudazEviv::SortSwapRows(Integer, Integer) {}
