// Component streaming in the class library's binary form: TWriter, TReader,
// and the components' and string lists' entry points.
#include <cstring>
#include <limits>

#include "vcl/Classes.h"
#include "vcl/ClassesInternal.h"
#include "vcl/Graphics.h"
#include "vcl/TypInfo.h"

using namespace ClassesInternal;

// WriteFloat and ReadFloat copy exactly ten bytes of a long double, which is only the whole value
// when it has the 64-bit mantissa of the x87 format; with another long double the build stops
// here.
static_assert(std::numeric_limits<long double>::digits == 64, "Extended is the 80-bit x87 format");

namespace {

const wchar_t kInvalidStream[] = L"Ungültiges Stream-Format";
const wchar_t kUnknownProperty[] = L"Eigenschaft %s existiert nicht";
const wchar_t kInvalidValue[] = L"Ungültiger Eigenschaftswert";
// Nesting of collections within collections a stream may ask for.
constexpr int kMaxDepth = 64;

// Being noreturn, these two can end a switch's default branch in functions that return a value.
[[noreturn]] void InvalidStream() { throw EReadError(kInvalidStream); }
[[noreturn]] void InvalidValue() { throw EReadError(kInvalidValue); }

// The identifiers an integer property's values are written with: a
// colour's names, or those the property declares (none for most).
struct TIdents {
  // Either pointer may be null, so callers test it before the call.
  TPropInfo::TIntToIdent ToIdent;
  TPropInfo::TIdentToInt FromIdent;
};
TIdents IdentsOf(const TPropInfo& Prop) {
  // Colours use the library-wide colour names whatever the property itself declares.
  if (Prop.Kind() == pkColor) return {ColorToIdent, IdentToColor};
  return {Prop.ToIdent(), Prop.FromIdent()};
}

bool IsAscii(const UnicodeString& s) {
  for (wchar_t c : s)
    if (c > 0x7F) return false;
  return true;
}

// Names are ASCII nearly always; they are the UTF-8 of themselves, and the
// system's conversion costs more than the rest of a record.
std::string NameToUtf8(const UnicodeString& s) {
  // Copying unit by unit is right only for ASCII, where each UTF-16 unit equals its one UTF-8
  // byte; one unit above 0x7F sends the whole name through the conversion.
  if (!IsAscii(s)) return WideToUtf8(s);
  return std::string(s.begin(), s.end());
}

UnicodeString Utf8Name(const std::string& s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) > 0x7F) return Utf8ToWide(s);
  return UnicodeString(s.begin(), s.end());
}

}  // namespace

// ---------------------------------------------------------------------------
// TWriter

void TWriter::WriteBytes(const void* Data, Integer Count) { FStream->WriteBuffer(Data, Count); }

void TWriter::WriteValue(TValueType Value) {
  // The type goes out as one byte whatever size the enumeration has in memory.
  const Byte b = Value;
  WriteBytes(&b, 1);
}

void TWriter::WriteSignature() { WriteBytes("TPF0", 4); }

void TWriter::AppendStr(std::string& Out, const UnicodeString& Value) {
  std::string u = NameToUtf8(Value);
  // The length is a single byte, so a name keeps at most 255 bytes of UTF-8; ReadStr reads the
  // same layout back.
  if (u.size() > 255) u.resize(255);
  Out += char(u.size());
  Out += u;
}

void TWriter::AppendInteger(std::string& Out, Int64 Value) {
  // Appends the type byte and then the raw value in memory order, which is little-endian on
  // Windows and is what ReadRaw expects.
  auto put = [&Out](TValueType Type, const void* Data, size_t Size) {
    Out += char(Type);
    Out.append(static_cast<const char*>(Data), Size);
  };
  // The narrowest type that holds the value is chosen: 127 takes vaInt8 and two bytes in all, 128
  // already needs vaInt16 and three. ReadIntegerOf widens each of them back to Int64.
  if (Value >= -128 && Value <= 127) {
    const int8_t v = int8_t(Value);
    put(vaInt8, &v, 1);
  } else if (Value >= -32768 && Value <= 32767) {
    const int16_t v = int16_t(Value);
    put(vaInt16, &v, 2);
  } else if (Value >= std::numeric_limits<int32_t>::min() && Value <= std::numeric_limits<int32_t>::max()) {
    const int32_t v = int32_t(Value);
    put(vaInt32, &v, 4);
  } else {
    put(vaInt64, &Value, 8);
  }
}

