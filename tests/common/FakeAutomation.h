// In-process automation objects for tests: real IDispatch implementations
// whose members are handlers given by the test, each call written to a log
// ("label.Member(args)", "label.Member := value"), and a class factory that
// serves them through the system's CoCreateInstance under a ProgID.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "vcl/ComObj.h"
#include "vcl/SysUtils.h"
#include "vcl/Variants.h"

namespace FakeAuto {

using TLog = std::vector<std::wstring>;

// The arguments of one call: positional in order, named by their name in
// lower case.
struct TCall {
  std::vector<Variant> Args;
  std::map<std::wstring, Variant> Named;
  Variant Arg(size_t i) const { return i < Args.size() ? Args[i] : Variant(); }
};

// A failure the fake server reports as its own exception (DISP_E_EXCEPTION
// with this description).
struct TServerError {
  std::wstring Description;
};

class TFakeDispatch;

// Labels of the live fakes, so that the log names an object passed as an
// argument.
inline std::map<const IDispatch*, std::wstring>& Labels() {
  static std::map<const IDispatch*, std::wstring> m;
  return m;
}

inline std::wstring Show(const Variant& v) {
  if (VarIsArray(v)) return L"<array>";
  if (v.Type() == varDispatch) {
    auto it = Labels().find(v.AsDispatch());
    return it != Labels().end() ? it->second : L"<object>";
  }
  if (v.Type() == varEmpty) return L"<empty>";
  return VarToStr(v);
}

class TFakeDispatch : public TInterfaced<IDispatch> {
 public:
  using TGet = std::function<Variant(const TCall&)>;
  using TPut = std::function<void(const TCall&, const Variant&)>;

  TFakeDispatch(std::wstring Label, std::shared_ptr<TLog> Log) : FLabel(std::move(Label)), FLog(std::move(Log)) {
    Labels()[this] = FLabel;
  }
  ~TFakeDispatch() override { Labels().erase(this); }

  // A member read or called through Get, written through Put (either may
  // be empty). A strict member refuses an index, as a typed property without
  // parameters does.
  TFakeDispatch* Member(const std::wstring& Name, TGet Get, TPut Put = nullptr, bool Strict = false) {
    TMember& m = Find(Name);
    m.Get = std::move(Get);
    m.Put = std::move(Put);
    m.Strict = Strict;
    return this;
  }
  // A property holding a value; writing it stores the new value.
  TFakeDispatch* Prop(const std::wstring& Name, const Variant& Value) {
    auto v = std::make_shared<Variant>(Value);
    return Member(Name, [v](const TCall&) { return *v; }, [v](const TCall&, const Variant& x) { *v = x; });
  }
  // A method that only logs.
  TFakeDispatch* Method(const std::wstring& Name) {
    return Member(Name, [](const TCall&) { return Variant(); });
  }
  // The member that DISPID_VALUE reaches.
  TFakeDispatch* Default(const std::wstring& Name) {
    FDefault = Name;
    return this;
  }
  Variant AsVariant() { return Variant(static_cast<IDispatch*>(this)); }
  const std::wstring& Label() const { return FLabel; }

  // IDispatch.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* n) override {
    if (n) *n = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** t) override {
    if (t) *t = nullptr;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* Names, UINT Count, LCID, DISPID* Ids) override {
    HRESULT hr = S_OK;
    for (UINT i = 0; i < Count; ++i) {
      const std::wstring n = LowerCase(Names[i]);
      if (i == 0) {
        auto it = FIndex.find(n);
        Ids[0] = it == FIndex.end() ? DISPID_UNKNOWN : it->second;
        if (Ids[0] == DISPID_UNKNOWN) hr = DISP_E_UNKNOWNNAME;
      } else {
        auto [it, added] = FParamIds.try_emplace(n, DISPID(1000 + FParamIds.size()));
        Ids[i] = it->second;
      }
    }
    return hr;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID Id, REFIID, LCID, WORD Flags, DISPPARAMS* P, VARIANT* Result,
                                   EXCEPINFO* Info, UINT*) override {
    try {
      std::wstring name;
      if (Id == DISPID_VALUE)
        name = FDefault;
      else if (Id > 0 && size_t(Id) <= FMembers.size())
        name = FMembers[size_t(Id) - 1].Name;
      auto it = FIndex.find(LowerCase(name));
      if (name.empty() || it == FIndex.end()) return DISP_E_MEMBERNOTFOUND;
      const TMember& m = FMembers[size_t(it->second) - 1];
      TCall call;
      Variant value;
      bool hasValue = false;
      for (UINT i = 0; i < P->cNamedArgs; ++i) {
        const DISPID pid = P->rgdispidNamedArgs[i];
        if (pid == DISPID_PROPERTYPUT) {
          value = Variant::FromOle(P->rgvarg[i]);
          hasValue = true;
          continue;
        }
        for (auto& [pn, id] : FParamIds)
          if (id == pid) call.Named[pn] = Variant::FromOle(P->rgvarg[i]);
      }
      for (UINT i = P->cArgs; i-- > P->cNamedArgs;) call.Args.push_back(Variant::FromOle(P->rgvarg[i]));
      if (Flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
        if (!m.Put || !hasValue) return DISP_E_MEMBERNOTFOUND;
        Write(m.Name, call, L" := " + Show(value));
        m.Put(call, value);
        return S_OK;
      }
      if (!m.Get) return DISP_E_MEMBERNOTFOUND;
      if (m.Strict && !call.Args.empty()) return DISP_E_BADPARAMCOUNT;
      Write(m.Name, call, L"");
      const Variant r = m.Get(call);
      if (Result) {
        VariantInit(Result);
        r.ToOle(*Result);
      }
      return S_OK;
    } catch (const TServerError& e) {
      if (Info) {
        *Info = EXCEPINFO{};
        Info->bstrDescription = SysAllocString(e.Description.c_str());
        Info->bstrSource = SysAllocString(FLabel.c_str());
        Info->scode = E_FAIL;
      }
      return DISP_E_EXCEPTION;
    } catch (...) {
      return E_UNEXPECTED;
    }
  }

