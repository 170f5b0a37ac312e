// Forms, the application object and the timer.
#include "test_controls_util.h"

#include "vcl/ExtCtrls.h"

using namespace ControlsTest;

namespace {

// Answers WM_APP by setting the modal result given in WParam.
class TAnswerForm : public TForm {
 public:
  using TForm::TForm;
  // WM_APP ends here and is not passed on. Posting it lets a test close a form from inside its
  // modal loop with any result it likes.
  void WndProc(TMessage& m) override {
    if (m.Msg == WM_APP) {
      SetModalResult(TModalResult(m.WParam));
      return;
    }
    TForm::WndProc(m);
  }
};

}  // namespace

TEST(FormsModal, ShowModalReturnsTheResultSetByAPostedMessage) {
  TAnswerForm f(nullptr);
  ModalWatchdog watchdog(&f);
  f.SetBorderStyle(bsDialog);
  std::vector<std::string> log;
  f.OnShow = [&](TObject*) { log.push_back("show"); };
  f.OnHide = [&](TObject*) { log.push_back("hide"); };
  // In a modal form the proposed action is to hide, since the form belongs to the caller, who may
  // show it again.
  f.OnClose = [&](TObject*, TCloseAction& a) {
    log.push_back("close");
    EXPECT_EQ(a, caHide);
  };
  // Posted before ShowModal, which blocks. Handle() creates the window, and the messages wait in
  // its queue until the modal loop fetches them in this order.
  PostMessageW(f.Handle(), WM_APP, mrYes, 0);
  PostMessageW(f.Handle(), WM_CLOSE, 0, 0);  // would give mrCancel if the first were lost
  EXPECT_EQ(f.ShowModal(), mrYes);
  EXPECT_EQ(log, (std::vector<std::string>{"show", "close", "hide"}));
  EXPECT_FALSE(f.GetVisible());
  EXPECT_FALSE(f.GetFormState().Contains(fsModal));
  Pump();  // drop the spare WM_CLOSE
  // Closing a modal form cancels it; a refusing OnCloseQuery keeps it open.
  int asked = 0;
  // Refuses the first question (1 > 1 is false) and grants the second (2 > 1). The refused
  // WM_CLOSE must leave the form open for the mrOk that follows.
  f.OnCloseQuery = [&](TObject*, bool& can) { can = ++asked > 1; };
  PostMessageW(f.Handle(), WM_CLOSE, 0, 0);
  PostMessageW(f.Handle(), WM_APP, mrOk, 0);
  PostMessageW(f.Handle(), WM_APP, mrOk, 0);
  EXPECT_EQ(f.ShowModal(), mrOk);
  EXPECT_EQ(asked, 2) << "the first answer was refused, the second accepted";
  // Clears out any posted message that was not needed before the form goes away.
  Pump();
}

// A form already on screen cannot be turned into a modal one; the caller has to hide it first.
TEST(FormsModal, ShowModalRefusesAVisibleForm) {
  ShownForm f;
  EXPECT_THROW(f->ShowModal(), EInvalidOperation);
}

TEST(FormsModal, OtherWindowsAreDisabledWhileModal) {
  ShownForm owner;
  TAnswerForm dlg(nullptr);
  ModalWatchdog watchdog(&dlg);
  // Starts as true, so the test also fails if OnShow does not run.
  bool ownerEnabledInside = true;
  // Looks at the owner from within the modal phase: it must already be disabled when OnShow runs.
  // The posted result then ends the loop.
  dlg.OnShow = [&](TObject*) {
    ownerEnabledInside = IsWindowEnabled(owner->Handle()) != FALSE;
    PostMessageW(dlg.Handle(), WM_APP, mrOk, 0);
  };
  EXPECT_EQ(dlg.ShowModal(), mrOk);
  EXPECT_FALSE(ownerEnabledInside);
  // Enabled again as soon as ShowModal has returned.
  EXPECT_TRUE(IsWindowEnabled(owner->Handle()));
}

