/*
 * Moves text, raw handles and bitmaps to and from the Windows clipboard. Open and Close nest
 * through a counter, and only the outermost pair touches the system clipboard. Writers call
 * Adding, which empties it once per outermost Open, so a caller that holds it open can store
 * several formats side by side. A memory block belongs to the system once SetClipboardData accepts
 * it; until then the code here must free it. One shared object, created on demand, serves the
 * program.
 */
#include "vcl/Clipbrd.h"

#include <cstring>
#include <memory>

TClipboard::TClipboard() = default;

TClipboard::~TClipboard() {
  if (FOpenRefCount > 0) CloseClipboard();
  if (FWindow) DestroyWindow(FWindow);
}

void TClipboard::Open() {
  if (FOpenRefCount == 0) {
    if (!FWindow)
      FWindow = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr),
                                nullptr);
    // Another program may hold the clipboard for a moment.
    bool opened = false;
    // Up to 20 tries with 10 ms between them, about 200 ms in all. On failure the counter stays 0,
    // so no Close is due.
    for (int attempt = 0; attempt < 20 && !opened; ++attempt) {
      opened = OpenClipboard(FWindow) != FALSE;
      if (!opened) Sleep(10);
    }
    if (!opened) throw Exception(L"Die Zwischenablage kann nicht geöffnet werden");
    FEmptied = false;
  }
  ++FOpenRefCount;
}

void TClipboard::Close() {
  if (FOpenRefCount == 0) return;
  if (--FOpenRefCount == 0) {
    CloseClipboard();
    FEmptied = false;
  }
}

void TClipboard::Clear() {
  Open();
  EmptyClipboard();
  Close();
}

// Clear opens and closes too, but at a counter of at least 1 its Close only counts down. The
// clipboard stays open and FEmptied survives.
void TClipboard::Adding() {
  if (FOpenRefCount != 0 && !FEmptied) {
    Clear();
    FEmptied = true;
  }
}

bool TClipboard::HasFormat(Word Format) const { return IsClipboardFormatAvailable(Format) != FALSE; }

// The clipboard keeps ownership of the handle, so the caller must not free it. To read the data,
// wrap this call and the reading in an outer Open and Close.
HANDLE TClipboard::GetAsHandle(Word Format) {
  Open();
  HANDLE h = GetClipboardData(Format);
  Close();
  return h;
}

void TClipboard::SetAsHandle(Word Format, HANDLE Value) {
  Open();
  auto close = ScopeExit([this] { Close(); });
  Adding();
  if (!SetClipboardData(Format, Value)) throw Exception(L"Die Daten können nicht in die Zwischenablage gestellt werden");
}

void TClipboard::SetBuffer(Word Format, const void* Buffer, size_t Size) {
  // A moveable block of size 0 cannot be locked, so at least one byte is requested.
  HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, Size ? Size : 1);
  if (!g) throw EOutOfResources(L"Nicht genügend Speicher für die Zwischenablage");
  void* p = GlobalLock(g);
  if (Size) std::memcpy(p, Buffer, Size);
  GlobalUnlock(g);
  try {
    SetAsHandle(Format, g);
  } catch (...) {
    GlobalFree(g);  // the clipboard did not take it
    throw;
  }
}

UnicodeString TClipboard::GetAsText() {
  UnicodeString result;
  Open();
  HANDLE h = GetClipboardData(CF_UNICODETEXT);
  if (h) {
    // Read no further than the block, even when a foreign writer left out the 0.
    const size_t chars = GlobalSize(h) / sizeof(wchar_t);
    if (const auto* p = static_cast<const wchar_t*>(GlobalLock(h))) {
      size_t len = 0;
      while (len < chars && p[len]) ++len;
      result.assign(p, len);
      GlobalUnlock(h);
    }
  }
  Close();
  return result;
}

void TClipboard::SetAsText(const UnicodeString& Value) {
  // The size includes the closing 0: "ab" takes 3 characters, 6 bytes.
  SetBuffer(CF_UNICODETEXT, Value.c_str(), (Value.size() + 1) * sizeof(wchar_t));
}

