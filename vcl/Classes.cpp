// TPersistent, TComponent, the class registry and TList.
#include "vcl/Classes.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "vcl/ClassesInternal.h"

namespace ClassesInternal {

// CompareStringW answers 1, 2 or 3 for less, equal and greater; subtracting CSTR_EQUAL (2) turns
// that into -1, 0 or 1. The lengths are passed, so the texts may contain null characters.
int CompareText(const UnicodeString& a, const UnicodeString& b) {
  return CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.data(), int(a.size()), b.data(),
                        int(b.size())) -
         CSTR_EQUAL;
}

int CompareStr(const UnicodeString& a, const UnicodeString& b) {
  return CompareStringW(LOCALE_USER_DEFAULT, 0, a.data(), int(a.size()), b.data(), int(b.size())) -
         CSTR_EQUAL;
}

static wchar_t AsciiLower(wchar_t c) { return (c >= L'A' && c <= L'Z') ? wchar_t(c + 32) : c; }

// Folds only A to Z, so the result does not depend on the user's locale. Component names and
// registered class names are matched this way.
bool SameIdent(const UnicodeString& a, const UnicodeString& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  return true;
}

// ASCII letters, digits and underscores, with no digit in front: "Button1" passes, "1Button" and
// the empty string do not.
bool IsValidIdent(const UnicodeString& s) {
  if (s.empty()) return false;
  auto alpha = [](wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || c == L'_'; };
  if (!alpha(s[0])) return false;
  for (wchar_t c : s)
    if (!alpha(c) && !(c >= L'0' && c <= L'9')) return false;
  return true;
}

UnicodeString SysErrorMessage(DWORD code) {
  wchar_t* buf = nullptr;
  // With ALLOCATE_BUFFER the system allocates the text and stores its address in buf, hence the
  // cast; LocalFree must release it. IGNORE_INSERTS leaves placeholders such as %1 alone, as no
  // arguments are supplied.
  DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                               FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_ARGUMENT_ARRAY,
                           nullptr, code, 0, reinterpret_cast<wchar_t*>(&buf), 0, nullptr);
  UnicodeString r;
  if (n && buf) r.assign(buf, n);
  if (buf) LocalFree(buf);
  // System texts usually end in a period and a line break. Both are trimmed so that the result
  // ends in exactly one period, also for the fallback text.
  while (!r.empty() && (r.back() == L'\n' || r.back() == L'\r' || r.back() == L' ' || r.back() == L'.'))
    r.pop_back();
  if (r.empty()) r = L"Systemfehler, Code: " + std::to_wstring(code);
  return r + L".";
}

// Both %s and %d take the next argument as ready-made text. A placeholder with no argument left is
// copied unchanged, and inserted text is not scanned again, so a name containing "%s" does no
// harm.
UnicodeString Fmt(const UnicodeString& fmt, std::initializer_list<UnicodeString> args) {
  UnicodeString r;
  auto it = args.begin();
  for (size_t i = 0; i < fmt.size(); ++i) {
    if (fmt[i] == L'%' && i + 1 < fmt.size() && (fmt[i + 1] == L's' || fmt[i + 1] == L'd') &&
        it != args.end()) {
      r += *it++;
      ++i;
    } else {
      r += fmt[i];
    }
  }
  return r;
}

}  // namespace ClassesInternal

using namespace ClassesInternal;

// ---------------------------------------------------------------------------
// TPersistent
// ---------------------------------------------------------------------------

void TPersistent::Assign(TPersistent* Source) {
  if (Source)
    Source->AssignTo(this);
  else
    AssignError(nullptr);
}

// End of the chain started by Assign: the source does not know the target either. Dest raises the
// error, so the message can name both classes.
void TPersistent::AssignTo(TPersistent* Dest) { Dest->AssignError(this); }

void TPersistent::AssignError(TPersistent* Source) {
  UnicodeString src = Source ? Source->ClassName() : UnicodeString(L"nil");
  throw EConvertError(Fmt(L"%s kann nicht zu %s zugewiesen werden", {src, ClassName()}));
}

// Builds the path from the outermost owner inwards. An object of class TFont owned by a component
// named Form1 gives "Form1.TFont"; an owner with an empty path leaves just the class name.
UnicodeString TPersistent::GetNamePath() const {
  UnicodeString r = ClassName();
  if (TPersistent* owner = GetOwner()) {
    UnicodeString path = owner->GetNamePath();
    if (!path.empty()) r = path + L"." + r;
  }
  return r;
}

HRESULT STDMETHODCALLTYPE TInterfacedPersistent::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  // No AddRef is needed before handing out the pointer, because this class does not count
  // references.
  if (IsEqualIID(riid, IID_IUnknown)) {
    *ppv = static_cast<IUnknown*>(this);
    return S_OK;
  }
  *ppv = nullptr;
  return E_NOINTERFACE;
}

