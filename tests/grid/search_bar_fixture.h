// A shown grid with its search bar, and keys and clicks posted to the bar.
#pragma once

#include "grid/model/GridOptions.h"
#include "grid/view/SearchPanel.h"
#include "grid/view/ZevIrorButton.h"
#include "grid/view/ZuvCheckBox.h"
#include "grid_paint_util.h"
#include "grid_test_util.h"
#include "vcl/test_controls_util.h"

namespace GridTest {

// A shown grid with fruit names in column 1 and the search bar shown.
struct SearchGrid : GridTest::ShownGridOf<GridTest::TRepaintCountingGrid> {
  TSearchPanel* sp;
  TSearchFooter* sf;
  SearchGrid() {
    const wchar_t* fruit[] = {L"apple", L"berry", L"apricot", L"cherry", L"mango", L"Apricot jam", L"date"};
    for (Integer r = 1; r <= 7; ++r) grid->SetCells(1, r, fruit[r - 1]);
    sf = grid->GetSearchFooter();
    sf->SetFindNextCaption(L"Find &next");
    sf->SetFindPrevCaption(L"Find &previous");
    sf->SetHighLightCaption(L"&Highlight");
    sf->SetMatchCaseCaption(L"Match case");
    sf->SetVisible(true);
    sp = grid->FSearchPanel;
    GridTest::Pump();
  }
  HWND Edit() { return sp->GetEditControl()->GetHandle(); }
  void Type(const std::wstring& text) {
    for (wchar_t c : text) PostMessageW(Edit(), WM_CHAR, c, 1);
    GridTest::Pump();
  }
  void Key(HWND h, WPARAM vk) {
    const LPARAM scan = LPARAM(MapVirtualKeyW(UINT(vk), MAPVK_VK_TO_VSC)) << 16;
    PostMessageW(h, WM_KEYDOWN, vk, scan | 1);
    PostMessageW(h, WM_KEYUP, vk, scan | 1 | (LPARAM(3) << 30));
    GridTest::Pump();
  }
  // A click in the middle of a control of the bar: in the bar's window for
  // a windowless button, else in the control's own.
  void Click(TControl* c) {
    auto* w = dynamic_cast<TWinControl*>(c);
    const LPARAM p = w ? MAKELPARAM(c->GetWidth() / 2, c->GetHeight() / 2)
                       : MAKELPARAM(c->GetLeft() + c->GetWidth() / 2, c->GetTop() + c->GetHeight() / 2);
    HWND h = w ? w->GetHandle() : sp->GetHandle();
    PostMessageW(h, WM_MOUSEMOVE, 0, p);
    PostMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, p);
    PostMessageW(h, WM_LBUTTONUP, 0, p);
    GridTest::Pump();
  }
  Integer Row() { return grid->GetRowEx(); }
};

}  // namespace GridTest
