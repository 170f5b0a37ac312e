// Style presets, colour arithmetic, Office theme detection from the
// registry and the theme-change notifier.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>

#include "../common/TestUtil.h"
#include "render/ZuvStyleIF.h"
#include "vcl/test_controls_util.h"
#include "vcl/Forms.h"

using namespace ZuvStyleIF;

TEST(StylePresets, OrdinalsAreFixed) {
  // Looks are stored and exchanged by ordinal.
  struct Case {
    int value, ordinal;
  };
  // The cases mix several enums, and equal names do not mean equal ordinals across them:
  // tsOffice2016Black is 23 while ot2016Black is 15, so a stored number only makes sense with its
  // own enum.
  const Case cases[] = {{tsOffice2003Blue, 0},     {tsOffice2003Classic, 3}, {tsWindowsXP, 6},
                        {tsCustom, 8},             {tsWindowsVista, 10},     {tsTerminal, 12},
                        {tsWindows8, 16},          {tsOffice2013White, 17},  {tsWindows10, 20},
                        {tsOffice2016Black, 23},   {ot2003Classic, 3},       {ot2007Blue, 4},
                        {ot2013Silver, 11},        {ot2016Black, 15},        {otUnknown, 16},
                        {ov2016, 4},               {xpGray, 3},              {msDark, 1}};
  for (const Case& c : cases) EXPECT_EQ(c.ordinal, c.value);
  // The count is one past tsOffice2016Black at 23, so a preset appended to the enum has to change
  // this number too.
  EXPECT_EQ(24, WYNStyleCount);
}

TEST(StyleColours, DarkenColorKeepsEveryChannelInRange) {
  struct Case {
    TColor color;
    int perc;
    TColor expected;
  };
  const Case cases[] = {
      {0x102030, 0, 0x102030},
      {0x102030, 100, 0x000000},
      {0x804020, 50, 0x402010},
      {0x804020, -50, 0xC06030},   // lightens by half
      {0xC0FF10, -50, 0xFFFF18},   // saturates at 255
      {0x804020, 150, 0x000000},   // darker than black stays black
      {0x000507, 50, 0x000204},    // 2.5 -> 2 and 3.5 -> 4: ties to even
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.expected, DarkenColor(c.color, c.perc)) << std::hex << c.color << " " << std::dec << c.perc;
    // ChangeColor must agree with DarkenColor on every case, including negative percentages and
    // those above 100.
    EXPECT_EQ(c.expected, ChangeColor(c.color, c.perc));
  }
  // System colours are resolved first.
  const TColor face = TColor(GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(DarkenColor(face, 20), DarkenColor(clBtnFace, 20));
}

TEST(StyleVersion, DetectsTheWindowsGeneration) {
  // Wine reports a system after Vista.
  EXPECT_TRUE(IsWinXP());
  // Both checks hold on the same system, so IsWinXP means XP or later and cannot be used to single
  // out XP.
  EXPECT_TRUE(IsVista());
  EXPECT_EQ(L"Segoe UI", GetMetroFont());
}

TEST(HandleList, AddsAndRemovesValues) {
  THandleList list;
  list.Add(7);
  list.Add(9);
  // Inserting at index 0 puts 5 ahead of the earlier values, giving 5, 7, 9. The later check of
  // index 0 relies on this order.
  list.Insert(0, 5);
  EXPECT_TRUE(list.HasValue(9));
  list.DeleteValue(42);  // absent: nothing
  EXPECT_EQ(3, list.GetCount());
  list.DeleteValue(7);
  EXPECT_FALSE(list.HasValue(7));
  EXPECT_EQ(5, list.GetInteger(0));
  list.SetInteger(1, 11);
  EXPECT_EQ(11, list.GetInteger(1));
}

