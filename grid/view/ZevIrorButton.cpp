// The search footer's speed button and the drawing routines it uses.
#include "grid/view/ZevIrorButton.h"

#include <cmath>

#include "grid/model/ZevIrorUnit.h"
#include "render/RedOVIR.h"
#include "vcl/Menus.h"
#include "vcl/SysUtils.h"

// ---- unit routines -----------------------------------------------------------------

namespace DarEza {

bool IsWinXP() { return ZuvStyleIF::IsWinXP(); }

// Away from Windows XP the style unit isn't asked at all and the answer is xpNone, which
// ThemeAdapt turns into its default look.
XPColorScheme CurrentXPTheme() { return IsWinXP() ? ZuvStyleIF::CurrentXPTheme() : xpNone; }

// Paints Steps solid bands, left to right when Direction is true and top to bottom otherwise. The
// first band is exactly FromColor; the last stops one step short of ToColor, so 16 steps from 0 to
// 160 end at 150. PenColor clNone leaves out the outline.
void DrawGradient(TCanvas* Canvas, TColor FromColor, TColor ToColor, TColor PenColor, Integer Steps, const TRect& R,
                  bool Direction) {
  // Steps divides both the band size and the colour change below, so zero becomes a single band in
  // FromColor.
  if (Steps == 0) Steps = 1;
  const uint32_t from = uint32_t(ColorToRGB(FromColor)), to = uint32_t(ColorToRGB(ToColor));
  Canvas->GetBrush()->SetStyle(bsSolid);
  const double size = double(Direction ? R.Right - R.Left : R.Bottom - R.Top) / Steps;
  // Blends one colour byte, picked by shift, and puts it back in its place. The difference is
  // signed, so falling channels work too: from 255 to 0 in 16 steps, i = 8 gives -127.5, rounded
  // to -128, hence 127.
  auto channel = [&](int shift, Integer i) {
    const Integer f = Integer((from >> shift) & 0xFF), t = Integer((to >> shift) & 0xFF);
    return uint32_t(f + Integer(std::nearbyint(double(i) * (t - f) / Steps))) << shift;
  };
  for (Integer i = 0; i < Steps; ++i) {
    const TColor c = TColor(channel(0, i) | channel(8, i) | channel(16, i));
    Canvas->GetPen()->SetColor(c);
    Canvas->GetBrush()->SetColor(c);
    // Each band is a pixel longer than the rounded size so that rounding leaves no gaps. With 22
    // rows in 16 steps the size is 1.375: band 1 starts at row 1 and band 2 at row 3, and only the
    // extra pixel covers row 2.
    const Integer start = Integer(std::nearbyint(i * size)), len = Integer(std::nearbyint(size)) + 1;
    if (Direction)
      Canvas->FillRect(TRect(R.Left + start, R.Top, R.Left + start + len, R.Bottom));
    else
      Canvas->FillRect(TRect(R.Left, R.Top + start, R.Right, R.Top + start + len));
  }
  if (PenColor != clNone) {
    // The clear brush makes Rectangle draw just the outline; a solid one would paint over the
    // bands. Solid is put back for whatever the caller draws next.
    Canvas->GetBrush()->SetStyle(bsClear);
    Canvas->GetPen()->SetColor(PenColor);
    Canvas->Rectangle(R);
    Canvas->GetBrush()->SetStyle(bsSolid);
  }
}

}  // namespace DarEza

// ---- the button ----------------------------------------------------------------------

namespace {

// A grey copy for the disabled look: each pixel ((R + G + B) div 3) div 2 + 96.
void MakeDisabled(TBitmap* Source, TBitmap* Dest) {
  Dest->Assign(Source);
  // The loop steps three bytes per pixel, which holds only in the 24-bit format. Dest is converted
  // after the copy, so Source keeps its own format.
  Dest->SetPixelFormat(pf24bit);
  for (Integer y = 0; y < Dest->GetHeight(); ++y) {
    // The pointer is fetched anew for each row, because bitmap rows are padded and the next one
    // need not begin where this one ends.
    auto* p = static_cast<Byte*>(Dest->GetScanLine(y));
    for (Integer x = 0; x < Dest->GetWidth(); ++x, p += 3) {
      // The result stays between 96 for black and 223 for white (255 / 2 = 127, plus 96), so it
      // fits a byte and looks washed out.
      const Byte g = Byte((p[0] + p[1] + p[2]) / 3 / 2 + 96);
      p[0] = p[1] = p[2] = g;
    }
  }
}

void DrawTransparent(TCanvas* Canvas, Integer X, Integer Y, TBitmap* Bmp) {
  // In automatic mode the see-through colour comes from the bitmap's own bottom-left pixel, the
  // same one GenerateShade reads. Both settings stay on the bitmap after the call.
  Bmp->SetTransparentMode(tmAuto);
  Bmp->SetTransparent(true);
  Canvas->Draw(X, Y, Bmp);
}

}  // namespace

