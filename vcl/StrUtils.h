// Additional string routines of the run-time library.
#pragma once

#include "vcl/SysUtils.h"

// Position of sub in s searching from the 1-based offset on; 0 when absent,
// when sub is empty or when offset lies outside 1..Length(s).
Integer PosEx(const UnicodeString& sub, const UnicodeString& s, Integer offset = 1);
