// The search bar: its edit, buttons, match-case box and result label, their
// initial layout and painting, and the grid applying its search footer
// settings to it.
#include "grid/view/SearchPanel.h"

#include <map>
#include <memory>

#include "grid/model/GridOptions.h"
#include "grid/model/GridSettings.h"
#include "grid/model/ZevIror.h"
#include "grid/view/ZevIrorButton.h"
#include "grid/view/ZuvCheckBox.h"
#include "render/ZivEduzAzodGradient.h"
#include "vcl/SysUtils.h"

// ---- pictures ---------------------------------------------------------------------

namespace {

// Runs a search bar in stages: the panel's constructor creates the child controls and forwards
// their clicks to the panel's own events, and CreateWnd later gives them bounds, pictures and
// captions. Enter in the edit raises the same event as the forward button, and Ctrl+Enter the same
// as the backward button. TZorOdudazEviv::SearchChanged copies the footer settings into the panel
// and closes the gaps left by hidden controls. Grid and panel point at each other, so the panel's
// destructor clears the grid's pointer. Pictures come from a cache keyed by name.
constexpr TColor kTransparent = 0xFF00FF;

// Name must not be empty, since its last character is read. A trailing D selects the greyed
// colours for the arrows and the highlight picture, but for ZOGCLOSED it is the pressed form,
// which the first branch colours itself. An unknown name draws nothing and leaves the background
// as it was.
void DrawGlyph(TCanvas* c, const UnicodeString& Name) {
  const bool disabled = Name.back() == L'D' && Name != L"ZOGARDOWN";
  auto pen = [&](TColor col, Integer w) {
    c->GetPen()->SetColor(col);
    c->GetPen()->SetWidth(w);
    c->GetBrush()->SetColor(col);
  };
  // rfind with position 0 can only match at the start, so this is a prefix test: ZOGCLOSE,
  // ZOGCLOSEH and ZOGCLOSED all land here and differ only in colour.
  if (Name.rfind(L"ZOGCLOSE", 0) == 0) {
    const TColor col = Name == L"ZOGCLOSEH" ? TColor(0x0000C0) : Name == L"ZOGCLOSED" ? TColor(0x000080) : 0x606060;
    pen(col, 2);
    c->MoveTo(3, 3);
    c->LineTo(11, 11);
    c->MoveTo(10, 3);
    c->LineTo(2, 11);
  } else if (Name.rfind(L"ZOGAR", 0) == 0) {
    pen(disabled ? TColor(0xA0A0A0) : TColor(0x804000), 1);
    const bool down = Name.rfind(L"ZOGARDOWN", 0) == 0;
    if (down)
      c->Polygon({TPoint(3, 5), TPoint(12, 5), TPoint(7, 11)});
    else
      c->Polygon({TPoint(3, 10), TPoint(12, 10), TPoint(7, 4)});
  } else if (Name.rfind(L"ZOGHI", 0) == 0) {
    pen(disabled ? TColor(0xA0A0A0) : TColor(0x00E0FF), 1);
    c->Rectangle(2, 4, 14, 12);
    pen(disabled ? TColor(0x808080) : TColor(0x000000), 1);
    // The style is cleared after pen has set the brush colour, so this second rectangle adds just
    // its outline and keeps the fill drawn before it.
    c->GetBrush()->SetStyle(bsClear);
    c->Rectangle(2, 4, 14, 12);
  }
}

}  // namespace

