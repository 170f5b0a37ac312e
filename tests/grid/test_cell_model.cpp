// The base grid's cell model: lazy cell properties, the merge encoding, text
// through merged blocks and the display hooks, ownership of cell graphics,
// and the keys that step over merged blocks.
#include <cstdint>
#include <memory>
#include <set>

#include "grid/model/BaseGrid.h"
#include "grid/model/CellPool.h"
#include "grid/model/ZevIror.h"
#include "render/ZezOdorText.h"
#include "grid_test_util.h"

namespace {

// A base grid that writes down the CellTextChange calls.
class TRecordingBase : public TBaseGrid {
 public:
  using TBaseGrid::TBaseGrid;
  std::vector<TPoint> changed;
  void CellTextChange(Integer c, Integer r) override { changed.push_back(TPoint(c, r)); }
};

// Classes named as the grid's own graphic class and a descendant of it: only
// an object whose class is exactly "TCellGraphic" belongs to the properties.
namespace probe {
class TCellGraphic : public TObject {
 public:
  explicit TCellGraphic(bool& freed) : freed_(freed) {}
  ~TCellGraphic() override { freed_ = true; }

 private:
  bool& freed_;
};
}  // namespace probe
class TOwnGraphic : public probe::TCellGraphic {
 public:
  using probe::TCellGraphic::TCellGraphic;
};

struct CellModel : ::testing::Test {
  std::unique_ptr<TRecordingBase> g{new TRecordingBase(nullptr)};
  void SetUp() override {
    g->SetColCount(8);
    g->SetRowCount(8);
    g->SetNormalRowCount(8);
  }
};

TEST_F(CellModel, PlainTextMakesNoProperties) {
  for (Integer c = 0; c < 8; ++c) g->SetCellEx(c, 3, L"text");
  EXPECT_EQ(L"text", g->GetCellEx(7, 3));
  EXPECT_FALSE(g->GetHasCellProps());
  EXPECT_FALSE(g->HasCellProperties(0, 3));
  EXPECT_TRUE(g->changed.empty()) << "cells without properties never report a text change";
}

TEST_F(CellModel, MergeEncodingOfEveryCellOfABlock) {
  g->MergeCells(2, 1, 3, 2);
  struct Case {
    Integer c, r;
    bool base;
    Integer spanX, spanY;
  };
  const Case cases[] = {{2, 1, true, 2, 1},  {3, 1, false, 1, 0}, {4, 1, false, 2, 0},
                        {2, 2, false, 0, 1}, {3, 2, false, 1, 1}, {4, 2, false, 2, 1}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "cell " << k.c << "," << k.r);
    TCellProperties* cp = g->FindCellProperties(k.c, k.r);
    ASSERT_NE(nullptr, cp);
    EXPECT_EQ(k.base, cp->GetIsBaseCell());
    EXPECT_EQ(k.spanX, cp->GetCellSpanX());
    EXPECT_EQ(k.spanY, cp->GetCellSpanY());
    EXPECT_EQ(TPoint(2, 1), g->BaseCell(k.c, k.r));
    EXPECT_EQ(TPoint(2, 1), g->CellSpan(k.c, k.r));
    EXPECT_TRUE(g->IsMergedCell(k.c, k.r));
    EXPECT_EQ(!k.base, g->IsMergedNonBaseCell(k.c, k.r));
    EXPECT_EQ(TRect(2, 1, 4, 2), g->FullCell(k.c, k.r));
  }
  EXPECT_EQ(TPoint(1, 1), g->CellExt(3, 1));
  EXPECT_EQ(TPoint(0, 0), g->CellExt(5, 1)) << "outside the block";
  EXPECT_EQ(1, g->GetMergeCount());
  Integer mc = -1, mr = -1;
  EXPECT_FALSE(g->IsBaseCellEx(4, 2, mc, mr));
  EXPECT_EQ(2, mc);
  EXPECT_EQ(1, mr);
}

