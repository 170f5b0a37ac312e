// Style services: the system style, replaceable for tests.
#include "vcl/Themes.h"

namespace {
TCustomStyleServices gSystemStyle;
TCustomStyleServices* gStyle = nullptr;
}  // namespace

TCustomStyleServices* StyleServices() { return gStyle ? gStyle : &gSystemStyle; }
void SetStyleServices(TCustomStyleServices* Services) { gStyle = Services; }
