// The recording string grid and the shown-grid fixture shared by the grid tests.
#pragma once

#include <string>
#include <vector>

#include "test_controls_util.h"
#include "vcl/Grids.h"

namespace GridsTest {

using namespace ControlsTest;

// A string grid that writes down which hooks ran, in order.
class TRecordingGrid : public TStringGrid {
 public:
  using TStringGrid::TStringGrid;
  // Hooks write their entry before calling the base class, so a hook that runs inside another one
  // comes after it in the log.
  std::vector<std::string> log;
  // Off by default, as every paint would add to the list.
  bool recordDraw = false;
  struct Drawn {
    Integer c, r;
    TGridDrawState state;
  };
  // Nothing here empties it, so a cell painted twice while recording is on appears twice.
  std::vector<Drawn> drawn;
  // Columns count from 0, so -1 refuses none.
  Integer vetoCol = -1;
  // Zero leaves the limit to the base class.
  Integer limit = 0;
  bool modifiable = true;
  bool CanEditModify() override { return modifiable; }

  bool SelectCell(Integer c, Integer r) override {
    log.push_back("SelectCell " + std::to_string(c) + "," + std::to_string(r));
    // The question is logged even when it is refused, and the base class is then not asked.
    if (c == vetoCol) return false;
    return TStringGrid::SelectCell(c, r);
  }
  void TopLeftChanged() override {
    log.push_back("TopLeftChanged");
    TStringGrid::TopLeftChanged();
  }
  void Click() override {
    log.push_back("Click");
    TStringGrid::Click();
  }
  void SizeChanged(Integer oc, Integer orow) override {
    log.push_back("SizeChanged " + std::to_string(oc) + "," + std::to_string(orow));
    TStringGrid::SizeChanged(oc, orow);
  }
  void ColWidthsChanged() override {
    log.push_back("ColWidthsChanged");
    TStringGrid::ColWidthsChanged();
  }
  void ColumnMoved(Integer f, Integer t) override {
    // The widths have moved before the hook runs.
    log.push_back("ColumnMoved " + std::to_string(f) + "," + std::to_string(t) + " w" +
                  std::to_string(GetColWidths(t)));
    TStringGrid::ColumnMoved(f, t);
  }
  void RowMoved(Integer f, Integer t) override {
    log.push_back("RowMoved " + std::to_string(f) + "," + std::to_string(t));
    TStringGrid::RowMoved(f, t);
  }
  TInplaceEdit* CreateEditor() override {
    log.push_back("CreateEditor");
    return TStringGrid::CreateEditor();
  }
  UnicodeString GetEditMask(Integer c, Integer r) override {
    log.push_back("GetEditMask");
    return TStringGrid::GetEditMask(c, r);
  }
  UnicodeString GetEditText(Integer c, Integer r) override {
    log.push_back("GetEditText");
    return TStringGrid::GetEditText(c, r);
  }
  Integer GetEditLimit() override {
    log.push_back("GetEditLimit");
    return limit ? limit : TStringGrid::GetEditLimit();
  }
  void SetEditText(Integer c, Integer r, const UnicodeString& v) override {
    // The log holds narrow strings, so the text goes in as UTF-8.
    log.push_back("SetEditText " + WideToUtf8(v));
    TStringGrid::SetEditText(c, r, v);
  }
  void DrawCell(Integer c, Integer r, const TRect& rect, TGridDrawState st) override {
    if (recordDraw) drawn.push_back({c, r, st});
    TStringGrid::DrawCell(c, r, rect, st);
  }
  // Returns the first record of the cell, or null if it was not drawn. The pointer is good only
  // until drawn grows or is cleared.
  const Drawn* Find(Integer c, Integer r) const {
    for (auto& d : drawn)
      if (d.c == c && d.r == r) return &d;
    return nullptr;
  }
};

// A shown form with a focused grid: 5 columns of 64 and rows of 24 pixels,
// one fixed row and column, in a window of 300 x 150 client pixels.
template <class G = TRecordingGrid>
struct GridFixtureOf {
  ShownForm form{420, 320};
  G* grid;
  HWND h;
  explicit GridFixtureOf(Integer cols = 5, Integer rows = 20) {
    // The form is both owner and parent, so the fixture does not delete the grid itself.
    grid = new G(form.get());
    grid->SetParent(form.get());
    grid->SetBorderStyle(bsNone);
    grid->SetColCount(cols);
    grid->SetRowCount(rows);
    // Room for both bars is added, so the client area is 300 x 150 only while both show. A grid
    // without a vertical bar, such as one of 4 rows, is wider by that bar.
    grid->SetBounds(0, 0, 300 + GetSystemMetrics(SM_CXVSCROLL), 150 + GetSystemMetrics(SM_CYHSCROLL));
    h = grid->GetHandle();
    grid->SetFocus();
    Pump();
    // Drops the hooks that ran during setup, so a test sees only what it causes itself.
    grid->log.clear();
  }
  // Sent straight to the window procedure, so it returns once handled, without pumping what the
  // handler posted.
  void Key(Word vk) { SendMessageW(h, WM_KEYDOWN, vk, 1); }
  // Input as it arrives: posted to the window and pumped.
  void Post(UINT msg, WPARAM w, LPARAM l) {
    PostMessageW(h, msg, w, l);
    Pump();
  }
  void PostKey(Word vk) { Post(WM_KEYDOWN, vk, 1); }
  void PostClick(Integer c, Integer r) {
    // Taken once before the press, so the release goes to the same point even if the press scrolls
    // the grid.
    TPoint p = Centre(c, r);
    Post(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.X, p.Y));
    Post(WM_LBUTTONUP, 0, MAKELPARAM(p.X, p.Y));
  }
  // Only looks at the update region and does not validate it. Ask before pumping, since a paint
  // empties it.
  bool Dirty() {
    RECT r;
    return GetUpdateRect(h, &r, FALSE);
  }
  void Char(wchar_t ch) { SendMessageW(h, WM_CHAR, ch, 1); }
  void Down(int x, int y, WPARAM keys = MK_LBUTTON) { SendMessageW(h, WM_LBUTTONDOWN, keys, MAKELPARAM(x, y)); }
  // The left button is reported as held, so this continues a drag begun with Down.
  void Move(int x, int y) { SendMessageW(h, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y)); }
  void Up(int x, int y) { SendMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(x, y)); }
  TGridCoord Cur() const { return {grid->GetCol(), grid->GetRow()}; }
  // Centre of a visible cell.
  TPoint Centre(Integer c, Integer r) {
    TRect rc = grid->CellRect(c, r);
    return TPoint((rc.Left + rc.Right) / 2, (rc.Top + rc.Bottom) / 2);
  }
  // The extra keys, such as Shift, go with the press only.
  void Click(Integer c, Integer r, WPARAM keys = MK_LBUTTON) {
    TPoint p = Centre(c, r);
    Down(p.X, p.Y, keys);
    Up(p.X, p.Y);
  }
};
using GridFixture = GridFixtureOf<>;

}  // namespace GridsTest
