// The non-visual component model: persistent objects, components and their
// ownership, the class registry, pointer and string lists, collections,
// streams, text encodings and threads, plus the small shared types (shift
// state, alignment, notify events) that the visual units build on.
#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <initializer_list>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "vcl/System.h"

class TObject;
class TPersistent;
class TComponent;
class TFiler;
class TReader;
class TWriter;
class TPropertyList;
class TPropInfo;
class TStream;
class TStrings;
class TStringList;
class TCollection;
class TCollectionItem;
class TEncoding;

using TBytes = std::vector<Byte>;

// ---------------------------------------------------------------------------
// Small shared types
// ---------------------------------------------------------------------------

using TNotifyEvent = std::function<void(TObject* Sender)>;

enum TShiftStateItem { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = Set<TShiftStateItem, 8>;

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
using TLeftRight = TAlignment;  // taLeftJustify..taRightJustify
enum TVerticalAlignment { taAlignTop, taAlignBottom, taVerticalCenter };
enum TBiDiMode { bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly };

enum TOperation { opInsert, opRemove };

enum TComponentStateItem {
  csLoading,
  csReading,
  csWriting,
  csDestroying,
  csDesigning,
  csAncestor,
  csUpdating,
  csFixups,
  csFreeNotification,
  csInline,
  csDesignInstance
};
using TComponentState = Set<TComponentStateItem, 16>;

enum TDuplicates { dupIgnore, dupAccept, dupError };
enum TSeekOrigin { soBeginning, soCurrent, soEnd };

using THelpContext = Integer;
enum THelpType { htKeyword, htContext };
using TShortCut = Word;
using TComponentName = UnicodeString;
using TThreadMethod = std::function<void()>;

// File open modes for TFileStream.
constexpr Word fmCreate = 0xFF00;
constexpr Word fmOpenRead = 0x0000;
constexpr Word fmOpenWrite = 0x0001;
constexpr Word fmOpenReadWrite = 0x0002;
constexpr Word fmShareCompat = 0x0000;
constexpr Word fmShareExclusive = 0x0010;
constexpr Word fmShareDenyWrite = 0x0020;
constexpr Word fmShareDenyRead = 0x0030;
constexpr Word fmShareDenyNone = 0x0040;

// ---------------------------------------------------------------------------
// TPersistent
// ---------------------------------------------------------------------------

class TPersistent : public TObject {
 public:
  TPersistent() = default;
  ~TPersistent() override = default;
  // Copies Source into this object. Classes that know Source override it;
  // otherwise Source gets the chance through AssignTo, and when nobody knows
  // the pair EConvertError is raised.
  virtual void Assign(TPersistent* Source);
  virtual TPersistent* GetOwner() const { return nullptr; }
  virtual UnicodeString GetNamePath() const;

 protected:
  virtual void AssignTo(TPersistent* Dest);
  // Properties streamed by their own code (binary data, lists): the class
  // calls Filer->DefineProperty / DefineBinaryProperty for each.
  virtual void DefineProperties(TFiler* /*Filer*/) {}
  // Declares the properties the class streams (vcl/TypInfo.h); an override
  // calls its base class's first.
  virtual void DeclareProperties(TPropertyList& /*P*/) {}
  // Raises the assignment error for Source (nullptr reads "nil").
  [[noreturn]] void AssignError(TPersistent* Source);

 private:
  friend class TReader;
  friend class TWriter;
  friend const TPropertyList& PropertiesOf(TPersistent* Instance);
};

// A persistent object that answers COM's QueryInterface for the interfaces it
// implements, without reference counting of its own: its lifetime belongs to
// whoever created it.
class TInterfacedPersistent : public TPersistent, public IUnknown {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
  ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(-1); }
  ULONG STDMETHODCALLTYPE Release() override { return ULONG(-1); }
};

// ---------------------------------------------------------------------------
// Class registry: a class can be looked up and created by name.
// ---------------------------------------------------------------------------

class TMetaClass {
 public:
  using Factory = std::function<TPersistent*(TComponent* AOwner)>;
  TMetaClass(UnicodeString name, const std::type_info& type, Factory create,
             std::function<bool(const TObject*)> isInstance);
  const UnicodeString& ClassName() const { return name_; }
  const std::type_info& Type() const { return *type_; }
  // A new instance; components get AOwner, other classes ignore it.
  // Raises EInvalidOperation when the class cannot be created by name.
  TPersistent* Create(TComponent* AOwner = nullptr) const;
  bool CanCreate() const { return bool(create_); }
  // True when Obj is an instance of this class or of a descendant.
  bool IsInstance(const TObject* Obj) const { return isInstance_ && isInstance_(Obj); }

 private:
  UnicodeString name_;
  const std::type_info* type_;
  Factory create_;
  std::function<bool(const TObject*)> isInstance_;
};
using TPersistentClass = const TMetaClass*;
using TComponentClass = const TMetaClass*;

