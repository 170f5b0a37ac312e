// Style services: the system style, replaceable for tests.
#include "vcl/Themes.h"

#include "vcl/Forms.h"

namespace {
TCustomStyleServices gSystemStyle;
TCustomStyleServices* gStyle = nullptr;
}  // namespace

TCustomStyleServices* StyleServices() { return gStyle ? gStyle : &gSystemStyle; }
void SetStyleServices(TCustomStyleServices* Services) {
  if (Services == gStyle) return;
  gStyle = Services;
  // Every form and its controls hear of the new style.
  if (TScreen* screen = TScreenRef::Existing())
    for (Integer i = 0; i < screen->GetFormCount(); ++i) screen->GetForms(i)->Perform(CM_STYLECHANGED);
}
