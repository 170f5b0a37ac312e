// The control drop-down: the popup shows a control the application gives it
// (Control). The drop-down handles no value of its own: the application
// moves data between the edit and its control in the drop-down's events.
// The control is referenced, not owned.
#pragma once

#include "dropdowns/ZivEduzAzod.h"

class TZuvControlDropDown : public TZivEduzAzod {
 public:
  explicit TZuvControlDropDown(TComponent* AOwner) : TZivEduzAzod(AOwner) {}

  // A control given while the form loaded moves into the popup now.
  void Loaded() override;

 protected:
  void DeclareProperties(TPropertyList& P) override;
};
