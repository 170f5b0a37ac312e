// The Windows registry: TRegistry over one open key at a time, and
// TRegistryIniFile, which stores an INI-style store under a key of the
// current user's registry.
#pragma once

#include "vcl/Classes.h"
#include "vcl/IniFiles.h"

enum TRegDataType { rdUnknown, rdString, rdExpandString, rdInteger, rdBinary };

struct TRegDataInfo {
  TRegDataType RegData = rdUnknown;
  Integer DataSize = 0;
};

struct TRegKeyInfo {
  Integer NumSubKeys = 0;
  Integer MaxSubKeyLen = 0;
  Integer NumValues = 0;
  Integer MaxValueLen = 0;
  Integer MaxDataLen = 0;
  FILETIME FileTime{};
};

// Key paths are relative to the open key, or to the root key when none is
// open or the path starts with "\". Reads of values that are missing or of
// another type raise ERegistryException naming the value, except ReadString,
// which answers "" for a missing value. Opening reports failure by its
// result.
class TRegistry : public TObject {
 public:
  TRegistry();  // KEY_ALL_ACCESS
  explicit TRegistry(LongWord AAccess);
  ~TRegistry() override;
  TRegistry(const TRegistry&) = delete;
  TRegistry& operator=(const TRegistry&) = delete;

  HKEY GetRootKey() const { return FRootKey; }
  // Closes the open key.
  void SetRootKey(HKEY Value);
  LongWord GetAccess() const { return FAccess; }
  void SetAccess(LongWord Value) { FAccess = Value; }
  HKEY GetCurrentKey() const { return FCurrentKey; }
  const UnicodeString& GetCurrentPath() const { return FCurrentPath; }
  // Without lazy writing, closing a key flushes it to disk.
  bool GetLazyWrite() const { return FLazyWrite; }
  void SetLazyWrite(bool Value) { FLazyWrite = Value; }

  // Opens Key with Access; creates it (and missing parents) when CanCreate.
  bool OpenKey(const UnicodeString& Key, bool CanCreate);
  // Opens Key for reading only, whatever Access says.
  bool OpenKeyReadOnly(const UnicodeString& Key);
  void CloseKey();
  // Creates Key without opening it; raises ERegistryException on failure.
  bool CreateKey(const UnicodeString& Key);
  // Deletes Key with everything below it.
  bool DeleteKey(const UnicodeString& Key);
  bool KeyExists(const UnicodeString& Key);
  bool HasSubKeys();
  bool GetKeyInfo(TRegKeyInfo& Value);
  void GetKeyNames(TStrings* Strings);

  bool ValueExists(const UnicodeString& Name);
  bool DeleteValue(const UnicodeString& Name);
  void GetValueNames(TStrings* Strings);
  // False (and rdUnknown, size 0) when the value does not exist.
  bool GetDataInfo(const UnicodeString& ValueName, TRegDataInfo& Value);
  // -1 when the value does not exist.
  Integer GetDataSize(const UnicodeString& ValueName);
  TRegDataType GetDataType(const UnicodeString& ValueName);

  UnicodeString ReadString(const UnicodeString& Name);        // REG_SZ or REG_EXPAND_SZ
  UnicodeString ReadExpandString(const UnicodeString& Name);  // unexpanded
  Integer ReadInteger(const UnicodeString& Name);             // REG_DWORD
  bool ReadBool(const UnicodeString& Name);                   // REG_DWORD, non-zero
  double ReadFloat(const UnicodeString& Name);                // 8 bytes REG_BINARY
  TDateTime ReadDateTime(const UnicodeString& Name);          // 8 bytes REG_BINARY
  TDateTime ReadDate(const UnicodeString& Name);
  TDateTime ReadTime(const UnicodeString& Name);
  // Copies the value (REG_BINARY or of unknown type) into Buffer and answers
  // its size; 0 for a missing value. A value larger than BufSize raises.
  Integer ReadBinaryData(const UnicodeString& Name, void* Buffer, Integer BufSize);