void TWriter::AppendString(std::string& Out, const UnicodeString& Value) {
  // ASCII text has the same bytes in the ANSI code page and in UTF-8, so it can use the ANSI types
  // that ReadString decodes with AnsiToWide. Up to 255 characters the length is one byte, beyond
  // that four; text of 256 characters therefore becomes vaLString.
  if (IsAscii(Value)) {
    if (Value.size() <= 255) {
      Out += char(vaString);
      Out += char(Value.size());
    } else {
      Out += char(vaLString);
      const int32_t n = int32_t(Value.size());
      Out.append(reinterpret_cast<const char*>(&n), 4);
    }
    Out.append(Value.begin(), Value.end());
    return;
  }
  // Here the length counts UTF-8 bytes, not characters: "ä" is one UTF-16 unit but is written with
  // length 2.
  const std::string u = WideToUtf8(Value);
  Out += char(vaUTF8String);
  const int32_t n = int32_t(u.size());
  Out.append(reinterpret_cast<const char*>(&n), 4);
  Out += u;
}

// Each value is built first and written at once.
void TWriter::WriteStr(const UnicodeString& Value) {
  std::string b;
  AppendStr(b, Value);
  WriteBytes(b.data(), Integer(b.size()));
}

void TWriter::WriteInteger(Int64 Value) {
  std::string b;
  AppendInteger(b, Value);
  WriteBytes(b.data(), Integer(b.size()));
}

void TWriter::WriteFloat(Extended Value) {
  WriteValue(vaExtended);
  // A long double may take up more memory than its ten significant bytes. The copy goes through a
  // zeroed buffer large enough for the padding, and only the first ten bytes reach the stream.
  Byte buf[16] = {};
  std::memcpy(buf, &Value, sizeof Value);
  WriteBytes(buf, 10);
}

void TWriter::WriteDouble(double Value) {
  WriteValue(vaDouble);
  WriteBytes(&Value, 8);
}

void TWriter::WriteString(const UnicodeString& Value) {
  std::string b;
  AppendString(b, Value);
  WriteBytes(b.data(), Integer(b.size()));
}

void TWriter::WriteIdent(const UnicodeString& Ident) {
  WriteValue(vaIdent);
  WriteStr(Ident);
}

// FPropPath holds the dotted prefix of the nested objects being written and is empty at the top
// level, so the same call serves both.
void TWriter::WritePropName(const UnicodeString& Name) { WriteStr(FPropPath + Name); }

void TWriter::DefineProperty(const UnicodeString& Name, const TReaderProc&, const TWriterProc& WriteData,
                             bool HasData) {
  // Without data not even the name is written, since a name in the stream must be followed by a
  // value.
  if (!HasData || !WriteData) return;
  WritePropName(Name);
  WriteData(this);
}

void TWriter::DefineBinaryProperty(const UnicodeString& Name, const TStreamProc&, const TStreamProc& WriteData,
                                   bool HasData) {
  if (!HasData || !WriteData) return;
  WritePropName(Name);
  WriteValue(vaBinary);
  // The length precedes the bytes in the stream but is known only once the callback has finished,
  // so the data is collected in memory first.
  TMemoryStream data;
  WriteData(&data);
  const int32_t n = int32_t(data.GetSize());
  WriteBytes(&n, 4);
  WriteBytes(data.GetMemory(), n);
}

