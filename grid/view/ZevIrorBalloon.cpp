// Balloon cell hints: one balloon tooltip per grid whose single tool covers
// the grid's window and asks the grid for the hovered cell's text each time
// it shows; the grid's WM_NOTIFY handling (which also turns the date picker's
// change into OnDateTimeChange); and the invalid-entry balloon on an edit,
// with a balloon tooltip standing in where the edit shows none.
#include <commctrl.h>

#include <algorithm>

#include "grid/model/GridSettings.h"
#include "grid/model/RichEditLink.h"
#include "grid/model/ZevIror.h"
#include "render/RazHTMLE.h"
#include "render/ZezOdorText.h"
#include "vcl/DateUtils.h"

namespace {

constexpr size_t kToolTipBuffer = 4099;  // 4,098 characters and the zero
constexpr size_t kLongestText = 2048, kLongestTitle = 100;
constexpr UINT_PTR kEditBalloonTimer = 1;
constexpr UINT kEditBalloonMs = 6000;

// A window of constant opacity alpha; stays opaque where the system has no
// layered windows.
void WindowBlend(HWND hwnd, Integer colorkey, Byte alpha, const TRect&) {
  SetWindowLongW(hwnd, GWL_EXSTYLE, GetWindowLongW(hwnd, GWL_EXSTYLE) | WS_EX_LAYERED);
  ZezOdor::DynaLink_SetLayeredWindowAttributes(hwnd, COLORREF(colorkey), alpha, LWA_ALPHA);
}

// A balloon tooltip owned by Parent, topmost.
HWND NewBalloonToolTip(HWND Parent, DWORD Style) {
  HWND h = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, Style, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                           CW_USEDEFAULT, Parent, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (h) SetWindowPos(h, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  return h;
}

void SetTitle(HWND ToolTip, Integer Icon, const UnicodeString& Title) {
  wchar_t buffer[256] = {};
  Title.copy(buffer, std::min<size_t>(Title.size(), 255));
  SendMessageW(ToolTip, TTM_SETTITLEW, WPARAM(Icon), reinterpret_cast<LPARAM>(buffer));
}

// The stand-in balloon goes after a while, as the edit's own would.
void CALLBACK HideStandIn(HWND ToolTip, UINT, UINT_PTR Id, DWORD) {
  KillTimer(ToolTip, Id);
  TTTOOLINFOW ti{};
  ti.cbSize = sizeof(ti);
  ti.hwnd = GetParent(ToolTip);
  ti.uId = 1;
  SendMessageW(ToolTip, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&ti));
}

}  // namespace

void TZorOdudazEviv::BalloonInit() {
  if (FBalloonSettings->FInit) return;
  FBalloonSettings->FInit = true;
  if (FToolTipBuffer.size() < kToolTipBuffer) FToolTipBuffer.assign(kToolTipBuffer, L'\0');
  CreateToolTip();
  AddToolTip(3, L"ZevIror", L"ToolTipText");
  const std::pair<Integer, WPARAM> delays[] = {{FBalloonSettings->InitialDelay, TTDT_INITIAL},
                                               {FBalloonSettings->ReshowDelay, TTDT_RESHOW},
                                               {FBalloonSettings->AutoHideDelay, TTDT_AUTOPOP}};
  for (const auto& [ms, which] : delays)
    if (ms != -1 && FHToolTip) SendMessageW(FHToolTip, TTM_SETDELAYTIME, which, MAKELPARAM(ms, 0));
  if (FBalloonSettings->Transparency > 0 && FHToolTip)
    WindowBlend(FHToolTip, 0, Byte(255 - FBalloonSettings->Transparency), TRect(0, 0, 100, 100));
}

void TZorOdudazEviv::BalloonDone() {
  if (FBalloonSettings && FBalloonSettings->FInit) DestroyToolTip();
  if (FBalloonSettings) FBalloonSettings->FInit = false;
}

void TZorOdudazEviv::BalloonChange(TObject*) {
  if (IsLoading()) return;
  // A grid without a window yet gets its tooltip when the window is made: a
  // tooltip made now would have no tool and never show.
  if (FBalloonSettings->GetEnable()) {
    if (HandleAllocated()) BalloonInit();
  } else {
    BalloonDone();
  }
}

