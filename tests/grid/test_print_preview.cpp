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
