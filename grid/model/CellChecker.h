// The base of the grid's cell checkers: components that correct values and
// mark errors in them, during validation and in multi-cell checks.
// Bodies: grid/model/CellChecker.cpp.
#pragma once

#include "grid/model/GridTypes.h"

class TZorOdudazEvivCheck : public TComponent {
 public:
  explicit TZorOdudazEvivCheck(TComponent* AOwner);
  void Notification(TComponent* AComponent, TOperation Operation) override;

  // The base returns s unchanged and sets LastResult to 1.
  virtual UnicodeString MarkError(Integer ACol, Integer ARow, const UnicodeString& s);
  virtual UnicodeString Correct(Integer ACol, Integer ARow, const UnicodeString& s);
  virtual void StartCheck();
  virtual void StopCheck();

  TComponent* GetGrid() const { return FGrid; }
  void SetGrid(TComponent* Value);

  bool GotoCell = false;
  bool AutoCorrect = false;
  bool AutoMarkError = false;
  bool UseCorrect = false;
  bool UseMarkError = false;
  Integer LastResult = 1;

 protected:
  TComponent* FGrid = nullptr;
};
