// The hint window that shows mini-HTML and wide text.
#include "grid/view/HTMLHintWindow.h"

#include "grid/model/ZevIror.h"
#include "render/RazHTMLE.h"
#include "render/ZezOdorText.h"
#include "render/ZuvStyleIF.h"

// Shows a hint either as encoded wide text, drawn with DrawTextW, or as mini-HTML through the
// renderer, and lets the grid use such a window for its scroll hint. Measure leaves the text size,
// and for wide text the decoded string, in fields that ActivateHint uses to size the window and
// Paint to place the text, so measuring must come before painting. The font name for wide text is
// shared by all these windows.
UnicodeString THTMLHintWindow::WideFontName = L"Tahoma";

namespace {

// Measure, ActivateHint and Paint each ask this about the text, and must get the same answer for
// size and drawing to match.
bool IsWide(const UnicodeString& s) { return ZezOdor::TextType(s, true) == ttUnicode; }

// The renderer as hints use it: measuring (CheckHeight) or drawing.
void Render(TCanvas* Canvas, const UnicodeString& s, const TRect& r, TCustomImageList* Images,
            TPictureContainer* Container, bool Measure, Integer& W, Integer& H, HWND Wnd) {
  UnicodeString anchor, stripped, focusAnchor, anchorHint, cid, cv, ct;
  int xs = 0, ys = 0, links = 0, mouseLink = 0;
  TRect hover, control;
  RazHTMLE::HTMLDrawEx(Canvas, s, r, Images, 0, 0, -1, -1, 1, false, Measure, false, false, false, false, true, false,
                       L"", 0, 0xFF0000, clNone, clNone, 0x808080, anchor, stripped, focusAnchor, anchorHint, xs, ys,
                       links, mouseLink, hover, control, cid, cv, ct, nullptr, Container, Wnd, bdLeftToRight);
  // The renderer reports the size through xs and ys. A drawing call overwrites W and H too, which
  // is why Paint passes locals and not the measured fields.
  W = xs;
  H = ys;
}

}  // namespace

void THTMLHintWindow::CreateParams(TCreateParams& Params) {
  THintWindow::CreateParams(Params);
  // Paint draws the edges itself, inside the client area.
  Params.Style &= ~DWORD(WS_BORDER);
  if (ZuvStyleIF::IsWinXP())
    Params.WindowClass.style |= CS_DROPSHADOW;
  else
    Params.WindowClass.style &= ~UINT(CS_DROPSHADOW);
}

