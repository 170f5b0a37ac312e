// Bodies of members of other topics that the clipboard and drag-and-drop
// call, written before those topics were built. Each does what its contract
// asks; the owning topic's file replaces it, and its body here is then
// deleted (and this file with the last one).
#include "grid/model/GridOptions.h"
#include "grid/model/ZevIror.h"

// ---- editing framework (editors/ZevIrorEditing.cpp) -------------------------------------------

// ---- hit-testing --------------------------------------------------------------------------------
