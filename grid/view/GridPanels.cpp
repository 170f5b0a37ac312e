// The floating footer and search panels on the grid, the header drag
// button, the hover-button form and the metro scrollers.
#include "grid/view/GridPanels.h"

#include <cmath>

#include "grid/model/GridOptions.h"
#include "grid/model/GridSettings.h"
#include "grid/model/ZevIror.h"
#include "grid/view/FooterPanel.h"
#include "grid/view/SearchPanel.h"
#include "grid/view/ZuvCheckBox.h"
#include "render/RazHTMLE.h"

// ---- the grid's panels and auxiliary controls ---------------------------------------

TFooterPanel* TZorOdudazEviv::CreateFooter() { return new TFooterPanel(this); }

// Makes both panels with the grid as owner but gives them no parent yet; ParentPanels does that
// later. The height of 0 keeps them from taking room until then. The search handlers capture the
// grid and only pass the event on to its methods.
void TZorOdudazEviv::CreatePanels() {
  FFooterPanel = CreateFooter();
  FFooterPanel->SetAlign(alBottom);
  FFooterPanel->SetHeight(0);
  FFooterPanel->SetBorderWidth(0);
  FSearchPanel = new TSearchPanel(this);
  FSearchPanel->SetDoubleBuffered(true);
  FSearchPanel->SetHeight(0);
  FSearchPanel->SetBorderWidth(0);
  FSearchPanel->OnEditChange = [this](TObject* s) { SearchEditChange(s); };
  FSearchPanel->OnBackwardClick = [this](TObject* s) { SearchBackward(s); };
  FSearchPanel->OnForwardClick = [this](TObject* s) { SearchForward(s); };
  FSearchPanel->OnExitClick = [this](TObject* s) { SearchExit(s); };
  FSearchPanel->OnHighlightClick = [this](TObject* s) { SearchHighLight(s); };
  FSearchPanel->OnMatchCaseClick = [this](TObject* s) { SearchMatchCase(s); };
}

// Second half of CreatePanels: it puts the panels into the grid and takes their visibility from
// the option objects. Either panel may be null and is then skipped.
void TZorOdudazEviv::ParentPanels() {
  if (FFooterPanel) {
    FFooterPanel->SetParent(this);
    FFooterPanel->SetVisible(FFloatingFooter->GetVisible());
  }
  if (FSearchPanel) {
    FSearchPanel->SetParent(this);
    FSearchPanel->SetVisible(FSearchFooter->GetVisible());
    // A hidden search panel also gets height 0, so the height follows the same option as the
    // visibility.
    FSearchPanel->SetHeight(FSearchFooter->GetVisible() ? 32 : 0);
    UpdateSearchPanel();
  }
}

// Both windows are owned by the grid. The drag button starts hidden and disabled and needs its
// Grid pointer for painting the header background.
void TZorOdudazEviv::CreateAuxControls() {
  auto* move = new THeaderDragButton(this);
  move->Grid = this;
  move->SetVisible(false);
  move->SetEnabled(false);
  MoveButton = move;
  FButtonForm = new TNoActiveForm(this);
  FButtonForm->Enabled = true;
  FButtonForm->SetBorderStyle(bsNone);
  FButtonForm->SetWidth(200);
  FButtonForm->SetHeight(22);
  FButtonForm->OnMouseLeave = [this](TObject* s) { ButtonFormMouseLeave(s); };
}

// Makes only the scrollers that do not exist yet, so a repeated call changes nothing. Each gets
// the grid as owner and as parent, and needs both: Grid() looks at the parent, the destructor at
// the owner.
void TZorOdudazEviv::CreateMetroScrollers() {
  auto make = [this](TScrollDirection d) {
    auto* s = new TScrollControl(this);
    s->Direction = d;
    s->SetParent(this);
    s->SetDoubleBuffered(true);
    if (d == sdVertical) {
      // Two pixels wider than the default ScrollWidth of 4, so a strip beside the thumb keeps
      // showing the grid.
      s->SetWidth(6);
      s->SetAlign(alRight);
    } else {
      s->SetHeight(6);
      s->SetAlign(alBottom);
    }
    s->SetVisible(true);
    return s;
  };
  if (!FVScroller) FVScroller = make(sdVertical);
  if (!FHScroller) FHScroller = make(sdHorizontal);
}

// Either pointer may be null, since deleting null does nothing. Afterwards CreateMetroScrollers
// can make new ones.
void TZorOdudazEviv::DestroyMetroScrollers() {
  delete FVScroller;
  FVScroller = nullptr;
  delete FHScroller;
  FHScroller = nullptr;
}

// ---- the form that never takes the activation --------------------------------------------

void TNoActiveForm::CreateParams(TCreateParams& Params) {
  TForm::CreateParams(Params);
  // Assigned, not added, so the style bits the base class chose for a normal form are dropped.
  // Enabled is read here only, so a change takes effect when the window is next created.
  Params.Style = WS_POPUP;
  if (!Enabled) Params.Style |= WS_BORDER | WS_DISABLED;
  // No task bar button for a strip of buttons over a grid.
  Params.ExStyle |= WS_EX_TOOLWINDOW;
  // Windows may save the screen pixels the popup covers and put them back when it goes, without
  // repainting what lies below.
  Params.WindowClass.style |= CS_SAVEBITS;
}

