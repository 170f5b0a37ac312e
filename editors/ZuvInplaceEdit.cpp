#include "editors/ZuvInplaceEdit.h"

#include "grid/model/ZevIror.h"

TZuvInplaceEdit::TZuvInplaceEdit(TComponent* AOwner) : TInplaceEdit(AOwner), FGrid(As<TZorOdudazEviv>(AOwner)) {}
