// The registry classes on the real registry, under a scratch key of the
// current user that each test removes again.
#include <gtest/gtest.h>

#include <cstring>

#include "vcl/DateUtils.h"
#include "vcl/Registry.h"

namespace {

using V = std::vector<UnicodeString>;

// Copies the list into a plain vector, so that a whole list is compared in one EXPECT_EQ and a
// failure prints both sides.
std::vector<UnicodeString> Lines(TStrings& s) {
  std::vector<UnicodeString> r;
  for (Integer i = 0; i < s.GetCount(); ++i) r.push_back(s.Get(i));
  return r;
}

// Returns the text of the ERegistryException that f raises. If f raises nothing, the marker text
// comes back, which no expected message equals, so a missing exception fails the comparison.
// Exceptions of another kind pass through to the test.
UnicodeString MessageOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const ERegistryException& e) {
    return e.Message;
  }
  return L"(no ERegistryException)";
}

// Asks Windows directly for the stored type, past TRegistry, so that a matching mistake in its
// writing and reading cannot hide. The null data and size pointers request the type alone. A
// missing key or value gives 0, which is also REG_NONE, so compare the result only with other
// types.
DWORD RawType(const UnicodeString& key, const UnicodeString& value) {
  HKEY k;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return 0;
  DWORD type = 0;
  LONG r = RegQueryValueExW(k, value.c_str(), nullptr, &type, nullptr, nullptr);
  RegCloseKey(k);
  return r == ERROR_SUCCESS ? type : 0;
}

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running side by side apart. The tick count is coarse and
    // may repeat between two quick tests, which is why TearDown has to remove the tree each time.
    Key = L"Software\\PtVclTests\\Run" + std::to_wstring(GetCurrentProcessId()) + L"_" +
          std::to_wstring(GetTickCount());
  }
  void TearDown() override {
    // Removes the key itself along with all below it. The result is ignored because a test may
    // never have created the key.
    RegDeleteTreeW(HKEY_CURRENT_USER, Key.c_str());
    // RegDeleteKeyW refuses a key that has subkeys, so the shared parent stays while another
    // process still has its own Run key there.
    RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\PtVclTests");  // only when empty
  }
  // Checks through the Windows API, independent of the KeyExists under test.
  bool RawKeyExists(const UnicodeString& k) {
    HKEY h;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, k.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS)
      return false;
    RegCloseKey(h);
    return true;
  }
  // Path below HKEY_CURRENT_USER without a leading backslash; tests put one in front when they
  // need an absolute path while a key is open.
  UnicodeString Key;
};

}  // namespace

