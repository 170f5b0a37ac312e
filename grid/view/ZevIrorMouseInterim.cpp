// Least-effort body of a member that the mouse handling calls and whose
// topic (the grid's drag-and-drop of cells) is not built yet: the source of a
// drag, with the base's stop and feedback handling only.
#include "editors/zogdd.h"
#include "grid/model/ZevIror.h"

namespace {
class TPlainGridDropSource : public TZOGDropSource {};
}  // namespace

TZOGDropSource* TZorOdudazEviv::NewGridDropSource() { return new TPlainGridDropSource(); }