// ---------------------------------------------------------------------------
// Class registry
// ---------------------------------------------------------------------------

TMetaClass::TMetaClass(UnicodeString name, const std::type_info& type, Factory create,
                       std::function<bool(const TObject*)> isInstance)
    : name_(std::move(name)), type_(&type), create_(std::move(create)), isInstance_(std::move(isInstance)) {}

TPersistent* TMetaClass::Create(TComponent* AOwner) const {
  // ClassOf leaves the factory empty for abstract classes and for those with no suitable
  // constructor.
  if (!create_) throw EInvalidOperation(Fmt(L"Klasse %s kann nicht über ihren Namen erzeugt werden", {name_}));
  return create_(AOwner);
}

namespace {
// The lock guards the vector. The class records are only pointed to, so they must outlive their
// registration.
struct Registry {
  std::mutex lock;
  std::vector<TPersistentClass> classes;
};
Registry& TheRegistry() {
  // Built on first use, so classes can be registered from static initialisers whatever order the
  // units start in.
  static Registry r;
  return r;
}
// The caller must hold the lock, which is not recursive; this is why RegisterClass calls Lookup
// and not GetClass.
TPersistentClass Lookup(Registry& r, const UnicodeString& name) {
  for (TPersistentClass c : r.classes)
    if (SameIdent(c->ClassName(), name)) return c;
  return nullptr;
}
}  // namespace

void RegisterClass(TPersistentClass AClass) {
  if (!AClass) return;
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> g(r.lock);
  // The lookup and the insertion happen under one lock, so two threads cannot both add a class
  // under the same name.
  TPersistentClass known = Lookup(r, AClass->ClassName());
  if (known == AClass) return;
  if (known) throw EFilerError(Fmt(L"Eine Klasse mit der Bezeichnung %s existiert bereits", {AClass->ClassName()}));
  r.classes.push_back(AClass);
}

void RegisterClasses(std::initializer_list<TPersistentClass> AClasses) {
  // Each class is registered on its own: when one raises, those before it stay registered.
  for (TPersistentClass c : AClasses) RegisterClass(c);
}

void UnRegisterClass(TPersistentClass AClass) {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> g(r.lock);
  // A class that was never registered is ignored; the record itself is not deleted.
  r.classes.erase(std::remove(r.classes.begin(), r.classes.end(), AClass), r.classes.end());
}

TPersistentClass GetClass(const UnicodeString& ClassName) {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> g(r.lock);
  return Lookup(r, ClassName);
}

TPersistentClass FindClass(const UnicodeString& ClassName) {
  TPersistentClass c = GetClass(ClassName);
  if (!c) throw EClassNotFound(Fmt(L"Klasse %s nicht gefunden", {ClassName}));
  return c;
}

// ---------------------------------------------------------------------------
// TComponent
// ---------------------------------------------------------------------------

TComponent::TComponent(TComponent* AOwner) {
  // Runs while the object is still only a TComponent, so the owner's opInsert notification must
  // not rely on the derived class. The name is still empty, so the name check cannot fail here.
  if (AOwner) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
  // The order matters: the state is marked first, then the partners are told, then the owned
  // components go, and last the owner forgets this one. FOwner is already null when the owner
  // itself is doing the deleting.
  Destroying();
  RemoveFreeNotifications();
  DestroyComponents();
  if (FOwner) FOwner->RemoveComponent(this);
}

TComponent* TComponent::GetComponents(Integer Index) const {
  if (Index < 0 || Index >= GetComponentCount()) TList::Error(Index);
  return FComponents[size_t(Index)];
}

Integer TComponent::GetComponentIndex() const {
  if (!FOwner) return -1;
  auto& v = FOwner->FComponents;
  auto it = std::find(v.begin(), v.end(), this);
  return it == v.end() ? -1 : Integer(it - v.begin());
}

void TComponent::SetComponentIndex(Integer Value) {
  if (!FOwner) return;
  Integer cur = GetComponentIndex();
  if (cur < 0) return;
  auto& v = FOwner->FComponents;
  // The list holds at least this component, so the upper bound is never negative. Value is the
  // final position: in A, B, C, moving A to 5 is clamped to 2 and gives B, C, A.
  Value = std::clamp<Integer>(Value, 0, Integer(v.size()) - 1);
  if (Value == cur) return;
  v.erase(v.begin() + cur);
  v.insert(v.begin() + Value, this);
}

