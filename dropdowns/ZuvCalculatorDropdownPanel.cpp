// The calculator keypad: its buttons, their look, layout, painting and mouse.
#include "dropdowns/ZivEduzAzodHelpers.h"
#include "dropdowns/ZuvCalculatorDropdown.h"
#include "render/ZuvGDIP.h"
#include "vcl/ImgList.h"
#include "vcl/StdCtrls.h"
#include "vcl/SysUtils.h"

// ---- Buttons ----------------------------------------------------------------------------

TCalcButtonItem::TCalcButtonItem(TCollection* Collection)
    : TCollectionItem(Collection), FImage(std::make_unique<TPicture>()) {}

TCalcButtonItem::~TCalcButtonItem() = default;

// Copies a button of the same class; a source of another class, or null, goes to the base class.
// The button's place is not copied: its rectangle stays as it was until the next layout sets it.
void TCalcButtonItem::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TCalcButtonItem*>(Source);
  if (!s) {
    TCollectionItem::Assign(Source);
    return;
  }
  SetCaption(s->FCaption);
  SetCaptionColor(s->FCaptionColor);
  FTag = s->FTag;
  FImageIndex = s->FImageIndex;
  // The contents go into this button's own TPicture, so each button keeps its own picture object
  // and a pointer taken from GetImage stays valid.
  FImage->Assign(s->FImage.get());
  FEnabled = s->FEnabled;
  FName = s->FName;
}

// The collection is told to create TCalcButtonItem objects. The unchecked casts in Add, Insert and
// GetItems rely on this.
TCalcButtonItems::TCalcButtonItems(TPersistent* AOwner)
    : TCollection(CollectionItemClass<TCalcButtonItem>()), FOwner(AOwner) {}

// ---- Appearance ---------------------------------------------------------------------------

TButtonAppearance::TButtonAppearance()
    : FColorCheckedTo(ZivEduzAzod::BrightnessColor(0xF9D2B2, -10, -10, 0)),
      FColorDisabled(ZivEduzAzod::BrightnessColor(0xFFFFFF, -5, -5, -5)),
      FColorDisabledTo(ZivEduzAzod::BrightnessColor(0xFFFFFF, -5, -5, -5)),
      FColorChecked(ZivEduzAzod::BrightnessColor(0xF5F0E1, -10, -10, 0)),
      FFont(std::make_unique<TFont>()) {
  FFont->SetSize(10);
  FFont->SetStyle(TFontStyles{fsBold});
}

TButtonAppearance::~TButtonAppearance() = default;

// The Set calls go through Store, so OnChange fires once for each colour that really differs: a
// source differing in two of them notifies twice, an equal one not at all. OnChange itself is not
// copied, so the target keeps its own listener.
void TButtonAppearance::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TButtonAppearance*>(Source);
  if (!s) {
    TPersistent::Assign(Source);
    return;
  }
  SetColor(s->FColor);
  SetColorTo(s->FColorTo);
  // Shine and glow colours are written without a notification. When only these differ, they show
  // at the next repaint that something else causes.
  FShineColor = s->FShineColor;
  SetColorHot(s->FColorHot);
  SetColorHotTo(s->FColorHotTo);
  FGlowColorHot = s->FGlowColorHot;
  SetColorDown(s->FColorDown);
  SetColorDownTo(s->FColorDownTo);
  FGlowColorDown = s->FGlowColorDown;
  SetColorChecked(s->FColorChecked);
  SetColorCheckedTo(s->FColorCheckedTo);
  SetColorDisabled(s->FColorDisabled);
  SetColorDisabledTo(s->FColorDisabledTo);
  SetBorderColor(s->FBorderColor);
  SetBorderColorHot(s->FBorderColorHot);
  SetBorderColorDown(s->FBorderColorDown);
  SetBorderColorChecked(s->FBorderColorChecked);
  FFont->Assign(s->FFont.get());
  SetTextColor(s->FTextColor);
  SetSpecialTextColor(s->FSpecialTextColor);
}

// ---- Panel ----------------------------------------------------------------------------------

