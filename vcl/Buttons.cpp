/*
 * Draws a push button that has no window of its own and turns mouse input into clicks, with groups
 * in which pressing one button releases the others. FDown is the lasting state, FState the one
 * being drawn, and FDragging marks a press in progress. MouseDown starts the press, MouseMove
 * adjusts the picture and MouseUp settles FDown through SetDown before it calls Click. A group has
 * no list of its members: UpdateExclusive broadcasts through the parent, and the siblings react in
 * CMButtonPressed.
 */
#include "vcl/Buttons.h"

#include <algorithm>

TSpeedButton::TSpeedButton(TComponent* AOwner) : TGraphicControl(AOwner) {
  // Clicks come from MouseUp (a group button may refuse to come up).
  FControlStyle = TControlStyle{csCaptureMouse, csDoubleClicks};
  FGlyph = std::make_unique<TBitmap>();
  // Repaints when the bitmap itself is changed, not only when SetGlyph is called. The lambda holds
  // this, so the destructor unhooks it before the members go.
  FGlyph->OnChange = [this](TObject*) { Invalidate(); };
  FParentFont = true;
  SetBounds(0, 0, 23, 22);
}

TSpeedButton::~TSpeedButton() { FGlyph->OnChange = nullptr; }

void TSpeedButton::SetGlyph(TBitmap* v) {
  if (v)
    FGlyph->Assign(v);
  else
    FGlyph->SetSize(0, 0);
  // A strip of square images tells how many it holds.
  if (v && v->GetHeight() > 0 && v->GetWidth() % v->GetHeight() == 0) {
    // A 64 x 16 strip counts as 4 images and a 16 x 16 one as 1. An 80 x 16 strip would give 5,
    // which is out of range, so the old count stays.
    Integer n = v->GetWidth() / v->GetHeight();
    if (n >= 1 && n <= 4) FNumGlyphs = n;
  }
  Invalidate();
}

void TSpeedButton::SetNumGlyphs(TNumGlyphs v) {
  // Keeping the count at 1 or more also protects the width division when drawing.
  FNumGlyphs = std::clamp(v, 1, 4);
  Invalidate();
}
void TSpeedButton::SetFlat(bool v) {
  FFlat = v;
  Invalidate();
}
void TSpeedButton::SetLayout(TButtonLayout v) {
  FLayout = v;
  Invalidate();
}
void TSpeedButton::SetMargin(Integer v) {
  FMargin = v;
  Invalidate();
}
void TSpeedButton::SetSpacing(Integer v) {
  FSpacing = v;
  Invalidate();
}

// Joining a group announces this button to it: if it is down, the others come up, and they take
// over its FAllowAllUp.
void TSpeedButton::SetGroupIndex(Integer v) {
  if (FGroupIndex == v) return;
  FGroupIndex = v;
  UpdateExclusive();
}

void TSpeedButton::SetAllowAllUp(bool v) {
  if (FAllowAllUp == v) return;
  FAllowAllUp = v;
  UpdateExclusive();
}

// Without a group the button cannot stay down, so true is turned into false. FDown has to be set
// before UpdateExclusive, because the siblings read it from the sender.
void TSpeedButton::SetDown(bool v) {
  if (FGroupIndex == 0) v = false;
  if (v == FDown) return;
  if (FDown && !FAllowAllUp) return;  // one button of the group stays down
  FDown = v;
  FState = v ? bsExclusive : bsUp;
  Invalidate();
  if (v) UpdateExclusive();
}

void TSpeedButton::UpdateExclusive() {
  if (FGroupIndex == 0 || !FParent) return;
  // The message carries the group number and the sender, and the parent passes it to its controls,
  // this one included.
  TMessage m(CM_BUTTONPRESSED, WPARAM(FGroupIndex), reinterpret_cast<LPARAM>(this));
  FParent->Broadcast(m);
}

// Releases this button if the sender of the same group is down. It sets the fields directly
// because SetDown would refuse to release the last button of a group without FAllowAllUp.
void TSpeedButton::CMButtonPressed(TMessage& Message) {
  if (Integer(Message.WParam) != FGroupIndex) return;
  auto* sender = reinterpret_cast<TSpeedButton*>(Message.LParam);
  if (!sender || sender == this) return;
  if (sender->FDown && FDown) {
    FDown = false;
    FState = bsUp;
    Invalidate();
  }
  // Taken over even when the sender is up, so the whole group shares one setting.
  FAllowAllUp = sender->FAllowAllUp;
}

void TSpeedButton::Click() { TGraphicControl::Click(); }

void TSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TGraphicControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft || !GetEnabled()) return;
  if (!FDown) {
    FState = bsDown;
    Invalidate();
  }
  // Also set when the button is already down, so that MouseUp can release a group button.
  FDragging = true;
}