TEST_F(RegistryTest, ValuesRoundTripWithTheirTypes) {
  const Byte blob[] = {0, 1, 2, 0xFE, 0xFF};
  TDateTime when = EncodeDateTime(2024, 3, 5, 14, 7, 9, 45);
  {
    // The writer ends with this block, so the checks below read through a second object that
    // shares no state with it.
    TRegistry reg;
    EXPECT_EQ(reg.GetRootKey(), HKEY_CURRENT_USER);
    ASSERT_TRUE(reg.OpenKey(Key, true));
    reg.WriteString(L"Name", L"Grüße");
    reg.WriteString(L"Empty", L"");
    reg.WriteExpandString(L"Path", L"%TEMP%\\x");
    // A negative number goes into an unsigned REG_DWORD, as 0xFFFFFFFB, and must come back signed.
    reg.WriteInteger(L"Count", -5);
    reg.WriteBool(L"Flag", true);
    // 0.1 has no exact binary form. The exact comparison below can hold because the value is
    // stored as the 8 raw bytes of the double, not as text.
    reg.WriteFloat(L"Ratio", 0.1);
    reg.WriteDateTime(L"When", when);
    reg.WriteBinaryData(L"Blob", blob, sizeof blob);
  }
  TRegistry reg(KEY_READ);
  ASSERT_TRUE(reg.OpenKey(Key, false));
  EXPECT_EQ(reg.ReadString(L"Name"), L"Grüße");
  EXPECT_EQ(reg.ReadString(L"Empty"), L"");
  // Both string readers return the variable unexpanded; %TEMP% is not replaced by a folder.
  EXPECT_EQ(reg.ReadExpandString(L"Path"), L"%TEMP%\\x");
  EXPECT_EQ(reg.ReadString(L"Path"), L"%TEMP%\\x");
  EXPECT_EQ(reg.ReadInteger(L"Count"), -5);
  EXPECT_TRUE(reg.ReadBool(L"Flag"));
  EXPECT_EQ(reg.ReadFloat(L"Ratio"), 0.1);
  EXPECT_EQ(reg.ReadDateTime(L"When"), when);
  Byte buf[16] = {};
  // The result is the number of bytes stored, 5, not the 16 the buffer could take.
  EXPECT_EQ(reg.ReadBinaryData(L"Blob", buf, sizeof buf), 5);
  EXPECT_EQ(std::memcmp(buf, blob, sizeof blob), 0);

  // Sizes are in bytes and include the terminating null of strings: "Grüße" is (5 + 1) * 2 = 12,
  // "%TEMP%\x" is (8 + 1) * 2 = 18. The size -1 marks a missing value, so Size >= 0 doubles as the
  // expected answer of GetDataInfo and ValueExists.
  struct TypeCase {
    const wchar_t* Name;
    TRegDataType Type;
    Integer Size;
  } types[] = {{L"Name", rdString, 12},      {L"Path", rdExpandString, 18},
               {L"Count", rdInteger, 4},     {L"Ratio", rdBinary, 8},
               {L"Blob", rdBinary, 5},       {L"Missing", rdUnknown, -1}};
  for (const auto& t : types) {
    SCOPED_TRACE(WideToUtf8(t.Name));
    EXPECT_EQ(reg.GetDataType(t.Name), t.Type);
    EXPECT_EQ(reg.GetDataSize(t.Name), t.Size);
    TRegDataInfo info;
    EXPECT_EQ(reg.GetDataInfo(t.Name, info), t.Size >= 0);
    EXPECT_EQ(reg.ValueExists(t.Name), t.Size >= 0);
  }
  EXPECT_EQ(RawType(Key, L"Count"), static_cast<DWORD>(REG_DWORD));
  EXPECT_EQ(RawType(Key, L"Name"), static_cast<DWORD>(REG_SZ));
}

