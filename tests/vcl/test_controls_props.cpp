// Properties that flow from parent to child (font, colour, Ctl3D, ShowHint),
// visibility, enabling and scaling.
#include "test_controls_util.h"
#include "vcl/Themes.h"

using namespace ControlsTest;

namespace {
// Builds small control trees on a shown form, changes something on the parent, the action or the
// control itself and reads the result back from the controls and, where it matters, from the real
// window. The controls are created with the form as their owner, so the raw pointers in the tests
// need no delete and stay valid until the ShownForm goes. TShape counts font messages before
// passing them on, which tells a real notification from a value that is merely looked up when
// asked.
class TShape : public TGraphicControl {
 public:
  using TGraphicControl::TGraphicControl;
  int fontChanges = 0;
  void CMFontChanged(TMessage& m) override {
    ++fontChanges;
    TGraphicControl::CMFontChanged(m);
  }
};
}  // namespace

TEST(ControlsProps, ParentFontAndColorFollowTheParentUntilSetOwn) {
  ShownForm f;
  auto* p = new TTestPanel(f.get());
  p->SetParent(f.get());
  auto* s = new TShape(f.get());
  s->SetParent(p);
  auto* e = new TTestEdit(f.get());
  e->SetParent(p);
  // Asked for explicitly, because the test should not rest on the edit's default; TTestEdit's
  // constructor settles the colour inheritance only.
  e->SetParentFont(true);
  p->GetFont()->SetName(L"Courier New");
  p->GetFont()->SetSize(14);
  EXPECT_EQ(s->GetFont()->GetName(), L"Courier New");
  EXPECT_EQ(s->GetFont()->GetSize(), 14);
  EXPECT_TRUE(s->GetParentFont());
  // Name and size are changed in separate calls, so the exact number of messages is left open and
  // only their arrival is checked.
  EXPECT_GT(s->fontChanges, 0);
  // The windowed child got the new font handle too.
  EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(e->Handle(), WM_GETFONT, 0, 0)), e->GetFont()->GetHandle());
  EXPECT_EQ(e->GetFont()->GetName(), L"Courier New");
  // A font of its own stops the inheritance.
  s->GetFont()->SetSize(9);
  EXPECT_FALSE(s->GetParentFont());
  p->GetFont()->SetSize(20);
  EXPECT_EQ(s->GetFont()->GetSize(), 9);
  // Switching the inheritance back on must fetch the 20 missed in between, without waiting for
  // another change on the panel.
  s->SetParentFont(true);
  EXPECT_EQ(s->GetFont()->GetSize(), 20);

  p->SetColor(clRed);
  EXPECT_EQ(s->GetColor(), clRed);
  EXPECT_EQ(p->GetBrush()->GetColor(), clRed);
  s->SetColor(clBlue);
  EXPECT_FALSE(s->GetParentColor());
  p->SetColor(clLime);
  EXPECT_EQ(s->GetColor(), clBlue);
  // A control inserted later takes the parent's values at once.
  auto* late = new TShape(f.get());
  // Taking a parent is the moment of inheritance: the form only owns the control, while font and
  // colour come from p.
  late->SetParent(p);
  EXPECT_EQ(late->GetColor(), clLime);
  EXPECT_EQ(late->GetFont()->GetSize(), 20);
}

TEST(ControlsProps, VisibleAndEnabledReachTheWindow) {
  ShownForm f;
  auto* p = new TTestPanel(f.get());
  p->SetParent(f.get());
  auto* e = new TTestEdit(f.get());
  e->SetParent(p);
  EXPECT_TRUE(IsWindowVisible(e->Handle()));
  EXPECT_TRUE(e->Showing());
  p->Hide();
  EXPECT_FALSE(e->Showing()) << "hidden with its parent";
  // Visible is the control's own flag and survives the hiding of the panel, whereas Showing also
  // depends on the parents.
  EXPECT_TRUE(e->GetVisible());
  // The panel must be back on screen first, otherwise the next check would pass without the edit's
  // own flag doing anything.
  p->Show();
  e->SetVisible(false);
  EXPECT_FALSE(IsWindowVisible(e->Handle()));
  e->SetVisible(true);
  e->SetEnabled(false);
  EXPECT_FALSE(IsWindowEnabled(e->Handle()));
  EXPECT_FALSE(e->CanFocus());
  e->SetEnabled(true);
  p->SetEnabled(false);
  // The edit's own flag is on again here, so the false can only come from the panel.
  EXPECT_FALSE(e->IsEnabled());
  EXPECT_FALSE(e->CanFocus()) << "a disabled parent blocks the focus";
  // Windows created later keep the state.
  p->SetEnabled(true);
  e->SetEnabled(false);
  e->SetTabStop(true);
  // The old window takes its style bits with it, so the new one has to be built from the stored
  // properties. Handle() is asked again afterwards because the earlier handle is no longer good.
  e->RecreateWnd();
  EXPECT_FALSE(IsWindowEnabled(e->Handle()));
  EXPECT_TRUE(GetWindowLongW(e->Handle(), GWL_STYLE) & WS_TABSTOP);
  EXPECT_TRUE(GetWindowLongW(p->Handle(), GWL_EXSTYLE) & WS_EX_CONTROLPARENT) << "containers take part in tabbing";
}