namespace {
// One keypad button as the table describes it. With Col at -1, Row is no grid row but the place
// within the top group, 0 to 2 from the left.
struct TCalcButtonDef {
  const wchar_t* Caption;
  const wchar_t* Name;
  Integer Tag;
  bool Special;
  Integer Col, Row;  // column c0..c5 and row r0..r4; -1: the top row of Back, CE and C
};
// The order is a contract: Initialize adds the buttons in this order and ArrangeButtons matches
// button and entry by index alone, so moving an entry moves a button's place. The digit keys carry
// their own digit as Tag. The first entry has an empty caption, so its face is drawn without text.
const TCalcButtonDef kCalcButtons[] = {
    {L"", L"BTN_ON", 30, false, 0, 0},        {L"Back", L"BTN_BACK", 31, true, -1, 0},
    {L"CE", L"BTN_CE", 32, true, -1, 1},      {L"C", L"BTN_C", 16, true, -1, 2},
    {L"MC", L"BTN_MC", 33, true, 0, 1},       {L"MR", L"BTN_MR", 34, true, 0, 2},
    {L"MS", L"BTN_MS", 35, true, 0, 3},       {L"M+", L"BTN_M+", 36, true, 0, 4},
    {L"0", L"BTN_0", 0, false, 1, 4},         {L"1", L"BTN_1", 1, false, 1, 3},
    {L"4", L"BTN_4", 4, false, 1, 2},         {L"7", L"BTN_7", 7, false, 1, 1},
    {L"8", L"BTN_8", 8, false, 2, 1},         {L"5", L"BTN_5", 5, false, 2, 2},
    {L"2", L"BTN_2", 2, false, 2, 3},         {L"+/-", L"BTN_+/-", 14, false, 2, 4},
    {L".", L"BTN_.", 15, false, 3, 4},        {L"3", L"BTN_3", 3, false, 3, 3},
    {L"6", L"BTN_6", 6, false, 3, 2},         {L"9", L"BTN_9", 9, false, 3, 1},
    {L"/", L"BTN_/", 13, true, 4, 1},         {L"*", L"BTN_*", 12, true, 4, 2},
    {L"-", L"BTN_-", 11, true, 4, 3},         {L"+", L"BTN_+", 10, true, 4, 4},
    {L"=", L"BTN_=", 17, true, 5, 4},         {L"1/x", L"BTN_1/x", 38, false, 5, 3},
    {L"%", L"BTN_%", 18, false, 5, 2},        {L"sqrt", L"BTN_sqrt", 37, true, 5, 1},
};
constexpr Integer kCalcButtonCount = Integer(std::size(kCalcButtons));

// Replaces the alpha byte of the converted colour and keeps the other three. An alpha of 160
// (0xA0) gives 0xA0 in the top byte; leaving it out gives an opaque colour.
ARGB Argb(TColor c, Byte alpha = 255) {
  return (ZuvGDIP::ColorToARGB(c) & 0x00FFFFFF) | (ARGB(alpha) << 24);
}
}  // namespace

TCustomButtonPanel::TCustomButtonPanel(TComponent* AOwner)
    : TCustomControl(AOwner),
      FButtons(std::make_unique<TCalcButtonItems>(this)),
      FButtonAppearance(std::make_unique<TButtonAppearance>()) {
  // The callback holds a plain pointer to this panel, which is why the destructor removes it
  // first.
  FButtonAppearance->OnChange = [this](TObject* s) { AppearanceChanged(s); };
  // Faces and glows are painted over one another, so painting goes through an off-screen buffer to
  // avoid flicker.
  SetDoubleBuffered(true);
  FIsWinXP = Win32MajorVersion > 5 || (Win32MajorVersion == 5 && Win32MinorVersion > 0);
}

TCustomButtonPanel::~TCustomButtonPanel() {
  FButtonAppearance->OnChange = nullptr;
  DestroyingWindowed();
}

// Only a panel standing alone repaints itself here. Under a host, a changed colour shows at the
// next repaint from elsewhere.
void TCustomButtonPanel::AppearanceChanged(TObject*) {
  if (!FZivEduzAzod) Invalidate();
}

// Switching the type creates or removes no buttons; that takes Initialize or ReInitialize. For
// plCustom the layout returns at once, so the buttons keep the places they have.
void TCustomButtonPanel::SetButtonPanelType(TButtonPanelType Value) {
  if (FButtonPanelType == Value) return;
  FButtonPanelType = Value;
  ArrangeButtons();
}

