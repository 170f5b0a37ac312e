// Run-time binding of the visual-styles library: bound once at start-up,
// released safely, and robust against a library that lacks functions.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "render/ATXPVS.h"
#include "render/RedOVIR.h"
#include "render/UxThemeBinding.h"

namespace {

// A substitute library whose functions count their calls.
struct FakeUxTheme {
  // The counters are static because the library's functions are handed out as bare addresses and
  // have no object to keep state in. SetUp zeroes them, or one test's counts would run into the
  // next.
  static inline int Loads = 0, Frees = 0, Calls = 0;
  // GetProc answers nullptr for a name listed here, as a library does that does not export it.
  static inline std::set<std::string> Lacking;
  static inline bool Present = true;
  static HTHEME WINAPI OpenThemeData(HWND, LPCWSTR) {
    ++Calls;
    // A marker that is compared but not dereferenced here. Getting 0x42 back shows that a call
    // went through to this function.
    return reinterpret_cast<HTHEME>(intptr_t(0x42));
  }
  static HRESULT WINAPI DrawThemeBackground(HTHEME, HDC, int, int, const RECT*, const RECT*) {
    ++Calls;
    return S_OK;
  }
  static BOOL WINAPI IsThemeActive() {
    ++Calls;
    return TRUE;
  }
  // Stands for the names without a function of their own, so that GetProc fails for the names in
  // Lacking and no others.
  static HRESULT WINAPI Other() {
    ++Calls;
    return S_OK;
  }
  static UxThemeBinding::TLoader Loader() {
    UxThemeBinding::TLoader l;
    l.Load = [](const wchar_t*) -> HMODULE {
      // An absent library returns before the count, so Loads counts successful loads.
      if (!Present) return nullptr;
      ++Loads;
      return reinterpret_cast<HMODULE>(intptr_t(0x10000));
    };
    l.GetProc = [](HMODULE, const char* name) -> FARPROC {
      // Asked first, so that even the three functions with their own substitute can be withheld.
      if (Lacking.count(name)) return nullptr;
      const std::string n = name;
      if (n == "OpenThemeData") return reinterpret_cast<FARPROC>(&OpenThemeData);
      if (n == "DrawThemeBackground") return reinterpret_cast<FARPROC>(&DrawThemeBackground);
      if (n == "IsThemeActive") return reinterpret_cast<FARPROC>(&IsThemeActive);
      return reinterpret_cast<FARPROC>(&Other);
    };
    l.Free = [](HMODULE) { ++Frees; };
    return l;
  }
};

class SubstituteUxTheme : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both bindings are released before the loader is exchanged, so that a handle from the system
    // loader does not end up in the substitute's Free, which merely counts.
    RedOVIR::UnLoadDLL();
    ATXPVS::UnLoadDLL();
    FakeUxTheme::Loads = FakeUxTheme::Frees = FakeUxTheme::Calls = 0;
    FakeUxTheme::Lacking.clear();
    FakeUxTheme::Present = true;
    UxThemeBinding::Loader() = FakeUxTheme::Loader();
  }
  void TearDown() override {
    RedOVIR::UnLoadDLL();
    ATXPVS::UnLoadDLL();
    // The system loader returns once the substitute's bindings are released. Both classes are then
    // bound again, because WinesLibraryIsBoundAtStartUp loads nothing itself and may run after
    // these tests.
    UxThemeBinding::Loader() = UxThemeBinding::SystemLoader();
    RedOVIR::LoadDLL();
    ATXPVS::LoadDLL();
  }
};

}  // namespace

TEST(UxThemeBinding, WinesLibraryIsBoundAtStartUp) {
  for (bool loaded : {RedOVIR::DLLLoaded, ATXPVS::DLLLoaded}) EXPECT_TRUE(loaded);
  EXPECT_TRUE(RedOVIR::MissingFunctions().empty());
  EXPECT_NE(nullptr, RedOVIR::DLLHandle);
  // The variables lead into the library itself.
  EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(RedOVIR::DLLHandle, "OpenThemeData")),
            reinterpret_cast<void*>(RedOVIR::OpenThemeData));
  // The result depends on the machine's theme setting, so it is not compared.
  RedOVIR::IsThemeActive();  // callable
}

