// Late-bound OLE automation: server creation by ProgID and IDispatch calls
// by name.
#include "vcl/ComObjAuto.h"

#include <vector>

#include "vcl/SysUtils.h"

// Obtains automation servers and calls members of their objects by name. Property and method calls
// go through Invoke, which turns names into DISPIDs, lets InvokeMember build the DISPPARAMS and
// hands the outcome to CallResult, where a failure becomes an exception. OleDefaultValue skips the
// name lookup, as the default member has a fixed DISPID. The two hooks are shared globals and,
// when set, take the place of the system; without them COM must be initialised on the calling
// thread first.
TOleObjectFunc CreateOleObjectHook;
TOleObjectFunc GetActiveOleObjectHook;

namespace {

// One counted interface pointer, released at the end of its scope.
template <class I>
struct TComPtr {
  I* P = nullptr;
  TComPtr() = default;
  // A copy would release the same reference twice.
  TComPtr(const TComPtr&) = delete;
  TComPtr& operator=(const TComPtr&) = delete;
  ~TComPtr() {
    if (P) P->Release();
  }
  // For a call that fills in the pointer. P must still be null, as an old pointer would be
  // overwritten without its Release.
  void** Put() { return reinterpret_cast<void**>(&P); }
};

// VARIANTs handed to Invoke, cleared at the end of the call.
class TOleValues {
 public:
  // Every item is a valid empty VARIANT from the start, so the destructor can clear them all even
  // when a conversion throws halfway.
  explicit TOleValues(size_t Count) : FItems(Count) {
    for (VARIANT& v : FItems) VariantInit(&v);
  }
  TOleValues(const TOleValues&) = delete;
  TOleValues& operator=(const TOleValues&) = delete;
  ~TOleValues() {
    for (VARIANT& v : FItems) VariantClear(&v);
  }
  VARIANT* Data() { return FItems.data(); }
  VARIANT& operator[](size_t i) { return FItems[i]; }

 private:
  std::vector<VARIANT> FItems;
};

// Takes over the string: b is freed and set to null. The length comes from SysStringLen, so
// embedded null characters survive; a null b gives an empty string.
UnicodeString TakeBstr(BSTR& b) {
  UnicodeString s = b ? UnicodeString(b, SysStringLen(b)) : UnicodeString();
  SysFreeString(b);
  b = nullptr;
  return s;
}

CLSID ClassIDOf(const UnicodeString& ClassName) {
  CLSID id{};
  OleCheck(CLSIDFromProgID(ClassName.c_str(), &id));
  return id;
}

Variant DispatchVariant(IUnknown* Unknown) {
  TComPtr<IDispatch> disp;
  OleCheck(Unknown->QueryInterface(IID_IDispatch, disp.Put()));
  return Variant(disp.P);
}

// The pointer is borrowed without an AddRef, so Obj has to stay alive during the call. A null
// object pointer is refused like a variant of another type.
IDispatch* DispatchOf(const Variant& Obj) {
  IDispatch* d = Obj.Type() == varDispatch ? Obj.AsDispatch() : nullptr;
  if (!d) throw EVariantInvalidOpError(L"Ungültige Variant-Operation");
  return d;
}

// The server's exception as EOleException: its description, else the
// system's text of its code.
[[noreturn]] void RaiseServerException(EXCEPINFO& Info) {
  // A server may put off filling in the structure, so this has to run before any field is read.
  if (Info.pfnDeferredFillIn) Info.pfnDeferredFillIn(&Info);
  // scode wins, then wCode, then E_FAIL. A wCode of 1001 (0x3E9) becomes 0x800403E9.
  const HRESULT code = Info.scode ? Info.scode : (Info.wCode ? MAKE_HRESULT(SEVERITY_ERROR, FACILITY_ITF, Info.wCode) : E_FAIL);
  UnicodeString message = Trim(TakeBstr(Info.bstrDescription));
  UnicodeString source = TakeBstr(Info.bstrSource), help = TakeBstr(Info.bstrHelpFile);
  if (message.empty()) message = OleErrorText(code);
  throw EOleException(message, code, source, help);
}

// The outcome of an Invoke: its result, or the failure raised. Result is
// cleared either way.
Variant CallResult(HRESULT hr, EXCEPINFO& Info, VARIANT& Result) {
  auto clear = ScopeExit([&] { VariantClear(&Result); });
  // Has to come before OleCheck, which would raise with the bare code and lose the strings in
  // Info.
  if (hr == DISP_E_EXCEPTION) RaiseServerException(Info);
  OleCheck(hr);
  return Variant::FromOle(Result);
}

// One IDispatch::Invoke of the member Id: named arguments first (the value
// of a property put at their head), then the positional ones in reverse
// order, as DISPPARAMS wants them.
HRESULT InvokeMember(IDispatch* Disp, DISPID Id, WORD Flags, TOleArgs Args, const DISPID* NamedIds,
                     const Variant* PutValue, VARIANT* Result, EXCEPINFO& Info) {
  std::vector<const TOleArg*> positional, named;
  // Both lists keep the order of Args. Invoke gathers the names in that same order, so NamedIds[i]
  // belongs to named[i].
  for (const TOleArg& a : Args) (a.Name.empty() ? positional : named).push_back(&a);
  TOleValues values(Args.size() + (PutValue ? 1 : 0));
  std::vector<DISPID> namedIds;
  size_t k = 0;
  if (PutValue) {
    PutValue->ToOle(values[k++]);
    namedIds.push_back(DISPID_PROPERTYPUT);
  }
  for (size_t i = 0; i < named.size(); ++i) {
    named[i]->Value.ToOle(values[k++]);
    namedIds.push_back(NamedIds[i]);
  }
  // Arguments a, b and a named c end up as c, b, a with one named id. The test decrements i after
  // comparing, so the unsigned index stops at 0 without wrapping.
  for (size_t i = positional.size(); i-- > 0;) positional[i]->Value.ToOle(values[k++]);
  DISPPARAMS params{values.Data(), namedIds.empty() ? nullptr : namedIds.data(), UINT(k), UINT(namedIds.size())};
  UINT argError = 0;
  return Disp->Invoke(Id, IID_NULL, LOCALE_USER_DEFAULT, Flags, &params, Result, &Info, &argError);
}

Variant Invoke(const Variant& Obj, const UnicodeString& Name, WORD Flags, TOleArgs Args,
               const Variant* PutValue) {
  IDispatch* disp = DispatchOf(Obj);
  // The member's name, then the names of the named arguments.
  std::vector<UnicodeString> names{Name};
  for (const TOleArg& a : Args)
    if (!a.Name.empty()) names.push_back(a.Name);
  std::vector<LPOLESTR> namePtrs;
  // Taken only once names is complete: growing the vector moves the strings and could leave these
  // pointers dangling.
  for (UnicodeString& n : names) namePtrs.push_back(n.data());
  std::vector<DISPID> ids(names.size(), DISPID_UNKNOWN);
  // One lookup covers the member and its named arguments, so an unknown argument name fails here
  // too.
  if (FAILED(disp->GetIDsOfNames(IID_NULL, namePtrs.data(), UINT(names.size()), LOCALE_USER_DEFAULT, ids.data())))
    throw EOleError(Format(L"Methode '%s' wird vom Automatisierungsobjekt nicht unterstützt", {Name}));

  VARIANT result;
  VariantInit(&result);
  EXCEPINFO info{};
  HRESULT hr = InvokeMember(disp, ids[0], Flags, Args, ids.data() + 1, PutValue, PutValue ? nullptr : &result, info);
  // Only a read with positional arguments alone is retried. For Sheets(1) the first call fails,
  // Sheets is read without an index, and its default member then gets the 1. The inner Invoke has
  // no arguments, so it cannot come back here.
  if (hr == DISP_E_BADPARAMCOUNT && !PutValue && Args.size() > 0 && names.size() == 1 &&
      (Flags & DISPATCH_PROPERTYGET)) {
    // A property without parameters read with an index: the index belongs to
    // the default member of what the property answers.
    const Variant holder = Invoke(Obj, Name, Flags, {}, nullptr);
    // If the property answers no object, hr keeps the first failure and CallResult raises it.
    if (holder.Type() == varDispatch && holder.AsDispatch()) {
      info = EXCEPINFO{};
      hr = InvokeMember(holder.AsDispatch(), DISPID_VALUE, DISPATCH_PROPERTYGET | DISPATCH_METHOD, Args, nullptr,
                        nullptr, &result, info);
    }
  }
  return CallResult(hr, info, result);
}

}  // namespace

