/*
 * Draws panels, bevels, images and simple shapes with GDI and the control's canvas. Setters store
 * a value and ask for a repaint, and Paint derives the picture from the fields each time. Panel
 * and bevel share Frame3D for their edges, and the panel also reserves the space of its edges when
 * it lays out children. Image and shape own helper objects whose OnChange handlers lead back to a
 * repaint.
 */
#include "vcl/ExtCtrlsPanels.h"

#include <algorithm>

namespace {

// Raised: light top-left, dark bottom-right; lowered the other way round.
void Frame3D(HDC dc, TRect& r, TColor topLeft, TColor bottomRight, Integer width) {
  // Each pass draws a ring one pixel wide and shrinks r, so the caller gets back the area inside
  // the frame: (0, 0, 10, 10) with width 2 becomes (2, 2, 8, 8).
  for (Integer i = 0; i < width; ++i) {
    HPEN tl = CreatePen(PS_SOLID, 1, COLORREF(ColorToRGB(topLeft)));
    HPEN br = CreatePen(PS_SOLID, 1, COLORREF(ColorToRGB(bottomRight)));
    HGDIOBJ old = SelectObject(dc, tl);
    MoveToEx(dc, r.Left, r.Bottom - 1, nullptr);
    LineTo(dc, r.Left, r.Top);
    LineTo(dc, r.Right - 1, r.Top);
    SelectObject(dc, br);
    LineTo(dc, r.Right - 1, r.Bottom - 1);
    // LineTo leaves out its end point, so the line runs to Left - 1 to cover the bottom-left
    // pixel. That corner and the top-right one end up in the bottomRight colour.
    LineTo(dc, r.Left - 1, r.Bottom - 1);
    // The pens must be deselected before they can be deleted.
    SelectObject(dc, old);
    DeleteObject(tl);
    DeleteObject(br);
    r = TRect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
  }
}

}  // namespace

// ---- TCustomPanel -----------------------------------------------------------------

TCustomPanel::TCustomPanel(TComponent* AOwner) : TCustomControl(AOwner) {
  FControlStyle = TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csOpaque,
                                csDoubleClicks, csReplicatable};
  FColor = clBtnFace;
  FParentColor = false;
  FBrush->SetColor(FColor);
  SetBounds(0, 0, 185, 41);
}

void TCustomPanel::CreateParams(TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  if (FBorderStyle == bsSingle) {
    if (FCtl3D)
      Params.ExStyle |= WS_EX_CLIENTEDGE;
    else
      Params.Style |= WS_BORDER;
  }
  // Without these styles Windows does not invalidate the whole client area on each change of size.
  Params.WindowClass.style &= ~UINT(CS_HREDRAW | CS_VREDRAW);
}

// Both bevels use the same width: with two bevels of width 2 the result is 4.
Integer TCustomPanel::BevelSize() const {
  Integer n = 0;
  if (FPanelBevelOuter != bvNone) n += FBevelWidth;
  if (FPanelBevelInner != bvNone) n += FBevelWidth;
  return n;
}

// Must reserve the same space that Paint covers with bevels and border. One bevel of width 1 and a
// border of 3 move each side in by 4.
void TCustomPanel::AdjustClientRect(TRect& Rect) {
  TCustomControl::AdjustClientRect(Rect);
  Integer n = BevelSize() + FBorderWidth;
  Rect = TRect(Rect.Left + n, Rect.Top + n, Rect.Right - n, Rect.Bottom - n);
}