// The one class record of T (components are created as new T(Owner), other
// persistent classes as new T()).
template <class T>
TPersistentClass ClassOf() {
  static_assert(std::is_base_of_v<TPersistent, T>, "ClassOf needs a TPersistent descendant");
  static const TMetaClass meta(TypeNameOf(typeid(T)), typeid(T),
                               []() -> TMetaClass::Factory {
                                 if constexpr (std::is_abstract_v<T>) {
                                   return nullptr;
                                 } else if constexpr (std::is_constructible_v<T, TComponent*>) {
                                   return [](TComponent* o) -> TPersistent* { return new T(o); };
                                 } else if constexpr (std::is_default_constructible_v<T>) {
                                   return [](TComponent*) -> TPersistent* { return new T(); };
                                 } else {
                                   return nullptr;
                                 }
                               }(),
                               [](const TObject* o) { return dynamic_cast<const T*>(o) != nullptr; });
  return &meta;
}

// Registering the same class twice is harmless; another class under a
// registered name raises EFilerError.
void RegisterClass(TPersistentClass AClass);
void RegisterClasses(std::initializer_list<TPersistentClass> AClasses);
void UnRegisterClass(TPersistentClass AClass);
template <class T>
void RegisterClass() {
  RegisterClass(ClassOf<T>());
}
// Looks a registered class up by name (case-insensitive). FindClass raises
// EClassNotFound, GetClass answers nullptr.
TPersistentClass FindClass(const UnicodeString& ClassName);
TPersistentClass GetClass(const UnicodeString& ClassName);

// ---------------------------------------------------------------------------
// TComponent
// ---------------------------------------------------------------------------

class TComponent : public TPersistent {
 public:
  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;

  TComponent* GetOwner() const override { return FOwner; }
  UnicodeString GetNamePath() const override { return FName; }

  TComponent* GetComponents(Integer Index) const;
  Integer GetComponentCount() const { return Integer(FComponents.size()); }
  Integer GetComponentIndex() const;
  void SetComponentIndex(Integer Value);
  // The owned component with this name (case-insensitive), or nullptr.
  TComponent* FindComponent(const UnicodeString& AName) const;

  const UnicodeString& GetName() const { return FName; }
  // Raises EComponentError for a name that is no identifier or that a
  // sibling already has.
  virtual void SetName(const UnicodeString& NewName);
  NativeInt GetTag() const { return FTag; }
  void SetTag(NativeInt Value) { FTag = Value; }

  TComponentState GetComponentState() const { return FComponentState; }
  // Direct access to the state, for code that builds components the way the
  // form loader would and for tests (csDesigning, csLoading).
  void SetComponentState(TComponentState Value) { FComponentState = Value; }
  void IncludeComponentState(TComponentStateItem Item) { FComponentState.Include(Item); }
  void ExcludeComponentState(TComponentStateItem Item) { FComponentState.Exclude(Item); }
  // Sets or clears csDesigning here and in every owned component.
  void SetDesigning(bool Value, bool SetChildren = true);

  // Called once all properties are set (clears csLoading).
  virtual void Loaded();
  // Ask to be told (Notification(this, opRemove)) when AComponent goes.
  // Works both ways; components with the same owner hear of each other
  // through the owner anyway.
  void FreeNotification(TComponent* AComponent);
  void RemoveFreeNotification(TComponent* AComponent);

  void InsertComponent(TComponent* AComponent);
  void RemoveComponent(TComponent* AComponent);
  // Frees every owned component now (derived destructors may want this
  // while their own parts still exist).
  void DestroyComponents();
  // Marks this component and the ones it owns csDestroying.
  void Destroying();

  // Told when a component is inserted into or removed from this owner, or
  // when a free-notification partner goes away. The default forgets a
  // removed partner and passes the news on to every owned component.
  virtual void Notification(TComponent* AComponent, TOperation Operation);

 protected:
  virtual void ValidateRename(TComponent* AComponent, const UnicodeString& CurName,
                              const UnicodeString& NewName);

 private:
  void Insert(TComponent* AComponent);
  void Remove(TComponent* AComponent);
  void RemoveNotification(TComponent* AComponent);
  void RemoveFreeNotifications();

  TComponent* FOwner = nullptr;
  std::vector<TComponent*> FComponents;
  std::vector<TComponent*> FFreeNotifies;
  UnicodeString FName;
  NativeInt FTag = 0;
  TComponentState FComponentState;
};

// ---------------------------------------------------------------------------
// TList: a list of pointers (or small integers in pointer slots)
// ---------------------------------------------------------------------------

using TListSortCompare = std::function<int(void* Item1, void* Item2)>;

class TList : public TObject {
 public:
  TList() = default;
  ~TList() override = default;

