// Text anti-aliasing choice passed to the GDI+ text routines.
#pragma once

enum TAntiAlias { aaNone, aaClearType, aaAntiAlias };