TEST_F(CellModel, TextOfABlockLivesInItsBaseCell) {
  g->MergeCells(2, 1, 3, 2);
  g->SetCellEx(4, 2, L"block");
  EXPECT_EQ(L"block", g->GetCellEx(2, 1));
  EXPECT_EQ(L"block", g->GetCellEx(3, 2));
  EXPECT_EQ(L"", g->GetGridCell(4, 2)) << "the covered cell's own text stays empty";
  ASSERT_EQ(1u, g->changed.size());
  EXPECT_EQ(TPoint(2, 1), g->changed[0]) << "the change is reported at the base cell";
}

TEST_F(CellModel, OneByOneMergeIsNotMerged) {
  g->MergeCells(5, 5, 1, 1);
  EXPECT_TRUE(g->HasCellProperties(5, 5));
  EXPECT_FALSE(g->IsMergedCell(5, 5));
  EXPECT_EQ(TPoint(0, 0), g->CellSpan(5, 5));
}

TEST_F(CellModel, NonPositiveSpansTouchNoCell) {
  g->MergeCells(1, 1, 0, 3);
  g->MergeCells(1, 1, 2, -1);
  g->MergeCells(-1, 1, 2, 2);
  EXPECT_FALSE(g->GetHasCellProps());
}

TEST_F(CellModel, SplitFromAnyCellRestoresTheWholeBlock) {
  g->MergeCells(2, 1, 3, 2);
  g->SetCellEx(2, 1, L"kept");
  g->SplitCells(3, 2);
  for (Integer c = 2; c <= 4; ++c)
    for (Integer r = 1; r <= 2; ++r) {
      TCellProperties* cp = g->FindCellProperties(c, r);
      ASSERT_NE(nullptr, cp);
      EXPECT_TRUE(cp->GetIsBaseCell());
      EXPECT_EQ(-1, cp->GetCellSpanX());
      EXPECT_EQ(-1, cp->GetCellSpanY());
    }
  EXPECT_EQ(L"kept", g->GetCellEx(2, 1));
  EXPECT_EQ(L"", g->GetCellEx(3, 2));
  EXPECT_EQ(0, g->GetMergeCount());
}

// A block merged again over fewer cells keeps the marks of the cell it no
// longer takes: that cell reads as itself, never as its old base, and the
// block reads as merged again.
TEST_F(CellModel, ABlockMergedAgainOverFewerCellsLeavesTheRestAlone) {
  for (const TPoint step : {TPoint(1, 0), TPoint(0, 1)}) {
    SCOPED_TRACE(step.X ? "across" : "down");
    std::unique_ptr<TRecordingBase> t{new TRecordingBase(nullptr)};
    t->SetColCount(5);
    t->SetRowCount(5);
    t->SetNormalRowCount(5);
    auto cell = [&](Integer i) { return TPoint(1 + i * step.X, 1 + i * step.Y); };
    for (Integer i = 0; i < 3; ++i) t->SetCellEx(cell(i).X, cell(i).Y, L"c" + IntToStr(i + 1));
    t->MergeCells(1, 1, 1 + 2 * step.X, 1 + 2 * step.Y);
    t->MergeCells(1, 1, 1 + step.X, 1 + step.Y);
    const TPoint last = cell(2);
    EXPECT_EQ(L"c3", t->GetCellEx(last.X, last.Y));
    EXPECT_EQ(last, t->BaseCell(last.X, last.Y));
    EXPECT_EQ(TPoint(0, 0), t->CellSpan(last.X, last.Y));
    EXPECT_FALSE(t->IsMergedCell(last.X, last.Y));
    EXPECT_EQ(L"c1", t->GetCellEx(cell(1).X, cell(1).Y));
    EXPECT_EQ(step, t->CellSpan(1, 1));
  }
}