  void WriteString(const UnicodeString& Name, const UnicodeString& Value);
  void WriteExpandString(const UnicodeString& Name, const UnicodeString& Value);
  void WriteInteger(const UnicodeString& Name, Integer Value);
  void WriteBool(const UnicodeString& Name, bool Value);
  void WriteFloat(const UnicodeString& Name, double Value);
  void WriteDateTime(const UnicodeString& Name, TDateTime Value);
  void WriteDate(const UnicodeString& Name, TDateTime Value);
  void WriteTime(const UnicodeString& Name, TDateTime Value);
  void WriteBinaryData(const UnicodeString& Name, const void* Buffer, Integer BufSize);

 private:
  HKEY BaseKey(bool relative) const;
  void ChangeKey(HKEY Value, const UnicodeString& Path);
  bool OpenWith(const UnicodeString& Key, bool CanCreate, LongWord Access);
  void PutData(const UnicodeString& Name, const void* Buffer, DWORD Size, DWORD Type);
  // Reads exactly the value's bytes; raises when it is missing.
  std::vector<Byte> GetData(const UnicodeString& Name, DWORD& Type);

  HKEY FRootKey = HKEY_CURRENT_USER;
  HKEY FCurrentKey = nullptr;
  UnicodeString FCurrentPath;
  LongWord FAccess = KEY_ALL_ACCESS;
  bool FLazyWrite = true;
};

// An INI-style store in HKEY_CURRENT_USER\<FileName>: each section is a
// subkey, integers and booleans are REG_DWORD values, strings REG_SZ, floats
// and dates 8-byte binary values. Reads of a missing key or value give the
// default (integers stored as text are read too); writes create what is
// missing. UpdateFile has nothing to do.
class TRegistryIniFile : public TCustomIniFile {
 public:
  explicit TRegistryIniFile(const UnicodeString& FileName, LongWord AAccess = KEY_ALL_ACCESS);
  ~TRegistryIniFile() override;

  TRegistry* GetRegIniFile() { return &FReg; }

  UnicodeString ReadString(const UnicodeString& Section, const UnicodeString& Ident,
                           const UnicodeString& Default) override;
  void WriteString(const UnicodeString& Section, const UnicodeString& Ident,
                   const UnicodeString& Value) override;
  Integer ReadInteger(const UnicodeString& Section, const UnicodeString& Ident,
                      Integer Default) override;
  void WriteInteger(const UnicodeString& Section, const UnicodeString& Ident,
                    Integer Value) override;
  void WriteBool(const UnicodeString& Section, const UnicodeString& Ident, bool Value) override;
  double ReadFloat(const UnicodeString& Section, const UnicodeString& Ident,
                   double Default) override;
  void WriteFloat(const UnicodeString& Section, const UnicodeString& Ident,
                  double Value) override;
  TDateTime ReadDate(const UnicodeString& Section, const UnicodeString& Ident,
                     TDateTime Default) override;
  TDateTime ReadDateTime(const UnicodeString& Section, const UnicodeString& Ident,
                         TDateTime Default) override;
  TDateTime ReadTime(const UnicodeString& Section, const UnicodeString& Ident,
                     TDateTime Default) override;
  void WriteDate(const UnicodeString& Section, const UnicodeString& Ident,
                 TDateTime Value) override;
  void WriteDateTime(const UnicodeString& Section, const UnicodeString& Ident,
                     TDateTime Value) override;
  void WriteTime(const UnicodeString& Section, const UnicodeString& Ident,
                 TDateTime Value) override;

  void ReadSection(const UnicodeString& Section, TStrings* Strings) override;
  void ReadSections(TStrings* Strings) override;
  void ReadSectionValues(const UnicodeString& Section, TStrings* Strings) override;
  void EraseSection(const UnicodeString& Section) override;
  void DeleteKey(const UnicodeString& Section, const UnicodeString& Ident) override;
  void UpdateFile() override {}

 private:
  // The absolute path of a section below the store's key.
  UnicodeString SectionPath(const UnicodeString& Section) const;
  bool OpenForRead(const UnicodeString& Section);
  void OpenForWrite(const UnicodeString& Section);
  TDateTime ReadDateValue(const UnicodeString& Section, const UnicodeString& Ident,
                          TDateTime Default, int kind);

  TRegistry FReg;
};
