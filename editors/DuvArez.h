// OLE text drag-and-drop for edit controls: a reader of the formats a dragged
// data object offers, a drop-target base class, a drop source, a source data
// object with its format enumerator, and the function that runs a drag of a
// text. Plain and Unicode text and file lists only.
//
// Foreign data is read defensively: every block is read no further than its
// GlobalSize, a data object without a format enumerator reads as offering
// nothing, and no exception leaves a COM callback (a failing drop answers
// DROPEFFECT_NONE). Drops report only effects the source allows.
#pragma once

#include <oleidl.h>

#include <memory>
#include <string>
#include <vector>

#include "vcl/Classes.h"
#include "vcl/ComObj.h"

namespace DuvArez {

// The id of "Rich Text Format" (CF_RTF is the name text in the system
// headers), registered when the program starts.
extern UINT CF_RICHTEXT;

// The drop effect for the keys held (MK_* flags) among the Allowed ones:
// copy with Ctrl, else move; the other one when the source does not allow
// it; none when it allows neither.
DWORD StandardEffect(DWORD Keys, DWORD Allowed);

// Runs a drag of the text (and the RTF text) with a source of its own.
// Answers DRAGDROP_S_CANCEL when the last feedback found no acceptable
// effect, else DoDragDrop's result; dwEffect is the effect of the drop.
HRESULT StartTextDoDragDrop(const UnicodeString& stxt, const UnicodeString& srtf, DWORD dwOKEffects,
                            DWORD& dwEffect);

// X scaled from 96 pixels per inch to the screen's (multiply, then divide
// with rounding).
Integer ScaleFromSmallFontsDimension(Integer X);

// Pieces shared with the grid's drag-and-drop unit (editors/zogdd).
// The entry of a format as global memory, content aspect, no device, index -1.
FORMATETC MakeFormat(CLIPFORMAT Format);
// A new global block (moveable, zero-filled, shareable) with a copy of the
// bytes; nullptr when it cannot be had.
HGLOBAL BlockOf(const void* Data, size_t Size);
// The text in the ANSI code page followed by one zero byte.
std::string AnsiBytes(const UnicodeString& s);
// The 8-bit text in the ANSI code page up to the first zero byte (or the
// end of the bytes).
UnicodeString AnsiBlockToString(const std::string& Bytes);

// Reads the formats a data object offers and fetches their data.
class TEnumFormats {
 public:
  explicit TEnumFormats(IDataObject* DataObject);
  ~TEnumFormats();
  TEnumFormats(const TEnumFormats&) = delete;
  TEnumFormats& operator=(const TEnumFormats&) = delete;

  IDataObject* GetDataObject() const { return FDataObject; }
  void SetDataObject(IDataObject* Value);
  // Back to the first entry; false when there is no enumerator.
  bool Reset();
  // Reads the next entry into FormatEtc; Valid tells whether there was one.
  bool Next();
  // Looks for an entry of the format; it stays current when found.
  bool HasFormat(CLIPFORMAT ClipFormat);
  // The global handle of the current entry's data, or nullptr; valid until
  // the next call or the reader's end.
  HGLOBAL Handle(DWORD Tymed);
  HGLOBAL GlobalHandle() { return Handle(TYMED_HGLOBAL); }
  // A copy of the current entry's global block (at most GlobalSize bytes).
  bool ReadBlock(std::string& Bytes);

  UnicodeString SomeText(CLIPFORMAT Format);
  // The file names of a CF_HDROP entry into Files (cleared first); true
  // when there is at least one.
  bool SomeFiles(TStrings* Files);
  UnicodeString RTF();
  // CF_UNICODETEXT, else CF_TEXT in the ANSI code page.
  UnicodeString Text();
  bool HasText() { return HasFormat(CF_UNICODETEXT) || HasFormat(CF_TEXT); }
  bool HasRTF() { return CF_RICHTEXT != 0 && HasFormat(CLIPFORMAT(CF_RICHTEXT)); }
  bool HasFile() { return HasFormat(CF_HDROP); }

  Integer GetCount() const { return FCount; }
  bool GetValid() const { return FValid; }
  const FORMATETC& GetFormatEtc() const { return FFormatEtc; }
  DWORD GetAspect() const { return FFormatEtc.dwAspect; }
  CLIPFORMAT GetFormat() const { return FFormatEtc.cfFormat; }
  LONG GetIndex() const { return FFormatEtc.lindex; }
  DWORD GetMedium() const { return FFormatEtc.tymed; }
  TStringList* GetFiles() const { return FFiles.get(); }

