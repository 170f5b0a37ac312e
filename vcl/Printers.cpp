/*
 * Runs print jobs for one global printer object, handing the device work to a target that is
 * either the Windows spooler or a set of memory bitmaps. The printer caches three things: the name
 * list, the chosen index and one device context, which it creates on demand. Changing printer,
 * orientation or copies drops that context, so the next use builds one with the new settings. A
 * job runs BeginDoc, NewPage between pages, then EndDoc or Abort, and settings stay locked
 * meanwhile. The canvas borrows the same context, so it is detached before the context is deleted.
 */
#include "vcl/Printers.h"

#include <winspool.h>

namespace {

// FormatMessageW allocates the buffer itself here, so it must go back through LocalFree. A code
// without a system text gives an empty string, and the line break that ends system messages is
// trimmed.
UnicodeString LastErrorText(DWORD err) {
  wchar_t* buf = nullptr;
  FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                 nullptr, err, 0, reinterpret_cast<wchar_t*>(&buf), 0, nullptr);
  UnicodeString s = buf ? buf : L"";
  if (buf) LocalFree(buf);
  while (!s.empty() && (s.back() == L'\r' || s.back() == L'\n' || s.back() == L' ')) s.pop_back();
  return s;
}

// The system's printers through the print spooler.
class TSystemPrinterTarget : public TPrinterTarget {
 public:
  std::vector<UnicodeString> PrinterNames() override {
    std::vector<UnicodeString> names;
    const DWORD flags = PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS;
    DWORD needed = 0, count = 0;
    // The first call passes no buffer and only reports the bytes needed. That size covers the name
    // strings as well as the records, because the records point into the same buffer.
    EnumPrintersW(flags, nullptr, 4, nullptr, 0, &needed, &count);
    if (needed == 0) return names;
    std::vector<BYTE> buf(needed);
    if (!EnumPrintersW(flags, nullptr, 4, buf.data(), needed, &needed, &count)) return names;
    auto* info = reinterpret_cast<PRINTER_INFO_4W*>(buf.data());
    for (DWORD i = 0; i < count; ++i)
      if (info[i].pPrinterName) names.emplace_back(info[i].pPrinterName);
    return names;
  }

  Integer DefaultPrinter() override {
    DWORD size = 0;
    GetDefaultPrinterW(nullptr, &size);
    if (size == 0) return -1;
    // The reported size counts the terminating null, so "ABC" gives 4. The string is made that
    // long for the call and cut back to 3 characters afterwards.
    UnicodeString name(size, L'\0');
    if (!GetDefaultPrinterW(name.data(), &size)) return -1;
    name.resize(wcslen(name.c_str()));
    // The default is found by name, ignoring case, so the result is an index into the same
    // enumeration that PrinterNames gives. A default missing from that list yields -1.
    const auto names = PrinterNames();
    for (size_t i = 0; i < names.size(); ++i)
      if (_wcsicmp(names[i].c_str(), name.c_str()) == 0) return Integer(i);
    return -1;
  }

