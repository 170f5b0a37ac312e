#include "render/ATXPVS.h"

#include "render/UxThemeBinding.h"

namespace ATXPVS {
bool DLLLoaded = false;
HMODULE DLLHandle = nullptr;
#define UX_FUNC(name) decltype(&::name) name = UxThemeBinding::StubFor<decltype(&::name)>();
#include "render/UxThemeFunctions.inc"
#undef UX_FUNC

namespace {
UxThemeBinding::TBinding& Binding() {
  static UxThemeBinding::TBinding b = [] {
    UxThemeBinding::TBinding r;
#define UX_FUNC(name) \
  r.Slots.push_back({#name, reinterpret_cast<void**>(&name), reinterpret_cast<void*>(UxThemeBinding::StubFor<decltype(&::name)>())});
#include "render/UxThemeFunctions.inc"
#undef UX_FUNC
    return r;
  }();
  return b;
}
void Sync() {
  DLLLoaded = Binding().DLLLoaded;
  DLLHandle = Binding().DLLHandle;
}

struct UnitLifetime {
  UnitLifetime() { LoadDLL(); }
  ~UnitLifetime() { UnLoadDLL(); }
} TheUnit;
}  // namespace

void LoadDLL() {
  Binding().Load();
  Sync();
}

void UnLoadDLL() {
  Binding().Unload();
  Sync();
}

const std::vector<std::string>& MissingFunctions() { return Binding().Missing; }
}  // namespace ATXPVS
