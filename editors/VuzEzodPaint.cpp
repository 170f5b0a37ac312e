// The typed edit's painting: the system edit paints its text, then the
// control adds the flat line or soft frame, the drop caret, the prompt of an
// empty value and the error underline; coloured, 3D and disabled borders go
// into the non-client area; a disabled edit with its own text colour paints
// its text itself.
#include "editors/VuzEzod.h"
#include "vcl/Forms.h"
#include "vcl/SysUtils.h"

using namespace VuzEzod;

namespace {

// A one-pixel frame of colour c around r.
void Frame(HDC DC, RECT r, TColor c) {
  // ColorToRGB resolves system colours such as clBtnFace, which a GDI brush cannot take directly.
  // FrameRect does not take over the brush, so it is deleted here.
  HBRUSH b = CreateSolidBrush(COLORREF(ColorToRGB(c)));
  FrameRect(DC, &r, b);
  DeleteObject(b);
}

}  // namespace

// ---- Formatting rectangle and the flat look -----------------------------------------------

void TVuzEzod::SetFlatRect(bool Value) {
  // Sets the rectangle in which the edit lays out its text. Without Ctl3D a third of the font size
  // is added at both sides, plus one pixel. With size 9, no indents and a client width of 100, the
  // flat look gives left = 3 + 4 + 1 = 8 and right = 100 - 3 - 4 - 1 = 92. EM_SETRECTNP does not
  // redraw, which is why SetFlat invalidates afterwards.
  if (!HandleAllocated()) return;
  Integer d = GetCtl3D() ? 0 : GetFont()->GetSize() / 3;
  TRect client = GetClientRect();
  RECT r;
  if (Value) {
    r = {d + FIndentL + 4, 3, client.Right - FIndentR - d - 4, client.Bottom - 4};
  } else {
    r = {d + FIndentL, 0, client.Right - FIndentR - d, client.Bottom};
  }
  if (!GetCtl3D()) {
    ++r.left;
    --r.right;
  }
  ::SendMessageW(FHandle, EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&r));
}

void TVuzEzod::SetFlat(bool Value) {
  // During loading the value is just stored, since colours and border may not have been read yet.
  if (IsLoading()) {
    FFlat = Value;
    return;
  }
  if (Value == FFlat) return;
  FFlat = Value;
  if (Value) {
    // The colour is remembered before it is replaced and goes into FNormalColor below, from where
    // switching the flat look off restores it.
    TColor before = GetColor();
    if (FFlatParentColor && FParent) {
      TColor pc = FParent->GetBrush()->GetColor();
      TControl::SetColor(pc);
      // The focus colour follows the parent too, so that the edit keeps blending in when it gets
      // the focus.
      FFocusColor = pc;
    } else {
      TControl::SetColor(FNormalColor);
    }
    FNormalColor = before;
    SetBorderStyle(bsNone);
    SetFlatRect(true);
  } else {
    TControl::SetColor(FNormalColor);
    SetBorderStyle(FOldBorder);
    SetFlatRect(false);
  }
  Invalidate();
}

// ---- Client area -------------------------------------------------------------------------

void TVuzEzod::WMPaint(TWMPaint& Message) {
  // The system edit draws disabled text in its own grey, so a chosen FDisabledTextColor means
  // painting the text here. In the other case the system paints first and PaintEdit draws over the
  // result; the reverse order would lose the additions.
  if (GetEnabled() || FDisabledTextColor == clNone) {
    TCustomEdit::WMPaint(Message);
    PaintEdit();
  } else {
    PAINTSTRUCT ps{};
    HDC dc = Message.DC();
    // A DC supplied with the message belongs to the sender and is used as it is. BeginPaint and
    // EndPaint are paired just for a paint without one.
    bool began = !dc;
    if (began) dc = BeginPaint(FHandle, &ps);
    // fErase is still set when the background has not been erased, so it is filled before the text
    // is drawn.
    if (began && ps.fErase) {
      RECT cr;
      ::GetClientRect(FHandle, &cr);
      FillRect(dc, &cr, GetBrush()->GetHandle());
    }
    // Saving the DC lets RestoreDC put back font, text colour and background mode in one step.
    int saved = SaveDC(dc);
    SetBkMode(dc, TRANSPARENT);
    SelectObject(dc, GetFont()->GetHandle());
    SetTextColor(dc, COLORREF(ColorToRGB(FDisabledTextColor)));
    UnicodeString v = GetText();
    // A password stays hidden when the edit paints its own text.
    if (FEditType == etPassword) v.assign(v.size(), GetPasswordChar() ? GetPasswordChar() : L'*');
    TextOutW(dc, 1, 1, v.c_str(), Integer(v.size()));
    RestoreDC(dc, saved);
    if (began) EndPaint(FHandle, &ps);
    Message.Result = 0;
  }
  // The border lies outside the client area and is drawn after either way of painting.
  if (FBorder3D || FFocusBorderColor != clNone || FBorderColor != clNone || (!GetEnabled() && FDisabledBorder))
    DrawBorder();
}

