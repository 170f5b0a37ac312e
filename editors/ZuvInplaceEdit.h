// The grid's text inplace editor.
// Bodies: editors/ZuvInplaceEdit.cpp.
#pragma once

#include "vcl/Grids.h"

class TZorOdudazEviv;

class TZuvInplaceEdit : public TInplaceEdit {
 public:
  explicit TZuvInplaceEdit(TComponent* AOwner);
  TZorOdudazEviv* FGrid;
};