// ---------------------------------------------------------------------------
namespace {

// Clean deletes exactly these version keys. A test that writes under another version must add it
// here, or its key outlives the test.
const wchar_t* const kVersions[] = {L"11.0", L"12.0", L"14.0", L"15.0", L"16.0"};

UnicodeString OfficeKey(const wchar_t* version) {
  return UnicodeString(L"Software\\Microsoft\\Office\\") + version;
}

// A substitute visual-styles library: reports an active theme with the given
// colour scheme, or lacks the functions it is told to lack.
struct FakeThemeLibrary {
  // The WINAPI functions below have no instance to read from, so the settings are static. They
  // persist from one test to the next until SetUp resets them.
  static inline std::wstring Scheme;
  static inline bool Active = true;
  static inline bool HasNameFunction = true;
  static inline bool Loads = true;
  static inline int Loaded = 0, Freed = 0;
  static BOOL WINAPI IsThemeActive() { return Active; }
  // All three output buffers are terminated, the unused two as empty strings. Only the colour name
  // is bounded by its size argument, and a longer scheme is cut to fit with its terminator.
  static HRESULT WINAPI GetCurrentThemeName(LPWSTR file, int, LPWSTR color, int colorSize, LPWSTR size, int) {
    file[0] = 0;
    size[0] = 0;
    lstrcpynW(color, Scheme.c_str(), colorSize);
    return S_OK;
  }
  static TThemeLibraryAccess Access() {
    TThemeLibraryAccess a;
    a.Load = []() -> HMODULE {
      // A failed load is not counted, so Loaded and Freed stay comparable as successful loads
      // against releases.
      if (!Loads) return nullptr;
      ++Loaded;
      // The handle only has to be non-null. GetProc and Free in this substitute ignore it, so it
      // is never used as a real module.
      return reinterpret_cast<HMODULE>(intptr_t(0x1000));
    };
    a.GetProc = [](HMODULE, const char* name) -> FARPROC {
      if (strcmp(name, "IsThemeActive") == 0) return reinterpret_cast<FARPROC>(&IsThemeActive);
      if (strcmp(name, "GetCurrentThemeName") == 0 && HasNameFunction)
        return reinterpret_cast<FARPROC>(&GetCurrentThemeName);
      // A null result stands for a missing export, as with GetProcAddress. Clearing
      // HasNameFunction sends GetCurrentThemeName down this path.
      return nullptr;
    };
    a.Free = [](HMODULE) { ++Freed; };
    a.IsThemedApp = [] { return true; };
    return a;
  }
};

class OfficeRegistry : public ::testing::Test {
 protected:
  void SetUp() override {
    // Cleaning before the test as well as after it removes keys left by a run that ended before
    // TearDown.
    Clean();
    // The global access table must be saved before it is replaced below, since TearDown puts this
    // copy back.
    saved_ = ThemeLibrary;
    FakeThemeLibrary::Scheme = L"";
    FakeThemeLibrary::Active = true;
    FakeThemeLibrary::HasNameFunction = true;
    FakeThemeLibrary::Loads = true;
    FakeThemeLibrary::Loaded = FakeThemeLibrary::Freed = 0;
    ThemeLibrary = FakeThemeLibrary::Access();
  }
  void TearDown() override {
    ThemeLibrary = saved_;
    Clean();
  }
  static void Clean() {
    TRegistry reg;
    for (const wchar_t* v : kVersions) reg.DeleteKey(OfficeKey(v));
  }
  static void SetValue(const wchar_t* version, const wchar_t* name, int value) {
    TRegistry reg;
    // The assertion returns from this helper only. The calling test is marked as failed but
    // carries on with its next statement.
    ASSERT_TRUE(reg.OpenKey(OfficeKey(version) + L"\\Common", true));
    reg.WriteInteger(name, value);
  }
  // Creates a key without values, for tests where the presence of the key alone matters.
  static void CreateKey(const UnicodeString& path) {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(path, true));
  }
  TThemeLibraryAccess saved_;
};

}  // namespace

TEST_F(OfficeRegistry, EachThemeValueMapsToItsTheme) {
  struct Case {
    const wchar_t* version;
    const wchar_t* name;
    int value;
    TOfficeTheme expected;
  };
  // The value name and the meaning of a number both depend on the version: 2 is ot2016Black under
  // 16.0, ot2013Gray under 15.0 and ot2010Silver under 14.0. Numbers without a theme, such as 9
  // under 12.0, give ot2003Blue.
  const Case cases[] = {
      {L"16.0", L"UI Theme", 0, ot2016White}, {L"16.0", L"UI Theme", 2, ot2016Black},
      {L"16.0", L"UI Theme", 3, ot2016White}, {L"16.0", L"UI Theme", 5, ot2016Gray},
      {L"16.0", L"UI Theme", 1, ot2003Blue},  {L"16.0", L"UI Theme", 4, ot2003Blue},
      {L"15.0", L"UI Theme", 0, ot2013White}, {L"15.0", L"UI Theme", 1, ot2013Silver},
      {L"15.0", L"UI Theme", 2, ot2013Gray},  {L"15.0", L"UI Theme", 3, ot2003Blue},
      {L"14.0", L"Theme", 1, ot2010Blue},     {L"14.0", L"Theme", 2, ot2010Silver},
      {L"14.0", L"Theme", 3, ot2010Black},    {L"14.0", L"Theme", 0, ot2003Blue},
      {L"12.0", L"Theme", 1, ot2007Blue},     {L"12.0", L"Theme", 2, ot2007Silver},
      {L"12.0", L"Theme", 3, ot2007Black},    {L"12.0", L"Theme", 9, ot2003Blue},
  };
  for (const Case& c : cases) {
    // Newer versions are consulted first, so a 16.0 value left from an earlier case would hide the
    // 15.0 one being tested.
    Clean();
    SetValue(c.version, c.name, c.value);
    EXPECT_EQ(c.expected, GetOfficeTheme()) << c.version << " " << c.value;
  }
}

