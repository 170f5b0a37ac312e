// The grid unit's process-wide state, its start-up and shut-down, the
// call-window hook that keeps the focus helper with the edited cell, and the
// unit's helper functions.
#include "grid/model/ZevIrorUnit.h"

#include <array>

#include "grid/model/ZevIror.h"
#include "vcl/SysUtils.h"

namespace ZevIror {

HHOOK MsgHook = nullptr;
TZorOdudazEviv* FocusGrid = nullptr;
UINT CF_GRIDCELLS = 0;
UINT WM_GRIDEDITDONE = 0;
UINT WM_GRIDEDITSHOW = 0;
UINT WM_EDITPROP = 0;
UINT WM_DTPSHIFTFOCUS = 0;
UINT WM_FILTEREDITUPDATE = 0;
bool ComCtrlOk = false;
const UnicodeString HyperlinkIdentifiers[7] = {L"file://", L"http://", L"https://", L"ftp://",
                                               L"ftps://", L"nntp://", L"mailto:"};
TCursor crURLcursor = -21;
const wchar_t CSVSeparators[10] = {L',', L';', L'#', L'\t', L'|', L'@', L'*', L'-', L'+', L'&'};
UnicodeString WideHintFontName;

namespace {

struct TUnitState {
  std::array<TPersistentClass, StreamClassCount> Provided{};
  std::array<bool, StreamClassCount> Registered{};
  Integer Stop = StreamClassCount;  // the slot at which registration stopped
  bool Started = false;
  bool OleStarted = false;
};

TUnitState& State() {
  static TUnitState s;
  return s;
}

// Registers the provided classes from slot From on, in list order. A refused
// registration (another class of the same name is registered already) ends
// the list there, silently.
void RegisterFrom(Integer From) {
  TUnitState& s = State();
  for (Integer i = From; i < StreamClassCount; ++i) {
    if (i >= s.Stop) return;
    if (!s.Provided[size_t(i)] || s.Registered[size_t(i)]) continue;
    try {
      RegisterClass(s.Provided[size_t(i)]);
      s.Registered[size_t(i)] = true;
    } catch (const Exception&) {
      s.Stop = i;
      return;
    }
  }
}

}  // namespace

bool ProvideStreamClass(TStreamClassSlot Slot, TPersistentClass AClass) {
  TUnitState& s = State();
  s.Provided[size_t(Slot)] = AClass;
  // Provided after the start-up: registered now, unless the list already
  // stopped before this place.
  if (s.Started && Slot < s.Stop) RegisterFrom(Slot);
  return true;
}

bool UnitStarted() { return State().Started; }

Integer RegisteredStreamClasses() {
  Integer n = 0;
  for (bool b : State().Registered) n += b ? 1 : 0;
  return n;
}

Integer StreamRegistrationStop() { return State().Stop; }

void UnitStartup() {
  TUnitState& s = State();
  if (s.Started) return;
  s.Started = true;
  // Its result is not looked at: OLE may well be running already.
  s.OleStarted = SUCCEEDED(OleInitialize(nullptr));
  FocusGrid = nullptr;
  if (!MsgHook) MsgHook = SetWindowsHookExW(WH_CALLWNDPROC, MsgHookProc, nullptr, GetCurrentThreadId());
  s.Stop = StreamClassCount;
  s.Registered.fill(false);
  RegisterFrom(0);
  ComCtrlOk = GetFileVersion(L"comctl32.dll") >= 0x00040046;
  CF_GRIDCELLS = RegisterClipboardFormatW(L"TZorOdudazEviv Cells");
  WM_GRIDEDITDONE = RegisterWindowMessageW(L"GridEditDone");
  WM_GRIDEDITSHOW = RegisterWindowMessageW(L"GridEditShow");
  WM_EDITPROP = RegisterWindowMessageW(L"GridEditProp");
  WM_DTPSHIFTFOCUS = RegisterWindowMessageW(L"DTPShiftFocus");
  WM_FILTEREDITUPDATE = RegisterWindowMessageW(L"FilterEditUpdate");
}

void UnitShutdown() {
  TUnitState& s = State();
  if (!s.Started) return;
  s.Started = false;
  if (s.OleStarted) OleUninitialize();
  s.OleStarted = false;
  if (MsgHook) UnhookWindowsHookEx(MsgHook);
  MsgHook = nullptr;
  FocusGrid = nullptr;
  WideHintFontName.clear();
}

LRESULT CALLBACK MsgHookProc(int Code, WPARAM CurrentProcess, LPARAM HookStruct) {
  if (Code >= 0 && HookStruct) {
    const auto* cwp = reinterpret_cast<const CWPSTRUCT*>(HookStruct);
    if ((cwp->message == WM_WINDOWPOSCHANGING || cwp->message == WM_WINDOWPOSCHANGED) && FocusGrid)
      FocusGrid->MoveFocusHelper();
  }
  return CallNextHookEx(MsgHook, Code, CurrentProcess, HookStruct);
}

void SetTranspWindow(HWND Hwnd) {
  SetWindowLongPtrW(Hwnd, GWL_EXSTYLE, GetWindowLongPtrW(Hwnd, GWL_EXSTYLE) | WS_EX_TRANSPARENT);
}

Integer GetFileVersion(const UnicodeString& FileName) {
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSizeW(FileName.c_str(), &handle);
  if (Integer(size) <= 0) return -1;
  std::vector<BYTE> buffer(size);
  if (!GetFileVersionInfoW(FileName.c_str(), 0, size, buffer.data())) return -1;
  VS_FIXEDFILEINFO* info = nullptr;
  UINT len = 0;
  if (!VerQueryValueW(buffer.data(), L"\\", reinterpret_cast<void**>(&info), &len) || !info ||
      len < sizeof(VS_FIXEDFILEINFO) || info->dwSignature != 0xFEEF04BD)
    return -1;
  return Integer(info->dwFileVersionMS);
}

wchar_t TimeSeparator() { return FormatSettings.TimeSeparator; }
wchar_t DateSeparator() { return FormatSettings.DateSeparator; }
wchar_t ThousandSeparator() { return FormatSettings.ThousandSeparator; }
wchar_t DecimalSeparator() { return FormatSettings.DecimalSeparator; }
UnicodeString ShortDateFormat() { return FormatSettings.ShortDateFormat; }
UnicodeString ShortTimeFormat() { return FormatSettings.ShortTimeFormat; }
UnicodeString LongTimeFormat() { return FormatSettings.LongTimeFormat; }
UnicodeString CurrencyString() { return FormatSettings.CurrencyString; }

namespace {
// The unit's start-up at program start and its shut-down at program end.
struct UnitLifetime {
  UnitLifetime() { UnitStartup(); }
  ~UnitLifetime() { UnitShutdown(); }
} TheUnit;
}  // namespace

}  // namespace ZevIror

ZEVIROR_STREAM_CLASS(scZorOdudazEviv, TZorOdudazEviv);
ZEVIROR_STREAM_CLASS(scScrollBar, TScrollBar);