TEST(FormsClose, CloseActionsDecideWhatHappens) {
  // visibleAfter is read only for a form that still lives; with caFree the pointer is dead after
  // Pump.
  struct Case {
    TCloseAction action;
    bool visibleAfter;
    bool freed;
  } cases[] = {{caNone, true, false}, {caHide, false, false}, {caFree, false, true}};
  for (const Case& c : cases) {
    // On the heap, because caFree makes the form delete itself; a local one would be destroyed
    // twice.
    auto* f = new TForm(nullptr);
    f->SetBorderStyle(bsNone);
    f->Show();
    bool destroyed = false;
    // The flag lives in the test, so it can be read after the form is gone.
    f->OnDestroy = [&](TObject*) { destroyed = true; };
    f->OnClose = [&](TObject*, TCloseAction& a) { a = c.action; };
    f->Close();
    // Gives posted messages their turn before destroyed is read.
    Pump();
    EXPECT_EQ(destroyed, c.freed) << "action " << c.action;
    if (!destroyed) {
      EXPECT_EQ(f->GetVisible(), c.visibleAfter) << "action " << c.action;
      delete f;
    }
  }
}

TEST(FormsBuild, BuildRunsLoadedOnEveryComponentThenOnCreate) {
  std::vector<std::string> log;
  // Records whether the panel is still loading when Loaded and SetBounds are called. Loaded writes
  // its entry before calling the base class, since the loading state is over afterwards.
  class TLoggingPanel : public TTestPanel {
   public:
    TLoggingPanel(TComponent* o, std::vector<std::string>& l) : TTestPanel(o), log(l) {}
    void Loaded() override {
      log.push_back("loaded:" + WideToUtf8(GetName()) + (IsLoading() ? "+loading" : ""));
      TTestPanel::Loaded();
    }
    void SetBounds(Integer l, Integer t, Integer w, Integer h) override {
      if (IsLoading()) sawLoading = true;
      TTestPanel::SetBounds(l, t, w, h);
    }
    std::vector<std::string>& log;
    bool sawLoading = false;
  };
  class TBuiltForm : public TForm {
   public:
    TBuiltForm(TComponent* o, std::vector<std::string>& log) : TForm(o) {
      // The lambda creates the whole tree and also assigns OnCreate, which works because BuildForm
      // calls the event after the lambda and after Loaded of the components.
      BuildForm([&] {
        A = new TLoggingPanel(this, log);
        A->SetName(L"A");
        A->SetParent(this);
        A->SetBounds(1, 2, 30, 40);
        B = new TLoggingPanel(this, log);
        B->SetName(L"B");
        B->SetParent(A);
        OnCreate = [&log, this](TObject*) {
          log.push_back(IsLoading() ? "create+loading" : "create");
        };
      });
    }
    TLoggingPanel* A;
    TLoggingPanel* B;
  };
  TBuiltForm f(nullptr, log);
  // Both panels are still loading when their Loaded starts, and they are served in order of
  // creation. By OnCreate the form itself is no longer loading, so the entry has no suffix.
  EXPECT_EQ(log, (std::vector<std::string>{"loaded:A+loading", "loaded:B+loading", "create"}));
  EXPECT_TRUE(f.A->sawLoading) << "setters see csLoading while the form is built";
  EXPECT_FALSE(f.A->IsLoading());
  EXPECT_FALSE(f.IsLoading());
  EXPECT_EQ(f.A->GetBoundsRect(), Bounds(1, 2, 30, 40));
}

