// Windowed controls driven by real messages to real windows.
#include "test_controls_util.h"

#include <string>

using namespace ControlsTest;

namespace {

// Logs key events before handing them to the inherited handler. Key is passed by reference and can
// be changed further down, so logging first keeps the value that arrived.
class TKeyControl : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;
  struct Event {
    char kind;  // 'D' down, 'U' up, 'P' press
    Word key;
    TShiftState shift;
  };
  std::vector<Event> events;
  void KeyDown(Word& Key, TShiftState Shift) override {
    events.push_back({'D', Key, Shift});
    TCustomControl::KeyDown(Key, Shift);
  }
  void KeyUp(Word& Key, TShiftState Shift) override {
    events.push_back({'U', Key, Shift});
    TCustomControl::KeyUp(Key, Shift);
  }
  void KeyPress(wchar_t& Key) override {
    events.push_back({'P', Word(Key), TShiftState{}});
    TCustomControl::KeyPress(Key);
  }
};

// Counts its paints and fills its client area with one colour, so a test can tell from a single
// pixel whether the control was drawn and where.
class TPaintControl : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;
  int paints = 0;
  COLORREF fill = RGB(255, 0, 0);
  void Paint() override {
    ++paints;
    HBRUSH b = CreateSolidBrush(fill);
    RECT r = GetClientRect();
    ::FillRect(Canvas()->GetHandle(), &r, b);
    // A created brush belongs to the caller, so it has to be deleted after each paint or GDI
    // handles leak.
    DeleteObject(b);
  }
};

// A control without a window of its own. It fills from 0,0 to its width and height, so it relies
// on the canvas origin having been moved to its top left corner before Paint runs.
class TBlueShape : public TGraphicControl {
 public:
  using TGraphicControl::TGraphicControl;
  int paints = 0;
  void Paint() override {
    ++paints;
    HBRUSH b = CreateSolidBrush(RGB(0, 0, 255));
    RECT r{0, 0, GetWidth(), GetHeight()};
    ::FillRect(Canvas()->GetHandle(), &r, b);
    DeleteObject(b);
  }
};

}  // namespace

TEST(ControlsKeys, KeyMessagesReachHandlersWithShiftState) {
  ShownForm f;
  auto* c = new TKeyControl(f.get());
  c->SetParent(f.get());
  struct Case {
    UINT msg;
    WPARAM key;
    // Laid out as Windows does it: repeat count in the low word, scan code in bits 16 to 23, Alt
    // context in bit 29, previous state and release in bits 30 and 31. So 0x202D0001 carries Alt,
    // while 0xC1530001 is the release of an extended key.
    LPARAM keyData;
    // Keys reported as held while the message is handled. Shift and Ctrl are read from there,
    // because the message itself does not carry them.
    std::vector<int> down;
    char kind;
    TShiftState shift;
  } cases[] = {
      {WM_KEYDOWN, 'A', 0x001E0001, {}, 'D', TShiftState{}},
      {WM_KEYDOWN, 'A', 0x001E0001, {VK_SHIFT}, 'D', TShiftState{ssShift}},
      {WM_KEYDOWN, VK_F2, 0x003C0001, {VK_CONTROL, VK_SHIFT}, 'D', TShiftState{ssShift, ssCtrl}},
      // Alt comes from the context bit of the key data, not from the key state.
      {WM_SYSKEYDOWN, 'X', 0x202D0001, {}, 'D', TShiftState{ssAlt}},
      {WM_KEYUP, VK_DELETE, LPARAM(0xC1530001), {VK_CONTROL}, 'U', TShiftState{ssCtrl}},
  };
  for (const Case& k : cases) {
    // Made anew on each pass, so a message is handled under the held keys of its own case.
    KeyStateScope keys(k.down);
    c->events.clear();
    SendMessageW(c->Handle(), k.msg, k.key, k.keyData);
    ASSERT_EQ(c->events.size(), 1u) << "msg " << k.msg << " key " << k.key;
    EXPECT_EQ(c->events[0].kind, k.kind);
    EXPECT_EQ(c->events[0].key, Word(k.key));
    EXPECT_TRUE(c->events[0].shift == k.shift) << "key " << k.key;
  }
  c->events.clear();
  // WM_CHAR is sent without a key-down before it, so exactly one event is expected. The character
  // lies outside ASCII and must arrive unchanged.
  SendMessageW(c->Handle(), WM_CHAR, L'ä', 0x00280001);
  ASSERT_EQ(c->events.size(), 1u);
  EXPECT_EQ(c->events[0].key, Word(L'ä'));
}