// Draws the additions through a DC of its own, so it must run after the system edit has finished
// its paint. Positions are in client coordinates.
void TVuzEzod::PaintEdit() {
  if (!HandleAllocated()) return;
  HDC dc = ::GetDC(FHandle);
  TCanvas canvas;
  canvas.SetHandle(dc);
  const bool focused = FocusedNow();
  TRect client = GetClientRect();
  const Integer w = client.Width(), h = client.Height();
  if (FFlat) {
    if (FFocusBorder && focused) {
      DrawControlBorder(dc);
    } else if (FFlatLineColor != clNone) {
      // The formatting rectangle set by SetFlatRect gives the left end of the line and the top of
      // the soft frame.
      RECT fr{};
      ::SendMessageW(FHandle, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&fr));
      canvas.GetPen()->SetColor(GetEnabled() ? FFlatLineColor : clGray);
      canvas.GetPen()->SetWidth(1);
      canvas.GetPen()->SetStyle(psSolid);
      if (FSoftBorder) {
        Integer x0 = fr.left + FIndentL - 4;
        // Four joined lines form the closed frame, from the bottom left corner round to the same
        // point.
        canvas.MoveTo(x0, h - 1);
        canvas.LineTo(w - 1, h - 1);
        canvas.LineTo(w - 1, fr.top - 3);
        canvas.LineTo(x0, fr.top - 3);
        canvas.LineTo(x0, h - 1);
      } else {
        canvas.MoveTo(fr.left + FIndentL - 2, h - 1);
        canvas.LineTo(w - FIndentR, h - 1);
      }
    }
  }
  // The position (-1, -1) stands for no drop caret. The bar is one pixel wide and as high as the
  // font, the same area that InvalidateCaret marks for repainting when the caret moves or goes.
  if (FCaretPos.X != -1 || FCaretPos.Y != -1) {
    TEXTMETRICW tm{};
    HGDIOBJ old = SelectObject(dc, GetFont()->GetHandle());
    GetTextMetricsW(dc, &tm);
    SelectObject(dc, old);
    RECT r{FCaretPos.X, FCaretPos.Y, FCaretPos.X + 1, FCaretPos.Y + tm.tmHeight};
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  }
  // The prompt shows for an empty text while the edit lacks the focus, or with the focus too if
  // FEmptyTextFocused is set.
  if (GetText().empty() && !FEmptyText.empty() && (FEmptyTextFocused || !focused)) {
    if (IsVista()) {
      canvas.GetBrush()->SetColor(GetColor());
      canvas.GetBrush()->SetStyle(bsSolid);
    } else {
      canvas.GetBrush()->SetStyle(bsClear);
    }
    canvas.GetFont()->Assign(GetFont());
    canvas.GetFont()->SetStyle(FEmptyTextStyle);
    canvas.GetFont()->SetColor(clGray);
    Integer m = GetCtl3D() ? 3 : 6;
    if (UseRightToLeftAlignment()) {
      TRect r(m, 0, w - m, h);
      RECT rr = r;
      // DrawTextW is called on the DC directly and not through the canvas, so the prompt's font
      // has to be selected by hand.
      SelectObject(dc, canvas.GetFont()->GetHandle());
      DrawTextW(dc, FEmptyText.c_str(), Integer(FEmptyText.size()), &rr,
                DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_RTLREADING);
    } else {
      canvas.TextOut(m + 1, 2, FEmptyText);
    }
  }
  // The underline is left out while the user is editing; a marker length of zero or less turns it
  // off.
  if (!focused && FErrorMarkerLen > 0) DrawErrorLines(&canvas, FErrorMarkerPos, FErrorMarkerLen);
  // The canvas must let go of the DC before it is released, since the canvas itself lives until
  // the end of the method.
  canvas.SetHandle(nullptr);
  ::ReleaseDC(FHandle, dc);
}

