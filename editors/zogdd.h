// OLE drag-and-drop plumbing of the grid: a reader of the formats a dragged
// data object offers (zogdd::TEnumFormats), a drop-target base that
// classifies a drag and hands a drop to virtual hooks (TZOGDropTarget), a
// drop-source base (TZOGDropSource), the data object of a grid drag with its
// format enumerator (zogdd::TSourceDataObject), the two functions that run a
// drag, and the rule for the default drop effect.
//
// The grid's own target and source (TGridDropTarget, TGridDropSource) derive
// from the two bases and decide what a drop does to the grid.
//
// Formats of a grid drag, each in global memory:
//   CF_TEXT             the text in the ANSI code page, one zero byte
//   CF_UNICODETEXT      the text as UTF-16, one zero character
//   "Rich Text Format"  the RTF text in the ANSI code page, one zero byte
//   "Grid Column"       the column index, signed 32-bit little-endian
//   "TZorOdudazEviv Cells"  the byte count L (32-bit), four zero bytes, then
//                       the L bytes of the grid's cell-block stream
// and read only: CF_HDROP (a DROPFILES header and zero-terminated names) and
// "UniformResourceLocator" (shown as a link; its text comes from
// CF_UNICODETEXT).
//
// The format ids are registered once when the program starts. Foreign data
// is read defensively: no read goes past a block's GlobalSize, a cell block
// whose length does not fit its block is refused, a data object without a
// format enumerator offers nothing, and no exception leaves a COM callback (a
// drop that fails answers DROPEFFECT_NONE). Effects reported to a source are
// always among those it allows.
#pragma once

#include <oleidl.h>

#include <memory>

#include "editors/DuvArez.h"

class TMemoryStream;

// The formats a drag offers to the grid.
enum TDropFormat { dfText, dfFile, dfCol, dfRTF, dfURL, dfGridCells, dfURI };
using TDropFormats = Set<TDropFormat, 8>;

namespace zogdd {

// The ids of "Rich Text Format" (DuvArez::CF_RICHTEXT; CF_RTF is the name
// text in the system headers), "Grid Column", "TZorOdudazEviv Cells" and
// "UniformResourceLocator" (CF_URL and CF_URI are one id).
extern UINT CF_COL;
extern UINT CF_GRIDCELLS;
extern UINT CF_URL;
extern UINT CF_URI;

// While set, drops take rich text before plain text and a grid drag serves
// its RTF text. Set by the grid's drag-and-drop settings.
void SetRTFAware(bool Value);
bool GetRTFAware();

// Copy with Ctrl, else move, among the effects the source allows (the other
// one when it allows only that; none when it allows neither).
using DuvArez::StandardEffect;

// The grid's reader of a dragged data object. A format that is absent, or
// whose data cannot be had as global memory, reads as an empty text, -1, no
// stream or no files.
class TEnumFormats : public DuvArez::TEnumFormats {
 public:
  explicit TEnumFormats(IDataObject* DataObject) : DuvArez::TEnumFormats(DataObject) {}

  // The first 32-bit value of the block.
  Integer SomeInt(CLIPFORMAT Format);
  // The cell block of the format: a new stream (owned by the caller) of the
  // L bytes from offset 8, at position 0; none when the block is shorter
  // than 8 + L bytes.
  std::unique_ptr<TMemoryStream> SomeStream(CLIPFORMAT Format);
  // The block as 8-bit text in the ANSI code page.
  UnicodeString SomeRTF(CLIPFORMAT Format);
  // The block as UTF-16 text, passed through the ANSI code page.
  UnicodeString SomeURI(CLIPFORMAT Format);

  // The format is listed and the data object says it can give it: a column
  // drag lists text formats it never serves, and must not read as a drop of
  // an empty text.
  bool Offers(CLIPFORMAT Format);
  // CF_UNICODETEXT only: plain CF_TEXT is not text to the grid.
  bool HasText() { return Offers(CF_UNICODETEXT); }
  UnicodeString Text() { return SomeText(CF_UNICODETEXT); }
  UnicodeString RTF() { return SomeRTF(CLIPFORMAT(DuvArez::CF_RICHTEXT)); }
  Integer Col() { return SomeInt(CLIPFORMAT(CF_COL)); }
  std::unique_ptr<TMemoryStream> Stream() { return SomeStream(CLIPFORMAT(CF_GRIDCELLS)); }
  UnicodeString URI() { return SomeURI(CLIPFORMAT(CF_URI)); }
  bool HasRTF() { return Offers(CLIPFORMAT(DuvArez::CF_RICHTEXT)); }
  bool HasFile() { return Offers(CF_HDROP); }
  bool HasCol() { return Offers(CLIPFORMAT(CF_COL)); }
  bool HasURL() { return Offers(CLIPFORMAT(CF_URL)); }
  bool HasURI() { return Offers(CLIPFORMAT(CF_URI)); }
  bool HasGridCells() { return Offers(CLIPFORMAT(CF_GRIDCELLS)); }
};

}  // namespace zogdd