void TWriter::WriteProperty(TPersistent* Instance, const TPropInfo& Prop) {
  switch (Prop.Kind()) {
    case pkInteger:
    case pkInt64:
    case pkColor: {
      const Int64 v = Prop.GetOrd(Instance);
      const TIdents idents = IdentsOf(Prop);
      UnicodeString ident;
      WritePropName(Prop.Name());
      // ToIdent takes an Integer, so the range is checked before the cast; otherwise an Int64
      // value such as 4294967297 would be narrowed to 1 and could be written under the wrong name.
      // Values without a name are written as numbers, and ReadPropValue accepts both forms.
      if (idents.ToIdent && v >= std::numeric_limits<Integer>::min() && v <= std::numeric_limits<Integer>::max() &&
          idents.ToIdent(Integer(v), ident))
        WriteIdent(ident);
      else
        WriteInteger(v);
      return;
    }
    case pkBoolean:
      WritePropName(Prop.Name());
      WriteBoolean(Prop.GetOrd(Instance) != 0);
      return;
    case pkEnumeration: {
      const Int64 v = Prop.GetOrd(Instance);
      const UnicodeString ident = Prop.Enum()->Name(Integer(v));
      WritePropName(Prop.Name());
      // A value the enumeration has no name for is kept as a number, which the reader takes as
      // well.
      if (ident.empty())
        WriteInteger(v);
      else
        WriteIdent(ident);
      return;
    }
    case pkSet: {
      const uint64_t bits = uint64_t(Prop.GetOrd(Instance));
      WritePropName(Prop.Name());
      WriteValue(vaSet);
      // One name is written per set bit: bits = 5 gives the names of elements 0 and 2. The bound
      // of 64 keeps the shift within the width of the mask.
      for (Integer i = 0; i < Prop.Enum()->Count() && i < 64; ++i)
        if (bits >> i & 1) WriteStr(Prop.Enum()->Name(i));
      // The empty name ends the set; the reader loops until it meets one.
      WriteStr(UnicodeString());
      return;
    }
    case pkFloat:
      WritePropName(Prop.Name());
      WriteFloat(Prop.GetFloat(Instance));
      return;
    case pkString:
      WritePropName(Prop.Name());
      WriteString(Prop.GetStr(Instance));
      return;
    case pkComponent:
      WritePropName(Prop.Name());
      WriteIdent(static_cast<TComponent*>(Prop.GetObject(Instance))->GetName());
      return;
    case pkCollection:
      WritePropName(Prop.Name());
      WriteCollection(static_cast<TCollection*>(Prop.GetObject(Instance)));
      return;
    case pkClass: {
      // A nested object has no value of its own. Its properties are written flat with a longer
      // prefix: inside "A." a nested object "B" makes the prefix "A.B.", and its property "C" is
      // stored as "A.B.C". ReadProperty walks that path back.
      auto path = SetForScope(FPropPath, FPropPath + Prop.Name() + L".");
      WriteProperties(Prop.GetObject(Instance));
      return;
    }
  }
}

void TWriter::WriteProperties(TPersistent* Instance) {
  for (const TPropInfo& p : PropertiesOf(Instance))
    if (p.IsStored(Instance)) WriteProperty(Instance, p);
  // Data that is not a declared property follows the declared ones; the object hands it over by
  // calling this writer's DefineProperty or DefineBinaryProperty.
  Instance->DefineProperties(this);
}

void TWriter::WriteCollection(TCollection* Value) {
  WriteValue(vaCollection);
  // Item properties are named relative to the item, because the reader starts each path at the
  // item. With the outer prefix still in place, those paths would not resolve.
  auto path = SetForScope(FPropPath, UnicodeString());
  for (Integer i = 0; Value && i < Value->GetCount(); ++i) {
    WriteListBegin();
    WriteProperties(Value->GetItem(i));
    WriteListEnd();
  }
  // Each item closes its own list, and this further end mark closes the collection. A null
  // collection is written as an empty one.
  WriteListEnd();
}

void TWriter::WriteRootComponent(TComponent* Root) {
  FRoot = Root;
  Root->IncludeComponentState(csWriting);
  // The state is taken back on every way out, also when a property getter or the stream throws.
  auto writing = ScopeExit([Root] { Root->ExcludeComponentState(csWriting); });
  WriteSignature();
  WriteStr(Root->ClassName());
  WriteStr(Root->GetName());
  WriteProperties(Root);
  WriteListEnd();  // end of the properties
  WriteListEnd();  // no children
}