void TSpeedButton::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  TGraphicControl::MouseMove(Shift, X, Y);
  if (!FDragging) return;
  bool inside = X >= 0 && X < FWidth && Y >= 0 && Y < FHeight;
  // A button held down by its group looks the same inside and outside; any other one comes up
  // while the pointer is dragged off it.
  TButtonState s = inside ? (FDown ? bsExclusive : bsDown) : (FDown ? bsExclusive : bsUp);
  if (s != FState) {
    FState = s;
    Invalidate();
  }
}

void TSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TGraphicControl::MouseUp(Button, Shift, X, Y);
  if (!FDragging || Button != mbLeft) return;
  FDragging = false;
  bool inside = X >= 0 && X < FWidth && Y >= 0 && Y < FHeight;
  if (FGroupIndex == 0) {
    FState = bsUp;
    Invalidate();
  } else if (inside) {
    // SetDown may refuse to let the last button up, so the state below is read back from FDown
    // instead of being assumed. Click still follows in that case.
    SetDown(!FDown);
    if (FDown) {
      FState = bsExclusive;
    } else {
      FState = bsUp;
    }
    Invalidate();
  } else {
    FState = FDown ? bsExclusive : bsUp;
    Invalidate();
  }
  // Runs last, so a handler sees the final FDown and no press in progress.
  if (inside) Click();
}

void TSpeedButton::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case CM_BUTTONPRESSED: CMButtonPressed(Message); return;
    case CM_DIALOGCHAR: {
      TWMChar v(Message);
      CMDialogChar(v);
      return;
    }
  }
  TGraphicControl::Dispatch(Message);
}

void TSpeedButton::CMDialogChar(TWMChar& Message) {
  // The accelerator key works only while the button can be seen and used. It calls Click directly
  // and leaves FDown and FState alone; the result 1 reports the key as handled.
  if (IsAccel(Word(Message.CharCode()), GetCaption()) && GetEnabled() && GetVisible() && FParent &&
      FParent->Showing()) {
    Click();
    Message.Result = 1;
  }
}

void TSpeedButton::CMMouseEnter(TMessage& Message) {
  TGraphicControl::CMMouseEnter(Message);
  FMouseInControl = true;
  // Only a flat button looks different under the pointer, so others need no repaint.
  if (FFlat && GetEnabled()) Invalidate();
}

void TSpeedButton::CMMouseLeave(TMessage& Message) {
  TGraphicControl::CMMouseLeave(Message);
  FMouseInControl = false;
  if (FFlat && GetEnabled()) Invalidate();
}

void TSpeedButton::CMEnabledChanged(TMessage& Message) {
  // FDown survives disabling, so a held-down button returns to bsExclusive when it is enabled
  // again.
  FState = GetEnabled() ? (FDown ? bsExclusive : bsUp) : bsDisabled;
  TGraphicControl::CMEnabledChanged(Message);
  Invalidate();
}

void TSpeedButton::CMTextChanged(TMessage&) { Invalidate(); }

void TSpeedButton::DrawGlyph(TCanvas* Canvas, Integer X, Integer Y, TButtonState State) {
  Integer gw = FGlyph->GetWidth() / std::max(1, FNumGlyphs), gh = FGlyph->GetHeight();
  if (gw <= 0 || gh <= 0) return;
  Integer index = Integer(State);
  // The state's number selects the image, and a strip too short for it falls back to the first
  // one.
  if (index >= FNumGlyphs) index = 0;
  TBitmap part;
  part.SetPixelFormat(pf24bit);
  part.SetSize(gw, gh);
  part.GetCanvas()->CopyRect(TRect(0, 0, gw, gh), FGlyph->GetCanvas(), Bounds(index * gw, 0, gw, gh));
  // The strip's bottom-left pixel is the transparent colour for every image.
  TColor transparent = FGlyph->GetCanvas()->GetPixels(0, gh - 1);
  if (State == bsDisabled && FNumGlyphs < 2) {
    // No disabled image: an embossed silhouette.
    for (Integer y = 0; y < gh; ++y)
      for (Integer x = 0; x < gw; ++x)
        if (part.GetCanvas()->GetPixels(x, y) != transparent) {
          // The light pixel goes one right and down, then the dark one in place. Later dark pixels
          // cover the light ones inside the shape, so light remains only along its lower right
          // edges.
          Canvas->SetPixels(X + x + 1, Y + y + 1, ColorToRGB(clBtnHighlight));
          Canvas->SetPixels(X + x, Y + y, ColorToRGB(clBtnShadow));
        }
    return;
  }
  // The fixed mode keeps the colour read from the strip's first image instead of one derived from
  // this part.
  part.SetTransparentMode(tmFixed);
  part.SetTransparentColor(transparent);
  part.SetTransparent(true);
  Canvas->Draw(X, Y, &part);
}