// The cache owns the bitmap, so callers must not free it. The slot is a reference into the map,
// which lets both the resource path and the drawn path fill it in place; a later call with the
// same name returns the same object.
TBitmap* SearchPanelGlyphs::Glyph(const UnicodeString& Name) {
  static std::map<UnicodeString, std::unique_ptr<TBitmap>> cache;
  auto& slot = cache[Name];
  if (slot) return slot.get();
  slot = std::make_unique<TBitmap>();
  HINSTANCE module = GetModuleHandleW(nullptr);
  // The type of RT_BITMAP follows the UNICODE setting, so it is cast to suit the wide function.
  if (FindResourceW(module, Name.c_str(), reinterpret_cast<LPCWSTR>(RT_BITMAP))) {
    slot->LoadFromResourceName(module, Name);
    return slot.get();
  }
  // The close picture matches the 14 by 14 bounds CreateWnd gives the exit button; the others fit
  // inside buttons 23 pixels high.
  const Integer size = Name.rfind(L"ZOGCLOSE", 0) == 0 ? 14 : 16;
  slot->SetPixelFormat(pf24bit);
  slot->SetSize(size, size);
  TCanvas* c = slot->GetCanvas();
  // The whole area is filled first because DrawGlyph paints only the shape itself.
  c->GetBrush()->SetColor(kTransparent);
  c->FillRect(TRect(0, 0, size, size));
  DrawGlyph(c, Name);
  return slot.get();
}

// ---- the edit -------------------------------------------------------------------------

void TRetEdit::CreateParams(TCreateParams& Params) {
  TEdit::CreateParams(Params);
  // Added after the base call, which fills in the style this extends.
  Params.Style |= ES_MULTILINE;
}

// Enter is used up here even when no handler is assigned: Key becomes 0 and the base class does
// not see it. Ctrl+Enter without a handler does nothing and does not fall back to OnReturn.
void TRetEdit::KeyDown(Word& Key, TShiftState Shift) {
  if (Key == VK_RETURN) {
    const bool ctrl = Shift.Contains(ssCtrl);
    Key = 0;
    if (ctrl) {
      if (OnCtrlReturn) OnCtrlReturn(this);
    } else if (OnReturn) {
      OnReturn(this);
    }
    return;
  }
  TEdit::KeyDown(Key, Shift);
}

// Enter also arrives as a character, which a multi-line edit would insert as a line break. Both
// line-break characters are therefore kept from the base class. OnKeyPress still hears of them,
// but changing its key has no effect because it works on a local copy.
void TRetEdit::WMChar(TWMChar& Message) {
  const wchar_t ch = Message.CharCode();
  if (ch == L'\n' || ch == L'\r') {
    wchar_t key = ch;
    if (OnKeyPress) OnKeyPress(this, key);
    Message.Result = 0;
    return;
  }
  TEdit::WMChar(Message);
}

// Enter belongs to the edit, whatever default button the form has.
void TRetEdit::CMWantSpecialKey(TWMKey& Message) {
  if (Message.CharCode() == VK_RETURN)
    Message.Result = 1;
  else
    TEdit::CMWantSpecialKey(Message);
}

// ---- the panel --------------------------------------------------------------------------

namespace {

// Runs in the constructor's initializer list, before a child control exists. If it throws, the
// panel's destructor does not run, so that destructor can rely on FGrid being set.
TZorOdudazEviv* GridOwner(TComponent* AOwner) {
  if (!AOwner) throw EInvalidCast(L"Ungültige Typumwandlung");
  return As<TZorOdudazEviv>(AOwner);
}

// The panel is both owner and parent of the new control, so it is freed with the panel and the raw
// pointers kept in the fields need no delete.
template <class T>
T* Child(TSearchPanel* Panel) {
  T* c = new T(Panel);
  c->SetParent(Panel);
  return c;
}

// A null name leaves that state's picture untouched; the exit button uses this to go without a
// disabled one.
void SetGlyphs(TZevIrorButton* b, const wchar_t* Normal, const wchar_t* Disabled, const wchar_t* Hot = nullptr,
               const wchar_t* Down = nullptr) {
  b->SetGlyph(SearchPanelGlyphs::Glyph(Normal));
  if (Disabled) b->SetGlyphDisabled(SearchPanelGlyphs::Glyph(Disabled));
  if (Hot) b->SetGlyphHot(SearchPanelGlyphs::Glyph(Hot));
  if (Down) b->SetGlyphDown(SearchPanelGlyphs::Glyph(Down));
}

void SetHintOf(TControl* c, const UnicodeString& Hint) {
  c->SetHint(Hint);
  c->SetShowHint(!Hint.empty());
}

}  // namespace

