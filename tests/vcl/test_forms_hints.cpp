// The application's hint logic and the hint window.
#include "test_controls_util.h"

using namespace ControlsTest;

namespace {

// Lets a test change what CM_HINTSHOW does.
class THintPanel : public TTestPanel {
 public:
  using TTestPanel::TTestPanel;
  // Left empty, it leaves the inherited answer as it is.
  std::function<void(THintInfo&, TMessage&)> onHintShow;
  // Counts the requests, so a test can tell a hint that was refused from one that was never asked
  // for.
  int asked = 0;
  void CMHintShow(TMessage& m) override {
    ++asked;
    TTestPanel::CMHintShow(m);
    // LParam carries the address of the THintInfo. The hook runs after the inherited handler, so
    // what a test writes into the info or into Result has the last word.
    if (onHintShow) onHintShow(*reinterpret_cast<THintInfo*>(m.LParam), m);
  }
};

struct FormsHints : ::testing::Test {
  ShownForm f;
  THintPanel* p = nullptr;
  void SetUp() override {
    // Application outlives each test, so a hint still pending from an earlier one is dropped
    // first. The 10 ms pauses keep the waits short, and the 5000 ms hide pause keeps a shown hint
    // from timing out before it is checked.
    Application->CancelHint();
    Application->SetHintPause(10);
    Application->SetHintShortPause(10);
    Application->SetHintHidePause(5000);
    // The form owns the panel, so a test need not delete it.
    p = new THintPanel(f.get());
    p->SetParent(f.get());
    p->SetBounds(20, 20, 120, 60);
    p->SetHint(L"Kurz|Lang und ausführlich");
    p->SetShowHint(true);
  }
  void TearDown() override {
    Application->CancelHint();
    Application->OnShowHint = nullptr;
    Application->SetHintPause(500);
    Application->SetHintShortPause(50);
    Application->SetHintHidePause(2500);
  }
  // Puts the mouse over the panel and tells it, as a real move would.
  void HoverPanel(TControl* over = nullptr) {
    // The centre of the control is aimed at. The message goes to the panel's window even when a
    // child is meant, so the point is converted to the panel's coordinates: a borderless 40 by 30
    // child at (10, 10) is hit at (30, 25). The real cursor moves too, so that its position agrees
    // with the message.
    if (!over) over = p;
    TPoint c(over->GetWidth() / 2, over->GetHeight() / 2);
    TPoint s = over->ClientToScreen(c);
    SetCursorPos(s.X, s.Y);
    TPoint inP = p->ScreenToClient(s);
    SendMessageW(p->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(inP.X, inP.Y));
  }
  bool HintVisible() {
    THintWindow* w = Application->GetHintWindow();
    // A hint window object may exist without a window handle, so that is asked before Handle() is
    // used.
    return w && w->HandleAllocated() && IsWindowVisible(w->Handle());
  }
};

}  // namespace

TEST_F(FormsHints, HoveringShowsTheShortHintBelowTheCursor) {
  HoverPanel();
  ASSERT_TRUE(PumpUntil([&] { return HintVisible(); }));
  THintWindow* w = Application->GetHintWindow();
  EXPECT_EQ(w->GetText(), L"Kurz");
  EXPECT_EQ(Application->GetHintControl(), p);
  EXPECT_EQ(p->asked, 1);
  POINT cur{};
  GetCursorPos(&cur);
  RECT r{};
  GetWindowRect(w->Handle(), &r);
  EXPECT_GT(r.top, cur.y);
  EXPECT_EQ(GetWindowLongW(w->Handle(), GWL_STYLE) & WS_POPUP, LONG(WS_POPUP));
  // HTTRANSPARENT passes the mouse on to the window beneath, so the hint does not take the mouse
  // from the control it describes.
  EXPECT_EQ(SendMessageW(w->Handle(), WM_NCHITTEST, 0, MAKELPARAM(r.left + 2, r.top + 2)), HTTRANSPARENT);
  // A key press cancels it.
  PostMessageW(p->Handle(), WM_KEYDOWN, VK_SHIFT, 1);
  // The key was only posted; it takes effect when the queue is pumped.
  Pump();
  EXPECT_FALSE(HintVisible());
}

