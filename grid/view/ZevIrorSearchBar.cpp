// The search bar's handlers: finding as the user types, stepping to the next
// or previous match with the result count, closing, highlighting and the
// match-case box.
#include "grid/model/GridOptions.h"
#include "grid/model/GridSettings.h"
#include "grid/model/ZevIror.h"
#include "grid/view/SearchPanel.h"
#include "grid/view/ZevIrorButton.h"
#include "grid/view/ZuvCheckBox.h"
#include "vcl/SysUtils.h"

namespace {

// The parameters the search bar's settings and controls give a search.
// Typing starts a fresh search, which also honours the markup, accent and
// hidden-row settings; stepping keeps the reading order with a preset column.
TFindParams SearchBarParams(TZorOdudazEviv* g, bool Typing) {
  TSearchFooter* sf = g->GetSearchFooter();
  TSearchPanel* sp = g->FSearchPanel;
  TFindParams p{fnAutoGoto};
  if (sp->GetHiliteButton()->GetDown() || sf->GetAlwaysHighLight() || (Typing && sf->GetIgnoreHTML()))
    p.Include(fnIgnoreHTMLTags);
  if (Typing && sf->GetIgnoreAccents()) p.Include(fnIgnoreAccents);
  if (Typing && sf->GetSearchHiddenRows()) p.Include(fnIncludeHiddenRows);
  if (sp->GetMatchCase()->GetChecked()) p.Include(fnMatchCase);
  if (sf->GetSearchActiveColumnOnly()) p.Include(fnFindInCurrentCol);
  if (sf->GetSearchMatchStart()) p.Include(fnMatchStart);
  if (sf->GetSearchFixedCells()) p.Include(fnIncludeFixed);
  if (sf->GetSearchDirection() == sdLeftRight) p.Include(fnDirectionLeftRight);
  const Integer col = sf->GetSearchColumn();
  if (col >= 0 && col < g->GetColCount()) {
    p.Include(fnFindInPresetCol);
    g->SetFindCol(g->DisplColIndex(col));
    if (!Typing) p.Exclude(fnDirectionLeftRight);
  }
  return p;
}

bool Highlighting(TZorOdudazEviv* g) {
  return g->FSearchPanel->GetHiliteButton()->GetDown() || g->GetSearchFooter()->GetAlwaysHighLight();
}

// The edit's colour; widening it by a pixel and back makes the edit repaint
// its frame in the new colour too.
void SetSearchEditColor(TSearchPanel* sp, TColor Color) {
  TRetEdit* edit = sp->GetEditControl();
  edit->SetColor(Color);
  const Integer w = edit->GetWidth();
  edit->SetWidth(w + 1);
  edit->SetWidth(w);
}

// "(n of m)" while results are counted, else nothing.
void ShowSearchResult(TZorOdudazEviv* g) {
  TSearchFooter* sf = g->GetSearchFooter();
  UnicodeString text;
  if (sf->GetShowResults() && sf->ResultTot > 0) text = Format(sf->GetResultFormat(), {sf->ResultPos, sf->ResultTot});
  g->FSearchPanel->GetResultLabel()->SetCaption(text);
}

// The view follows a match found by stepping: the cell into the middle, and
// the rows on by two when it would sit under the floating footer.
void FollowStep(TZorOdudazEviv* g, bool Backward) {
  const auto middle = [g] {
    if (g->FSearchCell.X >= 0) g->ScrollInView(g->FSearchCell.X, g->FSearchCell.Y, spMiddle);
  };
  const auto clearFooter = [g] {
    const Integer f = g->GetFloatingFooter()->GetVisible() ? 1 : 0;
    const Integer visible = g->GetVisibleRowCount();
    if (g->GetRowEx() > g->GetTopRowEx() + visible - f - 2 &&
        visible + g->TStringGrid::GetFixedRows() + f < g->GetRowCountEx())
      g->SetTopRowEx(g->GetTopRowEx() + 2);
  };
  if (Backward) {
    clearFooter();
    middle();
  } else {
    middle();
    clearFooter();
  }
}

}  // namespace

