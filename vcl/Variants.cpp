// Variants: conversions, comparison, OLE interchange and safe arrays.
#include "vcl/Variants.h"

#include <cmath>
#include <limits>
#include <new>
#include <vector>

#include "vcl/DateUtils.h"
#include "vcl/Math.h"
#include "vcl/SysUtils.h"

namespace {

// Converts, compares and exchanges variants by switching on the type tag and reading the matching
// alternative of FData. Numeric conversions run through ToFloat, and those to integers or currency
// then through Rounded; text conversions run through AsString. FromOle and ToOle copy values from
// and to a VARIANT, and the array functions use them for single elements. Several types share one
// alternative (integers, currency and error codes an Int64; single, double and date a double), so
// tag and alternative must be set together. Failures surface as exceptions whose texts are the
// constants here.
const wchar_t kCastError[] = L"Variante des Typs (%s) konnte nicht in Typ (%s) konvertiert werden";
const wchar_t kOverflowError[] = L"Überlauf bei Konvertierung einer Variante des Typs (%s) in Typ (%s)";
const wchar_t kInvalidOp[] = L"Ungültige Variant-Operation";
const wchar_t kBadVarType[] = L"Ungültiger Variant-Typ";
const wchar_t kBadIndex[] = L"Variant- oder Safe-Array-Index außerhalb des gültigen Bereichs";
const wchar_t kNotArray[] = L"Variante ist kein Array";
const wchar_t kArrayCreate[] = L"Fehler beim Erzeugen eines Variant- oder Safe-Arrays";

bool IsIntegerKind(TVarType t) {
  switch (t) {
    case varSmallint: case varInteger: case varShortInt: case varByte:
    case varWord: case varLongWord: case varInt64: case varUInt64:
      return true;
    default:
      return false;
  }
}
bool IsTextKind(TVarType t) { return t == varOleStr || t == varUString || t == varString; }
// Both interface kinds keep their pointer in the same TComRef alternative.
bool IsInterfaceKind(TVarType t) { return t == varDispatch || t == varUnknown; }

// The range an integer kind holds.
void IntegerRange(TVarType t, Int64& lo, Int64& hi) {
  switch (t) {
    case varSmallint: lo = -32768; hi = 32767; return;
    case varInteger: lo = std::numeric_limits<int32_t>::min(); hi = std::numeric_limits<int32_t>::max(); return;
    case varShortInt: lo = -128; hi = 127; return;
    case varByte: lo = 0; hi = 255; return;
    case varWord: lo = 0; hi = 65535; return;
    case varLongWord: lo = 0; hi = 0xFFFFFFFFll; return;
    // The upper limit is that of Int64, because the values checked against this range arrive as
    // Int64.
    case varUInt64: lo = 0; hi = std::numeric_limits<Int64>::max(); return;
    default: lo = std::numeric_limits<Int64>::min(); hi = std::numeric_limits<Int64>::max(); return;
  }
}

// The OLE element type of a variant type; VT_EMPTY when it has none.
VARTYPE OleTypeOf(TVarType t) {
  // The three string types all travel as BSTR, so the distinction between them is lost on the way
  // through OLE.
  if (t == varUString || t == varString) return VT_BSTR;
  // Within these two ranges the variant type and the OLE type have the same number. varEmpty and
  // varNull lie below them and give VT_EMPTY, which VarArrayCreate rejects as an element type.
  if ((t >= varSmallint && t <= varUnknown) || (t >= varShortInt && t <= varUInt64)) return VARTYPE(t);
  return VT_EMPTY;
}

// The variant type of an OLE element type (BSTR elements read as varOleStr).
TVarType VarTypeOfOle(VARTYPE vt) {
  switch (vt) {
    // VT_INT and VT_UINT have no variant type of their own and become the 32-bit kinds.
    case VT_INT: return varInteger;
    case VT_UINT: return varLongWord;
    default:
      if ((vt >= VT_I2 && vt <= VT_UNKNOWN) || (vt >= VT_I1 && vt <= VT_UI8)) return TVarType(vt);
      throw EVariantBadVarTypeError(kBadVarType);
  }
}

bool IsTrueText(const UnicodeString& s) { return SameText(s, L"True"); }
bool IsFalseText(const UnicodeString& s) { return SameText(s, L"False"); }

// The handle still belongs to A and must not be destroyed by the caller. A variant with an array
// type but a null handle is refused as well.
SAFEARRAY* CheckedArray(const Variant& A) {
  SAFEARRAY* p = A.ArrayHandle();
  if (!p) throw EVariantNotArrayError(kNotArray);
  return p;
}

std::vector<LONG> IndexVector(SAFEARRAY* psa, std::initializer_list<Integer> Indices) {
  // The SafeArray calls read one index per dimension from the vector, so a shorter list would make
  // them read past its end.
  if (Indices.size() != SafeArrayGetDim(psa)) throw EVariantBadIndexError(kBadIndex);
  return std::vector<LONG>(Indices.begin(), Indices.end());
}

}  // namespace