TEST_F(RegistryTest, MissingAndMistypedValuesRaiseNamingTheValue) {
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey(Key, true));
  reg.WriteString(L"Text", L"12");
  reg.WriteInteger(L"Number", 12);
  // Ten bytes are more than the 4-byte buffer below holds and also differ from the 8 bytes of a
  // double, which serves both blob cases in the table.
  reg.WriteBinaryData(L"Blob", "abcdefghij", 10);

  // A missing string is empty, a missing blob has no bytes.
  EXPECT_EQ(reg.ReadString(L"Nope"), L"");
  char small[4];
  EXPECT_EQ(reg.ReadBinaryData(L"Nope", small, sizeof small), 0);

  // The reads are stored as functions and run in the loop below, so the key must stay open until
  // then. In "string as blob" the text "12" takes 6 bytes and would not fit into small either, yet
  // the wrong type is what gets reported.
  struct Case {
    const char* What;
    std::function<void()> Read;
    const wchar_t* Message;
  } cases[] = {
      {"missing integer", [&] { reg.ReadInteger(L"Nope"); },
       L"Daten für 'Nope' konnten nicht gelesen werden"},
      {"missing bool", [&] { reg.ReadBool(L"Nope"); },
       L"Daten für 'Nope' konnten nicht gelesen werden"},
      {"missing float", [&] { reg.ReadFloat(L"Nope"); },
       L"Daten für 'Nope' konnten nicht gelesen werden"},
      {"string as integer", [&] { reg.ReadInteger(L"Text"); },
       L"Ungültiger Datentyp für 'Text'"},
      {"integer as string", [&] { reg.ReadString(L"Number"); },
       L"Ungültiger Datentyp für 'Number'"},
      {"integer as float", [&] { reg.ReadFloat(L"Number"); },
       L"Ungültiger Datentyp für 'Number'"},
      {"blob as date", [&] { reg.ReadDateTime(L"Blob"); }, L"Ungültiger Datentyp für 'Blob'"},
      {"string as blob", [&] { reg.ReadBinaryData(L"Text", small, sizeof small); },
       L"Ungültiger Datentyp für 'Text'"},
      {"blob too large", [&] { reg.ReadBinaryData(L"Blob", small, sizeof small); },
       L"Der Puffer ist zu klein für die Daten von 'Blob'"},
  };
  for (const auto& c : cases) EXPECT_EQ(MessageOf(c.Read), c.Message) << c.What;

  // Without an open key every read and write fails cleanly.
  reg.CloseKey();
  EXPECT_FALSE(reg.ValueExists(L"Text"));
  EXPECT_EQ(reg.ReadString(L"Text"), L"");
  // The difference between the readers holds without a key too: a string read answers empty, an
  // integer read raises.
  EXPECT_THROW(reg.ReadInteger(L"Number"), ERegistryException);
  EXPECT_THROW(reg.WriteString(L"Text", L"x"), ERegistryException);
}

TEST_F(RegistryTest, OpeningCreatingAndPaths) {
  TRegistry reg;
  EXPECT_FALSE(reg.KeyExists(Key));
  // Without the create flag a failed open must leave no key behind, neither open in the object nor
  // in the registry.
  EXPECT_FALSE(reg.OpenKey(Key, false));
  EXPECT_EQ(reg.GetCurrentKey(), nullptr);
  EXPECT_FALSE(reg.OpenKeyReadOnly(Key));
  EXPECT_FALSE(RawKeyExists(Key));

  ASSERT_TRUE(reg.OpenKey(Key, true));
  EXPECT_TRUE(RawKeyExists(Key));
  EXPECT_EQ(reg.GetCurrentPath(), Key);
  // Relative to the open key ...
  ASSERT_TRUE(reg.OpenKey(L"Child\\Grandchild", true));
  // A relative path is appended to the current one, and both missing levels are created in one
  // call.
  EXPECT_EQ(reg.GetCurrentPath(), Key + L"\\Child\\Grandchild");
  EXPECT_TRUE(RawKeyExists(Key + L"\\Child\\Grandchild"));
  // ... or from the root with a leading backslash.
  ASSERT_TRUE(reg.OpenKey(L"\\" + Key, false));
  // The leading backslash only selects the root; it is not part of the reported path.
  EXPECT_EQ(reg.GetCurrentPath(), Key);
  EXPECT_TRUE(reg.KeyExists(L"Child"));
  EXPECT_TRUE(reg.KeyExists(L"\\" + Key + L"\\Child"));
  EXPECT_FALSE(reg.KeyExists(L"Other"));
  EXPECT_TRUE(reg.CreateKey(L"Other"));
  EXPECT_TRUE(reg.KeyExists(L"Other"));
  EXPECT_EQ(reg.GetCurrentPath(), Key);  // CreateKey does not open it
  EXPECT_TRUE(reg.HasSubKeys());

  TStringList names;
  reg.GetKeyNames(&names);
  // Sorted because the registry promises no order when it lists keys.
  names.Sort();
  EXPECT_EQ(Lines(names), (V{L"Child", L"Other"}));

  reg.CloseKey();
  EXPECT_EQ(reg.GetCurrentKey(), nullptr);
  EXPECT_EQ(reg.GetCurrentPath(), L"");
}

