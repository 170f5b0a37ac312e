#include "grid/view/zogxlsfmt.h"
namespace zogxlsfmt {
UnicodeString XlsFormat(const Variant& V, const UnicodeString&) { return VarToStr(V); }
}