// Draws a red zigzag under ErrLen characters from ErrPos, counted from 0. An empty text has no
// character to measure and is left alone.
void TVuzEzod::DrawErrorLines(TCanvas* Canvas, Integer ErrPos, Integer ErrLen) {
  const Integer n = Length(GetTextValue());
  if (n == 0) return;
  TPoint start = ErrPos >= n ? PosFromChar(n) : PosFromChar(ErrPos);
  // A marker at or behind the end of the text starts 4 pixels after the last character. With n = 5
  // and ErrPos = 5, end normally lies left of start, so the loop is skipped and the final LineTo
  // leaves a short mark.
  if (ErrPos >= n) start.X += 4;
  TPoint end;
  if (ErrPos + ErrLen >= n) {
    end = PosFromChar(n - 1);
    end.X += 4;
    end.Y = start.Y;
  } else {
    // The zigzag aims at the left edge of the last marked character: ErrPos = 1 and ErrLen = 2 in
    // a longer text end at character 2.
    end = PosFromChar(ErrPos + ErrLen - 1);
  }
  Canvas->GetPen()->SetColor(clRed);
  Canvas->GetPen()->SetWidth(2);
  Canvas->GetFont()->Assign(GetFont());
  Integer h = Canvas->TextHeight(L"gh");
  Canvas->MoveTo(start.X, start.Y + h + 2);
  Integer dy = 0;
  Integer x = start.X;
  // Steps of 3 pixels alternate between two heights. From x = 10 to end.X = 16 the lines reach 13,
  // 16 and 19 with dy 0, 3 and 0, and the line after the loop reaches 22 with dy 3.
  for (; x <= end.X; x += 3) {
    Canvas->LineTo(x + 3, end.Y + h - 1 + dy);
    dy = dy == 0 ? 3 : 0;
  }
  Canvas->LineTo(x + 3, end.Y + h - 1 + dy);
}

