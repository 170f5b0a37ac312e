// Bodies of members of other topics that the settings objects and the search
// panel call, written before those topics were built. Each does the least
// its contract asks; the owning topic's file replaces it, and its body here
// is then deleted.
#include <algorithm>

#include "grid/model/GridOptions.h"
#include "grid/model/GridSettings.h"
#include "grid/model/ZevIror.h"
#include "grid/view/SearchPanel.h"
#include "grid/view/ZevIrorButton.h"
#include "grid/view/ZuvCheckBox.h"
#include "render/RazHTMLE.h"
#include "vcl/ComObj.h"
#include "vcl/SysUtils.h"

// ---- drag and drop (grid/io/GridDragDrop) ----------------------------------

namespace {
// Until the grid's own drop target exists: a target that takes no drop.
class TRefusingDropTarget : public TInterfaced<IDropTarget> {
 public:
  HRESULT STDMETHODCALLTYPE DragEnter(IDataObject*, DWORD, POINTL, DWORD* pdwEffect) override {
    *pdwEffect = DROPEFFECT_NONE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE DragOver(DWORD, POINTL, DWORD* pdwEffect) override {
    *pdwEffect = DROPEFFECT_NONE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE DragLeave() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE Drop(IDataObject*, DWORD, POINTL, DWORD* pdwEffect) override {
    *pdwEffect = DROPEFFECT_NONE;
    return S_OK;
  }
};
}  // namespace

IDropTarget* TZorOdudazEviv::NewGridDropTarget() { return new TRefusingDropTarget(); }

// ---- drop-down editors (dropdowns/ZevIrorDropDowns.cpp) -----------------------------------

// No drop-down editor exists yet, so there is none to restyle.
void TZorOdudazEviv::SetEditorsStyle(TWYNStyle) {}

// ---- find (grid/model/ZevIrorFind.cpp) ------------------------------------------------------

// The walk over the normal cells (all cells with fnIncludeFixed), row by row
// or column by column, forward or backward, from the cell after StartCell;
// the text contains, starts with or equals the search text.
TPoint TZorOdudazEviv::Find(TPoint StartCell, const UnicodeString& s, TFindParams FindParams) {
  FFindParams = FindParams;
  const bool fixed = FindParams.Contains(fnIncludeFixed), back = FindParams.Contains(fnBackward);
  const bool byRow = !FindParams.Contains(fnDirectionLeftRight);
  const bool matchCase = FindParams.Contains(fnMatchCase);
  const Integer c0 = fixed ? 0 : TStringGrid::GetFixedCols();
  const Integer c1 = GetColCountEx() - 1 - (fixed ? 0 : FFixedRightCols);
  const Integer r0 = fixed ? 0 : TStringGrid::GetFixedRows();
  const Integer r1 = GetRowCountEx() - 1 - (fixed ? 0 : FFixedFooters);
  if (c1 < c0 || r1 < r0) return TPoint(-1, -1);
  const UnicodeString needle = matchCase ? s : AnsiUpperCase(s);
  auto match = [&](Integer c, Integer r) {
    UnicodeString t = GetCellEx(RemapCol(c), r);
    if (FindParams.Contains(fnIgnoreHTMLTags)) t = RazHTMLE::HTMLStrip(t);
    if (!matchCase) t = AnsiUpperCase(t);
    if (s == L"\"\"") return t.empty();
    const Integer p = Pos(needle, t);
    const bool found = FindParams.Contains(fnMatchStart) ? p == 1 : p > 0;
    return found && (!FindParams.Contains(fnMatchFull) || t == needle);
  };
  // Cells as positions along the walk.
  const Integer cols = c1 - c0 + 1, rows = r1 - r0 + 1, total = cols * rows;
  auto cellAt = [&](Integer i) {
    return byRow ? TPoint(c0 + i % cols, r0 + i / cols) : TPoint(c0 + i / rows, r0 + i % rows);
  };
  Integer start;
  if (StartCell.X < 0 && StartCell.Y < 0) {
    start = back ? total - 1 : 0;
  } else {
    const Integer ci = std::clamp<Integer>(StartCell.X, c0, c1) - c0, ri = std::clamp<Integer>(StartCell.Y, r0, r1) - r0;
    start = (byRow ? ri * cols + ci : ci * rows + ri) + (back ? -1 : 1);
  }
  for (Integer i = start; i >= 0 && i < total; i += back ? -1 : 1) {
    const TPoint cell = cellAt(i);
    if (!match(cell.X, cell.Y)) continue;
    FSearchCell = cell;
    if (FindParams.Contains(fnAutoGoto)) FocusCell(cell.X, cell.Y);
    return cell;
  }
  return TPoint(-1, -1);
}

namespace {
// The search footer's parameters of the current search.
TFindParams FooterParams(TZorOdudazEviv* g, TSearchPanel* sp) {
  TSearchFooter* sf = g->GetSearchFooter();
  TFindParams p{fnAutoGoto};
  if (sp->GetHiliteButton()->GetDown() || sf->GetAlwaysHighLight() || sf->GetIgnoreHTML()) p.Include(fnIgnoreHTMLTags);
  if (sp->GetMatchCase()->GetChecked()) p.Include(fnMatchCase);
  if (sf->GetSearchMatchStart()) p.Include(fnMatchStart);
  if (sf->GetSearchFixedCells()) p.Include(fnIncludeFixed);
  if (sf->GetSearchDirection() == sdLeftRight) p.Include(fnDirectionLeftRight);
  return p;
}
}  // namespace

void TZorOdudazEviv::SearchEditChange(TObject* Sender) {
  const UnicodeString text = FSearchPanel->GetEditControl()->GetText();
  bool defaultSearch = true;
  if (OnSearchEditChange) OnSearchEditChange(Sender, text, defaultSearch);
  if (!defaultSearch || !FSearchFooter->GetAutoSearch()) return;
  TRetEdit* edit = FSearchPanel->GetEditControl();
  if (text.empty()) {
    edit->SetColor(clWindow);
    if (FSearchPanel->GetHiliteButton()->GetDown()) Invalidate();
    return;
  }
  FSearchCell = Find(TPoint(-1, -1), text, FooterParams(this, FSearchPanel));
  DoSearchFooterAction(text, FSearchCell.X, FSearchCell.Y, saFindFirst);
  edit->SetColor(FSearchCell.X < 0 ? FSearchFooter->GetSearchErrorColor() : TColor(clWindow));
  Invalidate();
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
  TFindParams p = FooterParams(g, sp);
  p.Exclude(fnIgnoreHTMLTags);
  if (sp->GetHiliteButton()->GetDown() || sf->GetAlwaysHighLight()) p.Include(fnIgnoreHTMLTags);
  if (Backward) p.Include(fnBackward);
  g->FSearchCell = g->Find(g->FSearchCell, text, p);
  g->DoSearchFooterAction(text, g->FSearchCell.X, g->FSearchCell.Y, Backward ? saFindPrevious : saFindNext);
  if (g->FSearchCell.X < 0 && !Wrapped) {
    bool continueFromStart = true;
    g->DoSearchFooterSearchEnd(continueFromStart);
    if (continueFromStart) SearchStep(g, Backward, true);
  }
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
