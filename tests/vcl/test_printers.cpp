/*
 * Exercises the printer object through replaceable targets, chiefly one that keeps its pages in
 * memory where their pixels can be read back. A test builds a target, hands it to the printer,
 * runs a job from BeginDoc to EndDoc or Abort, and then inspects what the target recorded. Further
 * tests cover a printer list that is empty, the calls refused inside or outside a job, and
 * swapping the global printer object.
 */
#include <gtest/gtest.h>

#include "common/TestUtil.h"
#include "vcl/Printers.h"

namespace {

// Reports an empty printer list and -1 as the default index; everything else comes from the memory
// target.
class TNoPrinterTarget : public TMemoryPrinterTarget {
 public:
  std::vector<UnicodeString> PrinterNames() override { return {}; }
  Integer DefaultPrinter() override { return -1; }
};

void FillBox(HDC dc, int l, int t, int r, int b, COLORREF c) {
  RECT rc{l, t, r, b};
  HBRUSH br = CreateSolidBrush(c);
  ::FillRect(dc, &rc, br);
  DeleteObject(br);
}

// Matches a fragment, so the rest of the message text may change freely.
bool MessageHas(const Exception& e, const wchar_t* part) { return e.Message.find(part) != UnicodeString::npos; }

}  // namespace

TEST(Printer, WithoutAnyPrinterEveryUseRaisesEPrinter) {
  for (bool system : {true, false}) {
    SCOPED_TRACE(system ? "system printers" : "empty target");
    TPrinter printer;
    if (!system) printer.SetTarget(std::make_unique<TNoPrinterTarget>());
    else if (printer.GetPrinters()->GetCount() > 0) continue;  // this machine has a printer
    EXPECT_EQ(printer.GetPrinters()->GetCount(), 0);
    // Written out instead of EXPECT_THROW because the message text is checked as well as the type.
    try {
      printer.GetPrinterIndex();
      ADD_FAILURE() << "no exception";
    } catch (const EPrinter& e) {
      EXPECT_TRUE(MessageHas(e, L"kein Drucker")) << WideToUtf8(e.Message);
    }
    EXPECT_THROW(printer.BeginDoc(), EPrinter);
    EXPECT_THROW(printer.GetHandle(), EPrinter);
    EXPECT_THROW(printer.GetPageWidth(), EPrinter);
    EXPECT_THROW(printer.GetCanvas()->TextOut(0, 0, L"x"), EPrinter);
    EXPECT_THROW(printer.SetPrinterIndex(0), EPrinter);
    EXPECT_FALSE(printer.GetPrinting());
  }
}

TEST(Printer, PrintsPagesIntoMemory) {
  TPrinter printer;
  auto owned = std::make_unique<TMemoryPrinterTarget>(200, 300);
  // Taken before the move, since the printer owns the target afterwards and the recorded pages are
  // still needed here.
  TMemoryPrinterTarget* target = owned.get();
  printer.SetTarget(std::move(owned));
  ASSERT_EQ(printer.GetPrinters()->GetCount(), 1);
  EXPECT_EQ(printer.GetPrinterIndex(), 0);
  EXPECT_EQ(printer.GetPageWidth(), 200);
  EXPECT_EQ(printer.GetPageHeight(), 300);

  printer.SetTitle(L"Parameter list");
  printer.BeginDoc();
  EXPECT_TRUE(printer.GetPrinting());
  EXPECT_EQ(printer.GetPageNumber(), 1);
  TCanvas* canvas = printer.GetCanvas();
  canvas->GetBrush()->SetColor(clRed);
  canvas->FillRect(Rect(10, 10, 20, 20));
  printer.NewPage();
  EXPECT_EQ(printer.GetPageNumber(), 2);
  // The canvas keeps drawing, now on the second page.
  canvas->GetBrush()->SetColor(clBlue);
  canvas->FillRect(Rect(100, 200, 110, 210));
  // Draws with plain GDI on the raw handle, which must reach the same page as the canvas does.
  FillBox(printer.GetHandle(), 150, 250, 160, 260, RGB(0, 255, 0));
  printer.EndDoc();

  EXPECT_FALSE(printer.GetPrinting());
  EXPECT_TRUE(target->DocEnded());
  EXPECT_EQ(target->DocTitle(), L"Parameter list");
  ASSERT_EQ(target->Pages().size(), 2u);
  // Pages are indexed from 0 here, while GetPageNumber counts from 1. Each probe is the centre of
  // a box: 10 to 20 gives 15.
  EXPECT_EQ(target->PagePixel(0, 15, 15), RGB(255, 0, 0));
  EXPECT_EQ(target->PagePixel(0, 105, 205), RGB(255, 255, 255));  // each page starts white
  EXPECT_EQ(target->PagePixel(1, 105, 205), RGB(0, 0, 255));
  EXPECT_EQ(target->PagePixel(1, 15, 15), RGB(255, 255, 255));
  EXPECT_EQ(target->PagePixel(1, 155, 255), RGB(0, 255, 0));
  EXPECT_EQ(printer.GetCanvas()->GetHandle(), printer.GetHandle());
}

TEST(Printer, JobStateIsGuarded) {
  TPrinter printer;
  auto owned = std::make_unique<TMemoryPrinterTarget>(200, 300);
  TMemoryPrinterTarget* target = owned.get();
  printer.SetTarget(std::move(owned));

  // No job is running yet, so the calls that continue or finish one must raise.
  EXPECT_THROW(printer.NewPage(), EPrinter);
  EXPECT_THROW(printer.EndDoc(), EPrinter);
  EXPECT_THROW(printer.Abort(), EPrinter);
  EXPECT_THROW(printer.SetCopies(0), EPrinter);
  EXPECT_THROW(printer.SetPrinterIndex(1), EPrinter);

  printer.SetOrientation(poLandscape);
  printer.SetCopies(3);
  // Landscape swaps the 200 x 300 page to 300 x 200.
  EXPECT_EQ(printer.GetPageWidth(), 300);
  EXPECT_EQ(printer.GetPageHeight(), 200);
  printer.BeginDoc();
  EXPECT_EQ(target->Copies(), 3);
  EXPECT_THROW(printer.BeginDoc(), EPrinter);
  EXPECT_THROW(printer.SetOrientation(poPortrait), EPrinter);
  EXPECT_THROW(printer.SetTarget(nullptr), EPrinter);
  printer.Abort();
  EXPECT_TRUE(printer.GetAborted());
  EXPECT_FALSE(printer.GetPrinting());
  EXPECT_TRUE(target->DocAborted());
  // Abort also discards the page that BeginDoc had started.
  EXPECT_TRUE(target->Pages().empty());

  // A new job after an aborted one works.
  printer.BeginDoc();
  EXPECT_FALSE(printer.GetAborted());
  printer.EndDoc();
  // BeginDoc opens the first page itself, so a job without any drawing still yields one.
  EXPECT_EQ(target->Pages().size(), 1u);
}

TEST(Printer, GlobalPrinterCanBeReplaced) {
  TPrinter* mine = new TPrinter();
  mine->SetTarget(std::make_unique<TMemoryPrinterTarget>());
  TPrinter* old = SetPrinter(mine);
  EXPECT_EQ(Printer(), mine);
  UnicodeString device, driver, port;
  Printer()->GetPrinter(device, driver, port);
  EXPECT_EQ(device, L"Memory printer");
  // SetPrinter returns the object it replaces, so this reinstates the old printer first and then
  // frees the test's own.
  delete SetPrinter(old);
}
