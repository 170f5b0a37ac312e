// Balloon cell hints: the tooltip's life with the settings and the window,
// the text and title the grid gives it for the hovered cell, a balloon that
// really shows, the date picker's change event, and the invalid-entry
// balloon on an edit with its stand-in where the edit shows none.
#include "grid_test_util.h"

#include <commctrl.h>

#include "grid/model/GridSettings.h"
#include "vcl/DateUtils.h"

using namespace GridTest;

namespace {

// The title and icon last set on a tooltip window. The platform here does not
// answer TTM_GETTITLE, so the spy listens to TTM_SETTITLEW on its way in.
struct TitleSpy {
  UnicodeString title;
  WPARAM icon = WPARAM(-1);
  HWND tip = nullptr;
  WNDPROC old = nullptr;
  static inline TitleSpy* current = nullptr;
  static LRESULT CALLBACK Proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == TTM_SETTITLEW && current) {
      current->icon = wp;
      current->title = lp ? reinterpret_cast<const wchar_t*>(lp) : L"";
    }
    return CallWindowProcW(current->old, w, m, wp, lp);
  }
  void Watch(HWND w) {
    if (tip == w) return;
    Unwatch();
    tip = w;
    current = this;
    old = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Proc)));
  }
  void Unwatch() {
    if (tip && IsWindow(tip)) SetWindowLongPtrW(tip, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
    tip = nullptr;
  }
  ~TitleSpy() {
    Unwatch();
    current = nullptr;
  }
};

// A shown grid with balloons on, the mouse placed over a cell.
struct BalloonGrid : ShownGrid {
  BalloonGrid() : ShownGrid(6, 12) { grid->GetBalloon()->SetEnable(true); }
  void MouseOver(Integer ACol, Integer ARow) {
    const TRect r = grid->CellRect(ACol, ARow);
    POINT p{r.Left + 3, r.Top + 3};
    ClientToScreen(h, &p);
    SetCursorPos(p.x, p.y);
  }
  // What the tooltip hears when it asks for its text: the text and the title.
  std::pair<UnicodeString, UnicodeString> Ask() {
    spy.Watch(grid->FHToolTip);
    spy.title = L"(none)";
    NMTTDISPINFOW di{};
    di.hdr.hwndFrom = grid->FHToolTip;
    di.hdr.code = TTN_GETDISPINFOW;
    SendMessageW(h, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&di));
    return {di.lpszText ? UnicodeString(di.lpszText) : UnicodeString(L"(none)"), spy.title};
  }
  TitleSpy spy;
};

}  // namespace

TEST(GridBalloonHints, TooltipLivesWithTheSettingAndTheWindow) {
  ShownGrid g;
  TBalloonSettings* b = g.grid->GetBalloon();
  EXPECT_EQ(g.grid->FHToolTip, nullptr);
  b->Transparency = 55;
  b->InitialDelay = 0;
  b->SetEnable(true);
  HWND tip = g.grid->FHToolTip;
  ASSERT_TRUE(IsWindow(tip));
  TestUtil::MarkWindow(tip);
  EXPECT_TRUE(GetWindowLongW(tip, GWL_STYLE) & TTS_BALLOON);
  EXPECT_EQ(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), 1);
  EXPECT_EQ(SendMessageW(tip, TTM_GETDELAYTIME, TTDT_INITIAL, 0), 0) << "0 is sent as 0";
  BYTE alpha = 0;
  DWORD flags = 0;
  ASSERT_TRUE(GetWindowLongW(tip, GWL_EXSTYLE) & WS_EX_LAYERED);
  GetLayeredWindowAttributes(tip, nullptr, &alpha, &flags);
  EXPECT_EQ(alpha, 200);

  // A new window gets a new tooltip; switching off drops it.
  g.grid->RecreateWnd();
  g.grid->HandleNeeded();
  EXPECT_FALSE(TestUtil::IsMarkedWindow(tip)) << "the old tooltip is gone";
  ASSERT_TRUE(IsWindow(g.grid->FHToolTip));
  b->SetEnable(false);
  EXPECT_FALSE(b->FInit);
  EXPECT_EQ(g.grid->FHToolTip, nullptr);

  // Transparency 0 leaves the window opaque; a delay of -1 keeps the system's.
  b->Transparency = 0;
  b->InitialDelay = -1;
  b->SetEnable(true);
  EXPECT_FALSE(GetWindowLongW(g.grid->FHToolTip, GWL_EXSTYLE) & WS_EX_LAYERED);
  EXPECT_NE(SendMessageW(g.grid->FHToolTip, TTM_GETDELAYTIME, TTDT_INITIAL, 0), 0);

  // Switched on before the grid has a window: the window brings a working
  // tooltip.
  ControlsTest::ShownForm form;
  auto* early = new TZorOdudazEviv(form.get());
  early->GetBalloon()->SetEnable(true);
  EXPECT_EQ(early->FHToolTip, nullptr);
  early->SetParent(form.get());
  early->HandleNeeded();
  ASSERT_TRUE(IsWindow(early->FHToolTip));
  EXPECT_EQ(SendMessageW(early->FHToolTip, TTM_GETTOOLCOUNT, 0, 0), 1);
}