// The base of the grid's drop target. A drag is acceptable when it offers,
// in this order: text with AcceptText; files with AcceptFiles; RTF while
// RTF-aware with AcceptText; a column with AcceptCols; a URL with
// AcceptURLs; a cell block. A drop delivers exactly one of: a URL (the link
// effect), a column, or the first of cell block, RTF and text; and then the
// files. Only what the Accept switches let in is delivered.
class TZOGDropTarget : public TInterfaced<IDropTarget> {
 public:
  TZOGDropTarget() = default;
  HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* pDataObj, DWORD grfKeyState, POINTL pt,
                                      DWORD* pdwEffect) override;
  HRESULT STDMETHODCALLTYPE DragOver(DWORD grfKeyState, POINTL pt, DWORD* pdwEffect) override;
  HRESULT STDMETHODCALLTYPE DragLeave() override;
  HRESULT STDMETHODCALLTYPE Drop(IDataObject* pDataObj, DWORD grfKeyState, POINTL pt, DWORD* pdwEffect) override;

  // The hooks; pt is the drag point in screen coordinates. The stream and
  // the file list belong to the drop and go when the hook returns.
  virtual void DropText(const TPoint& pt, const UnicodeString& s) = 0;
  virtual void DropStream(const TPoint& pt, TMemoryStream* ms) = 0;
  virtual void DropCol(const TPoint& pt, Integer Col) = 0;
  virtual void DropRTF(const TPoint& pt, const UnicodeString& s) = 0;
  virtual void DropFiles(const TPoint& pt, TStrings* Files) = 0;
  virtual void DropURL(const TPoint& pt, const UnicodeString& s) = 0;
  // Allow starts true when the drag is acceptable; clearing it shows the
  // no-drop cursor.
  virtual void DragMouseMove(const TPoint& pt, bool& Allow, TDropFormats DropFormats) {
    (void)pt;
    (void)Allow;
    (void)DropFormats;
  }
  virtual void DragMouseEnter() = 0;
  virtual void DragMouseLeave() = 0;

  bool GetAcceptText() const { return FAcceptText; }
  void SetAcceptText(bool Value) { FAcceptText = Value; }
  bool GetAcceptFiles() const { return FAcceptFiles; }
  void SetAcceptFiles(bool Value) { FAcceptFiles = Value; }
  bool GetAcceptCols() const { return FAcceptCols; }
  void SetAcceptCols(bool Value) { FAcceptCols = Value; }
  bool GetAcceptURLs() const { return FAcceptURLs; }
  void SetAcceptURLs(bool Value) { FAcceptURLs = Value; }
  TDropFormats GetDropFormats() const { return FDropFormats; }
  bool GetOk() const { return FOk; }
  bool GetIsURI() const { return FIsURI; }

 protected:
  bool FOk = false;
  bool FIsURI = false;
  bool FAcceptText = true;
  bool FAcceptFiles = true;
  bool FAcceptCols = false;
  bool FAcceptURLs = true;
  TDropFormats FDropFormats;
  // The keys (MK_*) of the drop being delivered.
  DWORD FDropKeys = 0;
  // Set by a hook that takes nothing from the drop: the source then hears
  // DROPEFFECT_NONE and keeps its data.
  bool FDropDeclined = false;

 private:
  // The effect to show or report: the link for a URL, else the standard one.
  DWORD Effect(DWORD Keys, DWORD Allowed) const;
};

// The base of the grid's drop source: Escape cancels, releasing the left
// button drops; DragDropStop runs once when either happens, QueryDrag on
// every query, CurrentEffect on every feedback.
class TZOGDropSource : public TInterfaced<IDropSource> {
 public:
  HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL fEscapePressed, DWORD grfKeyState) override;
  HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD dwEffect) override;

  virtual void DragDropStop() {}
  virtual void CurrentEffect(DWORD dwEffect) { (void)dwEffect; }
  virtual void QueryDrag() {}

  // The last feedback reported no acceptable effect.
  bool FNoAccept = false;
};

namespace zogdd {

// The data of one grid drag: text, RTF text, a column (-1 for none) and a
// cell block (empty for none; copied when the drag starts, so a receiver
// that keeps the object never reads a freed stream).
class TSourceDataObject : public DuvArez::TSourceDataObject {
 public:
  TSourceDataObject(const UnicodeString& stxt, const UnicodeString& srtf, Integer Col, TMemoryStream* ms);
  HRESULT STDMETHODCALLTYPE GetData(FORMATETC* pformatetcIn, STGMEDIUM* pmedium) override;
  HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* pformatetc) override;
  HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD dwDirection, IEnumFORMATETC** ppenumFormatEtc) override;

  Integer scolidx = -1;
  bool FHasCells = false;
  std::string FCells;  // the cell block's bytes
};

// CF_TEXT, CF_UNICODETEXT, rich text, then the column and the cell block
// when the drag has them.
using TSourceEnumFormatEtc = DuvArez::TSourceEnumFormatEtc;

// Run a drag of text, RTF text and (when ms is given) a cell block, or of
// one column. The drag holds a reference to DropSource while it runs (a
// source nobody else holds goes with it). Answers DRAGDROP_S_CANCEL when the
// last feedback found no acceptable effect, else DoDragDrop's result;
// dwEffect is the effect DoDragDrop reported.
HRESULT StartTextDoDragDrop(TZOGDropSource* DropSource, const UnicodeString& stxt, const UnicodeString& srtf,
                            TMemoryStream* ms, DWORD dwOKEffects, DWORD& dwEffect);
HRESULT StartColDoDragDrop(TZOGDropSource* DropSource, Integer Column, DWORD dwOKEffects, DWORD& dwEffect);

}  // namespace zogdd
