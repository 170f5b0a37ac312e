// Named handlers for the clipboard and activation messages, and the
// component messages that tell controls of system changes.
#include "test_controls_util.h"

#include "vcl/Clipbrd.h"
#include "vcl/Themes.h"

using namespace ControlsTest;

namespace {

// Delivers Windows messages to real windows and counts how often the matching virtual handlers
// run. TCounting puts the counters for system-wide changes on top of a given control class, and
// the classes derived from it add those for the edit and the form. Tree places four such controls
// in one form, so the reach of a change can be read from their counters. Posted messages arrive
// only when Pump runs the loop, so a check has to come after it.
struct Counts {
  int paste = 0, copy = 0, cut = 0, ncActivate = 0;
  int sysColor = 0, sysFont = 0, style = 0, uiActivate = 0;
};

// Taking the base as a parameter lets the same three overrides serve windowed controls and the
// graphic control, which has no window to receive messages itself.
template <class Base>
class TCounting : public Base {
 public:
  explicit TCounting(TComponent* AOwner) : Base(AOwner) {}
  Counts n;
  void CMSysColorChange(TMessage& m) override {
    ++n.sysColor;
    Base::CMSysColorChange(m);
  }
  void CMSysFontChanged(TMessage& m) override {
    ++n.sysFont;
    Base::CMSysFontChanged(m);
  }
  void CMStyleChanged(TMessage& m) override {
    ++n.style;
    Base::CMStyleChanged(m);
  }
};

class TCountingEdit : public TCounting<TTestEdit> {
 public:
  using TCounting::TCounting;
  void WMPaste(TMessage& m) override {
    ++n.paste;
    // TCounting has no WMPaste of its own, so this call skips nothing. Passing the message on is
    // what makes the EDIT insert the text.
    TTestEdit::WMPaste(m);
  }
  void WMCopy(TMessage& m) override {
    ++n.copy;
    TTestEdit::WMCopy(m);
  }
  void WMCut(TMessage& m) override {
    ++n.cut;
    TTestEdit::WMCut(m);
  }
  void CMUIActivate(TMessage& m) override {
    ++n.uiActivate;
    TTestEdit::CMUIActivate(m);
  }
};

class TCountingForm : public TCounting<TForm> {
 public:
  using TCounting::TCounting;
  void WMNCActivate(TMessage& m) override {
    ++n.ncActivate;
    TForm::WMNCActivate(m);
  }
};

class TCountingGraphic : public TCounting<TGraphicControl> {
 public:
  using TCounting::TCounting;
};

// A form with a panel holding an edit and a graphic control.
struct Tree {
  // Owns the whole tree: the panel belongs to the form, the edit and the graphic control to the
  // panel, so the plain pointers below die with it.
  std::unique_ptr<TCountingForm> form = std::make_unique<TCountingForm>(nullptr);
  TCounting<TTestPanel>* panel;
  TCountingEdit* edit;
  TCountingGraphic* graphic;
  Tree() {
    form->SetBorderStyle(bsNone);
    form->SetBounds(10, 10, 300, 200);
    panel = Make<TCounting<TTestPanel>>(form.get());
    edit = Make<TCountingEdit>(panel);
    graphic = Make<TCountingGraphic>(panel);
    form->Show();
    // Lets the messages caused by showing run out. They may already have raised counters, so tests
    // reset them or compare with an earlier value.
    Pump();
  }
  std::vector<Counts*> All() { return {&form->n, &panel->n, &edit->n, &graphic->n}; }
};

}  // namespace

