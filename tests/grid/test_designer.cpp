// The design-time quick configuration panel: where its items lie, what a
// click on each changes, and when it repaints.
#include "grid_paint_util.h"
#include "grid_test_util.h"
#include "vcl/Menus.h"

namespace {

using GridTest::Pump;

// Overrides the design editing handler so that it only records each flag passed to it, in order. A
// test can then check both how often the grid called it and with which values.
class TDesignGrid : public TZorOdudazEviv {
 public:
  using TZorOdudazEviv::TZorOdudazEviv;
  void HandleDesignEditing(bool Enabled) override { Editing.push_back(Enabled); }
  std::vector<bool> Editing;
};

struct DesignGrid : GridTest::ShownGridOf<TDesignGrid> {
  Integer right, bottom, lh, T;
  DesignGrid() {
    grid->SetDesigning(true, false);
    const TRect r = grid->GetClientRect();
    right = r.Right;
    bottom = r.Bottom;
    // The font is set before the measuring below: TextHeight answers for the canvas's current
    // font, and the panel coordinates in these tests are built from lh.
    grid->GetCanvas()->GetFont()->SetName(L"Tahoma");
    grid->GetCanvas()->GetFont()->SetSize(8);
    lh = grid->GetCanvas()->TextHeight(L"gh") + 2;
    // Four text lines plus ten pixels, counted up from the client bottom. With lh 15 and bottom
    // 300, T is 300 - 70 = 230, and the three settings are probed just below T + 15, T + 30 and T
    // + 45.
    T = bottom - (4 * lh + 10);
  }
  // Asks the grid, as a form designer would, whether it wants the mouse.
  LRESULT HitTest(Integer x, Integer y) { return grid->Perform(CM_DESIGNHITTEST, 0, MAKELPARAM(x, y)); }
};

TEST(DesignHelper, ItemsUnderTheMouse) {
  DesignGrid g;
  const struct {
    const char* where;
    Integer x, y, choice;
  } cases[] = {
      {"close mark", g.right - 8, g.T + 8, 4},
      {"title", g.right - 100, g.T + 6, -1},
      {"allow edit", g.right - 120, g.T + g.lh + 8, 1},
      {"column numbers", g.right - 120, g.T + 2 * g.lh + 8, 2},
      {"set look", g.right - 120, g.T + 3 * g.lh + 8, 3},
      {"left of the panel", g.right - 160, g.T + g.lh + 8, -1},
      {"on the line between two items", g.right - 120, g.T + 2 * g.lh + 4, -1},
      {"in the cells", 20, 20, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.choice, g.grid->MouseOverDesignChoice(c.x, c.y)) << c.where;
    // A nonzero answer to CM_DESIGNHITTEST gives the mouse to the control instead of the form
    // designer. The title lies inside the panel but has no choice (-1), so it must answer 0.
    EXPECT_EQ(c.choice > 0 ? 1 : 0, g.HitTest(c.x, c.y)) << c.where;
  }
  // Not designing, or with the helper off: the inherited answer.
  g.grid->SetShowDesignHelper(false);
  // The same point answered 1 in the table, so the 0 comes from the switch alone. The helper is
  // turned on again before design mode ends, so that the second check likewise rests on one
  // condition.
  EXPECT_EQ(0, g.HitTest(g.right - 120, g.T + g.lh + 8));
  g.grid->SetShowDesignHelper(true);
  g.grid->SetDesigning(false, false);
  EXPECT_EQ(0, g.HitTest(g.right - 120, g.T + g.lh + 8));
}

TEST(DesignHelper, RepaintsWhenTheMouseCrossesToAnotherItem) {
  DesignGrid g;
  auto crossed = [&](Integer x, Integer y) {
    // Empties the update region first, so a region found afterwards can only come from the hit
    // test. The calls below depend on their order, as each is judged against the item under the
    // previous point.
    ValidateRect(g.grid->GetHandle(), nullptr);
    g.HitTest(x, y);
    RECT r{};
    return GetUpdateRect(g.grid->GetHandle(), &r, FALSE) != 0;
  };
  EXPECT_TRUE(crossed(g.right - 120, g.T + g.lh + 8));
  EXPECT_FALSE(crossed(g.right - 110, g.T + g.lh + 9)) << "within the same item";
  EXPECT_TRUE(crossed(g.right - 120, g.T + 2 * g.lh + 8));
  EXPECT_TRUE(crossed(20, 20)) << "out of the items";
  EXPECT_FALSE(crossed(30, 30));
}

TEST(DesignHelper, EachItemChangesItsSetting) {
  DesignGrid g;
  TCustomForm* form = g.form.get();
  const Integer formWidth = form->GetWidth();
  // Starts from a known state: the first click must turn editing on and the second off, which
  // gives the recorded pair true, false.
  g.grid->SetOptions(g.grid->GetOptions() - TGridOptions{goEditing});
  g.grid->HandleDesignChoice(g.right - 120, g.T + g.lh + 8);
  EXPECT_TRUE(g.grid->GetOptions().Contains(goEditing));
  g.grid->HandleDesignChoice(g.right - 120, g.T + g.lh + 8);
  EXPECT_FALSE(g.grid->GetOptions().Contains(goEditing));
  EXPECT_EQ((std::vector<bool>{true, false}), g.grid->Editing);
  EXPECT_EQ(formWidth, form->GetWidth());

  EXPECT_TRUE(g.grid->FShowColNrs);
  g.grid->HandleDesignChoice(g.right - 120, g.T + 2 * g.lh + 8);
  EXPECT_FALSE(g.grid->FShowColNrs);

  // The look menu: nine looks, the current one checked, the choice applied.
  std::vector<std::wstring> texts;
  std::vector<UINT> checked;
  UINT answer = 9;
  auto saved = TrackPopupMenuFunc;
  // Takes the place of the real popup, which would wait for a user. It notes the items and returns
  // answer as the chosen command id, with 0 standing for a dismissed menu.
  TrackPopupMenuFunc = [&](HMENU menu, UINT, Integer, Integer, HWND) -> UINT {
    texts.clear();
    checked.clear();
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
      wchar_t buf[64] = {};
      GetMenuStringW(menu, UINT(i), buf, 64, MF_BYPOSITION);
      texts.push_back(buf);
      if (GetMenuState(menu, UINT(i), MF_BYPOSITION) & MF_CHECKED) checked.push_back(GetMenuItemID(menu, i));
    }
    return answer;
  };
  g.grid->SetLook(glSoft);
  g.grid->HandleDesignChoice(g.right - 140, g.T + 3 * g.lh + 8);
  EXPECT_EQ((std::vector<std::wstring>{L"Standard", L"Soft", L"Classic", L"WYN", L"ListView", L"Office 2007",
                                       L"Windows XP", L"Windows Vista", L"Windows 7"}),
            texts);
  EXPECT_EQ(std::vector<UINT>{2}, checked);
  // The command id decides, not the position: 9 selects glOffice2007, although its text is the
  // sixth in the menu.
  EXPECT_EQ(glOffice2007, g.grid->GetLook());
  g.grid->SetLook(glCustom);
  answer = 0;
  g.grid->HandleDesignChoice(g.right - 140, g.T + 3 * g.lh + 8);
  EXPECT_TRUE(checked.empty()) << "no item for the custom look";
  EXPECT_EQ(glCustom, g.grid->GetLook()) << "a dismissed menu changes nothing";
  // Restored before the test ends, because the replacement holds references to this test's locals.
  TrackPopupMenuFunc = saved;