TEST(ControlsKeys, SwallowedKeysNeverReachTheSystemControl) {
  ShownForm f;
  auto* e = new TTestEdit(f.get());
  e->SetParent(f.get());
  e->OnKeyPress = [](TObject*, wchar_t& key) {
    // A key set to 0 counts as swallowed and is not passed on to the edit control. Of "axb" the x
    // is dropped here, which leaves "ab" in the edit.
    if (key == L'x') key = 0;
  };
  Word lastDown = 0;
  // Reads the key without changing it. VK_HOME goes through the same path as the characters but
  // arrives here as a virtual key code.
  e->OnKeyDown = [&](TObject*, Word& key, TShiftState) { lastDown = key; };
  for (wchar_t ch : std::wstring(L"axb")) SendMessageW(e->Handle(), WM_CHAR, ch, 1);
  EXPECT_EQ(e->GetText(), L"ab");
  SendMessageW(e->Handle(), WM_KEYDOWN, VK_HOME, 0x01470001);
  EXPECT_EQ(lastDown, VK_HOME);
}

TEST(ControlsKeys, KeyPreviewLetsTheFormSeeKeysFirst) {
  ShownForm f;
  auto* c = new TKeyControl(f.get());
  c->SetParent(f.get());
  std::vector<Word> formKeys;
  f->OnKeyDown = [&](TObject*, Word& key, TShiftState) {
    formKeys.push_back(key);
    // Zeroing the key ends its journey before the focused control's own KeyDown. F4 is left alone
    // and goes on, so the form logs two keys and the control one.
    if (key == VK_F5) key = 0;  // the form takes F5
  };
  SendMessageW(c->Handle(), WM_KEYDOWN, VK_F4, 0x003E0001);
  EXPECT_TRUE(formKeys.empty()) << "without KeyPreview the form sees nothing";
  f->SetKeyPreview(true);
  // The F4 sent before KeyPreview was switched on has already reached the control and must not be
  // counted below.
  c->events.clear();
  SendMessageW(c->Handle(), WM_KEYDOWN, VK_F4, 0x003E0001);
  SendMessageW(c->Handle(), WM_KEYDOWN, VK_F5, 0x003F0001);
  EXPECT_EQ(formKeys, (std::vector<Word>{VK_F4, VK_F5}));
  ASSERT_EQ(c->events.size(), 1u);
  EXPECT_EQ(c->events[0].key, VK_F4);
}

TEST(ControlsPaint, InvalidateLeadsToPaint) {
  ShownForm f;
  auto* c = new TPaintControl(f.get());
  c->SetBounds(10, 10, 50, 40);
  c->SetParent(f.get());
  // Waits for the first paint caused by showing the control, so that the count taken next is a
  // stable starting point.
  ASSERT_TRUE(PumpUntil([&] { return c->paints > 0; }));
  int before = c->paints;
  c->Invalidate();
  // Invalidate just marks the area as dirty. No message has been pumped since, so the count must
  // not have moved yet.
  EXPECT_EQ(c->paints, before) << "painting waits for the message loop";
  ASSERT_TRUE(PumpUntil([&] { return c->paints > before; }));
  before = c->paints;
  // No pumping follows: the paint has to happen inside this call.
  c->Repaint();
  EXPECT_GT(c->paints, before) << "Repaint paints at once";
}