TEST_F(RegistryTest, ReadOnlyKeysRefuseWrites) {
  {
    // The key has to be created by a writing object first, since OpenKeyReadOnly does not create a
    // missing one.
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(Key, true));
    reg.WriteInteger(L"v", 1);
  }
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKeyReadOnly(Key));
  EXPECT_EQ(reg.ReadInteger(L"v"), 1);
  EXPECT_EQ(MessageOf([&] { reg.WriteInteger(L"v", 2); }),
            L"Daten für 'v' konnten nicht geschrieben werden");
  // Opening read-only limits that one key handle; the access set for the object stays as it was.
  EXPECT_EQ(reg.GetAccess(), static_cast<LongWord>(KEY_ALL_ACCESS));
}

TEST_F(RegistryTest, StartUpProbeWithReadAccessCreatesAMissingKey) {
  // A read-only registry object that may create the key: the key appears
  // empty, string reads answer "", the integer is read only when present.
  TRegistry reg(KEY_READ);
  reg.SetRootKey(HKEY_CURRENT_USER);
  // Creates both levels, Explorer and Advanced, although the object asks only for read access.
  ASSERT_TRUE(reg.OpenKey(Key + L"\\Explorer\\Advanced", true));
  EXPECT_EQ(reg.ReadString(L"DisplayName"), L"");
  EXPECT_EQ(reg.ReadString(L"DisplayVersion"), L"");
  EXPECT_FALSE(reg.ValueExists(L"EnableBalloonTips"));
  EXPECT_TRUE(RawKeyExists(Key + L"\\Explorer\\Advanced"));
}

TEST_F(RegistryTest, DeletingValuesAndWholeTrees) {
  TRegistry reg;
  // Three levels with a value at the bottom, so that deleting A later has to work through the
  // whole tree.
  ASSERT_TRUE(reg.OpenKey(Key + L"\\A\\B\\C", true));
  reg.WriteString(L"deep", L"x");
  // Moves back up with an absolute path, because DeleteKey and DeleteValue below take names
  // relative to the open key.
  ASSERT_TRUE(reg.OpenKey(L"\\" + Key, false));
  reg.WriteString(L"one", L"1");
  reg.WriteInteger(L"two", 2);
  TStringList names;
  reg.GetValueNames(&names);
  names.Sort();
  EXPECT_EQ(Lines(names), (V{L"one", L"two"}));
  EXPECT_TRUE(reg.DeleteValue(L"one"));
  EXPECT_FALSE(reg.DeleteValue(L"one"));
  EXPECT_FALSE(reg.ValueExists(L"one"));

  EXPECT_TRUE(reg.DeleteKey(L"A"));  // with everything below it
  EXPECT_FALSE(RawKeyExists(Key + L"\\A"));
  EXPECT_FALSE(reg.DeleteKey(L"A"));
  // An empty name never deletes the open key or the root.
  EXPECT_FALSE(reg.DeleteKey(L""));
  EXPECT_FALSE(reg.DeleteKey(L"\\"));
  EXPECT_TRUE(RawKeyExists(Key));
  // The open key is still usable and its values are untouched after the refused deletions.
  EXPECT_EQ(reg.ReadInteger(L"two"), 2);
}

