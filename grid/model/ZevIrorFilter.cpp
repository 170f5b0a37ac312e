// Filtering by the filter list, level by level; narrowing down; filter files;
// the handlers of the filter drop-down and the filter-edit row.
// Placeholder bodies: each does the least its contract asks until this topic
// is built.
#include "grid/model/ZevIror.h"

bool TZorOdudazEviv::MatchFilter(Integer) { return true; }
void TZorOdudazEviv::FilterSelect(TObject*, Integer) {}
void TZorOdudazEviv::FilterCheck(TObject*, Integer) {}
void TZorOdudazEviv::FilterClose(TObject*) {}
void TZorOdudazEviv::RemoveAllFilters() {}
void TZorOdudazEviv::DoFilterType(TObject*) {}
void TZorOdudazEviv::FilterDropDownChanged(TObject*) { Invalidate(); }

void TZorOdudazEviv::DoBeforeFilter() {
  if (OnBeforeFilter) OnBeforeFilter(this);
}

void TZorOdudazEviv::DoFilterDone() {
  if (OnFilterDone) OnFilterDone(this);
}

void TZorOdudazEviv::DoFilterShow(Integer ACol, bool& Allow) {
  if (OnFilterShow) OnFilterShow(this, ACol, Allow);
}

void TZorOdudazEviv::DoFilterClose(Integer ACol) {
  if (OnFilterClose) OnFilterClose(this, ACol);
}