TEST(ControlsPaint, PaintToDrawsWindowAndGraphicChildren) {
  ShownForm f;
  auto* p = new TPaintControl(f.get());
  p->SetBounds(0, 0, 60, 40);
  p->SetParent(f.get());
  auto* shape = new TBlueShape(f.get());
  shape->SetBounds(0, 0, 20, 20);
  shape->SetParent(f.get());  // graphic child of the form, painted by it
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  // Made from the screen DC on purpose. A fresh memory DC holds a monochrome 1x1 bitmap, and a
  // bitmap compatible with it would have no colours to check.
  HBITMAP bmp = CreateCompatibleBitmap(screen, 100, 100);
  HGDIOBJ old = SelectObject(mem, bmp);
  RECT all{0, 0, 100, 100};
  FillRect(mem, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
  // The 60x40 control lands on x 5 to 64 and y 5 to 44. Pixel 30,30 is therefore inside it, and
  // 2,2 must keep the white background.
  p->PaintTo(mem, 5, 5);
  EXPECT_EQ(GetPixel(mem, 30, 30), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(mem, 2, 2), RGB(255, 255, 255)) << "offset respected";
  // Wipes the first drawing, so that the red found below can come only from printing the form.
  FillRect(mem, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
  // Moves the shape clear of the red control, which covers x 0 to 59. The shape then covers x 70
  // to 89, so 75,5 tests the shape and 10,10 the windowed child.
  shape->SetLeft(70);
  f->PaintTo(mem, 0, 0);
  EXPECT_EQ(GetPixel(mem, 75, 5), RGB(0, 0, 255)) << "graphic child painted by its parent";
  EXPECT_EQ(GetPixel(mem, 10, 10), RGB(255, 0, 0)) << "windowed child printed too";
  // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back in first.
  SelectObject(mem, old);
  DeleteObject(bmp);
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);
}

TEST(ControlsOwnership, FreeingTheOwnerDestroysChildWindows) {
  auto* form = new TForm(nullptr);
  auto* panel = new TTestPanel(form);
  panel->SetParent(form);
  // The form owns the edit but the panel is its parent. Ownership and window nesting differ here,
  // and deleting the form has to deal with both.
  auto* edit = new TTestEdit(form);
  edit->SetParent(panel);
  // The handles are fetched now because the control pointers are dangling after the delete. Asking
  // for them also creates the windows.
  HWND hf = form->Handle(), hp = panel->Handle(), he = edit->Handle();
  ASSERT_TRUE(IsWindow(he));
  EXPECT_EQ(GetParent(he), hp);
  delete form;
  EXPECT_FALSE(IsWindow(hf));
  EXPECT_FALSE(IsWindow(hp));
  EXPECT_FALSE(IsWindow(he));
}

TEST(ControlsOwnership, ParentFreesChildrenOwnedElsewhere) {
  TComponent owner(nullptr);
  auto* panel = new TTestPanel(nullptr);
  auto* form = new TForm(nullptr);
  panel->SetParent(form);
  // Owned by one component and parented by another. Deleting the parent must also take the edit
  // off its owner's list, or the owner would later free it a second time.
  auto* edit = new TTestEdit(&owner);
  edit->SetParent(panel);
  HWND he = edit->Handle();
  ASSERT_EQ(owner.GetComponentCount(), 1);
  delete panel;  // the panel takes its child controls with it
  EXPECT_EQ(owner.GetComponentCount(), 0);
  EXPECT_FALSE(IsWindow(he));
  // The panel must have left the form's list as well, since the form is deleted next and would
  // otherwise reach a dead child.
  EXPECT_EQ(form->GetControlCount(), 0);
  delete form;
}

TEST(ControlsOwnership, ReparentingKeepsTheControlAlive) {
  ShownForm f;
  auto* a = new TTestPanel(f.get());
  a->SetParent(f.get());
  auto* b = new TTestPanel(f.get());
  b->SetParent(f.get());
  auto* e = new TTestEdit(f.get());
  e->SetParent(a);
  e->SetText(L"moved");
  // Setting a new parent moves the control in one step: it leaves the list of a, joins that of b,
  // and its window ends up under b with the text intact.
  e->SetParent(b);
  EXPECT_EQ(a->GetControlCount(), 0);
  ASSERT_EQ(b->GetControlCount(), 1);
  EXPECT_EQ(GetParent(e->Handle()), b->Handle());
  EXPECT_EQ(e->GetText(), L"moved");
  EXPECT_THROW(a->SetParent(a), EInvalidOperation);
  // Legal by itself, but b now sits inside a. Putting a into b would close a loop, which is why
  // the next call has to throw.
  b->SetParent(a);
  EXPECT_THROW(a->SetParent(b), EInvalidOperation) << "a control cannot become its own descendant's child";
}

TEST(ControlsWindow, HandleIsCreatedOnDemandAndNeedsAParent) {
  // Has neither owner nor parent. It is declared before f and so is destroyed after the form,
  // whose window becomes its parent further down.
  TTestEdit orphan(nullptr);
  EXPECT_FALSE(orphan.HandleAllocated());
  // There is no window to hold the text yet, so the control keeps it and hands it over when the
  // window is made.
  orphan.SetText(L"kept");
  EXPECT_THROW(orphan.Handle(), EInvalidOperation);
  // The failed attempt must leave no half-made window behind, and the stored text has to survive
  // it too.
  EXPECT_FALSE(orphan.HandleAllocated());
  EXPECT_EQ(orphan.GetText(), L"kept");
  ShownForm f;
  // A bare window handle is enough as a parent; no parent control is set here.
  orphan.SetParentWindow(f->Handle());
  HWND h = orphan.Handle();
  ASSERT_TRUE(IsWindow(h));
  EXPECT_EQ(FindControl(h), &orphan);
  wchar_t buf[16] = {};
  // Reads the text from the window itself, not through the control, which proves that the stored
  // text reached it on creation.
  GetWindowTextW(h, buf, 16);
  EXPECT_STREQ(buf, L"kept");
}

TEST(ControlsWindow, RecreateWndKeepsTextBoundsAndFocus) {
  ShownForm f;
  auto* e = new TTestEdit(f.get());
  e->SetParent(f.get());
  e->SetBounds(7, 9, 120, 24);
  e->SetText(L"Grüße");
  e->SetFocus();
  ASSERT_TRUE(e->Focused());
  const HWND old = e->Handle();
  // Windows can give the handle value of a destroyed window to a new one, so comparing handles
  // would not prove a replacement. The mark belongs to this particular window.
  TestUtil::MarkWindow(old);
  e->RecreateWnd();
  EXPECT_FALSE(TestUtil::IsMarkedWindow(old)) << "the old window is gone";
  ASSERT_TRUE(e->HandleAllocated());
  EXPECT_FALSE(TestUtil::IsMarkedWindow(e->Handle())) << "a new one";
  EXPECT_EQ(e->GetText(), L"Grüße");
  EXPECT_EQ(e->GetBoundsRect(), Bounds(7, 9, 120, 24));
  EXPECT_TRUE(e->Focused());
  // Children of a recreated container come back with it.
  auto* p = new TTestPanel(f.get());
  p->SetParent(f.get());
  auto* inner = new TTestEdit(f.get());
  inner->SetParent(p);
  inner->SetText(L"inner");
  // Destroying the panel's window takes the window of inner with it. HandleAllocated is checked
  // before Handle below, because Handle would create a window on demand and hide that it had not
  // come back.
  p->RecreateWnd();
  ASSERT_TRUE(inner->HandleAllocated());
  EXPECT_EQ(GetParent(inner->Handle()), p->Handle());
  EXPECT_EQ(inner->GetText(), L"inner");
}

TEST(ControlsWindow, WindowProcReplacementChains) {
  ShownForm f;
  auto* c = new TKeyControl(f.get());
  c->SetParent(f.get());
  std::vector<UINT> seenA, seenB;
  // Copied out before the slot is overwritten. A hook that read c->WindowProc when called would
  // find itself there and recurse without end.
  TWndMethod original = c->WindowProc;
  c->WindowProc = [&, original](TMessage& m) {
    seenA.push_back(m.Msg);
    if (m.Msg == WM_APP + 1) {
      m.Result = 42;  // handled here, not passed on
      return;
    }
    original(m);
  };
  // The slot holds the first hook at this point, so a message now passes the second hook, then the
  // first, then the original procedure.
  TWndMethod second = c->WindowProc;
  c->WindowProc = [&, second](TMessage& m) {
    seenB.push_back(m.Msg);
    second(m);
  };
  EXPECT_EQ(SendMessageW(c->Handle(), WM_APP + 1, 0, 0), 42);
  SendMessageW(c->Handle(), WM_KEYDOWN, 'Q', 1);
  EXPECT_EQ(c->Perform(WM_APP + 1), 42) << "Perform goes through WindowProc too";
  ASSERT_EQ(c->events.size(), 1u) << "the chain ends in the control's own WndProc";
  EXPECT_EQ(c->events[0].key, 'Q');
  // Two arrivals, one from SendMessageW and one from Perform. The first hook answers both itself,
  // so the original procedure does not see them.
  EXPECT_EQ(std::count(seenA.begin(), seenA.end(), UINT(WM_APP + 1)), 2);
  EXPECT_EQ(std::count(seenB.begin(), seenB.end(), UINT(WM_KEYDOWN)), 1);
  // Restoring the saved slot unhooks.
  c->WindowProc = original;
  EXPECT_EQ(SendMessageW(c->Handle(), WM_APP + 1, 0, 0), 0);
}

TEST(ControlsWindow, ExceptionInAHandlerGoesToTheApplication) {
  ShownForm f;
  auto* c = new TKeyControl(f.get());
  c->SetParent(f.get());
  c->OnKeyDown = [](TObject*, Word&, TShiftState) { throw EConvertError(L"'x' ist kein gültiger Integer-Wert"); };
  // Has to exist before the message is sent, so that the box raised for the exception is collected
  // in its list.
  MessageBoxCapture boxes;
  SendMessageW(c->Handle(), WM_KEYDOWN, 'X', 1);  // must not unwind through the window procedure
  ASSERT_EQ(boxes.boxes.size(), 1u);
  // The thrown text has no full stop at the end; the text shown in the box has gained one.
  EXPECT_EQ(boxes.boxes[0].Text, L"'x' ist kein gültiger Integer-Wert.");
  // The control and its window must still be usable after the exception.
  EXPECT_TRUE(IsWindow(c->Handle()));
}

TEST(ControlsReflection, NotificationsAreReflectedToTheSender) {
  class TReflect : public TTestEdit {
   public:
    using TTestEdit::TTestEdit;
    std::vector<Word> codes;
    // Logs the code without calling the inherited handler.
    void CNCommand(TWMCommand& Message) override { codes.push_back(Message.NotifyCode()); }
    void CNNotify(TWMNotify& Message) override {
      codes.push_back(Word(Message.NMHdr()->code));
      // This result has to travel back through the form and become the return value of the
      // WM_NOTIFY sent to it.
      Message.Result = 77;
    }
  };
  ShownForm f;
  auto* e = new TReflect(f.get());
  e->SetParent(f.get());
  SendMessageW(e->Handle(), WM_CHAR, L'z', 1);
  // Looks for the code instead of comparing the whole list, because typing into an edit control
  // raises other notifications too, such as EN_UPDATE.
  EXPECT_NE(std::find(e->codes.begin(), e->codes.end(), Word(EN_CHANGE)), e->codes.end())
      << "EN_CHANGE arrives as CN_COMMAND at the edit itself";
  // WM_NOTIFY from a child comes back to it as CN_NOTIFY, with its answer.
  NMHDR hdr{e->Handle(), 5, UINT(-1234)};
  // Sent to the form, as a common control would send it to its parent. The form finds the child
  // through the handle in the header.
  EXPECT_EQ(SendMessageW(f->Handle(), WM_NOTIFY, 5, reinterpret_cast<LPARAM>(&hdr)), 77);
  // Both sides are cut to 16 bits: UINT(-1234) is 0xFFFFFB2E and is logged as 0xFB2E.
  EXPECT_EQ(e->codes.back(), Word(UINT(-1234)));
  // WM_CTLCOLOREDIT answers with the control's brush and colours.
  e->SetColor(clRed);
  HDC dc = GetDC(e->Handle());
  // The answer has two parts: the brush is the return value, while the background colour is set on
  // the DC passed in.
  LRESULT brush = SendMessageW(f->Handle(), WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc),
                               reinterpret_cast<LPARAM>(e->Handle()));
  EXPECT_EQ(reinterpret_cast<HBRUSH>(brush), e->GetBrush()->GetHandle());
  EXPECT_EQ(GetBkColor(dc), RGB(255, 0, 0));
  ReleaseDC(e->Handle(), dc);
}