// ---- Type names ---------------------------------------------------------------

UnicodeString VarTypeAsText(TVarType AType) {
  // Indexed by the type number, so the order must follow the type codes; $000F fills the slot of a
  // number without a name.
  static const wchar_t* const kNames[] = {
      L"Empty",  L"Null",  L"Smallint", L"Integer", L"Single",   L"Double", L"Currency", L"Date",
      L"OleStr", L"Dispatch", L"Error", L"Boolean", L"Variant", L"Unknown", L"Decimal", L"$000F",
      L"ShortInt", L"Byte", L"Word", L"LongWord", L"Int64", L"UInt64"};
  TVarType base = AType & varTypeMask;
  UnicodeString r;
  if (base < sizeof(kNames) / sizeof(kNames[0]))
    r = kNames[base];
  else if (base == varString)
    r = L"String";
  else if (base == varUString)
    r = L"UnicodeString";
  else
    r = L"$" + IntToHex(base, 4);
  // The flags are prefixed after the base name is found: varArray | varInteger gives "Array
  // Integer", and with varByRef added "Ref Array Integer".
  if (AType & varArray) r = L"Array " + r;
  if (AType & varByRef) r = L"Ref " + r;
  return r;
}

// ---- Construction -------------------------------------------------------------

Variant::TArrayRef::TArrayRef(const TArrayRef& o) {
  // Copying is deep: each TArrayRef has its own SAFEARRAY, so a change made through one variant
  // does not show in its copies and each destructor destroys a different array.
  if (o.P && FAILED(SafeArrayCopy(o.P, &P))) throw EVariantArrayCreateError(kArrayCreate);
}

Variant::TArrayRef::~TArrayRef() {
  if (P) SafeArrayDestroy(P);
}

Variant Variant::Null() { return Variant(varNull, TData()); }

Variant Variant::FromCurrency(Currency v) {
  // Currency is kept as a count of ten-thousandths: 1.23456 becomes 12345.6, is rounded to 12346
  // and so stands for 1.2346.
  const long double scaled = static_cast<long double>(v) * 10000.0L;
  // The temporary Variant only lends its type to the overflow message; the number rounded is
  // scaled.
  return Variant(varCurrency, TData(std::in_place_type<Int64>, Variant(v).Rounded(scaled, varCurrency)));
}

Variant Variant::FromDateTime(TDateTime v) { return Variant(varDate, TData(std::in_place_type<double>, v)); }

Variant Variant::FromError(HRESULT code) { return Variant(varError, TData(std::in_place_type<Int64>, code)); }

SAFEARRAY* Variant::ArrayHandle() const {
  // Null for anything but an array. The handle is the variant's own, not a copy, which is how
  // VarArrayPut changes the array in place.
  auto* a = std::get_if<TArrayRef>(&FData);
  return a ? a->P : nullptr;
}

// ---- Errors -------------------------------------------------------------------

void Variant::CastError(TVarType To) const {
  throw EVariantTypeCastError(Format(kCastError, {VarTypeAsText(FType), VarTypeAsText(To)}));
}

void Variant::OverflowError(TVarType To) const {
  throw EVariantOverflowError(Format(kOverflowError, {VarTypeAsText(FType), VarTypeAsText(To)}));
}

