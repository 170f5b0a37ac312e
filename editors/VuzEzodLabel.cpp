/*
 * Creates a caption label on demand and keeps its font, place and state in step with the control
 * it belongs to. The setters and follow hooks store or read a property and mostly end in Update(),
 * which builds the label's font and then calls UpdatePos(), where Place() turns the control's
 * bounds into a position. Nothing is laid out until the label has a parent, nor placed by Update()
 * until that parent has a window. Label and attachment point at each other, and whichever is
 * destroyed first clears the other's pointer.
 */
#include "editors/VuzEzodLabel.h"

using namespace VuzEzod;

// ---- TVuzEzodLabel -------------------------------------------------------------

TVuzEzodLabel::TVuzEzodLabel(TComponent* AOwner) : TLabel(AOwner) {}

TVuzEzodLabel::~TVuzEzodLabel() {
  if (FAttachment) FAttachment->FLabel = nullptr;
}

void TVuzEzodLabel::CMEnabledChanged(TMessage& Message) {
  // A disabled state does not reach TLabel. The return is needed because the nested call made by
  // SetEnabled(true) has already done the inherited work.
  if (FAlwaysEnable && !GetEnabled()) {
    SetEnabled(true);  // comes back here once more, enabled
    return;
  }
  TLabel::CMEnabledChanged(Message);
}

// ---- TLabelAttachment ----------------------------------------------------------

TLabelAttachment::TLabelAttachment(TWinControl* Control) : FControl(Control), FFont(std::make_unique<TFont>()) {
  FFont->OnChange = [this](TObject* Sender) { FontChange(Sender); };
  FRecordedFontHeight = FFont->GetHeight();
}

TLabelAttachment::~TLabelAttachment() {
  if (FLabel) {
    // Both links are cut before the delete, so the label's destructor finds no attachment to write
    // back to.
    TVuzEzodLabel* l = FLabel;
    FLabel = nullptr;
    l->FAttachment = nullptr;
    delete l;
  }
}

UnicodeString TLabelAttachment::GetCaption() const { return FLabel ? FLabel->GetCaption() : UnicodeString(); }

void TLabelAttachment::SetCaption(const UnicodeString& Value) {
  if (!FLabel) FLabel = CreateLabel();
  FLabel->SetCaption(Value);
  Update();
}

TVuzEzodLabel* TLabelAttachment::CreateLabel() {
  auto* l = new TVuzEzodLabel(FControl);
  l->FAttachment = this;
  l->SetParent(FControl->GetParent());
  l->SetFocusControl(FControl);
  l->GetFont()->Assign(FFont.get());
  l->OnClick = [this](TObject*) {
    if (OnClick) OnClick(FControl);
  };
  l->OnDblClick = [this](TObject*) {
    if (OnDblClick) OnDblClick(FControl);
  };
  // Set after the font, because in the VCL changing a control's font turns its ParentFont off.
  l->SetParentFont(FControl->GetParentFont());
  return l;
}

void TLabelAttachment::SetPositionIndex(Integer Value) {
  FPosition = Value;
  if (FLabel) Update();
}

void TLabelAttachment::SetMargin(Integer Value) {
  FMargin = Value;
  if (FLabel) Update();
}

void TLabelAttachment::SetTransparent(bool Value) {
  FTransparent = Value;
  if (FLabel) Update();
}

void TLabelAttachment::SetAlwaysEnabled(bool Value) {
  FAlwaysEnabled = Value;
  if (!FLabel) return;
  if (Value) FLabel->SetEnabled(true);
  FLabel->SetAlwaysEnable(Value);
  FLabel->Invalidate();
}

void TLabelAttachment::SetFont(TFont* Value) {
  if (!FControl->GetParentFont()) FFont->Assign(Value);
  if (FLabel) Update();
}

void TLabelAttachment::ScaleFontHeight(Integer Height) {
  // SetHeight() fires FontChange(), which skips recording while this flag is set: a recorded
  // height of -11 stays -11 when the font is scaled to -16. The scope guard resets the flag even
  // if an exception passes through.
  FFontUpdating = true;
  auto done = ScopeExit([&] { FFontUpdating = false; });
  FFont->SetHeight(Height);
}

void TLabelAttachment::FontChange(TObject*) {
  if (FLabel) Update();
  // While the form is loading, the stored ParentFont must not be overwritten by the font being
  // read in.
  if (FControl->IsDesigning() && !FControl->IsLoading()) FControl->SetParentFont(false);
  if (!FFontUpdating) FRecordedFontHeight = FFont->GetHeight();
  if (OnFontChanged) OnFontChanged();
}

