/*
 * Finds the Office look that suits the user's settings and tells windows when it changes.
 * GetOfficeTheme takes the theme stored by the newest Office that has one and otherwise goes by
 * the Windows visual style. For changes, ThemeNotifier makes one TThemeNotifier for the process;
 * its TRegMonitorThread waits on the Office registry key and sends WM_OFFICETHEMECHANGED to a
 * hidden window and to the registered ones. Notifier and thread meet in the reference-counted
 * TRegMonitorShared, so either can end first. The thread's fields must be set before Start.
 */
#include "render/ZuvStyleIF.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "vcl/Forms.h"
#include "vcl/Math.h"
#include "vcl/SysUtils.h"

namespace ZuvStyleIF {

const GUID IID_IWYNTones = {0x58BEE8AB, 0x69DA, 0x4DC8, {0xA2, 0x9E, 0xA0, 0xE3, 0x7B, 0xF3, 0x96, 0x49}};
const GUID IID_IWYNStyle = {0xA62A8D5A, 0x2268, 0x4F8F, {0xBF, 0x98, 0x1C, 0x0C, 0xF8, 0xEE, 0x5E, 0x5C}};
const GUID IID_IWYNStyleEx = {0x07C023D3, 0xC6BF, 0x4C9A, {0x89, 0x04, 0x95, 0x10, 0xA6, 0xCB, 0x3D, 0x8B}};

TThemeNotifier* ThemeNotifierInstance = nullptr;

// True from version 5.1 upwards, later major versions included; 5.0 gives false.
bool IsWinXP() {
  const OSVERSIONINFOW vi = QueryVersion();
  return vi.dwMajorVersion > 5 || (vi.dwMajorVersion == 5 && vi.dwMinorVersion > 0);
}

// Tests for a kernel32 function that first came with Vista instead of reading the version number.
bool IsVista() {
  HMODULE k = GetModuleHandleW(L"kernel32");
  return k && GetProcAddress(k, "GetLocaleInfoEx") != nullptr;
}

// Reads the file version of the common controls library already loaded in this process, since the
// themed controls begin with major version 6. The high word holds the major number: 0x00050052
// gives 5 and false, 0x00060000 gives 6 and true. Any failed step counts as not themed.
bool IsThemedApp() {
  HMODULE h = GetModuleHandleW(L"COMCTL32.DLL");
  if (!h) return false;
  wchar_t path[MAX_PATH];
  if (!GetModuleFileNameW(h, path, MAX_PATH)) return false;
  DWORD dummy = 0;
  const DWORD size = GetFileVersionInfoSizeW(path, &dummy);
  if (!size) return false;
  std::vector<Byte> data(size);
  if (!GetFileVersionInfoW(path, 0, size, data.data())) return false;
  VS_FIXEDFILEINFO* info = nullptr;
  UINT len = 0;
  if (!VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&info), &len) || !info) return false;
  return HIWORD(info->dwFileVersionMS) > 5;
}

TThemeLibraryAccess SystemThemeLibrary() {
  TThemeLibraryAccess a;
  a.Load = [] { return LoadLibraryW(L"uxtheme.dll"); };
  a.GetProc = [](HMODULE h, const char* name) { return GetProcAddress(h, name); };
  a.Free = [](HMODULE h) { FreeLibrary(h); };
  a.IsThemedApp = [] { return IsThemedApp(); };
  return a;
}

// CurrentXPTheme reaches the theme library through these replaceable functions. A replacement must
// fill in all four, as none is tested before it is called.
TThemeLibraryAccess ThemeLibrary = SystemThemeLibrary();