TSearchPanel::TSearchPanel(TComponent* AOwner) : TPanel(AOwner), FGrid(GridOwner(AOwner)) {
  SetBevelOuter(bvNone);
  SetShowCaption(false);
  FEdit = Child<TRetEdit>(this);
  FExitButton = Child<TZevIrorButton>(this);
  FForwardButton = Child<TZevIrorButton>(this);
  FBackwardButton = Child<TZevIrorButton>(this);
  FHiliteButton = Child<TZevIrorButton>(this);
  FMatchCase = Child<TZuvCheckBox>(this);
  FResultLabel = Child<TLabel>(this);
  // The panel's event is tested at the time of the click, so handlers may be assigned or replaced
  // after construction. They receive the panel as sender, not the button.
  FForwardButton->OnClick = [this](TObject*) {
    if (OnForwardClick) OnForwardClick(this);
  };
  FBackwardButton->OnClick = [this](TObject*) {
    if (OnBackwardClick) OnBackwardClick(this);
  };
  FHiliteButton->OnClick = [this](TObject*) {
    if (OnHighlightClick) OnHighlightClick(this);
  };
  FExitButton->OnClick = [this](TObject*) {
    if (OnExitClick) OnExitClick(this);
  };
  FMatchCase->OnClick = [this](TObject*) {
    if (OnMatchCaseClick) OnMatchCaseClick(this);
  };
}

// The grid must not reach a bar that is gone.
TSearchPanel::~TSearchPanel() {
  // The test keeps a panel that is not the grid's current one from clearing the pointer to
  // another.
  if (FGrid->FSearchPanel == this) FGrid->FSearchPanel = nullptr;
}

// With right-to-left alignment in a panel 400 wide, Mirror(25, 110) gives 400 - 110 - 25 = 265:
// the control ends at 375, as far from the right edge as it would have been from the left.
Integer TSearchPanel::Mirror(Integer Left, Integer Width) {
  return UseRightToLeftAlignment() ? GetWidth() - Width - Left : Left;
}

void TSearchPanel::CreateWnd() {
  TPanel::CreateWnd();
  FEdit->SetBounds(Mirror(25, 110), 6, 110, FEdit->GetHeight());
  FEdit->OnChange = [this](TObject* s) { EditChanged(s); };
  // Enter raises the event directly, not through the button, so the button's enabled state does
  // not hold it back.
  FEdit->OnReturn = [this](TObject*) {
    if (OnForwardClick) OnForwardClick(this);
  };
  FEdit->OnCtrlReturn = [this](TObject*) {
    if (OnBackwardClick) OnBackwardClick(this);
  };
  FEdit->OnKeyDown = [](TObject*, Word&, TShiftState) {};

  auto button = [&](TZevIrorButton* b, Integer left, Integer top, Integer w, Integer h, const UnicodeString& hint,
                    const UnicodeString& caption) {
    SetHintOf(b, hint);
    b->SetCaption(caption);
    b->SetParentFont(true);
    b->SetBounds(Mirror(left, w), top, w, h);
  };
  // These positions leave 5 pixels between neighbours: the edit ends at 25 + 110 = 135, this
  // button spans 140 to 230, the next 235 to 325 and the highlight button 330 to 420.
  button(FForwardButton, 140, 5, 90, 23, HintFindNext, FindNextCaption);
  SetGlyphs(FForwardButton, L"ZOGARDOWN", L"ZOGARDOWND");
  FForwardButton->SetEnabled(false);
  button(FBackwardButton, 235, 5, 90, 23, HintFindPrev, FindPrevCaption);
  SetGlyphs(FBackwardButton, L"ZOGARUP", L"ZOGARUPD");
  FBackwardButton->SetEnabled(false);
  button(FExitButton, 5, 7, 14, 14, HintClose, UnicodeString());
  SetGlyphs(FExitButton, L"ZOGCLOSE", nullptr, L"ZOGCLOSEH", L"ZOGCLOSED");
  button(FHiliteButton, 330, 5, 90, 23, HintHighlight, HighLightCaption);
  FHiliteButton->GetFont()->SetStyle(TFontStyles());
  FHiliteButton->SetEnabled(false);
  FHiliteButton->SetStyle(tasCheck);
  SetGlyphs(FHiliteButton, L"ZOGHI", L"ZOGHID");

  FMatchCase->SetCaption(MatchCaseCaption);
  TBitmap measure;
  measure.GetCanvas()->GetFont()->Assign(FMatchCase->GetFont());
  // Without a visible highlight button the box takes its place at 330. A caption 70 pixels wide
  // gives a box of 86, so at 425 it ends at 511 and the result label starts at 519.
  FMatchCase->SetBounds(FHiliteButton->GetVisible() ? 425 : 330, 6,
                        measure.GetCanvas()->TextWidth(MatchCaseCaption) + 16, FMatchCase->GetHeight());
  FResultLabel->SetCaption(UnicodeString());
  FResultLabel->SetLayout(tlCenter);
  FResultLabel->SetAutoSize(true);
  FResultLabel->SetBounds(FMatchCase->GetLeft() + FMatchCase->GetWidth() + 8, 10, FResultLabel->GetWidth(),
                          FMatchCase->GetHeight());
  // Raised last, so a handler finds the finished layout and can still change it.
  if (FGrid->OnCreatedSearchFooter) FGrid->OnCreatedSearchFooter(this);
}