// ---------------------------------------------------------------------------
// TReader

void TReader::ReadBytes(void* Data, Int64 Count) {
  // Checking against the bytes left makes a truncated stream fail as a format error before
  // anything is copied.
  if (Count < 0 || Count > FStream->GetSize() - FStream->GetPosition()) InvalidStream();
  if (Count) FStream->ReadBuffer(Data, Integer(Count));
}

Int64 TReader::ReadLength() {
  const int32_t n = ReadRaw<int32_t>();
  // A string or block cannot be longer than the rest of the stream. Testing this before the caller
  // allocates keeps a damaged length from requesting up to 2 GB.
  if (n < 0 || n > FStream->GetSize() - FStream->GetPosition()) InvalidStream();
  return n;
}

TValueType TReader::ReadValue() {
  const Byte b = ReadRaw<Byte>();
  // vaDouble is the highest type this reader knows; a larger byte means the position is not at a
  // value or the data is damaged.
  if (b > vaDouble) InvalidStream();
  return TValueType(b);
}

TValueType TReader::NextValue() {
  const TValueType v = ReadValue();
  // Peeking relies on a stream that can seek backwards.
  FStream->Seek(-1, soCurrent);
  return v;
}

bool TReader::EndOfList() {
  // The byte is read raw instead of through NextValue, because in a property list it may be the
  // length of a name, and a length above vaDouble would be refused as a value type.
  const Byte b = ReadRaw<Byte>();
  FStream->Seek(-1, soCurrent);
  return b == vaNull;
}

void TReader::CheckValue(TValueType Value) {
  if (ReadValue() != Value) InvalidStream();
}

void TReader::ReadSignature() {
  char sig[4] = {};
  if (FStream->GetSize() - FStream->GetPosition() < 4) InvalidStream();
  ReadBytes(sig, 4);
  if (std::memcmp(sig, "TPF0", 4) != 0) InvalidStream();
}

UnicodeString TReader::ReadStr() {
  const Byte n = ReadRaw<Byte>();
  std::string s(n, '\0');
  ReadBytes(s.data(), n);
  return Utf8Name(s);
}

template <class T>
T TReader::ReadRaw() {
  T v{};
  ReadBytes(&v, sizeof v);
  return v;
}

Int64 TReader::ReadIntegerOf(TValueType Type) {
  switch (Type) {
    // The signed types extend the sign: the byte 0xFF comes back as -1, not 255.
    case vaInt8: return ReadRaw<int8_t>();
    case vaInt16: return ReadRaw<int16_t>();
    case vaInt32: return ReadRaw<int32_t>();
    case vaInt64: return ReadRaw<Int64>();
    default: InvalidValue();
  }
}

Int64 TReader::ReadInt64() { return ReadIntegerOf(ReadValue()); }

Integer TReader::ReadInteger() {
  const Int64 v = ReadInt64();
  // A vaInt64 value is accepted as long as it fits; one that does not is refused rather than cut
  // off.
  if (v < std::numeric_limits<Integer>::min() || v > std::numeric_limits<Integer>::max()) InvalidValue();
  return Integer(v);
}

bool TReader::ReadBoolean() {
  switch (ReadValue()) {
    case vaTrue: return true;
    case vaFalse: return false;
    default: InvalidValue();
  }
}

Extended TReader::ReadFloat() {
  const TValueType t = ReadValue();
  switch (t) {
    case vaExtended: {
      Byte buf[16] = {};
      ReadBytes(buf, 10);
      Extended v = 0;
      std::memcpy(&v, buf, sizeof v);
      return v;
    }
    case vaDouble:
    case vaDate:
      // Both types hold an eight-byte double, so a date arrives as its plain number.
      return ReadRaw<double>();
    case vaSingle:
      return ReadRaw<float>();
    case vaCurrency:
      // Currency is stored as an integer scaled by 10000: 12345 stands for 1.2345.
      return Extended(ReadRaw<Int64>()) / 10000;
    default:
      // Whole numbers are valid for a float property too. The type byte is already consumed, so it
      // is passed on; a type that is no integer ends in InvalidValue.
      return Extended(ReadIntegerOf(t));
  }
}