// ---- Conversions --------------------------------------------------------------

Int64 Variant::ToInt64(TVarType To) const {
  // varUInt64 is left out because its Int64 holds the raw bits: 18446744073709551615 is stored as
  // -1. Going through ToFloat takes it at its unsigned value instead.
  if (IsIntegerKind(FType) && FType != varUInt64) return std::get<Int64>(FData);
  // Everything else goes through the extended float, which holds every
  // 64-bit integer exactly; fractions round halves to even.
  return Rounded(ToFloat(To), To);
}

Int64 Variant::Rounded(long double v, TVarType To) const {
  // Infinities and NaN have no integer value and are refused before Round sees them.
  if (!std::isfinite(v)) OverflowError(To);
  try {
    return Round(v);
  } catch (const EInvalidOp&) {
    // Turns the rounding failure into a variant error that names the source and target types.
    OverflowError(To);
  }
}

// To is used only for the error message. Null, error codes, interfaces and arrays have no numeric
// value and end in CastError.
long double Variant::ToFloat(TVarType To) const {
  switch (FType) {
    case varEmpty:
      return 0;
    case varBoolean:
      // True counts as -1, as in OLE, not as 1. VarCompareValue has a separate path for Booleans
      // because of this.
      return std::get<bool>(FData) ? -1 : 0;
    case varUInt64:
      return static_cast<long double>(static_cast<UInt64>(std::get<Int64>(FData)));
    case varCurrency:
      return static_cast<long double>(std::get<Int64>(FData)) / 10000.0L;
    case varSingle:
    case varDouble:
    case varDate:
      return std::get<double>(FData);
    case varOleStr:
    case varUString:
    case varString: {
      const UnicodeString s = AsString();
      Int64 i = 0;
      // The order matters: text is tried as an integer, then as a floating number, and only then
      // as the words True and False, so "12" gives 12 and "true" gives -1.
      if (TryStrToInt64(s, i)) return static_cast<long double>(i);
      Extended e = 0;
      if (TryStrToFloat(s, e)) return e;
      if (IsTrueText(s)) return -1;
      if (IsFalseText(s)) return 0;
      // CastError throws, so control does not run on into the default case.
      CastError(To);
    }
    default:
      if (IsIntegerKind(FType)) return static_cast<long double>(std::get<Int64>(FData));
      CastError(To);
  }
}

Integer Variant::AsInteger() const {
  const Int64 v = ToInt64(varInteger);
  // ToInt64 accepts the full 64-bit range, so the 32-bit limit has to be checked here: 2147483648
  // overflows, while 2.5 has already been rounded to 2.
  if (v < std::numeric_limits<Integer>::min() || v > std::numeric_limits<Integer>::max())
    OverflowError(varInteger);
  return Integer(v);
}

Int64 Variant::AsInt64() const { return ToInt64(varInt64); }

double Variant::AsDouble() const {
  const long double v = ToFloat(varDouble);
  // Only finite values can overflow; infinities and NaN pass through unchanged.
  if (std::isfinite(v) && std::fabs(v) > std::numeric_limits<double>::max()) OverflowError(varDouble);
  return double(v);
}

Currency Variant::AsCurrency() const {
  // The stored amount is already a whole number of ten-thousandths, so it needs no rounding.
  if (FType == varCurrency) return double(static_cast<long double>(std::get<Int64>(FData)) / 10000.0L);
  const long double scaled = ToFloat(varCurrency) * 10000.0L;
  // Scaling, rounding and scaling back leaves four decimals: 0.33333 becomes 3333.3, then 3333,
  // then 0.3333.
  return double(static_cast<long double>(Rounded(scaled, varCurrency)) / 10000.0L);
}

TDateTime Variant::AsDateTime() const {
  // Text has to parse as a date and does not fall back to ToFloat. Other kinds are taken as the
  // numeric date value, so an integer 2 gives 2.0.
  if (IsTextKind(FType)) {
    TDateTime d = 0;
    if (TryStrToDateTime(AsString(), d)) return d;
    CastError(varDate);
  }
  return double(ToFloat(varDate));
}