TEST(GridBalloonHints, TextIsTheHoveredCellsPlainTextWithinItsLimits) {
  const UnicodeString long3000(3000, L'x'), exact(2048, L'y');
  struct Case {
    const char* name;
    UnicodeString cell, text;
  } cases[] = {
      {"plain", L"Hello", L"Hello"},
      {"3,000 characters", long3000, UnicodeString(2045, L'x') + L"..."},
      {"exactly 2,048", exact, exact},
      {"leading line breaks, tabs", L"\r\n\r\nab\tcd", L"ab cd"},
      {"HTML", L"<b>bold</b> and <i>it</i>", L"bold and it"},
      {"RTF", L"{\\rtf1\\ansi {\\b Fett} text}", L"Fett text"},
  };
  BalloonGrid g;
  for (const Case& c : cases) {
    g.grid->SetCells(2, 3, c.cell);
    g.MouseOver(2, 3);
    auto [text, title] = g.Ask();
    EXPECT_EQ(text, c.text) << c.name;
    EXPECT_EQ(title, L" ") << c.name;
  }
  // Outside every cell: nothing to show.
  POINT p{470, 350};
  g.grid->SetColCount(2);
  g.grid->SetRowCount(2);
  ClientToScreen(g.h, &p);
  SetCursorPos(p.x, p.y);
  EXPECT_EQ(g.Ask().first, L"");
  EXPECT_EQ(g.grid->FLastBalloonPos, TPoint(-1, -1));
}

TEST(GridBalloonHints, MergedCellsBalloonGraphicsShowCellAndTheEvent) {
  BalloonGrid g;
  g.grid->SetCells(1, 1, L"base");
  g.grid->SetCells(2, 2, L"covered");
  g.grid->MergeCells(1, 1, 2, 2);
  g.MouseOver(2, 2);
  EXPECT_EQ(g.Ask().first, L"base");
  EXPECT_EQ(g.grid->FLastBalloonPos, TPoint(1, 1)) << "the base cell";

  // A cell with a balloon graphic keeps its own title and text; with ShowCell
  // off a plain cell shows nothing.
  g.grid->SetCells(4, 5, L"plain");
  g.grid->AddCheckBox(4, 6, false, false);
  g.grid->AddBalloon(4, 6, L"Own title", L"Own text", biWarning);
  g.grid->GetBalloon()->ShowCell = false;
  g.MouseOver(4, 5);
  EXPECT_EQ(g.Ask(), std::make_pair(UnicodeString(), UnicodeString()));
  g.MouseOver(4, 6);
  EXPECT_EQ(g.Ask(), std::make_pair(UnicodeString(L"Own text"), UnicodeString(L"Own title")));
  g.grid->GetBalloon()->ShowCell = true;

  // The event has the last word; a long title is cut at 100, a text at the
  // buffer's 4,098 characters.
  struct Case {
    UnicodeString title, text, shownTitle, shownText;
  } cases[] = {
      {UnicodeString(120, L't'), L"a", UnicodeString(97, L't') + L"...", L"a"},
      {UnicodeString(100, L't'), L"b", UnicodeString(100, L't'), L"b"},
      {L"T", UnicodeString(5000, L'z'), L"T", UnicodeString(4098, L'z')},
  };
  Integer seenCol = -1, seenRow = -1;
  for (const Case& c : cases) {
    g.grid->OnCellBalloon = [&](TObject*, Integer ACol, Integer ARow, UnicodeString& ATitle, UnicodeString& AText,
                                Integer& AIcon) {
      seenCol = ACol, seenRow = ARow;
      ATitle = c.title;
      AText = c.text;
      AIcon = 3;
    };
    g.MouseOver(4, 5);
    auto [text, title] = g.Ask();
    EXPECT_EQ(text, c.shownText);
    EXPECT_EQ(title, c.shownTitle);
  }
  EXPECT_EQ(seenCol, 4);
  EXPECT_EQ(seenRow, 5);
}