// The old list is unsubscribed before the new one is taken, so Notification hears only about the
// list in use. Button places do not depend on image sizes; the layout call matters here for the
// repaint it ends with.
void TCustomButtonPanel::SetImages(TCustomImageList* Value) {
  if (FImages == Value) return;
  if (FImages) FImages->RemoveFreeNotification(this);
  FImages = Value;
  if (FImages) FImages->FreeNotification(this);
  ArrangeButtons();
}

void TCustomButtonPanel::SetEdit(TCustomEdit* Value) {
  if (FEdit) FEdit->RemoveFreeNotification(this);
  FEdit = Value;
  if (FEdit) FEdit->FreeNotification(this);
}

// A plain back pointer without free notification, so the host must outlive the panel or reset it
// to null. It also switches behaviour: with a host, the panel skips its frame and its set-up on
// loading, and claims all keys.
void TCustomButtonPanel::SetZivEduzAzod(TZuvCustomDropDown* Value) { FZivEduzAzod = Value; }

// Clears the pointers to a freed image list or edit so they are not used again. Once the list is
// gone, PictureSize reports 0 by 0 for buttons that relied on it, and they are drawn with their
// caption alone.
void TCustomButtonPanel::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FImages) FImages = nullptr;
  if (AComponent == FEdit) FEdit = nullptr;
}

// A panel standing alone builds its keypad once its stored properties are in, so buttons that were
// loaded are seen by Initialize and kept. A hosted panel needs a separate call to Initialize.
void TCustomButtonPanel::Loaded() {
  TCustomControl::Loaded();
  if (!FZivEduzAzod) Initialize();
}

// The hot and pressed indexes are not reset. DrawButton and InvalidateButton check the range, so
// an index past the end is ignored there.
void TCustomButtonPanel::ClearButtons() { FButtons->Clear(); }

// The clearing must come first, because Initialize fills only an empty collection. For plCustom
// this leaves the panel without buttons.
void TCustomButtonPanel::ReInitialize() {
  ClearButtons();
  Initialize();
}

// Fills the keypad only when it is empty, so buttons set up by hand survive and repeated calls add
// no duplicates. The layout runs in either case.
void TCustomButtonPanel::Initialize() {
  if (FButtonPanelType == plCalculator && FButtons->GetCount() == 0) {
    for (const TCalcButtonDef& d : kCalcButtons) {
      TCalcButtonItem* b = FButtons->Add();
      b->SetCaption(d.Caption);
      b->SetName(d.Name);
      b->SetTag(d.Tag);
      b->SetSpecial(d.Special);
      if (d.Special) b->SetCaptionColor(clMaroon);
    }
  }
  ArrangeButtons();
}

// The margin, 8 pixels by default, leaves room for the glow, which reaches up to 8 pixels beyond a
// button at the panel's edge.
TRect TCustomButtonPanel::GetInnerRect() {
  TRect r = GetClientRect();
  return TRect(r.Left + FOffSetX, r.Top + FOffSetY, r.Right - FOffSetX, r.Bottom - FOffSetY);
}

// An index out of range gives an empty rectangle outside the client area, which no point can hit.
TRect TCustomButtonPanel::GetButtonRect(Integer Index) {
  if (Index < 0 || Index >= FButtons->GetCount()) return TRect(-1, -1, -1, -1);
  return FButtons->GetItems(Index)->GetRect();
}

// Adjoining buttons share a one-pixel line, and there the lower index wins. The gaps between
// groups and the margin give -1.
Integer TCustomButtonPanel::ButtonAtPos(Integer X, Integer Y) {
  for (Integer i = 0; i < FButtons->GetCount(); ++i)
    if (PtInRect(GetButtonRect(i).ptr(), POINT{X, Y})) return i;
  return -1;
}

