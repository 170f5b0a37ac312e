/*
 * Carries text out of an edit and brings text or files into one by OLE drag and drop. On the way
 * out, StartTextDoDragDrop hands OLE a data object and a drop source; the data object builds a
 * fresh global block for each request it serves, and the source remembers whether the last
 * feedback found a taker. On the way in, the drop target decides in DragEnter whether the data is
 * usable, keeps that answer for DragOver and Drop, and reads the data through TEnumFormats. That
 * reader has one current entry and one held medium, so a search must come before each read.
 */
#include "editors/DuvArez.h"

#include <shlobj.h>

#include <algorithm>

namespace DuvArez {

// Registered once when the program starts; registering a name needs no open
// clipboard, and a drag started before any drop sees the real id.
UINT CF_RICHTEXT = RegisterClipboardFormatW(L"Rich Text Format");

DWORD StandardEffect(DWORD Keys, DWORD Allowed) {
  const bool copyAllowed = Allowed & DROPEFFECT_COPY, moveAllowed = Allowed & DROPEFFECT_MOVE;
  if (Keys & MK_CONTROL) return copyAllowed ? DROPEFFECT_COPY : (moveAllowed ? DROPEFFECT_MOVE : DROPEFFECT_NONE);
  return moveAllowed ? DROPEFFECT_MOVE : (copyAllowed ? DROPEFFECT_COPY : DROPEFFECT_NONE);
}

// The division rounds to the nearest whole number: X = 10 on a 120 pixels per inch screen gives 10
// * 120 / 96 = 12.5, so 13.
Integer ScaleFromSmallFontsDimension(Integer X) {
  HDC dc = GetDC(nullptr);
  Integer ppi = GetDeviceCaps(dc, LOGPIXELSX);
  ReleaseDC(nullptr, dc);
  return MulDiv(X, ppi, 96);
}

HRESULT StartTextDoDragDrop(const UnicodeString& stxt, const UnicodeString& srtf, DWORD dwOKEffects,
                            DWORD& dwEffect) {
  // The references taken here keep both objects alive past DoDragDrop, whatever OLE releases by
  // itself; FNoAccept is read from the source afterwards, so its Release has to stay below that
  // line.
  auto* source = new TAEDropSource;
  auto* data = new TSourceDataObject(stxt, srtf);
  source->AddRef();
  data->AddRef();
  dwEffect = DROPEFFECT_NONE;
  HRESULT r = DoDragDrop(data, source, dwOKEffects, &dwEffect);
  if (source->FNoAccept) r = DRAGDROP_S_CANCEL;
  data->Release();
  source->Release();
  return r;
}

// ---- TEnumFormats ------------------------------------------------------------------

TEnumFormats::TEnumFormats(IDataObject* DataObject) : FFiles(std::make_unique<TStringList>()) {
  SetDataObject(DataObject);
}

// Passing nullptr releases the medium, the enumerator and the data object in that order and takes
// nothing new.
TEnumFormats::~TEnumFormats() { SetDataObject(nullptr); }

// ReleaseStgMedium frees the data in the way its kind demands. Clearing the flag and the struct
// makes a second call harmless.
void TEnumFormats::ReleaseMedium() {
  if (FHasMedium) ReleaseStgMedium(&FMedium);
  FHasMedium = false;
  FMedium = STGMEDIUM{};
}

void TEnumFormats::SetDataObject(IDataObject* Value) {
  ReleaseMedium();
  if (FEnumerator) FEnumerator->Release();
  FEnumerator = nullptr;
  if (FDataObject) FDataObject->Release();
  FDataObject = Value;
  FValid = false;
  FCount = 0;
  if (!FDataObject) return;
  FDataObject->AddRef();
  // Without an enumerator the object offers nothing that can be read.
  if (FAILED(FDataObject->EnumFormatEtc(DATADIR_GET, &FEnumerator))) FEnumerator = nullptr;
  Reset();
}

// Leaves no entry current: Next has to succeed before Handle or ReadBlock can give anything.
bool TEnumFormats::Reset() {
  FValid = false;
  FCount = 0;
  return FEnumerator && SUCCEEDED(FEnumerator->Reset());
}

// FCount goes up even on the call that finds no entry, so after a full walk over 3 entries it is
// 4.
bool TEnumFormats::Next() {
  ++FCount;
  // The enumerator allocates the target device for its caller, who has to free it before the entry
  // is overwritten.
  if (FFormatEtc.ptd) CoTaskMemFree(FFormatEtc.ptd);
  FFormatEtc = FORMATETC{};
  ULONG got = 0;
  FValid = FEnumerator && FEnumerator->Next(1, &FFormatEtc, &got) == S_OK && got == 1;
  return FValid;
}

// Each search starts again from the first entry, so the order in which formats are asked for does
// not matter. After a miss, the entry read last is not the wanted one.
bool TEnumFormats::HasFormat(CLIPFORMAT ClipFormat) {
  if (!Reset()) return false;
  // A broken enumerator that never ends is not followed for ever.
  for (int guard = 0; guard < 4096 && Next(); ++guard)
    if (FFormatEtc.cfFormat == ClipFormat) return true;
  return false;
}

HGLOBAL TEnumFormats::Handle(DWORD Tymed) {
  ReleaseMedium();
  // An entry may offer several media at once: with HGLOBAL and ISTREAM the mask is 1 | 4 = 5, and
  // asking for 1 passes. The request below is then narrowed to the one wanted, so that the source
  // has no choice.
  if (!FValid || (FFormatEtc.tymed & Tymed) != Tymed || !FDataObject) return nullptr;
  FORMATETC fe = FFormatEtc;
  fe.tymed = Tymed;
  STGMEDIUM m{};
  if (FAILED(FDataObject->GetData(&fe, &m))) return nullptr;
  // The medium is kept even when it turns out to be of another kind than global memory, so that
  // the next ReleaseMedium frees it.
  FMedium = m;
  FHasMedium = true;
  if (m.tymed != TYMED_HGLOBAL) return nullptr;
  return m.hGlobal;
}

// Copies the block and gives the medium back at once, so no handle outlives the call. A block that
// cannot be locked answers false.
bool TEnumFormats::ReadBlock(std::string& Bytes) {
  Bytes.clear();
  HGLOBAL h = GlobalHandle();
  if (!h) return false;
  SIZE_T size = GlobalSize(h);
  const void* p = GlobalLock(h);
  if (p && size) Bytes.assign(static_cast<const char*>(p), size);
  if (p) GlobalUnlock(h);
  ReleaseMedium();
  return p != nullptr;
}

UnicodeString TEnumFormats::SomeText(CLIPFORMAT Format) {
  std::string b;
  if (!HasFormat(Format) || !ReadBlock(b)) return UnicodeString();
  // The division drops an odd last byte: 7 bytes give 3 characters. The text then ends at its
  // first zero, since a block may be larger than the text in it.
  UnicodeString s(reinterpret_cast<const wchar_t*>(b.data()), b.size() / sizeof(wchar_t));
  size_t z = s.find(L'\0');
  if (z != UnicodeString::npos) s.erase(z);
  return s;
}

UnicodeString AnsiBlockToString(const std::string& b) {
  std::string a = b.substr(0, b.find('\0'));
  if (a.empty()) return UnicodeString();
  // The first call only measures. As the length is passed explicitly, n counts no terminator, and
  // the string gets exactly n characters; a failed conversion leaves it empty.
  int n = MultiByteToWideChar(CP_ACP, 0, a.data(), int(a.size()), nullptr, 0);
  UnicodeString s(size_t(std::max(n, 0)), L'\0');
  if (n > 0) MultiByteToWideChar(CP_ACP, 0, a.data(), int(a.size()), &s[0], n);
  return s;
}

UnicodeString TEnumFormats::RTF() {
  std::string b;
  if (!HasRTF() || !ReadBlock(b)) return UnicodeString();
  return AnsiBlockToString(b);
}

UnicodeString TEnumFormats::Text() {
  if (HasFormat(CF_UNICODETEXT)) {
    std::string b;
    // When the Unicode block cannot be fetched, control falls through to the ANSI text instead of
    // giving up.
    if (ReadBlock(b)) {
      UnicodeString s(reinterpret_cast<const wchar_t*>(b.data()), b.size() / sizeof(wchar_t));
      return s.substr(0, s.find(L'\0'));
    }
  }
  std::string b;
  if (HasFormat(CF_TEXT) && ReadBlock(b)) return AnsiBlockToString(b);
  return UnicodeString();
}

// The block is a DROPFILES header, then names that each end in a zero, then an empty name that
// ends the list. Names read before a break are kept.
bool TEnumFormats::SomeFiles(TStrings* Files) {
  Files->Clear();
  std::string b;
  if (!HasFile() || !ReadBlock(b) || b.size() < sizeof(DROPFILES)) return false;
  DROPFILES df;
  memcpy(&df, b.data(), sizeof(df));
  // pFiles is the offset of the first name from the start of the block. With a 20 byte header and
  // the wide names A and B, the names start at 20 and 24, and the empty name at 28 ends the loop.
  size_t pos = df.pFiles;
  while (pos < b.size()) {
    UnicodeString name;
    if (df.fWide) {
      size_t end = pos;
      while (end + 1 < b.size() && (b[end] || b[end + 1])) end += 2;
      if (end + 1 >= b.size()) break;  // no terminator inside the block
      name.assign(reinterpret_cast<const wchar_t*>(b.data() + pos), (end - pos) / 2);
      pos = end + 2;
    } else {
      size_t end = b.find('\0', pos);
      if (end == std::string::npos) break;
      name = AnsiBlockToString(b.substr(pos, end - pos));
      pos = end + 1;
    }
    if (name.empty()) break;
    Files->Add(name);
  }
  return Files->GetCount() > 0;
}

// ---- TSourceDataObject -----------------------------------------------------------------

std::string AnsiBytes(const UnicodeString& s) {
  // The extra byte is the terminator. An empty text gives n = 0 and so a block of that one zero
  // byte.
  int n = WideCharToMultiByte(CP_ACP, 0, s.data(), int(s.size()), nullptr, 0, nullptr, nullptr);
  std::string a(size_t(std::max(n, 0)) + 1, '\0');
  if (n > 0) WideCharToMultiByte(CP_ACP, 0, s.data(), int(s.size()), &a[0], n, nullptr, nullptr);
  return a;
}

FORMATETC MakeFormat(CLIPFORMAT f) {
  FORMATETC fe{};
  fe.cfFormat = f;
  fe.ptd = nullptr;
  fe.dwAspect = DVASPECT_CONTENT;
  fe.lindex = -1;
  fe.tymed = TYMED_HGLOBAL;
  return fe;
}

HGLOBAL BlockOf(const void* Data, size_t Size) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, Size);
  if (!h) return nullptr;
  void* p = GlobalLock(h);
  if (!p) {
    GlobalFree(h);
    return nullptr;
  }
  memcpy(p, Data, Size);
  GlobalUnlock(h);
  return h;
}