bool Variant::AsBoolean() const {
  if (FType == varBoolean) return std::get<bool>(FData);
  // The words are tested before the number, and any number but 0 is true: "0" is false and "-3" is
  // true. Other text is a cast error, the empty string included if it does not parse as a number.
  if (IsTextKind(FType)) {
    const UnicodeString s = AsString();
    if (IsTrueText(s)) return true;
    if (IsFalseText(s)) return false;
    Extended e = 0;
    if (TryStrToFloat(s, e)) return e != 0;
    CastError(varBoolean);
  }
  // An empty variant becomes 0 and so false; Null raises a cast error.
  return ToFloat(varBoolean) != 0;
}

// Null, error codes, interfaces and arrays raise a cast error. Callers that may meet Null use
// VarToStr or VarToStrDef.
UnicodeString Variant::AsString() const {
  switch (FType) {
    case varEmpty:
      return UnicodeString();
    case varBoolean:
      return std::get<bool>(FData) ? L"True" : L"False";
    case varUInt64:
      return UIntToStr(static_cast<UInt64>(std::get<Int64>(FData)));
    case varSingle:
      // A single is stored widened to double, where 0.1 reads 0.10000000149. Seven digits hide
      // that tail and give 0.1 again.
      return FloatToStrF(std::get<double>(FData), ffGeneral, 7, 0);
    case varDouble:
      return FloatToStr(std::get<double>(FData));
    case varCurrency:
      // Eighteen digits leave room for the large amounts a 64-bit count of ten-thousandths can
      // reach.
      return FloatToStrF(static_cast<long double>(std::get<Int64>(FData)) / 10000.0L, ffGeneral, 18, 0);
    case varDate:
      return DateTimeToStr(std::get<double>(FData));
    case varOleStr:
    case varUString:
      return std::get<UnicodeString>(FData);
    case varString:
      return AnsiToWide(std::get<AnsiString>(FData));
    default:
      if (IsIntegerKind(FType)) return IntToStr(std::get<Int64>(FData));
      CastError(varUString);
  }
}

IDispatch* Variant::AsDispatch() const {
  if (FType == varEmpty) return nullptr;
  if (FType != varDispatch) CastError(varDispatch);
  // No reference is added for the caller, who must call AddRef to keep the interface longer than
  // the variant.
  return static_cast<IDispatch*>(std::get<TComRef>(FData).P);
}

IUnknown* Variant::AsUnknown() const {
  if (FType == varEmpty) return nullptr;
  // Either interface kind will do, since every IDispatch is an IUnknown. AsDispatch accepts only
  // varDispatch.
  if (!IsInterfaceKind(FType)) CastError(varUnknown);
  return std::get<TComRef>(FData).P;
}

Variant Variant::AsType(TVarType AType) const {
  // The same type returns a plain copy, which also means that an array can be "converted" only to
  // its own type.
  if (AType == FType || AType == varVariant) return *this;
  switch (AType) {
    case varEmpty:
      return Variant();
    case varNull:
      return Null();
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64:
    case varUInt64: {
      const Int64 v = ToInt64(AType);
      Int64 lo, hi;
      IntegerRange(AType, lo, hi);
      // The value is rounded first and checked afterwards: 3.5 to varByte gives 4, 300 to varByte
      // overflows, and so does -1 to any unsigned kind.
      if (v < lo || v > hi) OverflowError(AType);
      return Variant(AType, TData(std::in_place_type<Int64>, v));
    }
    case varSingle: {
      const long double v = ToFloat(varSingle);
      // The limit is checked before narrowing, because the float could not hold the value;
      // infinities and NaN are let through.
      if (std::isfinite(v) && std::fabs(v) > std::numeric_limits<float>::max()) OverflowError(varSingle);
      return Variant(float(v));
    }
    case varDouble:
      return Variant(AsDouble());
    case varCurrency:
      return FromCurrency(AsCurrency());
    case varDate:
      return FromDateTime(AsDateTime());
    case varBoolean:
      return Variant(AsBoolean());
    case varOleStr:
    case varUString:
      return Variant(AType, TData(AsString()));
    case varString:
      return Variant(WideToAnsi(AsString()));
    case varDispatch:
    case varUnknown:
      // An empty variant becomes a nil interface of the requested type.
      if (FType == varEmpty) return Variant(AType, TData(TComRef(nullptr)));
      // Only the tag changes from varDispatch to varUnknown. The other direction is a cast error,
      // as no interface is queried here.
      if (AType == varUnknown && FType == varDispatch) return Variant(varUnknown, FData);
      CastError(AType);
    default:
      throw EVariantBadVarTypeError(kBadVarType);
  }
}