TEST(FormsFocus, TabOrderAndDialogKeysMoveTheFocus) {
  ShownForm f;
  std::vector<TTestEdit*> edits;
  std::vector<std::string> log;
  for (int i = 0; i < 3; ++i) {
    auto* e = new TTestEdit(f.get());
    e->SetName(L"E" + std::to_wstring(i));
    e->SetParent(f.get());
    e->SetBounds(10, 10 + 30 * i, 100, 21);
    std::string n = "E" + std::to_string(i);
    // The name is captured by value because n ends with this pass of the loop, while the events
    // fire much later.
    e->OnEnter = [&log, n](TObject*) { log.push_back("enter " + n); };
    e->OnExit = [&log, n](TObject*) { log.push_back("exit " + n); };
    edits.push_back(e);
  }
  // Moving E2 to the front pushes the others back: E0 goes from 0 to 1 and E1 from 1 to 2.
  edits[2]->SetTabOrder(0);  // order now E2, E0, E1
  EXPECT_EQ(edits[2]->GetTabOrder(), 0);
  EXPECT_EQ(edits[0]->GetTabOrder(), 1);
  edits[0]->SetFocus();
  ASSERT_TRUE(edits[0]->Focused());
  EXPECT_EQ(f->GetActiveControl(), edits[0]);
  EXPECT_EQ(Screen->GetActiveControl(), edits[0]);
  // Drops the entries from setting the focus, so that the log holds just those caused by the Tab
  // key.
  log.clear();
  // A real Tab key in the message loop goes to the next tab stop.
  PostMessageW(edits[0]->Handle(), WM_KEYDOWN, VK_TAB, 0x000F0001);
  // The key takes effect in the message loop, so nothing moves before this.
  Pump();
  EXPECT_TRUE(edits[1]->Focused());
  EXPECT_EQ(log, (std::vector<std::string>{"exit E0", "enter E1"}));
  {
    // Shift must count as held while Pump handles the key, not merely while it is posted; hence
    // the block around both.
    KeyStateScope shift({VK_SHIFT});
    PostMessageW(edits[1]->Handle(), WM_KEYDOWN, VK_TAB, 0x000F0001);
    Pump();
  }
  EXPECT_TRUE(edits[0]->Focused());
  // Wrapping: E1 is last, E2 first.
  edits[1]->SetFocus();
  PostMessageW(edits[1]->Handle(), WM_KEYDOWN, VK_TAB, 0x000F0001);
  Pump();
  EXPECT_TRUE(edits[2]->Focused());
  // WM_NEXTDLGCTL: 0 = next, 1 = previous.
  SendMessageW(f->Handle(), WM_NEXTDLGCTL, 0, 0);
  EXPECT_TRUE(edits[0]->Focused());
  SendMessageW(f->Handle(), WM_NEXTDLGCTL, 1, 0);
  EXPECT_TRUE(edits[2]->Focused());
  // Disabled and hidden controls are skipped; a stop without TabStop too.
  edits[0]->SetEnabled(false);
  // This leaves E2 as the only stop, since E0 is disabled. The search for the next one goes round
  // and ends at E2 itself.
  edits[1]->SetTabStop(false);
  SendMessageW(f->Handle(), WM_NEXTDLGCTL, 0, 0);
  EXPECT_TRUE(edits[2]->Focused());
  // Tabbing skips a disabled control quietly, but asking for the focus directly is an error.
  EXPECT_THROW(edits[0]->SetFocus(), EInvalidOperation);
}

TEST(FormsFocus, ControlsThatWantTabKeepIt) {
  class TTabEater : public TTestEdit {
   public:
    using TTestEdit::TTestEdit;
    int tabs = 0;
    // With DLGC_WANTTAB the control claims the Tab key, so the form must not use it to move the
    // focus.
    void WMGetDlgCode(TWMGetDlgCode& m) override { m.Result = DLGC_WANTTAB | DLGC_WANTCHARS; }
    void KeyDown(Word& key, TShiftState s) override {
      if (key == VK_TAB) ++tabs;
      TTestEdit::KeyDown(key, s);
    }
  };
  ShownForm f;
  auto* a = new TTabEater(f.get());
  a->SetParent(f.get());
  // A second tab stop, so the Tab key would have somewhere to go if the form took it.
  auto* b = new TTestEdit(f.get());
  b->SetParent(f.get());
  b->SetTop(40);
  a->SetFocus();
  PostMessageW(a->Handle(), WM_KEYDOWN, VK_TAB, 0x000F0001);
  Pump();
  EXPECT_TRUE(a->Focused());
  EXPECT_EQ(a->tabs, 1);
}

TEST(FormsFocus, FreeingTheFocusedControlClearsActiveControl) {
  ShownForm f;
  auto* e = new TTestEdit(f.get());
  e->SetParent(f.get());
  e->SetFocus();
  ASSERT_EQ(f->GetActiveControl(), e);
  ASSERT_EQ(Screen->GetActiveControl(), e);
  // Deleted while it holds the focus: both the form and the screen keep a pointer to it that must
  // not outlive it.
  delete e;
  EXPECT_EQ(f->GetActiveControl(), nullptr);
  // The screen's active control is one that lives: none, or the form the
  // focus went back to.
  TWinControl* now = Screen->GetActiveControl();
  EXPECT_TRUE(now == nullptr || now == f.get());
  Pump();
}