// Computes the grid from the client size. With a client width of 222 the inner width is 206 and w
// is (206 - 8) / 6 = 33, so the columns start at 8, 45, 77, 109, 146 and 178 and the right edge is
// 211. The top group gets wTop = (211 - 45 - 8) / 3 = 52.
void TCustomButtonPanel::ArrangeButtons() {
  if (FButtons->GetCount() == 0 || FButtonPanelType == plCustom) return;
  const TRect R = GetInnerRect();
  const Integer G = 4;
  // Two gaps are taken off the width, after the first and the fourth column, but one off the
  // height, below the top row.
  const Integer w = (R.Width() - 2 * G) / 6;
  const Integer h = (R.Height() - G) / 5;
  Integer c[6], r[5];
  c[0] = R.Left;
  c[1] = c[0] + w + G;
  // Stepping by one pixel less than the width makes neighbours overlap by a line, so their borders
  // fall together instead of doubling.
  c[2] = c[1] + w - 1;
  c[3] = c[2] + w - 1;
  c[4] = c[3] + w + G;
  c[5] = c[4] + w - 1;
  r[0] = R.Top;
  r[1] = r[0] + h + G;
  r[2] = r[1] + h - 1;
  r[3] = r[2] + h - 1;
  r[4] = r[3] + h - 1;
  const Integer right = c[5] + w;
  const Integer wTop = (right - c[1] - 2 * G) / 3;
  // A collection filled by hand may hold fewer buttons: those present get
  // their places, the missing ones are simply not there.
  const Integer n = std::min(FButtons->GetCount(), kCalcButtonCount);
  // Buttons beyond the table's length are not touched and keep the rectangle they had.
  for (Integer i = 0; i < n; ++i) {
    const TCalcButtonDef& d = kCalcButtons[i];
    TCalcButtonItem* b = FButtons->GetItems(i);
    if (d.Col >= 0) {
      b->SetRect(c[d.Col], r[d.Row], w, h);
    } else {
      const Integer x = c[1] + d.Row * (wTop + G);
      // The last button of the top group takes what the division left over, so it ends flush with
      // the grid. At a client width of 222 the three start at 45, 101 and 157, and the last is 54
      // wide instead of 52.
      b->SetRect(x, r[0], d.Row == 2 ? right - x : wTop, h);
    }
  }
  Invalidate();
}

// The button's own picture wins; an empty one counts as none and falls through to the image list.
// A result of 0 by 0 means no picture, and DrawButton relies on that.
TSize TCustomButtonPanel::PictureSize(TCalcButtonItem* Item) {
  TGraphic* g = Item->GetImage()->GetGraphic();
  if (g && !g->Empty()) return TSize{g->GetWidth(), g->GetHeight()};
  if (FImages && Item->GetImageIndex() >= 0) return TSize{FImages->GetWidth(), FImages->GetHeight()};
  return TSize{0, 0};
}

// Takes the largest picture and the largest caption separately, so the result fits every pairing
// even if no single button has both. With the default offsets, a 16-wide picture and a 30-wide
// caption need 8 + 16 + 30 = 54 side by side, but 30 + 8 = 38 when stacked.
TSize TCustomButtonPanel::GetMaxButtonSize() {
  Integer picW = 0, picH = 0, capW = 0, capH = 0;
  bool anyPicture = false, anyCaption = false;
  TCanvas* c = GetCanvas();
  c->GetFont()->Assign(GetFont());
  for (Integer i = 0; i < FButtons->GetCount(); ++i) {
    TCalcButtonItem* b = FButtons->GetItems(i);
    const TSize ps = PictureSize(b);
    if (ps.cx > 0 || ps.cy > 0) anyPicture = true;
    picW = std::max(picW, Integer(ps.cx));
    picH = std::max(picH, Integer(ps.cy));
    if (b->GetCaption().empty()) continue;
    anyCaption = true;
    RECT r{0, 0, 1000, 500};
    const UnicodeString t = b->GetCaption();
    // DT_CALCRECT only measures: it shrinks the rectangle to the text and draws nothing.
    DrawTextW(c->GetHandle(), t.c_str(), Integer(t.size()), &r, DT_CALCRECT | DT_SINGLELINE);
    capW = std::max(capW, Integer(r.right - r.left));
    capH = std::max(capH, Integer(r.bottom - r.top));
  }
  const Integer gap = anyPicture && anyCaption ? FCaptionGap : 0;
  if (FButtonLayout == ilCaptionLeft || FButtonLayout == ilCaptionRight)
    return TSize{2 * FButtonOffSetX + picW + gap + capW, std::max(picH, capH) + 2 * FButtonOffSetY};
  return TSize{std::max(picW, capW) + 2 * FButtonOffSetX, 2 * FButtonOffSetY + picH + gap + capH};
}

