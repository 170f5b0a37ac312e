// Mouse handling: button messages, clicks, capture, graphic children,
// enter/leave and the wheel.
#include "test_controls_util.h"

#include <sstream>

using namespace ControlsTest;

namespace {

// Writes the states in the fixed order S, C, L, R, D, so expected lines can be compared as whole
// strings. A left press with Shift held gives "SL".
std::string ShiftText(TShiftState s) {
  std::string r;
  if (s.Contains(ssShift)) r += "S";
  if (s.Contains(ssCtrl)) r += "C";
  if (s.Contains(ssLeft)) r += "L";
  if (s.Contains(ssRight)) r += "R";
  if (s.Contains(ssDouble)) r += "D";
  return r;
}

// Records mouse events of any control as text lines.
void Record(TControl* c, const std::string& name, std::vector<std::string>& log) {
  // The name is copied because the string made for the call is gone once Record returns. The log
  // is held by reference, so several controls write into one list and their relative order can be
  // checked.
  c->OnMouseDown = [&log, name](TObject*, TMouseButton b, TShiftState s, Integer x, Integer y) {
    std::ostringstream o;
    // The button's enum value indexes the literal: 0 gives L, 1 gives R, 2 gives M.
    o << name << " down" << "LRM"[b] << " " << x << "," << y << " " << ShiftText(s);
    log.push_back(o.str());
  };
  c->OnMouseUp = [&log, name](TObject*, TMouseButton b, TShiftState, Integer x, Integer y) {
    std::ostringstream o;
    o << name << " up" << "LRM"[b] << " " << x << "," << y;
    log.push_back(o.str());
  };
  c->OnClick = [&log, name](TObject*) { log.push_back(name + " click"); };
  c->OnDblClick = [&log, name](TObject*) { log.push_back(name + " dblclick"); };
  c->OnMouseEnter = [&log, name](TObject*) { log.push_back(name + " enter"); };
  c->OnMouseLeave = [&log, name](TObject*) { log.push_back(name + " leave"); };
}

// Has no window and draws nothing. It serves as a child that the mouse reaches through its parent.
class TShape : public TGraphicControl {
 public:
  using TGraphicControl::TGraphicControl;
};

struct Msg {
  UINT msg;
  WPARAM keys;
  // Client coordinates of the window that receives the message, even when the event is meant for a
  // graphic child.
  int x, y;
};

void Send(HWND h, const std::vector<Msg>& msgs) {
  // SendMessageW returns after the message has been handled, so the log is complete when Send
  // returns.
  for (const Msg& m : msgs) SendMessageW(h, m.msg, m.keys, MAKELPARAM(m.x, m.y));
}

}  // namespace

TEST(ControlsMouse, ButtonMessagesBecomeEventsAndClicks) {
  ShownForm f;
  auto* p = new TTestPanel(f.get());
  p->SetParent(f.get());
  p->SetBounds(0, 0, 100, 80);
  std::vector<std::string> log;
  Record(p, "P", log);
  struct Case {
    const char* name;
    std::vector<Msg> msgs;
    // A click needs press and release inside the control: x = 150 lies beyond the width of 100, so
    // that case ends with the release. In a double click the second press arrives as
    // WM_LBUTTONDBLCLK, logs a press marked D and the dblclick, and its release brings no second
    // click.
    std::vector<std::string> expected;
  } cases[] = {
      {"click", {{WM_LBUTTONDOWN, MK_LBUTTON, 5, 6}, {WM_LBUTTONUP, 0, 7, 8}},
       {"P downL 5,6 L", "P upL 7,8", "P click"}},
      {"released outside: no click", {{WM_LBUTTONDOWN, MK_LBUTTON, 5, 6}, {WM_LBUTTONUP, 0, 150, 8}},
       {"P downL 5,6 L", "P upL 150,8"}},
      {"shift-click", {{WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, 1, 1}, {WM_LBUTTONUP, MK_SHIFT, 1, 1}},
       {"P downL 1,1 SL", "P upL 1,1", "P click"}},
      {"double click",
       {{WM_LBUTTONDOWN, MK_LBUTTON, 2, 2}, {WM_LBUTTONUP, 0, 2, 2}, {WM_LBUTTONDBLCLK, MK_LBUTTON, 2, 2},
        {WM_LBUTTONUP, 0, 2, 2}},
       {"P downL 2,2 L", "P upL 2,2", "P click", "P downL 2,2 LD", "P dblclick", "P upL 2,2"}},
      {"right button never clicks", {{WM_RBUTTONDOWN, MK_RBUTTON, 3, 4}, {WM_RBUTTONUP, 0, 3, 4}},
       {"P downR 3,4 R", "P upR 3,4"}},
  };
  for (const Case& c : cases) {
    log.clear();
    Send(p->Handle(), c.msgs);
    EXPECT_EQ(log, c.expected) << c.name;
  }
}

