// Published properties and enumeration names.
//
// A class declares each property it streams once, in DeclareProperties: its
// name, getter and setter (the kind follows from the getter's type), and
// when it is written. Component streaming (TWriter, TReader), settings files
// and generic property access all work from that table:
//
//   class TGridCellIO : public TComponent {
//    protected:
//     void DeclareProperties(TPropertyList& P) override {
//       TComponent::DeclareProperties(P);
//       P.Add(L"Col", &TGridCellIO::GetCol, &TGridCellIO::SetCol);
//       P.Add(L"Cell", &TGridCellIO::GetCell, &TGridCellIO::SetCell);
//     }
//   };
//
// Kinds: bool, integers (Int64 as its own kind), enumerations and Set<E>
// (named by EnumInfo<E>), floats, UnicodeString, colours (AddColor, since
// TColor is a plain integer), pointers to owned TPersistent objects (nested:
// their properties are written under "Name.Sub"), to TCollection (written as
// a collection) and, with a setter, to other components (references by name).
// A property held in a public data member is declared with AddField (or
// AddColor with the member twice) and read and written in place.
// The table is built once per class and must not depend on the instance.
#pragma once

#include <deque>
#include <functional>
#include <initializer_list>
#include <limits>
#include <optional>
#include <type_traits>
#include <vector>

#include "vcl/Classes.h"

// ---------------------------------------------------------------------------
// Enumeration names

// The identifiers of an enumeration's values, value 0 first.
class TEnumInfo {
 public:
  TEnumInfo(const wchar_t* TypeName, std::initializer_list<const wchar_t*> Names);
  const UnicodeString& TypeName() const { return FTypeName; }
  Integer Count() const { return Integer(FNames.size()); }
  // The identifier of Value; "" outside the enumeration.
  UnicodeString Name(Integer Value) const;
  // The value of an identifier (any case); -1 when there is none.
  Integer Value(const UnicodeString& Name) const;

 private:
  UnicodeString FTypeName;
  std::vector<UnicodeString> FNames;
};

// The names of enumeration E, declared with VCL_ENUM_INFO next to E (an
// enumeration without one fails to link where its names are asked for).
template <class E>
const TEnumInfo& EnumInfo();

