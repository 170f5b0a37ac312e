// System queries, version reading and the description input box, on the
// real system under test.
#include <gtest/gtest.h>

#include "app/algFunctionen.h"
#include "common/TestUtil.h"
#include "vcl/DateUtils.h"
#include "vcl/SysUtils.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

namespace {

// The preset "keep" tells an untouched text from a cleared one. A failed call must return false
// and write to neither parameter, for a file without version data as well as for a path that does
// not exist.
TEST(AlgFunc, FileWithoutVersionInfoLeavesTextsUnchanged) {
  UnicodeString name = L"keep", version = L"keep";
  EXPECT_FALSE(TalgFunc::GetFileInfo(name, version, ParamStr(0)));  // the test program has none
  EXPECT_EQ(name, L"keep");
  EXPECT_EQ(version, L"keep");
  EXPECT_FALSE(TalgFunc::GetFileInfo(name, version, L"C:\\no\\such\\file.exe"));
  EXPECT_EQ(name, L"keep");
}

// The program is looked for next to the test executable. The expected name and version are
// literals, so a new program version has to be entered here too.
TEST(AlgFunc, ProgramFileCarriesItsVersion) {
  const UnicodeString exe = ExtractFilePath(ParamStr(0)) + L"QVK_rOrovozeri.exe";
  if (!FileExists(exe)) GTEST_SKIP() << "program not built";
  UnicodeString name, version;
  EXPECT_TRUE(TalgFunc::GetFileInfo(name, version, exe));
  EXPECT_EQ(name, L"QVK_rOrovozeri");
  EXPECT_EQ(version, L"2.0.0.3");

  // The about box logo travels in the program file as a PNG picture.
  HMODULE m = LoadLibraryExW(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  ASSERT_NE(m, nullptr);
  // RT_RCDATA is an integer resource type dressed as a pointer; the cast gives it the wide type
  // that the W function takes whatever the UNICODE setting.
  HRSRC r = FindResourceW(m, L"LOGO", reinterpret_cast<LPCWSTR>(RT_RCDATA));
  ASSERT_NE(r, nullptr);
  const auto* bytes = static_cast<const unsigned char*>(LockResource(LoadResource(m, r)));
  // This has to be an ASSERT: it ends the test before the bytes are read when the resource is
  // shorter than the eight-byte PNG signature. Byte 0 of that signature is not a letter, so the
  // text "PNG" starts at offset 1.
  ASSERT_GE(SizeofResource(m, r), 8u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes) + 1, 3), "PNG");
  FreeLibrary(m);
}

TEST(AlgFunc, Wow64OnlyOnWindows7) {
  if (!TalgFunc::IsWin7()) EXPECT_FALSE(TalgFunc::IsWow64());
  EXPECT_FALSE(TalgFunc::IsWow64());  // a 64-bit test program is never a WOW64 process
}

// The probe comes first, so the key must be there afterwards even if it was absent before.
TEST(AlgFunc, RegistryProbeSucceedsAndCreatesTheKey) {
  EXPECT_TRUE(TalgFunc::ProbeRegistry());
  HKEY k = nullptr;
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Advanced", 0,
                          KEY_READ, &k),
            ERROR_SUCCESS);
  if (k) RegCloseKey(k);
}