// BufSize counts characters including the closing 0. With "hello" and a BufSize of 4 the buffer
// gets "hel" and the result is 3.
Integer TClipboard::GetTextBuf(wchar_t* Buffer, Integer BufSize) {
  if (!Buffer || BufSize <= 0) return 0;
  const UnicodeString text = GetAsText();
  const size_t n = std::min(text.size(), size_t(BufSize - 1));
  std::memcpy(Buffer, text.data(), n * sizeof(wchar_t));
  Buffer[n] = 0;
  return Integer(n);
}

void TClipboard::SetTextBuf(const wchar_t* Buffer) { SetAsText(Buffer ? Buffer : L""); }

Integer TClipboard::GetFormatCount() { return CountClipboardFormats(); }

Word TClipboard::GetFormats(Integer Index) {
  if (Index < 0) return 0;
  Open();
  UINT f = 0;
  // Each call takes the previous format and returns the next, starting from 0. Past the end f is
  // 0, which becomes the result.
  for (Integer i = 0; (f = EnumClipboardFormats(f)) != 0; ++i)
    if (i == Index) break;
  Close();
  return Word(f);
}

void TClipboard::AssignGraphic(TGraphic* Graphic) {
  std::unique_ptr<TBitmap> converted;
  TBitmap* bmp = dynamic_cast<TBitmap*>(Graphic);
  if (!bmp) {
    converted.reset(new TBitmap());
    converted->Assign(Graphic);
    bmp = converted.get();
  }
  Word format = 0;
  HANDLE data = nullptr;
  HPALETTE palette = nullptr;
  // Done before Open, so the clipboard is not held during the conversion; without data its old
  // content stays.
  bmp->SaveToClipboardFormat(format, data, palette);
  if (!data) return;
  Open();
  try {
    Adding();
    if (!SetClipboardData(format, data)) {
      GlobalFree(data);
      throw Exception(L"Die Daten können nicht in die Zwischenablage gestellt werden");
    }
    if (palette) SetClipboardData(CF_PALETTE, palette);
  } catch (...) {
    Close();
    throw;
  }
  Close();
}

void TClipboard::Assign(TPersistent* Source) {
  if (auto* p = dynamic_cast<TPicture*>(Source)) {
    if (p->GetGraphic()) AssignGraphic(p->GetGraphic());
    return;
  }
  if (auto* g = dynamic_cast<TGraphic*>(Source)) {
    AssignGraphic(g);
    return;
  }
  TPersistent::Assign(Source);
}

void TClipboard::AssignTo(TPersistent* Dest) {
  auto* target = dynamic_cast<TBitmap*>(Dest);
  auto* picture = dynamic_cast<TPicture*>(Dest);
  if (!target && !picture) {
    TPersistent::AssignTo(Dest);
    return;
  }
  // Prefers the device-independent form when both are present.
  const Word format = HasFormat(CF_DIB) ? CF_DIB : HasFormat(CF_BITMAP) ? CF_BITMAP : 0;
  if (!format) throw EInvalidGraphic(L"Nicht unterstütztes Zwischenablageformat");
  // Loaded into a local bitmap first, so a failed load leaves Dest unchanged.
  TBitmap loaded;
  Open();
  try {
    loaded.LoadFromClipboardFormat(format, GetClipboardData(format), nullptr);
  } catch (...) {
    Close();
    throw;
  }
  Close();
  if (target) target->Assign(&loaded);
  else picture->SetGraphic(&loaded);
}

namespace {
std::unique_ptr<TClipboard>& GlobalClipboard() {
  static std::unique_ptr<TClipboard> clipboard;
  return clipboard;
}
}  // namespace

TClipboard* Clipboard() {
  auto& c = GlobalClipboard();
  if (!c) c.reset(new TClipboard());
  return c.get();
}

// Ownership of the old object, possibly null, passes to the caller, while NewClipboard is owned
// here. After null, the next Clipboard() call creates a fresh one.
TClipboard* SetClipboard(TClipboard* NewClipboard) {
  auto& c = GlobalClipboard();
  TClipboard* old = c.release();
  c.reset(NewClipboard);
  return old;
}

Word RegisterClipboardFormat(const UnicodeString& Name) { return Word(RegisterClipboardFormatW(Name.c_str())); }