// Works from the outside in: outer bevel, border, inner bevel, remaining area, caption. r shrinks
// at each step, so the order decides where each part lands.
void TCustomPanel::Paint() {
  TCanvas* c = GetCanvas();
  TRect r = GetClientRect();
  HDC dc = c->GetHandle();
  if (FPanelBevelOuter != bvNone) {
    bool raised = FPanelBevelOuter == bvRaised;
    Frame3D(dc, r, raised ? clBtnHighlight : clBtnShadow, raised ? clBtnShadow : clBtnHighlight, FBevelWidth);
  }
  if (FBorderWidth > 0) {
    c->GetBrush()->SetColor(GetColor());
    c->GetBrush()->SetStyle(bsSolid);
    TRect inner(r.Left + FBorderWidth, r.Top + FBorderWidth, r.Right - FBorderWidth, r.Bottom - FBorderWidth);
    // Top and bottom strips take the full width, left and right ones just the height between them,
    // so the four do not overlap.
    c->FillRect(TRect(r.Left, r.Top, r.Right, inner.Top));
    c->FillRect(TRect(r.Left, inner.Bottom, r.Right, r.Bottom));
    c->FillRect(TRect(r.Left, inner.Top, inner.Left, inner.Bottom));
    c->FillRect(TRect(inner.Right, inner.Top, r.Right, inner.Bottom));
    r = inner;
  }
  if (FPanelBevelInner != bvNone) {
    bool raised = FPanelBevelInner == bvRaised;
    Frame3D(dc, r, raised ? clBtnHighlight : clBtnShadow, raised ? clBtnShadow : clBtnHighlight, FBevelWidth);
  }
  c->GetBrush()->SetColor(GetColor());
  c->GetBrush()->SetStyle(bsSolid);
  c->FillRect(r);
  UnicodeString text = GetCaption();
  if (FShowCaption && !text.empty()) {
    c->GetFont()->Assign(GetFont());
    // Both tables are indexed by enumeration values and must keep that order.
    static const UINT kAlign[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
    static const UINT kVAlign[] = {DT_TOP, DT_BOTTOM, DT_VCENTER};
    // DT_VCENTER and DT_BOTTOM work only together with DT_SINGLELINE, so a line break in the
    // caption starts no new line.
    UINT flags = DT_EXPANDTABS | DT_SINGLELINE | kAlign[FAlignment] | kVAlign[FVerticalAlignment];
    dc = c->GetHandle();
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, COLORREF(ColorToRGB(GetEnabled() ? GetFont()->GetColor() : clGrayText)));
    RECT tr = r;
    DrawTextW(dc, text.c_str(), Integer(text.size()), &tr, flags);
  }
}

void TCustomPanel::SetBevelInner(TPanelBevel v) {
  if (FPanelBevelInner == v) return;
  FPanelBevelInner = v;
  // A bevel changes the result of AdjustClientRect, so the children are laid out again before the
  // repaint.
  Realign();
  Invalidate();
}
void TCustomPanel::SetBevelOuter(TPanelBevel v) {
  if (FPanelBevelOuter == v) return;
  FPanelBevelOuter = v;
  Realign();
  Invalidate();
}
void TCustomPanel::SetBevelWidth(Integer v) {
  // SetBevelWidth(0) gives 1; a bevel is hidden with bvNone, not with its width.
  if (v < 1) v = 1;
  if (FBevelWidth == v) return;
  FBevelWidth = v;
  Realign();
  Invalidate();
}
// The border is a window style set in CreateParams, so a repaint is not enough and an existing
// window has to be recreated.
void TCustomPanel::SetBorderStyle(TBorderStyle v) {
  if (FBorderStyle == v) return;
  FBorderStyle = v;
  RecreateIfAllocated();
}
void TCustomPanel::SetAlignment(TAlignment v) {
  FAlignment = v;
  Invalidate();
}
void TCustomPanel::SetVerticalAlignment(TVerticalAlignment v) {
  FVerticalAlignment = v;
  Invalidate();
}
void TCustomPanel::SetShowCaption(bool v) {
  FShowCaption = v;
  Invalidate();
}
// Paint draws the caption itself, so a new text needs a repaint.
void TCustomPanel::CMTextChanged(TMessage& Message) {
  TCustomControl::CMTextChanged(Message);
  Invalidate();
}

// ---- TBevel -------------------------------------------------------------------------

TBevel::TBevel(TComponent* AOwner) : TGraphicControl(AOwner) {
  FControlStyle.Include(csReplicatable);
  SetBounds(0, 0, 50, 50);
}

