// Placeholder body of a member of a later topic (CONTROL-tag editing) that
// the keyboard and editing topics call. It does the least its contract
// asks; the owning topic's file replaces it, and its body here is then
// deleted.
#include "grid/model/ZevIror.h"

void TZorOdudazEviv::ControlEnter(const UnicodeString&, const UnicodeString&, const UnicodeString&,
                                  const UnicodeString&, const TRect&, Integer, Integer, Integer) {}