TEST(ControlsMouse, PressingCapturesTheMouseUntilRelease) {
  ShownForm f;
  auto* p = new TTestPanel(f.get());
  p->SetParent(f.get());
  SendMessageW(p->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  // Checked on both levels, the window that holds the capture and the control that believes it has
  // it.
  EXPECT_EQ(GetCapture(), p->Handle());
  EXPECT_TRUE(p->GetMouseCapture());
  SendMessageW(p->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(GetCapture(), nullptr);
  // Without csCaptureMouse nothing is captured.
  p->SetControlStyle(p->GetControlStyle() - TControlStyle{csCaptureMouse});
  SendMessageW(p->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_EQ(GetCapture(), nullptr);
  // Ends the second press, so that the control is not left in the pressed state.
  SendMessageW(p->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
}

TEST(ControlsMouse, GraphicChildrenGetTheirMouseMessagesFromTheParent) {
  ShownForm f;
  auto* p = new TTestPanel(f.get());
  p->SetParent(f.get());
  p->SetBounds(0, 0, 200, 100);
  auto* s = new TShape(f.get());
  s->SetBounds(50, 40, 20, 20);
  s->SetParent(p);
  std::vector<std::string> log;
  Record(p, "P", log);
  Record(s, "S", log);
  // The panel converts to the child's coordinates by subtracting its position: 55 - 50 = 5 and 47
  // - 40 = 7.
  Send(p->Handle(), {{WM_LBUTTONDOWN, MK_LBUTTON, 55, 47}, {WM_LBUTTONUP, 0, 56, 48}});
  EXPECT_EQ(log, (std::vector<std::string>{"S downL 5,7 L", "S upL 6,8", "S click"}));
  // The captured graphic child keeps the mouse even outside its bounds.
  log.clear();
  // The release maps to 150 - 50 = 100 and 90 - 40 = 50. That is outside the 20x20 shape, so it
  // gets the release but no click.
  Send(p->Handle(), {{WM_LBUTTONDOWN, MK_LBUTTON, 55, 47}, {WM_LBUTTONUP, 0, 150, 90}});
  EXPECT_EQ(log, (std::vector<std::string>{"S downL 5,7 L", "S upL 100,50"}));
  // Hidden or disabled children let the parent have it.
  log.clear();
  // The same point now belongs to the panel, which sees it in its own coordinates, 55,47.
  s->SetEnabled(false);
  Send(p->Handle(), {{WM_LBUTTONDOWN, MK_LBUTTON, 55, 47}, {WM_LBUTTONUP, 0, 55, 47}});
  EXPECT_EQ(log, (std::vector<std::string>{"P downL 55,47 L", "P upL 55,47", "P click"}));
}

TEST(ControlsMouse, EnterAndLeaveFollowTheMouse) {
  ShownForm f;
  auto* p = new TTestPanel(f.get());
  p->SetParent(f.get());
  p->SetBounds(0, 0, 200, 100);
  auto* s = new TShape(f.get());
  s->SetBounds(100, 10, 30, 30);
  s->SetParent(p);
  std::vector<std::string> log;
  Record(p, "P", log);
  Record(s, "S", log);
  TPoint at = p->ClientToScreen(TPoint(10, 10));
  // Puts the real pointer over the panel and lets the resulting messages run. Whatever they log is
  // discarded below, so the sequence starts from a known state.
  SetCursorPos(at.X, at.Y);
  Pump();
  SendMessageW(p->Handle(), WM_MOUSELEAVE, 0, 0);  // start from outside
  log.clear();
  SendMessageW(p->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
  SendMessageW(p->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(11, 10));  // no repeat
  // Inside the shape, which covers x 100 to 129 and y 10 to 39. The panel gets its leave before
  // the shape gets its enter, although the pointer is still within the panel's window.
  SendMessageW(p->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(105, 15));
  SendMessageW(p->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(20, 15));
  // Leaving the window ends the stay of whichever control the mouse was last over, here the panel.
  SendMessageW(p->Handle(), WM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"P enter", "P leave", "S enter", "S leave", "P enter", "P leave"}));
}

TEST(ControlsMouse, WheelGoesToTheHandlerOrUpToTheParent) {
  ShownForm f;
  auto* outer = new TTestPanel(f.get());
  outer->SetParent(f.get());
  auto* inner = new TTestPanel(f.get());
  inner->SetParent(outer);
  std::vector<std::string> log;
  // Captured by reference, so changing it between messages changes the handlers' answer.
  bool innerTakes = true;
  inner->OnMouseWheelDown = [&](TObject*, TShiftState, TPoint, bool& handled) {
    log.push_back("inner down");
    handled = innerTakes;
  };
  inner->OnMouseWheelUp = [&](TObject*, TShiftState s, TPoint, bool& handled) {
    log.push_back(std::string("inner up ") + ShiftText(s));
    handled = innerTakes;
  };
  outer->OnMouseWheel = [&](TObject*, TShiftState, Integer delta, TPoint, bool& handled) {
    log.push_back("outer " + std::to_string(delta));
    handled = true;
  };
  // The delta is a signed value in the high word, with the key flags in the low word. The cast
  // keeps -120 as its 16-bit pattern.
  SendMessageW(inner->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-WHEEL_DELTA)), MAKELPARAM(5, 5));
  SendMessageW(inner->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, WHEEL_DELTA), MAKELPARAM(5, 5));
  innerTakes = false;
  // The inner handler runs but refuses, so the same delta of -120 is offered to the parent.
  SendMessageW(inner->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-WHEEL_DELTA)), MAKELPARAM(5, 5));
  EXPECT_EQ(log, (std::vector<std::string>{"inner down", "inner up C", "inner down", "outer -120"}));
  // The wheel offered as CM_MOUSEWHEEL answers non-zero when taken.
  EXPECT_NE(outer->Perform(CM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0), 0);
}