void TBevel::SetShape(TBevelShape v) {
  if (FShape == v) return;
  FShape = v;
  Invalidate();
}
void TBevel::SetStyle(TBevelStyle v) {
  if (FStyle == v) return;
  FStyle = v;
  Invalidate();
}

// c1 is the colour drawn first, at the top or left, and c2 its counterpart; lowered means shadow
// before highlight.
void TBevel::Paint() {
  TColor c1 = FStyle == bsLowered ? clBtnShadow : clBtnHighlight;
  TColor c2 = FStyle == bsLowered ? clBtnHighlight : clBtnShadow;
  HDC dc = GetCanvas()->GetHandle();
  TRect r = GetClientRect();
  // The end point is not drawn, so passing r.Right or r.Bottom fills the line up to the last pixel
  // inside.
  auto line = [&](TColor c, Integer x1, Integer y1, Integer x2, Integer y2) {
    HPEN p = CreatePen(PS_SOLID, 1, COLORREF(ColorToRGB(c)));
    HGDIOBJ old = SelectObject(dc, p);
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
    SelectObject(dc, old);
    DeleteObject(p);
  };
  switch (FShape) {
    case bsBox: Frame3D(dc, r, c1, c2, 1); break;
    // Two one-colour frames, one pixel apart, look like a groove or a ridge. At 50 by 50 they are
    // (0, 0, 49, 49) and (1, 1, 50, 50), the second on top where they cross.
    case bsFrame: {
      TRect a = TRect(r.Left, r.Top, r.Right - 1, r.Bottom - 1);
      Frame3D(dc, a, c1, c1, 1);
      TRect b = TRect(r.Left + 1, r.Top + 1, r.Right, r.Bottom);
      Frame3D(dc, b, c2, c2, 1);
      break;
    }
    case bsTopLine:
      line(c1, r.Left, r.Top, r.Right, r.Top);
      line(c2, r.Left, r.Top + 1, r.Right, r.Top + 1);
      break;
    case bsBottomLine:
      line(c1, r.Left, r.Bottom - 2, r.Right, r.Bottom - 2);
      line(c2, r.Left, r.Bottom - 1, r.Right, r.Bottom - 1);
      break;
    case bsLeftLine:
      line(c1, r.Left, r.Top, r.Left, r.Bottom);
      line(c2, r.Left + 1, r.Top, r.Left + 1, r.Bottom);
      break;
    case bsRightLine:
      line(c1, r.Right - 2, r.Top, r.Right - 2, r.Bottom);
      line(c2, r.Right - 1, r.Top, r.Right - 1, r.Bottom);
      break;
    case bsSpacer: break;
  }
}

// ---- TImage -------------------------------------------------------------------------

TImage::TImage(TComponent* AOwner) : TGraphicControl(AOwner) {
  FControlStyle.Include(csReplicatable);
  FPicture = std::make_unique<TPicture>();
  // The handler captures this, so the destructor clears it before the picture is released.
  FPicture->OnChange = [this](TObject* s) { PictureChanged(s); };
  SetBounds(0, 0, 105, 105);
}

TImage::~TImage() { FPicture->OnChange = nullptr; }

void TImage::SetStretch(bool v) {
  FStretch = v;
  Invalidate();
}
void TImage::SetCenter(bool v) {
  FCenter = v;
  Invalidate();
}
void TImage::SetProportional(bool v) {
  FProportional = v;
  Invalidate();
}
void TImage::SetTransparent(bool v) {
  FTransparent = v;
  if (TGraphic* g = FPicture->GetGraphic()) g->SetTransparent(v);
  Invalidate();
}
void TImage::SetAutoSize(bool v) {
  FAutoSize = v;
  // Goes through PictureChanged so that switching AutoSize on fits the control to the present
  // picture.
  PictureChanged(nullptr);
}

void TImage::PictureChanged(TObject*) {
  TGraphic* g = FPicture->GetGraphic();
  // Applies transparency to a newly loaded graphic. When FTransparent is false, the graphic keeps
  // its own setting.
  if (g && FTransparent) g->SetTransparent(true);
  // An empty or zero-sized picture keeps the old bounds instead of collapsing the control.
  if (FAutoSize && g && !g->GetEmpty() && FPicture->GetWidth() > 0 && FPicture->GetHeight() > 0)
    SetBounds(FLeft, FTop, FPicture->GetWidth(), FPicture->GetHeight());
  Invalidate();
}