// ---- OLE ----------------------------------------------------------------------

Variant Variant::FromOle(const VARIANT& Source) {
  VARTYPE vt = Source.vt;
  if (vt & VT_BYREF) {
    VARIANT direct;
    VariantInit(&direct);
    // VariantCopyInd follows the reference and makes a copy that direct owns, so direct is cleared
    // on the normal and on the exceptional path.
    if (FAILED(VariantCopyInd(&direct, const_cast<VARIANT*>(&Source))))
      throw EVariantBadVarTypeError(kBadVarType);
    try {
      Variant r = FromOle(direct);
      VariantClear(&direct);
      return r;
    } catch (...) {
      VariantClear(&direct);
      throw;
    }
  }
  if (vt & VT_ARRAY) {
    const VARTYPE elem = vt & VT_TYPEMASK;
    // An unsupported element type throws here, before the array is copied, so there is nothing to
    // release.
    const TVarType t = elem == VT_VARIANT ? varVariant : VarTypeOfOle(elem);
    SAFEARRAY* copy = nullptr;
    // The variant gets its own copy and the source keeps its array. A null array stays null under
    // its array type.
    if (Source.parray && FAILED(SafeArrayCopy(Source.parray, &copy))) throw EVariantArrayCreateError(kArrayCreate);
    return Variant(TVarType(varArray | t), TData(TArrayRef(copy)));
  }
  auto integer = [](TVarType t, Int64 v) { return Variant(t, TData(std::in_place_type<Int64>, v)); };
  switch (vt) {
    case VT_EMPTY: return Variant();
    case VT_NULL: return Null();
    case VT_I2: return integer(varSmallint, Source.iVal);
    case VT_I4: return integer(varInteger, Source.lVal);
    case VT_INT: return integer(varInteger, Source.intVal);
    case VT_R4: return Variant(Source.fltVal);
    case VT_R8: return Variant(Source.dblVal);
    // An OLE currency is already scaled by 10000, so the number is taken over as it is: 1.5
    // arrives as 15000.
    case VT_CY: return integer(varCurrency, Source.cyVal.int64);
    case VT_DATE: return FromDateTime(Source.date);
    case VT_BSTR:
      // A null BSTR stands for the empty string. Passing the length keeps any null characters
      // inside the text.
      return Variant(varOleStr, TData(Source.bstrVal ? UnicodeString(Source.bstrVal, SysStringLen(Source.bstrVal))
                                                     : UnicodeString()));
    case VT_DISPATCH: return Variant(varDispatch, TData(TComRef(Source.pdispVal)));
    case VT_UNKNOWN: return Variant(varUnknown, TData(TComRef(Source.punkVal)));
    case VT_ERROR: return FromError(Source.scode);
    case VT_BOOL: return Variant(Source.boolVal != VARIANT_FALSE);
    case VT_I1: return integer(varShortInt, Source.cVal);
    case VT_UI1: return integer(varByte, Source.bVal);
    case VT_UI2: return integer(varWord, Source.uiVal);
    case VT_UI4: return integer(varLongWord, Source.ulVal);
    case VT_UINT: return integer(varLongWord, Source.uintVal);
    case VT_I8: return integer(varInt64, Source.llVal);
    // Keeps the bit pattern; ToFloat, AsString and ToOle read it back as unsigned.
    case VT_UI8: return integer(varUInt64, Int64(Source.ullVal));
    case VT_DECIMAL: {
      VARIANT d;
      VariantInit(&d);
      // There is no decimal storage, so the value becomes a double and digits beyond a double's
      // precision are lost.
      if (FAILED(VariantChangeType(&d, const_cast<VARIANT*>(&Source), 0, VT_R8)))
        throw EVariantBadVarTypeError(kBadVarType);
      return Variant(d.dblVal);
    }
    default:
      throw EVariantBadVarTypeError(kBadVarType);
  }
}