TEST(ControlsMouse, ControlAtPosAndFindDragTarget) {
  ShownForm f;
  auto* p = new TTestPanel(f.get());
  p->SetParent(f.get());
  p->SetBounds(10, 10, 200, 100);
  auto* s = new TShape(f.get());
  s->SetBounds(20, 20, 30, 30);
  s->SetParent(p);
  auto* w = new TTestPanel(f.get());
  w->SetParent(p);
  w->SetBounds(100, 20, 50, 50);
  // The right and bottom edges are exclusive. The shape covers 20 to 49 in both directions, so
  // 49,49 hits it while 19 and 50 miss. The windowed child at 110,30 is found only when allowWin
  // is true.
  struct Case {
    TPoint pos;
    bool allowWin;
    TControl* expected;
  } cases[] = {
      {TPoint(25, 25), false, s}, {TPoint(19, 25), false, nullptr}, {TPoint(110, 30), false, nullptr},
      {TPoint(110, 30), true, w}, {TPoint(49, 49), true, s},        {TPoint(50, 50), true, nullptr},
  };
  for (const Case& c : cases)
    EXPECT_EQ(p->ControlAtPos(c.pos, false, c.allowWin), c.expected) << c.pos.X << "," << c.pos.Y;
  // Takes screen coordinates and, unlike ControlAtPos without allowWin, finds windowed children
  // too. A point over neither child yields the panel itself.
  EXPECT_EQ(FindDragTarget(p->ClientToScreen(TPoint(25, 25)), false), s);
  EXPECT_EQ(FindDragTarget(p->ClientToScreen(TPoint(110, 30)), false), w);
  EXPECT_EQ(FindDragTarget(p->ClientToScreen(TPoint(5, 90)), false), p);
  // A disabled control is passed over and the panel behind it is found, unless the last argument
  // admits disabled ones.
  s->SetEnabled(false);
  EXPECT_EQ(FindDragTarget(p->ClientToScreen(TPoint(25, 25)), false), p);
  EXPECT_EQ(FindDragTarget(p->ClientToScreen(TPoint(25, 25)), true), s);
}

