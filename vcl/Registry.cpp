/*
 * Wraps the Win32 registry calls in TRegistry, which holds one open key and its path, and builds
 * on it TRegistryIniFile, an INI-like store with one subkey per section. Key paths pass through
 * SplitPath and BaseKey, which choose the root key or the open key as the starting point. Values
 * are then read and written in the open key through GetData and PutData, so a key has to be opened
 * first; both throw ERegistryException on failure, while opening a key reports failure as false.
 * The store opens a section by its absolute path, works on FReg and lets a KeyCloser close the key
 * on the way out.
 */
#include "vcl/Registry.h"

#include <cstring>

#include "vcl/DateUtils.h"

namespace {

UnicodeString Q(const UnicodeString& name) { return L"'" + name + L"'"; }

// For a value that exists but whose type or size does not suit the reader; a value that cannot be
// fetched at all goes to GetDataError.
[[noreturn]] void ReadError(const UnicodeString& name) {
  throw ERegistryException(L"Ungültiger Datentyp für " + Q(name));
}
// The noreturn mark lets GetData end with this call and no return statement behind it.
[[noreturn]] void GetDataError(const UnicodeString& name) {
  throw ERegistryException(L"Daten für " + Q(name) + L" konnten nicht gelesen werden");
}
[[noreturn]] void SetDataError(const UnicodeString& name) {
  throw ERegistryException(L"Daten für " + Q(name) + L" konnten nicht geschrieben werden");
}
[[noreturn]] void CreateError(const UnicodeString& key) {
  throw ERegistryException(L"Schlüssel " + key + L" konnte nicht erstellt werden");
}

// Types without a case of their own, such as REG_MULTI_SZ or REG_QWORD, become rdUnknown;
// ReadBinaryData still accepts those as raw bytes.
TRegDataType DataTypeOf(DWORD type) {
  switch (type) {
    case REG_SZ:
      return rdString;
    case REG_EXPAND_SZ:
      return rdExpandString;
    case REG_DWORD:
      return rdInteger;
    case REG_BINARY:
      return rdBinary;
    default:
      return rdUnknown;
  }
}

// Splits off a leading "\": such paths start at the root key.
bool SplitPath(const UnicodeString& key, UnicodeString& path) {
  // An empty key counts as relative, so it stands for the open key, or for the root key when none
  // is open. "\A\B" gives path "A\B" and false; "A\B" stays as it is and gives true.
  bool relative = key.empty() || key[0] != L'\\';
  path = relative ? key : key.substr(1);
  return relative;
}

// Turns raw value bytes into text. Stored strings may or may not carry a terminator, so the text
// is cut at the first null character, and an odd last byte is dropped by the division: 7 bytes
// holding "ab" and a null give 3 characters, then "ab".
UnicodeString TextOf(const std::vector<Byte>& data) {
  size_t chars = data.size() / sizeof(wchar_t);
  UnicodeString s(chars, L'\0');
  if (chars) std::memcpy(s.data(), data.data(), chars * sizeof(wchar_t));
  size_t nul = s.find(L'\0');
  if (nul != UnicodeString::npos) s.resize(nul);
  return s;
}

}  // namespace

// --- TRegistry ------------------------------------------------------------------

TRegistry::TRegistry() = default;

TRegistry::TRegistry(LongWord AAccess) : FAccess(AAccess) {}

TRegistry::~TRegistry() { CloseKey(); }

// The open key belongs to the old root, so it is closed; setting the same root again leaves it
// open.
void TRegistry::SetRootKey(HKEY Value) {
  if (FRootKey == Value) return;
  FRootKey = Value;
  CloseKey();
}

// The open key is the base just for relative paths; without an open key even a relative path
// starts at the root.
HKEY TRegistry::BaseKey(bool relative) const {
  return (FCurrentKey == nullptr || !relative) ? FRootKey : FCurrentKey;
}

// Takes over ownership of Value, which CloseKey later closes. CloseKey clears FCurrentPath, so
// Path must not be a reference to that field.
void TRegistry::ChangeKey(HKEY Value, const UnicodeString& Path) {
  CloseKey();
  FCurrentKey = Value;
  FCurrentPath = Path;
}