bool TLabelAttachment::ControlHasSingleBorder() const {
  if (auto* e = dynamic_cast<TCustomEdit*>(FControl)) return e->GetBorderStyle() == bsSingle;
  if (FControl->HandleAllocated()) {
    HWND h = FControl->Handle();
    return (GetWindowLongW(h, GWL_STYLE) & WS_BORDER) || (GetWindowLongW(h, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
  }
  return false;
}

void TLabelAttachment::Update() {
  if (!FLabel || !FLabel->GetParent()) return;
  FLabel->SetTransparent(FTransparent);
  bool controlFont = UseControlFont ? UseControlFont() : FParentFnt;
  // The font is put together in a temporary. Setting bold on FFont itself would fire FontChange(),
  // which calls Update() again, and would lose the font's own style.
  TFont f;
  f.Assign(controlFont ? FControl->GetFont() : FFont.get());
  std::optional<bool> bold = Bold ? Bold() : std::nullopt;
  if (bold) {
    TFontStyles s = f.GetStyle();
    if (*bold)
      s.Include(fsBold);
    else
      s.Exclude(fsBold);
    f.SetStyle(s);
  }
  FLabel->GetFont()->Assign(&f);
  if (FLabel->GetParent()->HandleAllocated()) UpdatePos();
}

Integer TLabelAttachment::MeasureCaption() const {
  if (!FLabel || !FLabel->GetParent() || !FLabel->GetParent()->HandleAllocated()) return 0;
  TCanvas* c = FLabel->GetCanvas();
  c->GetFont()->Assign(FLabel->GetFont());
  RECT r{0, 0, 1000, 255};
  UnicodeString s = FLabel->GetCaption();
  DrawTextW(c->GetHandle(), s.c_str(), Integer(s.size()), &r, DT_CALCRECT | DT_HIDEPREFIX);
  return r.right - r.left;
}

TPoint TLabelAttachment::Place(Integer Position, const TRect& R, Integer CaptionWidth, const TPoint& LabelSize,
                               Integer Margin, Integer CenterBorder) {
  const Integer L = R.Left, T = R.Top, W = R.Width(), H = R.Height();
  const Integer w = CaptionWidth, lw = LabelSize.X, lh = LabelSize.Y, m = Margin;
  // Centres the label on the control's height less the border: T = 10, H = 21, border 2 and a
  // label 13 high give 10 + 6 / 2 = 13. A label taller than the control sticks out above and
  // below: height 31 with border 0 gives 10 - 10 / 2 = 5.
  const Integer centred = H > lh ? T + (H - CenterBorder - lh) / 2 : T - (lh - H + CenterBorder) / 2;
  const Integer below = T + H + m, above = T - lh - m, bottom = T + H - lh;
  switch (Position) {
    case lpLeftTop: return TPoint(L - w - m, T);
    case lpLeftCenter: return TPoint(L - w - m, centred);
    case lpLeftBottom: return TPoint(L - w - m, bottom);
    case lpTopLeft: return TPoint(L, above);
    case lpBottomLeft: return TPoint(L, below);
    case lpLeftTopLeft: return TPoint(L - m, T);
    case lpLeftCenterLeft: return TPoint(L - m, centred);
    case lpLeftBottomLeft: return TPoint(L - m, bottom);
    case lpTopCenter: return TPoint(L + (W - lw) / 2, above);
    case lpBottomCenter: return TPoint(L + (W - lw) / 2, below);
    case lpRightTop: return TPoint(L + W + m, T);
    case lpRightCenter: return TPoint(L + W + m, centred);
    case lpRighBottom: return TPoint(L + W + m, bottom);
    case lpTopRight: return TPoint(L + W - lw, above);
    case lpBottomRight: return TPoint(L + W - lw, below);
    default: return TPoint(L - w - m, T);
  }
}

void TLabelAttachment::UpdatePos() {
  if (!FLabel) return;
  Integer a = CenterBorder ? CenterBorder() : (ControlHasSingleBorder() ? 2 : 0);
  // The measured caption width is passed besides the label's size, so the left positions keep the
  // margin to the text even if the label's own width differs.
  TPoint p = Place(FPosition, FControl->GetBoundsRect(), MeasureCaption(),
                   TPoint(FLabel->GetWidth(), FLabel->GetHeight()), FMargin, a);
  FLabel->SetBounds(p.X, p.Y, FLabel->GetWidth(), FLabel->GetHeight());
  FLabel->SetVisible(FControl->GetVisible());
}

void TLabelAttachment::ParentChanged() {
  if (!FLabel) return;
  FLabel->SetParent(FControl->GetParent());
  Update();
}

void TLabelAttachment::AdjustBounds(Integer& ALeft, Integer& ATop, Integer& AWidth, Integer& AHeight) {
  (void)AHeight;
  if (!FLabel) return;
  const TAlign al = FControl->GetAlign();
  const Integer lw = FLabel->GetWidth(), lh = FLabel->GetHeight();
  const bool vertical = al == alTop || al == alBottom || al == alClient;
  switch (FPosition) {
    case lpLeftTop:
    case lpLeftCenter:
    case lpLeftBottom:
      if (vertical) {
        // The aligned control gives up the room its label needs: left 0 and width 200 with a label
        // 40 wide and margin 4 become left 44 and width 156.
        ALeft += lw + FMargin;
        AWidth -= lw + FMargin;
      }
      break;
    case lpRightTop:
    case lpRightCenter:
    case lpRighBottom:
      if (vertical) AWidth -= lw + FMargin;
      break;
    case lpTopLeft:
    case lpTopCenter:
    case lpTopRight:
      if (al == alTop || al == alLeft || al == alRight || al == alClient) ATop += lh;
      break;
    default: break;
  }
}

void TLabelAttachment::BoundsChanged() {
  if (FLabel && FLabel->GetParent()) Update();
}

void TLabelAttachment::EnabledChanged() {
  if (FLabel && !FAlwaysEnabled) FLabel->SetEnabled(FControl->GetEnabled());
}

void TLabelAttachment::VisibleChanged() {
  if (FLabel) FLabel->SetVisible(FControl->GetVisible());
}

void TLabelAttachment::Loaded() {
  // Taken before Update(), which falls back on FParentFnt to choose the font when UseControlFont
  // is not set.
  FParentFnt = FControl->GetParentFont();
  FRecordedFontHeight = FFont->GetHeight();
  if (!FLabel) return;
  if (!FAlwaysEnabled) {
    FLabel->SetEnabled(FControl->GetEnabled());
    FLabel->SetAlwaysEnable(false);
  }
  Update();
}