TComponent* TComponent::FindComponent(const UnicodeString& AName) const {
  // Unnamed components all have an empty name, so an empty search must not match one of them.
  if (AName.empty()) return nullptr;
  for (TComponent* c : FComponents)
    if (SameIdent(c->FName, AName)) return c;
  return nullptr;
}

void TComponent::SetName(const UnicodeString& NewName) {
  // Compared exactly, so a change of case alone is still stored; ValidateRename lets it pass
  // because it ignores case.
  if (FName == NewName) return;
  if (!NewName.empty() && !IsValidIdent(NewName))
    throw EComponentError(Fmt(L"'%s' ist kein gültiger Komponentenname", {NewName}));
  if (FOwner)
    FOwner->ValidateRename(this, FName, NewName);
  else
    ValidateRename(nullptr, FName, NewName);
  // Stored only after both checks, so a rejected name leaves the old one in place.
  FName = NewName;
}

// Called on the owner, whose components must have distinct names. Empty names are exempt, and a
// null AComponent (a component without an owner) has no siblings to clash with.
void TComponent::ValidateRename(TComponent* AComponent, const UnicodeString& CurName,
                                const UnicodeString& NewName) {
  if (!AComponent || NewName.empty() || SameIdent(CurName, NewName)) return;
  TComponent* other = FindComponent(NewName);
  if (other && other != AComponent)
    throw EComponentError(Fmt(L"Eine Komponente mit der Bezeichnung %s existiert bereits", {NewName}));
}

void TComponent::SetDesigning(bool Value, bool SetChildren) {
  if (Value)
    FComponentState.Include(csDesigning);
  else
    FComponentState.Exclude(csDesigning);
  if (SetChildren)
    for (TComponent* c : FComponents) c->SetDesigning(Value, true);
}

void TComponent::Loaded() { FComponentState.Exclude(csLoading); }

void TComponent::FreeNotification(TComponent* AComponent) {
  if (!AComponent || AComponent == this) return;
  // Components that share an owner hear of each other through that owner.
  if (!FOwner || AComponent->FOwner != FOwner) {
    if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent) == FFreeNotifies.end()) {
      // The entry must be added before the call back. A lists B and calls B, B lists A and calls
      // A, and A then finds B already listed, which ends the recursion.
      FFreeNotifies.push_back(AComponent);
      AComponent->FreeNotification(this);
    }
  }
  FComponentState.Include(csFreeNotification);
}

// Unlinks one side only; RemoveFreeNotification does both.
void TComponent::RemoveNotification(TComponent* AComponent) {
  FFreeNotifies.erase(std::remove(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent), FFreeNotifies.end());
}

void TComponent::RemoveFreeNotification(TComponent* AComponent) {
  if (!AComponent) return;
  RemoveNotification(AComponent);
  AComponent->RemoveNotification(this);
}

void TComponent::RemoveFreeNotifications() {
  // Unlink each partner before telling it, so that no partner keeps a
  // pointer to this component even when its Notification does not call the
  // inherited one.
  while (!FFreeNotifies.empty()) {
    TComponent* partner = FFreeNotifies.back();
    FFreeNotifies.pop_back();
    partner->RemoveNotification(this);
    partner->Notification(this, opRemove);
  }
}

// Insert and Remove only keep the list and the back pointer in step; checks and notifications
// belong to InsertComponent and RemoveComponent.
void TComponent::Insert(TComponent* AComponent) {
  FComponents.push_back(AComponent);
  AComponent->FOwner = this;
}

void TComponent::Remove(TComponent* AComponent) {
  FComponents.erase(std::remove(FComponents.begin(), FComponents.end(), AComponent), FComponents.end());
  AComponent->FOwner = nullptr;
}

void TComponent::InsertComponent(TComponent* AComponent) {
  if (!AComponent || AComponent->FOwner == this) return;
  // Checked before the component leaves its old owner, so a name clash raises with the ownership
  // unchanged. The empty current name makes the check run for any named component.
  ValidateRename(AComponent, UnicodeString(), AComponent->FName);
  if (AComponent->FOwner) AComponent->FOwner->RemoveComponent(AComponent);
  Insert(AComponent);
  if (FComponentState.Contains(csDesigning)) AComponent->SetDesigning(true);
  Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent) {
  if (!AComponent || AComponent->FOwner != this) return;
  // Sent while the component is still in the list with its owner set, so by default the component
  // hears of its own removal too.
  Notification(AComponent, opRemove);
  Remove(AComponent);
}

void TComponent::DestroyComponents() {
  while (!FComponents.empty()) {
    TComponent* c = FComponents.back();
    // Taken out before the delete, so the destructor finds no owner and does not call
    // RemoveComponent. The loop reads the end of the list anew each time, as a destructor may free
    // further siblings.
    Remove(c);
    delete c;
  }
}

