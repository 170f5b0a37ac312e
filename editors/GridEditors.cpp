// The grid's editor controls (combo, check box, button) and their key
// protocol.
// Placeholder bodies: each does the least its contract asks until this topic
// is built.
#include "grid/model/ZevIror.h"

void TZorOdudazEviv::CreateEditorControls() {}