TEST(FormsApplication, HandleExceptionShowsTheMessageThroughTheSeam) {
  MessageBoxCapture boxes;
  Application->SetTitle(L"Werkzeug");
  // The box adds a full stop to a text that ends in a letter. One that ends in a full stop,
  // question mark, exclamation mark or bracket stays as it is, and an empty message stays empty.
  struct Case {
    const wchar_t* message;
    const wchar_t* shown;
  } cases[] = {
      {L"'abc' ist kein gültiger Integer-Wert", L"'abc' ist kein gültiger Integer-Wert."},
      {L"Datei fehlt.", L"Datei fehlt."},
      {L"Wirklich?", L"Wirklich?"},
      {L"Ende!", L"Ende!"},
      {L"Wert (x)", L"Wert (x)"},
      {L"", L""},
  };
  for (const Case& c : cases) {
    boxes.boxes.clear();
    try {
      // The exception has to be thrown for real and HandleException called inside the catch block:
      // its argument is the sender, so it finds the exception itself as the one being handled.
      throw EConvertError(c.message);
    } catch (...) {
      Application->HandleException(nullptr);
    }
    ASSERT_EQ(boxes.boxes.size(), 1u) << WideToUtf8(c.message);
    EXPECT_EQ(boxes.boxes[0].Text, c.shown);
    EXPECT_EQ(boxes.boxes[0].Caption, L"Werkzeug");
    EXPECT_EQ(boxes.boxes[0].Flags & MB_ICONMASK, UINT(MB_ICONSTOP));
  }
  // EAbort is silent; a foreign exception still reaches the user.
  boxes.boxes.clear();
  try {
    throw EAbort(L"still");
  } catch (...) {
    Application->HandleException(nullptr);
  }
  EXPECT_TRUE(boxes.boxes.empty());
  try {
    // Not derived from the library's Exception, yet it gets the same box and the same added full
    // stop.
    throw std::runtime_error("kaputt");
  } catch (...) {
    Application->HandleException(nullptr);
  }
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].Text, L"kaputt.");
  // OnException takes over from the box.
  boxes.boxes.clear();
  UnicodeString seen;
  Application->OnException = [&](TObject*, Exception* e) { seen = e->Message; };
  try {
    throw EInOutError(L"E/A-Fehler");
  } catch (...) {
    Application->HandleException(nullptr);
  }
  // The application object outlives the test and the handler refers to the local seen, so it must
  // be removed here.
  Application->OnException = nullptr;
  EXPECT_EQ(seen, L"E/A-Fehler");
  EXPECT_TRUE(boxes.boxes.empty());
  Application->SetTitle(L"");
}

TEST(FormsApplication, MessageBoxGoesThroughTheSeam) {
  // The number is the answer the captured box gives; it must come back from MessageBox unchanged,
  // just as the caption and flags must arrive unchanged.
  MessageBoxCapture boxes(IDNO);
  EXPECT_EQ(Application->MessageBox(L"Speichern?", L"Frage", MB_YESNO | MB_ICONQUESTION), IDNO);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].Caption, L"Frage");
  EXPECT_EQ(boxes.boxes[0].Flags, UINT(MB_YESNO | MB_ICONQUESTION));
}

TEST(FormsApplication, CreateFormMakesTheFirstFormTheMainForm) {
  TForm* first = nullptr;
  TForm* second = nullptr;
  // Kept and put back at the end, because the main form is shared by the whole process. It is
  // cleared in between, as a form becomes the main form only while there is none.
  TCustomForm* before = Application->GetMainForm();
  Application->SetMainForm(nullptr);
  // CreateForm sets the variable passed in. The form gets the application as its owner but may
  // still be deleted by hand, as below.
  Application->CreateForm(first);
  Application->CreateForm(second);
  EXPECT_EQ(Application->GetMainForm(), first);
  EXPECT_EQ(first->GetOwner(), static_cast<TComponent*>(Application));
  delete second;
  delete first;
  // Deleting the main form must clear the pointer; the second form, already gone, was not the main
  // form.
  EXPECT_EQ(Application->GetMainForm(), nullptr);
  Application->SetMainForm(before);
}

