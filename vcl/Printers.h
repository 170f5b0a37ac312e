// The printer: the list of installed printers, the chosen one, and print
// jobs (BeginDoc, NewPage, EndDoc) drawn through a device context.
//
// Where the pages go is a replaceable target: by default the system's
// printers; a TMemoryPrinterTarget prints into memory bitmaps instead, for
// tests and for systems without a printer.
#pragma once

#include <memory>
#include <vector>

#include "vcl/Classes.h"
#include "vcl/Graphics.h"

enum TPrinterOrientation { poPortrait, poLandscape };

class TPrinterTarget {
 public:
  virtual ~TPrinterTarget() = default;
  virtual std::vector<UnicodeString> PrinterNames() = 0;
  // Index of the system's default printer in PrinterNames, -1 for none.
  virtual Integer DefaultPrinter() = 0;
  // A device context for the printer; nullptr when it cannot be created.
  virtual HDC CreateDC(Integer Index, TPrinterOrientation Orientation, Integer Copies) = 0;
  virtual void DeleteDC(HDC DC) = 0;
  // Printable area in device pixels.
  virtual TSize PageSize(HDC DC) = 0;
  // Device pixels per inch across (X) and down (Y); the device context's own.
  virtual TPoint PixelsPerInch(HDC DC);
  virtual bool StartDoc(HDC DC, const UnicodeString& Title) = 0;
  virtual bool StartPage(HDC DC) = 0;
  virtual bool EndPage(HDC DC) = 0;
  virtual bool EndDoc(HDC DC) = 0;
  virtual void AbortDoc(HDC DC) = 0;
  virtual void GetPrinter(Integer Index, UnicodeString& Device, UnicodeString& Driver, UnicodeString& Port) = 0;
};

// Pages drawn into 32-bit memory bitmaps of a fixed size. Each finished page
// is kept (Pages) until the next BeginDoc.
class TMemoryPrinterTarget : public TPrinterTarget {
 public:
  // Page size in pixels for portrait; landscape swaps the two. Resolution:
  // the pixels per inch the printer reports (0: the memory device's own), so
  // that one bitmap can stand for a printer of any resolution.
  TMemoryPrinterTarget(Integer PageWidth = 794, Integer PageHeight = 1123,
                       const UnicodeString& Name = L"Memory printer", Integer Resolution = 0);
  ~TMemoryPrinterTarget() override;

  std::vector<UnicodeString> PrinterNames() override { return {FName}; }
  Integer DefaultPrinter() override { return 0; }
  HDC CreateDC(Integer Index, TPrinterOrientation Orientation, Integer Copies) override;
  void DeleteDC(HDC DC) override;
  TSize PageSize(HDC DC) override;
  TPoint PixelsPerInch(HDC DC) override;
  bool StartDoc(HDC DC, const UnicodeString& Title) override;
  bool StartPage(HDC DC) override;
  bool EndPage(HDC DC) override;
  bool EndDoc(HDC DC) override;
  void AbortDoc(HDC DC) override;
  void GetPrinter(Integer Index, UnicodeString& Device, UnicodeString& Driver, UnicodeString& Port) override;

  // Finished pages of the last job (bitmaps owned by the target).
  const std::vector<HBITMAP>& Pages() const { return FPages; }
  // Colour (0x00BBGGRR) of a pixel of a finished page.
  COLORREF PagePixel(Integer Page, Integer X, Integer Y) const;
  const UnicodeString& DocTitle() const { return FDocTitle; }
  bool DocEnded() const { return FDocEnded; }
  bool DocAborted() const { return FDocAborted; }
  Integer Copies() const { return FCopies; }

 private:
  void ClearPages();
  HBITMAP NewPageBitmap();

  Integer FWidth, FHeight;
  UnicodeString FName;
  Integer FResolution;
  TPrinterOrientation FOrientation = poPortrait;
  Integer FCopies = 1;
  HDC FDC = nullptr;
  HBITMAP FPage = nullptr;
  HGDIOBJ FOldBitmap = nullptr;
  std::vector<HBITMAP> FPages;
  UnicodeString FDocTitle;
  bool FDocEnded = false;
  bool FDocAborted = false;
};

class TPrinter;

// The printer's canvas: draws on the printer's device context, which it
// takes on first use; its font is sized for the printer's resolution.
class TPrinterCanvas : public TCanvas {
 public:
  explicit TPrinterCanvas(TPrinter* APrinter) : FPrinter(APrinter) {}
  TPrinter* GetPrinter() const { return FPrinter; }

 protected:
  void CreateHandle() override;

 private:
  TPrinter* FPrinter;
};

class TPrinter : public TObject {
 public:
  TPrinter();
  ~TPrinter() override;

  // Replaces where pages go (nullptr: the system's printers again). Not
  // while printing. The printer list is read again from the new target.
  void SetTarget(std::unique_ptr<TPrinterTarget> Target);
  TPrinterTarget* GetTarget() const { return FTarget.get(); }

  // Names of the installed printers (read once, again after Refresh).
  TStrings* GetPrinters();
  void Refresh();
  // The chosen printer; starts at the system's default. Without any printer
  // reading it raises EPrinter; -1 selects the default printer.
  Integer GetPrinterIndex();
  void SetPrinterIndex(Integer Value);

  TPrinterOrientation GetOrientation() const { return FOrientation; }
  void SetOrientation(TPrinterOrientation Value);
  Integer GetCopies() const { return FCopies; }
  void SetCopies(Integer Value);
  UnicodeString GetTitle() const { return FTitle; }
  void SetTitle(const UnicodeString& Value) { FTitle = Value; }

  // The printer's device context (created on first use); printing draws here.
  HDC GetHandle();
  // Drawing on the printer (the same device context).
  TCanvas* GetCanvas();
  Integer GetPageWidth();
  Integer GetPageHeight();
  // Device pixels per inch across (X) and down (Y).
  TPoint GetPixelsPerInch();
  // Page number of the job in progress (1 after BeginDoc).
  Integer GetPageNumber() const { return FPageNumber; }
  bool GetPrinting() const { return FPrinting; }
  bool GetAborted() const { return FAborted; }

  void BeginDoc();
  void NewPage();
  void EndDoc();
  void Abort();
  void GetPrinter(UnicodeString& Device, UnicodeString& Driver, UnicodeString& Port);

 private:
  TPrinterTarget& Target();
  void FreeDC();
  void CheckPrinting(bool Value);

  std::unique_ptr<TPrinterTarget> FTarget;
  std::unique_ptr<TPrinterCanvas> FCanvas;
  std::unique_ptr<TStringList> FPrinters;
  Integer FPrinterIndex = -1;
  TPrinterOrientation FOrientation = poPortrait;
  Integer FCopies = 1;
  UnicodeString FTitle;
  HDC FDC = nullptr;
  Integer FPageNumber = 0;
  bool FPrinting = false;
  bool FAborted = false;
};

// The application's printer, created on first use.
TPrinter* Printer();
// Puts another printer object in place of the global one (returns the old;
// the caller owns it). For tests.
TPrinter* SetPrinter(TPrinter* NewPrinter);
