// COM objects written in C++: a reference-counted base for classes that
// implement COM interfaces (drop targets and sources, data objects, format
// enumerators, listeners), and a guard that keeps exceptions inside COM
// callbacks.
//
// Use:
//   class TMyDropTarget : public TInterfaced<IDropTarget> { ... the methods ... };
//   RegisterDragDrop(Wnd, new TMyDropTarget(...));  // the system holds it
//   RevokeDragDrop(Wnd);                            // ... and frees it
// QueryInterface answers IUnknown and every listed interface, found by
// __uuidof: an interface of our own declares its IID with
// __CRT_UUID_DECL(IMyInterface, ...) after its declaration.
#pragma once

#include <atomic>
#include <tuple>
#include <type_traits>

#include "vcl/System.h"

// The reference count of a COM object. It starts at 0, so the first
// reference taken (AddRef, or QueryInterface) owns the object; the Release
// that brings the count back to 0 deletes it, exactly once. Objects are
// created with new and never deleted directly once a reference was taken.
class TInterfacedObject : public TObject {
 public:
  LONG GetRefCount() const { return FRefCount; }

 protected:
  TInterfacedObject() = default;
  ULONG DoAddRef() { return ULONG(++FRefCount); }
  ULONG DoRelease() {
    const LONG r = --FRefCount;
    if (r == 0) delete this;
    return ULONG(r);
  }

 private:
  std::atomic<LONG> FRefCount{0};
};

// A TInterfacedObject implementing the interfaces I... (each derived from
// IUnknown). Every IUnknown path of the object shares one count, and
// QueryInterface(IID_IUnknown) gives the same pointer whichever interface it
// is asked through, as COM's identity rule wants. A class that answers
// further IIDs (base interfaces of those listed) overrides QueryInterface and
// calls this one for the rest.
template <class... I>
class TInterfaced : public TInterfacedObject, public I... {
  static_assert(sizeof...(I) > 0, "TInterfaced needs at least one interface");
  static_assert((std::is_base_of_v<IUnknown, I> && ...), "TInterfaced takes COM interfaces");

 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (IsEqualIID(riid, IID_IUnknown))
      *ppv = Identity();
    else
      ((IsEqualIID(riid, __uuidof(I)) ? (*ppv = static_cast<I*>(this), true) : false) || ...);
    if (!*ppv) return E_NOINTERFACE;
    DoAddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return DoAddRef(); }
  ULONG STDMETHODCALLTYPE Release() override { return DoRelease(); }

 protected:
  // The object's one IUnknown: the one of its first interface.
  IUnknown* Identity() {
    using First = std::tuple_element_t<0, std::tuple<I...>>;
    return static_cast<IUnknown*>(static_cast<First*>(this));
  }
};

// Runs the body of a COM callback and answers its HRESULT (S_OK for a body
// that answers nothing). No exception leaves: any exception answers OnError.
// Out parameters that must be safe on failure (an effect of DROPEFFECT_NONE,
// a null pointer) are set before the body can fail.
template <class F>
HRESULT ComCallback(F&& Body, HRESULT OnError = E_UNEXPECTED) noexcept {
  try {
    if constexpr (std::is_void_v<decltype(Body())>) {
      Body();
      return S_OK;
    } else {
      return HRESULT(Body());
    }
  } catch (...) {
    return OnError;
  }
}