// Rich text is refused here, although the enumerator lists it.
HRESULT TSourceDataObject::QueryGetData(FORMATETC* pformatetc) {
  if (!pformatetc) return E_INVALIDARG;
  if (pformatetc->dwAspect != DVASPECT_CONTENT || pformatetc->tymed != TYMED_HGLOBAL) return DV_E_FORMATETC;
  if (pformatetc->cfFormat != CF_TEXT && pformatetc->cfFormat != CF_UNICODETEXT) return DV_E_FORMATETC;
  return S_OK;
}

HRESULT TSourceDataObject::GetData(FORMATETC* pformatetcIn, STGMEDIUM* pmedium) {
  if (!pmedium) return E_INVALIDARG;
  *pmedium = STGMEDIUM{};
  return ComCallback(
      [&]() -> HRESULT {
        if (QueryGetData(pformatetcIn) != S_OK) return DV_E_FORMATETC;
        HGLOBAL h = nullptr;
        if (pformatetcIn->cfFormat == CF_UNICODETEXT) {
          // The terminator is part of the block: a text of 2 characters takes 3 * 2 = 6 bytes.
          h = BlockOf(textdata.c_str(), (textdata.size() + 1) * sizeof(wchar_t));
        } else {
          const std::string a = AnsiBytes(textdata);
          h = BlockOf(a.data(), a.size());
        }
        if (!h) return DV_E_FORMATETC;
        pmedium->tymed = TYMED_HGLOBAL;
        pmedium->hGlobal = h;
        // Without a release object the receiver owns the block and frees it through
        // ReleaseStgMedium.
        pmedium->pUnkForRelease = nullptr;
        return S_OK;
      },
      DV_E_FORMATETC);
}

