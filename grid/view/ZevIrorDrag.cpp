// Moving columns and rows with the mouse, the filter drop-down; dragging:
// touch scrolling, sizing, range selection and OLE drags.
// Placeholder bodies: each does the least its contract asks until this topic
// is built.
#include "grid/model/ZevIror.h"

void TZorOdudazEviv::ColumnMoved(Integer FromIndex, Integer ToIndex) { TBaseGrid::ColumnMoved(FromIndex, ToIndex); }
void TZorOdudazEviv::RowMoved(Integer FromIndex, Integer ToIndex) { TBaseGrid::RowMoved(FromIndex, ToIndex); }
