#include "render/UxThemeBinding.h"

namespace UxThemeBinding {

TLoader SystemLoader() {
  TLoader l;
  l.Load = [](const wchar_t* name) { return LoadLibraryW(name); };
  l.GetProc = [](HMODULE h, const char* name) { return GetProcAddress(h, name); };
  l.Free = [](HMODULE h) { FreeLibrary(h); };
  return l;
}

TLoader& Loader() {
  static TLoader loader = SystemLoader();
  return loader;
}

void TBinding::ResetToStubs() {
  for (TSlot& s : Slots) *s.Var = s.Stub;
}

void TBinding::Load() {
  if (DLLLoaded) return;
  HMODULE h = Loader().Load(L"UXTHEME.DLL");
  // Handles below 32 are the error codes of old systems.
  if (reinterpret_cast<uintptr_t>(h) < 32) return;
  DLLHandle = h;
  DLLLoaded = true;
  Missing.clear();
  for (TSlot& s : Slots) {
    FARPROC p = Loader().GetProc(h, s.Name);
    if (p) {
      *s.Var = reinterpret_cast<void*>(p);
    } else {
      // Start-up goes on; the function answers failure when called.
      *s.Var = s.Stub;
      Missing.push_back(s.Name);
    }
  }
}

void TBinding::Unload() {
  if (!DLLLoaded) return;
  // No variable may keep an address inside the released library.
  ResetToStubs();
  Loader().Free(DLLHandle);
  DLLHandle = nullptr;
  DLLLoaded = false;
}

}  // namespace UxThemeBinding
