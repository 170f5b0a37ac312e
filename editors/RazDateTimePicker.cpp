/*
 * Lets the system picker paint itself and then draws a flat button and frame over it when the
 * metro look is showing. WMPaint covers the native button and draws the new one, WMNCPaint
 * outlines the window, and both finish through DrawBorders, which decides whether a custom border
 * applies. Mouse handlers keep the hover flags that choose the button's state, and colour or style
 * setters only store the value and ask for a repaint.
 */
#include "editors/RazDateTimePicker.h"

#include <vssym32.h>

#include "editors/EditDraw_p.h"
#include "vcl/SysUtils.h"

namespace RazDateTimePicker {
bool IsVista() { return EditDraw::IsVista(); }
Integer GetFileVersion(const UnicodeString& FileName) { return EditDraw::GetFileVersion(FileName); }
bool IsComCtl6() { return EditDraw::IsComCtl6(); }
bool IsMouseButtonDown() { return EditDraw::IsMouseButtonDown(); }
}  // namespace RazDateTimePicker

namespace {
// The frame of a disabled control under version 6 of the common controls.
constexpr TColor kDisabledFrame = TColor(127 | (157 << 8) | (185 << 16));
}  // namespace

TRazDateTimePicker::TRazDateTimePicker(TComponent* AOwner) : TDateTimePicker(AOwner) {
  FButtonWidth = GetSystemMetrics(SM_CXVSCROLL) + 2;
  // True from version 5.1 on, later major versions included; 5.0 gives false.
  FIsWinXP = Win32MajorVersion > 5 || (Win32MajorVersion == 5 && Win32MinorVersion >= 1);
  FIsThemed = EditDraw::IsComCtl6();
  SetDoubleBuffered(true);
  // Detached from the parent first, so that the parent's setting does not replace the value set
  // next. WMPaint relies on it: with Ctl3D on and no metro look it adds nothing to the system's
  // painting.
  SetParentCtl3D(false);
  SetCtl3D(true);
}

Integer TRazDateTimePicker::GetVersionNr() const { return (1 << 24) | (0 << 16) | (0 << 8) | 0; }

UnicodeString TRazDateTimePicker::GetVersion() const {
  Integer v = GetVersionNr();
  return IntToStr((v >> 24) & 0xFF) + L"." + IntToStr((v >> 16) & 0xFF) + L"." + IntToStr((v >> 8) & 0xFF) + L"." +
         IntToStr(v & 0xFF);
}

void TRazDateTimePicker::SetBorderStyle(TBorderStyle v) {
  if (FBorderStyle == v) return;
  FBorderStyle = v;
  Invalidate();
}

void TRazDateTimePicker::SetMetroStyle(bool v) {
  if (FMetroStyle == v) return;
  FMetroStyle = v;
  Invalidate();
}

void TRazDateTimePicker::SetBorderColor(TColor v) {
  if (FBorderColor == v) return;
  FBorderColor = v;
  Invalidate();
  // Invalidate reaches only the client area; RDW_FRAME also brings the WM_NCPAINT that draws the
  // border.
  if (HandleAllocated()) RedrawWindow(FHandle, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
}

bool TRazDateTimePicker::GetMetroStyleShowing() {
  // The metro look is stored but not shown at design time or for an inner control.
  return FMetroStyle && !IsDesigning() && !IsInnerCtrl();
}

bool TRazDateTimePicker::DoVisualStyles() const { return FIsThemed && EditDraw::ThemesActive(); }

bool TRazDateTimePicker::Is3DBorderButton() {
  if (IsDesigning()) return GetEnabled();
  return FMouseInControl || Screen->GetActiveControl() == this;
}

// ---- Hover and focus ----------------------------------------------------------------

void TRazDateTimePicker::SelectFirstField() {
  if (!HandleAllocated()) return;
  // Pending painting is finished before the click is simulated. SendMessage returns after the
  // message is handled, so the press and the release are both done when this method ends.
  UpdateWindow(FHandle);
  SendMessageW(FHandle, WM_LBUTTONDOWN, MK_LBUTTON, FirstFieldAt());
  SendMessageW(FHandle, WM_LBUTTONUP, 0, FirstFieldAt());
}

void TRazDateTimePicker::CMEnter(TMessage& Message) {
  FHasFocus = true;
  DrawBorders();
  TDateTimePicker::CMEnter(Message);
}

void TRazDateTimePicker::CMExit(TMessage& Message) {
  FHasFocus = false;
  DrawBorders();
  TDateTimePicker::CMExit(Message);
}

void TRazDateTimePicker::CMMouseEnter(TMessage& Message) {
  TDateTimePicker::CMMouseEnter(Message);
  if (!FMouseInControl && GetEnabled()) {
    FMouseInControl = true;
    DrawBorders();
  }
  if (FIsWinXP) Invalidate();
}

void TRazDateTimePicker::CMMouseLeave(TMessage& Message) {
  TDateTimePicker::CMMouseLeave(Message);
  if (FMouseInControl && GetEnabled()) {
    FMouseInControl = false;
    DrawBorders();
  }
  // No mouse move follows once the pointer has left, so the button's hover state is reset here.
  FButtonHover = false;
  if (FIsWinXP) Invalidate();
}

void TRazDateTimePicker::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  TDateTimePicker::MouseMove(Shift, X, Y);
  // Tests only X against the strip of FButtonWidth pixels at the right edge; the repaint happens
  // only when the answer changes.
  bool hover = X > FWidth - FButtonWidth && X < FWidth;
  if (hover != FButtonHover) {
    FButtonHover = hover;
    Invalidate();
  }
}

