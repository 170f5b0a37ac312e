// Bodies of members of other topics that the settings objects and the search
// panel call, written before those topics were built. Each does the least
// its contract asks; the owning topic's file replaces it, and its body here
// is then deleted.
#include <algorithm>

#include "grid/model/GridOptions.h"
#include "grid/model/GridSettings.h"
#include "grid/model/ZevIror.h"
#include "grid/view/SearchPanel.h"
#include "grid/view/ZevIrorButton.h"
#include "grid/view/ZuvCheckBox.h"
#include "render/RazHTMLE.h"
#include "vcl/ComObj.h"
#include "vcl/SysUtils.h"

// ---- drop-down editors (dropdowns/ZevIrorDropDowns.cpp) -----------------------------------

// No drop-down editor exists yet, so there is none to restyle.
void TZorOdudazEviv::SetEditorsStyle(TWYNStyle) {}