  HDC CreateDC(Integer Index, TPrinterOrientation Orientation, Integer Copies) override {
    const auto names = PrinterNames();
    if (Index < 0 || Index >= Integer(names.size())) return nullptr;
    UnicodeString name = names[size_t(Index)];
    HANDLE printer = nullptr;
    std::vector<BYTE> mode;
    if (OpenPrinterW(name.data(), &printer, nullptr)) {
      // With mode 0 the call returns the size of the settings block. Drivers may append private
      // data, so this can exceed sizeof(DEVMODEW) and must be asked for.
      const LONG size = DocumentPropertiesW(nullptr, printer, name.data(), nullptr, nullptr, 0);
      if (size > 0) {
        mode.resize(size_t(size));
        auto* dm = reinterpret_cast<DEVMODEW*>(mode.data());
        if (DocumentPropertiesW(nullptr, printer, name.data(), dm, nullptr, DM_OUT_BUFFER) == IDOK) {
          dm->dmOrientation = short(Orientation == poLandscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT);
          dm->dmCopies = short(Copies);
          // The driver heeds only members whose bit is set in dmFields.
          dm->dmFields |= DM_ORIENTATION | DM_COPIES;
          // The same block goes in and out, so the driver can merge the changed members with its
          // own private settings.
          DocumentPropertiesW(nullptr, printer, name.data(), dm, dm, DM_IN_BUFFER | DM_OUT_BUFFER);
        } else {
          // An empty block makes CreateDCW below receive null, which selects the driver's default
          // settings. The same happens when the printer cannot be opened.
          mode.clear();
        }
      }
      ClosePrinter(printer);
    }
    return ::CreateDCW(L"WINSPOOL", name.c_str(), nullptr,
                     mode.empty() ? nullptr : reinterpret_cast<DEVMODEW*>(mode.data()));
  }
  void DeleteDC(HDC DC) override { ::DeleteDC(DC); }
  TSize PageSize(HDC DC) override { return TSize{GetDeviceCaps(DC, HORZRES), GetDeviceCaps(DC, VERTRES)}; }
  bool StartDoc(HDC DC, const UnicodeString& Title) override {
    DOCINFOW info{};
    info.cbSize = sizeof info;
    info.lpszDocName = Title.c_str();
    // StartDocW returns a job identifier above zero on success.
    return StartDocW(DC, &info) > 0;
  }
  bool StartPage(HDC DC) override { return ::StartPage(DC) > 0; }
  bool EndPage(HDC DC) override { return ::EndPage(DC) > 0; }
  bool EndDoc(HDC DC) override { return ::EndDoc(DC) > 0; }
  void AbortDoc(HDC DC) override { ::AbortDoc(DC); }
  // An index outside the list leaves all three strings empty. If the printer cannot be opened or
  // queried, Device is still filled, while Driver and Port stay empty.
  void GetPrinter(Integer Index, UnicodeString& Device, UnicodeString& Driver, UnicodeString& Port) override {
    const auto names = PrinterNames();
    Device = Index >= 0 && Index < Integer(names.size()) ? names[size_t(Index)] : UnicodeString();
    Driver.clear();
    Port.clear();
    HANDLE printer = nullptr;
    if (Device.empty() || !OpenPrinterW(Device.data(), &printer, nullptr)) return;
    DWORD needed = 0;
    ::GetPrinterW(printer, 2, nullptr, 0, &needed);
    if (needed) {
      std::vector<BYTE> buf(needed);
      if (::GetPrinterW(printer, 2, buf.data(), needed, &needed)) {
        auto* info = reinterpret_cast<PRINTER_INFO_2W*>(buf.data());
        if (info->pDriverName) Driver = info->pDriverName;
        if (info->pPortName) Port = info->pPortName;
      }
    }
    ClosePrinter(printer);
  }
};

TPrinter* gPrinter = nullptr;
// Deletes whichever printer is global at program exit, including one installed through SetPrinter.
struct PrinterCleanup {
  ~PrinterCleanup() {
    delete gPrinter;
    gPrinter = nullptr;
  }
} gPrinterCleanup;

}  // namespace

// ---------------------------------------------------------------------------
// TMemoryPrinterTarget
// ---------------------------------------------------------------------------

TPoint TPrinterTarget::PixelsPerInch(HDC DC) {
  return TPoint(GetDeviceCaps(DC, LOGPIXELSX), GetDeviceCaps(DC, LOGPIXELSY));
}

// A negative resolution is stored as 0, which makes PixelsPerInch fall back to the device
// context's own values.
TMemoryPrinterTarget::TMemoryPrinterTarget(Integer PageWidth, Integer PageHeight, const UnicodeString& Name,
                                           Integer Resolution)
    : FWidth(PageWidth), FHeight(PageHeight), FName(Name), FResolution(Resolution > 0 ? Resolution : 0) {
  if (PageWidth <= 0 || PageHeight <= 0) throw EPrinter(L"Ungültige Seitengröße des Speicherdruckers");
}

// The context goes first, because DeleteDC also discards a page still selected into it. ClearPages
// then frees the finished ones.
TMemoryPrinterTarget::~TMemoryPrinterTarget() {
  if (FDC) DeleteDC(FDC);
  ClearPages();
}

