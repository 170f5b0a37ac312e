/*
 * Answers questions about the system, reads two texts from a file's version resource and shows a
 * one-line input box, all through static routines that pass results back by return value and
 * reference. IsWow64 builds on IsWin7, and MyInputBox sizes its form from the character size that
 * GetAveCharSize measures. System calls that fail, and exceptions in the registry probe, end in a
 * false return.
 */
#include "app/algFunctionen.h"

#include <cstring>
#include <memory>
#include <vector>

#include "vcl/DateUtils.h"
#include "vcl/Dialogs.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"
#include "vcl/Registry.h"
#include "vcl/SysUtils.h"

// Stays null until the program creates the module after its windows. The about box already calls
// GetFileInfo while it is being built, so the routines must not come to depend on this pointer.
TalgFunc* algFunc = nullptr;

bool TalgFunc::IsWin7() {
  OSVERSIONINFOW vi{};
  // GetVersionExW reads this field to tell which structure it was given, and fails when it is not
  // set.
  vi.dwOSVersionInfoSize = sizeof(vi);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  if (!GetVersionExW(&vi)) return false;
#pragma GCC diagnostic pop
  return vi.dwPlatformId == VER_PLATFORM_WIN32_NT && vi.dwMajorVersion == 6 && vi.dwMinorVersion == 1;
}

bool TalgFunc::IsWow64() {
  if (!IsWin7()) return false;
  using TIsWow64Process = BOOL(WINAPI*)(HANDLE, PBOOL);
  HMODULE k = GetModuleHandleW(L"kernel32");
  // Looked up by name at run time: a kernel32 without the function gives false here, where a fixed
  // import would keep the program from starting.
  auto fn = k ? reinterpret_cast<TIsWow64Process>(GetProcAddress(k, "IsWow64Process")) : nullptr;
  if (!fn) return false;
  BOOL wow = FALSE;
  // The return value tells whether the call worked, wow holds the answer; the two must not be
  // mixed up.
  if (!fn(GetCurrentProcess(), &wow)) return false;
  return wow != FALSE;
}

bool TalgFunc::GetFileInfo(UnicodeString& aInternalName, UnicodeString& aFileVersion, const UnicodeString& FileName) {
  DWORD dummy = 0;
  const DWORD size = GetFileVersionInfoSizeW(FileName.c_str(), &dummy);
  if (size == 0) return false;
  std::vector<BYTE> buf(size);
  if (!GetFileVersionInfoW(FileName.c_str(), 0, size, buf.data())) return false;
  void* p = nullptr;
  UINT len = 0;
  // An entry is two 16-bit words, hence the minimum of 4 bytes. Just the first entry of the list
  // is used.
  if (!VerQueryValueW(buf.data(), L"\\VarFileInfo\\Translation", &p, &len) || len < 4) return false;
  DWORD tr = 0;
  std::memcpy(&tr, p, 4);
  // Language identifier first, then the code page.
  const uint32_t swapped = (tr << 16) | (tr >> 16);
  // The string table's name is eight hex digits. Bytes 09 04 B0 04 load as 0x04B00409, and
  // swapping the halves gives "040904B0".
  const UnicodeString lang = IntToHex(swapped, 8);
  auto query = [&](const wchar_t* name) {
    const UnicodeString path = L"\\StringFileInfo\\" + lang + L"\\" + name;
    void* v = nullptr;
    UINT n = 0;
    if (!VerQueryValueW(buf.data(), path.c_str(), &v, &n) || !v || n == 0) return UnicodeString();
    UnicodeString s(static_cast<const wchar_t*>(v));
    size_t b = 0, e = s.size();
    while (b < e && s[b] <= L' ') ++b;
    while (e > b && s[e - 1] <= L' ') --e;
    return s.substr(b, e - b);
  };
  // From here on the caller's texts are overwritten, even when the result is false because one of
  // them came back empty.
  aInternalName = query(L"InternalName");
  aFileVersion = query(L"FileVersion");
  return !aInternalName.empty() && !aFileVersion.empty();
}

TPoint TalgFunc::GetAveCharSize(HDC Canvas) { return AverageCharSize(Canvas); }

bool TalgFunc::MyInputBox(const UnicodeString& ACaption, const UnicodeString& APrompt, UnicodeString& Value) {
  // The input box's test seam answers in place of a person; it sees the edit
  // as the box fills it, holding today's date.
  if (InputQueryHook) {
    UnicodeString text = DateToStr(Date());
    if (!InputQueryHook(ACaption, APrompt, text)) return false;
    Value = text;
    return true;
  }
  // A form owned by the application, freed when the box closes.
  std::unique_ptr<TForm> form(new TForm(Application));
  // Declared outside the build step because its text is read after the box closes. The form owns
  // it, so it must be read before form goes out of scope.
  TEdit* edit = nullptr;
  form->BuildForm([&] {
    form->SetBorderStyle(bsDialog);
    form->SetCaption(ACaption);
    form->SetPosition(poMainFormCenter);
    form->GetFont()->SetName(L"Tahoma");
    form->GetFont()->SetHeight(-11);
    // Every size follows the average character of the box's font.
    HDC dc = GetDC(nullptr);
    // The font has to be selected before measuring, and the previous object put back before the DC
    // is released.
    HGDIOBJ old = SelectObject(dc, form->GetFont()->GetHandle());
    const TInputBoxLayout lay = InputBoxLayout(GetAveCharSize(dc));
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    form->SetClientWidth(lay.ClientWidth);
    form->SetClientHeight(lay.ClientHeight);
    auto place = [&](TControl* c, const TRect& r) {
      c->SetParent(form.get());
      c->SetBounds(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
    };

    auto* prompt = new TLabel(form.get());
    prompt->SetParent(form.get());
    prompt->SetAutoSize(true);
    prompt->SetCaption(APrompt);
    prompt->SetLeft(lay.Prompt.X);
    prompt->SetTop(lay.Prompt.Y);
    edit = new TEdit(form.get());
    place(edit, lay.Edit);
    edit->SetMaxLength(255);
    // The box always offers today's date; the caller's text is not shown.
    edit->SetText(DateToStr(Date()));
    edit->SelectAll();
    auto* ok = new TButton(form.get());
    place(ok, lay.OkButton);
    ok->SetCaption(L"OK");
    ok->SetModalResult(mrOk);
    ok->SetDefault(true);
    auto* cancel = new TButton(form.get());
    place(cancel, lay.CancelButton);
    cancel->SetCaption(L"Cancel");
    cancel->SetModalResult(mrCancel);
    cancel->SetCancel(true);
    form->SetActiveControl(edit);
  });
  // Closing the box from its title bar counts as a cancel too and leaves Value alone.
  if (form->ShowModal() != mrOk) return false;
  Value = edit->GetText();
  return true;
}

bool TalgFunc::ProbeRegistry() {
  try {
    TRegistry regist(KEY_READ);
    regist.SetRootKey(HKEY_CURRENT_USER);
    regist.OpenKey(L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Advanced", true);
    // Read as a health check of the registry; nothing uses the values.
    regist.ReadString(L"DisplayName");
    regist.ReadString(L"DisplayVersion");
    // Asked for first, since ReadInteger raises on a missing value and the probe would then report
    // failure.
    if (regist.ValueExists(L"EnableBalloonTips")) regist.ReadInteger(L"EnableBalloonTips");
    return true;
  } catch (const Exception&) {
    return false;
  }
}