TEST_F(RegistryTest, IniFileOverTheRegistry) {
  {
    // Each section is a subkey of Key, and each name in it is a value of that subkey.
    TRegistryIniFile ini(Key);
    ini.WriteInteger(L"Cols", L"Col0", 64);
    ini.WriteInteger(L"Cols", L"Col1", -1);
    ini.WriteString(L"Cols", L"Title", L"Breite");
    ini.WriteBool(L"Cols", L"Auto", true);
    ini.WriteFloat(L"Other", L"Ratio", 0.25);
    // The day number 45000 with .5 for noon; like 0.25 it is exact in binary, so it can be
    // compared without a tolerance.
    ini.WriteDateTime(L"Other", L"When", 45000.5);
    ini.UpdateFile();
  }
  EXPECT_EQ(RawType(Key + L"\\Cols", L"Col0"), static_cast<DWORD>(REG_DWORD));
  EXPECT_EQ(RawType(Key + L"\\Cols", L"Auto"), static_cast<DWORD>(REG_DWORD));
  EXPECT_EQ(RawType(Key + L"\\Cols", L"Title"), static_cast<DWORD>(REG_SZ));

  TRegistryIniFile ini(Key);
  EXPECT_EQ(ini.ReadInteger(L"Cols", L"Col0", 0), 64);
  EXPECT_EQ(ini.ReadInteger(L"Cols", L"Col1", 0), -1);
  // The default covers both a name missing from an existing section and, in the next check, a
  // missing section.
  EXPECT_EQ(ini.ReadInteger(L"Cols", L"Col2", 99), 99);
  EXPECT_EQ(ini.ReadInteger(L"Nowhere", L"Col0", 99), 99);
  EXPECT_TRUE(ini.ReadBool(L"Cols", L"Auto", false));
  EXPECT_EQ(ini.ReadString(L"Cols", L"Title", L""), L"Breite");
  // The INI class turns a stored integer into text, where TRegistry::ReadString raises for the
  // wrong type.
  EXPECT_EQ(ini.ReadString(L"Cols", L"Col0", L""), L"64");
  EXPECT_EQ(ini.ReadString(L"Cols", L"Missing", L"def"), L"def");
  EXPECT_EQ(ini.ReadFloat(L"Other", L"Ratio", 0), 0.25);
  EXPECT_EQ(ini.ReadDateTime(L"Other", L"When", 0), 45000.5);
  // Integers written as text by someone else are read too.
  ini.WriteString(L"Cols", L"Col3", L"17");
  // Text that is no number gives the default, 5, instead of an exception.
  ini.WriteString(L"Cols", L"Col4", L"wide");
  EXPECT_EQ(ini.ReadInteger(L"Cols", L"Col3", 0), 17);
  EXPECT_EQ(ini.ReadInteger(L"Cols", L"Col4", 5), 5);

  TStringList list;
  ini.ReadSections(&list);
  list.Sort();
  EXPECT_EQ(Lines(list), (V{L"Cols", L"Other"}));
  // The list still holds the section names; the read has to replace them, not append. Booleans
  // appear as the number they are stored as, hence Auto=1.
  ini.ReadSectionValues(L"Cols", &list);
  list.Sort();
  EXPECT_EQ(Lines(list), (V{L"Auto=1", L"Col0=64", L"Col1=-1", L"Col3=17", L"Col4=wide",
                            L"Title=Breite"}));
  EXPECT_TRUE(ini.ValueExists(L"Cols", L"Col0"));
  ini.DeleteKey(L"Cols", L"Col0");
  EXPECT_FALSE(ini.ValueExists(L"Cols", L"Col0"));
  ini.EraseSection(L"Other");
  EXPECT_FALSE(RawKeyExists(Key + L"\\Other"));
  ini.EraseSection(L"");
  EXPECT_TRUE(RawKeyExists(Key));
}

TEST_F(RegistryTest, IniFileOverAMissingKeyReadsDefaultsAndCreatesNothing) {
  TRegistryIniFile ini(Key + L"\\Store");
  EXPECT_EQ(ini.ReadInteger(L"S", L"Pos0", -1), -1);
  EXPECT_EQ(ini.ReadString(L"S", L"Name", L"@"), L"@");
  TStringList list;
  // A line left in the list shows that ReadSections empties it even when there is no key to read.
  list.Add(L"stale");
  ini.ReadSections(&list);
  EXPECT_EQ(list.GetCount(), 0);
  // Nothing was written, so even UpdateFile must not bring the key into being.
  ini.UpdateFile();
  EXPECT_FALSE(RawKeyExists(Key + L"\\Store"));
}