HRESULT TSourceDataObject::GetDataHere(FORMATETC*, STGMEDIUM*) { return DV_E_FORMATETC; }

HRESULT TSourceDataObject::GetCanonicalFormatEtc(FORMATETC*, FORMATETC* pformatetcOut) {
  if (pformatetcOut) pformatetcOut->ptd = nullptr;
  return E_NOTIMPL;
}

HRESULT TSourceDataObject::SetData(FORMATETC*, STGMEDIUM*, BOOL) { return DV_E_FORMATETC; }

HRESULT TSourceDataObject::EnumFormatEtc(DWORD dwDirection, IEnumFORMATETC** ppenumFormatEtc) {
  if (!ppenumFormatEtc) return E_INVALIDARG;
  *ppenumFormatEtc = nullptr;
  if (dwDirection != DATADIR_GET) return E_NOTIMPL;
  return ComCallback([&] {
    auto* e = new TSourceEnumFormatEtc;
    // This reference passes to the caller, who releases the enumerator.
    e->AddRef();
    *ppenumFormatEtc = e;
  }, E_OUTOFMEMORY);
}

HRESULT TSourceDataObject::DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) { return OLE_E_ADVISENOTSUPPORTED; }
HRESULT TSourceDataObject::DUnadvise(DWORD) { return OLE_E_ADVISENOTSUPPORTED; }
HRESULT TSourceDataObject::EnumDAdvise(IEnumSTATDATA** ppenumAdvise) {
  if (ppenumAdvise) *ppenumAdvise = nullptr;
  return OLE_E_ADVISENOTSUPPORTED;
}

