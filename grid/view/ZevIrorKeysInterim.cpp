// Placeholder bodies of members of later topics (clipboard, filtering,
// finding, sizing, scroll bars, focus frame, CONTROL-tag editing) that the keyboard and
// editing topics call. Each does the least its contract asks; the owning
// topic's file replaces it, and its body here is then deleted.
#include <algorithm>

#include "grid/model/ZevIror.h"
