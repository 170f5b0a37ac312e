// Rows of other heights inserted or removed above a taller row: every cell's
// rectangle and what the screen shows follow the heights each record takes
// with it, not the layout from before the call.
#include <functional>
#include <string>
#include <vector>

#include "grid/model/GridLists.h"
#include "grid_paint_util.h"
#include "grid_test_util.h"

namespace {

// A record as the rows show it: its colour and its row's height.
struct Line {
  TColor colour;
  Integer height;
};

TColor Colour(Integer id) { return TColor(0x102030 + 0x0F0B07 * id); }

// The pixels of the grid's client area as the screen shows them.
void FromScreen(TZorOdudazEviv* g, GridPaintTest::TDib& dib) {
  RedrawWindow(g->GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  GridTest::Pump();
  POINT at{0, 0};
  ClientToScreen(g->GetHandle(), &at);
  HDC screen = GetDC(nullptr);
  BitBlt(dib.DC, 0, 0, dib.W, dib.H, screen, at.x, at.y, SRCCOPY);
  ReleaseDC(nullptr, screen);
}

}  // namespace

// Records of the default height, one short and one tall (row 3: 10 pixels,
// row 6: 60), each painting its cells in a colour of its own. After rows
// are inserted above them (one, two in an update lock, one given a height
// of its own) or removed above the tall one (the short one, another, a list
// of them), each shown row's rectangle stands where the heights above it
// put it, as tall as its record, and the screen shows the record's colour
// there.
TEST(GridRowHeightsLayout, RowsInsertedOrRemovedAboveATallerRowMoveItsRectangleAndItsPaint) {
  struct Case {
    const char* what;
    std::function<void(TZorOdudazEviv*)> call;
    std::function<void(std::vector<Line>&)> model;
  } cases[] = {
      {"one row inserted", [](TZorOdudazEviv* g) { g->InsertRows(2, 1); },
       [](std::vector<Line>& m) { m.insert(m.begin() + 2, Line{clWhite, 20}); }},
      {"two rows inserted in an update lock",
       [](TZorOdudazEviv* g) {
         g->BeginUpdate();
         g->InsertRows(1, 2);
         g->EndUpdate();
       },
       [](std::vector<Line>& m) { m.insert(m.begin() + 1, 2, Line{clWhite, 20}); }},
      {"a row inserted and given a height",
       [](TZorOdudazEviv* g) {
         g->InsertRows(4, 1);
         g->SetRowHeights(4, 35);
       },
       [](std::vector<Line>& m) { m.insert(m.begin() + 4, Line{clWhite, 35}); }},
      {"the short row removed", [](TZorOdudazEviv* g) { g->RemoveRows(3, 1); },
       [](std::vector<Line>& m) { m.erase(m.begin() + 3); }},
      {"a row removed", [](TZorOdudazEviv* g) { g->RemoveRows(1, 1); },
       [](std::vector<Line>& m) { m.erase(m.begin() + 1); }},
      {"rows removed by a list",
       [](TZorOdudazEviv* g) {
         TIntList rows;
         rows.Add(2);
         rows.Add(3);
         g->RemoveRowList(&rows);
       },
       [](std::vector<Line>& m) { m.erase(m.begin() + 2, m.begin() + 4); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    GridTest::ShownGrid s(3, 9);
    TZorOdudazEviv* g = s.grid;
    g->SetFixedCols(0);
    g->SetDefaultRowHeight(20);
    std::vector<Line> model;
    for (Integer r = 0; r < g->GetRowCount(); ++r) {
      const Integer h = r == 3 ? 10 : r == 6 ? 60 : 20;
      g->SetRowHeights(r, h);
      const TColor c = r == 0 ? clNone : Colour(r);
      if (r > 0)
        for (Integer col = 0; col < 3; ++col) g->SetColors(col, r, c);
      model.push_back({c, h});
    }
    // Nothing current in the column looked at.
    g->FocusCell(0, 1);
    GridTest::Pump();
    // The layout as it stands before the call.
    ASSERT_EQ(g->CellRect(2, 7).Top, g->CellRect(2, 6).Top + 60);
    k.call(g);
    k.model(model);
    GridTest::Pump();
    ASSERT_EQ(Integer(model.size()), g->GetRowCount());
    GridPaintTest::TDib dib(g->GetClientWidth(), g->GetClientHeight());
    FromScreen(g, dib);
    Integer top = 0;
    for (Integer r = 0; r < g->GetRowCount() && top < g->GetClientHeight(); ++r) {
      SCOPED_TRACE(testing::Message() << "row " << r);
      const TRect rc = g->CellRect(2, r);
      EXPECT_EQ(top, rc.Top);
      EXPECT_EQ(model[size_t(r)].height, rc.Bottom - rc.Top);
      const Integer middle = top + model[size_t(r)].height / 2;
      if (r > 0 && model[size_t(r)].colour != clWhite && middle < dib.H) {
        EXPECT_EQ(model[size_t(r)].colour, dib.At((rc.Left + rc.Right) / 2, middle));
      }
      top += model[size_t(r)].height;
    }
  }
}