// Three fields carry the button's condition: FDown is the lasting pressed or checked value, FState
// is the look of the moment, and FDragging marks a left press not yet released. The mouse methods
// change them and Paint reads them. The button owns its five bitmaps; those left empty are
// replaced by FGlyph when drawing.
TZevIrorButton::TZevIrorButton(TComponent* AOwner)
    : TGraphicControl(AOwner),
      FGlyph(new TBitmap()),
      FGlyphHot(new TBitmap()),
      FGlyphDown(new TBitmap()),
      FGlyphDisabled(new TBitmap()),
      FGlyphShade(new TBitmap()) {
  // Mouse capture keeps moves and the release coming after the pointer leaves the button, which
  // the FDragging logic needs. Without csDoubleClicks, WMLButtonDblClk would not be reached.
  FControlStyle = TControlStyle{csCaptureMouse, csDoubleClicks};
  FGlyph->OnChange = [this](TObject*) { Invalidate(); };
  FParentFont = true;
  FColor = clBtnFace;
  // The library's version does not change while the process runs.
  static const bool comCtl6 = ((uint32_t(ZevIror::GetFileVersion(L"COMCTL32.DLL")) >> 16) & 0xFF) >= 6;
  FIsComCtl6 = comCtl6;
  SetBounds(0, 0, 23, 22);
}

// The handler holds a pointer to this button, so it is detached before the members go; a late
// change of the glyph could otherwise call Invalidate on a half-destroyed object.
TZevIrorButton::~TZevIrorButton() { FGlyph->OnChange = nullptr; }

void TZevIrorButton::Loaded() {
  TGraphicControl::Loaded();
  // SetShaded puts off the shade while properties are being loaded, since the glyph may not be
  // there yet; it is made here instead. ThemeAdapt comes last and replaces the loaded colours.
  if (FShaded) GenerateShade();
  if (FAutoThemeAdapt) ThemeAdapt();
}

void TZevIrorButton::Notification(TComponent* AComponent, TOperation Operation) {
  TGraphicControl::Notification(AComponent, Operation);
  // The menu is not owned here. Forgetting it on removal keeps MouseDown from opening a destroyed
  // menu.
  if (Operation == opRemove && AComponent == reinterpret_cast<TComponent*>(DropDownMenu)) DropDownMenu = nullptr;
}

void TZevIrorButton::WndProc(TMessage& Message) {
  if ((Message.Msg == WM_THEMECHANGED || Message.Msg == CM_SYSFONTCHANGED) && FAutoThemeAdapt) ThemeAdapt();
  TGraphicControl::WndProc(Message);
}

void TZevIrorButton::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case CM_BUTTONPRESSED: CMButtonPressed(Message); return;
    case CM_DIALOGCHAR: {
      TWMChar v(Message);
      CMDialogChar(v);
      // CMDialogChar sets Result to 1 when the character was this button's accelerator; only an
      // unclaimed one goes on to the base class.
      if (Message.Result == 0) TGraphicControl::Dispatch(Message);
      return;
    }
  }
  TGraphicControl::Dispatch(Message);
}

// ---- properties

void TZevIrorButton::SetAllowAllUp(bool Value) {
  if (FAllowAllUp == Value) return;
  FAllowAllUp = Value;
  // The broadcast makes the other buttons of the group copy the new value in CMButtonPressed, so
  // the whole group follows one rule.
  UpdateExclusive();
}

void TZevIrorButton::SetAutoThemeAdapt(bool Value) {
  FAutoThemeAdapt = Value;
  if (Value) ThemeAdapt();
}

void TZevIrorButton::SetBorderColor(TColor Value) {
  FBorderColor = Value;
  Invalidate();
}
void TZevIrorButton::SetColorTo(TColor Value) {
  FColorTo = Value;
  Invalidate();
}
void TZevIrorButton::SetColorChecked(TColor Value) {
  FColorChecked = Value;
  Invalidate();
}
void TZevIrorButton::SetColorCheckedTo(TColor Value) {
  FColorCheckedTo = Value;
  Invalidate();
}

void TZevIrorButton::SetGroupIndex(Integer Value) {
  if (FGroupIndex == Value) return;
  FGroupIndex = Value;
  // If this button is down when it joins a group, the broadcast releases a member that is already
  // down.
  UpdateExclusive();
}

void TZevIrorButton::SetDropDownButton(bool Value) {
  FDropDownButton = Value;
  Invalidate();
}

void TZevIrorButton::SetFlat(bool Value) {
  if (FFlat == Value) return;
  FFlat = Value;
  Invalidate();
}

void TZevIrorButton::SetGlyph(TBitmap* Value) {
  FGlyph->Assign(Value);
  // The grey picture is made only while the disabled glyph is empty, so one that is already there
  // is kept.
  if (FGlyphDisabled->Empty() && !FGlyph->Empty()) MakeDisabled(FGlyph.get(), FGlyphDisabled.get());
  Invalidate();
}