TEST_F(CellModel, CollapsedBlockHasNoHeight) {
  g->MergeCells(1, 2, 2, 3);
  g->FindCellProperties(1, 2)->FMergeCollaps = true;
  EXPECT_FALSE(g->IsYMergedCell(1, 2));
  EXPECT_TRUE(g->IsXMergedCell(1, 2));
  EXPECT_EQ(0, g->CellSpan(1, 2).Y);
}

TEST_F(CellModel, ColSpanIdentical) {
  EXPECT_FALSE(g->ColSpanIdentical(1, 2)) << "never merged horizontally";
  g->MergeCells(1, 3, 2, 1);
  EXPECT_TRUE(g->ColSpanIdentical(1, 2)) << "one block in one row, unmerged alike elsewhere";
  g->MergeCells(2, 5, 2, 1);
  EXPECT_FALSE(g->ColSpanIdentical(1, 2)) << "column 2 starts a block of its own in row 5";
}

TEST_F(CellModel, RowSpans) {
  g->MergeCells(1, 2, 1, 3);
  g->MergeCells(4, 2, 1, 2);
  EXPECT_EQ(2, g->MaxRowSpan(2));
  EXPECT_EQ(1, g->MinRowSpan(2));
  EXPECT_EQ(0, g->MaxRowSpan(0));
  EXPECT_EQ(8, g->MinRowSpan(0)) << "no span: the row count";
  EXPECT_TRUE(g->RowSpanIdentical(2, 3));
  EXPECT_FALSE(g->RowSpanIdentical(0, 1));
}

TEST_F(CellModel, DisplayHooksOnlyForNormalRows) {
  std::vector<TPoint> asked;
  g->OnGetDisplText = [&](TObject*, Integer c, Integer r, UnicodeString& v) {
    asked.push_back(TPoint(c, r));
    v = L"<" + v + L">";
  };
  g->SetCellEx(1, 2, L"a");
  g->SetCellEx(1, 6, L"b");
  g->SetNormalRowCount(5);
  EXPECT_EQ(L"<a>", g->GetCellEx(1, 2));
  EXPECT_EQ(L"b", g->GetCellEx(1, 6)) << "rows from the normal row count on are read as stored";
  ASSERT_EQ(1u, asked.size());
  g->MergeCells(1, 2, 2, 2);
  EXPECT_EQ(L"<a>", g->GetCellEx(2, 3));
  EXPECT_EQ(TPoint(1, 2), asked.back()) << "the hook is asked for the base cell";
}

TEST_F(CellModel, WideDisplayHookSeesDecodedText) {
  g->SetCellEx(0, 1, L"plain");
  g->OnGetDisplWideText = [](TObject*, Integer, Integer, WideString& v) { v += L" wide"; };
  // The cell carries the wide text in its cell encoding.
  EXPECT_EQ(L"plain wide", ZezOdor::DecodeWideStr(g->GetCellEx(0, 1)));
}

TEST_F(CellModel, ObjectOnAnEmptyCellKeepsItEmpty) {
  TObject obj;
  g->SetObjectEx(3, 3, &obj);
  EXPECT_EQ(&obj, g->GetObjectEx(3, 3));
  EXPECT_EQ(L"", g->GetGridCell(3, 3));
  EXPECT_TRUE(g->HasCellProperties(3, 3));
  EXPECT_EQ(nullptr, g->GetObjectEx(4, 3));
}

TEST_F(CellModel, ClearingPropertiesFreesOnlyTheGridsOwnGraphicClass) {
  bool ownFreed = false, foreignFreed = false;
  g->SetGraphicObjectEx(1, 1, new probe::TCellGraphic(ownFreed));
  auto* foreign = new TOwnGraphic(foreignFreed);
  g->SetGraphicObjectEx(2, 1, foreign);
  EXPECT_EQ(L"", g->GetGridCell(1, 1)) << "an empty cell stays empty";
  g->ClearPropRect(0, 0, 7, 7);
  EXPECT_TRUE(ownFreed);
  EXPECT_FALSE(foreignFreed) << "a descendant belongs to whoever placed it";
  EXPECT_FALSE(g->HasCellProperties(1, 1));
  EXPECT_FALSE(g->HasCellProperties(2, 1));
  EXPECT_TRUE(g->GetHasCellProps()) << "the flag stays set";
  delete foreign;
}

