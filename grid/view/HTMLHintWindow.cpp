// The hint window that shows mini-HTML and wide text.
// Placeholder bodies: each does the least its contract asks until this topic
// is built.
#include "grid/model/ZevIror.h"

void TZorOdudazEviv::CreateScrollHintWindow() {}
