/*
 * Moves grid data through OLE drag and drop in both directions. For an outgoing drag, a data
 * object takes copies of the text, column or cell bytes and RunDrag holds it while DoDragDrop
 * runs. For an incoming one, DragEnter classifies the offer once and keeps the result in FOk,
 * FIsURI and FDropFormats; DragOver and Drop rely on that state, so they mean nothing before a
 * DragEnter. Drop then opens its own reader on the data object and passes what it finds to the
 * virtual hooks. The RTF switch is shared by both directions.
 */
#include "editors/zogdd.h"

#include <cstring>

#include "vcl/Classes.h"

namespace zogdd {

// Registered once when the program starts: registering a name needs no open
// clipboard, and a drag started before any drop offers its formats under
// their real ids.
UINT CF_COL = RegisterClipboardFormatW(L"Grid Column");
UINT CF_GRIDCELLS = RegisterClipboardFormatW(L"TZorOdudazEviv Cells");
UINT CF_URL = RegisterClipboardFormatW(L"UniformResourceLocator");
// Copies the registered id, so it must stay below CF_URL: variables of one file are initialised
// from top to bottom.
UINT CF_URI = CF_URL;

namespace {
// One switch for the whole program, read on each query, so a change also reaches drags already
// under way.
bool RTFAware = false;

// The caller must have checked that four bytes exist at the offset. memcpy is used because the
// offset need not be aligned for a 32-bit read.
uint32_t ReadU32(const std::string& b, size_t at) {
  uint32_t v = 0;
  memcpy(&v, b.data() + at, sizeof(v));
  return v;
}
}  // namespace

void SetRTFAware(bool Value) { RTFAware = Value; }
bool GetRTFAware() { return RTFAware; }

// ---- TEnumFormats -----------------------------------------------------------------

bool TEnumFormats::Offers(CLIPFORMAT Format) {
  // HasFormat must come first: GetFormatEtc, like ReadBlock in the readers below, takes no format
  // and works on the entry just found.
  if (!HasFormat(Format)) return false;
  FORMATETC fe = GetFormatEtc();
  // A source may list several media for one format. Asking for global memory alone matches what
  // the readers can use, and our own QueryGetData accepts no other value.
  fe.tymed = TYMED_HGLOBAL;
  return GetDataObject()->QueryGetData(&fe) == S_OK;
}

Integer TEnumFormats::SomeInt(CLIPFORMAT Format) {
  std::string b;
  if (!HasFormat(Format) || !ReadBlock(b) || b.size() < 4) return -1;
  return Integer(ReadU32(b, 0));
}

std::unique_ptr<TMemoryStream> TEnumFormats::SomeStream(CLIPFORMAT Format) {
  std::string b;
  if (!HasFormat(Format) || !ReadBlock(b) || b.size() < 8) return nullptr;
  // A length that the block does not hold is a forged or broken block.
  const uint64_t len = ReadU32(b, 0);
  // The size test above keeps the subtraction from wrapping. A 20-byte block can hold at most 12
  // cell bytes, so a length of 13 is refused; bytes beyond the stated length are ignored, since a
  // global block may be larger than was asked for.
  if (len > b.size() - 8) return nullptr;
  auto ms = std::make_unique<TMemoryStream>();
  // A length of zero still gives a stream, an empty one, which Drop tells apart from a block that
  // does not read.
  if (len) ms->Write(b.data() + 8, Integer(len));
  ms->SetPosition(0);
  return ms;
}

UnicodeString TEnumFormats::SomeRTF(CLIPFORMAT Format) {
  std::string b;
  if (!HasFormat(Format) || !ReadBlock(b)) return UnicodeString();
  return DuvArez::AnsiBlockToString(b);
}

UnicodeString TEnumFormats::SomeURI(CLIPFORMAT Format) {
  const UnicodeString wide = SomeText(Format);
  // Characters that the ANSI code page lacks do not survive this round trip.
  return DuvArez::AnsiBlockToString(DuvArez::AnsiBytes(wide));
}

// ---- TSourceDataObject --------------------------------------------------------------

TSourceDataObject::TSourceDataObject(const UnicodeString& stxt, const UnicodeString& srtf, Integer Col,
                                     TMemoryStream* ms)
    : DuvArez::TSourceDataObject(stxt, srtf), scolidx(Col), FHasCells(ms != nullptr) {
  // FHasCells follows the pointer and not the size, so an empty stream is still offered as a cell
  // block.
  if (!ms) return;
  // The whole stream is copied from its start wherever the caller left it, and the caller's
  // position is put back afterwards.
  const Int64 pos = ms->GetPosition();
  FCells.resize(size_t(ms->GetSize()));
  ms->SetPosition(0);
  if (!FCells.empty()) ms->Read(&FCells[0], Integer(FCells.size()));
  ms->SetPosition(pos);
}

HRESULT TSourceDataObject::QueryGetData(FORMATETC* pformatetc) {
  if (!pformatetc) return E_INVALIDARG;
  if (pformatetc->dwAspect != DVASPECT_CONTENT || pformatetc->tymed != TYMED_HGLOBAL) return DV_E_FORMATETC;
  const CLIPFORMAT f = pformatetc->cfFormat;
  // Empty text refuses all three text formats, RTF included, even though EnumFormatEtc lists them.
  // That is how a column drag avoids looking like a text drop.
  if (!textdata.empty() && (f == CF_TEXT || f == CF_UNICODETEXT || (f == DuvArez::CF_RICHTEXT && RTFAware)))
    return S_OK;
  if (FHasCells && f == CF_GRIDCELLS) return S_OK;
  if (scolidx != -1 && f == CF_COL) return S_OK;
  return DV_E_FORMATETC;
}

HRESULT TSourceDataObject::GetData(FORMATETC* pformatetcIn, STGMEDIUM* pmedium) {
  if (!pmedium) return E_INVALIDARG;
  *pmedium = STGMEDIUM{};
  return ComCallback(
      [&]() -> HRESULT {
        // This check also turns away a null request, and it leaves the cell block as the only
        // format that can reach the last branch.
        if (QueryGetData(pformatetcIn) != S_OK) return DV_E_FORMATETC;
        const CLIPFORMAT f = pformatetcIn->cfFormat;
        std::string bytes;
        if (f == CF_UNICODETEXT) {
          // The terminator is counted in: "ab" gives three UTF-16 units, 6 bytes.
          bytes.assign(reinterpret_cast<const char*>(textdata.c_str()), (textdata.size() + 1) * sizeof(wchar_t));
        } else if (f == CF_TEXT) {
          bytes = DuvArez::AnsiBytes(textdata);
        } else if (f == DuvArez::CF_RICHTEXT) {
          bytes = DuvArez::AnsiBytes(rtfdata);  // an empty RTF text is one zero byte
        } else if (f == CF_COL) {
          const int32_t col = scolidx;
          bytes.assign(reinterpret_cast<const char*>(&col), sizeof(col));
        } else {
          const uint32_t len = uint32_t(FCells.size());
          // Zeroing all eight bytes first leaves the upper four at zero after the length is copied
          // in. Five cell bytes make a 13-byte block that starts with 05 and seven zero bytes.
          bytes.assign(8, '\0');
          memcpy(&bytes[0], &len, sizeof(len));
          bytes += FCells;
        }
        HGLOBAL h = DuvArez::BlockOf(bytes.data(), bytes.size());
        if (!h) return DV_E_FORMATETC;
        pmedium->tymed = TYMED_HGLOBAL;
        pmedium->hGlobal = h;
        // With no release object, the receiver owns the memory and frees it through
        // ReleaseStgMedium.
        pmedium->pUnkForRelease = nullptr;
        return S_OK;
      },
      DV_E_FORMATETC);
}

HRESULT TSourceDataObject::EnumFormatEtc(DWORD dwDirection, IEnumFORMATETC** ppenumFormatEtc) {
  if (!ppenumFormatEtc) return E_INVALIDARG;
  *ppenumFormatEtc = nullptr;
  if (dwDirection != DATADIR_GET) return E_NOTIMPL;
  return ComCallback([&] {
    std::vector<CLIPFORMAT> formats{CF_TEXT, CF_UNICODETEXT, CLIPFORMAT(DuvArez::CF_RICHTEXT)};
    if (scolidx != -1) formats.push_back(CLIPFORMAT(CF_COL));
    if (FHasCells) formats.push_back(CLIPFORMAT(CF_GRIDCELLS));
    auto* e = new TSourceEnumFormatEtc(0, std::move(formats));
    // This reference belongs to the caller. The out pointer is set last, so it stays null if
    // building the list throws.
    e->AddRef();
    *ppenumFormatEtc = e;
  }, E_OUTOFMEMORY);
}

// ---- running a drag ---------------------------------------------------------------------

namespace {
HRESULT RunDrag(TZOGDropSource* DropSource, TSourceDataObject* Data, DWORD dwOKEffects, DWORD& dwEffect) {
  // The new data object lives on this reference; the Release below frees it unless a receiver kept
  // one of its own.
  Data->AddRef();
  DropSource->AddRef();
  dwEffect = DROPEFFECT_NONE;
  DropSource->FNoAccept = false;  // a source may serve more than one drag
  HRESULT r = DoDragDrop(Data, DropSource, dwOKEffects, &dwEffect);
  // GiveFeedback keeps FNoAccept current during the loop, so a button released over a refusing
  // place counts as a cancel even if DoDragDrop reports a drop.
  if (DropSource->FNoAccept) r = DRAGDROP_S_CANCEL;
  DropSource->Release();
  Data->Release();
  return r;
}
}  // namespace

HRESULT StartTextDoDragDrop(TZOGDropSource* DropSource, const UnicodeString& stxt, const UnicodeString& srtf,
                            TMemoryStream* ms, DWORD dwOKEffects, DWORD& dwEffect) {
  return RunDrag(DropSource, new TSourceDataObject(stxt, srtf, -1, ms), dwOKEffects, dwEffect);
}

HRESULT StartColDoDragDrop(TZOGDropSource* DropSource, Integer Column, DWORD dwOKEffects, DWORD& dwEffect) {
  return RunDrag(DropSource, new TSourceDataObject(UnicodeString(), UnicodeString(), Column, nullptr), dwOKEffects,
                 dwEffect);
}

}  // namespace zogdd

