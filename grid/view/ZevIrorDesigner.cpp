// The design-time quick configuration panel.
// Placeholder bodies: each does the least its contract asks until this topic
// is built.
#include "grid/model/ZevIror.h"

void TZorOdudazEviv::CMDesignHitTest(TWMMouse& Message) { TBaseGrid::CMDesignHitTest(Message); }
void TZorOdudazEviv::PaintDesigner() {}
void TZorOdudazEviv::HandleDesignChoice(Integer, Integer) {}
// A hook for descendants; the grid itself does nothing.
void TZorOdudazEviv::HandleDesignEditing(bool) {}
