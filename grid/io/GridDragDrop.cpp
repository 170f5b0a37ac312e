// OLE drag-and-drop of cells, rows and columns: the grid's drop target and
// drop source.
//
// A drop records the block it filled in FOleDropBlock, so that the source of
// a move inside the same grid can spare the cells the drop just wrote, and
// the rows it inserted, so that the source finds the rows it dragged below
// them (a drop inside the dragged block splits it) and removes no others.
#include "grid/io/GridDragDrop.h"

#include <algorithm>

#include "grid/io/Exchange_p.h"
#include "grid/model/GridLists.h"
#include "grid/model/GridOptions.h"
#include "grid/model/GridSettings.h"
#include "grid/model/UndoRedo.h"
#include "grid/model/ZevIror.h"
#include "grid/view/AuxWindows.h"
#include "grid/view/GridPanels.h"
#include "vcl/ComObj.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"
#include "vcl/SysUtils.h"

namespace {

const TGridRect kNoBlock{-1, -1, -1, -1};

// The arrow window topmost at a screen point, without taking the focus from
// the window the drag comes from.
void ShowArrowAt(TArrowWindow* a, Integer x, Integer y) {
  if (!a) return;
  a->SetBounds(x, y, a->GetWidth(), a->GetHeight());
  a->ShowNoActivate(HWND_TOPMOST);
}

void HideWindow(TControl* w) {
  if (w) w->SetVisible(false);
}

// The upper-cased extension of a file name: ".CSV", ".XLSX", "" (a folder
// name that holds a dot does not count).
UnicodeString UpperExt(const UnicodeString& Name) { return AnsiUpperCase(ExtractFileExt(Name)); }

}  // namespace

IDropTarget* TZorOdudazEviv::NewGridDropTarget() {
  FGridDropTarget = new TGridDropTarget(this);
  return FGridDropTarget;
}

void TZorOdudazEviv::OleColumnDragStart(Integer ACol, Integer AIndex, TCustomListBox* AList) {
  FOleDragCol = ACol;
  FOleDragIndex = AIndex;
  FOleDragList = AList;
}

// ---- TGridDropTarget --------------------------------------------------------------------------

TGridDropTarget::TGridDropTarget(TZorOdudazEviv* AGrid) : FGrid(AGrid) {
  const TDragDropSettings* dd = AGrid->GetDragDropSettings();
  FAcceptText = dd->OleAcceptText;
  FAcceptFiles = dd->OleAcceptFiles;
  FAcceptURLs = dd->OleAcceptURLs;
  // The grid moves a dragged column to where it is dropped: a column drag
  // is always welcome.
  FAcceptCols = true;
}

TGridDropTarget::TDropCell TGridDropTarget::DropCell(const TPoint& pt) {
  TZorOdudazEviv* g = FGrid;
  TDropCell d;
  g->ScreenToCell(pt, d.c, d.r);
  const TDragDropSettings* dd = g->GetDragDropSettings();
  if (d.r >= 0 || FDropFormats.Contains(dfCol) || !dd->OleEntireRows || !dd->OleAppendRows || g->GetRowCount() < 1)
    return d;
  const TRect last = g->CellRect(g->GetLeftCol(), g->GetRowCount() - 1);
  // A last row out of view has nothing below it on the screen.
  if (last.Bottom > last.Top && g->ScreenToClient(pt).Y >= last.Bottom) {
    d.append = true;
    d.c = g->GetFixedCols();
    d.r = g->GetRowCount() - 1;
  }
  return d;
}

bool TGridDropTarget::Decide(Integer& c, Integer& r, TDropFormats DropFormats) {
  TZorOdudazEviv* g = FGrid;
  const Integer fixedRows = g->GetFixedRows(), fixedCols = g->GetFixedCols();
  bool allow = c >= 0 && r >= 0;
  if (!DropFormats.Contains(dfCol)) {
    if (r < fixedRows && !(g->GetRowCount() == 1 && g->GetFixedRowAlways())) allow = false;
  } else if (c < 0) {
    c = g->GetColCount();
    r = 0;
    allow = true;
  } else {
    allow = allow && r < fixedRows && c >= fixedCols;
  }
  const bool files = DropFormats.Contains(dfFile);
  allow = allow || files || DropFormats.Contains(dfGridCells);
  allow = allow && ((r >= 0 && c >= 0) || files);
  allow = allow || ((DropFormats.Contains(dfURL) || DropFormats.Contains(dfURI)) &&
                    g->GetDragDropSettings()->OleAcceptURLs);
  if (g->OnOleDragOver) g->OnOleDragOver(g, r, c, allow);
  return allow;
}

