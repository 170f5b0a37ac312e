// Enumeration names and the per-class property tables.
#include "vcl/TypInfo.h"

#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>

#include "vcl/ClassesInternal.h"

using ClassesInternal::SameIdent;

// Maps enumeration values to identifiers and back, and keeps one property table per class.
// GetPropInfo looks a name up in the table PropertiesOf builds on first request, and IsStored
// decides whether a property's current value needs writing. The tables are shared by all threads
// under a lock and stay in place once added.
TEnumInfo::TEnumInfo(const wchar_t* TypeName, std::initializer_list<const wchar_t*> Names) : FTypeName(TypeName) {
  for (const wchar_t* n : Names) FNames.emplace_back(n);
}

UnicodeString TEnumInfo::Name(Integer Value) const {
  return Value >= 0 && Value < Count() ? FNames[size_t(Value)] : UnicodeString();
}

Integer TEnumInfo::Value(const UnicodeString& Name) const {
  for (size_t i = 0; i < FNames.size(); ++i)
    if (SameIdent(FNames[i], Name)) return Integer(i);
  return -1;
}

bool TPropInfo::IsStored(TPersistent* Instance) const {
  if (FStored) return FStored(Instance);
  switch (FKind) {
    case pkFloat:
      return GetFloat(Instance) != 0;
    case pkString:
      return !GetStr(Instance).empty();
    case pkComponent: {
      auto* c = static_cast<TComponent*>(GetObject(Instance));
      // A reference is streamed by name, so one to an unnamed component counts as not stored.
      return c && !c->GetName().empty();
    }
    case pkCollection: {
      auto* c = static_cast<TCollection*>(GetObject(Instance));
      return c && c->GetCount() > 0;
    }
    case pkClass:
      return GetObject(Instance) != nullptr;
    default:
      // An ordinal without a default is stored whatever its value.
      return !FDefault || GetOrd(Instance) != *FDefault;
  }
}

TPropInfo& TPropertyList::NewProp(const UnicodeString& Name, TPropKind Kind) {
  // FItems is a deque, so references returned earlier stay valid as more properties are appended.
  TPropInfo& p = FItems.emplace_back();
  p.FName = Name;
  p.FKind = Kind;
  return p;
}

const TPropInfo* TPropertyList::Find(const UnicodeString& Name) const {
  for (const TPropInfo& p : FItems)
    if (SameIdent(p.Name(), Name)) return &p;
  return nullptr;
}

const TPropertyList& PropertiesOf(TPersistent* Instance) {
  static std::mutex lock;
  static std::unordered_map<std::type_index, std::unique_ptr<TPropertyList>> tables;
  // Keyed by the object's dynamic type; Instance must not be null.
  const std::type_index key(typeid(*Instance));
  {
    std::lock_guard<std::mutex> g(lock);
    auto it = tables.find(key);
    if (it != tables.end()) return *it->second;
  }
  // Built outside the lock: a class's declaration may look at other tables.
  auto list = std::make_unique<TPropertyList>();
  Instance->DeclareProperties(*list);
  std::lock_guard<std::mutex> g(lock);
  // If another thread added this class's table meanwhile, emplace keeps that one and drops this
  // list.
  auto [it, added] = tables.emplace(key, std::move(list));
  return *it->second;
}

const TPropInfo* GetPropInfo(TPersistent* Instance, const UnicodeString& Name) {
  return Instance ? PropertiesOf(Instance).Find(Name) : nullptr;
}