// Does nothing without an open key, so it can be called repeatedly and from the destructor.
void TRegistry::CloseKey() {
  if (!FCurrentKey) return;
  // The flush needs the handle, so it has to come before RegCloseKey.
  if (!FLazyWrite) RegFlushKey(FCurrentKey);
  RegCloseKey(FCurrentKey);
  FCurrentKey = nullptr;
  FCurrentPath.clear();
}

// Opens the new key before the current one is closed, because a relative path needs the current
// key as its base. On failure the current key therefore stays open and its path unchanged.
bool TRegistry::OpenWith(const UnicodeString& Key, bool CanCreate, LongWord Access) {
  UnicodeString s;
  bool relative = SplitPath(Key, s);
  HKEY tmp = nullptr;
  LONG r;
  // An empty path names the base key itself, which already exists, so it is opened even when
  // creation is allowed.
  if (!CanCreate || s.empty())
    r = RegOpenKeyExW(BaseKey(relative), s.c_str(), 0, Access, &tmp);
  else
    r = RegCreateKeyExW(BaseKey(relative), s.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        Access, nullptr, &tmp, nullptr);
  if (r != ERROR_SUCCESS) return false;
  // Built as a separate string because ChangeKey clears FCurrentPath before assigning. With
  // "Software\App" open, the relative key "Main" gives "Software\App\Main"; an absolute key
  // replaces the path altogether.
  UnicodeString path = s;
  if (FCurrentKey && relative) path = s.empty() ? FCurrentPath : FCurrentPath + L"\\" + s;
  ChangeKey(tmp, path);
  return true;
}

bool TRegistry::OpenKey(const UnicodeString& Key, bool CanCreate) {
  return OpenWith(Key, CanCreate, FAccess);
}

// Falls back to KEY_QUERY_VALUE when full read access is refused. Values can still be read by name
// then, but that right alone does not cover listing subkeys.
bool TRegistry::OpenKeyReadOnly(const UnicodeString& Key) {
  return OpenWith(Key, false, KEY_READ) || OpenWith(Key, false, KEY_QUERY_VALUE);
}

// The created key is closed again at once, so the open key and its path stay as they were. An
// existing key counts as success, since RegCreateKeyExW opens it; an empty name raises.
bool TRegistry::CreateKey(const UnicodeString& Key) {
  UnicodeString s;
  bool relative = SplitPath(Key, s);
  HKEY tmp = nullptr;
  if (s.empty() || RegCreateKeyExW(BaseKey(relative), s.c_str(), 0, nullptr,
                                   REG_OPTION_NON_VOLATILE, FAccess, nullptr, &tmp,
                                   nullptr) != ERROR_SUCCESS)
    CreateError(Key);
  RegCloseKey(tmp);
  return true;
}

bool TRegistry::DeleteKey(const UnicodeString& Key) {
  UnicodeString s;
  bool relative = SplitPath(Key, s);
  // An empty name would mean the base key itself: the open key, or the whole
  // root. Never delete that by accident.
  if (s.empty()) return false;
  // RegDeleteTreeW removes the named subkey together with its values and descendants, where
  // RegDeleteKeyW would refuse a key that has subkeys.
  return RegDeleteTreeW(BaseKey(relative), s.c_str()) == ERROR_SUCCESS;
}

// Tests by opening the key with read rights of its own instead of FAccess, so a key that may be
// read but not written is found too. A key that refuses these rights counts as missing.
bool TRegistry::KeyExists(const UnicodeString& Key) {
  UnicodeString s;
  bool relative = SplitPath(Key, s);
  HKEY tmp = nullptr;
  if (RegOpenKeyExW(BaseKey(relative), s.c_str(), 0,
                    STANDARD_RIGHTS_READ | KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS,
                    &tmp) != ERROR_SUCCESS)
    return false;
  RegCloseKey(tmp);
  return true;
}