using zogdd::TEnumFormats;

// ---- TZOGDropTarget ---------------------------------------------------------------------

DWORD TZOGDropTarget::Effect(DWORD Keys, DWORD Allowed) const {
  // A link wins whatever keys are held, but only if the source allows it.
  if (FIsURI && (Allowed & DROPEFFECT_LINK)) return DROPEFFECT_LINK;
  return zogdd::StandardEffect(Keys, Allowed);
}

HRESULT TZOGDropTarget::DragEnter(IDataObject* pDataObj, DWORD grfKeyState, POINTL, DWORD* pdwEffect) {
  if (!pdwEffect) return E_INVALIDARG;
  // The parameter carries the allowed effects in and the chosen one out, so it is read before it
  // is overwritten.
  const DWORD allowed = *pdwEffect;
  *pdwEffect = DROPEFFECT_NONE;
  FIsURI = false;
  FOk = false;
  FDropFormats = TDropFormats();
  return ComCallback([&] {
    if (pDataObj) {
      TEnumFormats reader(pDataObj);
      const bool text = reader.HasText(), files = reader.HasFile(), rtf = reader.HasRTF();
      // CF_URL and CF_URI share an id, so a dragged link sets both flags and puts both dfURL and
      // dfURI in the set.
      const bool col = reader.HasCol(), url = reader.HasURL(), uri = reader.HasURI();
      const bool cells = reader.HasGridCells();
      FOk = (text && FAcceptText) || (files && FAcceptFiles) || (rtf && zogdd::GetRTFAware() && FAcceptText) ||
            (col && FAcceptCols) || ((url || uri) && FAcceptURLs) || cells;
      const std::pair<bool, TDropFormat> offered[] = {{text, dfText}, {files, dfFile}, {rtf, dfRTF},
                                                      {col, dfCol},   {url, dfURL},    {uri, dfURI},
                                                      {cells, dfGridCells}};
      // Formats are recorded even when their switch is off; the hooks see all that is offered,
      // while FOk alone says whether the drag is acceptable.
      for (const auto& [has, format] : offered)
        if (has) FDropFormats.Include(format);
    }
    if (FOk) {
      FIsURI = FDropFormats.Contains(dfURI) && FAcceptURLs;
      *pdwEffect = Effect(grfKeyState, allowed);
    }
    DragMouseEnter();
  }, S_OK);
}

