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

// ---- drag and drop (editors/zogdd, grid/io/GridDragDrop) ----------------------------------

namespace zogdd {
namespace {
bool RTFAware = false;
}
void SetRTFAware(bool Value) { RTFAware = Value; }
}  // namespace zogdd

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