void Variant::ToOle(VARIANT& Dest) const {
  // Dest must be an initialised VARIANT, because its previous content is released here. It is then
  // VT_EMPTY and stays so if a step below throws.
  VariantClear(&Dest);
  if (FType & varArray) {
    SAFEARRAY* copy = nullptr;
    if (ArrayHandle() && FAILED(SafeArrayCopy(ArrayHandle(), &copy))) throw EVariantArrayCreateError(kArrayCreate);
    const TVarType elem = FType & varTypeMask;
    Dest.vt = VT_ARRAY | (elem == varVariant ? VT_VARIANT : OleTypeOf(elem));
    Dest.parray = copy;
    return;
  }
  switch (FType) {
    case varEmpty: Dest.vt = VT_EMPTY; return;
    case varNull: Dest.vt = VT_NULL; return;
    case varSingle: Dest.vt = VT_R4; Dest.fltVal = float(std::get<double>(FData)); return;
    case varDouble: Dest.vt = VT_R8; Dest.dblVal = std::get<double>(FData); return;
    case varDate: Dest.vt = VT_DATE; Dest.date = std::get<double>(FData); return;
    case varCurrency: Dest.vt = VT_CY; Dest.cyVal.int64 = std::get<Int64>(FData); return;
    case varError: Dest.vt = VT_ERROR; Dest.scode = SCODE(std::get<Int64>(FData)); return;
    case varBoolean: Dest.vt = VT_BOOL; Dest.boolVal = std::get<bool>(FData) ? VARIANT_TRUE : VARIANT_FALSE; return;
    case varOleStr:
    case varUString:
    case varString: {
      const UnicodeString s = AsString();
      Dest.bstrVal = SysAllocStringLen(s.data(), UINT(s.size()));
      if (!Dest.bstrVal) throw std::bad_alloc();
      // The type is set only after the allocation succeeded, so a failure does not leave Dest
      // marked as a string.
      Dest.vt = VT_BSTR;
      return;
    }
    case varDispatch:
    case varUnknown: {
      IUnknown* p = std::get<TComRef>(FData).P;
      // Dest gets a reference of its own, which a later VariantClear releases.
      if (p) p->AddRef();
      Dest.vt = FType == varDispatch ? VT_DISPATCH : VT_UNKNOWN;
      Dest.punkVal = p;
      return;
    }
    default: {
      // The remaining types are the integer kinds; any other type here would make std::get throw.
      const Int64 v = std::get<Int64>(FData);
      Dest.vt = OleTypeOf(FType);
      switch (FType) {
        case varSmallint: Dest.iVal = SHORT(v); return;
        case varInteger: Dest.lVal = LONG(v); return;
        case varShortInt: Dest.cVal = CHAR(v); return;
        case varByte: Dest.bVal = BYTE(v); return;
        case varWord: Dest.uiVal = USHORT(v); return;
        case varLongWord: Dest.ulVal = ULONG(v); return;
        // The 64-bit members of the union overlap, so storing through llVal also gives VT_UI8 its
        // correct bits.
        default: Dest.llVal = v; return;  // varInt64, varUInt64
      }
    }
  }
}

// ---- Queries ------------------------------------------------------------------

bool VarIsClear(const Variant& V) {
  // A nil interface counts as clear, Null does not.
  return V.Type() == varEmpty || (IsInterfaceKind(V.Type()) && V.AsUnknown() == nullptr);
}

bool VarIsType(const Variant& V, std::initializer_list<TVarType> Types) {
  for (TVarType t : Types)
    if (V.Type() == t) return true;
  return false;
}

bool VarIsStr(const Variant& V) { return IsTextKind(V.Type()); }

bool VarIsOrdinal(const Variant& V) { return IsIntegerKind(V.Type()) || V.Type() == varBoolean; }

