// A data object for drag-and-drop tests: serves the blocks a test gives it,
// as they are (no terminator or length is added), each as global memory.
#pragma once

#include <shlobj.h>

#include <cstring>
#include <string>
#include <vector>

#include "vcl/ComObj.h"

namespace TestOle {

class TTestData : public TInterfaced<IDataObject> {
 public:
  struct Block {
    CLIPFORMAT format;
    std::string bytes;
  };
  std::vector<Block> blocks;
  // The object offers no format enumerator at all.
  bool noEnumerator = false;

  void Add(CLIPFORMAT f, const void* p, size_t n) { blocks.push_back({f, std::string(static_cast<const char*>(p), n)}); }
  void Add(CLIPFORMAT f, const std::string& bytes) { blocks.push_back({f, bytes}); }

  HRESULT STDMETHODCALLTYPE GetData(FORMATETC* fe, STGMEDIUM* m) override {
    for (const Block& b : blocks)
      if (b.format == fe->cfFormat) {
        HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, b.bytes.size());
        if (!b.bytes.empty()) memcpy(GlobalLock(h), b.bytes.data(), b.bytes.size());
        GlobalUnlock(h);
        m->tymed = TYMED_HGLOBAL;
        m->hGlobal = h;
        m->pUnkForRelease = nullptr;
        return S_OK;
      }
    return DV_E_FORMATETC;
  }
  HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD, IEnumFORMATETC** e) override {
    if (noEnumerator) return E_FAIL;
    std::vector<FORMATETC> f;
    for (const Block& b : blocks) f.push_back({b.format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL});
    return SHCreateStdEnumFmtEtc(UINT(f.size()), f.data(), e);
  }
  HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }
};

// Holds one reference for the test's duration.
template <class T>
struct Ref {
  T* p;
  template <class... A>
  explicit Ref(A&&... a) : p(new T(std::forward<A>(a)...)) {
    p->AddRef();
  }
  ~Ref() { p->Release(); }
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  T* operator->() { return p; }
};

// The bytes of a wide text with its terminating zero.
inline std::string Wide(const std::wstring& s) {
  return std::string(reinterpret_cast<const char*>(s.c_str()), (s.size() + 1) * 2);
}

}  // namespace TestOle