XPColorScheme CurrentXPTheme() {
  if (!IsWinXP()) return xpNone;
  HMODULE lib = ThemeLibrary.Load();
  if (!lib) return xpNone;
  XPColorScheme result = xpNone;
  using IsThemeActiveFn = BOOL(WINAPI*)();
  using GetCurrentThemeNameFn = HRESULT(WINAPI*)(LPWSTR, int, LPWSTR, int, LPWSTR, int);
  auto isActive = reinterpret_cast<IsThemeActiveFn>(ThemeLibrary.GetProc(lib, "IsThemeActive"));
  // A theme can be active on the desktop while this program still uses the old controls; both must
  // hold for the scheme to count.
  if (isActive && isActive() && ThemeLibrary.IsThemedApp()) {
    auto getName = reinterpret_cast<GetCurrentThemeNameFn>(ThemeLibrary.GetProc(lib, "GetCurrentThemeName"));
    if (getName) {
      wchar_t file[256] = {}, color[256] = {}, size[256] = {};
      if (SUCCEEDED(getName(file, 255, color, 255, size, 255))) {
        const std::wstring scheme(color);
        if (scheme.find(L"NormalColor") != std::wstring::npos)
          result = xpBlue;
        else if (scheme.find(L"HomeStead") != std::wstring::npos)
          result = xpGreen;
        else if (scheme.find(L"Metallic") != std::wstring::npos)
          result = xpGray;
      }
    }
  }
  // Balances Load on each path that got a library; the function pointers fetched above are dead
  // after this.
  ThemeLibrary.Free(lib);
  return result;
}

TOfficeVersion GetOfficeVersion() {
  TRegistry reg(KEY_READ);
  reg.SetRootKey(HKEY_CURRENT_USER);
  TOfficeVersion result = ov2003;
  const std::pair<const wchar_t*, TOfficeVersion> versions[] = {
      {L"11.0", ov2003}, {L"12.0", ov2007}, {L"14.0", ov2010}, {L"15.0", ov2013}, {L"16.0", ov2016}};
  // The list runs from oldest to newest and a later match overwrites an earlier one, so with 12.0
  // and 16.0 both present the result is ov2016. With none found it stays ov2003.
  for (auto& v : versions)
    if (reg.KeyExists(UnicodeString(L"Software\\Microsoft\\Office\\") + v.first + L"\\Common\\General"))
      result = v.second;
  return result;
}

namespace {
// Returns -1 for a missing key, an unopenable key, a missing value or one of the wrong type, and
// callers take -1 as "look elsewhere". The key is closed again before returning, so one registry
// object can serve several lookups.
Integer ReadThemeValue(TRegistry* reg, const UnicodeString& key, const UnicodeString& value) {
  Integer result = -1;
  if (!reg->KeyExists(key)) return result;
  if (!reg->OpenKeyReadOnly(key)) return result;
  try {
    if (reg->ValueExists(value)) result = reg->ReadInteger(value);
  } catch (const Exception&) {
    result = -1;  // a value of another type counts as missing
  }
  reg->CloseKey();
  return result;
}
}  // namespace

Integer GetOfficeThemeValue(TRegistry* reg, const UnicodeString& key) { return ReadThemeValue(reg, key, L"Theme"); }
Integer GetOfficeUIThemeValue(TRegistry* reg, const UnicodeString& key) {
  return ReadThemeValue(reg, key, L"UI Theme");
}

// Asks from the newest version to the oldest. A number without a case of its own still ends the
// search: 4 under 16.0 returns ot2003Blue and the older keys are not read. Just the absence of a
// value moves on.
TOfficeTheme GetOfficeTheme() {
  TRegistry reg(KEY_READ);
  reg.SetRootKey(HKEY_CURRENT_USER);
  Integer v = GetOfficeUIThemeValue(&reg, L"Software\\Microsoft\\Office\\16.0\\Common");
  if (v != -1) {
    switch (v) {
      case 0: return ot2016White;
      case 2: return ot2016Black;
      case 3: return ot2016White;
      case 5: return ot2016Gray;
      default: return ot2003Blue;
    }
  }
  v = GetOfficeUIThemeValue(&reg, L"Software\\Microsoft\\Office\\15.0\\Common");
  if (v != -1) {
    switch (v) {
      case 0: return ot2013White;
      case 1: return ot2013Silver;
      case 2: return ot2013Gray;
      default: return ot2003Blue;
    }
  }
  v = GetOfficeThemeValue(&reg, L"Software\\Microsoft\\Office\\14.0\\Common");
  if (v != -1) {
    switch (v) {
      case 1: return ot2010Blue;
      case 2: return ot2010Silver;
      case 3: return ot2010Black;
      default: return ot2003Blue;
    }
  }
  v = GetOfficeThemeValue(&reg, L"Software\\Microsoft\\Office\\12.0\\Common");
  if (v != -1) {
    switch (v) {
      case 1: return ot2007Blue;
      case 2: return ot2007Silver;
      case 3: return ot2007Black;
      default: return ot2003Blue;
    }
  }
  switch (CurrentXPTheme()) {
    case xpBlue: return ot2003Blue;
    case xpGreen: return ot2003Olive;
    case xpGray: return ot2003Silver;
    default: return ot2003Classic;
  }
}

