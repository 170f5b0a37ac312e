// Late-bound OLE automation: automation servers created or found by their
// ProgID, and calls by name on the objects they hand out (property get and
// put, methods with positional and named arguments, indexed properties).
//
//   Variant app = CreateOleObject(L"some.application");
//   Variant book = OleFunction(OlePropertyGet(app, L"WorkBooks"), L"Open", {FileName});
//   OlePropertySet(book, L"Saved", true);
//   OleProcedure(app, L"Quit");
//
// Failures: a name the object does not know raises EOleError, an exception
// the server reports EOleException (its description, source and help file),
// any other failed call EOleSysError with the HRESULT in ErrorCode.
#pragma once

#include <functional>
#include <initializer_list>
#include <type_traits>

#include "vcl/Variants.h"

// How CreateOleObject and GetActiveOleObject obtain a server. Empty, they ask
// the system (the ProgID's class through CoCreateInstance, or the running
// object table); a program or a test that serves automation objects of its
// own sets them. A hook answers a variant holding the server's IDispatch or
// raises, as the system path does.
using TOleObjectFunc = std::function<Variant(const UnicodeString& ClassName)>;
extern TOleObjectFunc CreateOleObjectHook;
extern TOleObjectFunc GetActiveOleObjectHook;

// A new server of the ProgID ClassName (in-process or local).
Variant CreateOleObject(const UnicodeString& ClassName);
// The running server of the ProgID, as it registered itself as active.
Variant GetActiveOleObject(const UnicodeString& ClassName);

// One argument of a late-bound call: positional, or named when Name is set
// (OleNamed). Positional arguments come first, in order.
struct TOleArg {
  template <class T>
    requires std::is_constructible_v<Variant, T>
  TOleArg(T&& AValue) : Value(std::forward<T>(AValue)) {}
  TOleArg(const UnicodeString& AName, const Variant& AValue) : Name(AName), Value(AValue) {}
  UnicodeString Name;
  Variant Value;
};
inline TOleArg OleNamed(const UnicodeString& Name, const Variant& Value) { return TOleArg(Name, Value); }

using TOleArgs = std::initializer_list<TOleArg>;

// Reads property Name of the object Obj holds; with Args an indexed
// property. When the property takes no index (a collection property read
// with one), the index goes to the collection's default member, as
// automation clients do: Sheets(1) is Sheets.Item(1).
Variant OlePropertyGet(const Variant& Obj, const UnicodeString& Name, TOleArgs Args = {});
// Writes property Name; with Index an indexed property.
void OlePropertySet(const Variant& Obj, const UnicodeString& Name, const Variant& Value);
void OlePropertySet(const Variant& Obj, const UnicodeString& Name, TOleArgs Index, const Variant& Value);
// Calls method Name and answers its result (Empty when it has none).
Variant OleFunction(const Variant& Obj, const UnicodeString& Name, TOleArgs Args = {});
inline void OleProcedure(const Variant& Obj, const UnicodeString& Name, TOleArgs Args = {}) {
  OleFunction(Obj, Name, Args);
}
// The value of an object (its default member); any other value as it is.
Variant OleDefaultValue(const Variant& V);

// The text of a failed OLE call's HRESULT: the system's, else "OLE-Fehler"
// and the code.
UnicodeString OleErrorText(HRESULT Code);
// Raises EOleSysError for a failed HRESULT; answers it otherwise.
HRESULT OleCheck(HRESULT Result);