TEST(ControlsMouse, ManualDragAsksTargetsAndDrops) {
  ShownForm f;
  auto* source = new TTestPanel(f.get());
  source->SetParent(f.get());
  source->SetBounds(0, 0, 50, 50);
  auto* target = new TTestPanel(f.get());
  target->SetParent(f.get());
  target->SetBounds(100, 0, 50, 50);
  std::vector<std::string> log;
  target->OnDragOver = [&](TObject*, TObject* src, Integer x, Integer y, TDragState st, bool& accept) {
    log.push_back("over " + std::to_string(x) + "," + std::to_string(y) + (st == dsDragMove ? " move" : " other"));
    // The drop depends on this answer; a target that refuses gets no OnDragDrop.
    accept = src == source;
  };
  target->OnDragDrop = [&](TObject*, TObject*, Integer x, Integer y) {
    log.push_back("drop " + std::to_string(x) + "," + std::to_string(y));
  };
  source->OnEndDrag = [&](TObject*, TObject* t, Integer, Integer) { log.push_back(t == target ? "end on target" : "end"); };
  TPoint start = source->ClientToScreen(TPoint(10, 10));
  SetCursorPos(start.X, start.Y);
  // With true the drag begins at once, without waiting for the pointer to move.
  source->BeginDrag(true);
  EXPECT_TRUE(source->Dragging());
  TPoint over = target->ClientToScreen(TPoint(5, 6));
  // The pointer and the message must name the same place. The message uses the source's
  // coordinates: the source is at 0,0 and the target at 100,0, so 105,6 is 5,6 in the target.
  SetCursorPos(over.X, over.Y);
  SendMessageW(source->Handle(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(105, 6));
  SendMessageW(source->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(105, 6));
  EXPECT_FALSE(source->Dragging());
  // The target handles the drop before the source is told that the drag has ended.
  EXPECT_EQ(log, (std::vector<std::string>{"over 5,6 move", "drop 5,6", "end on target"}));
}

TEST(ControlsMouse, WheelStepsCountFullNotchesAndUnhandledWheelIsOfferedOnce) {
  ShownForm f;
  auto* outer = new TTestPanel(f.get());
  outer->SetParent(f.get());
  auto* inner = new TTestPanel(f.get());
  inner->SetParent(outer);
  int ups = 0, downs = 0, outerSeen = 0;
  inner->OnMouseWheelUp = [&](TObject*, TShiftState, TPoint, bool& h) { ++ups, h = true; };
  inner->OnMouseWheelDown = [&](TObject*, TShiftState, TPoint, bool& h) { ++downs, h = true; };
  for (int i = 0; i < 3; ++i)  // a fine wheel: three thirds of a notch
    SendMessageW(inner->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA / 3), 0);
  // Each message brings 120 / 3 = 40. The parts add up until they reach a full notch of 120, so
  // three messages make one step.
  EXPECT_EQ(ups, 1);
  // One message can hold several notches: -240 has to call the handler twice.
  SendMessageW(inner->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-2 * WHEEL_DELTA)), 0);
  EXPECT_EQ(downs, 2);
  // Without this handler nobody in the inner panel takes an upward turn, so it has to go to the
  // parent.
  inner->OnMouseWheelUp = nullptr;
  outer->OnMouseWheel = [&](TObject*, TShiftState, Integer, TPoint, bool&) { ++outerSeen; };
  SendMessageW(inner->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
  // DefWindowProc also passes an unhandled wheel message on to the parent window. If the control
  // forwarded it as well, the count here would be 2.
  EXPECT_EQ(outerSeen, 1) << "nobody takes it: each parent is asked once";
}