bool VarIsFloat(const Variant& V) {
  // Currency counts as a float although it is stored as an integer; varDate does not count.
  return V.Type() == varSingle || V.Type() == varDouble || V.Type() == varCurrency;
}

UnicodeString VarToStr(const Variant& V) { return V.Type() == varNull ? UnicodeString() : V.AsString(); }

UnicodeString VarToStrDef(const Variant& V, const UnicodeString& Default) {
  // Only Null gives Default; an empty variant gives the empty string.
  return V.Type() == varNull ? Default : V.AsString();
}

// ---- Comparison ---------------------------------------------------------------

namespace {
template <class T>
TVariantRelationship Order(const T& a, const T& b) {
  return a < b ? vrLessThan : (b < a ? vrGreaterThan : vrEqual);
}
}  // namespace

// Picks the first rule that fits both types, so the order of the tests is part of the result.
// Arrays cannot be compared, and Null equals only Null.
TVariantRelationship VarCompareValue(const Variant& A, const Variant& B) {
  const TVarType ta = A.Type(), tb = B.Type();
  if ((ta | tb) & varArray) throw EVariantInvalidOpError(kInvalidOp);
  if (ta == varNull || tb == varNull) return ta == tb ? vrEqual : vrNotEqual;
  if (IsInterfaceKind(ta) || IsInterfaceKind(tb)) {
    // Interfaces compare by pointer identity only, without an order. An empty variant may stand on
    // either side and counts as nil.
    if ((!IsInterfaceKind(ta) && ta != varEmpty) || (!IsInterfaceKind(tb) && tb != varEmpty))
      throw EVariantInvalidOpError(kInvalidOp);
    return A.AsUnknown() == B.AsUnknown() ? vrEqual : vrNotEqual;
  }
  if (ta == varError || tb == varError) {
    if (ta != tb) throw EVariantInvalidOpError(kInvalidOp);
    return std::get<Int64>(A.FData) == std::get<Int64>(B.FData) ? vrEqual : vrNotEqual;
  }
  if (ta == varEmpty && tb == varEmpty) return vrEqual;
  // An empty variant takes the other side's kind: here "", below False, and 0 in the numeric
  // comparison.
  const bool sa = IsTextKind(ta) || ta == varEmpty, sb = IsTextKind(tb) || tb == varEmpty;
  if (sa && sb) {
    const int c = AnsiCompareStr(A.AsString(), B.AsString());
    return c < 0 ? vrLessThan : (c > 0 ? vrGreaterThan : vrEqual);
  }
  const bool ba = ta == varBoolean || ta == varEmpty, bb = tb == varBoolean || tb == varEmpty;
  // Compared as bool, False comes before True. As numbers the order would turn round, since True
  // is -1.
  if (ba && bb) return Order(A.AsBoolean(), B.AsBoolean());
  // One date is enough to compare both as dates, so text on the other side must parse as a date.
  if (ta == varDate || tb == varDate) return Order(A.AsDateTime(), B.AsDateTime());
  // Mixed kinds compare as numbers: "10" is greater than 9, True against 1 is -1 against 1 and so
  // less, and text that is no number raises a cast error.
  return Order(A.ToFloat(varDouble), B.ToFloat(varDouble));
}

// ---- Arrays -------------------------------------------------------------------

Variant VarArrayCreate(std::initializer_list<Integer> Bounds, TVarType VarType) {
  // Bounds holds a low and a high bound for each dimension: {0, 4, 1, 3} makes two dimensions of 5
  // and 3 elements. An odd count is rejected below.
  const size_t dims = Bounds.size() / 2;
  const VARTYPE vt = VarType == varVariant ? VT_VARIANT : OleTypeOf(VarType);
  if (dims == 0 || Bounds.size() % 2 != 0 || vt == VT_EMPTY) throw EVariantArrayCreateError(kArrayCreate);
  std::vector<SAFEARRAYBOUND> sab(dims);
  auto b = Bounds.begin();
  for (size_t d = 0; d < dims; ++d, b += 2) {
    // Equal bounds give one element; a dimension without elements cannot be created.
    if (b[1] < b[0]) throw EVariantArrayCreateError(kArrayCreate);
    sab[d].lLbound = b[0];
    // The difference is taken in 64 bits, since -2000000000 to 2000000000 would overflow an
    // Integer, while its 4000000001 elements still fit a ULONG.
    sab[d].cElements = ULONG(Int64(b[1]) - b[0] + 1);
  }
  SAFEARRAY* p = SafeArrayCreate(vt, UINT(dims), sab.data());
  if (!p) throw EVariantArrayCreateError(kArrayCreate);
  // The type is read back from the OLE type, so an array requested as varUString or varString is
  // tagged varOleStr.
  const TVarType elem = vt == VT_VARIANT ? varVariant : VarTypeOfOle(vt);
  return Variant(TVarType(varArray | elem), Variant::TData(Variant::TArrayRef(p)));
}