UnicodeString OleErrorText(HRESULT Code) {
  const UnicodeString s = SysErrorMessage(DWORD(Code));
  return s.empty() ? Format(L"OLE-Fehler %.8X", {Integer(Code)}) : s;
}

HRESULT OleCheck(HRESULT Result) {
  // Success codes other than S_OK, such as S_FALSE, pass through.
  if (FAILED(Result)) throw EOleSysError(OleErrorText(Result), Result);
  return Result;
}

Variant CreateOleObject(const UnicodeString& ClassName) {
  // A hook replaces the system path entirely; its answer is returned unchecked.
  if (CreateOleObjectHook) return CreateOleObjectHook(ClassName);
  const CLSID id = ClassIDOf(ClassName);
  TComPtr<IUnknown> unk;
  OleCheck(CoCreateInstance(id, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, IID_IUnknown, unk.Put()));
  return DispatchVariant(unk.P);
}

Variant GetActiveOleObject(const UnicodeString& ClassName) {
  if (GetActiveOleObjectHook) return GetActiveOleObjectHook(ClassName);
  const CLSID id = ClassIDOf(ClassName);
  TComPtr<IUnknown> unk;
  OleCheck(GetActiveObject(id, nullptr, &unk.P));
  return DispatchVariant(unk.P);
}

Variant OlePropertyGet(const Variant& Obj, const UnicodeString& Name, TOleArgs Args) {
  return Invoke(Obj, Name, DISPATCH_PROPERTYGET, Args, nullptr);
}

void OlePropertySet(const Variant& Obj, const UnicodeString& Name, const Variant& Value) {
  Invoke(Obj, Name, DISPATCH_PROPERTYPUT, {}, &Value);
}

void OlePropertySet(const Variant& Obj, const UnicodeString& Name, TOleArgs Index, const Variant& Value) {
  Invoke(Obj, Name, DISPATCH_PROPERTYPUT, Index, &Value);
}

Variant OleFunction(const Variant& Obj, const UnicodeString& Name, TOleArgs Args) {
  // Both flags, so the name may be a method or a readable property. With the property flag set,
  // Invoke's retry for indexed collections works here as well.
  return Invoke(Obj, Name, DISPATCH_METHOD | DISPATCH_PROPERTYGET, Args, nullptr);
}

Variant OleDefaultValue(const Variant& V) {
  // Plain values and null objects have no default member to ask and come back unchanged.
  if (V.Type() != varDispatch || !V.AsDispatch()) return V;
  VARIANT result;
  VariantInit(&result);
  EXCEPINFO info{};
  const HRESULT hr = InvokeMember(V.AsDispatch(), DISPID_VALUE, DISPATCH_PROPERTYGET | DISPATCH_METHOD, {}, nullptr,
                                  nullptr, &result, info);
  return CallResult(hr, info, result);
}