TEST(FormsTimer, TimerFiresWhileEnabled) {
  TTimer t(nullptr);
  int ticks = 0;
  t.SetInterval(10);
  t.OnTimer = [&](TObject* s) {
    EXPECT_EQ(s, &t);
    ++ticks;
  };
  // Waits for ticks instead of a fixed time, so a slow machine does not fail the test.
  EXPECT_TRUE(PumpUntil([&] { return ticks >= 2; }));
  t.SetEnabled(false);
  // Handles a tick that was queued before the timer was switched off; the count is taken after
  // that. The pause of 50 ms then covers five intervals of 10 ms.
  Pump();
  int stopped = ticks;
  Sleep(50);
  Pump();
  EXPECT_EQ(ticks, stopped);
  // An exception in OnTimer is reported, the timer keeps running.
  MessageBoxCapture boxes;
  t.OnTimer = [&](TObject*) {
    ++ticks;
    // Thrown from inside the message loop. It must end in a message box and not leave the loop,
    // and a second tick shows that the timer survived the first throw.
    throw Exception(L"tick");
  };
  t.SetEnabled(true);
  EXPECT_TRUE(PumpUntil([&] { return ticks >= stopped + 2; }));
  t.SetEnabled(false);
  EXPECT_GE(boxes.boxes.size(), 2u);
}

TEST(FormsWindow, BorderStyleAndIconsGiveTheWindowStyles) {
  // All bits of styleOn and exOn must be set and all bits of styleOff clear; other bits are not
  // looked at. The border outranks the icons: bsDialog drops the minimise and maximise boxes
  // although they are asked for, and bsNone drops the system menu.
  struct Case {
    TFormBorderStyle border;
    TBorderIcons icons;
    DWORD styleOn, styleOff, exOn;
  } cases[] = {
      {bsSizeable, TBorderIcons{biSystemMenu, biMinimize, biMaximize}, WS_THICKFRAME | WS_CAPTION | WS_SYSMENU |
       WS_MINIMIZEBOX | WS_MAXIMIZEBOX, WS_CHILD, 0},
      {bsSingle, TBorderIcons{biSystemMenu}, WS_CAPTION | WS_SYSMENU, WS_THICKFRAME | WS_MAXIMIZEBOX, 0},
      {bsDialog, TBorderIcons{biSystemMenu, biMinimize, biMaximize}, WS_POPUP | WS_CAPTION | WS_SYSMENU,
       WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, WS_EX_DLGMODALFRAME},
      {bsNone, TBorderIcons{biSystemMenu}, WS_POPUP, WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, 0},
      {bsToolWindow, TBorderIcons{biSystemMenu, biMinimize}, WS_CAPTION | WS_SYSMENU, WS_MINIMIZEBOX,
       WS_EX_TOOLWINDOW},
  };
  for (const Case& c : cases) {
    TForm f(nullptr);
    f.SetBorderStyle(c.border);
    f.SetBorderIcons(c.icons);
    // Handle() creates the window, so border and icons have to be set before this line.
    DWORD style = DWORD(GetWindowLongW(f.Handle(), GWL_STYLE));
    DWORD ex = DWORD(GetWindowLongW(f.Handle(), GWL_EXSTYLE));
    EXPECT_EQ(style & c.styleOn, c.styleOn) << "border " << c.border;
    EXPECT_EQ(style & c.styleOff, 0u) << "border " << c.border;
    EXPECT_EQ(ex & c.exOn, c.exOn) << "border " << c.border;
  }
  // Changing the border of an existing window recreates it.
  TForm f(nullptr);
  f.SetCaption(L"Titel");
  // The mark belongs to the window, not to the form object. If it is missing after the change, a
  // new window has taken the old one's place, and the caption must have been carried over.
  TestUtil::MarkWindow(f.Handle());
  f.SetBorderStyle(bsDialog);
  EXPECT_FALSE(TestUtil::IsMarkedWindow(f.Handle())) << "a new window";
  EXPECT_EQ(f.GetCaption(), L"Titel");
}

TEST(FormsWindow, ClientSizeIsRightBeforeAndAfterTheWindowExists) {
  TForm f(nullptr);
  f.SetBorderStyle(bsSingle);
  f.SetClientWidth(300);
  f.SetClientHeight(200);
  // The client size must be kept without creating a window. The form therefore has to add the
  // frame itself, which makes the outer width more than 300.
  EXPECT_FALSE(f.HandleAllocated());
  EXPECT_GT(f.GetWidth(), 300);
  RECT r{};
  // The first call of Handle() creates the window, and Windows must agree with the size worked out
  // before.
  GetClientRect(f.Handle(), &r);
  EXPECT_EQ(r.right, 300);
  EXPECT_EQ(r.bottom, 200);
  EXPECT_EQ(f.GetClientWidth(), 300);
}