void TZevIrorButton::SetLayout(TButtonLayout Value) {
  if (FLayout == Value) return;
  FLayout = Value;
  Invalidate();
}

void TZevIrorButton::SetMargin(Integer Value) {
  // -1 asks CalcButtonLayout to work out the margin; anything lower is ignored.
  if (Value < -1 || FMargin == Value) return;
  FMargin = Value;
  Invalidate();
}

void TZevIrorButton::SetRounded(bool Value) {
  FRounded = Value;
  Invalidate();
}

void TZevIrorButton::SetShaded(bool Value) {
  FShaded = Value;
  if (Value && !IsLoading()) GenerateShade();
}

void TZevIrorButton::SetShowCaption(bool Value) {
  if (FShowCaption == Value) return;
  FShowCaption = Value;
  Invalidate();
}

void TZevIrorButton::SetSpacing(Integer Value) {
  if (FSpacing == Value) return;
  FSpacing = Value;
  Invalidate();
}

void TZevIrorButton::SetStyle(TZevIrorButtonStyle Value) {
  FStyle = Value;
  Invalidate();
}

// A plain button outside a group can't stay down, so true is turned into false. A check button
// takes any value and tells no one. A grouped button follows the group's rule and notifies the
// others when it goes down.
void TZevIrorButton::SetDown(bool Value) {
  if (FGroupIndex == 0 && FStyle == tasButton) Value = false;
  if (FStyle == tasCheck) {
    FDown = Value;
    Invalidate();
    return;
  }
  // While FAllowAllUp is false, a group's pressed button can't be released from here:
  // SetDown(false) changes nothing, and only another button going down lets it up, through
  // CMButtonPressed.
  if (Value == FDown || (FDown && !FAllowAllUp)) return;
  FDown = Value;
  if (Value) {
    // After a mouse press FState is bsDown rather than bsUp, and MouseUp does the repainting
    // itself. FDown must be set before UpdateExclusive, because the other buttons read it from the
    // sender.
    if (FState == bsUp) Invalidate();
    FState = bsExclusive;
    UpdateExclusive();
  } else {
    FState = bsUp;
    Invalidate();
  }
}

// ---- looks

void TZevIrorButton::SetLook(Integer Value) {
  struct TLook {
    TColor Color, ColorTo, Hot, HotTo, Down, DownTo, Checked, CheckedTo, BorderDown, BorderHot;
  };
  // The index is the look number, and SetLook's range check must match the number of rows. Colours
  // are written blue, green, red from the high byte down. clNone in a second colour means a flat
  // fill instead of a gradient.
  static const TLook kLooks[] = {
      {0xEDF1F1, 0xDFEBEB, 0xFAFCFC, 0xE5ECED, 0xE0E6E7, 0xD8E0E1, 0xFFFFFF, clNone, 0xAF987A, 0xC3CECE},
      {clBtnFace, clNone, 0xEED2C1, clNone, 0xE2B598, clNone, 0xE8E6E1, clNone, 0xC56A31, 0xC56A31},
      {0xFDEADA, 0xE4AE88, 0xCCF4FF, 0x91D0FF, 0x4E91FE, 0x8ED3FF, 0x8ED3FF, 0x55ADFF, 0x000000, 0x000000},
      {0xCFF0EA, 0x8CC0B1, 0xCCF4FF, 0x91D0FF, 0x4E91FE, 0x8ED3FF, 0x8ED3FF, 0x55ADFF, 0x000000, 0x000000},
      {0xECE2E1, 0xB39698, 0xCCF4FF, 0x91D0FF, 0x4E91FE, 0x8ED3FF, 0x8ED3FF, 0x55ADFF, 0x000000, 0x000000},
      {clBtnFace, clNone, clBtnFace, clNone, 0xD8D3D2, clNone, 0xCAC7C7, clNone, clNone, clNone},
      {0xCAFFFF, 0xA6FFFF, 0xA8F0FD, 0x7CE9FC, 0x4DE0FB, 0x7AE9FC, 0xB5E6F2, 0x9CDDED, 0x808080, 0x808080},
  };
  // An unknown look number leaves the present colours alone.
  if (Value < 0 || Value > 6) return;
  const TLook& l = kLooks[Value];
  SetColor(l.Color);
  FColorTo = l.ColorTo;
  ColorHot = l.Hot;
  ColorHotTo = l.HotTo;
  ColorDown = l.Down;
  ColorDownTo = l.DownTo;
  FColorChecked = l.Checked;
  FColorCheckedTo = l.CheckedTo;
  BorderDownColor = l.BorderDown;
  BorderHotColor = l.BorderHot;
  // No look has a border at rest. Every look makes the button flat, as the flat branch of Paint is
  // the one that uses these colours, and only look 0 has round corners.
  FBorderColor = clNone;
  FFlat = true;
  FRounded = Value == 0;
  Invalidate();
}