// The area is widened by 8 pixels on each side to wipe the glow as well, which lies outside the
// button. The handle check matters because InvalidateRect with a null window would redraw every
// window on the screen.
void TCustomButtonPanel::InvalidateButton(Integer Index) {
  if (Index < 0 || Index >= FButtons->GetCount() || !HandleAllocated()) return;
  TRect r = GetButtonRect(Index);
  r = TRect(r.Left - 8, r.Top - 8, r.Right + 8, r.Bottom + 8);
  InvalidateRect(FHandle, r.ptr(), TRUE);
}

void TCustomButtonPanel::ButtonClick(Integer Index) {
  if (OnButtonClick) OnButtonClick(this, Index);
}

// A disabled button is refused and the previous one stays hot; -1 means none. The new index is
// stored before the old button is invalidated, so the coming repaint shows the old one plain. The
// new one is drawn at once, its glow over its neighbours.
void TCustomButtonPanel::SetButtonHot(Integer Value) {
  if (Value == FButtonHot) return;
  if (Value >= 0 && Value < FButtons->GetCount() && !FButtons->GetItems(Value)->GetEnabled()) return;
  const Integer old = FButtonHot;
  FButtonHot = Value;
  if (old >= 0) InvalidateButton(old);
  if (FButtonHot >= 0 && HandleAllocated()) DrawButton(FButtonHot, GetCanvas());
}

// Works as SetButtonHot does, for the pressed button. A button can be hot and pressed together;
// DrawButton then shows the pressed look.
void TCustomButtonPanel::SetButtonDown(Integer Value) {
  if (Value == FButtonDown) return;
  if (Value >= 0 && Value < FButtons->GetCount() && !FButtons->GetItems(Value)->GetEnabled()) return;
  const Integer old = FButtonDown;
  FButtonDown = Value;
  if (old >= 0) InvalidateButton(old);
  if (FButtonDown >= 0 && HandleAllocated()) DrawButton(FButtonDown, GetCanvas());
}

void TCustomButtonPanel::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  TCustomControl::MouseMove(Shift, X, Y);
  Integer i = ButtonAtPos(X, Y);
  // SetButtonHot would ignore a disabled button and leave the last one lit, so it is turned into
  // "none" first.
  if (i >= 0 && !FButtons->GetItems(i)->GetEnabled()) i = -1;
  SetButtonHot(i);
}

// Once the pointer has left, no further MouseMove arrives to put out the hot button.
void TCustomButtonPanel::CMMouseLeave(TMessage& Message) {
  TCustomControl::CMMouseLeave(Message);
  SetButtonHot(-1);
}

void TCustomButtonPanel::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  const Integer i = ButtonAtPos(X, Y);
  if (i >= 0 && FButtons->GetItems(i)->GetEnabled()) SetButtonDown(i);
}

// A click counts only when the mouse is released over the button it went down on: pressing 5 and
// releasing over 6 only lets 5 go.
void TCustomButtonPanel::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TCustomControl::MouseUp(Button, Shift, X, Y);
  if (FButtonDown < 0) return;
  const Integer i = ButtonAtPos(X, Y);
  const Integer clicked = i == FButtonDown ? i : -1;
  // The pressed state ends before the click is reported, so the handler already finds the panel at
  // rest. The index was saved first because this call resets it.
  SetButtonDown(-1);
  if (clicked >= 0) ButtonClick(clicked);
}

void TCustomButtonPanel::WMSize(TWMSize& Message) {
  TCustomControl::WMSize(Message);
  ArrangeButtons();
}

void TCustomButtonPanel::WMGetDlgCode(TWMGetDlgCode& Message) {
  // The base class answers first, so that the result set below is the one that stands.
  TCustomControl::WMGetDlgCode(Message);
  // In the popup every key belongs to the calculator.
  if (FZivEduzAzod) Message.Result = DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTTAB;
}

void TCustomButtonPanel::Paint() {
  TCanvas* c = GetCanvas();
  if (!FZivEduzAzod) {
    c->GetPen()->SetColor(clBlack);
    c->GetPen()->SetWidth(1);
    // A clear brush makes Rectangle draw the outline alone, without filling the panel.
    c->GetBrush()->SetStyle(bsClear);
    const TRect r = GetClientRect();
    c->Rectangle(r);
  }
  DrawButtons(c, false);
  // The hot button last, so its glow lies over its neighbours.
  if (FButtonHot >= 0) DrawButton(FButtonHot, c);
}