  g.grid->HandleDesignChoice(g.right - 8, g.T + 8);
  EXPECT_FALSE(g.grid->GetShowDesignHelper());
}

TEST(DesignHelper, PaintedOnlyWhileDesigning) {
  DesignGrid g;
  const Integer w = g.grid->GetWidth(), hgt = g.grid->GetHeight();
  GridPaintTest::TDib dib(w, hgt);
  // The panel's grey frame along its left edge (the window's border lies
  // before the client area).
  RECT wr{};
  GetWindowRect(g.h, &wr);
  const TPoint origin = g.grid->ClientToScreen(TPoint(0, 0));
  // PaintTo draws the whole window, so client coordinates are shifted by the distance from the
  // window's corner to the client origin.
  const Integer dx = origin.X - wr.left, dy = origin.Y - wr.top;
  const TRect frame(g.right - 150 + dx, g.T + 2 + dy, g.right - 149 + dx, g.bottom - 2 + dy);
  g.grid->PaintTo(dib.DC, 0, 0);
  // The strip is one pixel wide, so a count equal to its height means that every pixel in it is
  // grey.
  EXPECT_EQ(frame.Height(), dib.Count(frame, 0x808080));
  g.grid->SetDesigning(false, false);
  g.grid->PaintTo(dib.DC, 0, 0);
  EXPECT_EQ(0, dib.Count(frame, 0x808080));
}

}  // namespace