TEST(FormsWindow, ScreenCenterPlacesTheFormWhenShown) {
  TForm f(nullptr);
  f.SetBorderStyle(bsNone);
  f.SetBounds(0, 0, 200, 100);
  f.SetPosition(poScreenCenter);
  f.Show();
  TRect area = Screen->GetWorkAreaRect();
  // Half of the space left over lies on either side: in a work area 1920 wide that starts at 0,
  // (1920 - 200) / 2 = 860. This replaces the 0, 0 from SetBounds.
  EXPECT_EQ(f.GetLeft(), area.Left + (area.Width() - 200) / 2);
  EXPECT_EQ(f.GetTop(), area.Top + (area.Height() - 100) / 2);
  f.Hide();
}

TEST(FormsWindow, EventsOnShowHideAndDestroy) {
  std::vector<std::string> log;
  // On the heap so that it can be deleted in mid-test; the log is read after the form is gone.
  auto* f = new TForm(nullptr);
  f->SetBorderStyle(bsNone);
  f->OnShow = [&](TObject*) { log.push_back("show"); };
  f->OnHide = [&](TObject*) { log.push_back("hide"); };
  f->OnActivate = [&](TObject*) { log.push_back("activate"); };
  f->OnDestroy = [&](TObject*) { log.push_back("destroy"); };
  f->Show();
  Pump();
  f->Hide();
  delete f;
  // Whether OnActivate fires depends on the desktop, so the test asks for at least three entries
  // and fixes the first and the last.
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(log.front(), "show");
  EXPECT_EQ(log.back(), "destroy");
  EXPECT_NE(std::find(log.begin(), log.end(), "hide"), log.end());
  // The screen's active form, if any, is one of its forms, all alive.
  TCustomForm* active = Screen->GetActiveForm();
  // Compares pointers without following them, so it works even if the active form pointer were
  // stale.
  bool live = active == nullptr;
  for (Integer i = 0; i < Screen->GetFormCount(); ++i) live = live || Screen->GetForms(i) == active;
  EXPECT_TRUE(live);
}

TEST(FormsScreen, CursorsAndMetrics) {
  EXPECT_EQ(Screen->GetCursors(crIBeam), LoadCursorW(nullptr, IDC_IBEAM));
  EXPECT_EQ(Screen->GetCursors(crHandPoint), LoadCursorW(nullptr, IDC_HAND));
  EXPECT_EQ(Screen->GetCursors(crHSplit), LoadCursorW(nullptr, IDC_SIZEWE));
  EXPECT_EQ(Screen->GetCursors(12345), Screen->GetCursors(crDefault)) << "unknown ids fall back";
  HCURSOR own = LoadCursorW(nullptr, IDC_CROSS);
  Screen->SetCursors(54, own);
  EXPECT_EQ(Screen->GetCursors(54), own);
  // A null cursor removes the entry, after which the id falls back to the default like any unknown
  // one.
  Screen->SetCursors(54, nullptr);
  EXPECT_EQ(Screen->GetCursors(54), Screen->GetCursors(crDefault));
  EXPECT_EQ(Screen->GetWidth(), GetSystemMetrics(SM_CXSCREEN));
  EXPECT_GT(Screen->GetPixelsPerInch(), 0);
  TRect wa = Screen->GetWorkAreaRect();
  EXPECT_GT(wa.Width(), 0);
  TStrings* fonts = Screen->GetFonts();
  ASSERT_GT(fonts->GetCount(), 0);
  EXPECT_GE(fonts->IndexOf(L"Tahoma"), 0);
  Screen->SetCursor(crHourGlass);
  EXPECT_EQ(Screen->GetCursor(), crHourGlass);
  // The cursor belongs to the shared Screen object, so it is put back for the tests that follow.
  Screen->SetCursor(crDefault);
}