// Value is reset first, so a failed call leaves zeros in the counts. The name lengths are in
// characters without the terminator, MaxDataLen is in bytes.
bool TRegistry::GetKeyInfo(TRegKeyInfo& Value) {
  Value = TRegKeyInfo();
  DWORD subKeys = 0, maxSubKeyLen = 0, values = 0, maxValueLen = 0, maxData = 0;
  if (!FCurrentKey ||
      RegQueryInfoKeyW(FCurrentKey, nullptr, nullptr, nullptr, &subKeys, &maxSubKeyLen, nullptr,
                       &values, &maxValueLen, &maxData, nullptr,
                       &Value.FileTime) != ERROR_SUCCESS)
    return false;
  Value.NumSubKeys = static_cast<Integer>(subKeys);
  Value.MaxSubKeyLen = static_cast<Integer>(maxSubKeyLen);
  Value.NumValues = static_cast<Integer>(values);
  Value.MaxValueLen = static_cast<Integer>(maxValueLen);
  Value.MaxDataLen = static_cast<Integer>(maxData);
  return true;
}

bool TRegistry::HasSubKeys() {
  TRegKeyInfo info;
  return GetKeyInfo(info) && info.NumSubKeys > 0;
}

void TRegistry::GetKeyNames(TStrings* Strings) {
  Strings->BeginUpdate();
  Strings->Clear();
  if (FCurrentKey) {
    // Starting size for a name; the loop enlarges it on ERROR_MORE_DATA.
    std::wstring name(256, L'\0');
    for (DWORD i = 0;; ++i) {
      // The call overwrites len with the length of the name it returned, so the full buffer size
      // has to be set again for each index.
      DWORD len = static_cast<DWORD>(name.size());
      LONG r = RegEnumKeyExW(FCurrentKey, i, name.data(), &len, nullptr, nullptr, nullptr,
                             nullptr);
      if (r == ERROR_MORE_DATA) {
        name.resize(name.size() * 4);
        // Undoes the loop's ++i so that the same subkey is asked for again with the larger buffer.
        // At index 0 the unsigned counter wraps around and comes back to 0.
        --i;
        continue;
      }
      if (r != ERROR_SUCCESS) break;
      Strings->Add(name.substr(0, len));
    }
  }
  Strings->EndUpdate();
}

void TRegistry::GetValueNames(TStrings* Strings) {
  Strings->BeginUpdate();
  Strings->Clear();
  if (FCurrentKey) {
    std::wstring name(16384, L'\0');  // the longest value name the registry allows
    for (DWORD i = 0;; ++i) {
      DWORD len = static_cast<DWORD>(name.size());
      LONG r =
          RegEnumValueW(FCurrentKey, i, name.data(), &len, nullptr, nullptr, nullptr, nullptr);
      // ERROR_NO_MORE_ITEMS is the normal end; another error ends the list early with the names
      // found so far.
      if (r != ERROR_SUCCESS) break;
      Strings->Add(name.substr(0, len));
    }
  }
  Strings->EndUpdate();
}

// Asks for type and size without a data buffer, so nothing is copied. An empty name means the
// key's default value. ValueExists, GetDataSize and GetDataType are built on this and answer
// false, -1 and rdUnknown when no key is open.
bool TRegistry::GetDataInfo(const UnicodeString& ValueName, TRegDataInfo& Value) {
  Value = TRegDataInfo();
  DWORD type = 0, size = 0;
  if (!FCurrentKey ||
      RegQueryValueExW(FCurrentKey, ValueName.c_str(), nullptr, &type, nullptr, &size) !=
          ERROR_SUCCESS)
    return false;
  Value.RegData = DataTypeOf(type);
  Value.DataSize = static_cast<Integer>(size);
  return true;
}

Integer TRegistry::GetDataSize(const UnicodeString& ValueName) {
  TRegDataInfo info;
  return GetDataInfo(ValueName, info) ? info.DataSize : -1;
}

TRegDataType TRegistry::GetDataType(const UnicodeString& ValueName) {
  TRegDataInfo info;
  return GetDataInfo(ValueName, info) ? info.RegData : rdUnknown;
}

bool TRegistry::ValueExists(const UnicodeString& Name) {
  TRegDataInfo info;
  return GetDataInfo(Name, info);
}