// For a transparent edit the parent paints its own background and content into this edit's DC, and
// the edit's text later goes on top.
void TVuzEzod::WMEraseBkgnd(TWMEraseBkgnd& Message) {
  if (!FTransparent || !FParent) {
    TCustomEdit::WMEraseBkgnd(Message);
    return;
  }
  HDC dc = Message.DC();
  int saved = SaveDC(dc);
  POINT org{};
  GetWindowOrgEx(dc, &org);
  // Shifts the origin so that the parent can draw in its own coordinates. For an edit at (20, 30)
  // the parent's point (20, 30) lands on the edit's top left corner.
  SetWindowOrgEx(dc, org.x + GetLeft(), org.y + GetTop(), nullptr);
  HWND parent = FParent->Handle();
  ::SendMessageW(parent, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  ::SendMessageW(parent, WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
  FParent->PaintControls(dc, nullptr);
  RestoreDC(dc, saved);
  // A nonzero result reports the background as erased, so it is not filled again over the parent's
  // picture.
  Message.Result = 1;
}

void TVuzEzod::CNCtlColorEdit(TMessage& Message) {
  DefaultHandler(Message);
  // Set after the default handling, so that the mode chosen here is the one in force when the edit
  // draws its text.
  if (FTransparent) SetBkMode(reinterpret_cast<HDC>(Message.WParam), TRANSPARENT);
}

// ---- Borders -------------------------------------------------------------------------------

void TVuzEzod::WMNCPaint(TMessage& Message) {
  // The inherited frame is drawn first, since it would otherwise cover the coloured one.
  TCustomEdit::WMNCPaint(Message);
  if (FFocusBorderColor != clNone || FBorderColor != clNone || (!GetEnabled() && FDisabledBorder)) DrawBorder();
}

void TVuzEzod::DrawBorder() {
  if (!HandleAllocated()) return;
  if (!GetEnabled() || FFlat || FBorderColor != clNone || (FFocusBorder && FMouseInControl) || FBorder3D ||
      FFocusBorderColor != clNone) {
    // A window DC reaches the non-client area, which a client DC does not. DrawControlBorder then
    // decides on colour and shape.
    HDC dc = GetWindowDC(FHandle);
    DrawControlBorder(dc);
    ReleaseDC(FHandle, dc);
  }
}

void TVuzEzod::DrawControlBorder(HDC DC) {
  if (IsDesigning() && FBorderColor == clNone) return;
  const bool focused = FocusedNow();
  TColor c = clNone;
  // The first matching case wins: a disabled themed border, then the normal colour, then the focus
  // colour. With both colours set, the focused edit uses FFocusBorderColor and the unfocused one
  // FBorderColor; with FBorderColor alone, it serves both states.
  if (!GetEnabled() && FIsThemed && FDisabledBorder)
    c = clSilver;
  else if (FBorderColor != clNone && (!focused || FFocusBorderColor == clNone))
    c = FBorderColor;
  else if (focused && FFocusBorderColor != clNone)
    c = FFocusBorderColor;
  RECT r{};
  GetWindowRect(FHandle, &r);
  // Window DC coordinates start at the window's own corner, so (300, 200, 420, 221) on screen
  // becomes (0, 0, 120, 21).
  OffsetRect(&r, -r.left, -r.top);
  if (c != clNone) {
    Frame(DC, r, c);
    return;
  }
  if (!GetEnabled() || (FFocusBorder && FIsThemed)) return;
  const bool raised = Is3DBorderButton();
  TColor b = raised ? clBtnFace : (FParent ? FParent->GetBrush()->GetColor() : clBtnFace);
  if (raised) {
    // BF_ADJUST shrinks r by the edge just drawn, so the frame that follows lies inside it.
    DrawEdge(DC, &r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    Frame(DC, r, b);
  } else {
    // Two nested frames in the parent's colour make a border two pixels wide that blends into the
    // surroundings.
    Frame(DC, r, b);
    InflateRect(&r, -1, -1);
    Frame(DC, r, b);
  }
}

bool TVuzEzod::Is3DBorderButton() {
  bool active;
  // There is no real hover or focus in the designer, so an enabled edit counts as active there.
  if (IsDesigning())
    active = GetEnabled();
  else
    active = FMouseInControl || Screen->GetActiveControl() == this;
  return (active && FFocusBorder) || FBorder3D;
}

void TVuzEzod::CMMouseEnter(TMessage& Message) {
  TCustomEdit::CMMouseEnter(Message);
  if (FAutoFocus && !IsDesigning()) {
    TCustomForm* form = GetParentForm(this);
    // The focus is taken just when the edit's form is the active window, so moving the mouse
    // across it does not pull the user out of another window.
    if ((!form || (form->HandleAllocated() && GetActiveWindow() == form->Handle())) && CanFocus()) SetFocus();
  }
  if (GetEnabled() && !FMouseInControl) {
    FMouseInControl = true;
    if (FFocusBorder) DrawBorder();
  }
}

void TVuzEzod::CMMouseLeave(TMessage& Message) {
  TCustomEdit::CMMouseLeave(Message);
  if (GetEnabled()) {
    FMouseInControl = false;
    // Invalidate leads to a full repaint through WMPaint, while entering draws the border at once.
    if (FFocusBorder) Invalidate();
  }
}

// ---- Setters ------------------------------------------------------------------------------

void TVuzEzod::SetTransparent(bool Value) {
  if (Value == FTransparent) return;
  FTransparent = Value;
  Invalidate();
}

void TVuzEzod::SetFlatLineColor(TColor Value) {
  FFlatLineColor = Value;
  Invalidate();
}

void TVuzEzod::SetFlatParentColor(bool Value) {
  FFlatParentColor = Value;
  Invalidate();
}

void TVuzEzod::SetSoftBorder(bool Value) {
  if (Value == FSoftBorder) return;
  FSoftBorder = Value;
  Invalidate();
}

void TVuzEzod::SetBorder3D(bool Value) {
  if (Value == FBorder3D) return;
  FBorder3D = Value;
  Invalidate();
}

void TVuzEzod::SetFocusBorder(bool Value) {
  if (Value == FFocusBorder) return;
  FFocusBorder = Value;
  Invalidate();
}

void TVuzEzod::SetBorderColor(TColor Value) {
  if (Value == FBorderColor) return;
  FBorderColor = Value;
  Invalidate();
  // Invalidate covers the client area alone; WM_NCPAINT with 1 asks for the whole frame, where the
  // border is.
  if (HandleAllocated()) ::SendMessageW(FHandle, WM_NCPAINT, 1, 0);
}

void TVuzEzod::SetDisabledColor(TColor Value) {
  if (Value == FDisabledColor) return;
  FDisabledColor = Value;
  // An enabled edit keeps its present colour; here the new one is applied at once just to a
  // disabled edit.
  if (!GetEnabled()) TControl::SetColor(Value);
  Invalidate();
}

void TVuzEzod::SetDisabledTextColor(TColor Value) {
  if (Value == FDisabledTextColor) return;
  FDisabledTextColor = Value;
  Invalidate();
}

void TVuzEzod::SetDisabledBorder(bool Value) {
  if (Value == FDisabledBorder) return;
  FDisabledBorder = Value;
  Invalidate();
}

void TVuzEzod::SetEmptyText(const UnicodeString& Value) {
  if (Value == FEmptyText) return;
  FEmptyText = Value;
  Invalidate();
}

void TVuzEzod::SetEmptyTextStyle(TFontStyles Value) {
  if (Value == FEmptyTextStyle) return;
  FEmptyTextStyle = Value;
  Invalidate();
}

// The position is not checked here; DrawErrorLines copes with one behind the end of the text.
void TVuzEzod::SetErrorMarkerPos(Integer Value) {
  FErrorMarkerPos = Value;
  Invalidate();
}

void TVuzEzod::SetErrorMarkerLen(Integer Value) {
  FErrorMarkerLen = Value;
  Invalidate();
}

void TVuzEzod::SetIndentL(Integer Value) {
  FIndentL = Value;
  // The text rectangle depends on the indents and is set again for the current look. Without a
  // window handle SetFlatRect returns at once and just the field changes.
  SetFlatRect(FFlat);
}

void TVuzEzod::SetIndentR(Integer Value) {
  FIndentR = Value;
  SetFlatRect(FFlat);
}