TEST(ControlsMouse, CursorComesFromTheControlUnderTheMouseOrTheScreen) {
  ShownForm f;
  auto* p = new TTestPanel(f.get());
  p->SetParent(f.get());
  p->SetBounds(0, 0, 200, 100);
  p->SetCursor(crHandPoint);
  auto* s = new TShape(f.get());
  s->SetBounds(100, 10, 40, 40);
  s->SetCursor(crIBeam);
  s->SetParent(p);
  // WM_SETCURSOR carries no coordinates, just the hit code and the mouse message, so the real
  // pointer has to be moved first for the panel to find out which child is below it.
  auto cursorAt = [&](int x, int y) {
    TPoint at = p->ClientToScreen(TPoint(x, y));
    SetCursorPos(at.X, at.Y);
    SendMessageW(p->Handle(), WM_SETCURSOR, WPARAM(p->Handle()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    return GetCursor();
  };
  EXPECT_EQ(cursorAt(10, 10), LoadCursorW(nullptr, IDC_HAND));
  EXPECT_EQ(cursorAt(110, 20), LoadCursorW(nullptr, IDC_IBEAM)) << "the graphic child's own cursor";
  Screen->SetCursor(crHourGlass);
  EXPECT_EQ(cursorAt(110, 20), LoadCursorW(nullptr, IDC_WAIT)) << "the screen cursor overrides all";
  // The screen cursor is global. It must be reset for the next check and for tests that run later.
  Screen->SetCursor(crDefault);
  s->SetCursor(crDefault);
  EXPECT_EQ(cursorAt(110, 20), LoadCursorW(nullptr, IDC_HAND)) << "no own cursor: the parent's";
}

TEST(ControlsMouse, ContextMenuShowsThePopupMenuUnlessHandled) {
  ShownForm f;
  auto* p = new TTestPanel(f.get());
  p->SetParent(f.get());
  p->SetBounds(0, 0, 100, 60);
  auto* menu = reinterpret_cast<TPopupMenu*>(p);  // any non-null menu: only passed through
  std::vector<TPoint> shown;
  // A global hook. It is put back at the end, since the lambda refers to locals of this test that
  // are gone afterwards.
  auto saved = PopupMenuProc;
  PopupMenuProc = [&](TPopupMenu* m, TControl* sender, const TPoint& pos) {
    EXPECT_EQ(m, menu);
    EXPECT_EQ(sender, p);
    shown.push_back(pos);
  };
  p->SetPopupMenu(menu);
  TPoint at = p->ClientToScreen(TPoint(7, 8));
  // WM_CONTEXTMENU gives the position in screen coordinates, and the hook is expected to receive
  // it unchanged.
  SendMessageW(p->Handle(), WM_CONTEXTMENU, WPARAM(p->Handle()), MAKELPARAM(at.X, at.Y));
  // Both words hold -1, the Windows sign for a menu opened without the mouse. The position is then
  // worked out from the 100x60 panel.
  SendMessageW(p->Handle(), WM_CONTEXTMENU, WPARAM(p->Handle()), MAKELPARAM(0xFFFF, 0xFFFF));  // keyboard
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0], at);
  EXPECT_EQ(shown[1], p->ClientToScreen(TPoint(50, 30))) << "from the keyboard: the control's centre";
  TPoint local;
  p->OnContextPopup = [&](TObject*, TPoint pos, bool& handled) {
    local = pos;
    // Claiming the request keeps the popup menu from showing, so the count stays at 2. Unlike the
    // hook, this handler gets client coordinates.
    handled = true;
  };
  SendMessageW(p->Handle(), WM_CONTEXTMENU, WPARAM(p->Handle()), MAKELPARAM(at.X, at.Y));
  EXPECT_EQ(shown.size(), 2u);
  EXPECT_EQ(local, TPoint(7, 8));
  PopupMenuProc = saved;
  // The pointer does not lead to a real menu, so it is taken out before the form destroys the
  // panel.
  p->SetPopupMenu(nullptr);
}