  Integer Add(void* Item);
  void Insert(Integer Index, void* Item);
  void Delete(Integer Index);
  // Removes the first occurrence; answers its former index or -1.
  Integer Remove(void* Item);
  void* Extract(void* Item);
  Integer IndexOf(void* Item) const;
  void Clear();
  void Exchange(Integer Index1, Integer Index2);
  void Move(Integer CurIndex, Integer NewIndex);
  void Pack();  // drops nullptr entries
  void Sort(const TListSortCompare& Compare);
  void* First() const;
  void* Last() const;

  Integer GetCount() const { return Integer(FList.size()); }
  void SetCount(Integer NewCount);
  Integer GetCapacity() const { return Integer(FList.capacity()); }
  void SetCapacity(Integer NewCapacity);
  void* GetItems(Integer Index) const;
  void SetItems(Integer Index, void* Item);
  void* Get(Integer Index) const { return GetItems(Index); }
  void Put(Integer Index, void* Item) { SetItems(Index, Item); }

  // Raises EListError with the platform's index text.
  [[noreturn]] static void Error(Integer Index);

 private:
  void CheckIndex(Integer Index) const;
  std::vector<void*> FList;
};

// ---------------------------------------------------------------------------
// TEncoding
// ---------------------------------------------------------------------------

class TEncoding {
 public:
  virtual ~TEncoding() = default;
  TEncoding(const TEncoding&) = delete;
  TEncoding& operator=(const TEncoding&) = delete;

  virtual TBytes GetPreamble() const = 0;
  virtual TBytes GetBytes(const UnicodeString& S) const = 0;
  virtual UnicodeString GetString(const Byte* Bytes, size_t Count) const = 0;
  UnicodeString GetString(const TBytes& Bytes) const { return GetString(Bytes.data(), Bytes.size()); }
  UnicodeString GetString(const TBytes& Bytes, Integer Index, Integer Count) const;
  // GetString's text added to the end of To. The code pages convert
  // straight into To's room (a reader adding a large text piece by piece
  // then makes no text of each piece on its own).
  virtual void AppendString(const Byte* Bytes, size_t Count, UnicodeString& To) const { To += GetString(Bytes, Count); }
  virtual UINT GetCodePage() const = 0;
  virtual UnicodeString GetEncodingName() const;

  // Process-wide instances; never delete them.
  static TEncoding* UTF8();
  static TEncoding* Unicode();           // UTF-16 little endian
  static TEncoding* BigEndianUnicode();  // UTF-16 big endian
  static TEncoding* ASCII();             // 7 bit, "?" for the rest
  static TEncoding* Default();           // the system's ANSI code page
  static TEncoding* ANSI() { return Default(); }
  // An encoding for any Windows code page (1200/1201/65001 included).
  // Raises EEncodingError for an unknown code page.
  static std::unique_ptr<TEncoding> GetEncoding(UINT CodePage);
  static bool IsStandardEncoding(const TEncoding* AEncoding);
  // With AEncoding == nullptr: detects a byte-order mark (UTF-8, UTF-16 LE,
  // UTF-16 BE) and sets AEncoding to it, or to Default when there is none.
  // With an encoding given: checks for its preamble. Answers the length of
  // the preamble found (0 if none).
  static Integer GetBufferEncoding(const TBytes& Buffer, TEncoding*& AEncoding);
  static Integer GetBufferEncoding(const Byte* Buffer, size_t Count, TEncoding*& AEncoding);

 protected:
  TEncoding() = default;
};

VCL_EXCEPTION(EEncodingError, Exception);

// ---------------------------------------------------------------------------
// TStrings / TStringList
// ---------------------------------------------------------------------------

class TStrings : public TPersistent {
 public:
  TStrings() = default;
  ~TStrings() override = default;

  virtual Integer Add(const UnicodeString& S);
  virtual Integer AddObject(const UnicodeString& S, TObject* AObject);
  void Append(const UnicodeString& S) { Add(S); }
  virtual void AddStrings(TStrings* Strings);
  void AddStrings(std::initializer_list<UnicodeString> Strings);
  void Assign(TPersistent* Source) override;
  void BeginUpdate();
  void EndUpdate();
  Integer GetUpdateCount() const { return FUpdateCount; }
  virtual void Clear() = 0;
  virtual void Delete(Integer Index) = 0;
  virtual void Insert(Integer Index, const UnicodeString& S) = 0;
  virtual void InsertObject(Integer Index, const UnicodeString& S, TObject* AObject);
  virtual void Exchange(Integer Index1, Integer Index2);
  virtual void Move(Integer CurIndex, Integer NewIndex);
  bool Equals(TStrings* Strings) const;

  virtual Integer IndexOf(const UnicodeString& S) const;
  virtual Integer IndexOfName(const UnicodeString& Name) const;
  virtual Integer IndexOfObject(TObject* AObject) const;