void THTMLHintWindow::Measure(Integer MaxWidth, const UnicodeString& AHint) {
  TCanvas* cv = GetCanvas();
  if (IsWide(AHint)) {
    FWideCaption = ZezOdor::DecodeWideStr(AHint);
    // A local copy, so changing the face name leaves the window's own font alone.
    TFont font;
    font.Assign(GetFont());
    font.SetName(WideFontName);
    HDC dc = cv->GetHandle();
    HGDIOBJ old = SelectObject(dc, font.GetHandle());
    RECT r{0, 0, MaxWidth, 0};
    // Only computes r and draws nothing. A single line is not wrapped, so MaxWidth does not limit
    // wide text.
    DrawTextW(dc, FWideCaption.c_str(), Integer(FWideCaption.size()), &r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    // Must come before the local font goes out of scope, while its handle is still selected.
    SelectObject(dc, old);
    FTextWidth = r.right - r.left;
    FTextHeight = r.bottom - r.top;
    return;
  }
  cv->GetFont()->Assign(GetFont());
  Render(cv, AHint, TRect(0, 0, MaxWidth, 4096), FImages, FContainer, true, FTextWidth, FTextHeight, GetHandle());
}

// The rectangle lies at the origin and has the bare text size; ActivateHint adds the margins.
TRect THTMLHintWindow::CalcHintRect(Integer MaxWidth, const UnicodeString& AHint, void*) {
  Measure(MaxWidth, AHint);
  return TRect(0, 0, FTextWidth, FTextHeight);
}

void THTMLHintWindow::ActivateHintData(const TRect& Rect, const UnicodeString& AHint, void* AData) {
  // The images and pictures of a grid that went away must not stay.
  auto* grid = dynamic_cast<TZorOdudazEviv*>(static_cast<TObject*>(AData));
  // Set before the base call, so that any measuring or painting it triggers finds them. Data that
  // is null or no grid clears both.
  FImages = grid ? grid->GridImages : nullptr;
  FContainer = grid ? grid->PictureContainer : nullptr;
  THintWindow::ActivateHintData(Rect, AHint, AData);
}

void THTMLHintWindow::ActivateHint(TRect Rect, const UnicodeString& AHint) {
  auto activating = SetForScope(FActivating, true);
  // Paint reads the text back from the caption.
  SetCaption(AHint);
  const bool wide = IsWide(AHint);
  Measure(1008, AHint);
  // Only the left and top of Rect count, as the size is measured anew. A text of 100 by 13 gives a
  // window of 108 by 17 when wide and 116 by 17 as HTML.
  TRect r(Rect.Left, Rect.Top, Rect.Left + FTextWidth + (wide ? 8 : 16), Rect.Top + FTextHeight + 4);
  // Kept on the monitor: moved left and up, never shortened.
  MONITORINFO mi{sizeof(mi)};
  GetMonitorInfoW(MonitorFromPoint(POINT{r.Left, r.Top}, MONITOR_DEFAULTTONEAREST), &mi);
  // On a monitor ending at 1920, a hint 116 wide at 1850 moves to 1802 and ends at 1918.
  if (r.Right > mi.rcMonitor.right) r = TRect(mi.rcMonitor.right - 2 - r.Width(), r.Top, mi.rcMonitor.right - 2, r.Bottom);
  if (r.Bottom > mi.rcMonitor.bottom)
    r = TRect(r.Left, mi.rcMonitor.bottom - 2 - r.Height(), r.Right, mi.rcMonitor.bottom - 2);
  UpdateBoundsRect(r);
  FVisible = true;
  SetWindowPos(GetHandle(), nullptr, r.Left, r.Top, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindowNoActivate(GetHandle(), HWND_TOPMOST);
  Invalidate();
}

// Repaints only; the size stays as last measured until the next activation.
void THTMLHintWindow::CMTextChanged(TMessage&) { Invalidate(); }

void THTMLHintWindow::Paint() {
  TCanvas* cv = GetCanvas();
  const TRect c = GetClientRect();
  cv->GetBrush()->SetStyle(bsSolid);
  cv->GetBrush()->SetColor(GetColor());
  cv->FillRect(c);
  cv->GetPen()->SetColor(cl3DLight);
  // LineTo omits its end point, so the light line leaves the bottom row and right column to the
  // dark one, whose end at Top - 1 brings in the top corner pixel.
  cv->MoveTo(c.Left, c.Bottom - 2);
  cv->LineTo(c.Left, c.Top);
  cv->LineTo(c.Right - 1, c.Top);
  cv->GetPen()->SetColor(cl3DDkShadow);
  cv->MoveTo(c.Left, c.Bottom - 1);
  cv->LineTo(c.Right - 1, c.Bottom - 1);
  cv->LineTo(c.Right - 1, c.Top - 1);

  // Centres the text: 13 pixels of text in a height of 17 start 2 pixels down.
  const Integer top = c.Top + (c.Height() - FTextHeight) / 2;
  const TRect tr(c.Left + 4, top, c.Right - 4, top + FTextHeight + 8);
  const UnicodeString hint = GetCaption();
  if (IsWide(hint)) {
    TFont font;
    font.Assign(GetFont());
    font.SetName(WideFontName);
    HDC dc = cv->GetHandle();
    HGDIOBJ old = SelectObject(dc, font.GetHandle());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, COLORREF(ColorToRGB(GetFont()->GetColor())));
    RECT r = tr;
    DrawTextW(dc, FWideCaption.c_str(), Integer(FWideCaption.size()), &r, DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, old);
    return;
  }
  // Painted with the word wrap it was measured with, so that a hint sized
  // for several lines shows all of them.
  cv->GetFont()->Assign(GetFont());
  cv->GetBrush()->SetStyle(bsClear);
  Integer w = 0, h = 0;
  Render(cv, hint, tr, FImages, FContainer, false, w, h, GetHandle());
}

void TZorOdudazEviv::CreateScrollHintWindow() {
  auto* wnd = new THTMLHintWindow(this);
  wnd->SetVisible(false);
  FScrollHintWnd = wnd;
}

// The measured rectangle starts at the origin, so adding At places its corner there. Without a
// window the call does nothing.
void TZorOdudazEviv::ShowScrollHint(const UnicodeString& Text, Integer MaxWidth, TPoint At) {
  if (!FScrollHintWnd) return;
  const TRect r = FScrollHintWnd->CalcHintRect(MaxWidth, Text, nullptr);
  FScrollHintWnd->SetColor(HintColor);
  FScrollHintWnd->ActivateHint(TRect(At.X + r.Left, At.Y + r.Top, At.X + r.Right, At.Y + r.Bottom), Text);
  FScrollHintShow = true;
}

// Gives up the window handle but keeps the object, so a later ShowScrollHint can use it again.
void TZorOdudazEviv::ReleaseScrollHint() {
  if (FScrollHintWnd) FScrollHintWnd->ReleaseHandle();
  FScrollHintShow = false;
}