// Gives 0 for a variant that is no array, where the bound functions throw.
Integer VarArrayDimCount(const Variant& A) { return A.ArrayHandle() ? Integer(SafeArrayGetDim(A.ArrayHandle())) : 0; }

Integer VarArrayLowBound(const Variant& A, Integer Dim) {
  LONG v = 0;
  // Dim counts from 1; a dimension the array does not have is reported as a bad index.
  if (FAILED(SafeArrayGetLBound(CheckedArray(A), UINT(Dim), &v))) throw EVariantBadIndexError(kBadIndex);
  return v;
}

Integer VarArrayHighBound(const Variant& A, Integer Dim) {
  LONG v = 0;
  if (FAILED(SafeArrayGetUBound(CheckedArray(A), UINT(Dim), &v))) throw EVariantBadIndexError(kBadIndex);
  return v;
}

Variant VarArrayGet(const Variant& A, std::initializer_list<Integer> Indices) {
  SAFEARRAY* psa = CheckedArray(A);
  std::vector<LONG> idx = IndexVector(psa, Indices);
  VARIANT v;
  VariantInit(&v);
  VARTYPE vt = VT_EMPTY;
  if (FAILED(SafeArrayGetVartype(psa, &vt))) throw EVariantBadVarTypeError(kBadVarType);
  // A VARIANT element is copied whole, any other into the value slot.
  void* slot = vt == VT_VARIANT ? static_cast<void*>(&v) : static_cast<void*>(&v.llVal);
  if (FAILED(SafeArrayGetElement(psa, idx.data(), slot))) throw EVariantBadIndexError(kBadIndex);
  // FromOle goes by vt, which SafeArrayGetElement does not set for a bare value. It is set only
  // after success, so v is still VT_EMPTY when the call fails.
  if (vt != VT_VARIANT) v.vt = vt;
  try {
    Variant r = Variant::FromOle(v);
    // SafeArrayGetElement hands out copies of strings and references to interfaces that belong to
    // v, so v is cleared on both paths.
    VariantClear(&v);
    return r;
  } catch (...) {
    VariantClear(&v);
    throw;
  }
}

void VarArrayPut(Variant& A, const Variant& Value, std::initializer_list<Integer> Indices) {
  SAFEARRAY* psa = CheckedArray(A);
  std::vector<LONG> idx = IndexVector(psa, Indices);
  const TVarType elem = A.Type() & varTypeMask;
  VARIANT v;
  // Needed because ToOle first clears its destination. The value is converted to the element type
  // before storing, so 3.7 put into an integer array becomes 4.
  VariantInit(&v);
  (elem == varVariant ? Value : Value.AsType(elem)).ToOle(v);
  // Strings and interfaces are passed as themselves, other values by address.
  void* slot;
  if (elem == varVariant)
    slot = &v;
  else if (v.vt == VT_BSTR)
    slot = v.bstrVal;
  else if (v.vt == VT_DISPATCH || v.vt == VT_UNKNOWN)
    slot = v.punkVal;
  else
    slot = &v.llVal;
  const HRESULT hr = SafeArrayPutElement(psa, idx.data(), slot);
  // SafeArrayPutElement stores its own copy or reference, so v is released whether or not the call
  // succeeded, and the result is examined only afterwards.
  VariantClear(&v);
  if (FAILED(hr)) throw EVariantBadIndexError(kBadIndex);
}