void TZorOdudazEviv::SearchEditChange(TObject* Sender) {
  TRetEdit* edit = FSearchPanel->GetEditControl();
  const UnicodeString text = edit->GetText();
  bool defaultSearch = true;
  if (OnSearchEditChange) OnSearchEditChange(Sender, text, defaultSearch);
  if (!defaultSearch || !FSearchFooter->GetAutoSearch()) return;
  const TFindParams params = SearchBarParams(this, true);
  if (Highlighting(this)) Invalidate();
  FSearchFooter->ResultTot = 0;
  if (text.empty()) {
    SetSearchEditColor(FSearchPanel, clWindow);
    if (FSearchPanel->GetHiliteButton()->GetDown()) Invalidate();
    return;
  }
  if (FSearchFooter->GetShowResults()) {
    TPoint first;
    FindAll(text, params, first, FSearchFooter->ResultTot);
    FSearchCell = first;
  } else {
    FSearchCell = Find(TPoint(-1, -1), text, params);
  }
  if (!edit->Focused() && edit->GetEnabled() && edit->CanFocus()) edit->SetFocus();
  DoSearchFooterAction(text, FSearchCell.X, FSearchCell.Y, saFindFirst);
  if (FSearchCell.X < 0) {
    FSearchFooter->ResultPos = -1;
    SetSearchEditColor(FSearchPanel, FSearchFooter->GetSearchErrorColor());
    FSearchPanel->GetResultLabel()->SetCaption(L"");
    return;
  }
  FSearchFooter->ResultPos = 1;
  ShowSearchResult(this);
  SetSearchEditColor(FSearchPanel, clWindow);
  ScrollInView(FSearchCell.X, FSearchCell.Y, spMiddle);
  if (Highlighting(this)) Invalidate();
}

void TZorOdudazEviv::SearchForward(TObject*) {
  HideInplaceEdit();
  SearchForwardInt(false);
}

void TZorOdudazEviv::SearchBackward(TObject*) {
  HideInplaceEdit();
  SearchBackwardInt(false);
}

namespace {
void SearchStep(TZorOdudazEviv* g, bool Backward, bool Wrapped) {
  TSearchPanel* sp = g->FSearchPanel;
  TSearchFooter* sf = g->GetSearchFooter();
  const UnicodeString text = sp->GetEditControl()->GetText();
  if (!sf->GetAutoSearch() && text != sf->GetLastSearch()) g->FSearchCell = TPoint(-1, -1);
  sf->SetLastSearch(text);
  TFindParams p = SearchBarParams(g, false);
  if (Backward) p.Include(fnBackward);
  g->FSearchCell = g->Find(g->FSearchCell, text, p);
  FollowStep(g, Backward);
  g->DoSearchFooterAction(text, g->FSearchCell.X, g->FSearchCell.Y, Backward ? saFindPrevious : saFindNext);
  if (g->FSearchCell.X < 0 && !Wrapped) {
    bool continueFromStart = true;
    g->DoSearchFooterSearchEnd(continueFromStart);
    if (continueFromStart) {
      SearchStep(g, Backward, true);
      sf->ResultPos = Backward ? sf->ResultTot : 1;
    }
  } else {
    sf->ResultPos += Backward ? -1 : 1;
  }
  ShowSearchResult(g);
  sp->Invalidate();
}
}  // namespace

void TZorOdudazEviv::SearchForwardInt(bool Wrapped) { SearchStep(this, false, Wrapped); }
void TZorOdudazEviv::SearchBackwardInt(bool Wrapped) { SearchStep(this, true, Wrapped); }

void TZorOdudazEviv::SearchExit(TObject*) {
  if (OnSearchFooterClose) OnSearchFooterClose(this);
  FSearchFooter->SetVisible(false);
}

void TZorOdudazEviv::SearchHighLight(TObject*) { Invalidate(); }

void TZorOdudazEviv::SearchMatchCase(TObject* Sender) {
  if (FSearchPanel->GetHiliteButton()->GetDown()) SearchEditChange(Sender);
}