TEST(FormsFocus, EnterAndEscapeGoToTheFormUnlessTheControlWantsThem) {
  // Stands in for default and cancel buttons: answers the dialog key it owns.
  class TKeyButton : public TTestPanel {
   public:
    TKeyButton(TComponent* o, Word key) : TTestPanel(o), key_(key) {}
    int pressed = 0;
    // A result of 1 says that the key has been used. Other keys go on to the base class, so the
    // Return button does not swallow Escape.
    void CMDialogKey(TWMKey& m) override {
      if (m.CharCode() == key_) {
        ++pressed;
        m.Result = 1;
        return;
      }
      TTestPanel::CMDialogKey(m);
    }

   private:
    Word key_;
  };
  class TGreedyEdit : public TTestEdit {
   public:
    using TTestEdit::TTestEdit;
    bool greedy = false;
    std::vector<Word> keys;
    // The form asks this before it treats a key as a dialog key; 1 means that the control wants it
    // for itself.
    void CMWantSpecialKey(TWMKey& m) override { m.Result = greedy ? 1 : 0; }
    void KeyDown(Word& k, TShiftState s) override {
      keys.push_back(k);
      TTestEdit::KeyDown(k, s);
    }
  };
  ShownForm f;
  auto* ok = new TKeyButton(f.get(), VK_RETURN);
  ok->SetParent(f.get());
  auto* cancel = new TKeyButton(f.get(), VK_ESCAPE);
  cancel->SetParent(f.get());
  auto* e = new TGreedyEdit(f.get());
  e->SetParent(f.get());
  e->SetTop(120);
  e->SetFocus();
  PostMessageW(e->Handle(), WM_KEYDOWN, VK_RETURN, 0x001C0001);
  PostMessageW(e->Handle(), WM_KEYDOWN, VK_ESCAPE, 0x00010001);
  Pump();
  EXPECT_EQ(ok->pressed, 1);
  EXPECT_EQ(cancel->pressed, 1);
  EXPECT_TRUE(e->keys.empty()) << "a dialog key taken by the form never reaches the control";
  // From here on the same keys must go to the edit: the button's count stays at 1, and Tab is
  // recorded instead of moving the focus.
  e->greedy = true;
  PostMessageW(e->Handle(), WM_KEYDOWN, VK_RETURN, 0x001C0001);
  PostMessageW(e->Handle(), WM_KEYDOWN, VK_TAB, 0x000F0001);
  Pump();
  EXPECT_EQ(ok->pressed, 1);
  EXPECT_EQ(e->keys, (std::vector<Word>{VK_RETURN, VK_TAB}));
  EXPECT_TRUE(e->Focused());
}

TEST(FormsScrolling, ScrollBarsMoveTheChildren) {
  ShownForm f(200, 100);
  f->SetAutoScroll(true);
  auto* child = new TTestPanel(f.get());
  child->SetParent(f.get());
  child->SetBounds(10, 250, 50, 30);
  // The range reaches to the lower edge of the lowest child: 250 + 30 = 280. At x from 10 to 60
  // the child fits the width, so there is no horizontal bar.
  EXPECT_EQ(f->GetVertScrollBar()->GetRange(), 280);
  EXPECT_TRUE(f->GetVertScrollBar()->IsScrollBarVisible());
  EXPECT_FALSE(f->GetHorzScrollBar()->IsScrollBarVisible());
  SendMessageW(f->Handle(), WM_VSCROLL, SB_LINEDOWN, 0);
  // One line is 8 pixels. Scrolling moves the child itself, so its top becomes 250 - 8 = 242.
  EXPECT_EQ(f->GetVertScrollBar()->GetPosition(), 8);
  EXPECT_EQ(child->GetTop(), 242);
  f->GetVertScrollBar()->SetPosition(1000);  // clamped to the end
  // The last position shows the end of the range at the bottom edge. With a client height of 100
  // it would be 180, and the child's top 70.
  int maxPos = 280 - f->GetClientHeight();
  EXPECT_EQ(f->GetVertScrollBar()->GetPosition(), maxPos);
  EXPECT_EQ(child->GetTop(), 250 - maxPos);
  SendMessageW(f->Handle(), WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 20), 0);
  EXPECT_EQ(f->GetVertScrollBar()->GetPosition(), 20);
  EXPECT_EQ(child->GetTop(), 230);
  SendMessageW(f->Handle(), WM_VSCROLL, SB_TOP, 0);
  EXPECT_EQ(child->GetTop(), 250);
  RECT r{};
  GetWindowRect(child->Handle(), &r);
  // GetWindowRect gives screen coordinates, so the point is converted to the form's client area
  // before it is compared with the child's top.
  POINT p{r.left, r.top};
  ScreenToClient(f->Handle(), &p);
  EXPECT_EQ(p.y, 250) << "the window moved with the field";
}