 private:
  void ReleaseMedium();
  IDataObject* FDataObject = nullptr;
  IEnumFORMATETC* FEnumerator = nullptr;
  FORMATETC FFormatEtc{};
  bool FValid = false;
  Integer FCount = 0;
  STGMEDIUM FMedium{};
  bool FHasMedium = false;
  std::unique_ptr<TStringList> FFiles;
};

}  // namespace DuvArez

// The base of an edit's drop target: accepts text and files, hands drops to
// the virtual hooks (which do nothing here).
class TAEDropTarget : public TInterfaced<IDropTarget> {
 public:
  TAEDropTarget() = default;
  HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* pDataObj, DWORD grfKeyState, POINTL pt,
                                      DWORD* pdwEffect) override;
  HRESULT STDMETHODCALLTYPE DragOver(DWORD grfKeyState, POINTL pt, DWORD* pdwEffect) override;
  HRESULT STDMETHODCALLTYPE DragLeave() override;
  HRESULT STDMETHODCALLTYPE Drop(IDataObject* pDataObj, DWORD grfKeyState, POINTL pt, DWORD* pdwEffect) override;

  virtual void DropText(const TPoint& pt, const UnicodeString& s) {
    (void)pt;
    (void)s;
  }
  virtual void DropRTF(const TPoint& pt, const UnicodeString& s) {
    (void)pt;
    (void)s;
  }
  virtual void DropFiles(const TPoint& pt, TStrings* Files) {
    (void)pt;
    (void)Files;
  }
  virtual void DragMouseMove(const TPoint& pt, bool& Allow) {
    (void)pt;
    Allow = true;
  }

  bool GetOk() const { return FOk; }

 protected:
  bool FOk = false;
  // The keys (MK_*) of the drop being delivered.
  DWORD FDropKeys = 0;
  // Set by a hook that takes nothing from the drop: the source then hears
  // DROPEFFECT_NONE and keeps its data.
  bool FDropDeclined = false;
};

class TAEDropSource : public TInterfaced<IDropSource> {
 public:
  HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL fEscapePressed, DWORD grfKeyState) override;
  HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD dwEffect) override;
  bool FNoAccept = false;
};

namespace DuvArez {

// The data of a drag: the text as CF_TEXT and CF_UNICODETEXT (the RTF text
// is listed but not served).
class TSourceDataObject : public TInterfaced<IDataObject> {
 public:
  TSourceDataObject(const UnicodeString& stxt, const UnicodeString& srtf) : textdata(stxt), rtfdata(srtf) {}
  HRESULT STDMETHODCALLTYPE GetData(FORMATETC* pformatetcIn, STGMEDIUM* pmedium) override;
  HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC* pformatetc, STGMEDIUM* pmedium) override;
  HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* pformatetc) override;
  HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC* pformatectIn, FORMATETC* pformatetcOut) override;
  HRESULT STDMETHODCALLTYPE SetData(FORMATETC* pformatetc, STGMEDIUM* pmedium, BOOL fRelease) override;
  HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD dwDirection, IEnumFORMATETC** ppenumFormatEtc) override;
  HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC* pformatetc, DWORD advf, IAdviseSink* pAdvSink,
                                    DWORD* pdwConnection) override;
  HRESULT STDMETHODCALLTYPE DUnadvise(DWORD dwConnection) override;
  HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA** ppenumAdvise) override;

  UnicodeString textdata;
  UnicodeString rtfdata;
};

// Lists the given formats (the edit's: CF_TEXT, CF_UNICODETEXT and rich
// text), each as global memory.
class TSourceEnumFormatEtc : public TInterfaced<IEnumFORMATETC> {
 public:
  explicit TSourceEnumFormatEtc(ULONG Index = 0);
  TSourceEnumFormatEtc(ULONG Index, std::vector<CLIPFORMAT> Formats) : FIndex(Index), FFormats(std::move(Formats)) {}
  HRESULT STDMETHODCALLTYPE Next(ULONG celt, FORMATETC* rgelt, ULONG* pceltFetched) override;
  HRESULT STDMETHODCALLTYPE Skip(ULONG celt) override;
  HRESULT STDMETHODCALLTYPE Reset() override;
  HRESULT STDMETHODCALLTYPE Clone(IEnumFORMATETC** ppenum) override;
  ULONG FIndex;
  std::vector<CLIPFORMAT> FFormats;
};

}  // namespace DuvArez