void TZevIrorButton::ThemeAdapt() {
  switch (DarEza::CurrentXPTheme()) {
    case xpBlue: SetLook(2); break;
    case xpGreen: SetLook(3); break;
    case xpGray: SetLook(4); break;
    default: SetLook(1); break;
  }
}

// Builds a grey silhouette of the glyph for the hover shadow. Pixels in the bottom-left pixel's
// colour keep it, so that corner still tells DrawTransparent what to leave out.
void TZevIrorButton::GenerateShade() {
  if (FGlyph->Empty()) return;
  const Integer w = FGlyph->GetWidth(), h = FGlyph->GetHeight();
  const TColor transparent = FGlyph->GetCanvas()->GetPixels(0, h - 1);
  FGlyphShade->SetPixelFormat(pf24bit);
  FGlyphShade->SetSize(w, h);
  TCanvas* src = FGlyph->GetCanvas();
  TCanvas* dst = FGlyphShade->GetCanvas();
  for (Integer y = 0; y < h; ++y)
    for (Integer x = 0; x < w; ++x) dst->SetPixels(x, y, src->GetPixels(x, y) == transparent ? transparent : 0x808080);
}

// ---- painting

bool TZevIrorButton::Hot() { return FMouseInControl && GetEnabled() && !IsDesigning(); }

// Brings FState into line with the enabled flag, draws the background in the themed, classic or
// flat way, then hands the remaining rectangle and a content offset to DrawButton.
void TZevIrorButton::Paint() {
  TCanvas* cv = GetCanvas();
  if (GetEnabled()) {
    // A button that was disabled gets its state back from FDown: a pressed group member returns to
    // bsExclusive, others to bsUp.
    if (FState == bsDisabled) FState = FDown && FGroupIndex != 0 ? bsExclusive : bsUp;
  } else {
    FState = bsDisabled;
    FDragging = false;
  }
  TButtonState state = FState;
  // A checked button looks pressed only in this local copy; FState itself is left to the mouse
  // methods.
  if (FStyle == tasCheck && FDown) state = bsDown;
  cv->GetFont()->Assign(GetFont());
  TRect r = GetClientRect();
  const bool pressed = state == bsDown || state == bsExclusive;

  if (!FFlat) {
    HTHEME theme = nullptr;
    // DLLLoaded is tested before the theme functions are called. The parent's window is used
    // because a graphic control has none of its own. If no theme opens, the classic frame is
    // drawn.
    if (DarEza::IsWinXP() && AutoXPStyle && FIsComCtl6 && RedOVIR::DLLLoaded && RedOVIR::IsThemeActive() && FParent)
      theme = RedOVIR::OpenThemeData(FParent->GetHandle(), L"button");
    if (theme) {
      // Pressed wins over hover, so a button held down under the mouse does not look merely hot.
      const int part = pressed ? PBS_PRESSED : FMouseInControl ? PBS_HOT : PBS_NORMAL;
      RECT rr = r;
      RedOVIR::DrawThemeBackground(theme, cv->GetHandle(), BP_PUSHBUTTON, part, &rr, nullptr);
      RedOVIR::CloseThemeData(theme);
    } else {
      RECT rr = r;
      // DFCS_ADJUSTRECT shrinks rr to the inside of the frame, and that becomes the area for the
      // content.
      DrawFrameControl(cv->GetHandle(), &rr, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_ADJUSTRECT | (pressed ? DFCS_PUSHED : 0));
      r = TRect(rr.left, rr.top, rr.right, rr.bottom);
    }
  } else {
    // The pixel given up on each side leaves room for the rounded outline, which frame draws one
    // pixel outside r. A 23 by 22 button gets r = (1, 1, 22, 21) and an outline over (0, 0, 23,
    // 22).
    if (BorderDownColor == clNone || FRounded) r = TRect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
    auto fill = [&](TColor brush, TColor to, TColor pen) {
      cv->GetBrush()->SetStyle(bsSolid);
      cv->GetBrush()->SetColor(brush);
      cv->GetPen()->SetWidth(1);
      if (to == clNone) {
        // Without a pen colour the outline takes the fill's colour and so disappears.
        cv->GetPen()->SetColor(pen == clNone ? brush : pen);
        cv->Rectangle(r);
      } else {
        DarEza::DrawGradient(cv, brush, to, pen, 16, r, false);
      }
    };
    auto frame = [&](TColor c) {
      cv->GetBrush()->SetStyle(bsClear);
      cv->GetPen()->SetColor(c);
      if (FRounded) {
        const TRect g(r.Left - 1, r.Top - 1, r.Right + 1, r.Bottom + 1);
        cv->RoundRect(g, 8, 8);
      } else {
        cv->Rectangle(r);
      }
      cv->GetBrush()->SetStyle(bsSolid);
    };
    if (!Hot()) {
      if (FStyle == tasCheck && FDown) {
        fill(FColorChecked, FColorCheckedTo, BorderDownColor);
      } else {
        // A rounded button passes no pen, since a square outline from the gradient would show at
        // the round corners.
        const TColor pen = FRounded ? TColor(clNone) : FDown ? BorderDownColor : FBorderColor;
        if (FColorTo == clNone) {
          cv->GetBrush()->SetColor(ColorToRGB(GetColor()));
          cv->FillRect(r);
        } else {
          DarEza::DrawGradient(cv, ColorToRGB(GetColor()), FColorTo, pen, 16, r, false);
        }
        if (FBorderColor != clNone) frame(FBorderColor);
      }
    } else {
      TColor brush = ColorHot, to = ColorHotTo, pen = BorderHotColor;
      // The order sets priority: a press beats the checked colours, and those beat plain hover.
      if (state == bsDown) {
        brush = ColorDown;
        to = ColorDownTo;
        pen = BorderDownColor;
      } else if (FStyle == tasCheck && FDown) {
        brush = FColorChecked;
        to = FColorCheckedTo;
        pen = BorderDownColor;
      }
      const TColor framePen = state == bsDown ? BorderDownColor : BorderHotColor;
      fill(brush, to, FRounded ? TColor(clNone) : pen);
      if (FRounded) frame(framePen);
      if (FDropDownButton) {
        cv->GetPen()->SetColor(framePen);
        // The divider sits 12 pixels from the right, the width MouseDown also tests for the
        // drop-down part and the arrow code cuts from the content. The three must change together.
        cv->MoveTo(r.Right - 12, r.Top);
        cv->LineTo(r.Right - 12, r.Bottom);
      }
    }
    r = TRect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
  }

  TPoint offset(0, 0);
  if (state == bsDown || state == bsExclusive) {
    // A pressed group member gets the checked colours over the background already drawn. A flat
    // one under the mouse is skipped and keeps its hover colours. The rectangle grows by a pixel
    // to undo the earlier inset.
    if (state == bsExclusive && (!FFlat || !Hot())) {
      const TRect g(r.Left - 1, r.Top - 1, r.Right + 1, r.Bottom + 1);
      cv->GetBrush()->SetColor(FColorChecked);
      const TColor pen = FDown ? BorderDownColor : FBorderColor;
      if (FColorCheckedTo != clNone) {
        DarEza::DrawGradient(cv, FColorChecked, FColorCheckedTo, pen, 16, g, false);
      } else {
        cv->GetPen()->SetColor(pen == clNone ? FColorChecked : pen);
        cv->Rectangle(g);
      }
    }
    // Pressed content sinks by a pixel on a raised button; on a flat, shaded one it rises by a
    // pixel under the mouse.
    if (!FFlat && !IsDesigning()) offset = TPoint(1, 1);
  } else if (FFlat && Hot() && FShaded && !IsDesigning()) {
    offset = TPoint(-1, -1);
  }

  if (FDropDownButton) {
    cv->GetBrush()->SetColor(GetFont()->GetColor());
    cv->GetPen()->SetColor(GetFont()->GetColor());
    const Integer y = r.Top + (r.Bottom - r.Top) / 2;
    cv->Polygon({TPoint(r.Right - 8, y - 1), TPoint(r.Right - 4, y - 1), TPoint(r.Right - 6, y + 1)});
    // The arrow strip is taken off before the layout, so glyph and caption are placed in what is
    // left.
    r.Right -= 12;
  }
  DrawButton(cv, r, offset, FDown && FGroupIndex != 0 ? bsDown : FState, DrawTextBiDiModeFlags(0));
}