TEST(ControlsProps, ChangeScaleScalesBoundsChildrenAndOwnFonts) {
  ShownForm f;
  auto* p = new TTestPanel(f.get());
  p->SetParent(f.get());
  p->SetBounds(10, 20, 100, 50);
  auto* c = new TTestPanel(f.get());
  c->SetParent(p);
  c->SetBounds(5, 5, 21, 11);
  c->GetFont()->SetHeight(-12);
  auto* inherits = new TShape(f.get());
  inherits->SetParent(p);
  // Scales by 3/2. The panel's 10, 20, 100, 50 become 15, 30, 150, 75. For c the edges 5 and 26
  // become 7.5, rounded to 8, and 39, which leaves a width of 31; scaling the width 21 by itself
  // would round to 32 and push the right edge to 40.
  p->ChangeScale(3, 2);
  EXPECT_EQ(p->GetBoundsRect(), Bounds(15, 30, 150, 75));
  EXPECT_EQ(c->GetBoundsRect(), TRect(8, 8, 39, 24));  // edges scaled, so sizes stay consistent
  EXPECT_EQ(c->GetFont()->GetHeight(), -18);
  EXPECT_TRUE(inherits->GetParentFont()) << "inherited fonts follow the parent instead";
  // A factor of one must change nothing, so repeated calls cannot drift through rounding.
  p->ChangeScale(1, 1);
  EXPECT_EQ(p->GetBoundsRect(), Bounds(15, 30, 150, 75));
}

TEST(ControlsProps, ConstraintsLimitTheSize) {
  ShownForm f;
  auto* p = new TTestPanel(f.get());
  p->SetParent(f.get());
  p->GetConstraints()->SetMinWidth(50);
  p->GetConstraints()->SetMaxHeight(40);
  // Breaks both limits in one call: the width 10 is raised to 50 and the height 100 is cut to 40.
  p->SetBounds(0, 0, 10, 100);
  EXPECT_EQ(p->GetWidth(), 50);
  EXPECT_EQ(p->GetHeight(), 40);
  RECT r{};
  // The window is measured as well, since a clamped property alone would not prove that the window
  // received the same size.
  GetWindowRect(p->Handle(), &r);
  EXPECT_EQ(r.right - r.left, 50);
}

TEST(ControlsProps, TextLivesInTheWindowOnceThereIsOne) {
  ShownForm f;
  int changes = 0;
  class TWatch : public TTestEdit {
   public:
    using TTestEdit::TTestEdit;
    // A local class cannot use the test's local variables, so the counter comes in by pointer.
    // CMTextChanged dereferences it unchecked, so it must be set before the first SetText.
    int* changes = nullptr;
    void CMTextChanged(TMessage& m) override {
      ++*changes;
      TTestEdit::CMTextChanged(m);
    }
  };
  auto* w = new TWatch(f.get());
  w->changes = &changes;
  // There is no parent yet, so the control has to keep the text itself and hand it over once its
  // window exists.
  w->SetText(L"vorher");
  EXPECT_EQ(changes, 1);
  w->SetText(L"vorher");
  EXPECT_EQ(changes, 1) << "same text: no change message";
  w->SetParent(f.get());
  EXPECT_EQ(w->GetText(), L"vorher");
  // Goes past the control straight to the window; a stale copy inside the control would show up in
  // the next two checks.
  SetWindowTextW(w->Handle(), L"vom Fenster");
  EXPECT_EQ(w->GetText(), L"vom Fenster");
  EXPECT_EQ(w->GetCaption(), L"vom Fenster");
}