// Without DrawHot the hot button is left out for the caller to draw last. When none is hot the
// index is -1 and no button is skipped.
void TCustomButtonPanel::DrawButtons(TCanvas* aCanvas, bool DrawHot) {
  for (Integer i = 0; i < FButtons->GetCount(); ++i)
    if (DrawHot || i != FButtonHot) DrawButton(i, aCanvas);
}

// Builds the face in layers, each over the one before: fill, shine, white line under the top edge,
// inner frame, outer frame, glow. A colour of clNone leaves out its layer, except that for ClrTo
// it means a plain fill in Clr. The glow is painted outside R, so callers must allow for that when
// they repaint.
void TCustomButtonPanel::DrawButtonBackground(TCanvas* Canvas, const TRect& R, TColor BrClr, TColor BrInClr,
                                              TColor Clr, TColor ClrTo, TColor GlowClr, TColor ShineClr) {
  using namespace ZuvGDIP;
  TGPGraphics g(Canvas->GetHandle());
  g.SetSmoothingMode(4);
  const float w = float(R.Width());
  // For a button with top 40 and height 33 the middle is 56; the upper part is 16 high and the
  // lower 73 - 56 - 1 = 16.
  const Integer mid = R.Top + R.Height() / 2;
  const Gdiplus::LinearGradientMode vertical = Gdiplus::LinearGradientModeVertical;
  // Lower half: the gradient; upper half: the plain colour under a shine.
  const float lowH = float(R.Bottom - mid - 1), upH = float(mid - R.Top);
  if (Clr != clNone) {
    // GDI+ cannot make a gradient brush from a rectangle without height, so very flat buttons skip
    // this part.
    if (lowH > 0) {
      const TGPRectF lr = MakeRect(float(R.Left), float(mid), w - 1, lowH);
      TGPLinearGradientBrush b(lr, Argb(Clr), Argb(ClrTo == clNone ? Clr : ClrTo), vertical);
      g.FillRectangle(&b, lr);
    }
    if (upH > 0) {
      TGPSolidBrush b(Argb(Clr));
      g.FillRectangle(&b, float(R.Left), float(R.Top), w - 1, upH);
    }
  }
  if (upH > 0 && ShineClr != clNone) {
    const TGPRectF ur = MakeRect(float(R.Left), float(R.Top), w - 1, upH);
    // The shine is translucent and fades downwards from alpha 160 to 90, letting the fill show
    // through.
    TGPLinearGradientBrush b(ur, Argb(ShineClr, 160), Argb(ShineClr, 90), vertical);
    g.FillRectangle(&b, ur);
  }
  {
    TGPPen p(Argb(clWhite));
    g.DrawLine(&p, float(R.Left), float(R.Top + 1), float(R.Right), float(R.Top + 1));
  }
  if (BrInClr != clNone) {
    TGPPen p(Argb(BrInClr));
    g.DrawLine(&p, float(R.Left + 1), float(R.Top + 2), float(R.Left + 1), float(R.Bottom - 2));
    g.DrawLine(&p, float(R.Left + 1), float(R.Bottom - 2), float(R.Right - 1), float(R.Bottom - 2));
    g.DrawLine(&p, float(R.Right - 1), float(R.Bottom - 2), float(R.Right - 1), float(R.Top + 1));
  }
  if (BrClr != clNone) {
    TGPPen p(Argb(BrClr));
    g.DrawRectangle(&p, float(R.Left), float(R.Top), w, float(R.Height() - 1));
  }
  if (GlowClr == clNone) return;
  {
    TGPPen p(Argb(GlowClr, 100));
    g.DrawRectangle(&p, float(R.Left), float(R.Top), w, float(R.Height() - 1));
  }
  // One strip of the glow: its edges, the direction of its gradient and the alpha at the
  // gradient's start and end.
  struct Region {
    Integer l, t, r, b;
    Gdiplus::LinearGradientMode mode;
    Byte from, to;
  };
  // Four sides, then four corners. The alpha is 130 next to the button and 0 at the outer end, so
  // strips on the left and top run from 0 to 130 and those on the right and bottom the other way.
  // The diagonal modes turn each corner's strong end towards the button.
  const Region regions[] = {
      {R.Left - 8, R.Top, R.Left, R.Bottom, Gdiplus::LinearGradientModeHorizontal, 0, 130},
      {R.Right - 1, R.Top, R.Right + 8, R.Bottom, Gdiplus::LinearGradientModeHorizontal, 130, 0},
      {R.Left, R.Top - 8, R.Right, R.Top, vertical, 0, 130},
      {R.Left, R.Bottom - 1, R.Right, R.Bottom + 7, vertical, 130, 0},
      {R.Left - 6, R.Bottom - 1, R.Left, R.Bottom + 5, Gdiplus::LinearGradientModeBackwardDiagonal, 130, 0},
      {R.Right, R.Bottom, R.Right + 5, R.Bottom + 5, Gdiplus::LinearGradientModeForwardDiagonal, 130, 0},
      {R.Left - 6, R.Top - 6, R.Left, R.Top, Gdiplus::LinearGradientModeForwardDiagonal, 0, 130},
      {R.Right, R.Top - 6, R.Right + 5, R.Top, Gdiplus::LinearGradientModeBackwardDiagonal, 0, 130},
  };
  for (const Region& rg : regions) {
    if (rg.r <= rg.l || rg.b <= rg.t) continue;
    const TGPRectF rr = MakeRect(float(rg.l), float(rg.t), float(rg.r - rg.l), float(rg.b - rg.t));
    TGPLinearGradientBrush b(rr, Argb(GlowClr, rg.from), Argb(GlowClr, rg.to), rg.mode);
    g.FillRectangle(&b, rr);
  }
}