// Centres glyph and text across the layout direction, then places margin, glyph, spacing and text
// along it, and finally moves both by the client corner and Offset. Layout, Margin and Spacing are
// copies, so a -1 in the fields stays and is worked out again at each paint.
void TZevIrorButton::CalcButtonLayout(TCanvas* Canvas, const TRect& Client, const TPoint& Offset,
                                      const UnicodeString& Caption, TButtonLayout Layout, Integer Margin,
                                      Integer Spacing, TPoint& GlyphPos, TRect& TextBounds, UINT BiDiFlags) {
  // Right-to-left reading mirrors the sides; glyphs above or below the text are not affected.
  if (BiDiFlags & DT_RIGHT) {
    if (Layout == blGlyphLeft)
      Layout = blGlyphRight;
    else if (Layout == blGlyphRight)
      Layout = blGlyphLeft;
  }
  const TPoint clientSize(Client.Width(), Client.Height());
  const TPoint glyphSize = FGlyph->Empty() ? TPoint(0, 0) : TPoint(FGlyph->GetWidth(), FGlyph->GetHeight());
  TPoint textSize(0, 0);
  if (!Caption.empty()) {
    RECT tr{0, 0, clientSize.X, 0};
    // DT_CALCRECT only measures and draws nothing. It needs the canvas to hold the button's font
    // already, which Paint assigns beforehand.
    DrawTextW(Canvas->GetHandle(), Caption.c_str(), Integer(Caption.size()), &tr, DT_CALCRECT | BiDiFlags);
    textSize = TPoint(tr.right - tr.left, tr.bottom - tr.top);
  }
  const bool horizontal = Layout == blGlyphLeft || Layout == blGlyphRight;
  if (horizontal) {
    GlyphPos.Y = (clientSize.Y - glyphSize.Y + 1) / 2;
    TextBounds.Top = (clientSize.Y - textSize.Y + 1) / 2;
  } else {
    GlyphPos.X = (clientSize.X - glyphSize.X + 1) / 2;
    TextBounds.Left = (clientSize.X - textSize.X + 1) / 2;
  }
  // With only a glyph or only text there is nothing to separate, and a leftover gap would push it
  // off centre.
  if (textSize.X == 0 || glyphSize.X == 0) Spacing = 0;
  const Integer client = horizontal ? clientSize.X : clientSize.Y;
  const Integer glyph = horizontal ? glyphSize.X : glyphSize.Y;
  const Integer text = horizontal ? textSize.X : textSize.Y;
  // Take a client of 60, glyph 16 and text 20. Both at -1: (60 - 36) / 3 = 8 for each, so the text
  // starts at 32. Spacing 4 alone: the margin is 21 / 2 = 10 and the text starts at 30. Content
  // larger than the client gives negative values.
  if (Margin == -1) {
    if (Spacing == -1)
      Margin = Spacing = (client - glyph - text) / 3;
    else
      Margin = (client - glyph - Spacing - text + 1) / 2;
  } else if (Spacing == -1) {
    Spacing = (client - Margin - glyph - text) / 2;
  }
  Integer glyphAt = 0, textAt = 0;
  switch (Layout) {
    case blGlyphLeft:
    case blGlyphTop:
      glyphAt = Margin;
      textAt = Margin + glyph + Spacing;
      break;
    default:
      // Right and bottom layouts count from the far edge. With client 60, glyph 16, text 20 and
      // both gaps 8, the glyph lands at 36 and the text at 8.
      glyphAt = client - Margin - glyph;
      textAt = glyphAt - Spacing - text;
      break;
  }
  if (horizontal) {
    GlyphPos.X = glyphAt;
    TextBounds.Left = textAt;
  } else {
    GlyphPos.Y = glyphAt;
    TextBounds.Top = textAt;
  }
  TextBounds.Right = TextBounds.Left + textSize.X;
  TextBounds.Bottom = TextBounds.Top + textSize.Y;
  const TPoint shift(Client.Left + Offset.X, Client.Top + Offset.Y);
  GlyphPos = TPoint(GlyphPos.X + shift.X, GlyphPos.Y + shift.Y);
  TextBounds = TRect(TextBounds.Left + shift.X, TextBounds.Top + shift.Y, TextBounds.Right + shift.X,
                     TextBounds.Bottom + shift.Y);
}

