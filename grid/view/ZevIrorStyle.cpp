// Style presets and following the Office theme.
// Placeholder bodies: each does the least its contract asks until this topic
// is built.
#include "grid/model/ZevIror.h"

void STDMETHODCALLTYPE TZorOdudazEviv::SetComponentStyle(TWYNStyle AStyle) {
  SetComponentStyleAndAppColor(AStyle, clNone);
}

void STDMETHODCALLTYPE TZorOdudazEviv::SetComponentStyleAndAppColor(TWYNStyle AStyle, TColor AppColor) {
  FStyle = AStyle;
  SetStyleAndAppColor(AStyle, AppColor);
}

void TZorOdudazEviv::SetStyle(TWYNStyle AStyle) { SetStyleAndAppColor(AStyle, clNone); }
void TZorOdudazEviv::SetStyleAndAppColor(TWYNStyle, TColor) {}
void TZorOdudazEviv::ThemeAdapt() {}