TEST(ControlsAlign, AlignedChildrenShareTheClientArea) {
  ShownForm f;
  auto* p = new TTestPanel(f.get());
  p->SetParent(f.get());
  p->SetBounds(0, 0, 200, 100);
  struct Child {
    TAlign align;
    // Zero marks the dimension that alignment decides.
    int w, h;
    // Top and bottom take the full width first, left and right share the height between them, and
    // the client child gets the rest. With 20 on top, 10 below, 30 left and 40 right of a 200x100
    // panel, that leaves 30,20 to 160,90.
    TRect expected;
  } kids[] = {
      {alTop, 0, 20, TRect(0, 0, 200, 20)},       {alBottom, 0, 10, TRect(0, 90, 200, 100)},
      {alLeft, 30, 0, TRect(0, 20, 30, 90)},      {alRight, 40, 0, TRect(160, 20, 200, 90)},
      {alClient, 0, 0, TRect(30, 20, 160, 90)},
  };
  std::vector<TControl*> made;
  for (const Child& k : kids) {
    auto* c = new TTestPanel(f.get());
    // A zero size is replaced by 5, which is wrong for the expected result on purpose: the top
    // child starts 5 wide and alignment has to stretch it to 200.
    c->SetBounds(0, 0, k.w ? k.w : 5, k.h ? k.h : 5);
    c->SetAlign(k.align);
    c->SetParent(p);
    made.push_back(c);
  }
  for (size_t i = 0; i < made.size(); ++i) EXPECT_EQ(made[i]->GetBoundsRect(), kids[i].expected) << "child " << i;
  // Resizing the parent realigns; hiding a child gives its space away.
  p->SetBounds(0, 0, 300, 200);
  // In 300x200 the right edge is 300 - 40 = 260 and the bottom edge 200 - 10 = 190.
  EXPECT_EQ(made[4]->GetBoundsRect(), TRect(30, 20, 260, 190));
  made[0]->Hide();
  EXPECT_EQ(made[4]->GetBoundsRect(), TRect(30, 0, 260, 190));
  EXPECT_EQ(made[2]->GetBoundsRect(), TRect(0, 0, 30, 190));
  // BorderWidth shrinks the area children are aligned in.
  p->SetBorderWidth(5);
  // Each edge moves inwards by 5: 30 to 35, 0 to 5, 260 to 255 and 190 to 185. The top child is
  // still hidden and takes no space.
  EXPECT_EQ(made[4]->GetBoundsRect(), TRect(35, 5, 255, 185));
}

