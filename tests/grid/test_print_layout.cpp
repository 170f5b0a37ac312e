#include <gtest/gtest.h>

#include "grid/model/GridIOSettings.h"
#include "print_test_util.h"

using namespace PrintTest;

TEST(PrintLayout, PrintsOnePagePerScreenfulOfRows) {
  TMemoryPrinter prn;
  TPrintGrid few(5, 10);
  few.Grid->Print();
  EXPECT_EQ(prn.PageCount(), 1);
  EXPECT_EQ(few.Grid->FPrintPageNum, 1);

  TPrintGrid many(5, 80);
  many.Grid->Print();
  EXPECT_EQ(prn.PageCount(), 2);
  EXPECT_EQ(many.Grid->FPrintPageNum, 2);
}