TEST(FormsWindow, AFormShownWithoutActivationStaysInactive) {
  ShownForm main;
  main->SetFocus();
  Pump();
  HWND active = GetActiveWindow();
  TForm popup(nullptr);
  popup.SetBorderStyle(bsNone);
  popup.SetBounds(50, 50, 80, 40);
  // The window is shown without activation before the form hears of it. SetVisible then finds it
  // on screen and must not activate it after all.
  ShowWindow(popup.Handle(), SW_SHOWNOACTIVATE);
  popup.SetVisible(true);
  Pump();
  EXPECT_TRUE(IsWindowVisible(popup.Handle()));
  EXPECT_EQ(GetActiveWindow(), active);
  EXPECT_FALSE(popup.GetActive());
  // Minimising keeps the normal bounds.
  TRect before = popup.GetBoundsRect();
  // Windows moves a minimised window off the screen; the form has to ignore that and keep the
  // bounds it will return to.
  popup.SetWindowState(wsMinimized);
  EXPECT_EQ(popup.GetBoundsRect(), before);
  popup.SetWindowState(wsNormal);
}

TEST(FormsApplication, TheMessageLoopServesSynchronize) {
  class TWorker : public TThread {
   public:
    std::atomic<int> ran{0};
    DWORD seenThread = 0;
    void Execute() override {
      // Runs the lambda on the main thread while the worker waits, so seenThread must be the id of
      // the thread that runs the test.
      Synchronize([this] {
        seenThread = GetCurrentThreadId();
        ++ran;
      });
    }
  };
  Application->GetHandle();  // the application wakes the loop from now on
  TWorker w;
  w.Start();
  // The modal-style loop: HandleMessage waits for messages and must wake up.
  DWORD start = GetTickCount();
  while (w.ran == 0 && GetTickCount() - start < kHangCutMs) Application->HandleMessage();
  EXPECT_EQ(w.ran, 1);
  EXPECT_EQ(w.seenThread, GetCurrentThreadId());
  // Called once the synchronised call has been served, so the worker can run to its end.
  w.WaitFor();
}

TEST(FormsApplication, IdleLoopPublishesTheLongHintOfTheControlUnderTheMouse) {
  ShownForm f;
  auto* p = new TTestPanel(f.get());
  p->SetParent(f.get());
  p->SetBounds(0, 0, 100, 60);
  // The part before the bar is the short hint; the idle loop publishes the part after it.
  p->SetHint(L"Kurz|Die lange Fassung");
  int hints = 0;
  Application->OnHint = [&](TObject*) { ++hints; };
  // SetCursorPos takes screen coordinates, while the point is given inside the panel.
  TPoint at = p->ClientToScreen(TPoint(20, 20));
  SetCursorPos(at.X, at.Y);
  UINT_PTR wake = SetTimer(nullptr, 0, 20, nullptr);  // keeps the idle wait short
  DWORD start = GetTickCount();
  while (Application->GetHint() != L"Die lange Fassung" && GetTickCount() - start < kHangCutMs)
    Application->HandleMessage();
  KillTimer(nullptr, wake);
  // The handler counts into a local variable, so it must not stay on the shared application
  // object.
  Application->OnHint = nullptr;
  EXPECT_EQ(Application->GetHint(), L"Die lange Fassung");
  EXPECT_GE(hints, 1);
}

TEST(FormsWindow, OnPaintDrawsOnTheFormCanvas) {
  ShownForm f;
  int paints = 0;
  f->OnPaint = [&](TObject*) {
    ++paints;
    f->Canvas()->GetBrush()->SetColor(clBlue);
    // The right and bottom edges are not filled, so blue covers 0 to 9, and the pixel at (5, 5)
    // read below lies well inside.
    f->Canvas()->FillRect(Rect(0, 0, 10, 10));
  };
  f->Invalidate();
  ASSERT_TRUE(PumpUntil([&] { return paints > 0; }));
  // Reads from the window itself, which proves that the form's canvas was tied to the window
  // during OnPaint. A context from GetDC has to be released again.
  HDC dc = GetDC(f->Handle());
  EXPECT_EQ(GetPixel(dc, 5, 5), RGB(0, 0, 255));
  ReleaseDC(f->Handle(), dc);
}