void TGridDropTarget::DragMouseMove(const TPoint& pt, bool& Allow, TDropFormats DropFormats) {
  TZorOdudazEviv* g = FGrid;
  const TDragDropSettings* dd = g->GetDragDropSettings();
  const bool colDrag = DropFormats.Contains(dfCol);
  auto [c, r, append] = DropCell(pt);
  const TPoint p = g->ScreenToClient(pt);
  const Integer fixedRows = g->GetFixedRows(), fixedCols = g->GetFixedCols();

  if (c >= 0 && r >= 0 && !colDrag) {
    const Integer top = g->GetTopRow();
    if ((r == 0 && top > fixedRows) || (p.Y < 8 && fixedRows == 0 && top > 0))
      g->SetTopRow(top - 1);
    else if (r == top + g->GetVisibleRowCount())
      g->SetTopRow(top + 1);
    // Columns step at most once per tick of the grid's timer.
    if (g->FTimerTicks % 2 == 0) {
      const Integer left = g->GetLeftCol();
      bool moved = true;
      if (c == 0 && left > fixedCols)
        g->SetLeftCol(left - 1);
      else if (c == left + g->GetVisibleColCount())
        g->SetLeftCol(left + 1);
      else
        moved = false;
      if (moved) ++g->FTimerTicks;
    }
  }
  Allow = Decide(c, r, DropFormats);

  if (Allow && colDrag && r >= 0) {
    // Right of the last column the markers stand at its right edge.
    const bool beyond = c >= g->GetColCount();
    const TRect cr = g->CellRect(beyond ? g->GetColCount() - 1 : c, r);
    const TPoint tl = g->ClientToScreen(TPoint(beyond ? cr.Right : cr.Left, cr.Top));
    const TPoint bl = g->ClientToScreen(TPoint(beyond ? cr.Right : cr.Left, cr.Bottom));
    ShowArrowAt(g->ArwD, tl.X - g->ArwD->GetWidth() / 2, tl.Y - 8);
    ShowArrowAt(g->ArwU, bl.X - g->ArwU->GetWidth() / 2, bl.Y);
  } else if (Allow && c >= 0 && r >= 0) {
    if (r == 0 && g->GetFixedRowAlways()) {
      r = 1;
      append = false;
    }
    const TRect cr = g->CellRect(dd->OleEntireRows ? g->GetFixedCols() : c, r);
    const Integer y = cr.Top + (append ? g->GetRowHeights(r) : 0);
    const TPoint at = g->ClientToScreen(TPoint(cr.Left, y));
    ShowArrowAt(g->ArwL, at.X - 10, at.Y);
  } else {
    DragMouseLeave();
  }
}

// A drop is taken only where the drag-over would allow it: the system's
// drag loop may drop without a drag-over report at the final point.
HRESULT TGridDropTarget::Drop(IDataObject* pDataObj, DWORD grfKeyState, POINTL pt, DWORD* pdwEffect) {
  if (!pdwEffect) return E_INVALIDARG;
  bool allow = false;
  ComCallback([&] {
    TDropCell d = DropCell(TPoint(pt.x, pt.y));
    allow = Decide(d.c, d.r, FDropFormats);
  });
  if (allow) return TZOGDropTarget::Drop(pDataObj, grfKeyState, pt, pdwEffect);
  *pdwEffect = DROPEFFECT_NONE;
  ComCallback([&] { DragMouseLeave(); });
  return S_OK;
}

void TGridDropTarget::DragMouseLeave() {
  HideWindow(FGrid->ArwD);
  HideWindow(FGrid->ArwU);
  HideWindow(FGrid->ArwL);
}