bool TRegistry::DeleteValue(const UnicodeString& Name) {
  return FCurrentKey && RegDeleteValueW(FCurrentKey, Name.c_str()) == ERROR_SUCCESS;
}

// Reads in two steps, first the size and then the bytes. The value can change between the two
// calls, so Type is filled again with the data and the result is cut to the number of bytes
// delivered.
std::vector<Byte> TRegistry::GetData(const UnicodeString& Name, DWORD& Type) {
  if (!FCurrentKey) GetDataError(Name);
  DWORD size = 0;
  if (RegQueryValueExW(FCurrentKey, Name.c_str(), nullptr, &Type, nullptr, &size) !=
      ERROR_SUCCESS)
    GetDataError(Name);
  std::vector<Byte> data;
  // The number of attempts is limited so that a value that keeps growing cannot hold the caller
  // here forever; after the last one GetDataError is raised.
  for (int attempt = 0; attempt < 8; ++attempt) {
    data.resize(size);
    DWORD got = size;
    LONG r = RegQueryValueExW(FCurrentKey, Name.c_str(), nullptr, &Type,
                              data.empty() ? nullptr : data.data(), &got);
    if (r == ERROR_SUCCESS) {
      data.resize(got);
      return data;
    }
    // Another writer made the value larger in between: ask again.
    if (r != ERROR_MORE_DATA) break;
    // Takes the size the call reported, or a guess when it reported nothing larger: from 10 bytes,
    // a reported 24 gives 24, otherwise 10 * 2 + 16 = 36.
    size = got > size ? got : size * 2 + 16;
  }
  GetDataError(Name);
}

// Size is in bytes, including the terminator for text. An existing value is overwritten along with
// its type, so writing an integer over a string changes the value to REG_DWORD.
void TRegistry::PutData(const UnicodeString& Name, const void* Buffer, DWORD Size, DWORD Type) {
  if (!FCurrentKey || RegSetValueExW(FCurrentKey, Name.c_str(), 0, Type,
                                     static_cast<const BYTE*>(Buffer), Size) != ERROR_SUCCESS)
    SetDataError(Name);
}

// The GetDataInfo call is there to tell a missing value from an unreadable one: the first answers
// "", the second raises in GetData. The type is checked on what GetData actually read.
UnicodeString TRegistry::ReadString(const UnicodeString& Name) {
  TRegDataInfo info;
  if (!GetDataInfo(Name, info)) return UnicodeString();
  DWORD type = 0;
  std::vector<Byte> data = GetData(Name, type);
  if (type != REG_SZ && type != REG_EXPAND_SZ) ReadError(Name);
  return TextOf(data);
}

UnicodeString TRegistry::ReadExpandString(const UnicodeString& Name) { return ReadString(Name); }

// Both type and size are checked before the copy, so a REG_DWORD with a wrong length raises
// instead of being read past its end.
Integer TRegistry::ReadInteger(const UnicodeString& Name) {
  DWORD type = 0;
  std::vector<Byte> data = GetData(Name, type);
  if (type != REG_DWORD || data.size() != sizeof(DWORD)) ReadError(Name);
  Integer v;
  std::memcpy(&v, data.data(), sizeof v);
  return v;
}

bool TRegistry::ReadBool(const UnicodeString& Name) { return ReadInteger(Name) != 0; }

// A double is stored as its raw 8 bytes, so binary data of any other length raises. The date and
// time readers use this as well.
double TRegistry::ReadFloat(const UnicodeString& Name) {
  DWORD type = 0;
  std::vector<Byte> data = GetData(Name, type);
  if (type != REG_BINARY || data.size() != sizeof(double)) ReadError(Name);
  double v;
  std::memcpy(&v, data.data(), sizeof v);
  return v;
}

TDateTime TRegistry::ReadDateTime(const UnicodeString& Name) { return ReadFloat(Name); }
TDateTime TRegistry::ReadDate(const UnicodeString& Name) { return ReadFloat(Name); }
TDateTime TRegistry::ReadTime(const UnicodeString& Name) { return ReadFloat(Name); }