// Scales each channel to (100 - Perc) percent: with Perc 20 a channel of 200 becomes 160. A
// negative Perc lightens, and the clamp keeps the result inside its byte: -50 turns 200 into 300,
// cut to 255, which would otherwise spill into the next channel.
TColor DarkenColor(TColor Color, Integer Perc) {
  const uint32_t c = uint32_t(ColorToRGB(Color));
  uint32_t result = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const Integer channel = Integer((c >> shift) & 0xFF);
    const Int64 v = std::clamp<Int64>(Round(double((100 - Perc) * channel) / 100.0), 0, 255);
    result |= uint32_t(v) << shift;
  }
  return TColor(result);
}

TColor ChangeColor(TColor Color, Integer Perc) { return DarkenColor(Color, Perc); }

UnicodeString GetMetroFont() { return IsVista() ? L"Segoe UI" : L"Tahoma"; }

}  // namespace ZuvStyleIF

using namespace ZuvStyleIF;

// ---------------------------------------------------------------------------
void THandleList::DeleteValue(intptr_t Value) {
  // Removes the first match and does nothing when there is none. One removal is enough because
  // both RegisterWindow methods refuse duplicates.
  const Integer i = IndexOf(reinterpret_cast<void*>(Value));
  if (i >= 0) Delete(i);
}

// ---------------------------------------------------------------------------
struct TRegMonitorShared {
  // Guards WinList, which the GUI and watcher threads both use. The flags are atomic and need no
  // lock.
  std::mutex Lock;
  THandleList WinList;
  HANDLE Event = nullptr;
  std::atomic<bool> Stopped{false};
  // Set once the watcher watches the key: a change before then goes unseen.
  std::atomic<bool> Armed{false};
  // Runs when the last holder lets go, so the event cannot be closed while the watcher may still
  // wait on it.
  ~TRegMonitorShared() {
    if (Event) CloseHandle(Event);
  }
};

// Created suspended so that the owner can fill in the key, filter and window before Start. The
// event is manual-reset: it stays signalled until Execute resets it.
TRegMonitorThread::TRegMonitorThread() : TThread(true), FShared(std::make_shared<TRegMonitorShared>()) {
  // The name is shared by every watcher of the desktop, as other programs expect.
  FShared->Event = CreateEventW(nullptr, TRUE, FALSE, L"RegMonitorChange");
}

TRegMonitorThread::~TRegMonitorThread() = default;

// A filter of 0 counts as unset and becomes 15, the sum of the change flags 1, 2, 4 and 8.
DWORD TRegMonitorThread::GetFilter() {
  if (FFilter == 0) FFilter = 15;
  return FFilter;
}

void TRegMonitorThread::Stop() {
  // The flag must be set before the event, or the watcher could wake, find nothing to stop for and
  // wait again.
  FShared->Stopped = true;
  Terminate();
  if (FShared->Event) SetEvent(FShared->Event);
}

void TRegMonitorThread::RegisterWindow(HWND Wnd) {
  std::lock_guard<std::mutex> g(FShared->Lock);
  if (!FShared->WinList.HasValue(reinterpret_cast<intptr_t>(Wnd))) FShared->WinList.Add(reinterpret_cast<intptr_t>(Wnd));
}

void TRegMonitorThread::UnRegisterWindow(HWND Wnd) {
  std::lock_guard<std::mutex> g(FShared->Lock);
  FShared->WinList.DeleteValue(reinterpret_cast<intptr_t>(Wnd));
}

