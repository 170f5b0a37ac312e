// The grid's spin, date, date-and-time, edit-with-button and unit editors.
// Placeholder bodies: each does the least its contract asks until this topic
// is built.
#include "grid/model/ZevIror.h"

void TZorOdudazEviv::CreateEditorControlsEx() {}