TEST(GridBalloonHints, ABalloonShowsForTheHoveredCell) {
  BalloonGrid g;
  g.grid->GetBalloon()->SetEnable(false);
  g.grid->GetBalloon()->InitialDelay = 1;
  g.grid->GetBalloon()->SetEnable(true);
  g.grid->SetCells(3, 4, L"Shown in a balloon");
  g.MouseOver(3, 4);
  const TRect r = g.grid->CellRect(3, 4);
  PostMessageW(g.h, WM_MOUSEMOVE, 0, MAKELPARAM(r.Left + 3, r.Top + 3));
  HWND tip = g.grid->FHToolTip;
  EXPECT_TRUE(ControlsTest::PumpUntil([&] { return IsWindowVisible(tip) != FALSE; }));
  EXPECT_TRUE(GetWindowLongW(tip, GWL_STYLE) & TTS_BALLOON);
  EXPECT_EQ(g.grid->FLastBalloonPos, TPoint(3, 4));
  EXPECT_STREQ(g.grid->FToolTipBuffer.data(), L"Shown in a balloon");
}

TEST(GridBalloonHints, DatePickerChangesReachOnDateTimeChange) {
  ShownGrid g;
  g.grid->FocusCell(2, 5);
  std::vector<TDateTime> seen;
  g.grid->OnDateTimeChange = [&](TObject*, Integer ACol, Integer ARow, TDateTime d) {
    EXPECT_EQ(ACol, 2);
    EXPECT_EQ(ARow, 5);
    seen.push_back(d);
  };
  for (SYSTEMTIME st : {SYSTEMTIME{2024, 2, 0, 29, 0, 0, 0, 0}, SYSTEMTIME{}, SYSTEMTIME{2024, 13, 0, 40, 0, 0, 0, 0}}) {
    NMDATETIMECHANGE n{};
    n.nmhdr.code = DTN_DATETIMECHANGE;
    n.st = st;
    SendMessageW(g.h, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&n));
  }
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], EncodeDate(2024, 2, 29));
  EXPECT_EQ(seen[1], 0) << "no date";
  EXPECT_EQ(seen[2], 0) << "a date that does not exist";
}

TEST(GridBalloonHints, InvalidEntryBalloonShowsOnTheEditOrAStandIn) {
  ShownGrid g;
  auto* edit = ControlsTest::Make<ControlsTest::TTestEdit>(g.form.get());
  edit->SetBounds(10, 370, 120, 21);
  edit->HandleNeeded();
  Pump();
  g.grid->ShowEditBalloon(edit, L"First", L"First text", 1);
  // The stand-in is kept for the next balloon: watch what that one is told.
  TitleSpy spy;
  if (g.grid->FEditBalloon) spy.Watch(g.grid->FEditBalloon);
  g.grid->ShowEditBalloon(edit, L"Invalid entry", L"Enter a number from 1 to 9", 3);
  // The platform's edit here shows no balloon of its own (it answers FALSE):
  // the grid's balloon tooltip stands in.
  if (!g.grid->FBalloonEdit) {
    HWND tip = g.grid->FEditBalloon;
    ASSERT_TRUE(IsWindow(tip));
    EXPECT_TRUE(IsWindowVisible(tip));
    EXPECT_TRUE(GetWindowLongW(tip, GWL_STYLE) & TTS_BALLOON);
    wchar_t text[80] = {};
    TTTOOLINFOW ti{};
    ti.cbSize = sizeof(ti);
    ti.hwnd = g.h;
    ti.uId = 1;
    ti.lpszText = text;
    SendMessageW(tip, TTM_GETTEXTW, 80, reinterpret_cast<LPARAM>(&ti));
    EXPECT_STREQ(text, L"Enter a number from 1 to 9");
    EXPECT_EQ(spy.title, L"Invalid entry");
    EXPECT_EQ(spy.icon, 3u);
    RECT tr, er;
    GetWindowRect(tip, &tr);
    GetWindowRect(edit->GetHandle(), &er);
    EXPECT_LT(std::abs(tr.top - er.bottom), 30) << "at the edit";
    g.grid->HideEditBalloon();
    EXPECT_FALSE(IsWindowVisible(tip));
  }
}