void TMemoryPrinterTarget::ClearPages() {
  for (HBITMAP b : FPages) DeleteObject(b);
  FPages.clear();
}

HBITMAP TMemoryPrinterTarget::NewPageBitmap() {
  const TSize size = PageSize(FDC);
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = size.cx;
  bi.bmiHeader.biHeight = -size.cy;  // top-down
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bmp = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bmp) throw EPrinter(L"Für die Druckseite ist nicht genug Speicher frei");
  // Setting every byte to 0xFF gives white. At 32 bits per pixel rows need no padding, so width *
  // height * 4 covers the whole bitmap.
  memset(bits, 0xFF, size_t(size.cx) * size_t(size.cy) * 4);  // white paper
  return bmp;
}

// There is just one printer, index 0. PageSize reads the orientation stored here rather than the
// context, so a 794 x 1123 page becomes 1123 x 794 in landscape.
HDC TMemoryPrinterTarget::CreateDC(Integer Index, TPrinterOrientation Orientation, Integer Copies) {
  if (Index != 0) return nullptr;
  if (FDC) DeleteDC(FDC);
  FOrientation = Orientation;
  FCopies = Copies;
  FDC = CreateCompatibleDC(nullptr);
  return FDC;
}

// Ignores a context that is not the current one. An unfinished page is deselected before deletion,
// since GDI does not delete a bitmap that is still selected; finished pages survive.
void TMemoryPrinterTarget::DeleteDC(HDC DC) {
  if (DC != FDC || !FDC) return;
  if (FPage) {
    SelectObject(FDC, FOldBitmap);
    DeleteObject(FPage);
    FPage = nullptr;
  }
  ::DeleteDC(FDC);
  FDC = nullptr;
}

TSize TMemoryPrinterTarget::PageSize(HDC) {
  return FOrientation == poLandscape ? TSize{FHeight, FWidth} : TSize{FWidth, FHeight};
}

TPoint TMemoryPrinterTarget::PixelsPerInch(HDC DC) {
  return FResolution > 0 ? TPoint(FResolution, FResolution) : TPrinterTarget::PixelsPerInch(DC);
}

bool TMemoryPrinterTarget::StartDoc(HDC DC, const UnicodeString& Title) {
  if (DC != FDC) return false;
  ClearPages();
  FDocTitle = Title;
  FDocEnded = false;
  FDocAborted = false;
  return true;
}

// Only one page can be open at a time. The bitmap previously selected is remembered so that it can
// be put back when the page closes.
bool TMemoryPrinterTarget::StartPage(HDC DC) {
  if (DC != FDC || FPage) return false;
  FPage = NewPageBitmap();
  FOldBitmap = SelectObject(FDC, FPage);
  return true;
}

bool TMemoryPrinterTarget::EndPage(HDC DC) {
  if (DC != FDC || !FPage) return false;
  // GDI may batch drawing calls, and PagePixel reads the bitmap memory directly, so pending output
  // must be written first.
  GdiFlush();
  SelectObject(FDC, FOldBitmap);
  FPages.push_back(FPage);
  FPage = nullptr;
  return true;
}

bool TMemoryPrinterTarget::EndDoc(HDC DC) {
  if (DC != FDC) return false;
  FDocEnded = true;
  return true;
}

// Throws away the open page but keeps those already finished until the next StartDoc.
void TMemoryPrinterTarget::AbortDoc(HDC DC) {
  if (DC != FDC) return;
  if (FPage) {
    SelectObject(FDC, FOldBitmap);
    DeleteObject(FPage);
    FPage = nullptr;
  }
  FDocAborted = true;
}

void TMemoryPrinterTarget::GetPrinter(Integer, UnicodeString& Device, UnicodeString& Driver, UnicodeString& Port) {
  Device = FName;
  Driver.clear();
  Port.clear();
}

