// Construction of the grid: every sub-object exists and the defaults the
// rest of the system relies on are in place.
#include <memory>

#include "grid/model/GridOptions.h"
#include "grid/model/GridSettings.h"
#include "grid/model/ZevIror.h"

TEST(GridConstruction, BuildsWithItsDefaults) {
  std::unique_ptr<TZorOdudazEviv> g(new TZorOdudazEviv(nullptr));
  EXPECT_EQ(10, g->GetRowCount());
  EXPECT_EQ(5, g->GetColCount());
}