void TRazDateTimePicker::CMCtl3DChanged(TMessage& Message) {
  TDateTimePicker::CMCtl3DChanged(Message);
  Invalidate();
}

// ---- Painting -----------------------------------------------------------------------

void TRazDateTimePicker::DrawBorders() {
  if (!HandleAllocated() || IsInnerCtrl()) return;
  // A custom border needs the metro look together with a border colour or a disabled picker;
  // otherwise the frame stays as it is.
  if (!(GetMetroStyleShowing() && (FBorderColor != clNone || !GetEnabled()))) return;
  HDC dc = GetWindowDC(FHandle);
  DrawControlBorder(dc);
  // With a theme active and FIsWinXP set, the button keeps its themed edge.
  if (!(FIsWinXP && DoVisualStyles())) DrawButtonBorder(dc);
  ReleaseDC(FHandle, dc);
}

void TRazDateTimePicker::DrawControlBorder(HDC DC) {
  TRect r(0, 0, FWidth, FHeight);
  // The disabled frame goes before the border colour. Called from DrawBorders, the last branch is
  // reached only by a disabled picker without a border colour when FIsThemed is false.
  if (!GetEnabled() && FIsThemed) {
    EditDraw::FrameRect(DC, r, kDisabledFrame);
  } else if (FBorderColor != clNone) {
    EditDraw::FrameRect(DC, r, FBorderColor);
  } else {
    const TColor parent = FParent ? FParent->GetBrush()->GetColor() : TColor(clBtnFace);
    EditDraw::FrameRect(DC, r, parent);
    r = TRect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
    // Leaves the button out: for 100 by 22 with a button of 19, this frame runs from (1, 1) to
    // (80, 21) and the inner one from (2, 2) to (79, 20).
    EditDraw::FrameRect(DC, TRect(r.Left, r.Top, r.Right - FButtonWidth, r.Bottom), parent);
    r = TRect(r.Left + 1, r.Top + 1, r.Right - FButtonWidth - 1, r.Bottom - 1);
    EditDraw::FrameRect(DC, r, GetColor());
  }
}

void TRazDateTimePicker::DrawButtonBorder(HDC DC) {
  const Integer cw = GetClientWidth(), ch = GetClientHeight();
  // The inside of the button is clipped away, so only its rim is drawn. Hover or focus gives a
  // raised edge, flat while the calendar is open; otherwise the rim is filled with the face
  // colour.
  ExcludeClipRect(DC, cw - FButtonWidth + 4, 4, cw - 4, ch - 4);
  TRect r(cw - FButtonWidth - 2 + 2, 2, FWidth - 2, FHeight - 2);
  if (Is3DBorderButton()) {
    RECT e = r;
    DrawEdge(DC, &e, EDGE_RAISED, BF_RECT | (GetDroppedDown() ? BF_FLAT : 0));
  } else {
    EditDraw::FillRect(DC, TRect(r.Left, r.Top + 1, r.Right - 1, r.Bottom - 1), clBtnFace);
  }
  ExcludeClipRect(DC, r.Left, r.Top, r.Right, r.Bottom);
}

TColor TRazDateTimePicker::NCFrameColor() {
  // Without a border style the frame takes the parent's colour and blends in. After that FIsThemed
  // wins over FBorderColor, so a border colour shows here only without it.
  if (FBorderStyle == bsNone && FParent) return FParent->GetBrush()->GetColor();
  if (FIsThemed) return kDisabledFrame;
  return FBorderColor;
}

void TRazDateTimePicker::FramePolyline(HDC DC, TColor Color, std::initializer_list<POINT> Points) {
  HPEN pen = CreatePen(PS_SOLID, 1, COLORREF(ColorToRGB(Color)));
  HGDIOBJ old = SelectObject(DC, pen);
  Polyline(DC, Points.begin(), Integer(Points.size()));
  // The old pen goes back first, because a pen must not be deleted while it is selected into a DC.
  SelectObject(DC, old);
  DeleteObject(pen);
}