void TZorOdudazEviv::CreateToolTip() {
  FHToolTip = NewBalloonToolTip(HandleAllocated() ? GetHandle() : nullptr, TTS_ALWAYSTIP | TTS_NOPREFIX | TTS_BALLOON);
}

void TZorOdudazEviv::AddToolTip(Integer IconType, const UnicodeString&, const UnicodeString& Title) {
  RECT r{};
  if (!FHToolTip || !HandleAllocated() || !::GetClientRect(GetHandle(), &r)) return;
  TTTOOLINFOW ti{};
  ti.cbSize = sizeof(ti);
  ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  ti.hwnd = GetHandle();
  ti.uId = reinterpret_cast<UINT_PTR>(GetHandle());
  ti.rect = r;
  ti.hinst = GetModuleHandleW(nullptr);
  ti.lpszText = LPSTR_TEXTCALLBACKW;
  SendMessageW(FHToolTip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
  SetTitle(FHToolTip, IconType >= 0 && IconType <= 3 ? IconType : 0, Title);
}

void TZorOdudazEviv::DestroyToolTip() {
  if (FHToolTip) DestroyWindow(FHToolTip);
  FHToolTip = nullptr;
}

// The balloon's text for the cell under the mouse (display column and row,
// -1 outside the cells): its plain text, at most 2,048 characters.
UnicodeString TZorOdudazEviv::BalloonCellText(Integer RCol, Integer ARow) {
  UnicodeString text = GetCellEx(RCol, ARow);
  switch (ZezOdor::TextType(text, EnableHTML)) {
    case ttHTML: text = RazHTMLE::HTMLStrip(text); break;
    case ttRTF:
      CellToRich(RCol, ARow, GetRichEdit());
      text = GetRichEdit() ? GetRichEdit()->GetTextValue() : UnicodeString();
      break;
    case ttUnicode: text = GetWideCells(RCol, ARow); break;
    default: break;
  }
  std::replace(text.begin(), text.end(), L'\t', L' ');
  const size_t p = std::min(text.find_first_not_of(L"\r\n\t"), text.size());
  if (text.size() > kLongestText)
    text = text.substr(p, kLongestText - 3) + L"...";
  else if (p > 0)
    text.erase(0, p);
  return text;
}

void TZorOdudazEviv::WMNotify(TWMNotify& Message) {
  NMHDR* h = Message.NMHdr();
  const int code = h ? int(h->code) : 0;
  if (code == int(TTN_GETDISPINFOW)) {
    if (!FBalloonSettings->GetEnable()) return;
    auto* di = reinterpret_cast<NMTTDISPINFOW*>(h);
    POINT pt{};
    GetCursorPos(&pt);
    ::ScreenToClient(GetHandle(), &pt);
    Integer ACol = -1, ARow = -1;
    MouseToCell(pt.x, pt.y, ACol, ARow);
    Integer RCol = ACol >= 0 ? RealColIndex(ACol) : -1;
    if (ACol >= 0 && ARow >= 0) {
      Integer mc = RCol, mr = ARow;
      if (!IsBaseCellEx(RCol, ARow, mc, mr)) {
        RCol = mc;
        ARow = mr;
        ACol = DisplColIndex(mc);
      }
    }
    UnicodeString text, title;
    if (ACol != -1 && ARow != -1) text = BalloonCellText(RCol, ARow);
    TBalloonIcon icon = biInfo;
    if (title.empty()) title = L" ";
    if (!FBalloonSettings->ShowCell) {
      title.clear();
      text.clear();
    }
    if (ACol >= 0 && ARow >= 0) IsBalloon(RCol, ARow, title, text, icon);
    Integer iconNr = Integer(icon);
    if (OnCellBalloon) OnCellBalloon(this, RCol, ARow, title, text, iconNr);
    FLastBalloonPos = TPoint(ACol, ARow);
    // The tooltip reads the text after this returns: it lives in the grid.
    if (FToolTipBuffer.size() < kToolTipBuffer) FToolTipBuffer.assign(kToolTipBuffer, L'\0');
    const size_t n = std::min(text.size(), kToolTipBuffer - 1);
    std::copy_n(text.data(), n, FToolTipBuffer.data());
    FToolTipBuffer[n] = L'\0';
    if (title.size() > kLongestTitle) title = title.substr(0, kLongestTitle - 3) + L"...";
    di->lpszText = FToolTipBuffer.data();
    SendMessageW(FHToolTip, TTM_SETMAXTIPWIDTH, 0, 300);
    if (FBalloonSettings->TextColor != clNone)
      SendMessageW(FHToolTip, TTM_SETTIPTEXTCOLOR, WPARAM(ColorToRGB(FBalloonSettings->TextColor)), 0);
    if (FBalloonSettings->BackgroundColor != clNone)
      SendMessageW(FHToolTip, TTM_SETTIPBKCOLOR, WPARAM(ColorToRGB(FBalloonSettings->BackgroundColor)), 0);
    SetTitle(FHToolTip, iconNr, title);
    return;
  }
  if (code == int(DTN_DATETIMECHANGE)) {
    if (OnDateTimeChange) {
      const auto* dt = reinterpret_cast<const NMDATETIMECHANGE*>(h);
      TDateTime value = 0;
      const SYSTEMTIME& st = dt->st;
      if (st.wYear > 0 && st.wMonth > 0 && st.wDay > 0) {
        // A picker that reports a date that does not exist reports none.
        try {
          value = SystemTimeToDateTime(st);
        } catch (const EConvertError&) {
          value = 0;
        }
      }
      OnDateTimeChange(this, TStringGrid::GetCol(), TStringGrid::GetRow(), value);
    }
    TBaseGrid::WMNotify(Message);
    return;
  }
  if (code == int(TTN_SHOW) || code == int(TTN_POP)) return;
  TBaseGrid::WMNotify(Message);
}

// ---- the invalid-entry balloon on an edit ------------------------------------------------

void TZorOdudazEviv::ShowEditBalloon(HWND Edit, const UnicodeString& Title, const UnicodeString& Text, Integer Icon) {
  HideEditBalloon();
  if (!Edit || !IsWindow(Edit) || !HandleAllocated()) return;
  EDITBALLOONTIP tip{sizeof(tip), Title.c_str(), Text.c_str(), Icon};
  if (SendMessageW(Edit, EM_SHOWBALLOONTIP, 0, reinterpret_cast<LPARAM>(&tip))) {
    FBalloonEdit = Edit;
    return;
  }
  // The system shows no balloon on edits here: a balloon tooltip of the grid
  // points at the edit instead.
  TTTOOLINFOW ti{};
  ti.cbSize = sizeof(ti);
  ti.hwnd = GetHandle();
  ti.uId = 1;
  if (!FEditBalloon || !IsWindow(FEditBalloon)) {
    FEditBalloon = NewBalloonToolTip(GetHandle(), WS_POPUP | TTS_BALLOON | TTS_NOPREFIX | TTS_ALWAYSTIP);
    if (!FEditBalloon) return;
    ti.uFlags = TTF_TRACK | TTF_ABSOLUTE;
    ti.lpszText = const_cast<wchar_t*>(L"");
    SendMessageW(FEditBalloon, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
    SendMessageW(FEditBalloon, TTM_SETMAXTIPWIDTH, 0, 300);
  }
  ti.lpszText = const_cast<wchar_t*>(Text.c_str());
  SendMessageW(FEditBalloon, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&ti));
  SetTitle(FEditBalloon, Icon, Title);
  RECT er{};
  GetWindowRect(Edit, &er);
  SendMessageW(FEditBalloon, TTM_TRACKPOSITION, 0, MAKELPARAM(er.left + 10, er.bottom - 2));
  SendMessageW(FEditBalloon, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&ti));
  SetTimer(FEditBalloon, kEditBalloonTimer, kEditBalloonMs, HideStandIn);
}

void TZorOdudazEviv::HideEditBalloon() {
  if (FBalloonEdit && IsWindow(FBalloonEdit)) SendMessageW(FBalloonEdit, EM_HIDEBALLOONTIP, 0, 0);
  FBalloonEdit = nullptr;
  if (FEditBalloon && IsWindow(FEditBalloon)) HideStandIn(FEditBalloon, 0, kEditBalloonTimer, 0);
}