// A 200 by 100 picture in a 100 by 100 client area with FProportional becomes 100 by 50, and with
// FCenter its top moves to 25.
TRect TImage::DestRect() {
  Integer w = FPicture->GetWidth(), h = FPicture->GetHeight();
  Integer cw = GetClientWidth(), ch = GetClientHeight();
  // FProportional alone only shrinks pictures that are too large; together with FStretch it
  // enlarges small ones too.
  if (FStretch || (FProportional && (w > cw || h > ch))) {
    if (FProportional && w > 0 && h > 0) {
      double xy = double(w) / h;
      // Tries the full width first. A 100 by 200 picture in 100 by 100 would need a height of 200,
      // so the height is set to 100 and the width becomes 50.
      if (cw / xy <= ch) {
        w = cw;
        h = Integer(cw / xy);
      } else {
        h = ch;
        w = Integer(ch * xy);
      }
    } else {
      w = cw;
      h = ch;
    }
  }
  TRect r(0, 0, w, h);
  // For a picture larger than the client area the offset is negative, which cuts off both sides
  // evenly.
  if (FCenter) r = Bounds((cw - w) / 2, (ch - h) / 2, w, h);
  return r;
}

void TImage::Paint() {
  TGraphic* g = FPicture->GetGraphic();
  if (!g || g->GetEmpty()) return;
  TRect r = DestRect();
  if (r.Width() == g->GetWidth() && r.Height() == g->GetHeight())
    GetCanvas()->Draw(r.Left, r.Top, g);
  else
    GetCanvas()->StretchDraw(r, g);
}

// ---- TShape -------------------------------------------------------------------------

TShape::TShape(TComponent* AOwner) : TGraphicControl(AOwner) {
  FControlStyle.Include(csReplicatable);
  FPen = std::make_unique<TPen>();
  FBrush = std::make_unique<TBrush>();
  // Changing the pen or brush from outside repaints the shape without a setter call.
  FPen->OnChange = [this](TObject*) { Invalidate(); };
  FBrush->OnChange = [this](TObject*) { Invalidate(); };
  SetBounds(0, 0, 65, 65);
}

void TShape::SetShape(TShapeType v) {
  if (FShape == v) return;
  FShape = v;
  Invalidate();
}

void TShape::Paint() {
  TCanvas* c = GetCanvas();
  c->GetPen()->Assign(FPen.get());
  c->GetBrush()->Assign(FBrush.get());
  // GDI centres the pen on the outline, so the shape moves in by half the pen. Width 3 on 65 by 65
  // gives x = 1 and w = 63, and the stroke covers pixels 0 to 64.
  Integer pw = FPen->GetWidth();
  Integer x = pw / 2, y = pw / 2;
  Integer w = GetWidth() - pw + 1, h = GetHeight() - pw + 1;
  // GDI draws width 0 as one pixel, so this yields the same rectangle as width 1.
  if (pw == 0) {
    --w;
    --h;
  }
  // Reduces the longer side and centres the result: 60 by 100 becomes 60 by 60, moved down by 20.
  if (w < h && (FShape == stSquare || FShape == stRoundSquare || FShape == stCircle)) {
    y += (h - w) / 2;
    h = w;
  } else if (h < w && (FShape == stSquare || FShape == stRoundSquare || FShape == stCircle)) {
    x += (w - h) / 2;
    w = h;
  }
  switch (FShape) {
    case stRectangle:
    case stSquare: c->Rectangle(x, y, x + w, y + h); break;
    case stRoundRect:
    case stRoundSquare: c->RoundRect(x, y, x + w, y + h, std::min(w, h) / 4, std::min(w, h) / 4); break;
    case stEllipse:
    case stCircle: c->Ellipse(x, y, x + w, y + h); break;
  }
}