// Runs on the watcher thread itself, because Windows ties a change notification to the thread that
// asked for it. The request is asynchronous and signals the event for one change, which is why
// Execute repeats it.
void TRegMonitorThread::InitThread() {
  FReg = std::make_unique<TRegistry>(KEY_READ);
  FReg->SetRootKey(FRootKey);
  if (!FReg->OpenKeyReadOnly(FKey)) throw Exception(L"Unable to open registry key " + FKey);
  RegNotifyChangeKeyValue(FReg->GetCurrentKey(), FWatchSub, GetFilter(), FShared->Event, TRUE);
  FShared->Armed = true;
}

void TRegMonitorThread::Execute() {
  std::shared_ptr<TRegMonitorShared> shared = FShared;
  InitThread();
  while (!Terminated() && !shared->Stopped) {
    if (WaitForSingleObject(shared->Event, INFINITE) != WAIT_OBJECT_0) continue;
    if (Terminated() || shared->Stopped) break;
    const WPARAM root = reinterpret_cast<WPARAM>(FRootKey);
    const LPARAM key = reinterpret_cast<LPARAM>(FKey.c_str());
    // SendMessage returns after the receiver has handled the message, so the key text behind
    // lParam is valid during handling; a receiver that needs it later must copy it.
    if (FWnd) SendMessageW(FWnd, WM_OFFICETHEMECHANGED, root, key);
    // Send to a copy: the GUI thread may change the list meanwhile.
    std::vector<HWND> windows;
    {
      // The lock ends with this block, before anything is sent. A receiver that registers or
      // unregisters a window while handling the message would otherwise wait for a lock this
      // thread holds.
      std::lock_guard<std::mutex> g(shared->Lock);
      for (Integer i = 0; i < shared->WinList.GetCount(); ++i)
        windows.push_back(reinterpret_cast<HWND>(shared->WinList.GetInteger(i)));
    }
    for (HWND w : windows) SendMessageW(w, WM_OFFICETHEMECHANGED, root, key);
    // Without the reset the manual-reset event would end the next wait at once and the loop would
    // spin.
    ResetEvent(shared->Event);
    RegNotifyChangeKeyValue(FReg->GetCurrentKey(), FWatchSub, GetFilter(), shared->Event, TRUE);
  }
}

// ---------------------------------------------------------------------------
namespace {
const wchar_t kNotifierClass[] = L"TThemeNotifierWindow";
// Registers the class once per process with the default procedure; the constructor below gives
// each window its own procedure afterwards.
void RegisterNotifierClass() {
  static bool done = false;
  if (done) return;
  WNDCLASSW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = kNotifierClass;
  RegisterClassW(&wc);
  done = true;
}
}  // namespace

TThemeNotifierWindow::TThemeNotifierWindow(TComponent* AOwner) : TComponent(AOwner) {
  RegisterNotifierClass();
  // A message-only window: it never shows and gets no broadcasts, but can receive what the watcher
  // sends.
  FHandle = CreateWindowExW(0, kNotifierClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
  if (FHandle) {
    // The object pointer goes in before the procedure is swapped, so StaticWndProc can find its
    // object from the first message on.
    SetWindowLongPtrW(FHandle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(FHandle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&StaticWndProc));
  }
}

TThemeNotifierWindow::~TThemeNotifierWindow() {
  if (FHandle) {
    // Clears the pointer first, so that messages sent during DestroyWindow get default handling
    // instead of reaching an object being destroyed.
    SetWindowLongPtrW(FHandle, GWLP_USERDATA, 0);
    DestroyWindow(FHandle);
  }
}

LRESULT CALLBACK TThemeNotifierWindow::StaticWndProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  auto* self = reinterpret_cast<TThemeNotifierWindow*>(GetWindowLongPtrW(h, GWLP_USERDATA));
  if (self) return self->WndProc(m, w, l);
  return DefWindowProcW(h, m, w, l);
}

LRESULT TThemeNotifierWindow::WndProc(UINT Msg, WPARAM wParam, LPARAM lParam) {
  if (Msg == WM_OFFICETHEMECHANGED && OnOfficeThemeChange) OnOfficeThemeChange(this);
  return DefWindowProcW(FHandle, Msg, wParam, lParam);
}

