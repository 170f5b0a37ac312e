/*
 * Checks the reference counting, interface lookup and exception handling that COM objects get from
 * TInterfaced and ComCallback. It works on two small implementations, a drop target and an object
 * with two interfaces. Their destructors both increment the shared counter gFreed, so a test that
 * reads it sets it to zero first and can then tell whether an object was destroyed too early,
 * twice or not at all. Objects start with a count of zero and are not deleted directly: the test
 * or the system takes references, and the last Release destroys the object.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "vcl/ComObj.h"

namespace {

int gFreed = 0;

class TTestDropTarget : public TInterfaced<IDropTarget> {
 public:
  ~TTestDropTarget() override { ++gFreed; }
  HRESULT STDMETHODCALLTYPE DragEnter(IDataObject*, DWORD, POINTL, DWORD* effect) override {
    return ComCallback([&] {
      *effect = DROPEFFECT_NONE;
      // The effect is written before the throw, so the caller finds DROPEFFECT_NONE even though
      // the call fails. With no fallback code passed to ComCallback, the expected result is
      // E_UNEXPECTED.
      throw std::runtime_error("refused");
    });
  }
  HRESULT STDMETHODCALLTYPE DragOver(DWORD, POINTL, DWORD* effect) override {
    return ComCallback([&] { *effect = DROPEFFECT_COPY; });
  }
  HRESULT STDMETHODCALLTYPE DragLeave() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE Drop(IDataObject*, DWORD, POINTL, DWORD* effect) override {
    return ComCallback([&] {
      *effect = DROPEFFECT_NONE;
      throw Exception(L"bad data");
      // Control does not get here, but this return makes the lambda's result type HRESULT instead
      // of void.
      return S_OK;
    }, E_FAIL);
  }
};

// Two interfaces, each with its own IUnknown path.
class TTestSource : public TInterfaced<IDropSource, IEnumFORMATETC> {
 public:
  ~TTestSource() override { ++gFreed; }
  HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL, DWORD) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }
  HRESULT STDMETHODCALLTYPE Next(ULONG, FORMATETC*, ULONG* fetched) override {
    if (fetched) *fetched = 0;
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE Skip(ULONG) override { return S_FALSE; }
  HRESULT STDMETHODCALLTYPE Reset() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE Clone(IEnumFORMATETC** e) override {
    *e = nullptr;
    return E_NOTIMPL;
  }
};

}  // namespace

TEST(ComObj, LastReleaseFreesTheObjectOnce) {
  gFreed = 0;
  auto* t = new TTestDropTarget;
  EXPECT_EQ(t->GetRefCount(), 0);
  IDropTarget* target = t;
  EXPECT_EQ(target->AddRef(), 1u);
  IUnknown* unk = nullptr;
  ASSERT_EQ(target->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unk)), S_OK);
  IDropTarget* again = nullptr;
  ASSERT_EQ(unk->QueryInterface(IID_IDropTarget, reinterpret_cast<void**>(&again)), S_OK);
  EXPECT_EQ(again, target);
  // Starts non-null so that the check below proves a failed QueryInterface clears the output
  // pointer.
  void* none = reinterpret_cast<void*>(1);
  EXPECT_EQ(target->QueryInterface(IID_IDataObject, &none), E_NOINTERFACE);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(target->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
  // Three references: the AddRef on target, unk and again. The two failed queries must not add to
  // the count.
  EXPECT_EQ(t->GetRefCount(), 3);
  again->Release();
  unk->Release();
  EXPECT_EQ(gFreed, 0);
  EXPECT_EQ(target->Release(), 0u);
  EXPECT_EQ(gFreed, 1);
}

TEST(ComObj, SeveralInterfacesShareOneCountAndOneIdentity) {
  gFreed = 0;
  auto* s = new TTestSource;
  IDropSource* source = s;
  source->AddRef();
  IEnumFORMATETC* formats = nullptr;
  ASSERT_EQ(source->QueryInterface(IID_IEnumFORMATETC, reinterpret_cast<void**>(&formats)), S_OK);
  IUnknown *u1 = nullptr, *u2 = nullptr;
  source->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&u1));
  formats->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&u2));
  // COM identity rule: asking for IUnknown gives the same pointer whichever interface is asked.
  EXPECT_EQ(u1, u2);
  // One count for the whole object: source, formats, u1 and u2.
  EXPECT_EQ(s->GetRefCount(), 4);
  u1->Release();
  u2->Release();
  source->Release();
  EXPECT_EQ(gFreed, 0);
  formats->Release();  // the last reference, through the other interface
  EXPECT_EQ(gFreed, 1);
}

TEST(ComObj, TheSystemHoldsARegisteredDropTargetUntilRevoked) {
  gFreed = 0;
  HWND wnd = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(wnd);
  auto* t = new TTestDropTarget;
  ASSERT_EQ(RegisterDragDrop(wnd, t), S_OK);
  // The test takes no reference of its own, so what is counted here belongs to the system and the
  // revoke below must free the object.
  EXPECT_GE(t->GetRefCount(), 1);
  EXPECT_EQ(RevokeDragDrop(wnd), S_OK);
  EXPECT_EQ(gFreed, 1);
  DestroyWindow(wnd);
}

TEST(ComObj, NoExceptionLeavesACallback) {
  auto* t = new TTestDropTarget;
  t->AddRef();
  // Starts as a value that none of the three calls writes, so the first check cannot pass by
  // accident.
  DWORD effect = DROPEFFECT_MOVE;
  POINTL pt{0, 0};
  EXPECT_EQ(t->DragEnter(nullptr, 0, pt, &effect), E_UNEXPECTED);
  EXPECT_EQ(effect, DWORD(DROPEFFECT_NONE));
  EXPECT_EQ(t->DragOver(0, pt, &effect), S_OK);
  EXPECT_EQ(effect, DWORD(DROPEFFECT_COPY));
  EXPECT_EQ(t->Drop(nullptr, 0, pt, &effect), E_FAIL);
  EXPECT_EQ(effect, DWORD(DROPEFFECT_NONE));
  t->Release();
}