TEST(ControlsMouse, WindowZOrderFollowsTheControlList) {
  ShownForm f;
  std::vector<TTestPanel*> panels;
  for (int i = 0; i < 3; ++i) {
    auto* p = new TTestPanel(f.get());
    // The panels cover x 10 to 59, 20 to 69 and 30 to 79. The point 35,20 lies in all three, so
    // the order alone decides which one is hit.
    p->SetBounds(10 + 10 * i, 10, 50, 50);
    p->SetParent(f.get());
    panels.push_back(p);
  }
  // Asks the window system directly, so its stacking can be compared with what ControlAtPos
  // derives from the control list.
  auto topAt = [&](int x, int y) {
    POINT pt{x, y};
    return ChildWindowFromPointEx(f->Handle(), pt, CWP_SKIPINVISIBLE);
  };
  // The last control is on top, for the window system and for ControlAtPos alike.
  EXPECT_EQ(topAt(35, 20), panels[2]->Handle());
  EXPECT_EQ(f->ControlAtPos(TPoint(35, 20), false, true), panels[2]);
  panels[0]->BringToFront();
  EXPECT_EQ(topAt(35, 20), panels[0]->Handle());
  EXPECT_EQ(f->ControlAtPos(TPoint(35, 20), false, true), panels[0]);
  panels[0]->SendToBack();
  EXPECT_EQ(topAt(35, 20), panels[2]->Handle());
  // A re-created window goes back to its place, not to the top.
  panels[1]->RecreateWnd();
  EXPECT_EQ(topAt(35, 20), panels[2]->Handle());
}

TEST(ControlsMouse, AutomaticDragStartsAfterTheThreshold) {
  ShownForm f;
  auto* source = new TTestPanel(f.get());
  source->SetParent(f.get());
  source->SetBounds(0, 0, 50, 50);
  source->SetDragMode(dmAutomatic);
  auto* target = new TTestPanel(f.get());
  target->SetParent(f.get());
  target->SetBounds(100, 0, 50, 50);
  int overs = 0, drops = 0;
  bool downSeen = false;
  source->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, Integer, Integer) { downSeen = true; };
  target->OnDragOver = [&](TObject*, TObject*, Integer, Integer, TDragState, bool& accept) {
    ++overs;
    accept = true;
  };
  target->OnDragDrop = [&](TObject*, TObject*, Integer, Integer) { ++drops; };
  TPoint start = source->ClientToScreen(TPoint(10, 10));
  SetCursorPos(start.X, start.Y);
  SendMessageW(source->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
  // The drag is already pending at the press, though the target hears nothing until the pointer
  // has moved far enough.
  EXPECT_TRUE(source->Dragging());
  EXPECT_FALSE(downSeen) << "the press starts the drag instead";
  SendMessageW(source->Handle(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(12, 11));  // below the threshold
  EXPECT_EQ(overs, 0);
  TPoint over = target->ClientToScreen(TPoint(5, 5));
  // Moved before the message, because the target is looked up on the screen.
  SetCursorPos(over.X, over.Y);
  SendMessageW(source->Handle(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(105, 5));
  EXPECT_EQ(overs, 1);
  SendMessageW(source->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(105, 5));
  EXPECT_EQ(drops, 1);
  EXPECT_FALSE(source->Dragging());
  // A click without moving drops nothing.
  SetCursorPos(start.X, start.Y);
  SendMessageW(source->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
  // The drag is still below its threshold, so the release ends it without asking for a target or
  // dropping.
  SendMessageW(source->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
  EXPECT_EQ(drops, 1);
  EXPECT_FALSE(source->Dragging());
}