TEST_F(OfficeRegistry, MissingValuesFallThroughToTheNextVersion) {
  // 16.0 without "UI Theme", 15.0 with the wrong value name.
  CreateKey(OfficeKey(L"16.0") + L"\\Common");
  SetValue(L"15.0", L"Theme", 1);
  SetValue(L"12.0", L"Theme", 3);
  EXPECT_EQ(ot2007Black, GetOfficeTheme());
  // A value that stops the search is not passed over for an older one.
  SetValue(L"16.0", L"UI Theme", 1);
  // Value 1 has no theme under 16.0, yet it ends the search with ot2003Blue instead of reaching
  // the ot2007Black still stored under 12.0.
  EXPECT_EQ(ot2003Blue, GetOfficeTheme());

  TRegistry reg(KEY_READ);
  // The reader returns -1 both for an absent key, as here, and for a key lacking the value, as on
  // the next line. Zero could not signal this because it is a real setting: 0 under 16.0 is
  // ot2016White.
  EXPECT_EQ(-1, GetOfficeThemeValue(&reg, OfficeKey(L"13.0") + L"\\Common"));
  EXPECT_EQ(-1, GetOfficeThemeValue(&reg, OfficeKey(L"16.0") + L"\\Common"));
  EXPECT_EQ(1, GetOfficeUIThemeValue(&reg, OfficeKey(L"16.0") + L"\\Common"));
}

TEST_F(OfficeRegistry, WithoutOfficeTheXPColourSchemeDecides) {
  struct Case {
    const wchar_t* scheme;
    XPColorScheme xp;
    TOfficeTheme theme;
  };
  const Case cases[] = {{L"NormalColor", xpBlue, ot2003Blue},
                        {L"HomeStead", xpGreen, ot2003Olive},
                        {L"Metallic", xpGray, ot2003Silver},
                        {L"Royale", xpNone, ot2003Classic}};
  for (const Case& c : cases) {
    FakeThemeLibrary::Scheme = c.scheme;
    EXPECT_EQ(c.xp, CurrentXPTheme()) << c.scheme;
    // SetUp removed the version keys, so GetOfficeTheme finds no Office value and falls back to
    // the colour scheme. An unrecognised one such as Royale ends as ot2003Classic.
    EXPECT_EQ(c.theme, GetOfficeTheme()) << c.scheme;
  }
  // An inactive theme, a missing function or a missing library: no scheme.
  FakeThemeLibrary::Scheme = L"NormalColor";
  FakeThemeLibrary::Active = false;
  EXPECT_EQ(xpNone, CurrentXPTheme());
  FakeThemeLibrary::Active = true;
  FakeThemeLibrary::HasNameFunction = false;
  EXPECT_EQ(xpNone, CurrentXPTheme());
  EXPECT_EQ(ot2003Classic, GetOfficeTheme());
  // The library is released every time it was loaded.
  EXPECT_EQ(FakeThemeLibrary::Loaded, FakeThemeLibrary::Freed);
  FakeThemeLibrary::Loads = false;
  EXPECT_EQ(xpNone, CurrentXPTheme());

  // Wine's own library has no active colour scheme to report.
  ThemeLibrary = SystemThemeLibrary();
  EXPECT_EQ(xpNone, CurrentXPTheme());
}

TEST_F(OfficeRegistry, OfficeVersionIsTheHighestPresent) {
  // With no Office key at all the answer is already ov2003, the same as with only 11.0 present.
  EXPECT_EQ(ov2003, GetOfficeVersion());
  CreateKey(OfficeKey(L"11.0") + L"\\Common\\General");
  EXPECT_EQ(ov2003, GetOfficeVersion());
  CreateKey(OfficeKey(L"14.0") + L"\\Common\\General");
  EXPECT_EQ(ov2010, GetOfficeVersion());
  // Adding 12.0 after 14.0 must not change the result, which shows that the highest version wins
  // and not the latest key created.
  CreateKey(OfficeKey(L"12.0") + L"\\Common\\General");
  EXPECT_EQ(ov2010, GetOfficeVersion());
  CreateKey(OfficeKey(L"16.0") + L"\\Common\\General");
  EXPECT_EQ(ov2016, GetOfficeVersion());
}