void TZevIrorButton::DrawButton(TCanvas* Canvas, const TRect& Client, const TPoint& Offset, TButtonState State,
                                UINT BiDiFlags) {
  const UnicodeString caption = GetCaption();
  TPoint glyphPos;
  TRect textBounds;
  CalcButtonLayout(Canvas, Client, Offset, caption, FLayout, FMargin, FSpacing, glyphPos, textBounds, BiDiFlags);
  // A glyph alone is centred on the working rectangle's size, measured from
  // the button's own corner.
  if (caption.empty() && !FGlyph->Empty())
    glyphPos = TPoint((Client.Width() - FGlyph->GetWidth()) / 2, (Client.Height() - FGlyph->GetHeight()) / 2);
  DrawButtonGlyph(Canvas, glyphPos, State, !caption.empty());
  // Paint raised everything by a pixel for the shaded hover look; this takes it back for the text,
  // so the glyph alone seems to lift.
  if (State != bsDown && State != bsExclusive && Hot() && FShaded && FFlat)
    textBounds = TRect(textBounds.Left + 1, textBounds.Top + 1, textBounds.Right + 1, textBounds.Bottom + 1);
  if (FShowCaption) DrawButtonText(Canvas, textBounds, State, BiDiFlags);
}

void TZevIrorButton::DrawButtonGlyph(TCanvas* Canvas, const TPoint& GlyphPos, TButtonState State, bool HasCaption) {
  if (FGlyph->Empty()) return;
  const bool pressed = State == bsDown || State == bsExclusive;
  TBitmap* bmp = FGlyph.get();
  // Disabled is tested first, then pressed, then hover, so a greyed button never shows its hover
  // glyph. An empty choice falls back to FGlyph.
  if (State == bsDisabled)
    bmp = FGlyphDisabled.get();
  else if (pressed)
    bmp = FGlyphDown.get();
  else if (Hot())
    bmp = FGlyphHot.get();
  if (bmp->Empty()) bmp = FGlyph.get();
  // The shade is drawn first so that the glyph covers it and only the edge shows.
  if (Hot() && FShaded && State != bsDown && !FGlyphShade->Empty()) {
    const Integer d = HasCaption ? 2 : 0;
    DrawTransparent(Canvas, GlyphPos.X + d, GlyphPos.Y + d, FGlyphShade.get());
  }
  DrawTransparent(Canvas, GlyphPos.X, GlyphPos.Y, bmp);
}