#define VCL_ENUM_INFO(E, ...)                                   \
  template <>                                                   \
  inline const TEnumInfo& EnumInfo<E>() {                       \
    static const TEnumInfo info(L"" #E, {__VA_ARGS__});         \
    return info;                                                \
  }

inline UnicodeString GetEnumName(const TEnumInfo& Info, Integer Value) { return Info.Name(Value); }
inline Integer GetEnumValue(const TEnumInfo& Info, const UnicodeString& Name) { return Info.Value(Name); }
template <class E>
UnicodeString GetEnumName(E Value) {
  return EnumInfo<E>().Name(Integer(Value));
}
// False (and Value unchanged) for a name E does not have.
template <class E>
bool TryGetEnumValue(const UnicodeString& Name, E& Value) {
  const Integer v = EnumInfo<E>().Value(Name);
  if (v < 0) return false;
  Value = E(v);
  return true;
}

VCL_ENUM_INFO(TAlignment, L"taLeftJustify", L"taRightJustify", L"taCenter")
VCL_ENUM_INFO(TVerticalAlignment, L"taAlignTop", L"taAlignBottom", L"taVerticalCenter")

// ---------------------------------------------------------------------------
// Property tables

enum TPropKind {
  pkInteger,      // integers up to 32 bits
  pkInt64,
  pkBoolean,
  pkEnumeration,
  pkSet,
  pkColor,
  pkFloat,
  pkString,
  pkClass,        // an owned object, streamed through its own properties
  pkCollection,
  pkComponent     // a reference to another component, streamed by name
};

class TPropInfo {
 public:
  using TStoredFunc = std::function<bool(TPersistent* Instance)>;

  const UnicodeString& Name() const { return FName; }
  TPropKind Kind() const { return FKind; }
  // The names of an enumeration or of a set's members.
  const TEnumInfo* Enum() const { return FEnum; }
  // The values an ordinal property takes (its C++ type's range, or the
  // enumeration's).
  Int64 MinValue() const { return FMin; }
  Int64 MaxValue() const { return FMax; }

  // An ordinal property with a default is written only when it differs.
  TPropInfo& SetDefault(Int64 Value) {
    FDefault = Value;
    return *this;
  }
  // Decides instead of the default rule whether the property is written.
  TPropInfo& SetStored(TStoredFunc Stored) {
    FStored = std::move(Stored);
    return *this;
  }
  // Identifiers of an integer property's values (a font's charset): the
  // writer writes a value's identifier where it has one, the reader takes
  // the identifier or the number.
  using TIntToIdent = bool (*)(Integer Value, UnicodeString& Ident);
  using TIdentToInt = bool (*)(const UnicodeString& Ident, Integer& Value);
  TPropInfo& SetIdents(TIntToIdent ToIdent, TIdentToInt FromIdent) {
    FToIdent = ToIdent;
    FFromIdent = FromIdent;
    return *this;
  }
  TIntToIdent ToIdent() const { return FToIdent; }
  TIdentToInt FromIdent() const { return FFromIdent; }
  // The writer's rule: a Stored function when given; else ordinals unless
  // equal to their default, floats when not 0, strings when not empty,
  // references when set, collections when they have items, nested objects
  // always.
  bool IsStored(TPersistent* Instance) const;

  // Access by kind: ordinals (integers, Boolean, enumerations, colours, and
  // sets as bits), floats, strings, and objects (nested, collections,
  // references). Setting an object only applies to references.
  Int64 GetOrd(TPersistent* Instance) const { return FGetOrd(Instance); }
  void SetOrd(TPersistent* Instance, Int64 Value) const { FSetOrd(Instance, Value); }
  Extended GetFloat(TPersistent* Instance) const { return FGetFloat(Instance); }
  void SetFloat(TPersistent* Instance, Extended Value) const { FSetFloat(Instance, Value); }
  UnicodeString GetStr(TPersistent* Instance) const { return FGetStr(Instance); }
  void SetStr(TPersistent* Instance, const UnicodeString& Value) const { FSetStr(Instance, Value); }
  TPersistent* GetObject(TPersistent* Instance) const { return FGetObj(Instance); }
  // False when Value is not of the reference's class.
  bool SetObject(TPersistent* Instance, TPersistent* Value) const { return FSetObj && FSetObj(Instance, Value); }

 private:
  friend class TPropertyList;
  UnicodeString FName;
  TPropKind FKind = pkInteger;
  const TEnumInfo* FEnum = nullptr;
  Int64 FMin = 0, FMax = 0;
  std::optional<Int64> FDefault;
  TStoredFunc FStored;
  TIntToIdent FToIdent = nullptr;
  TIdentToInt FFromIdent = nullptr;
  std::function<Int64(TPersistent*)> FGetOrd;
  std::function<void(TPersistent*, Int64)> FSetOrd;
  std::function<Extended(TPersistent*)> FGetFloat;
  std::function<void(TPersistent*, Extended)> FSetFloat;
  std::function<UnicodeString(TPersistent*)> FGetStr;
  std::function<void(TPersistent*, const UnicodeString&)> FSetStr;
  std::function<TPersistent*(TPersistent*)> FGetObj;
  std::function<bool(TPersistent*, TPersistent*)> FSetObj;
};

namespace TypInfoDetail {
template <class G>
struct Getter;
template <class C, class R>
struct Getter<R (C::*)() const> {
  using Class = C;
  using Value = std::remove_cvref_t<R>;
};
template <class C, class R>
struct Getter<R (C::*)()> {
  using Class = C;
  using Value = std::remove_cvref_t<R>;
};
template <class C, class R>
struct Getter<R (C::*)() const noexcept> : Getter<R (C::*)() const> {};
template <class C, class R>
struct Getter<R (C::*)() noexcept> : Getter<R (C::*)()> {};
// A data member read and written in place.
template <class C, class V>
  requires(!std::is_function_v<V>)
struct Getter<V C::*> {
  using Class = C;
  using Value = std::remove_cv_t<V>;
};

// Reads through a getter or a data member; writes through a setter or into
// the data member.
template <class C, class G>
decltype(auto) Read(G Get, C* o) {
  return std::invoke(Get, o);
}
template <class C, class S, class V>
void Write(S Set, C* o, V&& v) {
  if constexpr (std::is_member_object_pointer_v<S>)
    o->*Set = std::forward<V>(v);
  else
    (o->*Set)(std::forward<V>(v));
}

template <class T>
struct SetOf : std::false_type {};
template <class E, int N>
struct SetOf<Set<E, N>> : std::true_type {
  using Element = E;
};
template <class T>
inline constexpr bool AlwaysFalse = false;
}  // namespace TypInfoDetail

class TPropertyList {
 public:
  // A property read by Get and written by Set (member functions of the class
  // or one of its bases).
  template <class G, class S>
  TPropInfo& Add(const UnicodeString& Name, G Get, S Set);
  // A property without a setter: an owned nested object or a collection.
  template <class G>
  TPropInfo& Add(const UnicodeString& Name, G Get);
  // A property that is a public data member, read and written in place.
  template <class C, class V>
    requires(!std::is_function_v<V>)
  TPropInfo& AddField(const UnicodeString& Name, V C::*Field) {
    return Add(Name, Field, Field);
  }
  // A colour (TColor) property: written as its identifier (clBtnFace) when
  // it has one, else as a number.
  template <class G, class S>
  TPropInfo& AddColor(const UnicodeString& Name, G Get, S Set);

  // The property of this name (any case), or nullptr.
  const TPropInfo* Find(const UnicodeString& Name) const;
  Integer Count() const { return Integer(FItems.size()); }
  const TPropInfo& Items(Integer Index) const { return FItems.at(size_t(Index)); }
  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }

 private:
  TPropInfo& NewProp(const UnicodeString& Name, TPropKind Kind);
  template <class C, class V, class G, class S>
  void Ordinal(TPropInfo& P, G Get, S Set);
  std::deque<TPropInfo> FItems;
};