TEST_F(FormsHints, ControlAndApplicationMayChangeOrRefuseTheHint) {
  // An empty control or app function leaves that side out of the case. The text is read only when
  // shown is true, so the refusing cases can leave it null.
  struct Case {
    const char* name;
    std::function<void(THintInfo&, TMessage&)> control;
    TShowHintEvent app;
    bool shown;
    const wchar_t* text;
  } cases[] = {
      {"control rewrites", [](THintInfo& i, TMessage&) { i.HintStr = L"Geändert"; }, nullptr, true, L"Geändert"},
      {"control refuses", [](THintInfo&, TMessage& m) { m.Result = 1; }, nullptr, false, nullptr},
      {"application rewrites", nullptr,
       [](UnicodeString& s, bool&, THintInfo& i) {
         EXPECT_EQ(i.HintColor, clInfoBk);
         s = L"App:" + s;
       },
       true, L"App:Kurz"},
      {"application refuses", nullptr, [](UnicodeString&, bool& can, THintInfo&) { can = false; }, false, nullptr},
      {"empty text shows nothing", [](THintInfo& i, TMessage&) { i.HintStr.clear(); }, nullptr, false, nullptr},
  };
  for (const Case& c : cases) {
    Application->CancelHint();
    p->asked = 0;
    p->onHintShow = c.control;
    Application->OnShowHint = c.app;
    HoverPanel();
    // Waiting for the request, not for a visible hint, also works for the cases that show nothing.
    // The Pump after it lets the showing finish before the result is read.
    bool asked = PumpUntil([&] { return p->asked > 0; });
    ASSERT_TRUE(asked) << c.name;
    Pump();
    EXPECT_EQ(HintVisible(), c.shown) << c.name;
    if (c.shown) {
      EXPECT_EQ(Application->GetHintWindow()->GetText(), c.text) << c.name;
    }
  }
}

TEST_F(FormsHints, ParentShowHintDecidesWhoseHintShows) {
  auto* child = new THintPanel(f.get());
  child->SetParent(p);
  child->SetBounds(10, 10, 40, 30);
  child->SetHint(L"Kind");
  HoverPanel(child);
  ASSERT_TRUE(PumpUntil([&] { return HintVisible(); }));
  EXPECT_EQ(Application->GetHintWindow()->GetText(), L"Kind") << "ShowHint follows the parent";
  Application->CancelHint();
  // The child still has its hint text but no longer offers it, so the search goes on to the panel,
  // whose short hint is expected.
  child->SetShowHint(false);  // no longer follows the parent
  HoverPanel(child);
  ASSERT_TRUE(PumpUntil([&] { return HintVisible(); }));
  EXPECT_EQ(Application->GetHintWindow()->GetText(), L"Kurz") << "the nearest control with ShowHint";
  Application->CancelHint();
  p->SetShowHint(false);
  HoverPanel(child);
  // There is no event to wait for when nothing should appear, so the test sleeps well past the 10
  // ms pause and then pumps.
  Sleep(60);
  Pump();
  EXPECT_FALSE(HintVisible());
}

TEST_F(FormsHints, DestroyingTheHintControlCancelsTheHint) {
  HoverPanel();
  ASSERT_TRUE(PumpUntil([&] { return HintVisible(); }));
  delete p;
  p = nullptr;
  // Checked before any pumping: the destruction itself must take the hint away. The Pump at the
  // end shows that no message left in the queue still reaches for the deleted panel.
  EXPECT_FALSE(HintVisible());
  EXPECT_EQ(Application->GetHintControl(), nullptr);
  Pump();
}

TEST_F(FormsHints, TurningShowHintOffAndOnMakesANewHintWindow) {
  HoverPanel();
  ASSERT_TRUE(PumpUntil([&] { return HintVisible(); }));
  Application->SetShowHint(false);
  EXPECT_EQ(Application->GetHintWindow(), nullptr);
  HoverPanel();
  Sleep(40);
  Pump();
  EXPECT_FALSE(HintVisible());
  // This also matters to later tests, as the setting belongs to the shared Application and
  // TearDown leaves it alone.
  Application->SetShowHint(true);
  HoverPanel();
  EXPECT_TRUE(PumpUntil([&] { return HintVisible(); }));
}