void TZevIrorButton::DrawButtonText(TCanvas* Canvas, TRect TextBounds, TButtonState State, UINT BiDiFlags) {
  const UnicodeString caption = GetCaption();
  if (caption.empty()) return;
  Canvas->GetBrush()->SetStyle(bsClear);
  HDC dc = Canvas->GetHandle();
  SetBkMode(dc, TRANSPARENT);
  const UINT flags = BiDiFlags | DT_CENTER | DT_VCENTER;
  RECT t = TextBounds;
  // Disabled text looks engraved: a light copy one pixel down and right, then the dark one at the
  // true position over it.
  if (State == bsDisabled) {
    OffsetRect(&t, 1, 1);
    SetTextColor(dc, COLORREF(ColorToRGB(clBtnHighlight)));
    DrawTextW(dc, caption.c_str(), Integer(caption.size()), &t, flags);
    OffsetRect(&t, -1, -1);
    SetTextColor(dc, COLORREF(ColorToRGB(clBtnShadow)));
  } else {
    SetTextColor(dc, COLORREF(ColorToRGB(GetFont()->GetColor())));
  }
  DrawTextW(dc, caption.c_str(), Integer(caption.size()), &t, flags);
  Canvas->GetBrush()->SetStyle(bsSolid);
}

// ---- mouse, grouping and tracking

bool TZevIrorButton::Inside(Integer X, Integer Y) {
  const TRect c = GetClientRect();
  return X >= 0 && X < c.Width() && Y >= 0 && Y <= c.Height();
}

void TZevIrorButton::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TGraphicControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft || !GetEnabled()) return;
  // A press on the drop-down part returns before FDragging is set, so the release that follows
  // neither clicks nor toggles. The menu opens at the button's lower left corner.
  if (FDropDownButton && X > GetClientRect().Right - 12) {
    FState = bsUp;
    if (OnDropDown) OnDropDown(this);
    if (DropDownMenu && FParent) {
      const TPoint p = FParent->ClientToScreen(TPoint(GetLeft(), GetTop() + GetHeight()));
      DropDownMenu->Popup(p.X, p.Y);
    }
    return;
  }
  if (!FDown) {
    FState = bsDown;
    Invalidate();
  }
  // A check button shows the press even when it is already checked; a pressed group member keeps
  // its look.
  if (FStyle == tasCheck) {
    FState = bsDown;
    Repaint();
  }
  FDragging = true;
}

void TZevIrorButton::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  TGraphicControl::MouseMove(Shift, X, Y);
  if (FDragging) {
    // While the button is held, the look follows the pointer, pressed inside and up outside. One
    // that is already down stays down wherever the pointer goes.
    TButtonState s = Inside(X, Y) ? bsDown : bsUp;
    if (FDown) s = bsExclusive;
    if (FStyle == tasCheck && FDown) s = bsDown;
    if (s != FState) {
      FState = s;
      Invalidate();
    }
  } else if (!FMouseInControl) {
    UpdateTracking();
  }
}

void TZevIrorButton::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TGraphicControl::MouseUp(Button, Shift, X, Y);
  if (!FDragging) return;
  // This has to be cleared before UpdateTracking at the end, because CMMouseLeave ignores a leave
  // during a drag and the hover look would stick.
  FDragging = false;
  const bool inside = Inside(X, Y);
  if (FGroupIndex == 0) {
    FState = bsUp;
    // Released outside, a check button stays as it was, as no click follows.
    if (inside) {
      if (FStyle == tasCheck) FDown = !FDown;
      Invalidate();
    }
  } else if (inside) {
    SetDown(!FDown);
    if (FDown) Repaint();
  } else if (FDown) {
    FState = bsExclusive;
    Repaint();
  }
  // Click comes after the state is settled, so a handler that reads FDown sees the new value.
  if (inside) Click();
  UpdateTracking();
}

void TZevIrorButton::Click() { TGraphicControl::Click(); }

// Sends the group number and this button to the parent's controls. Without a group or a parent
// there is no one to tell.
void TZevIrorButton::UpdateExclusive() {
  if (FGroupIndex == 0 || !FParent) return;
  TMessage m(CM_BUTTONPRESSED, WPARAM(FGroupIndex), reinterpret_cast<LPARAM>(this));
  FParent->Broadcast(m);
}

