// The grid surface: painting the area no cell covers, the border, sizing
// lines; check, radio and sort glyphs; colour tones.
// Placeholder bodies: each does the least its contract asks until this topic
// is built.
#include "grid/model/ZevIror.h"

void TZorOdudazEviv::Paint() {
  // Nothing is painted while the update lock is held.
  if (IsUpdating()) return;
  TBaseGrid::Paint();
  if (OnPainted) OnPainted(this);
}

void TZorOdudazEviv::WMNCPaint(TMessage& Message) { TBaseGrid::WMNCPaint(Message); }
void TZorOdudazEviv::NCPaintProc() {}
bool TZorOdudazEviv::IsDSEdit() { return false; }
void STDMETHODCALLTYPE TZorOdudazEviv::SetColorTones(const TColorTones& ATones) { FTones = ATones; }