void TComponent::Destroying() {
  // Stops a second walk when an owned component's destructor calls this again after the owner has
  // already marked it.
  if (FComponentState.Contains(csDestroying)) return;
  FComponentState.Include(csDestroying);
  for (TComponent* c : FComponents) c->Destroying();
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation) {
  if (Operation == opRemove && AComponent) RemoveFreeNotification(AComponent);
  // Handlers may free components: walk down and re-check the bounds.
  for (size_t i = FComponents.size(); i-- > 0;) {
    // With five components, if the handler at index 4 frees three, indexes 3 and 2 are skipped and
    // 1 and 0 still get the news. Freeing an earlier component shifts the rest down, so one may be
    // told twice.
    if (i >= FComponents.size()) continue;
    FComponents[i]->Notification(AComponent, Operation);
  }
}

// ---------------------------------------------------------------------------
// TList
// ---------------------------------------------------------------------------

void TList::Error(Integer Index) {
  throw EListError(Fmt(L"Listenindex überschreitet das Maximum (%d)", {std::to_wstring(Index)}));
}

void TList::CheckIndex(Integer Index) const {
  if (Index < 0 || Index >= GetCount()) Error(Index);
}

Integer TList::Add(void* Item) {
  FList.push_back(Item);
  return GetCount() - 1;
}

void TList::Insert(Integer Index, void* Item) {
  // Index may equal the count, which appends; CheckIndex would refuse that.
  if (Index < 0 || Index > GetCount()) Error(Index);
  FList.insert(FList.begin() + Index, Item);
}

void TList::Delete(Integer Index) {
  CheckIndex(Index);
  FList.erase(FList.begin() + Index);
}

Integer TList::Remove(void* Item) {
  Integer i = IndexOf(Item);
  if (i >= 0) Delete(i);
  return i;
}

// Answers the item itself, or nullptr when it is not in the list. The list never frees what its
// pointers refer to.
void* TList::Extract(void* Item) {
  Integer i = IndexOf(Item);
  if (i < 0) return nullptr;
  Delete(i);
  return Item;
}

Integer TList::IndexOf(void* Item) const {
  auto it = std::find(FList.begin(), FList.end(), Item);
  return it == FList.end() ? -1 : Integer(it - FList.begin());
}

void TList::Clear() {
  FList.clear();
  FList.shrink_to_fit();
}

void TList::Exchange(Integer Index1, Integer Index2) {
  CheckIndex(Index1);
  CheckIndex(Index2);
  std::swap(FList[size_t(Index1)], FList[size_t(Index2)]);
}

void TList::Move(Integer CurIndex, Integer NewIndex) {
  // Equal indexes return before the range checks, so they raise nothing.
  if (CurIndex == NewIndex) return;
  CheckIndex(CurIndex);
  CheckIndex(NewIndex);
  void* item = FList[size_t(CurIndex)];
  FList.erase(FList.begin() + CurIndex);
  // NewIndex counts in the list after the removal: in A, B, C, D, Move(0, 2) gives B, C, A, D.
  FList.insert(FList.begin() + NewIndex, item);
}

void TList::Pack() { FList.erase(std::remove(FList.begin(), FList.end(), nullptr), FList.end()); }

// Compare answers below zero when its first argument belongs in front. Items that compare equal
// keep their order, and an empty Compare leaves the list as it is.
void TList::Sort(const TListSortCompare& Compare) {
  if (!Compare) return;
  std::stable_sort(FList.begin(), FList.end(), [&](void* a, void* b) { return Compare(a, b) < 0; });
}

void* TList::First() const {
  if (FList.empty()) Error(0);
  return FList.front();
}

void* TList::Last() const {
  if (FList.empty()) Error(-1);
  return FList.back();
}

void TList::SetCount(Integer NewCount) {
  if (NewCount < 0)
    throw EListError(Fmt(L"Listenzähler überschreitet das Maximum (%d)", {std::to_wstring(NewCount)}));
  // Growing fills the new slots with nullptr, which Pack would drop again; shrinking cuts items
  // off the end.
  FList.resize(size_t(NewCount), nullptr);
}

void TList::SetCapacity(Integer NewCapacity) {
  if (NewCapacity < GetCount())
    throw EListError(Fmt(L"Listenkapazität überschreitet das Maximum (%d)", {std::to_wstring(NewCapacity)}));
  // Only ever grows the storage: a value between the count and the present capacity changes
  // nothing.
  FList.reserve(size_t(NewCapacity));
}

void* TList::GetItems(Integer Index) const {
  CheckIndex(Index);
  return FList[size_t(Index)];
}

void TList::SetItems(Integer Index, void* Item) {
  CheckIndex(Index);
  FList[size_t(Index)] = Item;
}