TEST_F(CellModel, NilHandsTheSlotOverWithoutFreeing) {
  TCellProperties* cp = g->GetCellProperties(2, 2);
  g->SetCellEx(2, 2, L"x");
  g->NilCell(2, 2);
  EXPECT_EQ(nullptr, g->GetGridObject(2, 2));
  EXPECT_EQ(L"", g->GetGridCell(2, 2));
  delete cp;  // the caller owns what the slot held
}

TEST_F(CellModel, PropertiesOutsideStorageRaiseInsteadOfTouchingMemory) {
  EXPECT_THROW(g->GetCellProperties(-1, 0), EInvalidGridOperation);
  EXPECT_THROW(g->GetCellProperties(0, -3), EInvalidGridOperation);
  EXPECT_EQ(nullptr, g->FindCellProperties(-1, -1));
  EXPECT_FALSE(g->HasCellProperties(8, 0)) << "beyond the total column count";
  g->SetCellEx(-1, 0, L"lost");
  g->SetObjectEx(0, -1, nullptr);
  g->SetGraphicObjectEx(-2, 0, nullptr);
  EXPECT_EQ(L"", g->GetCellEx(-1, 0));
  EXPECT_FALSE(g->GetHasCellProps());
}

TEST_F(CellModel, NewPropertiesTakeTheGridsLook) {
  g->SetColor(clYellow);
  TCellProperties* cp = g->GetCellProperties(1, 1);
  EXPECT_EQ(clYellow, cp->GetBrushColor());
  EXPECT_EQ(clNone, cp->GetBrushColorTo());
  EXPECT_EQ(g->GetFont()->GetName(), cp->GetFontName());
  EXPECT_EQ(taLeftJustify, cp->GetAlignment());
  EXPECT_EQ(vtaTop, cp->GetVAlignment());
  EXPECT_TRUE(cp->GetWordWrap());
  EXPECT_EQ(acNONE, cp->FCalcType);
}

TEST(CellPropertiesAssign, CopiesAllButOwnerGraphicAndGradient) {
  TRecordingBase g(nullptr);
  TCellProperties a(&g, 1, 2), b(&g, 5, 6);
  TObject user, graphic;
  a.FObject = &user;
  a.FGraphicObject = &graphic;
  a.FCellSpanX = 3;
  a.FCellSpanY = 4;
  a.FMergeCollaps = true;
  a.FBrushColor = clRed;
  a.FBrushColorTo = clBlue;
  a.FGradientDirection = GradientHorizontal;
  a.FFontName = L"Arial";
  a.FReadOnly = true;
  b.Assign(&a);
  EXPECT_EQ(1, b.GetOwnerCol());
  EXPECT_EQ(2, b.GetOwnerRow());
  EXPECT_EQ(&user, b.FObject);
  EXPECT_EQ(nullptr, b.FGraphicObject);
  EXPECT_EQ(3, b.FCellSpanX);
  EXPECT_EQ(0, b.FCellSpanY) << "the span as read while collapsed";
  EXPECT_EQ(clRed, b.FBrushColor);
  EXPECT_EQ(clNone, b.FBrushColorTo);
  EXPECT_EQ(GradientVertical, b.FGradientDirection);
  EXPECT_EQ(L"Arial", b.FFontName);
  EXPECT_TRUE(b.FReadOnly);
}