 private:
  struct TMember {
    std::wstring Name;
    TGet Get;
    TPut Put;
    bool Strict = false;
  };
  TMember& Find(const std::wstring& Name) {
    const std::wstring key = LowerCase(Name);
    auto it = FIndex.find(key);
    if (it != FIndex.end()) return FMembers[size_t(it->second) - 1];
    FMembers.push_back(TMember{Name, nullptr, nullptr, false});
    FIndex[key] = DISPID(FMembers.size());
    return FMembers.back();
  }
  void Write(const std::wstring& Member, const TCall& Call, const std::wstring& Tail) {
    if (!FLog) return;
    std::wstring s = FLabel + L"." + Member;
    if (!Call.Args.empty() || !Call.Named.empty()) {
      s += L"(";
      bool first = true;
      for (const Variant& a : Call.Args) {
        s += (first ? L"" : L", ") + Show(a);
        first = false;
      }
      for (const auto& [n, v] : Call.Named) {
        s += (first ? L"" : L", ") + n + L"=" + Show(v);
        first = false;
      }
      s += L")";
    }
    FLog->push_back(s + Tail);
  }

  std::wstring FLabel;
  std::shared_ptr<TLog> FLog;
  std::vector<TMember> FMembers;
  std::map<std::wstring, DISPID> FIndex;
  std::map<std::wstring, DISPID> FParamIds;
  std::wstring FDefault;
};

// A new fake, held by the variant answered.
inline TFakeDispatch* NewObject(const std::wstring& Label, std::shared_ptr<TLog> Log) {
  return new TFakeDispatch(Label, std::move(Log));
}

// A class factory that makes an object by calling Make, for
// CoRegisterClassObject.
class TFakeClassFactory : public TInterfaced<IClassFactory> {
 public:
  explicit TFakeClassFactory(std::function<Variant()> Make) : FMake(std::move(Make)) {}
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* Outer, REFIID Iid, void** Object) override {
    if (Object) *Object = nullptr;
    if (Outer) return CLASS_E_NOAGGREGATION;
    try {
      const Variant v = FMake();
      return v.AsDispatch()->QueryInterface(Iid, Object);
    } catch (...) {
      return E_UNEXPECTED;
    }
  }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }

 private:
  std::function<Variant()> FMake;
};

// A ProgID served by this process for as long as the object lives: the
// ProgID's class is entered in the registry and its class object registered
// with CoRegisterClassObject, so CLSIDFromProgID and CoCreateInstance find it
// as they would an installed server. The entry goes under
// HKEY_CURRENT_USER\Software\Classes, where Windows looks first; Wine reads
// ProgIDs only from the machine's classes, so there it goes into
// HKEY_CLASSES_ROOT too. SetActive registers one object as the running
// server, for GetActiveObject.
class TRegisteredServer {
 public:
  TRegisteredServer(const std::wstring& ProgID, const CLSID& Id, std::function<Variant()> Make)
      : FProgID(ProgID), FId(Id) {
    Enter(HKEY_CURRENT_USER, L"Software\\Classes\\" + ProgID);
    CLSID found{};
    if (CLSIDFromProgID(ProgID.c_str(), &found) != S_OK || !IsEqualCLSID(found, Id)) {
      Enter(HKEY_CLASSES_ROOT, ProgID);
      FMachine = true;
    }
    auto* factory = new TFakeClassFactory(std::move(Make));
    factory->AddRef();
    Result = CoRegisterClassObject(Id, static_cast<IClassFactory*>(factory), CLSCTX_LOCAL_SERVER,
                                   REGCLS_MULTIPLEUSE, &FCookie);
    factory->Release();
  }
  ~TRegisteredServer() {
    if (FActive) RevokeActiveObject(FActive, nullptr);
    if (FCookie) CoRevokeClassObject(FCookie);
    RegDeleteTreeW(HKEY_CURRENT_USER, (L"Software\\Classes\\" + FProgID).c_str());
    if (FMachine) RegDeleteTreeW(HKEY_CLASSES_ROOT, FProgID.c_str());
  }
  TRegisteredServer(const TRegisteredServer&) = delete;
  TRegisteredServer& operator=(const TRegisteredServer&) = delete;

  HRESULT SetActive(const Variant& Obj) {
    return RegisterActiveObject(Obj.AsDispatch(), FId, ACTIVEOBJECT_STRONG, &FActive);
  }

  HRESULT Result = E_FAIL;  // of the class object's registration

 private:
  // ProgID\CLSID = the class id, under Root.
  void Enter(HKEY Root, const std::wstring& Key) {
    wchar_t text[64] = {};
    StringFromGUID2(FId, text, 64);
    HKEY key = nullptr;
    if (RegCreateKeyExW(Root, (Key + L"\\CLSID").c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
      return;
    RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                   DWORD((wcslen(text) + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
  }

  std::wstring FProgID;
  CLSID FId;
  bool FMachine = false;
  DWORD FCookie = 0;
  DWORD FActive = 0;
};

}  // namespace FakeAuto