void TGridDropTarget::DropText(const TPoint& pt, const UnicodeString& s) {
  TZorOdudazEviv* g = FGrid;
  const TDragDropSettings* dd = g->GetDragDropSettings();
  const bool colDrag = FDropFormats.Contains(dfCol);
  auto [c, r, append] = DropCell(pt);
  if (!colDrag && dd->OleEntireRows) c = 0;
  if (g->GetOptions().Contains(goRowSelect)) c = dd->OleEntireRows ? 0 : g->GetFixedCols();
  const TPoint size = g->PasteSize(s.c_str());
  // A grid that takes no paste declines the text: rows inserted for it would
  // stay empty while the source of a move lets its rows go.
  bool allow = c >= 0 && r >= 0 && GridExchange::PasteAllowed(g);
  if (allow && g->OnOleDrop) g->OnOleDrop(g, r, c, s, allow);

  TGridRect block = kNoBlock;
  if (allow) {
    // One undo step: the rows the drop adds come out again with the text.
    TZevIrorUndoRedo* undo = g->GetUndoRedo();
    if (undo) undo->StartSequence();
    auto step = ScopeExit([undo] {
      if (undo) undo->StopSequence();
    });
    if (r == 0 && g->GetFixedRowAlways() && g->GetRowCount() == 1) r = 1;
    const Integer lines = size.Y + 1;
    if (dd->OleInsertRows) {
      Integer top = g->GetTopRow();
      if (top > g->GetFixedRows()) ++top;
      if (append) {
        g->SetRowCount(g->GetRowCount() + lines);
        ++r;
      } else {
        g->InsertRows(r, lines, true);
        g->FOleDropInsertRow = r;
        g->FOleDropInsertCount = lines;
      }
      if (undo) undo->RegisterRowsIn(r, lines);
      if (top > 0) g->SetTopRow(std::min(top, g->GetRowCount() - 1));
    }
    // The row under a one-row grid's fixed row is made for the text.
    if (r >= g->GetRowCount()) {
      const Integer added = r + 1 - g->GetRowCount();
      g->SetRowCount(r + 1);
      if (undo) undo->RegisterRowsIn(r + 1 - added, added);
    }
    Integer cols = 0, rows = 0;
    g->PasteText(c, r, s.c_str(), cols, rows);
    c = std::max(c, g->GetFixedCols());
    const Integer right = g->GetOptions().Contains(goRowSelect) ? c + size.X - g->GetFixedCols() : c + size.X - 1;
    block = {c, r, std::min<Integer>(right, g->GetColCount() - 1), std::min<Integer>(r + size.Y, g->GetRowCount() - 1)};
    g->SetSelectionEx(block);
  }
  g->FOleDropBlock = block;
  HideWindow(g->ArwL);
  HideWindow(g->ArwD);
  HideWindow(g->MoveButton);
  if (!allow) FDropDeclined = true;
  if (g->OnOleDropped) g->OnOleDropped(g, block);
}

void TGridDropTarget::DropStream(const TPoint& pt, TMemoryStream* ms) {
  TZorOdudazEviv* g = FGrid;
  ms->SetPosition(0);
  auto [c, r, append] = DropCell(pt);
  if (c >= 0 && r >= 0) {
    const GridExchange::TCellBlockHeader hdr = GridExchange::ReadCellBlockHeader(ms);
    ms->SetPosition(0);
    g->PlaceCellBlock(TPoint(c, r), ms, nullptr);
    g->FOleDropBlock = {c, r, c + hdr.ColCount - 1, r + hdr.RowCount - 1};
  } else {
    FDropDeclined = true;
  }
  HideWindow(g->ArwL);
  HideWindow(g->ArwD);
  HideWindow(g->MoveButton);
  if (g->OnOleDropped) g->OnOleDropped(g, g->GetSelectionEx());
}

void TGridDropTarget::DropCol(const TPoint& pt, Integer Col) {
  TZorOdudazEviv* g = FGrid;
  Integer c = -1, r = -1;
  g->ScreenToCell(pt, c, r);
  if (c < 0) c = g->GetColCount();
  HideWindow(g->ArwD);
  HideWindow(g->ArwU);
  HideWindow(g->MoveButton);
  // The move itself keeps the column order list in step.
  auto move = [g](Integer from, Integer to) {
    auto enh = SetForScope(g->EnhRowColMove, true);
    // Never a position outside the grid.
    to = std::clamp<Integer>(to, 0, g->GetColCount() - 1);
    if (from >= 0 && from < g->GetColCount() && from != to) g->MoveColumn(from, to);
  };
  if (g->FOleDragCol != -1) {
    if (TCustomListBox* list = g->FOleDragList) {
      TStrings* items = list->GetItems();
      if (g->FOleDragIndex >= 0 && g->FOleDragIndex < items->GetCount()) items->Delete(g->FOleDragIndex);
    }
    const Integer i = g->FColumnOrder ? g->FColumnOrder->IndexOf(g->FOleDragCol) : -1;
    if (i >= 0) {
      g->UnHideColumn(i);
      move(g->DisplColIndex(i), c);
    }
    g->FOleDragCol = -1;
    g->FOleDragList = nullptr;
  } else if (g->GetDragDropSettings()->OleColumnReorder) {
    c = std::min(c, g->GetColCount() - 1);
    const Integer from = g->DisplColIndex(Col);
    if (from != c) move(from, c);
  }
  if (g->OnOleDropCol) g->OnOleDropCol(g, r, c, Col);
}