// Keys as they arrive through the message loop step over a merged block.
TEST(MergedKeys, ArrowsLeaveABlockFromItsEdges) {
  GridTest::ShownGrid s(8, 10);
  s.grid->MergeCells(2, 2, 2, 2);
  struct Case {
    Word vk;
    TPoint from, to;
  };
  const Case cases[] = {{VK_RIGHT, {2, 2}, {4, 2}},
                        {VK_DOWN, {2, 2}, {2, 4}},
                        {VK_LEFT, {2, 2}, {1, 2}},
                        {VK_UP, {2, 2}, {2, 1}},
                        {VK_RIGHT, {1, 3}, {2, 2}}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "key " << k.vk << " from " << k.from.X << "," << k.from.Y);
    s.grid->TCustomGrid::FocusCell(k.from.X, k.from.Y, true);
    s.PostKey(k.vk);
    EXPECT_EQ(k.to, s.Cur());
  }
}

// The cells' objects come from the pool and go back to it: a freed grid
// leaves every block given back, and its memory with the heap but for the
// few chunks kept for the next objects.
TEST(CellPool, AFreedGridGivesEveryBlockBack) {
  const std::size_t live = CellPool::LiveCount(), chunks = CellPool::ChunkCount();
  std::size_t chunksHeld = 0;
  {
    std::unique_ptr<TZorOdudazEviv> grid(new TZorOdudazEviv(nullptr));
    grid->SetColCount(3);
    grid->SetRowCount(50001);
    grid->AddCheckBoxColumn(1, true, false);
    grid->MergeCells(2, 5, 1, 3);
    EXPECT_GE(CellPool::LiveCount(), live + 100000);  // a property object and a graphic a row
    chunksHeld = CellPool::ChunkCount();
    EXPECT_TRUE(grid->IsChecked(1, 50000));
  }
  EXPECT_EQ(live, CellPool::LiveCount());
  EXPECT_GT(chunksHeld, chunks + 128);
  EXPECT_LE(CellPool::ChunkCount(), chunks + 128);
}

// A grid freed while another's objects share its chunks gives its blocks
// back into chunks that stay in use: the next grid takes those blocks
// rather than fresh chunks. Told by the chunks the blocks lie in, all in
// use (a chunk is 64 KB and aligned to its size): the next grid's blocks
// lie in the chunks that hold the other grid's.
TEST(CellPool, TheNextGridTakesTheBlocksAFreedGridGaveBack) {
  constexpr Integer kRows = 4000;
  auto make = [] {
    auto g = std::make_unique<TZorOdudazEviv>(nullptr);
    g->SetColCount(2);
    g->SetRowCount(kRows);
    return g;
  };
  // Two grids filled by turns: each chunk holds blocks of both.
  auto freed = make(), kept = make();
  for (Integer r = 0; r < kRows; ++r) {
    freed->AddCheckBox(1, r, false, false);
    kept->AddCheckBox(1, r, false, false);
  }
  auto blocks = [](TZorOdudazEviv* g) {
    std::vector<const void*> b;
    for (Integer r = 0; r < kRows; ++r) {
      b.push_back(g->GetCellProperties(1, r));
      b.push_back(g->GetCellGraphic(1, r));
    }
    return b;
  };
  auto chunkOf = [](const void* b) { return reinterpret_cast<std::uintptr_t>(b) & ~std::uintptr_t(0xFFFF); };
  freed.reset();
  auto next = make();
  for (Integer r = 0; r < kRows; ++r) next->AddCheckBox(1, r, false, false);
  std::set<std::uintptr_t> shared;
  for (const void* b : blocks(kept.get())) shared.insert(chunkOf(b));
  const std::vector<const void*> taken = blocks(next.get());
  size_t inShared = 0;
  for (const void* b : taken) inShared += shared.count(chunkOf(b));
  EXPECT_GE(inShared, taken.size() * 9 / 10);
  EXPECT_TRUE(kept->HasCheckBox(1, kRows - 1));
}

}  // namespace
