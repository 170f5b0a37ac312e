// Bodies of other topics' members that the window procedure and the wheel
// need, until those topics land.
#include "grid/model/ZevIror.h"