// Strings and integers raise here; the size is compared with BufSize before anything is copied, so
// Buffer is either filled with the whole value or left alone.
Integer TRegistry::ReadBinaryData(const UnicodeString& Name, void* Buffer, Integer BufSize) {
  TRegDataInfo info;
  if (!GetDataInfo(Name, info)) return 0;
  if (info.RegData != rdBinary && info.RegData != rdUnknown) ReadError(Name);
  DWORD type = 0;
  std::vector<Byte> data = GetData(Name, type);
  if (BufSize < 0 || data.size() > static_cast<size_t>(BufSize))
    throw ERegistryException(L"Der Puffer ist zu klein für die Daten von " + Q(Name));
  if (!data.empty()) std::memcpy(Buffer, data.data(), data.size());
  return static_cast<Integer>(data.size());
}

// The byte count includes the terminating null, as the registry expects for text: "ab" is written
// as 3 characters, 6 bytes.
void TRegistry::WriteString(const UnicodeString& Name, const UnicodeString& Value) {
  PutData(Name, Value.c_str(), static_cast<DWORD>((Value.size() + 1) * sizeof(wchar_t)), REG_SZ);
}

void TRegistry::WriteExpandString(const UnicodeString& Name, const UnicodeString& Value) {
  PutData(Name, Value.c_str(), static_cast<DWORD>((Value.size() + 1) * sizeof(wchar_t)),
          REG_EXPAND_SZ);
}

void TRegistry::WriteInteger(const UnicodeString& Name, Integer Value) {
  PutData(Name, &Value, sizeof Value, REG_DWORD);
}

void TRegistry::WriteBool(const UnicodeString& Name, bool Value) {
  WriteInteger(Name, Value ? 1 : 0);
}

void TRegistry::WriteFloat(const UnicodeString& Name, double Value) {
  PutData(Name, &Value, sizeof Value, REG_BINARY);
}

void TRegistry::WriteDateTime(const UnicodeString& Name, TDateTime Value) {
  WriteFloat(Name, Value);
}
void TRegistry::WriteDate(const UnicodeString& Name, TDateTime Value) { WriteFloat(Name, Value); }
void TRegistry::WriteTime(const UnicodeString& Name, TDateTime Value) { WriteFloat(Name, Value); }

void TRegistry::WriteBinaryData(const UnicodeString& Name, const void* Buffer, Integer BufSize) {
  // Checked before the cast, which would turn -1 into a size of about 4 GB.
  if (BufSize < 0) SetDataError(Name);
  PutData(Name, Buffer, static_cast<DWORD>(BufSize), REG_BINARY);
}

// --- TRegistryIniFile -------------------------------------------------------------

namespace {

// Closes the registry object's key when a store operation ends.
class KeyCloser {
 public:
  // Made after the key was opened successfully. The destructor also runs when a read throws, so
  // the next operation does not start with this section's key still open.
  explicit KeyCloser(TRegistry& reg) : reg_(reg) {}
  ~KeyCloser() { reg_.CloseKey(); }

 private:
  TRegistry& reg_;
};

// Removes backslashes at both ends and keeps inner ones: "\A\B\" gives "A\B", and a string made of
// backslashes alone gives "".
UnicodeString TrimSlashes(const UnicodeString& s) {
  size_t b = 0, e = s.size();
  while (b < e && s[b] == L'\\') ++b;
  while (e > b && s[e - 1] == L'\\') --e;
  return s.substr(b, e - b);
}

// Tells ReadDateValue which text parser to use; binary values are read the same way for all three.
enum { kDate, kDateTime, kTime };

}  // namespace

TRegistryIniFile::TRegistryIniFile(const UnicodeString& FileName, LongWord AAccess)
    : TCustomIniFile(FileName), FReg(AAccess) {
  FReg.SetRootKey(HKEY_CURRENT_USER);
}

TRegistryIniFile::~TRegistryIniFile() = default;

// The leading backslash makes TRegistry start at the root key whatever key is open. File name
// "Software\App\" with section "\Main" gives "\Software\App\Main"; an empty section gives the
// store's own key, which ReadSections relies on.
UnicodeString TRegistryIniFile::SectionPath(const UnicodeString& Section) const {
  UnicodeString key = TrimSlashes(FFileName);
  UnicodeString sec = TrimSlashes(Section);
  UnicodeString path = L"\\" + key;
  if (!sec.empty()) path += (key.empty() ? L"" : L"\\") + sec;
  return path;
}

