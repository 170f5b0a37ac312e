// Variants: one value of the OLE automation kinds (empty, null, integers,
// floats, currency, date, Boolean, strings, interfaces, arrays), with the
// class library's conversions, comparisons and queries, and conversion to and
// from the system's VARIANT.
//
// Conversions read FormatSettings at the moment they run. A conversion that
// cannot be made raises EVariantTypeCastError, a value that does not fit its
// target EVariantOverflowError, both with the platform's German texts.
#pragma once

#include <initializer_list>
#include <type_traits>
#include <variant>

#include "vcl/System.h"

using TVarType = Word;

// The variant type codes; 0x00..0x15 are the OLE VT_ codes.
constexpr TVarType varEmpty = 0x0000;
constexpr TVarType varNull = 0x0001;
constexpr TVarType varSmallint = 0x0002;
constexpr TVarType varInteger = 0x0003;
constexpr TVarType varSingle = 0x0004;
constexpr TVarType varDouble = 0x0005;
constexpr TVarType varCurrency = 0x0006;
constexpr TVarType varDate = 0x0007;
constexpr TVarType varOleStr = 0x0008;
constexpr TVarType varDispatch = 0x0009;
constexpr TVarType varError = 0x000A;
constexpr TVarType varBoolean = 0x000B;
constexpr TVarType varVariant = 0x000C;
constexpr TVarType varUnknown = 0x000D;
constexpr TVarType varShortInt = 0x0010;
constexpr TVarType varByte = 0x0011;
constexpr TVarType varWord = 0x0012;
constexpr TVarType varLongWord = 0x0013;
constexpr TVarType varInt64 = 0x0014;
constexpr TVarType varUInt64 = 0x0015;
constexpr TVarType varString = 0x0100;   // AnsiString
constexpr TVarType varUString = 0x0102;  // UnicodeString
constexpr TVarType varTypeMask = 0x0FFF;
constexpr TVarType varArray = 0x2000;
constexpr TVarType varByRef = 0x4000;

VCL_EXCEPTION(EVariantError, Exception);
VCL_EXCEPTION(EVariantTypeCastError, EVariantError);
VCL_EXCEPTION(EVariantOverflowError, EVariantError);
VCL_EXCEPTION(EVariantInvalidOpError, EVariantError);
VCL_EXCEPTION(EVariantBadVarTypeError, EVariantError);
VCL_EXCEPTION(EVariantBadIndexError, EVariantError);
VCL_EXCEPTION(EVariantNotArrayError, EVariantError);
VCL_EXCEPTION(EVariantArrayCreateError, EVariantError);

enum TVariantRelationship { vrEqual, vrLessThan, vrGreaterThan, vrNotEqual };