// Draws face, picture and caption from the current state. The pressed colours are applied after
// the hot ones and so replace them; a button that is neither has no glow.
void TCustomButtonPanel::DrawButton(Integer Index, TCanvas* aCanvas) {
  if (!aCanvas || Index < 0 || Index >= FButtons->GetCount()) return;
  TCalcButtonItem* b = FButtons->GetItems(Index);
  const TRect R = b->GetRect();
  if (R.Left < 0 && R.Right < 0) return;
  const TButtonAppearance* a = FButtonAppearance.get();
  TColor border = a->GetBorderColor(), from = a->GetColor(), to = a->GetColorTo(), glow = clNone;
  if (Index == FButtonHot) {
    border = a->GetBorderColorHot();
    from = a->GetColorHot();
    to = a->GetColorHotTo();
    glow = a->GetGlowColorHot();
  }
  if (Index == FButtonDown) {
    border = a->GetBorderColorDown();
    from = a->GetColorDown();
    to = a->GetColorDownTo();
    glow = a->GetGlowColorDown();
  }
  DrawButtonBackground(aCanvas, R, border, 0xE7E0C7, from, to, glow, a->GetShineColor());

  TGraphic* own = b->GetImage()->GetGraphic();
  const bool hasOwn = own && !own->Empty();
  const TSize pic = PictureSize(b);
  const bool hasPicture = pic.cx > 0 || pic.cy > 0;
  TRect T(R.Left + FButtonOffSetX, R.Top + FButtonOffSetY, R.Right - FButtonOffSetX, R.Bottom - FButtonOffSetY);
  TRect P = T;
  aCanvas->GetFont()->Assign(a->GetFont());
  aCanvas->GetFont()->SetColor(b->GetSpecial() ? a->GetSpecialTextColor() : a->GetTextColor());
  aCanvas->GetBrush()->SetStyle(bsClear);
  const UnicodeString caption = b->GetCaption();
  // Beside a picture the caption starts at the left, next to it; alone it is centred. The stacked
  // layouts centre it in both cases.
  const UINT align = hasPicture ? DT_LEFT : DT_CENTER;
  auto drawCaption = [&](TRect r, UINT h) {
    if (caption.empty()) return;
    HDC dc = aCanvas->GetHandle();
    // Transparent mode keeps the glossy face visible behind the letters.
    SetBkMode(dc, TRANSPARENT);
    DrawTextW(dc, caption.c_str(), Integer(caption.size()), r.ptr(), DT_SINGLELINE | DT_VCENTER | h);
  };
  auto captionSize = [&]() {
    RECT r{0, 0, 1000, 500};
    if (!caption.empty())
      DrawTextW(aCanvas->GetHandle(), caption.c_str(), Integer(caption.size()), &r, DT_CALCRECT | DT_SINGLELINE);
    return TSize{r.right - r.left, caption.empty() ? 0 : r.bottom - r.top};
  };
  auto drawPicture = [&](Integer x, Integer y) {
    if (!hasPicture) return;
    // Without a picture of its own, a button has a size here only if PictureSize took it from the
    // image list, so FImages is set in the other branch.
    if (hasOwn)
      aCanvas->Draw(x, y, own);
    else
      FImages->Draw(aCanvas, x, y, b->GetImageIndex(), b->GetEnabled());
  };
  const Integer vCentre = P.Top + (P.Height() - Integer(pic.cy)) / 2;
  switch (FButtonLayout) {
    case ilCaptionLeft: {
      if (!caption.empty()) {
        // Keeps the picture's width free at the right; without a picture this is 0 and changes
        // nothing.
        T.Right -= pic.cx;
        drawCaption(T, align);
        // The picture follows the measured text, not the right edge: with the text starting at 12
        // and 30 wide it is drawn at 42, plus the caption gap.
        P.Left = T.Left + captionSize().cx + FCaptionGap;
      }
      drawPicture(P.Left, vCentre);
      break;
    }
    case ilCaptionRight:
      drawPicture(P.Left, vCentre);
      if (hasPicture) T.Left = P.Left + pic.cx + FCaptionGap;
      drawCaption(T, align);
      break;
    case ilCaptionTop:
      if (!caption.empty()) {
        T.Bottom -= pic.cy;
        drawCaption(T, DT_CENTER);
        P.Top = T.Top + captionSize().cy + FCaptionGap;
      } else {
        // With no caption above it, the picture is centred in the height instead.
        P.Top += (P.Height() - Integer(pic.cy)) / 2;
      }
      drawPicture(P.Left, P.Top);
      break;
    case ilCaptionBottom:
      if (caption.empty()) P.Top += (P.Height() - Integer(pic.cy)) / 2;
      drawPicture(P.Left, P.Top);
      T.Top = P.Top + pic.cy + FCaptionGap;
      drawCaption(T, DT_CENTER);
      break;
  }
}