  virtual Integer GetCount() const = 0;
  virtual UnicodeString Get(Integer Index) const = 0;
  virtual void Put(Integer Index, const UnicodeString& S);
  virtual TObject* GetObject(Integer Index) const;
  virtual void PutObject(Integer Index, TObject* AObject);
  UnicodeString GetStrings(Integer Index) const { return Get(Index); }
  void SetStrings(Integer Index, const UnicodeString& S) { Put(Index, S); }
  TObject* GetObjects(Integer Index) const { return GetObject(Index); }
  void SetObjects(Integer Index, TObject* AObject) { PutObject(Index, AObject); }

  // Each line followed by CR LF; setting splits at CR LF, LF or CR.
  virtual UnicodeString GetText() const;
  virtual void SetText(const UnicodeString& Value);
  UnicodeString GetCommaText() const;
  void SetCommaText(const UnicodeString& Value);
  UnicodeString GetDelimitedText() const;
  void SetDelimitedText(const UnicodeString& Value);
  wchar_t GetDelimiter() const { return FDelimiter; }
  void SetDelimiter(wchar_t Value) { FDelimiter = Value; }
  wchar_t GetQuoteChar() const { return FQuoteChar; }
  void SetQuoteChar(wchar_t Value) { FQuoteChar = Value; }
  bool GetStrictDelimiter() const { return FStrictDelimiter; }
  void SetStrictDelimiter(bool Value) { FStrictDelimiter = Value; }
  wchar_t GetNameValueSeparator() const { return FNameValueSeparator; }
  void SetNameValueSeparator(wchar_t Value) { FNameValueSeparator = Value; }

  // name=value lines. Names are compared like the list's strings (not case
  // sensitive by default); the first match wins.
  UnicodeString GetNames(Integer Index) const;
  UnicodeString GetValues(const UnicodeString& Name) const;
  // An empty value deletes the line.
  void SetValues(const UnicodeString& Name, const UnicodeString& Value);
  UnicodeString GetValueFromIndex(Integer Index) const;
  void SetValueFromIndex(Integer Index, const UnicodeString& Value);

  // Without an encoding the byte-order mark decides (UTF-8, UTF-16 LE/BE),
  // else the ANSI code page. The encoding used is kept (as the standard
  // instance of its code page, where there is one) and used again by
  // SaveTo... without an encoding.
  virtual void LoadFromFile(const UnicodeString& FileName, TEncoding* Encoding = nullptr);
  virtual void LoadFromStream(TStream* Stream, TEncoding* Encoding = nullptr);
  // Writes the encoding's preamble, then the text.
  virtual void SaveToFile(const UnicodeString& FileName, TEncoding* Encoding = nullptr) const;
  virtual void SaveToStream(TStream* Stream, TEncoding* Encoding = nullptr) const;
  TEncoding* GetEncoding() const { return FEncoding; }

  // The rest of a stream as text, as LoadFromStream reads it; Used gets the
  // encoding LoadFromStream would keep (nullptr for a caller's own).
  static UnicodeString ReadText(TStream* Stream, TEncoding* Encoding, TEncoding*& Used);
  // Text written as SaveToStream writes a list's: the preamble, then the text.
  static void WriteText(TStream* Stream, const UnicodeString& Text, TEncoding* Encoding);
  // Calls Line(start, length) for each line of Text as SetText splits it.
  template <class F>
  static void ForEachLine(const UnicodeString& Text, F Line) {
    size_t i = 0;
    const size_t n = Text.size();
    while (i < n) {
      const size_t start = i;
      while (i < n && Text[i] != L'\r' && Text[i] != L'\n') ++i;
      Line(start, i - start);
      if (i < n && Text[i] == L'\r') ++i;
      if (i < n && Text[i] == L'\n') ++i;
    }
  }

 protected:
  // "Strings": the lines as a list of texts (objects are not streamed).
  void DefineProperties(TFiler* Filer) override;
  virtual void SetUpdateState(bool /*Updating*/) {}
  // Compares two strings the way IndexOf does (not case sensitive here).
  virtual int CompareStrings(const UnicodeString& S1, const UnicodeString& S2) const;
  [[noreturn]] static void Error(const UnicodeString& Msg, Integer Data);
  [[noreturn]] static void IndexError(Integer Index);

 private:
  UnicodeString DelimitedText(wchar_t Delimiter, wchar_t Quote, bool Strict) const;
  void SetDelimited(const UnicodeString& Value, wchar_t Delimiter, wchar_t Quote, bool Strict);

  Integer FUpdateCount = 0;
  wchar_t FDelimiter = L',';
  wchar_t FQuoteChar = L'"';
  wchar_t FNameValueSeparator = L'=';
  bool FStrictDelimiter = false;
  TEncoding* FEncoding = nullptr;  // a standard instance or nullptr
};

using TStringListSortCompare = std::function<int(TStringList* List, Integer Index1, Integer Index2)>;

class TStringList : public TStrings {
 public:
  TStringList() = default;
  ~TStringList() override;