// The property table of Instance's class, built once per class by calling
// its DeclareProperties.
const TPropertyList& PropertiesOf(TPersistent* Instance);
// The property of Instance's class named Name, or nullptr.
const TPropInfo* GetPropInfo(TPersistent* Instance, const UnicodeString& Name);

// ---- Implementation of the templates ----------------------------------------

template <class C, class V, class G, class S>
void TPropertyList::Ordinal(TPropInfo& P, G Get, S Set) {
  P.FGetOrd = [Get](TPersistent* o) -> Int64 {
    if constexpr (TypInfoDetail::SetOf<V>::value)
      return Int64(TypInfoDetail::Read(Get, static_cast<C*>(o)).ToInt());
    else
      return Int64(TypInfoDetail::Read(Get, static_cast<C*>(o)));
  };
  P.FSetOrd = [Set](TPersistent* o, Int64 v) {
    if constexpr (TypInfoDetail::SetOf<V>::value)
      TypInfoDetail::Write(Set, static_cast<C*>(o), V::FromInt(uint64_t(v)));
    else
      TypInfoDetail::Write(Set, static_cast<C*>(o), static_cast<V>(v));
  };
}

template <class G, class S>
TPropInfo& TPropertyList::Add(const UnicodeString& Name, G Get, S Set) {
  using C = typename TypInfoDetail::Getter<G>::Class;
  using V = typename TypInfoDetail::Getter<G>::Value;
  static_assert(std::is_base_of_v<TPersistent, C>, "properties belong to TPersistent classes");
  if constexpr (std::is_pointer_v<V>) {
    using O = std::remove_cv_t<std::remove_pointer_t<V>>;
    if constexpr (std::is_base_of_v<TComponent, O>) {
      TPropInfo& p = NewProp(Name, pkComponent);
      p.FGetObj = [Get](TPersistent* o) -> TPersistent* { return (static_cast<C*>(o)->*Get)(); };
      p.FSetObj = [Set](TPersistent* o, TPersistent* v) {
        O* typed = dynamic_cast<O*>(v);
        if (v && !typed) return false;
        (static_cast<C*>(o)->*Set)(typed);
        return true;
      };
      return p;
    } else {
      return Add(Name, Get);
    }
  } else if constexpr (std::is_floating_point_v<V>) {
    TPropInfo& p = NewProp(Name, pkFloat);
    p.FGetFloat = [Get](TPersistent* o) -> Extended { return Extended(TypInfoDetail::Read(Get, static_cast<C*>(o))); };
    p.FSetFloat = [Set](TPersistent* o, Extended v) { TypInfoDetail::Write(Set, static_cast<C*>(o), static_cast<V>(v)); };
    return p;
  } else if constexpr (std::is_same_v<V, UnicodeString>) {
    TPropInfo& p = NewProp(Name, pkString);
    p.FGetStr = [Get](TPersistent* o) -> UnicodeString { return TypInfoDetail::Read(Get, static_cast<C*>(o)); };
    p.FSetStr = [Set](TPersistent* o, const UnicodeString& v) { TypInfoDetail::Write(Set, static_cast<C*>(o), v); };
    return p;
  } else {
    TPropInfo* p = nullptr;
    if constexpr (std::is_same_v<V, bool>) {
      p = &NewProp(Name, pkBoolean);
      p->FMax = 1;
    } else if constexpr (std::is_enum_v<V>) {
      p = &NewProp(Name, pkEnumeration);
      p->FEnum = &EnumInfo<V>();
      p->FMax = p->FEnum->Count() - 1;
    } else if constexpr (TypInfoDetail::SetOf<V>::value) {
      p = &NewProp(Name, pkSet);
      p->FEnum = &EnumInfo<typename TypInfoDetail::SetOf<V>::Element>();
      p->FMin = std::numeric_limits<Int64>::min();
      p->FMax = std::numeric_limits<Int64>::max();
    } else if constexpr (std::is_integral_v<V>) {
      p = &NewProp(Name, sizeof(V) > 4 ? pkInt64 : pkInteger);
      p->FMin = Int64(std::numeric_limits<V>::min());
      p->FMax = std::is_unsigned_v<V> && sizeof(V) >= 8 ? std::numeric_limits<Int64>::max()
                                                         : Int64(std::numeric_limits<V>::max());
    } else {
      static_assert(TypInfoDetail::AlwaysFalse<V>, "no property kind for this type");
    }
    Ordinal<C, V>(*p, Get, Set);
    return *p;
  }
}