TEST(AlgFunc, AverageCharSizeOfTheFont) {
  HDC dc = GetDC(nullptr);
  HFONT f = CreateFontW(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma");
  HGDIOBJ old = SelectObject(dc, f);
  // Measured while the font is still selected, because the function sees the font only through the
  // device context. The reference below uses the same context and the 52 letters, with the integer
  // division cutting off any fraction of a pixel.
  const TPoint c = TalgFunc::GetAveCharSize(dc);
  SIZE s{};
  GetTextExtentPoint32W(dc, L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &s);
  // A font must not be deleted while it is selected in a device context, so the old one goes back
  // first.
  SelectObject(dc, old);
  DeleteObject(f);
  ReleaseDC(nullptr, dc);
  EXPECT_EQ(c.X, s.cx / 52);
  EXPECT_EQ(c.Y, s.cy);
  EXPECT_GT(c.X, 0);
}

// Answers the input box from a timer once it shows: types a text or not,
// then presses a button.
struct InputBoxAnswer {
  // Null leaves the text that the box came up with.
  static inline const wchar_t* Type = nullptr;
  // IDOK, IDCANCEL or the message number WM_CLOSE, which stands for closing the window without a
  // button. The three values differ, so one field can hold them.
  static inline int Button = IDOK;
  static inline UnicodeString SeenText;
  static inline int SeenLimit = 0;
  static UnicodeString WindowTextOf(HWND h) {
    wchar_t buf[300] = {};
    GetWindowTextW(h, buf, 300);
    return buf;
  }
  static void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD) {
    HWND box = FindWindowW(nullptr, L"Parameter set description");
    auto* form = dynamic_cast<TForm*>(box ? FindControl(box) : nullptr);
    // The timer is still running here, so a box that is not up yet is simply looked for again at
    // the next tick.
    if (!form || !IsWindowVisible(box)) return;
    // Stopped before answering, so that a later tick cannot answer a second time.
    KillTimer(nullptr, id);
    TEdit* edit = nullptr;
    TButton *ok = nullptr, *cancel = nullptr;
    for (int i = 0; i < form->GetComponentCount(); ++i) {
      TComponent* c = form->GetComponents(i);
      if (auto* e = dynamic_cast<TEdit*>(c)) edit = e;
      // Whichever button is not captioned "OK" counts as the cancel button.
      if (auto* b = dynamic_cast<TButton*>(c)) (b->GetCaption() == L"OK" ? ok : cancel) = b;
    }
    if (!edit || !ok || !cancel) return;
    // Read before typing, so this is the text the box itself offered.
    SeenText = WindowTextOf(edit->Handle());
    SeenLimit = static_cast<int>(SendMessageW(edit->Handle(), EM_GETLIMITTEXT, 0, 0));
    if (Type) SetWindowTextW(edit->Handle(), Type);
    // Posted, not sent: the callback returns first and the box handles the answer from its own
    // message loop.
    if (Button == WM_CLOSE) PostMessageW(box, WM_CLOSE, 0, 0);
    else PostMessageW((Button == IDOK ? ok : cancel)->Handle(), BM_CLICK, 0, 0);
  }
  static bool Run(UnicodeString& value) {
    // Without a window the system picks the timer id itself and ignores the 0; Tick gets the real
    // id as its parameter. The call below returns only once the box is answered, so the timer must
    // be started before it.
    SetTimer(nullptr, 0, 20, Tick);
    return TalgFunc::MyInputBox(L"Parameter set description", L"Please enter a description", value);
  }
};

TEST(AlgFunc, InputBoxComesUpWithTodayAndAnswersOkOrCancel) {
  struct Case {
    const wchar_t* type;
    int button;
    bool result;
    std::wstring expected;  // empty: today's date
  };
  const Case cases[] = {
      {nullptr, IDOK, true, L""},
      {L"Bench set", IDOK, true, L"Bench set"},
      {L"typed", IDCANCEL, false, L"caller's"},
      {nullptr, WM_CLOSE, false, L"caller's"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    InputBoxAnswer::Type = c.type;
    InputBoxAnswer::Button = c.button;
    // A text the box never offers, so cancelling or closing shows whether the caller's value
    // survived.
    UnicodeString value = L"caller's";
    // Today is read before and after the box: the day may turn while it shows.
    const UnicodeString dayBefore = DateToStr(Date());
    EXPECT_EQ(InputBoxAnswer::Run(value), c.result);
    const UnicodeString dayAfter = DateToStr(Date());
    EXPECT_TRUE(InputBoxAnswer::SeenText == dayBefore || InputBoxAnswer::SeenText == dayAfter)
        << InputBoxAnswer::SeenText;
    EXPECT_EQ(InputBoxAnswer::SeenLimit, 255);
    // For the untouched OK case the expected text is what the box offered, which was matched with
    // the date above; this avoids a failure at midnight.
    EXPECT_EQ(value, c.expected.empty() ? InputBoxAnswer::SeenText : UnicodeString(c.expected));
  }
}

}  // namespace