TEST(ControlsAlign, TwoTopAlignedKeepTheirOrder) {
  ShownForm f;
  auto* p = new TTestPanel(f.get());
  p->SetParent(f.get());
  auto* first = new TTestPanel(f.get());
  first->SetBounds(0, 0, 10, 15);
  first->SetAlign(alTop);
  first->SetParent(p);
  auto* second = new TTestPanel(f.get());
  // The starting top of 50 puts this one below the first. Alignment then closes the gap and places
  // it at 15, right under the first one's height.
  second->SetBounds(0, 50, 10, 25);
  second->SetAlign(alTop);
  second->SetParent(p);
  EXPECT_EQ(first->GetTop(), 0);
  EXPECT_EQ(second->GetTop(), 15);
  // Moving the second above the first swaps them.
  second->SetTop(-1);
  EXPECT_EQ(second->GetTop(), 0);
  EXPECT_EQ(first->GetTop(), 25);
}

TEST(ControlsAlign, RightAnchoredChildFollowsTheEdge) {
  ShownForm f;
  auto* p = new TTestPanel(f.get());
  p->SetParent(f.get());
  p->SetBounds(0, 0, 200, 100);
  auto* fixedRight = new TTestPanel(f.get());
  fixedRight->SetParent(p);
  fixedRight->SetBounds(150, 10, 40, 20);
  // Set after parent and bounds, so the distance to hold is already in place: the right edge is at
  // 190 in a 200 wide panel, a gap of 10. At a width of 300 the left edge becomes 300 - 10 - 40 =
  // 250.
  fixedRight->SetAnchors(TAnchors{akTop, akRight});
  auto* stretch = new TTestPanel(f.get());
  stretch->SetParent(p);
  stretch->SetBounds(10, 40, 180, 50);
  // Anchored to opposite edges, the control grows with its parent: 100 wider gives 180 + 100 =
  // 280, and 50 higher gives 50 + 50 = 100.
  stretch->SetAnchors(TAnchors{akLeft, akTop, akRight, akBottom});
  p->SetBounds(0, 0, 300, 150);
  EXPECT_EQ(fixedRight->GetBoundsRect(), Bounds(250, 10, 40, 20));
  EXPECT_EQ(stretch->GetBoundsRect(), Bounds(10, 40, 280, 100));
}