template <class G>
TPropInfo& TPropertyList::Add(const UnicodeString& Name, G Get) {
  using C = typename TypInfoDetail::Getter<G>::Class;
  using V = typename TypInfoDetail::Getter<G>::Value;
  static_assert(std::is_pointer_v<V> && std::is_base_of_v<TPersistent, std::remove_cv_t<std::remove_pointer_t<V>>>,
                "a property without a setter is an owned object");
  using O = std::remove_cv_t<std::remove_pointer_t<V>>;
  TPropInfo& p = NewProp(Name, std::is_base_of_v<TCollection, O> ? pkCollection : pkClass);
  p.FGetObj = [Get](TPersistent* o) -> TPersistent* { return (static_cast<C*>(o)->*Get)(); };
  return p;
}

template <class G, class S>
TPropInfo& TPropertyList::AddColor(const UnicodeString& Name, G Get, S Set) {
  using C = typename TypInfoDetail::Getter<G>::Class;
  using V = typename TypInfoDetail::Getter<G>::Value;
  static_assert(std::is_integral_v<V> && sizeof(V) == 4, "colours are 32-bit values");
  TPropInfo& p = NewProp(Name, pkColor);
  p.FMin = std::numeric_limits<int32_t>::min();
  p.FMax = std::numeric_limits<int32_t>::max();
  Ordinal<C, V>(p, Get, Set);
  return p;
}