void TZevIrorButton::CMButtonPressed(TMessage& Message) {
  if (Integer(Message.WParam) != FGroupIndex) return;
  auto* sender = reinterpret_cast<TZevIrorButton*>(Message.LParam);
  // The broadcast can come back to its sender, which must not release itself.
  if (!sender || sender == this) return;
  // Two buttons down in one group means this one gives way. The fields are set directly, since
  // SetDown would refuse while FAllowAllUp is false.
  if (sender->FDown && FDown) {
    FDown = false;
    FState = bsUp;
    if (auto* action = dynamic_cast<TCustomAction*>(GetAction())) action->SetChecked(false);
    Invalidate();
  }
  // Copied even when nothing was released, which is how SetAllowAllUp reaches the group.
  FAllowAllUp = sender->FAllowAllUp;
}

void TZevIrorButton::CMDialogChar(TWMChar& Message) {
  if (IsAccel(Word(Message.CharCode()), GetCaption()) && GetEnabled() && GetVisible() && FParent &&
      FParent->Showing()) {
    Click();
    Message.Result = 1;
  }
}

// Asks where the cursor really is instead of trusting the last message, then sends itself an enter
// or leave. Both handlers ignore a state they already have, so repeated calls do no harm. Only
// flat buttons need this.
void TZevIrorButton::UpdateTracking() {
  if (!FFlat || !GetEnabled() || !FParent || !FParent->HandleAllocated()) return;
  POINT p{};
  GetCursorPos(&p);
  const bool over = FindDragTarget(TPoint(p.x, p.y), true) == this;
  Perform(over ? CM_MOUSEENTER : CM_MOUSELEAVE);
}

void TZevIrorButton::CMMouseEnter(TMessage& Message) {
  TGraphicControl::CMMouseEnter(Message);
  // Hover does not start while some control holds the mouse, so dragging from elsewhere across the
  // button doesn't light it up.
  if (!FMouseInControl && GetEnabled() && GetDragMode() != dmAutomatic && !GetCaptureControl()) {
    FMouseInControl = true;
    Repaint();
  }
}

void TZevIrorButton::CMMouseLeave(TMessage& Message) {
  TGraphicControl::CMMouseLeave(Message);
  if (FMouseInControl && GetEnabled() && !FDragging) {
    FMouseInControl = false;
    Invalidate();
  }
}

void TZevIrorButton::CMEnabledChanged(TMessage& Message) {
  TGraphicControl::CMEnabledChanged(Message);
  // Does nothing on disabling; on enabling it finds out whether the mouse is already over the
  // button. The repaint then lets Paint correct FState.
  UpdateTracking();
  Repaint();
}

void TZevIrorButton::CMTextChanged(TMessage&) { Invalidate(); }
void TZevIrorButton::CMFontChanged(TMessage& Message) {
  TGraphicControl::CMFontChanged(Message);
  Invalidate();
}
void TZevIrorButton::CMSysColorChange(TMessage& Message) {
  TGraphicControl::CMSysColorChange(Message);
  Invalidate();
}

void TZevIrorButton::WMLButtonDblClk(TWMMouse& Message) {
  TGraphicControl::WMLButtonDblClk(Message);
  if (FDown && OnDblClick) OnDblClick(this);
}

TControl::TControlActionLinkClass TZevIrorButton::GetActionLinkClass() {
  return [](TControl* Client) -> TControlActionLink* { return new TZevIrorButtonActionLink(Client); };
}

// ---- action link -----------------------------------------------------------------------

TZevIrorButtonActionLink::TZevIrorButtonActionLink(TControl* Client) : TControlActionLink(Client) {
  As<TZevIrorButton>(Client);
}

// The cast is unchecked, so this link may be created only for a TZevIrorButton.
TZevIrorButton* TZevIrorButtonActionLink::Button() const { return static_cast<TZevIrorButton*>(FClient); }

bool TZevIrorButtonActionLink::IsCaptionLinked() { return TControlActionLink::IsCaptionLinked(); }

// The action drives the pressed state only for a grouped button that may be all up, and only while
// both agree. If the button is down and the action unchecked, SetChecked leaves the button alone.
bool TZevIrorButtonActionLink::IsCheckedLinked() {
  auto* a = dynamic_cast<TCustomAction*>(FAction);
  return TControlActionLink::IsCheckedLinked() && Button()->GetGroupIndex() != 0 && Button()->GetAllowAllUp() && a &&
         a->GetChecked() == Button()->GetDown();
}

// The same idea for the group number: a button given a different one of its own no longer follows
// the action.
bool TZevIrorButtonActionLink::IsGroupIndexLinked() {
  auto* a = dynamic_cast<TCustomAction*>(FAction);
  return a && a->GetGroupIndex() == Button()->GetGroupIndex();
}

void TZevIrorButtonActionLink::SetChecked(bool Value) {
  if (IsCheckedLinked()) Button()->SetDown(Value);
}

void TZevIrorButtonActionLink::SetGroupIndex(Integer Value) {
  if (IsGroupIndexLinked()) Button()->SetGroupIndex(Value);
}