UnicodeString TReader::ReadString() {
  switch (ReadValue()) {
    case vaString: {
      std::string s(ReadRaw<Byte>(), '\0');
      ReadBytes(s.data(), Int64(s.size()));
      return AnsiToWide(s);
    }
    case vaLString: {
      std::string s(size_t(ReadLength()), '\0');
      ReadBytes(s.data(), Int64(s.size()));
      return AnsiToWide(s);
    }
    case vaUTF8String: {
      std::string s(size_t(ReadLength()), '\0');
      ReadBytes(s.data(), Int64(s.size()));
      return Utf8ToWide(s);
    }
    case vaWString: {
      const int32_t n = ReadRaw<int32_t>();
      // The length counts UTF-16 units of two bytes, so ReadLength's test would let twice too much
      // through. Widening to Int64 before doubling avoids overflow for large n.
      if (n < 0 || Int64(n) * 2 > FStream->GetSize() - FStream->GetPosition()) InvalidStream();
      UnicodeString s(size_t(n), L'\0');
      ReadBytes(s.data(), Int64(n) * 2);
      return s;
    }
    default:
      InvalidValue();
  }
}

UnicodeString TReader::ReadIdent() {
  switch (ReadValue()) {
    case vaIdent: return ReadStr();
    case vaFalse: return L"False";
    case vaTrue: return L"True";
    case vaNil: return L"nil";
    case vaNull: return L"Null";
    default: InvalidValue();
  }
}

void TReader::DefineProperty(const UnicodeString& Name, const TReaderProc& ReadData, const TWriterProc&, bool) {
  // An object's DefineProperties offers all its names one after the other, and only the one
  // matching FPropName is read. Once one has been found, the rest are passed over, as the value is
  // already consumed.
  if (FPropFound || !ReadData || !SameIdent(Name, FPropName)) return;
  FPropFound = true;
  ReadData(this);
}

void TReader::DefineBinaryProperty(const UnicodeString& Name, const TStreamProc& ReadData, const TStreamProc&,
                                   bool) {
  if (FPropFound || !ReadData || !SameIdent(Name, FPropName)) return;
  FPropFound = true;
  if (ReadValue() != vaBinary) InvalidValue();
  const Int64 n = ReadLength();
  TMemoryStream data;
  // The guard matters: CopyFrom takes a count of 0 as "the whole source from its start" and would
  // copy the entire stream.
  if (n) data.CopyFrom(FStream, n);
  data.SetPosition(0);
  ReadData(&data);
}

TComponent* TReader::FindReference(const UnicodeString& Name) const {
  if (!FRoot) return nullptr;
  // The root's siblings are searched first, then the components the root itself owns. A name
  // present in both places resolves to the sibling.
  if (TComponent* owner = FRoot->GetOwner())
    if (TComponent* c = owner->FindComponent(Name)) return c;
  return FRoot->FindComponent(Name);
}