// The buttons are switched before the event is raised, so a handler sees them in their new state
// and has the last word on it.
void TSearchPanel::EditChanged(TObject*) {
  const bool any = !FEdit->GetText().empty();
  FForwardButton->SetEnabled(any);
  FBackwardButton->SetEnabled(any);
  FHiliteButton->SetEnabled(any);
  if (OnEditChange) OnEditChange(this);
}

void TSearchPanel::SetColorTo(TColor Value) {
  FColorTo = Value;
  Invalidate();
}

void TSearchPanel::Paint() {
  TPanel::Paint();
  TCanvas* cv = GetCanvas();
  const TRect r = GetClientRect();
  // clNone as the second colour means no gradient, just a plain fill.
  if (FColorTo == clNone) {
    cv->GetBrush()->SetStyle(bsSolid);
    cv->GetBrush()->SetColor(GetColor());
    cv->GetPen()->SetColor(GetColor());
    cv->FillRect(r);
  } else {
    ZivEduzAzod::DrawGradient(cv, GetColor(), FColorTo, 32, r, false);
  }
  // Drawn after the background, which would otherwise cover the line.
  cv->GetPen()->SetColor(FGrid->GetGridLineColor());
  cv->MoveTo(0, 0);
  cv->LineTo(GetWidth(), 0);
}

// ---- the grid applying its search footer settings -------------------------------------