// ---- TSourceEnumFormatEtc -----------------------------------------------------------------

TSourceEnumFormatEtc::TSourceEnumFormatEtc(ULONG Index)
    : TSourceEnumFormatEtc(Index, {CF_TEXT, CF_UNICODETEXT, CLIPFORMAT(CF_RICHTEXT)}) {}

// Fewer entries than asked for is S_FALSE, not an error: a request for 5 of 3 formats fills 3 and
// reports 3 as fetched.
HRESULT TSourceEnumFormatEtc::Next(ULONG celt, FORMATETC* rgelt, ULONG* pceltFetched) {
  if (!rgelt) return E_INVALIDARG;
  ULONG n = 0;
  while (n < celt && FIndex < FFormats.size()) rgelt[n++] = MakeFormat(FFormats[FIndex++]);
  if (pceltFetched) *pceltFetched = n;
  return n == celt ? S_OK : S_FALSE;
}

HRESULT TSourceEnumFormatEtc::Skip(ULONG celt) {
  // Comparing with what is left avoids an overflow of FIndex + celt, and relies on FIndex not
  // being beyond the end. At 1 of 3, skipping 5 stops at 3.
  if (celt > FFormats.size() - FIndex) {
    FIndex = ULONG(FFormats.size());
    return S_FALSE;
  }
  FIndex += celt;
  return S_OK;
}

HRESULT TSourceEnumFormatEtc::Reset() {
  FIndex = 0;
  return S_OK;
}

