// Scaling of the grid's fonts with its form, and the toolbar popup base.
#include "exchange_test_util.h"
#include "grid/io/ZevIrorPopup.h"

using namespace ExchangeTest;

namespace {

TEST(FontScaling, FixedAndActiveCellFonts) {
  auto g = NewGrid();
  g->GetFixedFont()->SetHeight(-11);
  g->GetActiveCellFont()->SetSize(8);
  // Equal numbers mean a scale of one, so both fonts must stay as they are.
  g->ChangeScale(96, 96);
  EXPECT_EQ(-11, g->GetFixedFont()->GetHeight());
  EXPECT_EQ(8, g->GetActiveCellFont()->GetSize());
  // 120/96 is 1.25: the height -11 becomes -13.75, rounded to -14, and the size 8 becomes 10.
  g->ChangeScale(120, 96);
  EXPECT_EQ(-14, g->GetFixedFont()->GetHeight());
  EXPECT_EQ(10, g->GetActiveCellFont()->GetSize());
}

class TBarePopup : public TZevIrorPopup {
 public:
  using TZevIrorPopup::TZevIrorPopup;
  bool MouseInPopup(const TPoint&) override { return false; }
};

TEST(ToolBarPopup, ShowAndHideToggleOnlyTheFlag) {
  auto g = NewGrid();
  // Created without an owner, so the test deletes it itself, and the grid must then drop its
  // pointer.
  auto* p = new TBarePopup(nullptr);
  g->SetPopupToolBar(p);
  EXPECT_FALSE(p->GetVisible());
  p->Show(TPoint(10, 10));
  EXPECT_TRUE(p->GetVisible());
  p->Hide();
  EXPECT_FALSE(p->GetVisible());
  delete p;
  EXPECT_EQ(nullptr, g->GetPopupToolBar()) << "forgotten when it goes";
}

}  // namespace