HRESULT TZOGDropTarget::DragOver(DWORD grfKeyState, POINTL pt, DWORD* pdwEffect) {
  if (!pdwEffect) return E_INVALIDARG;
  const DWORD allowed = *pdwEffect;
  *pdwEffect = DROPEFFECT_NONE;
  return ComCallback([&] {
    const DWORD effect = FOk ? Effect(grfKeyState, allowed) : DROPEFFECT_NONE;
    // The hook can only narrow the answer: setting Allow when no effect is possible still reports
    // none. If it throws, the none written above stands.
    bool allow = effect != DROPEFFECT_NONE;
    DragMouseMove(TPoint(pt.x, pt.y), allow, FDropFormats);
    *pdwEffect = allow ? effect : DROPEFFECT_NONE;
  }, S_OK);
}

HRESULT TZOGDropTarget::DragLeave() {
  FIsURI = false;
  return ComCallback([&] { DragMouseLeave(); }, S_OK);
}

HRESULT TZOGDropTarget::Drop(IDataObject* pDataObj, DWORD grfKeyState, POINTL pt, DWORD* pdwEffect) {
  if (!pdwEffect) return E_INVALIDARG;
  const DWORD allowed = *pdwEffect;
  *pdwEffect = DROPEFFECT_NONE;
  if (!FOk || !pDataObj) return S_OK;
  return ComCallback([&] {
    FDropKeys = grfKeyState;
    FDropDeclined = false;
    const DWORD effect = Effect(grfKeyState, allowed);
    if (effect == DROPEFFECT_NONE) return;
    TEnumFormats reader(pDataObj);
    const TPoint p(pt.x, pt.y);
    // Only what the switches let in at the start of the drag is delivered.
    if (FAcceptURLs && reader.HasURI()) {
      DropURL(p, reader.Text());
    } else if (FAcceptCols && reader.HasCol()) {
      DropCol(p, reader.Col());
    } else {
      // Cells go before RTF and text because a grid drag can offer the same content in all these
      // forms.
      if (reader.HasGridCells()) {
        // A block that does not read (its length does not fit) is no drop.
        std::unique_ptr<TMemoryStream> ms = reader.Stream();
        if (ms)
          DropStream(p, ms.get());
        else
          FDropDeclined = true;  // the source keeps what it could not give
      } else if (FAcceptText && zogdd::GetRTFAware() && reader.HasRTF()) {
        DropRTF(p, reader.RTF());
      } else if (FAcceptText && reader.HasText()) {
        DropText(p, reader.Text());
      }
      // Files are delivered in addition to the choice above. SomeFiles has to run before the hook,
      // as it fills the list that GetFiles returns.
      if (FAcceptFiles && reader.HasFile() && reader.SomeFiles(reader.GetFiles())) DropFiles(p, reader.GetFiles());
    }
    // Reported only after the hooks return. If one throws, the source hears none and does not
    // delete its data after a move.
    if (!FDropDeclined) *pdwEffect = effect;
  }, S_OK);
}

// ---- TZOGDropSource --------------------------------------------------------------------

HRESULT TZOGDropSource::QueryContinueDrag(BOOL fEscapePressed, DWORD grfKeyState) {
  HRESULT r = S_OK;
  // Escape is tested before the button, so pressing it while letting go cancels the drag.
  if (fEscapePressed)
    r = DRAGDROP_S_CANCEL;
  else if (!(grfKeyState & MK_LBUTTON))
    r = DRAGDROP_S_DROP;
  // A hook that raises ends nothing it was not asked to end.
  if (r != S_OK) ComCallback([&] { DragDropStop(); });
  ComCallback([&] { QueryDrag(); });
  return r;
}

HRESULT TZOGDropSource::GiveFeedback(DWORD dwEffect) {
  // Stored before the hook runs, so RunDrag sees the right value even if the hook throws.
  FNoAccept = dwEffect == DROPEFFECT_NONE;
  ComCallback([&] { CurrentEffect(dwEffect); });
  return DRAGDROP_S_USEDEFAULTCURSORS;
}
