// Shared machinery of the run-time bindings of the visual-styles library
// (units RedOVIR and ATXPVS). A function variable is never left pointing into
// a library that is not loaded: until the library is bound, when it lacks a
// function, and after it is released, the variable holds a stand-in that does
// nothing and reports failure (E_NOTIMPL, FALSE, 0 or no handle).
#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "vcl/WinApi.h"

namespace UxThemeBinding {

template <class R>
R FailValue() {
  if constexpr (std::is_same_v<R, HRESULT>)
    return E_NOTIMPL;
  else
    return R{};
}

template <class F>
struct Stub;
template <class R, class... A>
struct Stub<R(WINAPI*)(A...)> {
  static R WINAPI Call(A...) {
    if constexpr (!std::is_void_v<R>) return FailValue<R>();
  }
};
template <class F>
F StubFor() {
  return &Stub<F>::Call;
}

// How a binding reaches the library; replaceable so the bindings can be tried
// against a substitute library.
struct TLoader {
  std::function<HMODULE(const wchar_t* Name)> Load;
  std::function<FARPROC(HMODULE, const char*)> GetProc;
  std::function<void(HMODULE)> Free;
};
TLoader& Loader();
TLoader SystemLoader();

struct TSlot {
  const char* Name;
  void** Var;
  void* Stub;
};

struct TBinding {
  bool DLLLoaded = false;
  HMODULE DLLHandle = nullptr;
  std::vector<std::string> Missing;
  std::vector<TSlot> Slots;
  // Binds once; a library that cannot be loaded leaves the binding unloaded,
  // a missing function is listed in Missing and keeps its stand-in.
  void Load();
  // Releases the library and puts every stand-in back.
  void Unload();
  void ResetToStubs();
};

}  // namespace UxThemeBinding