void TRazDateTimePicker::NCPaintProc() {
  if (!HandleAllocated() || !PaintsNCFrame()) return;
  HDC dc = GetWindowDC(FHandle);
  const Integer W = FWidth, H = FHeight;
  // For 100 by 22 the path goes up the left side, along the top to (99, 0), down to (99, 21) and
  // back along the bottom. The second path lays the parent's colour just inside the left and top
  // edges.
  FramePolyline(dc, NCFrameColor(), {{0, H}, {0, 0}, {W - 1, 0}, {W - 1, H - 1}, {0, H - 1}});
  if (FParent) FramePolyline(dc, FParent->GetBrush()->GetColor(), {{1, H - 2}, {1, 1}, {W - 1, 1}});
  ReleaseDC(FHandle, dc);
}

void TRazDateTimePicker::WMNCPaint(TMessage& Message) {
  TDateTimePicker::WMNCPaint(Message);
  // Runs after the system's frame and before DrawBorders, so a custom border ends up on top.
  NCPaintProc();
  if (!GetEnabled() && DoVisualStyles()) DrawBorders();
  if (FBorderColor != clNone) DrawBorders();
  Message.Result = 0;
}

void TRazDateTimePicker::WMPaint(TWMPaint& Message) {
  TDateTimePicker::WMPaint(Message);
  if ((GetCtl3D() && !GetMetroStyleShowing()) || !EditDraw::IsVista()) return;
  if (!HandleAllocated()) return;
  HDC dc = GetWindowDC(FHandle);
  // A time picker has no drop-down button, so nothing is covered or drawn for it, though
  // PaintAfterButton still runs.
  if (GetMetroStyleShowing() && GetKind() != dtkTime) {
    const Integer cw = GetClientWidth();
    if (FIsThemed) {
      // Hides the native button before the new one is drawn. Under an active theme the cover
      // reaches further left by NativeButtonCover and spans almost the full height.
      TRect cover = EditDraw::ThemesActive() ? TRect(cw - FButtonWidth - NativeButtonCover(), 1, cw, FHeight)
                                             : TRect(cw - FButtonWidth - 2, 4, cw - 2, FHeight - 4);
      EditDraw::FillRect(dc, cover, FBrush->GetColor());
    }
    DrawButton(dc);
  }
  // Runs on the same DC after DrawButton, which has clipped the button area out, so drawing here
  // cannot damage the button.
  PaintAfterButton(dc);
  ReleaseDC(FHandle, dc);
  DrawBorders();
}

void TRazDateTimePicker::DrawButton(HDC DC) {
  const Integer cw = GetClientWidth(), ch = GetClientHeight();
  // With client and control width 100 and a button of 19, the button spans 84 to 99, and the clip
  // at the end removes 77 to 102.
  TRect r(cw - FButtonWidth + 2 + 1, 1, FWidth - 1, FHeight - 1);
  const bool mouseDown = EditDraw::IsMouseButtonDown();
  if (ButtonColor != clNone) {
    // The pressed colour needs the pointer over the button; a mouse button held elsewhere leaves
    // the normal face.
    TColor face = FButtonHover ? (mouseDown ? ButtonColorDown : ButtonColorHot) : ButtonColor;
    EditDraw::FillRect(DC, TRect(r.Left + 2, r.Top, r.Right, r.Bottom), face);
    EditDraw::Line(DC, TPoint(r.Left, r.Top), TPoint(r.Left, r.Bottom), ButtonBorderColor);
    EditDraw::DownArrow(DC, r.Left + 5, r.Top + 7, mouseDown ? ButtonTextColorDown : ButtonTextColor);
  } else if (DoVisualStyles()) {
    const bool dropped = GetDroppedDown();
    // Normal unless a case below applies. Hot asks for the pointer over the button itself, no
    // mouse button down and a closed calendar.
    Integer state = CBXS_NORMAL;
    if (!GetEnabled())
      state = CBXS_DISABLED;
    else if (mouseDown && dropped)
      state = CBXS_PRESSED;
    else if (!mouseDown && FButtonHover && !dropped)
      state = CBXS_HOT;
    EditDraw::DrawThemedPart(FHandle, DC, L"combobox", CP_DROPDOWNBUTTON, state, r);
  } else {
    RECT rc = r;
    DrawFrameControl(DC, &rc, DFC_SCROLL, DFCS_SCROLLCOMBOBOX | (GetEnabled() ? DFCS_FLAT : DFCS_INACTIVE));
  }
  ExcludeClipRect(DC, cw - FButtonWidth - 4, 0, cw + 2, ch);
}