void TNoActiveForm::WndProc(TMessage& Message) {
  // The base class runs first and the result is replaced afterwards; the other way round it could
  // overwrite the answer. MA_NOACTIVATE still delivers the click, so the buttons work while the
  // focus stays where it was.
  TForm::WndProc(Message);
  if (Message.Msg == WM_ACTIVATE)
    Message.Result = 1;
  else if (Message.Msg == WM_MOUSEACTIVATE)
    Message.Result = MA_NOACTIVATE;
}

// ---- the metro scroller ---------------------------------------------------------------

TScrollControl::TScrollControl(TComponent* AOwner) : TCustomControl(AOwner) {}

// The grid that owns a scroller forgets it when it goes.
TScrollControl::~TScrollControl() {
  // Clears the grid's pointer so that it cannot be used or deleted a second time when a scroller
  // is destroyed by other means than DestroyMetroScrollers.
  if (auto* g = dynamic_cast<TZorOdudazEviv*>(GetOwner())) {
    if (g->FVScroller == this) g->FVScroller = nullptr;
    if (g->FHScroller == this) g->FHScroller = nullptr;
  }
}

TZorOdudazEviv* TScrollControl::Grid() { return dynamic_cast<TZorOdudazEviv*>(GetParent()); }

void TScrollControl::SetColor(TColor Value) {
  if (FThumbColor == Value) return;
  FThumbColor = Value;
  Invalidate();
}

// Like the other helpers that read the grid, this needs a parent that is a grid; Paint and the
// mouse handlers check Grid() before they get here.
Integer TScrollControl::First() {
  TZorOdudazEviv* g = Grid();
  return Direction == sdVertical ? g->GetTopRowEx() : g->GetLeftCol();
}

// Passes the value on without limiting it; the mouse handlers clamp it first.
void TScrollControl::SetFirst(Integer Value) {
  TZorOdudazEviv* g = Grid();
  if (Direction == sdVertical)
    g->SetTopRowEx(Value);
  else
    g->SetLeftCol(Value);
}

Integer TScrollControl::FixedCount() {
  TZorOdudazEviv* g = Grid();
  return Direction == sdVertical ? g->GetFixedRowsEx() : g->GetFixedColsEx();
}

Integer TScrollControl::Count() {
  TZorOdudazEviv* g = Grid();
  return Direction == sdVertical ? g->GetRowCountEx() : g->GetColCountEx();
}

Integer TScrollControl::VisibleCount() {
  TZorOdudazEviv* g = Grid();
  return Direction == sdVertical ? g->GetVisibleRowCount() : g->GetVisibleColCount();
}

// Example: height 300, one fixed row of 20, no footers, 101 rows, 10 in view, first row 26. The
// track is 280, p is 25 / 100, so the thumb starts at 20 + 70 = 90; its length is 280 * 10 / 101,
// rounded to 28.
void TScrollControl::ThumbExtent(Integer& Start, Integer& Length) {
  TZorOdudazEviv* g = Grid();
  const bool vert = Direction == sdVertical;
  const Integer extent = vert ? GetHeight() : GetWidth();
  Integer fixedSize = 0, endSize = 0;
  for (Integer i = 0; i < FixedCount(); ++i) fixedSize += vert ? g->GetRowHeights(i) : g->GetColWidths(i);
  if (vert) {
    // Footers are the last rows of the grid, so they are counted back from the end; right fixed
    // columns likewise.
    for (Integer i = 0; i < g->GetFixedFooters(); ++i) endSize += g->GetRowHeights(Count() - 1 - i);
  } else {
    for (Integer i = 0; i < g->GetFixedRightCols(); ++i) endSize += g->GetColWidths(Count() - 1 - i);
  }
  const double track = extent - fixedSize - endSize;
  // The lower limit of 1 avoids a division by zero when every line is fixed.
  const double p = double(First() - FixedCount()) / std::max(1, Count() - FixedCount());
  const double s = double(VisibleCount()) / std::max(1, Count());
  Start = fixedSize + Integer(std::nearbyint(track * p));
  // At least 20 pixels, so the thumb can still be grabbed in a long grid: 10 of 1000 rows on a
  // track of 280 would give 3.
  Length = std::max(20, Integer(std::nearbyint(track * s)));
  if (Start + Length > extent) Start = extent - Length;
}

// Reports the background as erased, because Paint fills it with the parent's image; erasing first
// would flicker.
void TScrollControl::WMEraseBkgnd(TWMEraseBkgnd& Message) { Message.Result = 1; }