void TGridDropTarget::DropIntoCell(const TPoint& pt, const UnicodeString& s, bool URL) {
  TZorOdudazEviv* g = FGrid;
  Integer c = -1, r = -1;
  g->ScreenToCell(pt, c, r);
  // Where no cell lies under the point nothing is stored.
  bool allow = c >= 0 && r >= 0;
  if (allow) {
    if (URL && g->OnOleDropURL)
      g->OnOleDropURL(g, r, c, s, allow);
    else if (!URL && g->OnOleDrop)
      g->OnOleDrop(g, r, c, s, allow);
  }
  if (allow) g->SetCellEx(g->RemapCol(c), r, s);
  else FDropDeclined = true;
  HideWindow(g->ArwL);
  HideWindow(g->ArwD);
}

void TGridDropTarget::DropRTF(const TPoint& pt, const UnicodeString& s) { DropIntoCell(pt, s, false); }

void TGridDropTarget::DropURL(const TPoint& pt, const UnicodeString& s) { DropIntoCell(pt, s, true); }

void TGridDropTarget::DropFiles(const TPoint& pt, TStrings* Files) {
  TZorOdudazEviv* g = FGrid;
  Integer c = -1, r = -1;
  g->ScreenToCell(pt, c, r);
  if (Files->GetCount() == 1) {
    const UnicodeString name = Files->GetStrings(0);
    bool allow = true;
    if (g->OnOleDropFile) g->OnOleDropFile(g, r, c, name, allow);
    const UnicodeString ext = UpperExt(name);
    // One loader at most, chosen by the extension alone.
    const bool csv = ext == L".CSV", xls = ext.rfind(L".XLS", 0) == 0;
    if (allow && (csv || xls)) {
      if (g->OnOleDrop) g->OnOleDrop(g, -1, -1, name, allow);
      if (allow && csv) g->LoadFromCSV(name, -1);
      if (allow && xls) g->LoadFromXLS(name);
    }
  } else if (g->OnOleDropFiles) {
    g->OnOleDropFiles(g, r, c, Files);
  }
  HideWindow(g->ArwL);
  HideWindow(g->ArwD);
}

// ---- TGridDropSource ----------------------------------------------------------------------

TGridDropSource::TGridDropSource(TZorOdudazEviv* aGrid) : FGrid(aGrid) {
  // A new drag: no drop into this grid yet.
  aGrid->FOleDropBlock = kNoBlock;
  aGrid->FOleDropInsertCount = 0;
}

void TGridDropSource::QueryDrag() {
  TZorOdudazEviv* g = FGrid;
  POINT pt;
  if (!GetCursorPos(&pt)) return;
  if (!g->GetDragDropSettings()->ShowCells) {
    if (TControl* b = g->MoveButton) b->SetBounds(pt.x, pt.y - b->GetHeight(), b->GetWidth(), b->GetHeight());
  } else if (TForm* f = g->MoveForm) {
    f->SetBounds(pt.x + 4, pt.y + 4, f->GetWidth(), f->GetHeight());
  }
}

void TGridDropSource::CurrentEffect(DWORD dwEffect) {
  if (dwEffect == DROPEFFECT_MOVE || dwEffect == DROPEFFECT_COPY) FLastEffect = dwEffect;
}

void TGridDropSource::DragDropStop() {
  TZOGDropSource::DragDropStop();
  TZorOdudazEviv* g = FGrid;
  if (g->GetDragDropSettings()->ShowCells && g->MoveForm) {
    delete g->MoveForm;
    g->MoveForm = nullptr;
  }
}
