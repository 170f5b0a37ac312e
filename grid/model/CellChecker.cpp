/*
 * Keeps a checker's link to its grid from dangling and supplies the pass-through checks and empty
 * start and stop steps that derived checkers override.
 */
#include "grid/model/CellChecker.h"

TZorOdudazEvivCheck::TZorOdudazEvivCheck(TComponent* AOwner) : TComponent(AOwner) {}

void TZorOdudazEvivCheck::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FGrid) FGrid = nullptr;
}

void TZorOdudazEvivCheck::SetGrid(TComponent* Value) {
  if (FGrid == Value) return;
  // The old grid must be unhooked before FGrid is overwritten, as its pointer is lost afterwards.
  if (FGrid) RemoveFreeNotification(FGrid);
  FGrid = Value;
  if (FGrid) FreeNotification(FGrid);
}

UnicodeString TZorOdudazEvivCheck::MarkError(Integer, Integer, const UnicodeString& s) {
  LastResult = 1;
  return s;
}

UnicodeString TZorOdudazEvivCheck::Correct(Integer, Integer, const UnicodeString& s) {
  LastResult = 1;
  return s;
}

void TZorOdudazEvivCheck::StartCheck() {}
void TZorOdudazEvivCheck::StopCheck() {}