void TZorOdudazEviv::SearchChanged(TObject*) {
  if (IsLoading() || !FSearchPanel) return;
  TSearchFooter* sf = FSearchFooter.get();
  TSearchPanel* sp = FSearchPanel;
  TZevIrorButton* fwd = sp->GetForwardButton();
  TZevIrorButton* back = sp->GetBackwardButton();
  TZevIrorButton* hilite = sp->GetHiliteButton();
  TZevIrorButton* exit = sp->GetExitButton();
  TZuvCheckBox* matchCase = sp->GetMatchCase();
  TLabel* result = sp->GetResultLabel();

  // Must come before SetVisible below: it compares the bar's present visibility with the new
  // setting, to repaint the grid when a bar with highlighting switched on is about to disappear.
  if ((hilite->GetDown() && sp->GetVisible() && !sf->GetVisible()) || sf->GetAlwaysHighLight()) Invalidate();
  sp->SetColor(sf->GetColor());
  sp->SetColorTo(sf->GetColorTo());
  sp->SetVisible(sf->GetVisible());

  // The texts are kept in the panel as well as set on the controls, because CreateWnd reads them
  // from these fields.
  sp->FindNextCaption = sf->GetFindNextCaption();
  sp->FindPrevCaption = sf->GetFindPrevCaption();
  sp->MatchCaseCaption = sf->GetMatchCaseCaption();
  sp->HighLightCaption = sf->GetHighLightCaption();
  fwd->SetCaption(sp->FindNextCaption);
  back->SetCaption(sp->FindPrevCaption);
  matchCase->SetCaption(sp->MatchCaseCaption);
  hilite->SetCaption(sp->HighLightCaption);
  sp->HintFindNext = sf->GetHintFindNext();
  sp->HintFindPrev = sf->GetHintFindPrev();
  sp->HintClose = sf->GetHintClose();
  sp->HintHighlight = sf->GetHintHighlight();
  sp->GetFont()->Assign(sf->GetFont());

  for (TZevIrorButton* b : {fwd, back, hilite}) {
    switch (FControlLook->GetControlStyle()) {
      case csFlat: b->SetFlat(true); break;
      case csWinXP:
      case csTheme:
        // With FAutoThemeAdapt the button is left alone here, as the block after the switch sets
        // it up.
        if (!FAutoThemeAdapt) {
          b->AutoXPStyle = true;
          b->SetFlat(false);
        }
        break;
      case csClassic:
        b->AutoXPStyle = false;
        b->SetFlat(false);
        break;
      default: break;
    }
    // Placed after the switch so that it overrides the flat state chosen there, for instance the
    // false of csClassic.
    if (FAutoThemeAdapt) {
      b->SetAutoThemeAdapt(true);
      b->SetFlat(true);
    }
  }

  // Visibility has to be settled before the layout below, which skips hidden controls.
  hilite->SetVisible(sf->GetShowHighLight());
  exit->SetVisible(sf->GetShowClose());
  matchCase->SetVisible(sf->GetShowMatchCase());
  back->SetVisible(sf->GetShowFindPrev());
  fwd->SetVisible(sf->GetShowFindNext());
  matchCase->SetTransparent(true);

  // Left to right from the find-next button, 8 pixels apart; hidden
  // controls take no room.
  Integer x = fwd->GetLeft();
  // With the find-next button at 140 and 90 wide, x becomes 238. The find-previous button then
  // goes there and moves x to 336; if it is hidden, the highlight button takes 238 instead.
  if (fwd->GetVisible()) x += fwd->GetWidth() + 8;
  auto place = [&](TControl* c, Integer width) {
    if (!c->GetVisible()) return;
    c->SetBounds(x, c->GetTop(), width, c->GetHeight());
    x += width + 8;
  };
  place(back, back->GetWidth());
  place(hilite, hilite->GetWidth());
  if (matchCase->GetVisible()) {
    // Measured again because the caption may just have changed, using the same 16 extra pixels as
    // CreateWnd.
    TBitmap measure;
    measure.GetCanvas()->GetFont()->Assign(matchCase->GetFont());
    place(matchCase, measure.GetCanvas()->TextWidth(sp->MatchCaseCaption) + 16);
  }
  result->SetVisible(sf->GetShowResults());
  place(result, result->GetWidth());

  SetHintOf(exit, sp->HintClose);
  SetHintOf(fwd, sp->HintFindNext);
  SetHintOf(back, sp->HintFindPrev);
  SetHintOf(hilite, sp->HintHighlight);

  // Hidden controls shrink to height 0, so the full height has to be given back here when they are
  // shown again.
  for (TZevIrorButton* b : {fwd, back, hilite}) b->SetHeight(b->GetVisible() ? 23 : 0);
  matchCase->SetHeight(matchCase->GetVisible() ? 18 : 0);
  if (sf->GetVisible()) {
    sp->SetHeight(32);
    UpdateSearchPanel();
  } else {
    sp->SetHeight(0);
  }
  // The client area ends above a shown bar: the floating footer moves with it.
  if (HandleAllocated()) Realign();
}