void TReader::ReadPropValue(TPersistent* Instance, const TPropInfo& Prop) {
  // Runs before the setter, so a value outside the declared range never reaches the object.
  auto inRange = [&](Int64 v) {
    if (v < Prop.MinValue() || v > Prop.MaxValue()) InvalidValue();
    return v;
  };
  switch (Prop.Kind()) {
    case pkInteger:
    case pkInt64:
    case pkColor: {
      const TValueType t = ReadValue();
      if (t != vaIdent) {
        Prop.SetOrd(Instance, inRange(ReadIntegerOf(t)));
        return;
      }
      const TIdents idents = IdentsOf(Prop);
      Integer v = 0;
      // A name counts only if the property can translate it. Where FromIdent is null, ReadStr is
      // not called and the value is refused.
      if (!idents.FromIdent || !idents.FromIdent(ReadStr(), v)) InvalidValue();
      Prop.SetOrd(Instance, inRange(v));
      return;
    }
    case pkBoolean:
      Prop.SetOrd(Instance, ReadBoolean());
      return;
    case pkEnumeration: {
      const TValueType t = ReadValue();
      Int64 v = -1;
      if (t == vaIdent)
        v = Prop.Enum()->Value(ReadStr());
      else
        v = ReadIntegerOf(t);
      Prop.SetOrd(Instance, inRange(v));
      return;
    }
    case pkSet: {
      if (ReadValue() != vaSet) InvalidValue();
      uint64_t bits = 0;
      for (UnicodeString name = ReadStr(); !name.empty(); name = ReadStr()) {
        const Integer i = Prop.Enum()->Value(name);
        // The index becomes a bit position, so it must lie in 0 to 63; a negative one means the
        // name is unknown to the enumeration.
        if (i < 0 || i >= 64) InvalidValue();
        bits |= uint64_t(1) << i;
      }
      Prop.SetOrd(Instance, Int64(bits));
      return;
    }
    case pkFloat:
      Prop.SetFloat(Instance, ReadFloat());
      return;
    case pkString:
      Prop.SetStr(Instance, ReadString());
      return;
    case pkComponent: {
      const TValueType t = ReadValue();
      if (t == vaNil) {
        Prop.SetObject(Instance, nullptr);
        return;
      }
      if (t != vaIdent) InvalidValue();
      // A name the reader cannot find leaves the reference as it was.
      if (TComponent* c = FindReference(ReadStr()))
        if (!Prop.SetObject(Instance, c)) InvalidValue();
      return;
    }
    case pkCollection: {
      // The collection must already exist in the object; its items are replaced, the collection
      // itself is not.
      auto* c = dynamic_cast<TCollection*>(Prop.GetObject(Instance));
      if (!c || ReadValue() != vaCollection) InvalidValue();
      ReadCollection(c);
      return;
    }
    case pkClass:
      InvalidValue();  // a nested object has properties, not a value
  }
}

void TReader::ReadProperty(TPersistent* Instance) {
  const UnicodeString path = ReadStr();
  TPersistent* obj = Instance;
  size_t start = 0;
  // For "A.B.C" the loop steps from Instance to object A and then to object B, leaving start at 4
  // and "C" as the name to read. Each step needs a pkClass property whose object is not null.
  for (size_t dot = path.find(L'.'); dot != UnicodeString::npos; dot = path.find(L'.', start)) {
    const TPropInfo* p = GetPropInfo(obj, path.substr(start, dot - start));
    if (!p || p->Kind() != pkClass || !(obj = p->GetObject(obj)))
      throw EReadError(Fmt(kUnknownProperty, {path}));
    start = dot + 1;
  }
  const UnicodeString name = path.substr(start);
  if (const TPropInfo* p = GetPropInfo(obj, name)) {
    ReadPropValue(obj, *p);
    return;
  }
  // Both fields are set for this call only. A callback may read a collection whose items come back
  // through ReadProperty, and those inner calls must not disturb the outer search.
  auto found = SetForScope(FPropFound, false);
  auto propName = SetForScope(FPropName, name);
  if (!name.empty()) obj->DefineProperties(this);
  // An unknown property is an error and is not skipped.
  if (!FPropFound) throw EReadError(Fmt(kUnknownProperty, {path}));
}

void TReader::ReadCollection(TCollection* Collection) {
  // Collections recurse through ReadProperty and ReadPropValue, so the limit bounds the use of the
  // call stack.
  if (FDepth >= kMaxDepth) InvalidStream();
  auto depth = SetForScope(FDepth, FDepth + 1);
  Collection->BeginUpdate();
  auto endUpdate = ScopeExit([Collection] { Collection->EndUpdate(); });
  // The stream describes the full content, so existing items go first instead of being added to.
  Collection->Clear();
  while (!EndOfList()) {
    const TValueType t = NextValue();
    if (t == vaInt8 || t == vaInt16 || t == vaInt32) ReadInteger();  // the item's index, not needed
    TCollectionItem* item = Collection->Add();
    ReadListBegin();
    while (!EndOfList()) ReadProperty(item);
    ReadListEnd();
  }
  ReadListEnd();
}