  Integer Add(const UnicodeString& S) override;
  Integer AddObject(const UnicodeString& S, TObject* AObject) override;
  void Clear() override;
  void Delete(Integer Index) override;
  void Insert(Integer Index, const UnicodeString& S) override;
  void InsertObject(Integer Index, const UnicodeString& S, TObject* AObject) override;
  void Exchange(Integer Index1, Integer Index2) override;
  // Raises (and keeps the line) on a sorted list or a bad index.
  void Move(Integer CurIndex, Integer NewIndex) override;
  // Binary search in a sorted list: true when found; Index is the position
  // of the first match or where S would go.
  virtual bool Find(const UnicodeString& S, Integer& Index) const;
  Integer IndexOf(const UnicodeString& S) const override;
  // Both leave a Sorted list alone (it is in order already).
  virtual void Sort();
  // Stable sort; Compare sees the list as it was before sorting began.
  virtual void CustomSort(const TStringListSortCompare& Compare);

  Integer GetCount() const override { return Integer(FList.size()); }
  UnicodeString Get(Integer Index) const override;
  void Put(Integer Index, const UnicodeString& S) override;
  // Swaps the text of a line with S, so that texts pass in and out of the
  // list without a copy; raises like Put.
  void SwapString(Integer Index, UnicodeString& S);
  // AddObject that takes S's text instead of copying it (S is left empty).
  Integer AddObjectMoved(UnicodeString& S, TObject* AObject);
  // Room for NewCapacity lines without growing (never below the count).
  Integer GetCapacity() const { return Integer(FList.capacity()); }
  void SetCapacity(Integer NewCapacity);
  TObject* GetObject(Integer Index) const override;
  void PutObject(Integer Index, TObject* AObject) override;

  bool GetSorted() const { return FSorted; }
  void SetSorted(bool Value);
  TDuplicates GetDuplicates() const { return FDuplicates; }
  void SetDuplicates(TDuplicates Value) { FDuplicates = Value; }
  bool GetCaseSensitive() const { return FCaseSensitive; }
  void SetCaseSensitive(bool Value);

  TNotifyEvent OnChange;
  TNotifyEvent OnChanging;

 protected:
  void SetUpdateState(bool Updating) override;
  int CompareStrings(const UnicodeString& S1, const UnicodeString& S2) const override;
  virtual void Changed();
  virtual void Changing();
  void InsertItem(Integer Index, const UnicodeString& S, TObject* AObject);

 private:
  // Stable sort by Compare, or by CompareStrings when Compare is empty.
  void SortBy(const TStringListSortCompare& Compare);
  struct Item {
    UnicodeString FString;
    TObject* FObject = nullptr;
  };
  std::vector<Item> FList;
  bool FSorted = false;
  bool FCaseSensitive = false;
  TDuplicates FDuplicates = dupIgnore;
};

// ---------------------------------------------------------------------------
// Collections
// ---------------------------------------------------------------------------

enum TCollectionNotification { cnAdded, cnExtracting, cnDeleting };

using TCollectionItemClass = std::function<TCollectionItem*(TCollection* Collection)>;
template <class T>
TCollectionItemClass CollectionItemClass() {
  return [](TCollection* c) -> TCollectionItem* { return new T(c); };
}

class TCollectionItem : public TPersistent {
 public:
  // Joins Collection (at the end). Collection->Add() is the usual way in:
  // it also reports the change once the item is fully built.
  explicit TCollectionItem(TCollection* Collection);
  ~TCollectionItem() override;

  TCollection* GetCollection() const { return FCollection; }
  virtual void SetCollection(TCollection* Value);
  Integer GetIndex() const;
  // Moves the item within its collection.
  virtual void SetIndex(Integer Value);
  Integer GetID() const { return FID; }
  virtual UnicodeString GetDisplayName() const;
  TPersistent* GetOwner() const override;
  UnicodeString GetNamePath() const override;

 protected:
  // Reports a change of this item (or of all items) to the collection.
  void Changed(bool AllItems);

 private:
  friend class TCollection;
  TCollection* FCollection = nullptr;
  Integer FID = 0;
};

class TCollection : public TPersistent {
 public:
  explicit TCollection(TCollectionItemClass ItemClass);
  ~TCollection() override;

  TCollectionItem* Add();
  TCollectionItem* Insert(Integer Index);
  void Delete(Integer Index);
  void Clear();
  void Assign(TPersistent* Source) override;
  virtual void BeginUpdate();
  virtual void EndUpdate();
  Integer GetUpdateCount() const { return FUpdateCount; }
  TCollectionItem* FindItemID(Integer ID) const;