// A page number out of range raises EPrinter, while coordinates outside the page return
// CLR_INVALID.
COLORREF TMemoryPrinterTarget::PagePixel(Integer Page, Integer X, Integer Y) const {
  if (Page < 0 || Page >= Integer(FPages.size())) throw EPrinter(L"Seite " + std::to_wstring(Page) + L" gibt es nicht");
  DIBSECTION ds{};
  if (::GetObjectW(FPages[size_t(Page)], sizeof ds, &ds) != sizeof ds || !ds.dsBm.bmBits) return CLR_INVALID;
  if (X < 0 || Y < 0 || X >= ds.dsBm.bmWidth || Y >= ds.dsBm.bmHeight) return CLR_INVALID;
  // Rows are stored top-down, so Y needs no flipping, and pixels lie as blue, green, red. On a
  // page 794 wide a row takes 3176 bytes, so X = 10, Y = 2 starts at byte 2 * 3176 + 40 = 6392.
  const auto* row = static_cast<const BYTE*>(ds.dsBm.bmBits) + size_t(Y) * size_t(ds.dsBm.bmWidthBytes);
  const BYTE* px = row + size_t(X) * 4;
  return RGB(px[2], px[1], px[0]);
}

// ---------------------------------------------------------------------------
// TPrinter
// ---------------------------------------------------------------------------

TPrinter::TPrinter() = default;

// A running job is aborted first, and exceptions are swallowed because none may leave a
// destructor. FreeDC needs the canvas and the target, so it runs while both still exist.
TPrinter::~TPrinter() {
  if (FPrinting) {
    try {
      Abort();
    } catch (...) {
    }
  }
  FreeDC();
  FCanvas.reset();
}

TPrinterTarget& TPrinter::Target() {
  if (!FTarget) FTarget = std::make_unique<TSystemPrinterTarget>();
  return *FTarget;
}

// The old context is freed before the target is replaced, because only the target that created it
// can delete it.
void TPrinter::SetTarget(std::unique_ptr<TPrinterTarget> Target) {
  CheckPrinting(false);
  FreeDC();
  FTarget = std::move(Target);
  FPrinters.reset();
  FPrinterIndex = -1;
}

void TPrinter::FreeDC() {
  if (FCanvas) FCanvas->SetHandle(nullptr);
  if (FDC && FTarget) FTarget->DeleteDC(FDC);
  FDC = nullptr;
}

// Value is the state the caller requires: true for a job in progress, false for none.
void TPrinter::CheckPrinting(bool Value) {
  if (FPrinting == Value) return;
  throw EPrinter(Value ? L"Es wird gerade nicht gedruckt" : L"Es wird gerade gedruckt");
}

// The returned list belongs to the printer and lasts until Refresh or SetTarget discards it.
TStrings* TPrinter::GetPrinters() {
  if (!FPrinters) {
    FPrinters = std::make_unique<TStringList>();
    for (const auto& n : Target().PrinterNames()) FPrinters->Add(n);
  }
  return FPrinters.get();
}

void TPrinter::Refresh() {
  CheckPrinting(false);
  FreeDC();
  FPrinters.reset();
  FPrinterIndex = -1;
}

Integer TPrinter::GetPrinterIndex() {
  if (FPrinterIndex < 0) {
    if (GetPrinters()->GetCount() == 0) throw EPrinter(L"Es ist kein Drucker installiert");
    const Integer def = Target().DefaultPrinter();
    if (def < 0 || def >= GetPrinters()->GetCount()) throw EPrinter(L"Es ist kein Standarddrucker gewählt");
    FPrinterIndex = def;
  }
  return FPrinterIndex;
}

void TPrinter::SetPrinterIndex(Integer Value) {
  CheckPrinting(false);
  if (Value < -1 || Value >= GetPrinters()->GetCount())
    throw EPrinter(L"Druckerindex außerhalb des gültigen Bereichs (" + std::to_wstring(Value) + L")");
  FreeDC();
  FPrinterIndex = Value;
  // Resolves the default at once, so a missing printer is reported here and not at the first
  // drawing.
  if (Value == -1) GetPrinterIndex();
}

void TPrinter::SetOrientation(TPrinterOrientation Value) {
  // Setting the current value again returns before the check, so it is allowed even during a job.
  if (Value == FOrientation) return;
  CheckPrinting(false);
  FreeDC();
  FOrientation = Value;
}

void TPrinter::SetCopies(Integer Value) {
  if (Value == FCopies) return;
  CheckPrinting(false);
  if (Value < 1) throw EPrinter(L"Die Anzahl der Kopien muss mindestens 1 sein");
  FreeDC();
  FCopies = Value;
}