// ---- Streaming --------------------------------------------------------------------------------

void TButtonAppearance::DeclareProperties(TPropertyList& P) {
  TPersistent::DeclareProperties(P);
  using A = TButtonAppearance;
  P.AddColor(L"BorderColor", &A::GetBorderColor, &A::SetBorderColor).SetDefault(clBlack);
  P.AddColor(L"BorderColorHot", &A::GetBorderColorHot, &A::SetBorderColorHot).SetDefault(clBlack);
  P.AddColor(L"BorderColorDown", &A::GetBorderColorDown, &A::SetBorderColorDown).SetDefault(clBlack);
  P.AddColor(L"Color", &A::GetColor, &A::SetColor).SetDefault(0x9A915F);
  P.AddColor(L"ColorTo", &A::GetColorTo, &A::SetColorTo).SetDefault(0xB0A170);
  P.AddColor(L"ColorDown", &A::GetColorDown, &A::SetColorDown).SetDefault(0x4B2F08);
  P.AddColor(L"ColorDownTo", &A::GetColorDownTo, &A::SetColorDownTo).SetDefault(0xADB514);
  P.AddColor(L"ColorHot", &A::GetColorHot, &A::SetColorHot).SetDefault(0x9F6F1C);
  P.AddColor(L"ColorHotTo", &A::GetColorHotTo, &A::SetColorHotTo).SetDefault(0xD5C244);
  P.AddColor(L"GlowColorHot", &A::GetGlowColorHot, &A::SetGlowColorHot).SetDefault(0xD5C244);
  P.AddColor(L"GlowColorDown", &A::GetGlowColorDown, &A::SetGlowColorDown).SetDefault(0xD5C244);
  P.AddColor(L"ShineColor", &A::GetShineColor, &A::SetShineColor).SetDefault(clWhite);
  P.Add(L"Font", &A::GetFont);
  P.AddColor(L"TextColor", &A::GetTextColor, &A::SetTextColor).SetDefault(clBlack);
  P.AddColor(L"SpecialTextColor", &A::GetSpecialTextColor, &A::SetSpecialTextColor).SetDefault(clMaroon);
}