  Integer GetCount() const { return Integer(FItems.size()); }
  TCollectionItem* GetItem(Integer Index) const {
    // In the header: a walk over a long collection (an undo history) asks
    // once for each item.
    if (Index < 0 || Index >= GetCount()) TList::Error(Index);
    return FItems[size_t(Index)];
  }
  // Assigns Value to the item at Index.
  void SetItem(Integer Index, TCollectionItem* Value);
  TCollectionItem* GetItems(Integer Index) const { return GetItem(Index); }
  void SetItems(Integer Index, TCollectionItem* Value) { SetItem(Index, Value); }
  const TCollectionItemClass& GetItemClass() const { return FItemClass; }
  UnicodeString GetNamePath() const override;

 protected:
  // Reports a change to Update unless an update is in progress.
  void Changed();
  // Item == nullptr: all items (or the list itself) changed.
  virtual void Update(TCollectionItem* /*Item*/) {}
  virtual void Notify(TCollectionItem* /*Item*/, TCollectionNotification /*Action*/) {}

 private:
  friend class TCollectionItem;
  void InsertItem(TCollectionItem* Item);
  void RemoveItem(TCollectionItem* Item);
  void MoveItem(Integer CurIndex, Integer NewIndex);

  TCollectionItemClass FItemClass;
  std::vector<TCollectionItem*> FItems;
  Integer FUpdateCount = 0;
  Integer FNextID = 0;
};

class TOwnedCollection : public TCollection {
 public:
  TOwnedCollection(TPersistent* AOwner, TCollectionItemClass ItemClass)
      : TCollection(std::move(ItemClass)), FOwner(AOwner) {}
  TPersistent* GetOwner() const override { return FOwner; }

 private:
  TPersistent* FOwner;
};

// ---------------------------------------------------------------------------
// Streams
// ---------------------------------------------------------------------------

class TStream : public TObject {
 public:
  ~TStream() override = default;
  // Read/Write move up to Count bytes and answer how many moved.
  virtual Integer Read(void* Buffer, Integer Count) = 0;
  virtual Integer Write(const void* Buffer, Integer Count) = 0;
  virtual Int64 Seek(Int64 Offset, TSeekOrigin Origin) = 0;
  // All or nothing: a short read raises EReadError, a short write EWriteError.
  void ReadBuffer(void* Buffer, Integer Count);
  void WriteBuffer(const void* Buffer, Integer Count);
  // Copies Count bytes from Source's position (Count == 0: all of Source,
  // from its start). Answers the number of bytes copied.
  Int64 CopyFrom(TStream* Source, Int64 Count);

  Int64 GetPosition() { return Seek(0, soCurrent); }
  void SetPosition(Int64 Pos) { Seek(Pos, soBeginning); }
  virtual Int64 GetSize();
  virtual void SetSize(Int64 NewSize);

  // One component in the class library's binary form (TWriter, TReader).
  // ReadComponent reads into Instance, or into a new object of the stream's
  // (registered) class when Instance is nullptr, and answers it.
  void WriteComponent(TComponent* Instance);
  TComponent* ReadComponent(TComponent* Instance);
};

class THandleStream : public TStream {
 public:
  explicit THandleStream(THandle AHandle) : FHandle(AHandle) {}
  Integer Read(void* Buffer, Integer Count) override;
  Integer Write(const void* Buffer, Integer Count) override;
  Int64 Seek(Int64 Offset, TSeekOrigin Origin) override;
  void SetSize(Int64 NewSize) override;
  THandle GetHandle() const { return FHandle; }

 protected:
  THandle FHandle;
};

class TFileStream : public THandleStream {
 public:
  // Mode: fmCreate, or fmOpenRead/fmOpenWrite/fmOpenReadWrite combined with
  // a share mode. Failure raises EFCreateError/EFOpenError naming the file.
  TFileStream(const UnicodeString& AFileName, Word Mode);
  ~TFileStream() override;
  const UnicodeString& GetFileName() const { return FFileName; }

 private:
  UnicodeString FFileName;
};

class TCustomMemoryStream : public TStream {
 public:
  Integer Read(void* Buffer, Integer Count) override;
  Int64 Seek(Int64 Offset, TSeekOrigin Origin) override;
  Int64 GetSize() override { return FSize; }
  void* GetMemory() const { return FMemory; }
  void SaveToStream(TStream* Stream);
  void SaveToFile(const UnicodeString& FileName);

 protected:
  void SetPointer(void* Ptr, Int64 Size);
  void* FMemory = nullptr;
  Int64 FSize = 0;
  Int64 FPosition = 0;
};

class TMemoryStream : public TCustomMemoryStream {
 public:
  TMemoryStream() = default;
  Integer Write(const void* Buffer, Integer Count) override;
  void SetSize(Int64 NewSize) override;
  void Clear();
  void LoadFromStream(TStream* Stream);
  void LoadFromFile(const UnicodeString& FileName);
  Int64 GetCapacity() const { return Int64(FBuffer.size()); }
  void SetCapacity(Int64 NewCapacity);

 private:
  std::vector<Byte> FBuffer;
};