TEST(ControlsSystem, ClipboardMessagesReachNamedHandlersAndTheEdit) {
  ShownForm f;
  auto* e = Make<TCountingEdit>(f.get());
  Clipboard()->SetAsText(L"pasted");
  PostMessageW(e->Handle(), WM_PASTE, 0, 0);
  Pump();
  EXPECT_EQ(e->n.paste, 1);
  EXPECT_EQ(e->GetText(), L"pasted");  // the inherited handling is the edit's own
  // Selects the first three characters, so cutting "pas" out of "pasted" leaves "ted".
  SendMessageW(e->Handle(), EM_SETSEL, 0, 3);
  PostMessageW(e->Handle(), WM_CUT, 0, 0);
  Pump();
  EXPECT_EQ(e->n.cut, 1);
  EXPECT_EQ(e->GetText(), L"ted");
  EXPECT_EQ(Clipboard()->GetAsText(), L"pas");
  // An end of -1 selects the whole text.
  SendMessageW(e->Handle(), EM_SETSEL, 0, -1);
  PostMessageW(e->Handle(), WM_COPY, 0, 0);
  Pump();
  EXPECT_EQ(e->n.copy, 1);
  EXPECT_EQ(Clipboard()->GetAsText(), L"ted");
}

TEST(ControlsSystem, NonClientActivationHasItsHandler) {
  Tree t;
  // Showing the form may have activated it already, so only the increase counts.
  const int before = t.form->n.ncActivate;
  PostMessageW(t.form->Handle(), WM_NCACTIVATE, TRUE, 0);
  Pump();
  EXPECT_EQ(t.form->n.ncActivate, before + 1);
}

TEST(ControlsSystem, SystemChangesReachEveryControlOnce) {
  Tree t;
  struct Case {
    const char* what;
    std::function<void(Tree&)> cause;
    // A pointer to member lets one loop check a different counter for each row; a row with zero
    // times proves that the handler stays quiet.
    int Counts::*counter;
    int times;
  } cases[] = {
      {"colours", [](Tree& t) { PostMessageW(t.form->Handle(), WM_SYSCOLORCHANGE, 0, 0); }, &Counts::sysColor, 1},
      {"fonts",
       // Sent, not posted, as the system does: it carries a pointer.
       [](Tree& t) { SendMessageW(t.form->Handle(), WM_SETTINGCHANGE, SPI_SETNONCLIENTMETRICS, 0); },
       &Counts::sysFont, 1},
      {"other settings",
       [](Tree& t) { SendMessageW(t.form->Handle(), WM_SETTINGCHANGE, SPI_SETWORKAREA, 0); }, &Counts::sysFont, 0},
      // The system sends the theme change to every window, children included.
      {"theme",
       [](Tree& t) {
         // The edit gets its own message besides the form's, yet is expected to count one change,
         // not two.
         PostMessageW(t.form->Handle(), WM_THEMECHANGED, 0, 0);
         PostMessageW(t.edit->Handle(), WM_THEMECHANGED, 0, 0);
       },
       &Counts::style, 1},
      {"style",
       [](Tree&) {
         // Static, so the object outlives the lambda. Setting it and then going back to the system
         // style are two changes, hence the count of 2.
         static TCustomStyleServices other;
         SetStyleServices(&other);
         SetStyleServices(nullptr);
       },
       &Counts::style, 2},
  };
  for (const Case& c : cases) {
    // Clears the counters right before the cause, so nothing carries over from the previous row.
    for (Counts* n : t.All()) *n = Counts();
    c.cause(t);
    Pump();
    for (Counts* n : t.All()) EXPECT_EQ(n->*c.counter, c.times) << c.what;
  }
}

TEST(ControlsSystem, FocusedControlsAreToldOfUIActivation) {
  Tree t;
  auto* second = Make<TCountingEdit>(t.form.get());
  // The panel is 100 high and starts at the top, so this edit lies just below it.
  second->SetTop(100);
  SetForegroundWindow(t.form->Handle());
  Pump();
  t.edit->SetFocus();
  Pump();
  // Stops the test here if the form did not become active, since the counts below would then say
  // nothing.
  ASSERT_TRUE(t.form->GetActive());
  EXPECT_EQ(t.edit->n.uiActivate, 1);
  second->SetFocus();
  Pump();
  EXPECT_EQ(second->n.uiActivate, 1);
  // Losing the focus is not an activation, so the first edit's counter stands still until it is
  // focused again.
  EXPECT_EQ(t.edit->n.uiActivate, 1);
  t.edit->SetFocus();
  Pump();
  EXPECT_EQ(t.edit->n.uiActivate, 2);
}