class Variant {
 public:
  Variant() = default;
  Variant(bool v) : FType(varBoolean), FData(std::in_place_type<bool>, v) {}
  Variant(float v) : FType(varSingle), FData(std::in_place_type<double>, v) {}
  Variant(double v) : FType(varDouble), FData(std::in_place_type<double>, v) {}
  Variant(long double v) : FType(varDouble), FData(std::in_place_type<double>, double(v)) {}
  // Each integer type keeps its own kind: int -> varInteger, Int64 ->
  // varInt64, Byte -> varByte, Cardinal -> varLongWord, ...
  template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char> &&
             !std::is_same_v<T, wchar_t> && !std::is_same_v<T, char8_t> &&
             !std::is_same_v<T, char16_t> && !std::is_same_v<T, char32_t>)
  Variant(T v) : FType(IntegerKind<T>()), FData(std::in_place_type<Int64>, Int64(v)) {}
  Variant(const UnicodeString& v) : FType(varUString), FData(v) {}
  Variant(UnicodeString&& v) : FType(varUString), FData(std::move(v)) {}
  Variant(const wchar_t* v) : FType(varUString), FData(UnicodeString(v ? v : L"")) {}
  Variant(const AnsiString& v) : FType(varString), FData(v) {}
  Variant(const char* v) : FType(varString), FData(AnsiString(v ? v : "")) {}
  // Interfaces are held with a reference of their own: IDispatch and its
  // descendants as varDispatch, other interfaces as varUnknown.
  template <class T>
    requires std::is_base_of_v<IUnknown, T>
  Variant(T* v) : FType(std::is_base_of_v<IDispatch, T> ? varDispatch : varUnknown), FData(TComRef(v)) {}
  // Any other pointer would silently become a Boolean.
  template <class T>
    requires(!std::is_base_of_v<IUnknown, T> && !std::is_same_v<std::remove_cv_t<T>, wchar_t> &&
             !std::is_same_v<std::remove_cv_t<T>, char>)
  Variant(T*) = delete;

  static Variant Null();
  static Variant Unassigned() { return Variant(); }
  // Currency has four decimals; the value is rounded to them (halves to even).
  static Variant FromCurrency(Currency v);
  static Variant FromDateTime(TDateTime v);
  static Variant FromError(HRESULT code);
  // A copy of an OLE VARIANT (by-reference values are read through). Types
  // without a counterpart here raise EVariantBadVarTypeError.
  static Variant FromOle(const VARIANT& Source);
  // Writes the value into Dest, which must be initialised (VariantInit);
  // its old contents are cleared. Strings become BSTRs.
  void ToOle(VARIANT& Dest) const;

  TVarType Type() const { return FType; }

  // Conversions, as the class library makes them. Empty gives 0, "", false;
  // Null raises, except for VarToStr. Booleans count as -1 (true) and 0.
  // Floats become integers by rounding halves to even. Texts are read as
  // StrToInt64 reads them, else with the decimal separator in force;
  // "True"/"False" (any case) are Booleans; dates as StrToDateTime reads them.
  Integer AsInteger() const;
  Int64 AsInt64() const;
  double AsDouble() const;
  Currency AsCurrency() const;
  TDateTime AsDateTime() const;
  bool AsBoolean() const;
  UnicodeString AsString() const;
  // The interface held (no new reference); nullptr for an empty variant.
  IDispatch* AsDispatch() const;
  IUnknown* AsUnknown() const;
  // A copy converted to another simple type (varInteger, varUString, ...).
  Variant AsType(TVarType AType) const;

  // Arrays: bounds and elements, see VarArrayCreate.
  SAFEARRAY* ArrayHandle() const;

 private:
  // One counted reference to an interface.
  struct TComRef {
    IUnknown* P = nullptr;
    explicit TComRef(IUnknown* p) : P(p) {
      if (P) P->AddRef();
    }
    TComRef(const TComRef& o) : TComRef(o.P) {}
    TComRef(TComRef&& o) noexcept : P(o.P) { o.P = nullptr; }
    TComRef& operator=(TComRef o) noexcept {
      std::swap(P, o.P);
      return *this;
    }
    ~TComRef() {
      if (P) P->Release();
    }
  };
  // A safe array owned by the variant; copies copy the array.
  struct TArrayRef {
    SAFEARRAY* P = nullptr;
    explicit TArrayRef(SAFEARRAY* p) : P(p) {}
    TArrayRef(const TArrayRef& o);
    TArrayRef(TArrayRef&& o) noexcept : P(o.P) { o.P = nullptr; }
    TArrayRef& operator=(TArrayRef o) noexcept {
      std::swap(P, o.P);
      return *this;
    }
    ~TArrayRef();
  };
  using TData = std::variant<std::monostate, Int64, double, bool, UnicodeString, AnsiString, TComRef, TArrayRef>;

  template <class T>
  static constexpr TVarType IntegerKind() {
    if constexpr (sizeof(T) == 1) return std::is_signed_v<T> ? varShortInt : varByte;
    if constexpr (sizeof(T) == 2) return std::is_signed_v<T> ? varSmallint : varWord;
    if constexpr (sizeof(T) == 4) return std::is_signed_v<T> ? varInteger : varLongWord;
    return std::is_signed_v<T> ? varInt64 : varUInt64;
  }
  Variant(TVarType t, TData d) : FType(t), FData(std::move(d)) {}
  [[noreturn]] void CastError(TVarType To) const;
  [[noreturn]] void OverflowError(TVarType To) const;
  Int64 ToInt64(TVarType To) const;
  // v rounded half to even; NaN, infinities and values beyond Int64 raise
  // the overflow error for To.
  Int64 Rounded(long double v, TVarType To) const;
  long double ToFloat(TVarType To) const;

  friend Variant VarArrayCreate(std::initializer_list<Integer> Bounds, TVarType VarType);
  friend TVariantRelationship VarCompareValue(const Variant& A, const Variant& B);

  TVarType FType = varEmpty;
  TData FData;
};