class TBytesStream : public TMemoryStream {
 public:
  explicit TBytesStream(const TBytes& ABytes = TBytes());
  // The stream's contents (Size bytes).
  TBytes GetBytes() const;
};

// Bytes in a text encoding (ANSI unless another is given; the encoding is
// not owned and must outlive the stream).
class TStringStream : public TBytesStream {
 public:
  explicit TStringStream(const UnicodeString& AString = UnicodeString(), TEncoding* AEncoding = nullptr);
  UnicodeString GetDataString() const;
  // Reads up to Count bytes from the position and decodes them.
  UnicodeString ReadString(Integer Count);
  void WriteString(const UnicodeString& AString);
  TEncoding* GetEncoding() const { return FEncoding; }

 private:
  TEncoding* FEncoding;
};

// Read-only view of a resource. A missing resource raises EResNotFound.
class TResourceStream : public TCustomMemoryStream {
 public:
  TResourceStream(HINSTANCE Instance, const UnicodeString& ResName, LPCWSTR ResType);
  TResourceStream(HINSTANCE Instance, Integer ResID, LPCWSTR ResType);
  Integer Write(const void* Buffer, Integer Count) override;

 private:
  void Initialize(HINSTANCE Instance, LPCWSTR Name, LPCWSTR ResType, const UnicodeString& ShownName);
};

// ---------------------------------------------------------------------------
// TThread
// ---------------------------------------------------------------------------

extern DWORD MainThreadID;
// Set by the application so Synchronize can wake the main thread's message
// loop (which then calls CheckSynchronize).
extern std::function<void()> WakeMainThread;
// Runs the methods other threads handed to Synchronize. Call it from the
// main thread; answers true when something ran.
bool CheckSynchronize(Integer Timeout = 0);

class TThread : public TObject {
 public:
  // The thread runs from Start() on. A class that wants to run at once calls
  // Start() at the end of its own constructor, when the object is complete.
  explicit TThread(bool CreateSuspended = true);
  // Terminates and waits for a thread still running. A class whose Execute
  // uses members of its own does that in its own destructor, since those
  // members are gone by the time this one runs.
  ~TThread() override;

  void Start();
  void Terminate();
  // Waits for the end of Execute and answers ReturnValue. On the main thread
  // it keeps serving Synchronize calls while waiting.
  DWORD WaitFor();
  // Runs Method on the main thread and waits for it to finish.
  void Synchronize(const TThreadMethod& Method);
  static void Synchronize(TThread* AThread, const TThreadMethod& Method);

  bool GetTerminated() const { return FTerminated; }
  bool GetFinished() const { return FFinished; }
  bool GetStarted() const { return FStarted; }
  bool GetFreeOnTerminate() const { return FFreeOnTerminate; }
  void SetFreeOnTerminate(bool Value) { FFreeOnTerminate = Value; }
  HANDLE GetHandle() const { return FHandle; }
  DWORD GetThreadID() const { return FThreadID; }
  // The exception that ended Execute, if any.
  std::exception_ptr GetFatalException() const { return FFatalException; }
  UnicodeString GetFatalMessage() const { return FFatalMessage; }

  // Called (on the main thread, through Synchronize) when Execute ends.
  TNotifyEvent OnTerminate;

 protected:
  virtual void Execute() = 0;
  virtual void DoTerminate();
  bool Terminated() const { return FTerminated; }
  DWORD ReturnValue = 0;

 private:
  static DWORD WINAPI ThreadProc(LPVOID Param);

  HANDLE FHandle = nullptr;
  DWORD FThreadID = 0;
  std::atomic<bool> FTerminated{false};
  std::atomic<bool> FFinished{false};
  bool FStarted = false;
  bool FFreeOnTerminate = false;
  std::exception_ptr FFatalException;
  UnicodeString FFatalMessage;
};

// ---------------------------------------------------------------------------
// Component streaming
// ---------------------------------------------------------------------------

// The value tags of the binary component form.
enum TValueType : Byte {
  vaNull, vaList, vaInt8, vaInt16, vaInt32, vaExtended, vaString, vaIdent, vaFalse, vaTrue, vaBinary,
  vaSet, vaLString, vaNil, vaCollection, vaSingle, vaCurrency, vaDate, vaWString, vaInt64, vaUTF8String,
  vaDouble
};

using TReaderProc = std::function<void(TReader* Reader)>;
using TWriterProc = std::function<void(TWriter* Writer)>;
using TStreamProc = std::function<void(TStream* Stream)>;