// ---------------------------------------------------------------------------
TThemeNotifier::TThemeNotifier(TComponent* AOwner) : TComponent(AOwner) {
  // At design time, and below where no newer Office is found, there is no watcher: FShared stays
  // empty and the registration methods do nothing.
  if (GetComponentState().Contains(csDesigning)) return;
  const TOfficeVersion ov = GetOfficeVersion();
  if (ov == ov2003) return;
  FNotifier = new TThemeNotifierWindow(this);
  FNotifier->OnOfficeThemeChange = [this](TObject* Sender) { OfficeThemeChanged(Sender); };
  auto* thread = new TRegMonitorThread();
  thread->SetFreeOnTerminate(true);
  thread->FWnd = FNotifier->GetHandle();
  thread->SetFilter(4);
  // Indexed by the TOfficeVersion value, so the order here must follow that enumeration. The first
  // slot is empty because ov2003 has already returned.
  static const wchar_t* keys[] = {nullptr, L"Software\\Microsoft\\Office\\12.0\\Common",
                                  L"Software\\Microsoft\\Office\\14.0\\Common",
                                  L"Software\\Microsoft\\Office\\15.0\\Common",
                                  L"Software\\Microsoft\\Office\\16.0\\Common"};
  thread->FKey = keys[ov];
  thread->FRootKey = HKEY_CURRENT_USER;
  thread->FWatchSub = true;
  // Taken before Start because the thread frees itself when it ends; after Start the thread
  // pointer must not be used.
  FShared = thread->GetShared();
  thread->Start();
}

TThemeNotifier::~TThemeNotifier() {
  if (FShared) {
    // The watcher wakes, leaves its loop and frees itself; it is not waited for.
    FShared->Stopped = true;
    if (FShared->Event) SetEvent(FShared->Event);
    FShared.reset();
  }
  if (ThemeNotifierInstance == this) ThemeNotifierInstance = nullptr;
}

bool TThemeNotifier::IsArmed() const { return FShared && FShared->Armed; }

void TThemeNotifier::RegisterWindow(HWND Hwnd) {
  if (!FShared) return;
  std::lock_guard<std::mutex> g(FShared->Lock);
  if (!FShared->WinList.HasValue(reinterpret_cast<intptr_t>(Hwnd)))
    FShared->WinList.Add(reinterpret_cast<intptr_t>(Hwnd));
}

void TThemeNotifier::UnRegisterWindow(HWND Hwnd) {
  if (!FShared) return;
  std::lock_guard<std::mutex> g(FShared->Lock);
  FShared->WinList.DeleteValue(reinterpret_cast<intptr_t>(Hwnd));
}

// Returns a copy taken under the lock, so the caller can walk it while windows come and go.
std::vector<HWND> TThemeNotifier::GetWindows() const {
  std::vector<HWND> result;
  if (!FShared) return result;
  std::lock_guard<std::mutex> g(FShared->Lock);
  for (Integer i = 0; i < FShared->WinList.GetCount(); ++i)
    result.push_back(reinterpret_cast<HWND>(FShared->WinList.GetInteger(i)));
  return result;
}

// Passes the event on with the notifier as sender, not the hidden window that received the
// message.
void TThemeNotifier::OfficeThemeChanged(TObject*) {
  if (OnOfficeThemeChange) OnOfficeThemeChange(this);
}

// AParent matters only to the call that creates the notifier. When the owner destroys it the
// destructor clears the pointer, and the next call makes a new one with no windows registered.
// Nothing guards the creation, so call it from the GUI thread.
TThemeNotifier* ThemeNotifier(TComponent* AParent) {
  if (!ThemeNotifierInstance) {
    // The notifier serves every control of the process: it belongs to the
    // main form where there is one, so destroying the control that asked first
    // does not take it away from the others.
    TComponent* owner = AParent;
    TCustomForm* main = Application->GetMainForm();
    if (main && main->HandleAllocated()) owner = main;
    ThemeNotifierInstance = new TThemeNotifier(owner);
  }
  return ThemeNotifierInstance;
}