using OleVariant = Variant;

// The type name the messages use ("Integer", "UnicodeString", "Array Variant").
UnicodeString VarTypeAsText(TVarType AType);

inline TVarType VarType(const Variant& V) { return V.Type(); }
inline bool VarIsEmpty(const Variant& V) { return V.Type() == varEmpty; }
inline bool VarIsNull(const Variant& V) { return V.Type() == varNull; }
// Empty, or an interface variant without an interface.
bool VarIsClear(const Variant& V);
inline bool VarIsType(const Variant& V, TVarType AType) { return V.Type() == AType; }
bool VarIsType(const Variant& V, std::initializer_list<TVarType> Types);
inline bool VarIsArray(const Variant& V) { return (V.Type() & varArray) != 0; }
bool VarIsStr(const Variant& V);
// Integer kinds and Boolean.
bool VarIsOrdinal(const Variant& V);
// Single, Double and Currency.
bool VarIsFloat(const Variant& V);
inline bool VarIsNumeric(const Variant& V) { return VarIsOrdinal(V) || VarIsFloat(V); }

// Text of the value; Null and Empty give "".
UnicodeString VarToStr(const Variant& V);
// Text of the value; Null gives Default.
UnicodeString VarToStrDef(const Variant& V, const UnicodeString& Default);
inline UnicodeString VarToWideStr(const Variant& V) { return VarToStr(V); }
inline TDateTime VarToDateTime(const Variant& V) { return V.AsDateTime(); }
inline Variant VarFromDateTime(TDateTime V) { return Variant::FromDateTime(V); }
inline Variant VarAsType(const Variant& V, TVarType AType) { return V.AsType(AType); }
inline Variant Null() { return Variant::Null(); }
inline Variant Unassigned() { return Variant(); }

// Comparison. Null equals only Null and is unordered against anything else
// (vrNotEqual). Empty compares as the other side's zero (0, "", false).
// Two texts compare by the user locale, case-sensitive; a text against a
// number is read as a number (a text that is none raises
// EVariantTypeCastError). Interfaces are equal when they are the same
// object; arrays cannot be compared (EVariantInvalidOpError).
TVariantRelationship VarCompareValue(const Variant& A, const Variant& B);
inline bool VarSameValue(const Variant& A, const Variant& B) { return VarCompareValue(A, B) == vrEqual; }
inline bool operator==(const Variant& A, const Variant& B) { return VarCompareValue(A, B) == vrEqual; }
inline bool operator<(const Variant& A, const Variant& B) { return VarCompareValue(A, B) == vrLessThan; }
inline bool operator>(const Variant& A, const Variant& B) { return VarCompareValue(A, B) == vrGreaterThan; }
inline bool operator<=(const Variant& A, const Variant& B) {
  auto r = VarCompareValue(A, B);
  return r == vrLessThan || r == vrEqual;
}
inline bool operator>=(const Variant& A, const Variant& B) {
  auto r = VarCompareValue(A, B);
  return r == vrGreaterThan || r == vrEqual;
}

// Variant arrays, held as OLE safe arrays. Bounds are low/high pairs, one
// pair per dimension, the first pair being the first index: a 1-based table
// of 3 rows and 2 columns is VarArrayCreate({1, 3, 1, 2}, varVariant), read
// with VarArrayGet(A, {row, col}). Elements of varVariant arrays start Empty.
// An odd bound count, a high bound below its low bound or a type that is no
// simple type raises EVariantArrayCreateError; an index outside the bounds
// EVariantBadIndexError; array routines on a non-array EVariantNotArrayError.
Variant VarArrayCreate(std::initializer_list<Integer> Bounds, TVarType VarType);
Integer VarArrayDimCount(const Variant& A);
// Dim counts from 1.
Integer VarArrayLowBound(const Variant& A, Integer Dim);
Integer VarArrayHighBound(const Variant& A, Integer Dim);
Variant VarArrayGet(const Variant& A, std::initializer_list<Integer> Indices);
void VarArrayPut(Variant& A, const Variant& Value, std::initializer_list<Integer> Indices);