bool TRegistryIniFile::OpenForRead(const UnicodeString& Section) {
  return FReg.OpenKeyReadOnly(SectionPath(Section));
}

// The path has a leading backslash in every case, so substr(1) is valid and merely keeps it out of
// the message.
void TRegistryIniFile::OpenForWrite(const UnicodeString& Section) {
  UnicodeString path = SectionPath(Section);
  if (!FReg.OpenKey(path, true)) CreateError(path.substr(1));
}

// The default covers a missing section or value. A binary value is neither and makes
// FReg.ReadString raise.
UnicodeString TRegistryIniFile::ReadString(const UnicodeString& Section,
                                           const UnicodeString& Ident,
                                           const UnicodeString& Default) {
  if (!OpenForRead(Section)) return Default;
  KeyCloser closer(FReg);
  TRegDataInfo info;
  if (!FReg.GetDataInfo(Ident, info)) return Default;
  // Integers are returned as decimal text, so a REG_DWORD of 42 reads as "42", as it would from an
  // INI file.
  if (info.RegData == rdInteger) return IntToStr(FReg.ReadInteger(Ident));
  return FReg.ReadString(Ident);
}

void TRegistryIniFile::WriteString(const UnicodeString& Section, const UnicodeString& Ident,
                                   const UnicodeString& Value) {
  OpenForWrite(Section);
  KeyCloser closer(FReg);
  FReg.WriteString(Ident, Value);
}

Integer TRegistryIniFile::ReadInteger(const UnicodeString& Section, const UnicodeString& Ident,
                                      Integer Default) {
  if (!OpenForRead(Section)) return Default;
  KeyCloser closer(FReg);
  TRegDataInfo info;
  if (!FReg.GetDataInfo(Ident, info)) return Default;
  // Text that is not a number gives the default, while a binary value raises in FReg.ReadInteger.
  if (info.RegData == rdString || info.RegData == rdExpandString)
    return StrToIntDef(FReg.ReadString(Ident), Default);
  return FReg.ReadInteger(Ident);
}

void TRegistryIniFile::WriteInteger(const UnicodeString& Section, const UnicodeString& Ident,
                                    Integer Value) {
  OpenForWrite(Section);
  KeyCloser closer(FReg);
  FReg.WriteInteger(Ident, Value);
}

void TRegistryIniFile::WriteBool(const UnicodeString& Section, const UnicodeString& Ident,
                                 bool Value) {
  WriteInteger(Section, Ident, Value ? 1 : 0);
}

// Text is parsed and falls back to the default when it is no number; other types go to
// FReg.ReadFloat, which raises for a REG_DWORD.
double TRegistryIniFile::ReadFloat(const UnicodeString& Section, const UnicodeString& Ident,
                                   double Default) {
  if (!OpenForRead(Section)) return Default;
  KeyCloser closer(FReg);
  TRegDataInfo info;
  if (!FReg.GetDataInfo(Ident, info)) return Default;
  if (info.RegData == rdString || info.RegData == rdExpandString) {
    double v;
    return TryStrToFloat(FReg.ReadString(Ident), v) ? v : Default;
  }
  return FReg.ReadFloat(Ident);
}

void TRegistryIniFile::WriteFloat(const UnicodeString& Section, const UnicodeString& Ident,
                                  double Value) {
  OpenForWrite(Section);
  KeyCloser closer(FReg);
  FReg.WriteFloat(Ident, Value);
}

// Shared by the three date readers. The store writes dates as 8-byte binary values; text is
// accepted as well and parsed according to kind.
TDateTime TRegistryIniFile::ReadDateValue(const UnicodeString& Section,
                                          const UnicodeString& Ident, TDateTime Default,
                                          int kind) {
  if (!OpenForRead(Section)) return Default;
  KeyCloser closer(FReg);
  TRegDataInfo info;
  if (!FReg.GetDataInfo(Ident, info)) return Default;
  if (info.RegData == rdString || info.RegData == rdExpandString) {
    UnicodeString s = FReg.ReadString(Ident);
    TDateTime v;
    bool ok = kind == kDate ? TryStrToDate(s, v)
                            : kind == kTime ? TryStrToTime(s, v) : TryStrToDateTime(s, v);
    return ok ? v : Default;
  }
  return FReg.ReadDateTime(Ident);
}