HRESULT TSourceEnumFormatEtc::Clone(IEnumFORMATETC** ppenum) {
  if (!ppenum) return E_INVALIDARG;
  *ppenum = nullptr;
  return ComCallback([&] {
    // The copy goes on from the same position but moves independently of this one.
    auto* e = new TSourceEnumFormatEtc(FIndex, FFormats);
    e->AddRef();
    *ppenum = e;
  }, E_OUTOFMEMORY);
}

}  // namespace DuvArez

using namespace DuvArez;

// ---- TAEDropTarget -------------------------------------------------------------------------

HRESULT TAEDropTarget::DragEnter(IDataObject* pDataObj, DWORD grfKeyState, POINTL, DWORD* pdwEffect) {
  if (!pdwEffect) return E_INVALIDARG;
  // The parameter carries the allowed effects in and the chosen one out, so it is saved before it
  // is overwritten.
  const DWORD allowed = *pdwEffect;
  *pdwEffect = DROPEFFECT_NONE;
  FOk = false;
  return ComCallback([&] {
    if (!pDataObj) return;
    TEnumFormats reader(pDataObj);
    FOk = reader.HasText() || reader.HasFile();
    if (FOk) *pdwEffect = StandardEffect(grfKeyState, allowed);
  }, S_OK);
}

HRESULT TAEDropTarget::DragOver(DWORD grfKeyState, POINTL pt, DWORD* pdwEffect) {
  if (!pdwEffect) return E_INVALIDARG;
  const DWORD allowed = *pdwEffect;
  *pdwEffect = DROPEFFECT_NONE;
  return ComCallback([&] {
    DWORD effect = FOk ? StandardEffect(grfKeyState, allowed) : DROPEFFECT_NONE;
    bool allow = true;
    // The hook is called even when the data is unusable. It can veto an effect but cannot grant
    // one.
    DragMouseMove(TPoint(pt.x, pt.y), allow);
    *pdwEffect = allow ? effect : DROPEFFECT_NONE;
  }, S_OK);
}

// FOk may stay as it is, because the next DragEnter sets it anew.
HRESULT TAEDropTarget::DragLeave() { return S_OK; }

HRESULT TAEDropTarget::Drop(IDataObject* pDataObj, DWORD grfKeyState, POINTL pt, DWORD* pdwEffect) {
  if (!pdwEffect) return E_INVALIDARG;
  const DWORD allowed = *pdwEffect;
  *pdwEffect = DROPEFFECT_NONE;
  if (!FOk || !pDataObj) return S_OK;
  return ComCallback([&] {
    // Both fields are set before the hooks run, since the hooks may read the keys and set the
    // refusal.
    FDropKeys = grfKeyState;
    FDropDeclined = false;
    const DWORD effect = StandardEffect(grfKeyState, allowed);
    if (effect == DROPEFFECT_NONE) return;
    TEnumFormats reader(pDataObj);
    TPoint p(pt.x, pt.y);
    // Data that offers both text and files reaches both hooks, text first.
    if (reader.HasText()) DropText(p, reader.Text());
    if (reader.HasFile() && reader.SomeFiles(reader.GetFiles())) DropFiles(p, reader.GetFiles());
    // The effect is reported only after the hooks return, so a hook that throws leaves
    // DROPEFFECT_NONE and a moving source keeps its text.
    if (!FDropDeclined) *pdwEffect = effect;
  }, S_OK);
}

// ---- TAEDropSource ------------------------------------------------------------------------

HRESULT TAEDropSource::QueryContinueDrag(BOOL fEscapePressed, DWORD grfKeyState) {
  // Escape is tested first, so it cancels even when the left button is released at the same
  // moment.
  if (fEscapePressed) return DRAGDROP_S_CANCEL;
  if (!(grfKeyState & MK_LBUTTON)) return DRAGDROP_S_DROP;
  return S_OK;
}

HRESULT TAEDropSource::GiveFeedback(DWORD dwEffect) {
  // Overwritten on each feedback, so the value left at the end belongs to the last position of the
  // drag.
  FNoAccept = dwEffect == DROPEFFECT_NONE;
  return DRAGDROP_S_USEDEFAULTCURSORS;
}