TEST(ControlsActions, LinkedPropertiesFollowTheAction) {
  ShownForm f;
  // Declared after f and therefore destroyed before it, while b is still linked; the link has to
  // be dropped from the action's side.
  TCustomAction action(nullptr);
  action.SetCaption(L"&Speichern");
  action.SetHint(L"Speichert");
  int executed = 0;
  action.OnExecute = [&](TObject* s) {
    // The sender is the action, not the panel that was clicked.
    EXPECT_EQ(s, &action);
    ++executed;
  };
  auto* a = new TTestPanel(f.get());
  a->SetParent(f.get());
  auto* b = new TTestPanel(f.get());
  b->SetParent(f.get());
  a->SetAction(&action);
  b->SetAction(&action);
  EXPECT_EQ(a->GetCaption(), L"&Speichern");
  EXPECT_EQ(a->GetHint(), L"Speichert");
  // The link is broken per property: b keeps its own caption from here on but still follows
  // Enabled below.
  b->SetCaption(L"Eigen");  // b no longer shows the action's caption
  action.SetCaption(L"S&ichern");
  action.SetEnabled(false);
  EXPECT_EQ(a->GetCaption(), L"S&ichern");
  EXPECT_EQ(b->GetCaption(), L"Eigen");
  EXPECT_FALSE(a->GetEnabled());
  EXPECT_FALSE(b->GetEnabled());
  // A click without OnClick runs the action; an own OnClick wins.
  action.SetEnabled(true);
  a->Click();
  EXPECT_EQ(executed, 1);
  bool own = false;
  b->OnClick = [&](TObject*) { own = true; };
  b->Click();
  EXPECT_TRUE(own);
  EXPECT_EQ(executed, 1);
  a->SetAction(nullptr);
  EXPECT_EQ(a->GetAction(), nullptr);
  action.SetCaption(L"Neu");
  // Unlinking leaves the last values in place, and later changes of the action no longer arrive.
  EXPECT_EQ(a->GetCaption(), L"S&ichern");
}

TEST(ControlsActions, FreeingTheActionUnlinksItsControls) {
  ShownForm f;
  auto* action = new TCustomAction(nullptr);
  auto* a = new TTestPanel(f.get());
  a->SetParent(f.get());
  a->SetAction(action);
  delete action;
  EXPECT_EQ(a->GetAction(), nullptr);
  a->Click();  // must not reach the freed action
}

TEST(ControlsStyles, TheSystemStyleIsActiveUnlessReplaced) {
  EXPECT_TRUE(StyleServices()->IsSystemStyle());
  EXPECT_EQ(StyleServices()->Name(), L"Windows");
  struct TDark : TCustomStyleServices {
    UnicodeString Name() const override { return L"Dunkel"; }
  } dark;
  SetStyleServices(&dark);
  EXPECT_FALSE(StyleServices()->IsSystemStyle());
  // Null brings the system style back. This must happen before dark goes out of scope, as the
  // style is registered by pointer, and later tests expect the system style.
  SetStyleServices(nullptr);
  EXPECT_TRUE(StyleServices()->IsSystemStyle());
}

TEST(ControlsProps, ScalingKeepsAnchoredChildrenInPlace) {
  ShownForm f;
  auto* p = new TTestPanel(f.get());
  p->SetParent(f.get());
  p->SetBounds(0, 0, 200, 100);
  auto* right = new TTestPanel(f.get());
  right->SetParent(p);
  right->SetBounds(150, 10, 40, 20);
  right->SetAnchors(TAnchors{akTop, akRight});
  // The gap to the right edge is 200 - 150 - 40 = 10 before and 400 - 300 - 80 = 20 after. If the
  // right anchor also reacted to the panel growing by 200, the child would be moved twice.
  p->ChangeScale(2, 1);
  EXPECT_EQ(p->GetBoundsRect(), Bounds(0, 0, 400, 200));
  EXPECT_EQ(right->GetBoundsRect(), Bounds(300, 20, 80, 40)) << "scaled, still 20 from the right edge";
  // With ordinary resizing the anchor works again from the scaled gap: 500 - 20 - 80 = 400.
  p->SetWidth(500);
  EXPECT_EQ(right->GetLeft(), 400);
}