TEST_F(SubstituteUxTheme, LoadsOnceAndReleasesOnce) {
  RedOVIR::LoadDLL();
  RedOVIR::LoadDLL();
  EXPECT_EQ(1, FakeUxTheme::Loads);
  EXPECT_TRUE(RedOVIR::DLLLoaded);
  EXPECT_EQ(reinterpret_cast<HTHEME>(intptr_t(0x42)), RedOVIR::OpenThemeData(nullptr, L"button"));
  RedOVIR::UnLoadDLL();
  EXPECT_FALSE(RedOVIR::DLLLoaded);
  // The second release finds nothing loaded and must not reach Free again, so Frees stays at 1.
  RedOVIR::UnLoadDLL();
  EXPECT_EQ(1, FakeUxTheme::Frees);
}

TEST_F(SubstituteUxTheme, NothingCallsIntoTheLibraryAfterItIsReleased) {
  RedOVIR::LoadDLL();
  RedOVIR::IsThemeActive();
  EXPECT_EQ(1, FakeUxTheme::Calls);
  RedOVIR::UnLoadDLL();
  RECT r{0, 0, 1, 1};
  // Every variable now answers failure without reaching the released library.
  EXPECT_EQ(nullptr, RedOVIR::OpenThemeData(nullptr, L"button"));
  // The failure value follows the return type: a null handle, E_NOTIMPL for an HRESULT, FALSE or
  // 0.
  EXPECT_EQ(E_NOTIMPL, RedOVIR::DrawThemeBackground(nullptr, nullptr, 1, 1, &r, nullptr));
  EXPECT_FALSE(RedOVIR::IsThemeActive());
  EXPECT_EQ(E_NOTIMPL, RedOVIR::CloseThemeData(nullptr));
  EXPECT_EQ(0u, RedOVIR::GetThemeAppProperties());
  RedOVIR::SetThemeAppProperties(0);
  // Still the one call made before the release; the six calls since then have added nothing.
  EXPECT_EQ(1, FakeUxTheme::Calls);
}

TEST_F(SubstituteUxTheme, AMissingFunctionDoesNotStopStartUpAndReportsFailure) {
  FakeUxTheme::Lacking = {"EnableTheming", "GetThemeSysFont"};
  RedOVIR::LoadDLL();
  EXPECT_TRUE(RedOVIR::DLLLoaded);
  // The order is the binding's own. The set in Lacking would yield EnableTheming first.
  EXPECT_EQ((std::vector<std::string>{"GetThemeSysFont", "EnableTheming"}), RedOVIR::MissingFunctions());
  EXPECT_EQ(E_NOTIMPL, RedOVIR::EnableTheming(TRUE));
  LOGFONTW lf{};
  EXPECT_EQ(E_NOTIMPL, RedOVIR::GetThemeSysFont(nullptr, 0, &lf));
  // The functions that exist are bound as usual.
  EXPECT_TRUE(RedOVIR::IsThemeActive());
  EXPECT_EQ(reinterpret_cast<HTHEME>(intptr_t(0x42)), RedOVIR::OpenThemeData(nullptr, L"button"));
}

TEST_F(SubstituteUxTheme, WithoutTheLibraryTheBindingStaysUnloaded) {
  FakeUxTheme::Present = false;
  RedOVIR::LoadDLL();
  EXPECT_FALSE(RedOVIR::DLLLoaded);
  // The substitute would answer TRUE, so FALSE comes from the binding's own fallback.
  EXPECT_FALSE(RedOVIR::IsThemeActive());
  EXPECT_EQ(0, FakeUxTheme::Calls);
}

TEST_F(SubstituteUxTheme, TheTwoBindingsAreIndependent) {
  RedOVIR::LoadDLL();
  ATXPVS::LoadDLL();
  // Each class loads the library for itself, so releasing one leaves the other's functions bound.
  EXPECT_EQ(2, FakeUxTheme::Loads);
  ATXPVS::UnLoadDLL();
  EXPECT_FALSE(ATXPVS::DLLLoaded);
  EXPECT_TRUE(RedOVIR::DLLLoaded);
  EXPECT_TRUE(RedOVIR::IsThemeActive());
  EXPECT_FALSE(ATXPVS::IsThemeActive());
}
