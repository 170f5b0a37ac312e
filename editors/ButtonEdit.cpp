#include "editors/ButtonEdit.h"

#include <algorithm>

void TButtonEdit::FontHeights(Integer& h, Integer& s) {
  HDC dc = GetDC(nullptr);
  TEXTMETRICW sys{}, own{};
  HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
  GetTextMetricsW(dc, &sys);
  SelectObject(dc, GetFont()->GetHandle());
  GetTextMetricsW(dc, &own);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  h = own.tmHeight;
  s = std::min(own.tmHeight, sys.tmHeight);
}

void TButtonEdit::SetFormatRect(Integer Left, Integer Top, Integer Right, Integer Bottom) {
  RECT r{Left, Top, Right, Bottom};
  ::SendMessageW(FHandle, EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&r));
}

void TButtonEdit::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  // Never lower than the text needs (WMSize holds this for other resizes; a
  // resize inside a running SetBounds cannot move the window).
  TCustomMaskEdit::SetBounds(ALeft, ATop, AWidth, std::max(AHeight, GetMinHeight()));
}

void TButtonEdit::CreateParams(TCreateParams& Params) {
  TCustomMaskEdit::CreateParams(Params);
  // Multi-line, so that the formatting rectangle leaves room for the control.
  Params.Style |= ES_MULTILINE | WS_CLIPCHILDREN;
}

void TButtonEdit::CreateWnd() {
  TCustomMaskEdit::CreateWnd();
  SetEditRect();
}

void TButtonEdit::Dispatch(TMessage& Message) {
  if ((Message.Msg == WM_PASTE || Message.Msg == WM_CUT) && (!FEditorEnabled || FReadOnly)) {
    Message.Result = 0;
    return;
  }
  TCustomMaskEdit::Dispatch(Message);
}

void TButtonEdit::WMSize(TWMSize& Message) {
  TCustomMaskEdit::WMSize(Message);
  TControl* edge = EdgeControl();
  if (!edge) return;
  const Integer mh = GetMinHeight();
  if (HandleAllocated() && FHeight < mh) {
    // The window grows, and the WM_SIZE of that lays the control out.
    SetWindowPos(FHandle, nullptr, 0, 0, FWidth, mh, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return;
  }
  LayoutEdge();
}

void TButtonEdit::LayoutEdge() {
  TControl* edge = EdgeControl();
  if (!edge) return;
  // With the 3D look the control sits inside the sunken edge, else flush
  // right.
  const Integer bw = edge->GetWidth();
  if (FCtl3D) {
    const Integer extra = FBorderStyle == bsNone ? 4 : 0;
    edge->SetBounds(FWidth - bw - 5 + extra, 0, bw, FHeight - 5 + extra);
  } else {
    edge->SetBounds(FWidth - bw, 1, bw, FHeight - 3);
  }
  SetEditRect();
}