void TScrollControl::Paint() {
  TZorOdudazEviv* g = Grid();
  if (!g) return;
  TCanvas* cv = GetCanvas();
  // The grid shows through everywhere but on the thumb.
  TZuvCheckBox::DrawParentImage(this, cv);
  // With all scrollable lines in view there is no thumb, and the parent's image drawn above is all
  // that shows.
  if (Count() - FixedCount() <= VisibleCount()) return;
  Integer start = 0, length = 0;
  ThumbExtent(start, length);
  cv->GetBrush()->SetStyle(bsSolid);
  cv->GetBrush()->SetColor(FThumbColor);
  cv->FillRect(Direction == sdVertical ? TRect(0, start, ScrollWidth, start + length)
                                       : TRect(start, 0, start + length, ScrollWidth));
}

// A press before or after the thumb moves by one page, a press on it starts a drag.
void TScrollControl::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (!Grid()) return;
  Integer start = 0, length = 0;
  ThumbExtent(start, length);
  const Integer pos = Direction == sdVertical ? Y : X;
  if (pos < start) {
    SetFirst(std::max(FixedCount(), First() - VisibleCount()));
  } else if (pos >= start + length) {
    // The last page starts at Count() - VisibleCount(): with 101 rows and 10 in view, paging
    // forward stops at 91.
    SetFirst(std::min(First() + VisibleCount(), Count() - VisibleCount()));
  } else {
    FDragging = true;
    // MouseMove works from this starting point and line, not from the previous move, so rounding
    // errors do not add up.
    FDragPos = pos;
    FDragFirst = First();
  }
  Invalidate();
}

void TScrollControl::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  TCustomControl::MouseMove(Shift, X, Y);
  TZorOdudazEviv* g = Grid();
  if (!FDragging || !g) return;
  const bool vert = Direction == sdVertical;
  // A scroller no longer than the first line gives no ratio to drag by.
  const Integer span = vert ? GetHeight() - g->GetRowHeights(0) : GetWidth() - g->GetColWidths(0);
  if (span <= 0) return;
  const Integer moved = (vert ? Y : X) - FDragPos;
  // With a span of 280 and 101 rows, a move of 28 pixels gives 10.1, rounded to 10 lines, so a
  // drag begun at row 26 goes to 36.
  const Integer r = Integer(std::nearbyint(double(moved) / span * Count()));
  // The lower limit is applied last and wins when fewer lines exist than fit, where the upper one
  // would be negative.
  SetFirst(std::max(FixedCount(), std::min(r + FDragFirst, Count() - VisibleCount())));
  Invalidate();
}

void TScrollControl::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TCustomControl::MouseUp(Button, Shift, X, Y);
  FDragging = false;
}

// ---- the header drag image ---------------------------------------------------------------

THeaderDragButton::THeaderDragButton(TComponent* AOwner) : TCustomControl(AOwner) {
  FColor = clBtnFace;
  FParentColor = false;
}

void THeaderDragButton::CreateParams(TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  // A popup without a parent window is placed in screen coordinates and is not clipped to the
  // grid, so it can follow the mouse beyond its edge.
  Params.Style = WS_POPUP | WS_BORDER;
  Params.ExStyle |= WS_EX_TOOLWINDOW;
  Params.WindowClass.style |= CS_SAVEBITS;
  Params.WndParent = nullptr;
}

void THeaderDragButton::Paint() {
  TCanvas* cv = GetCanvas();
  const TRect r = GetClientRect();
  // Cell (0, 0) painted in the fixed state serves as background for the caption; without a grid
  // only the caption is drawn.
  if (Grid) Grid->PaintCellExt(cv, 0, 0, r, TGridDrawState{gdFixed});
  SetBkMode(cv->GetHandle(), TRANSPARENT);
  cv->GetBrush()->SetStyle(bsClear);
  const UnicodeString caption = GetCaption();
  // A closing tag is what marks the caption as HTML: "<b>Name</b>" goes to the renderer, while
  // "a<br>b" is drawn as plain text.
  if (caption.find(L"</") != UnicodeString::npos) {
    UnicodeString anchor, stripped, focusAnchor, anchorHint, cid, cvalue, ctype;
    int xs = 0, ys = 0, links = 0, mouseLink = 0;
    TRect hover, control;
    const TRect tr(r.Left + 2, r.Top + 2, r.Right, r.Bottom);
    RazHTMLE::HTMLDrawEx(cv, caption, tr, Grid ? Grid->GridImages : nullptr, 0, 0, -1, -1, 2, false, false, false,
                         false, false, false, false, false, L"", 1.0, 0xFF0000, clNone, clNone, 0x808080, anchor,
                         stripped, focusAnchor, anchorHint, xs, ys, links, mouseLink, hover, control, cid, cvalue,
                         ctype, nullptr, nullptr, GetHandle(), GetBiDiMode());
  } else {
    RECT tr = r;
    DrawTextW(cv->GetHandle(), caption.c_str(), Integer(caption.size()), &tr,
              DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_END_ELLIPSIS);
  }
  // Undoes the clear style set for the text, so that later fills with this canvas's brush paint
  // again.
  cv->GetBrush()->SetStyle(bsSolid);
}