TEST(ControlsPaint, DoubleBufferedControlPaintsThroughAMemoryBitmap) {
  ShownForm f;
  auto* c = new TPaintControl(f.get());
  c->SetBounds(10, 10, 40, 30);
  c->fill = RGB(0, 128, 0);
  c->SetDoubleBuffered(true);
  c->SetParent(f.get());
  ASSERT_TRUE(PumpUntil([&] { return c->paints > 0; }));
  HDC dc = GetDC(c->Handle());
  // Read from the window, so the check covers the copy from the buffer to the screen as well as
  // the painting itself. The point is the middle of the 40x30 control.
  EXPECT_EQ(GetPixel(dc, 20, 15), RGB(0, 128, 0));
  ReleaseDC(c->Handle(), dc);
}

TEST(ControlsWindow, SystemClassesWorkWhenSubclassed) {
  // Wraps a system window class named at run time. Messages pass through WndProc, which counts
  // them, and then go on to the behaviour of the system class.
  class TSystemControl : public TWinControl {
   public:
    TSystemControl(TComponent* o, const wchar_t* cls, DWORD style) : TWinControl(o), cls_(cls), style_(style) {
      SetBounds(0, 0, 150, 100);
    }
    void CreateParams(TCreateParams& p) override {
      // The base fills in the general parameters first; the system class and the extra style bits
      // are then laid over them.
      TWinControl::CreateParams(p);
      CreateSubClass(p, cls_);
      p.Style |= style_;
    }
    int messages = 0;
    void WndProc(TMessage& m) override {
      ++messages;
      TWinControl::WndProc(m);
    }

   private:
    // Just the pointer is kept, and it is read whenever a window is created, so the string must
    // live as long as the control. The literals in the table do.
    const wchar_t* cls_;
    DWORD style_;
  };
  // One message changes the state of the system control and a second reads it back. The expected
  // value can come only from the class's own window procedure: LB_ADDSTRING followed by
  // LB_GETCOUNT must give 1.
  struct Case {
    const wchar_t* cls;
    DWORD style;
    UINT set;
    WPARAM setW;
    LPARAM setL;
    UINT get;
    WPARAM getW;
    LRESULT expected;
  } cases[] = {
      {L"EDIT", ES_AUTOHSCROLL, WM_SETTEXT, 0, LPARAM(L"abc"), WM_GETTEXTLENGTH, 0, 3},
      {L"BUTTON", BS_AUTOCHECKBOX, BM_SETCHECK, BST_CHECKED, 0, BM_GETCHECK, 0, BST_CHECKED},
      {L"COMBOBOX", CBS_DROPDOWNLIST, CB_ADDSTRING, 0, LPARAM(L"x"), CB_GETCOUNT, 0, 1},
      {L"LISTBOX", LBS_NOTIFY, LB_ADDSTRING, 0, LPARAM(L"y"), LB_GETCOUNT, 0, 1},
      {L"SCROLLBAR", SBS_HORZ, SBM_SETRANGE, 0, 50, SBM_GETPOS, 0, 0},
      {L"STATIC", SS_LEFT, WM_SETTEXT, 0, LPARAM(L"Label"), WM_GETTEXTLENGTH, 0, 5},
      {L"RichEdit20W", ES_MULTILINE, WM_SETTEXT, 0, LPARAM(L"rich"), WM_GETTEXTLENGTH, 0, 4},
      {L"msctls_trackbar32", 0, TBM_SETPOS, TRUE, 7, TBM_GETPOS, 0, 7},
      {L"msctls_progress32", 0, PBM_SETPOS, 30, 0, PBM_GETPOS, 0, 30},
      {L"SysDateTimePick32", 0, DTM_SETMCCOLOR, MCSC_BACKGROUND, 0x123456, DTM_GETMCCOLOR, MCSC_BACKGROUND, 0x123456},
  };
  ShownForm f;
  for (const Case& c : cases) {
    auto* ctl = new TSystemControl(f.get(), c.cls, c.style);
    ctl->SetParent(f.get());
    HWND h = ctl->Handle();
    ASSERT_TRUE(IsWindow(h)) << WideToUtf8(c.cls);
    TestUtil::MarkWindow(h);
    EXPECT_EQ(FindControl(h), ctl);
    EXPECT_NE(ctl->GetDefWndProc(), nullptr);
    SendMessageW(h, c.set, c.setW, c.setL);
    EXPECT_EQ(SendMessageW(h, c.get, c.getW, 0), c.expected) << WideToUtf8(c.cls);
    EXPECT_GT(ctl->messages, 0) << "messages pass through the control first";
    ctl->RecreateWnd();
    EXPECT_TRUE(IsWindow(ctl->Handle())) << WideToUtf8(c.cls);
    delete ctl;
    // h belongs to the window made before RecreateWnd. Its value may be in use again by now, so
    // the mark is checked and not just whether a window exists.
    EXPECT_FALSE(TestUtil::IsMarkedWindow(h));
  }
}

TEST(ControlsPaint, CanvasMeasuresOutsidePaint) {
  TPaintControl loose(nullptr);  // no parent yet: measures on the screen
  // Serves as the reference width: the same text must measure the same once a window exists.
  Integer w = loose.Canvas()->TextWidth(L"Messung");
  EXPECT_GT(w, 0);
  EXPECT_FALSE(loose.HandleAllocated()) << "measuring makes no window";
  ShownForm f;
  auto* c = new TPaintControl(f.get());
  c->SetParent(f.get());
  EXPECT_EQ(c->Canvas()->TextWidth(L"Messung"), w);
  Pump();  // the window DC is given back after the message
  // The canvas has to fetch a new DC here and select its font again, or the width would differ.
  EXPECT_EQ(c->Canvas()->TextWidth(L"Messung"), w);
}