// What readers and writers share: the stream and the component being
// streamed, and the two calls through which DefineProperties streams
// properties of its own.
class TFiler : public TObject {
 public:
  explicit TFiler(TStream* Stream) : FStream(Stream) {}
  // A property written by WriteData with the writer's calls and read back
  // by ReadData; HasData false leaves it out of the stream.
  virtual void DefineProperty(const UnicodeString& Name, const TReaderProc& ReadData, const TWriterProc& WriteData,
                              bool HasData) = 0;
  // A property of raw bytes: WriteData writes them into a stream, ReadData
  // gets a stream holding exactly those bytes.
  virtual void DefineBinaryProperty(const UnicodeString& Name, const TStreamProc& ReadData,
                                    const TStreamProc& WriteData, bool HasData) = 0;
  TComponent* GetRoot() const { return FRoot; }
  TStream* GetStream() const { return FStream; }

 protected:
  TStream* FStream;
  TComponent* FRoot = nullptr;
};

// Writes components in the binary form: "TPF0", class name, component name,
// the stored properties by name with tagged values, and the end markers.
class TWriter : public TFiler {
 public:
  explicit TWriter(TStream* Stream) : TFiler(Stream) {}
  void DefineProperty(const UnicodeString& Name, const TReaderProc& ReadData, const TWriterProc& WriteData,
                      bool HasData) override;
  void DefineBinaryProperty(const UnicodeString& Name, const TStreamProc& ReadData, const TStreamProc& WriteData,
                            bool HasData) override;

  void WriteRootComponent(TComponent* Root);
  // The stored properties of Instance (declared, then defined), under the
  // current property path.
  void WriteProperties(TPersistent* Instance);
  void WriteCollection(TCollection* Value);
  void WriteSignature();
  void WriteValue(TValueType Value);
  void WriteListBegin() { WriteValue(vaList); }
  void WriteListEnd() { WriteValue(vaNull); }
  // The smallest of Int8, Int16, Int32 and Int64 that holds Value.
  void WriteInteger(Int64 Value);
  void WriteBoolean(bool Value) { WriteValue(Value ? vaTrue : vaFalse); }
  // 10-byte extended.
  void WriteFloat(Extended Value);
  void WriteDouble(double Value);
  // ASCII texts as String (up to 255 characters) or LString, others as UTF-8.
  void WriteString(const UnicodeString& Value);
  void WriteIdent(const UnicodeString& Ident);
  // A short string: length byte and UTF-8 bytes (names).
  void WriteStr(const UnicodeString& Value);
  // The bytes WriteInteger, WriteString and WriteStr write, appended to Out:
  // for a record built in memory and written at once.
  static void AppendInteger(std::string& Out, Int64 Value);
  static void AppendString(std::string& Out, const UnicodeString& Value);
  static void AppendStr(std::string& Out, const UnicodeString& Value);

 private:
  void WriteProperty(TPersistent* Instance, const TPropInfo& Prop);
  void WritePropName(const UnicodeString& Name);
  void WriteBytes(const void* Data, Integer Count);
  UnicodeString FPropPath;
};

// Reads what TWriter writes. A stream that is not in this form raises
// EReadError ("Ungültiges Stream-Format"), a property the class does not have
// "Eigenschaft %s existiert nicht", a value that does not fit the property
// "Ungültiger Eigenschaftswert"; no read goes past the stream's end.
class TReader : public TFiler {
 public:
  explicit TReader(TStream* Stream) : TFiler(Stream) {}
  void DefineProperty(const UnicodeString& Name, const TReaderProc& ReadData, const TWriterProc& WriteData,
                      bool HasData) override;
  void DefineBinaryProperty(const UnicodeString& Name, const TStreamProc& ReadData, const TStreamProc& WriteData,
                            bool HasData) override;

  // Reads one component into Root (or a new object of the stream's
  // registered class when Root is nullptr). Root gets the stream's
  // component name (made unique among its owner's components); csLoading
  // and csReading are set while it is read, and Loaded runs at the end.
  TComponent* ReadRootComponent(TComponent* Root);
  // One property (name and value) into Instance.
  void ReadProperty(TPersistent* Instance);
  void ReadCollection(TCollection* Collection);
  void ReadSignature();
  TValueType ReadValue();
  TValueType NextValue();
  // Whether the end marker comes next (else a name, whose length byte may
  // be any value).
  bool EndOfList();
  void ReadListBegin() { CheckValue(vaList); }
  void ReadListEnd() { CheckValue(vaNull); }
  Int64 ReadInt64();
  Integer ReadInteger();
  bool ReadBoolean();
  Extended ReadFloat();
  double ReadDouble() { return double(ReadFloat()); }
  UnicodeString ReadString();
  UnicodeString ReadIdent();
  UnicodeString ReadStr();

 private:
  void CheckValue(TValueType Value);
  void ReadPropValue(TPersistent* Instance, const TPropInfo& Prop);
  Int64 ReadIntegerOf(TValueType Type);
  void ReadBytes(void* Data, Int64 Count);
  template <class T>
  T ReadRaw();
  Int64 ReadLength();
  TComponent* FindReference(const UnicodeString& Name) const;
  UnicodeString FPropName;  // the defined property being looked for
  bool FPropFound = false;
  int FDepth = 0;
};
