// Balloon cell hints.
// Placeholder bodies: each does the least its contract asks until this topic
// is built.
#include "grid/model/GridSettings.h"
#include "grid/model/ZevIror.h"

void TZorOdudazEviv::BalloonInit() {}
void TZorOdudazEviv::BalloonDone() {}

void TZorOdudazEviv::BalloonChange(TObject*) {
  if (IsLoading()) return;
  if (FBalloonSettings->GetEnable())
    BalloonInit();
  else
    BalloonDone();
}

void TZorOdudazEviv::WMNotify(TWMNotify& Message) { TBaseGrid::WMNotify(Message); }