void TSpeedButton::Paint() {
  TCanvas* c = GetCanvas();
  TRect r = GetClientRect();
  HDC dc = c->GetHandle();
  bool pressed = FState == bsDown || FState == bsExclusive;
  c->GetBrush()->SetColor(clBtnFace);
  c->GetBrush()->SetStyle(bsSolid);
  if (FFlat) {
    c->FillRect(r);
    RECT e = r;
    if (pressed)
      DrawEdge(dc, &e, BDR_SUNKENOUTER, BF_RECT);
    else if (FMouseInControl && GetEnabled())
      DrawEdge(dc, &e, BDR_RAISEDINNER, BF_RECT);
  } else {
    // DFCS_ADJUSTRECT shrinks the rectangle it is given, so a copy is passed and r stays whole for
    // the layout.
    RECT e = r;
    DrawFrameControl(dc, &e, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_ADJUSTRECT | (pressed ? DFCS_PUSHED : 0));
  }
  if (FState == bsExclusive && (!FFlat || !FMouseInControl)) {
    // A button held down by its group shows a dithered face.
    RECT e{r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 2};
    HBRUSH b = CreateSolidBrush(COLORREF(ColorToRGB(clBtnHighlight)));
    FillRect(dc, &e, b);
    DeleteObject(b);
  }
  Integer offset = pressed ? 1 : 0;
  // Glyph and caption are laid out together inside the button.
  Integer gw = FGlyph->GetWidth() / std::max(1, FNumGlyphs), gh = FGlyph->GetHeight();
  if (gw <= 0 || gh <= 0) gw = gh = 0;
  UnicodeString text = GetCaption();
  c->GetFont()->Assign(GetFont());
  RECT tr{0, 0, 0, 0};
  // DT_CALCRECT only measures, which is why the font is assigned first. Without a caption the size
  // stays 0 x 0.
  if (!text.empty()) DrawTextW(c->GetHandle(), text.c_str(), Integer(text.size()), &tr, DT_CALCRECT | DT_SINGLELINE);
  Integer tw = tr.right, th = tr.bottom;
  Integer spacing = (gw > 0 && !text.empty()) ? FSpacing : 0;
  bool horizontal = FLayout == blGlyphLeft || FLayout == blGlyphRight;
  Integer total = horizontal ? gw + spacing + tw : gh + spacing + th;
  Integer extent = horizontal ? r.Width() : r.Height();
  // A negative margin centres the pair. In a width of 80 with a 16 pixel glyph, spacing 4 and a 30
  // pixel caption, the total is 50 and start is 15; blGlyphLeft then puts the glyph at 15 and the
  // caption at 35.
  Integer start = FMargin < 0 ? (extent - total) / 2 : FMargin;
  Integer gx, gy, tx, ty;
  switch (FLayout) {
    case blGlyphLeft:
      gx = start; tx = start + gw + spacing;
      gy = (r.Height() - gh) / 2; ty = (r.Height() - th) / 2;
      break;
    case blGlyphRight:
      tx = start; gx = start + tw + spacing;
      gy = (r.Height() - gh) / 2; ty = (r.Height() - th) / 2;
      break;
    case blGlyphTop:
      gy = start; ty = start + gh + spacing;
      gx = (r.Width() - gw) / 2; tx = (r.Width() - tw) / 2;
      break;
    default:
      ty = start; gy = start + th + spacing;
      gx = (r.Width() - gw) / 2; tx = (r.Width() - tw) / 2;
      break;
  }
  if (gw > 0) DrawGlyph(c, gx + offset, gy + offset, GetEnabled() ? FState : bsDisabled);
  if (!text.empty()) {
    dc = c->GetHandle();
    SetBkMode(dc, TRANSPARENT);
    RECT t{tx + offset, ty + offset, tx + offset + tw, ty + offset + th};
    // Disabled text is drawn twice, light and shifted by one pixel, then dark in the proper place
    // by the call shared with enabled text.
    if (!GetEnabled()) {
      OffsetRect(&t, 1, 1);
      SetTextColor(dc, COLORREF(ColorToRGB(clBtnHighlight)));
      DrawTextW(dc, text.c_str(), Integer(text.size()), &t, DT_SINGLELINE);
      OffsetRect(&t, -1, -1);
      SetTextColor(dc, COLORREF(ColorToRGB(clBtnShadow)));
    } else {
      SetTextColor(dc, COLORREF(ColorToRGB(GetFont()->GetColor())));
    }
    DrawTextW(dc, text.c_str(), Integer(text.size()), &t, DT_SINGLELINE);
  }
}