// A hint that names its own window class gets it for that hint only.
TEST_F(FormsHints, AHintsOwnWindowClassServesThatHintOnly) {
  class TOwnHintWindow : public THintWindow {
   public:
    using THintWindow::THintWindow;
  };
  // The last round, without an own class again, shows that the class chosen in the second does not
  // stick.
  for (bool own : {false, true, false}) {
    Application->CancelHint();
    p->asked = 0;
    p->onHintShow = [own](THintInfo& i, TMessage&) {
      if (own) i.HintWindowClass = [](TComponent* o) -> THintWindow* { return new TOwnHintWindow(o); };
    };
    HoverPanel();
    ASSERT_TRUE(PumpUntil([&] { return HintVisible(); })) << own;
    EXPECT_EQ(own, dynamic_cast<TOwnHintWindow*>(Application->GetHintWindow()) != nullptr) << own;
  }
}

TEST(HintWindow, CalcHintRectWrapsAtTheMaximumWidth) {
  THintWindow w(nullptr);
  TRect one = w.CalcHintRect(1000, L"Ein Hinweis", nullptr);
  EXPECT_GT(one.Width(), 6);
  EXPECT_GT(one.Height(), 2);
  // Ten pixels less than the text needs on one line forces a break at its space.
  TRect wrapped = w.CalcHintRect(one.Width() - 10, L"Ein Hinweis", nullptr);
  EXPECT_GT(wrapped.Height(), one.Height()) << "narrower than the text: two lines";
  EXPECT_LE(wrapped.Width(), one.Width());
  w.ActivateHint(Bounds(5000, 5000, one.Width(), one.Height()), L"Ein Hinweis");
  RECT r{};
  GetWindowRect(w.Handle(), &r);
  EXPECT_LE(r.right, GetSystemMetrics(SM_CXVIRTUALSCREEN)) << "kept on the screen";
  EXPECT_LE(r.bottom, GetSystemMetrics(SM_CYVIRTUALSCREEN));
  EXPECT_TRUE(IsWindowVisible(w.Handle()));
  // Gives up the window only; the object itself lives on the stack until the test ends.
  w.ReleaseHandle();
  EXPECT_FALSE(w.HandleAllocated());
}

TEST(HintText, ShortAndLongHints) {
  struct Case {
    const wchar_t* hint;
    const wchar_t* shortHint;
    const wchar_t* longHint;
  } cases[] = {{L"A|B", L"A", L"B"}, {L"Nur", L"Nur", L"Nur"}, {L"|B", L"", L"B"}, {L"A|B|C", L"A", L"B|C"}};
  // Only the first bar divides: "A|B|C" gives "A" and "B|C". Without a bar both halves are the
  // whole text, and a leading bar leaves the short hint empty.
  for (const Case& c : cases) {
    EXPECT_EQ(GetShortHint(c.hint), c.shortHint);
    EXPECT_EQ(GetLongHint(c.hint), c.longHint);
  }
}

TEST_F(FormsHints, CancellingLetsTheNextMoveShowTheNewText) {
  HoverPanel();
  ASSERT_TRUE(PumpUntil([&] { return HintVisible(); }));
  // A control that changes its hint while the mouse rests on it cancels the
  // current one; the next move shows the new text.
  p->SetHint(L"Rot: 255");
  HoverPanel();
  // Longer than the 10 ms pause, so a replacement would have had time to appear.
  Sleep(30);
  Pump();
  EXPECT_EQ(Application->GetHintWindow()->GetText(), L"Kurz") << "without cancelling the old hint stays";
  Application->CancelHint();
  EXPECT_FALSE(HintVisible());
  HoverPanel();
  ASSERT_TRUE(PumpUntil([&] { return HintVisible(); }));
  EXPECT_EQ(Application->GetHintWindow()->GetText(), L"Rot: 255");
}
