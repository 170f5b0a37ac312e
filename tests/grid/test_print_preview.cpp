#include <gtest/gtest.h>

#include "common/TestUtil.h"
#include "grid/model/GridIOSettings.h"
#include "print_test_util.h"

using namespace PrintTest;

namespace {

// Ink of the page bitmap, row by row: which pixel rows hold anything.
std::vector<bool> InkRows(TBitmap& b) {
  std::vector<bool> rows(size_t(b.GetHeight()), false);
  for (Integer y = 0; y < b.GetHeight(); ++y)
    for (Integer x = 0; x < b.GetWidth() && !rows[size_t(y)]; x += 2)
      rows[size_t(y)] = b.GetCanvas()->GetPixels(x, y) != clWhite;
  return rows;
}

}  // namespace

// The preview window opens on page one and steps through the pages with
// keys posted to it.
TEST(PrintPreviewWindow, ShowsPageOneAndStepsPages) {
  TPrintGrid g(5, 150);
  g.Grid->GetPrintSettings()->PageNr = ppBottomRight;
  TPageLog log(g.Grid);
  TPreviewForm f(g.Grid);
  f.Form->Show();
  TestUtil::PumpMessages();
  EXPECT_EQ(f.Page, 1);
  ASSERT_EQ(f.Pages, 3);
  EXPECT_EQ(log.Pages[1].Number, L"1/3");
  EXPECT_EQ(log.Pages[1].Rows.front(), 0);
  const std::vector<bool> first = InkRows(f.PageBitmap);
  const Integer lastOfFirst = log.Pages[1].Rows.back();

  auto key = [&](WPARAM vk) {
    log.Clear();
    PostMessageW(f.Form->GetHandle(), WM_KEYDOWN, vk, 0);
    PostMessageW(f.Form->GetHandle(), WM_KEYUP, vk, LPARAM(0xC0000000));
    TestUtil::PumpMessages();
  };
  key(VK_NEXT);
  EXPECT_EQ(f.Page, 2);
  EXPECT_EQ(log.Pages[2].Number, L"2/3");
  ASSERT_FALSE(log.Pages[2].Rows.empty());
  EXPECT_EQ(log.Pages[2].Rows.front(), lastOfFirst + 1);
  key(VK_END);
  EXPECT_EQ(f.Page, 3);
  const std::vector<bool> last = InkRows(f.PageBitmap);
  EXPECT_NE(first, last) << "the last page is shorter than the first";
  key(VK_NEXT);
  EXPECT_EQ(f.Page, 3) << "no page after the last";
  key(VK_HOME);
  EXPECT_EQ(f.Page, 1);
  EXPECT_EQ(InkRows(f.PageBitmap), first);
}

namespace {

// A system without printers.
class TNoPrinters : public TPrinterTarget {
 public:
  std::vector<UnicodeString> PrinterNames() override { return {}; }
  Integer DefaultPrinter() override { return -1; }
  HDC CreateDC(Integer, TPrinterOrientation, Integer) override { return nullptr; }
  void DeleteDC(HDC) override {}
  TSize PageSize(HDC) override { return TSize{0, 0}; }
  bool StartDoc(HDC, const UnicodeString&) override { return false; }
  bool StartPage(HDC) override { return false; }
  bool EndPage(HDC) override { return false; }
  bool EndDoc(HDC) override { return false; }
  void AbortDoc(HDC) override {}
  void GetPrinter(Integer, UnicodeString&, UnicodeString&, UnicodeString&) override {}
};

}  // namespace

// The preview lays its pages out as the printer prints them, whatever the
// size it shows them at: the page count, and on every page the same rows of
// the same column band. It names the printer it measured with; without a
// printer it lays out in its own rectangle and names none.
TEST(PrintPreviewWindow, PagesAreThePrintersPages) {
  TMemoryPrinter prn(1240, 1748, 300);  // A6 at 300 pixels per inch
  TPrintGrid g(5, 90);
  for (Integer r = 0; r < 90; ++r)
    for (Integer c = 1; c < 5; ++c) g.Grid->SetCells(c, r, L"the text of column " + std::to_wstring(c));
  TPageLog log(g.Grid);
  g.Grid->Print();
  const std::map<Integer, TPageLog::TPage> printed = log.Pages;
  ASSERT_GE(printed.size(), 4u);
  ASSERT_GT(printed.rbegin()->second.ColStart, 0) << "more than one column band";

  TBitmap thumb;  // the page a ninth of its printed size
  FillBitmap(thumb, 160, 220, clWhite);
  const TRect shown(0, 0, 140, 200);
  for (Integer p = 1; p <= Integer(printed.size()); ++p) {
    SCOPED_TRACE(p);
    log.Clear();
    g.Grid->SetPreviewPage(p);
    g.Grid->PrintPreview(thumb.GetCanvas(), shown);
    EXPECT_EQ(g.Grid->FPrintPageNum, Integer(printed.size()));
    EXPECT_EQ(log.Pages[p].ColStart, printed.at(p).ColStart);
    EXPECT_EQ(log.Pages[p].Rows, printed.at(p).Rows);
  }
  EXPECT_EQ(g.Grid->FPrintPreviewPrinter, L"Memory printer");
  bool outside = false;
  for (Integer y = 0; y < 220; ++y)
    for (Integer x = 0; x < 160; ++x)
      outside = outside || ((x >= shown.Right || y >= shown.Bottom) && thumb.GetCanvas()->GetPixels(x, y) != clWhite);
  EXPECT_FALSE(outside) << "the page is drawn into the rectangle";

  TPrinter none;
  none.SetTarget(std::make_unique<TNoPrinters>());
  SetPrinter(&none);
  g.Grid->SetPreviewPage(1);
  g.Grid->PrintPreview(thumb.GetCanvas(), shown);
  SetPrinter(&prn.Printer);
  EXPECT_EQ(g.Grid->FPrintPreviewPrinter, L"");
  EXPECT_GT(g.Grid->FPrintPageNum, Integer(printed.size())) << "pages of the rectangle's own size";
}
