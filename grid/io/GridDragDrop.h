// The grid's own OLE drop target and drop source: what a drag over the grid
// shows and what a drop does to its cells, rows and columns.
#pragma once

#include "editors/zogdd.h"

class TZorOdudazEviv;

// Takes text (pasted as a block, optionally into inserted or appended rows),
// the grid's cell block, rich text, links, files (a CSV or spreadsheet file
// is loaded) and columns (moved to the drop position). Every point is in
// screen coordinates.
class TGridDropTarget : public TZOGDropTarget {
 public:
  explicit TGridDropTarget(TZorOdudazEviv* AGrid);

  void DropText(const TPoint& pt, const UnicodeString& s) override;
  void DropStream(const TPoint& pt, TMemoryStream* ms) override;
  void DropCol(const TPoint& pt, Integer Col) override;
  void DropRTF(const TPoint& pt, const UnicodeString& s) override;
  void DropFiles(const TPoint& pt, TStrings* Files) override;
  void DropURL(const TPoint& pt, const UnicodeString& s) override;
  void DragMouseMove(const TPoint& pt, bool& Allow, TDropFormats DropFormats) override;
  void DragMouseEnter() override {}
  HRESULT STDMETHODCALLTYPE Drop(IDataObject* pDataObj, DWORD grfKeyState, POINTL pt, DWORD* pdwEffect) override;
  void DragMouseLeave() override;

 private:
  TZorOdudazEviv* FGrid;

  // The cell under pt (-1 where none); append when the point lies below
  // the last row of a grid that appends whole rows, the cell then being the
  // last row's first normal column (never for a column drag).
  struct TDropCell {
    Integer c = -1, r = -1;
    bool append = false;
  };
  TDropCell DropCell(const TPoint& pt);
  // Whether a drag with these formats may drop at cell (c, r) (-1 where
  // none); a column drag right of the last column gets c = ColCount, r = 0.
  // The application has the last word through OnOleDragOver.
  bool Decide(Integer& c, Integer& r, TDropFormats DropFormats);
  // A link or rich text stored in the cell under pt, when the event allows.
  void DropIntoCell(const TPoint& pt, const UnicodeString& s, bool URL);
};

// Moves the drag image with the cursor and keeps the last move or copy
// effect the target reported.
class TGridDropSource : public TZOGDropSource {
 public:
  explicit TGridDropSource(TZorOdudazEviv* aGrid);

  void DragDropStop() override;
  void CurrentEffect(DWORD dwEffect) override;
  void QueryDrag() override;

  DWORD FLastEffect = DROPEFFECT_NONE;

 private:
  TZorOdudazEviv* FGrid;
};