TDateTime TRegistryIniFile::ReadDate(const UnicodeString& Section, const UnicodeString& Ident,
                                     TDateTime Default) {
  return ReadDateValue(Section, Ident, Default, kDate);
}
TDateTime TRegistryIniFile::ReadDateTime(const UnicodeString& Section,
                                         const UnicodeString& Ident, TDateTime Default) {
  return ReadDateValue(Section, Ident, Default, kDateTime);
}
TDateTime TRegistryIniFile::ReadTime(const UnicodeString& Section, const UnicodeString& Ident,
                                     TDateTime Default) {
  return ReadDateValue(Section, Ident, Default, kTime);
}

// Dates are written as the underlying floating-point number, which ReadDateValue reads back
// without going through text, so the locale plays no part.
void TRegistryIniFile::WriteDate(const UnicodeString& Section, const UnicodeString& Ident,
                                 TDateTime Value) {
  WriteFloat(Section, Ident, Value);
}
void TRegistryIniFile::WriteDateTime(const UnicodeString& Section, const UnicodeString& Ident,
                                     TDateTime Value) {
  WriteFloat(Section, Ident, Value);
}
void TRegistryIniFile::WriteTime(const UnicodeString& Section, const UnicodeString& Ident,
                                 TDateTime Value) {
  WriteFloat(Section, Ident, Value);
}

void TRegistryIniFile::ReadSection(const UnicodeString& Section, TStrings* Strings) {
  Strings->Clear();
  if (!OpenForRead(Section)) return;
  KeyCloser closer(FReg);
  FReg.GetValueNames(Strings);
}

// Sections are the subkeys of the store's key, so that key is opened by passing an empty section.
void TRegistryIniFile::ReadSections(TStrings* Strings) {
  Strings->Clear();
  if (!OpenForRead(UnicodeString())) return;
  KeyCloser closer(FReg);
  FReg.GetKeyNames(Strings);
}

void TRegistryIniFile::ReadSectionValues(const UnicodeString& Section, TStrings* Strings) {
  Strings->Clear();
  if (!OpenForRead(Section)) return;
  KeyCloser closer(FReg);
  // The names go into a list of their own first, so the values can then be looked up one by one by
  // name.
  TStringList names;
  FReg.GetValueNames(&names);
  Strings->BeginUpdate();
  for (Integer i = 0; i < names.GetCount(); ++i) {
    UnicodeString n = names.Get(i);
    // The type is checked before reading, so neither reader meets a type it would raise on. A
    // value deleted since the listing gives rdUnknown and is skipped.
    switch (FReg.GetDataType(n)) {
      case rdString:
      case rdExpandString:
        Strings->Add(n + L"=" + FReg.ReadString(n));
        break;
      case rdInteger:
        Strings->Add(n + L"=" + IntToStr(FReg.ReadInteger(n)));
        break;
      default:  // binary values have no text form
        break;
    }
  }
  Strings->EndUpdate();
}

void TRegistryIniFile::EraseSection(const UnicodeString& Section) {
  // An empty section name would be the store's own key.
  if (TrimSlashes(Section).empty()) return;
  // GetRegIniFile hands FReg to callers, who may have left a key open; it is closed before the
  // tree that may contain it is deleted.
  FReg.CloseKey();
  FReg.DeleteKey(SectionPath(Section));
}

// Opened without creating, so removing an entry from a missing section leaves no empty key behind.
// OpenKey is used because deleting needs more than the read rights of OpenForRead.
void TRegistryIniFile::DeleteKey(const UnicodeString& Section, const UnicodeString& Ident) {
  if (!FReg.OpenKey(SectionPath(Section), false)) return;
  KeyCloser closer(FReg);
  FReg.DeleteValue(Ident);
}