HDC TPrinter::GetHandle() {
  if (!FDC) {
    const Integer index = GetPrinterIndex();
    FDC = Target().CreateDC(index, FOrientation, FCopies);
    if (!FDC)
      throw EPrinter(L"Der Drucker \"" + GetPrinters()->GetStrings(index) + L"\" kann nicht angesprochen werden. " +
                     LastErrorText(GetLastError()));
  }
  return FDC;
}

// GetHandle creates the context if necessary. The font takes the vertical resolution, as text
// height is measured down the page, and gets it before the handle is set.
void TPrinterCanvas::CreateHandle() {
  HDC dc = FPrinter->GetHandle();
  GetFont()->SetPixelsPerInch(FPrinter->GetPixelsPerInch().Y);
  SetHandle(dc);
}

TCanvas* TPrinter::GetCanvas() {
  if (!FCanvas) FCanvas = std::make_unique<TPrinterCanvas>(this);
  return FCanvas.get();
}

// The page measurements need a context but no running job; the first request creates one and can
// therefore raise EPrinter.
Integer TPrinter::GetPageWidth() { return Target().PageSize(GetHandle()).cx; }
Integer TPrinter::GetPageHeight() { return Target().PageSize(GetHandle()).cy; }
TPoint TPrinter::GetPixelsPerInch() { return Target().PixelsPerInch(GetHandle()); }

void TPrinter::BeginDoc() {
  CheckPrinting(false);
  HDC dc = GetHandle();
  FAborted = false;
  if (!Target().StartDoc(dc, FTitle))
    throw EPrinter(L"Der Druckauftrag \"" + FTitle + L"\" kann nicht begonnen werden. " + LastErrorText(GetLastError()));
  if (!Target().StartPage(dc)) {
    // The error code is saved first because AbortDoc may overwrite it.
    const DWORD err = GetLastError();
    Target().AbortDoc(dc);
    throw EPrinter(L"Die erste Seite kann nicht begonnen werden. " + LastErrorText(err));
  }
  // Set only once document and first page have both started, so a failed start leaves the printer
  // idle and its settings changeable.
  FPrinting = true;
  FPageNumber = 1;
  if (FCanvas) FCanvas->Refresh();
}

void TPrinter::NewPage() {
  CheckPrinting(true);
  // StartPage is skipped when EndPage fails. On failure the job still counts as printing and the
  // page number stays, so the caller can Abort.
  if (!Target().EndPage(FDC) || !Target().StartPage(FDC))
    throw EPrinter(L"Eine neue Seite kann nicht begonnen werden. " + LastErrorText(GetLastError()));
  ++FPageNumber;
  // Some drivers reset the device context at a page start.
  if (FCanvas) FCanvas->Refresh();
}

void TPrinter::EndDoc() {
  CheckPrinting(true);
  // The state is reset before the target is called, so the printer is idle again even when
  // finishing fails. EndDoc is also called after a failed EndPage.
  FPrinting = false;
  FPageNumber = 0;
  const bool pageOk = Target().EndPage(FDC);
  const bool docOk = Target().EndDoc(FDC);
  if (!pageOk || !docOk)
    throw EPrinter(L"Der Druckauftrag kann nicht abgeschlossen werden. " + LastErrorText(GetLastError()));
}

void TPrinter::Abort() {
  CheckPrinting(true);
  Target().AbortDoc(FDC);
  FPrinting = false;
  FAborted = true;
  FPageNumber = 0;
}

void TPrinter::GetPrinter(UnicodeString& Device, UnicodeString& Driver, UnicodeString& Port) {
  Target().GetPrinter(GetPrinterIndex(), Device, Driver, Port);
}

TPrinter* Printer() {
  if (!gPrinter) gPrinter = new TPrinter();
  return gPrinter;
}

// The new object becomes owned by the global slot. Passing null makes the next Printer call create
// a fresh one.
TPrinter* SetPrinter(TPrinter* NewPrinter) {
  TPrinter* old = gPrinter;
  gPrinter = NewPrinter;
  return old;
}