TComponent* TReader::ReadRootComponent(TComponent* Root) {
  ReadSignature();
  // Flags the class library may put before the class name (inherited,
  // child position, inline): the position is read and not used.
  Byte prefix = 0;
  ReadBytes(&prefix, 1);
  // Without flags this byte is already the length of the class name and is put back. With flags,
  // bit 0x02 says an integer follows: 0xF2 is followed by one, 0xF1 is not.
  if ((prefix & 0xF0) == 0xF0) {
    if (prefix & 0x02) ReadInteger();
  } else {
    FStream->Seek(-1, soCurrent);
  }
  const UnicodeString className = ReadStr();
  const UnicodeString name = ReadStr();
  if (!name.empty() && !IsValidIdent(name)) InvalidStream();
  bool created = false;
  if (!Root) {
    // Without a given Root the class named in the stream is created; with one, the class name is
    // read but not compared.
    TPersistent* obj = FindClass(className)->Create(nullptr);
    Root = dynamic_cast<TComponent*>(obj);
    if (!Root) {
      // The object is not a component, and nobody else holds it yet.
      delete obj;
      InvalidStream();
    }
    created = true;
  }
  FRoot = Root;
  try {
    Root->IncludeComponentState(csLoading);
    Root->IncludeComponentState(csReading);
    // The stream's name, made unique among the owner's components.
    UnicodeString unique = name;
    if (TComponent* owner = Root->GetOwner())
      for (int i = 1; !unique.empty(); ++i) {
        TComponent* other = owner->FindComponent(unique);
        if (!other || other == Root) break;
        // The number is added to the stream's name, not to the last attempt: with "Edit1" taken,
        // "Edit1_1" and then "Edit1_2" are tried.
        unique = name + L"_" + std::to_wstring(i);
      }
    Root->SetName(unique);
    while (!EndOfList()) ReadProperty(Root);
    ReadListEnd();
    // The second list is that of the children, which WriteRootComponent leaves empty.
    if (!EndOfList()) InvalidStream();  // components inside a record are not part of this form
    ReadListEnd();
  } catch (...) {
    // The root may be deleted next, and FindReference must not keep a pointer to it.
    FRoot = nullptr;
    if (created) {
      delete Root;
    } else {
      // A component the caller passed in survives the failure, with the values read so far, but
      // must not stay marked as loading.
      Root->ExcludeComponentState(csReading);
      Root->ExcludeComponentState(csLoading);
    }
    throw;
  }
  Root->ExcludeComponentState(csReading);
  // Called last, when all properties are set and csReading is gone, so that the component can act
  // on its complete state.
  Root->Loaded();
  return Root;
}

// ---------------------------------------------------------------------------
// Entry points

void TStream::WriteComponent(TComponent* Instance) {
  TWriter writer(this);
  writer.WriteRootComponent(Instance);
}

TComponent* TStream::ReadComponent(TComponent* Instance) {
  TReader reader(this);
  return reader.ReadRootComponent(Instance);
}

void TStrings::DefineProperties(TFiler* Filer) {
  Filer->DefineProperty(
      L"Strings",
      [this](TReader* Reader) {
        // Comes before Clear, so a value that is not a list leaves the old lines in place.
        Reader->ReadListBegin();
        BeginUpdate();
        auto endUpdate = ScopeExit([this] { EndUpdate(); });
        Clear();
        while (!Reader->EndOfList()) Add(Reader->ReadString());
        Reader->ReadListEnd();
      },
      [this](TWriter* Writer) {
        Writer->WriteListBegin();
        // Lines are written without a count; the end mark alone tells the reader where to stop.
        for (Integer i = 0; i < GetCount(); ++i) Writer->WriteString(Get(i));
        Writer->WriteListEnd();
      },
      GetCount() > 0);
}
