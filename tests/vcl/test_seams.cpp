// The seams through which the library beeps, opens addresses, reads the
// screen resolution and shows windows without activating them.
#include "test_controls_util.h"

#include "vcl/Mask.h"
#include "vcl/ShellAPI.h"
#include "vcl/SysUtils.h"

using namespace ControlsTest;

// The characters are posted, so they are handled only once Pump runs the message queue. The mask
// has two digit places: 1 and 2 fill them, x and 3 are refused.
TEST(Seams, RefusedInputBeepsThroughTheHook) {
  int beeps = 0;
  auto hook = SetForScope(BeepHook, [&] { ++beeps; });
  ShownForm f;
  auto* e = Make<TMaskEdit>(f.get());
  e->SetEditMask(L"00;0;_");
  for (wchar_t ch : {L'1', L'x', L'2', L'3'}) PostMessageW(e->Handle(), WM_CHAR, WPARAM(ch), 1);
  Pump();
  EXPECT_EQ(e->GetText(), L"12");
  EXPECT_EQ(beeps, 2);  // the letter, and the digit with no place left
}

TEST(Seams, OnlyWebAndMailAddressesAreOpenedByAClick) {
  struct Call {
    UnicodeString Op, File;
    Integer Show;
  };
  std::vector<Call> calls;
  // Stands in for the shell, so no browser or mail program starts while the calls are recorded.
  auto hook = SetForScope(ShellExecuteHook, [&](HWND, const UnicodeString& op, const UnicodeString& file,
                                                const UnicodeString&, const UnicodeString&, Integer show) {
    calls.push_back({op, file, show});
    // Any value above 32 counts as success for ShellExecute.
    return reinterpret_cast<HINSTANCE>(42);
  });
  // The table covers schemes in mixed case, which are accepted, and a leading space, local paths
  // and a script address, which are not.
  struct Case {
    const wchar_t* target;
    bool opened;
  } cases[] = {
      {L"http://example.org/a", true},  {L"HTTPS://example.org", true}, {L"ftp://host/file", true},
      {L"MailTo:someone@example.org", true}, {L"C:\\Windows\\notepad.exe", false},
      {L"file:///C:/x.txt", false},     {L"notepad", false},            {L" http://x", false},
      {L"javascript:alert(1)", false},  {L"", false},
  };
  for (const Case& c : cases) {
    calls.clear();
    EXPECT_EQ(OpenURL(nullptr, c.target), c.opened) << WideToUtf8(c.target);
    // A refused address must not reach the shell at all. This is an ASSERT because calls[0] is
    // read next.
    ASSERT_EQ(calls.size(), c.opened ? 1u : 0u) << WideToUtf8(c.target);
    if (c.opened) {
      EXPECT_EQ(calls[0].Op, L"open");
      // The address is passed on unchanged, including the case of its scheme.
      EXPECT_EQ(calls[0].File, c.target);
      EXPECT_EQ(calls[0].Show, SW_SHOWNORMAL);
    }
  }
  // A refusal of the shell (a result of 32 or below) is reported.
  ShellExecuteHook = [](HWND, const UnicodeString&, const UnicodeString&, const UnicodeString&,
                        const UnicodeString&, Integer) { return reinterpret_cast<HINSTANCE>(2); };
  // This address has an accepted scheme, so the false result comes from the shell's return value
  // of 2.
  EXPECT_FALSE(OpenURL(nullptr, L"http://example.org"));
}

TEST(Seams, ScreenResolutionScalesBuiltForms) {
  HDC dc = GetDC(nullptr);
  // The expected value is read from the screen itself, so the test does not depend on the
  // machine's setting.
  const Integer real = GetDeviceCaps(dc, LOGPIXELSX);
  ReleaseDC(nullptr, dc);
  EXPECT_EQ(Screen->GetPixelsPerInch(), real);
  {
    // 144 is one and a half times the usual 96 pixels per inch. The hook lasts until the enclosing
    // block ends, which the last check of the test relies on.
    auto dpi = SetForScope(ScreenDpiHook, [] { return Integer(144); });
    EXPECT_EQ(ScreenPixelsPerInch(), 144);
    EXPECT_EQ(Screen->GetPixelsPerInch(), 144);
    class TScaledForm : public TForm {
     public:
      explicit TScaledForm(TComponent* o) : TForm(o) {
        // Runs in the constructor body, after the initializer of Panel; built any earlier, the
        // pointer would be reset to null.
        BuildForm([this] {
          SetScaled(true);
          Panel = Make<TTestPanel>(this);
          Panel->SetBounds(10, 20, 100, 40);
        });
      }
      TTestPanel* Panel = nullptr;
    };
    TScaledForm f(nullptr);
    // Position and size both scale by 1.5: 10, 20, 100, 40 become 15, 30, 150, 60.
    EXPECT_EQ(f.Panel->GetBoundsRect(), Bounds(15, 30, 150, 60));
  }
  EXPECT_EQ(Screen->GetPixelsPerInch(), real);
}

TEST(Seams, AuxiliaryWindowsShowWithoutTakingActivation) {
  ShownForm main;
  SetForegroundWindow(main->Handle());
  SetActiveWindow(main->Handle());
  Pump();
  // The later checks compare against this window, so they would mean nothing if it had not become
  // active first.
  ASSERT_EQ(GetActiveWindow(), main->Handle());

  TForm aux(nullptr);
  aux.SetBorderStyle(bsNone);
  aux.SetBounds(50, 50, 80, 40);
  // The argument is the window to insert after; HWND_TOPMOST also gives the form the topmost style
  // checked below.
  aux.ShowNoActivate(HWND_TOPMOST);
  Pump();
  EXPECT_TRUE(aux.GetVisible());
  EXPECT_TRUE(IsWindowVisible(aux.Handle()));
  EXPECT_TRUE(GetWindowLongW(aux.Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_EQ(GetActiveWindow(), main->Handle());

  // Hint windows show through the same seam, on top of everything.
  std::vector<std::pair<HWND, HWND>> shown;
  // From here on the hook records the window and its insert position instead of showing anything,
  // so the hint is judged by the request it makes.
  auto hook = SetForScope(ShowWindowNoActivateHook, [&](HWND w, HWND after) { shown.push_back({w, after}); });
  THintWindow hint(nullptr);
  hint.ActivateHint(Bounds(100, 100, 60, 20), L"hint");
  // One activation of the hint makes exactly one request, and shown[0] is read only if it exists.
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].first, hint.Handle());
  EXPECT_EQ(shown[0].second, HWND_TOPMOST);
  EXPECT_EQ(GetActiveWindow(), main->Handle());
}