TEST_F(OfficeRegistry, NotifierWithoutAWatchedOfficeDoesNothing) {
  CreateKey(OfficeKey(L"11.0") + L"\\Common\\General");
  TThemeNotifier* n = ThemeNotifier(nullptr);
  ASSERT_NE(nullptr, n);
  // A second request returns the existing notifier instead of creating another.
  EXPECT_EQ(n, ThemeNotifier(nullptr));
  EXPECT_FALSE(n->IsWatching());
  // The handle is made up. A notifier that is not watching does not store it, and unregistering it
  // afterwards has no effect.
  n->RegisterWindow(reinterpret_cast<HWND>(intptr_t(0x1234)));
  EXPECT_TRUE(n->GetWindows().empty());
  n->UnRegisterWindow(reinterpret_cast<HWND>(intptr_t(0x1234)));
  // Deleting the notifier clears the global pointer, so the next test gets a new one that examines
  // its own registry keys.
  delete n;
  EXPECT_EQ(nullptr, ThemeNotifierInstance);
}

TEST_F(OfficeRegistry, NotifierBelongsToTheMainFormWhenThereIsOne) {
  // The first control to ask does not own it where a main form exists, so
  // freeing that control leaves the notifier to the others.
  auto form = std::make_unique<TForm>(nullptr);
  // The returned handle is dropped; the call is there because a VCL control creates its window
  // when the handle is first requested.
  form->Handle();
  TCustomForm* savedMain = Application->GetMainForm();
  Application->SetMainForm(form.get());
  auto* first = new TComponent(nullptr);
  TThemeNotifier* n = ThemeNotifier(first);
  EXPECT_EQ(form.get(), n->GetOwner());
  delete first;
  EXPECT_EQ(n, ThemeNotifierInstance);
  // The previous main form goes back before the form is destroyed, so Application never points at
  // a freed form.
  Application->SetMainForm(savedMain);
  form.reset();  // the owner frees the notifier
  EXPECT_EQ(nullptr, ThemeNotifierInstance);
  // Without a main form the asking component owns it.
  TComponent owner(nullptr);
  n = ThemeNotifier(&owner);
  EXPECT_EQ(&owner, n->GetOwner());
  // A component removes itself from its owner when destroyed, so the owner's destructor at the end
  // of the scope does not free it again.
  delete n;
}

namespace {
std::atomic<int> ThemeMessages{0};
LRESULT CALLBACK CountingProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_OFFICETHEMECHANGED) ++ThemeMessages;
  // Counted messages are passed on like the rest. Window creation depends on this, because the
  // default handling of WM_NCCREATE returns the TRUE that lets CreateWindowExW succeed.
  return DefWindowProcW(h, m, w, l);
}
}  // namespace

TEST_F(OfficeRegistry, NotifierTellsRegisteredWindowsOfValueChanges) {
  // The key has to exist before the notifier is requested, since the notifier needs a watched
  // Office version to start watching.
  CreateKey(OfficeKey(L"16.0") + L"\\Common\\General");
  TThemeNotifier* n = ThemeNotifier(nullptr);
  ASSERT_TRUE(n->IsWatching());
  WNDCLASSW wc{};
  wc.lpfnWndProc = CountingProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"ThemeCountingWindow";
  RegisterClassW(&wc);
  // A message-only window receives no broadcasts, so a counted message must have been addressed to
  // this handle.
  HWND w = CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
  n->RegisterWindow(w);
  // Registering the same window twice keeps one entry, so one UnRegisterWindow call is enough to
  // remove it.
  n->RegisterWindow(w);
  EXPECT_EQ(1u, n->GetWindows().size());
  int notices = 0;
  n->OnOfficeThemeChange = [&](TObject* Sender) {
    EXPECT_EQ(n, Sender);
    ++notices;
  };
  ThemeMessages = 0;
  // The value may only be written once the watch is armed; an earlier change could pass unnoticed
  // and leave the wait below without a message.
  ASSERT_TRUE(ControlsTest::PumpUntil([&] { return n->IsArmed(); }));
  SetValue(L"16.0", L"UI Theme", 2);
  ControlsTest::PumpUntil([&] { return ThemeMessages > 0; });
  // The checks ask for at least one notice and not exactly one, as a single write may be reported
  // more than once.
  EXPECT_GE(ThemeMessages.load(), 1);
  EXPECT_GE(notices, 1);

  n->UnRegisterWindow(w);
  EXPECT_TRUE(n->GetWindows().empty());
  delete n;  // the watcher ends on its own
  DestroyWindow(w);
  // Five rounds of pumping and 10 ms sleeps give the watcher about 50 ms to finish, and let
  // messages still queued be handled after the notifier and window are gone.
  for (int i = 0; i < 5; ++i) {
    TestUtil::PumpMessages();
    Sleep(10);
  }
}
