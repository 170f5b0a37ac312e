// The drop-down framework's contract with a member of the tests' own:
// opening gestures, closing with value out or cancel, the reopen guard,
// the chained key handlers of the hosted control and a refused opening.
#include "DropDownTestUtil.h"

using namespace DropDownTest;

namespace {
// Checks how a drop-down opens, passes its value to the hosted list, takes it back and closes.
// Each fixture starts closed, with the text Green and the focus on the edit. An opening runs
// BeforeDropDown, which counts in ValueIn and selects the text's entry among Red, Green and Blue;
// after that, keys are posted to the list's handle. A close, accepted or cancelled, is judged by
// the text, the focus and the popup's visibility.
struct Fixture {
  ShownForm form{400, 300};
  TTestListDropDown* dd;
  TEdit* other;
  Fixture() {
    dd = Make<TTestListDropDown>(form.get());
    dd->SetBounds(20, 20, 150, 21);
    other = Make<TEdit>(form.get());
    other->SetBounds(20, 200, 100, 21);
    dd->SetText(L"Green");
    dd->SetFocus();
    Pump();
  }
  ~Fixture() {
    // The tests' handlers capture locals that are gone by now.
    dd->OnDropUp = nullptr;
    dd->OnBeforeDropDown = nullptr;
    // Closing fires OnDropUp, so this must come after the handlers are cleared.
    if (dd->GetDroppedDown()) dd->HideDropDown(true);
    Pump();
  }
};
}  // namespace

TEST(DropDownFramework, OpensByButtonF4AndAltDown) {
  Fixture f;
  struct Gesture {
    const char* name;
    // Has to pump before it returns, since the popup is checked straight after. For Alt+Down, bit
    // 29 in 0x20000001 says that Alt is held, and the low 1 is the repeat count.
    std::function<void()> open;
  } gestures[] = {
      {"drop button", [&] { ClickDropButton(f.dd); }},
      {"F4", [&] { PostKey(f.dd->GetHandle(), VK_F4); }},
      {"Alt+Down", [&] { PostMessageW(f.dd->GetHandle(), WM_SYSKEYDOWN, VK_DOWN, 0x20000001); Pump(); }},
  };
  for (auto& g : gestures) {
    // One fixture serves all three gestures and ValueIn keeps growing, so only the difference
    // counts.
    const int before = f.dd->ValueIn;
    g.open();
    EXPECT_TRUE(PopupOpen(f.dd)) << g.name;
    EXPECT_EQ(f.dd->ValueIn, before + 1) << g.name;
    EXPECT_EQ(f.dd->List->GetItemIndex(), 1) << g.name << ": value in selects Green";
    EXPECT_EQ(GetFocus(), f.dd->List->GetHandle()) << g.name << ": the hosted control has the focus";
    // Accepting writes the unchanged Green back, so the next gesture finds index 1 again.
    f.dd->HideDropDown(false);
    Pump();
    EXPECT_FALSE(PopupOpen(f.dd)) << g.name;
    EXPECT_EQ(GetFocus(), f.dd->GetHandle()) << g.name << ": the focus is back on the edit";
  }
}

TEST(DropDownFramework, EnterAcceptsEscAndFocusLossCancelToTheValueAtOpening) {
  struct Case {
    const char* name;
    // Matters in the focus loss rows, where it decides between cancelling and keeping the value.
    bool cancelOnDeactivate;
    std::function<void(Fixture&)> close;
    const wchar_t* text;
  } cases[] = {
      {"Enter", true, [](Fixture& f) { PostKey(f.dd->List->GetHandle(), VK_RETURN); }, L"Blue"},
      {"Esc", true, [](Fixture& f) { PostKey(f.dd->List->GetHandle(), VK_ESCAPE); }, L"Green"},
      {"focus loss", true, [](Fixture& f) { f.other->SetFocus(); Pump(); }, L"Green"},
      {"focus loss, keeping", false, [](Fixture& f) { f.other->SetFocus(); Pump(); }, L"Blue"},
  };
  for (const Case& c : cases) {
    Fixture f;
    // Each move in the list is stored at once, so a cancel must undo a
    // value that went through SetText.
    f.dd->LiveUpdate = true;
    f.dd->OnBeforeDropDown = [&](TObject*) { f.dd->GetDropDownForm()->SetCancelOnDeActivate(c.cancelOnDeactivate); };
    bool cancelled = false;
    int dropUps = 0;
    f.dd->OnDropUp = [&](TObject*, bool cancel) {
      cancelled = cancel;
      ++dropUps;
    };
    PostKey(f.dd->GetHandle(), VK_F4);
    ASSERT_TRUE(PopupOpen(f.dd)) << c.name;
    // Moves the list from Green at 1 to Blue at 2, and the list's OnClick stores Blue in the edit.
    // A cancel therefore can't just skip writing the value out; it has to restore Green.
    PostKey(f.dd->List->GetHandle(), VK_DOWN);
    EXPECT_EQ(f.dd->GetText(), L"Blue") << c.name << ": stored live";
    c.close(f);
    EXPECT_FALSE(PopupOpen(f.dd)) << c.name;
    EXPECT_EQ(f.dd->GetText(), c.text) << c.name;
    EXPECT_EQ(dropUps, 1) << c.name;
    // Green is expected exactly in the rows that cancel, so the text gives the flag too. The
    // wstring makes this compare characters, not pointers.
    EXPECT_EQ(cancelled, std::wstring(c.text) == L"Green") << c.name;
  }
}

TEST(DropDownFramework, TheButtonDoesNotReopenWithinAQuarterSecondOfTheDeactivation) {
  Fixture f;
  // Time stands still until tick.now is changed, so the limit can be hit to the millisecond.
  TickScope tick(100000);
  ClickDropButton(f.dd);
  ASSERT_TRUE(PopupOpen(f.dd));
  // The press on the button takes the activation from the popup first.
  SetActiveWindow(f.form->GetHandle());
  Pump();
  ASSERT_FALSE(PopupOpen(f.dd));
  EXPECT_EQ(f.dd->GetDropDownForm()->GetDeActivateTime(), 100000u);
  // The limit itself still blocks: 100250 is refused and 100251 opens. The refused click must not
  // start a new period, or the second one would fail as well.
  tick.now += 250;
  ClickDropButton(f.dd);
  EXPECT_FALSE(PopupOpen(f.dd)) << "250 ms after the deactivation";
  tick.now += 1;
  ClickDropButton(f.dd);
  EXPECT_TRUE(PopupOpen(f.dd)) << "251 ms after the deactivation";
}

TEST(DropDownFramework, NoGestureOpensAReadOnlyOrDisabledDropDown) {
  for (bool readOnly : {true, false}) {
    Fixture f;
    f.dd->SetFocus();
    Pump();
    if (readOnly)
      f.dd->SetReadOnly(true);
    else
      f.dd->SetEnabled(false);
    ClickDropButton(f.dd);
    PostKey(f.dd->GetHandle(), VK_F4);
    // A call from code is refused like the gestures, and ValueIn at 0 shows that BeforeDropDown
    // was not run.
    f.dd->ShowDropDown();
    Pump();
    EXPECT_FALSE(PopupOpen(f.dd)) << (readOnly ? "read-only" : "disabled");
    EXPECT_EQ(f.dd->ValueIn, 0);
  }
}

TEST(DropDownFramework, ANonTypableEditOpensOnAClickAndIgnoresCharacters) {
  Fixture f;
  f.dd->SetEditorEnabled(false);
  PostChars(f.dd->GetHandle(), L"xy");
  EXPECT_EQ(f.dd->GetText(), L"Green");
  // This point is in the text area, not on the drop button.
  PostClick(f.dd->GetHandle(), 10, 10);
  EXPECT_TRUE(PopupOpen(f.dd));
}

TEST(DropDownFramework, TheHostedControlsKeyHandlersAreChainedNotReplaced) {
  Fixture f;
  std::vector<Word> seen;
  bool swallowEnter = true;
  auto handler = [&](TObject*, Word& key, TShiftState) {
    seen.push_back(key);
    // The key comes by reference, and setting it to 0 marks it as used up, so the drop-down does
    // not act on this Enter.
    if (key == VK_RETURN && swallowEnter) key = 0;
  };
  // Set while the popup is closed, so the opening finds a handler that it must keep calling ahead
  // of its own.
  f.dd->List->OnKeyDown = handler;
  ClickDropButton(f.dd);
  ASSERT_TRUE(PopupOpen(f.dd));
  PostKey(f.dd->List->GetHandle(), VK_DOWN);
  PostKey(f.dd->List->GetHandle(), VK_RETURN);
  EXPECT_TRUE(PopupOpen(f.dd)) << "the application's handler took the Enter key";
  swallowEnter = false;
  PostKey(f.dd->List->GetHandle(), VK_RETURN);
  EXPECT_FALSE(PopupOpen(f.dd)) << "Enter reaches the drop-down after the handler";
  EXPECT_EQ(seen, (std::vector<Word>{VK_DOWN, VK_RETURN, VK_RETURN}));
  EXPECT_EQ(f.dd->GetText(), L"Blue");
}

TEST(DropDownFramework, ARefusedOpeningLeavesThePopupClosedAndTheControlAsItWas) {
  Fixture f;
  // Kept in a named variable because its unique type identifies it in the check on OnKeyDown
  // below.
  auto handler = [](TObject*, Word&, TShiftState) {};
  f.dd->List->OnKeyDown = handler;
  int before = 0;
  f.dd->OnBeforeDropDown = [&](TObject*) { ++before; };
  f.dd->OnDropDown = [](TObject*, bool& accept) { accept = false; };
  ClickDropButton(f.dd);
  EXPECT_FALSE(PopupOpen(f.dd));
  EXPECT_FALSE(f.dd->GetDroppedDown());
  // OnBeforeDropDown comes before OnDropDown, so it has run once even though the opening was
  // refused.
  EXPECT_EQ(before, 1);
  // target() gives null if the function holds another type, so this proves that the list has its
  // own handler and no wrapper around it.
  EXPECT_NE(f.dd->List->OnKeyDown.target<decltype(handler)>(), nullptr) << "no chain left on the control";
  ClickDropButton(f.dd);
  EXPECT_EQ(before, 2) << "the next attempt starts again";
  f.dd->OnDropDown = nullptr;
  ClickDropButton(f.dd);
  EXPECT_TRUE(PopupOpen(f.dd));
}

TEST(DropDownFramework, AWindowThePopupOwnsKeepsItOpenAndItCanCloseAndOpenAfterwards) {
  Fixture f;
  f.dd->ShowDropDown();
  Pump();
  ASSERT_TRUE(PopupOpen(f.dd));
  // A dialog opened from the hosted control belongs to the popup.
  HWND popup = f.dd->GetDropDownForm()->GetHandle();
  // For a WS_POPUP window the parent argument names the owner, which ties the dialog to the popup.
  HWND dialog = CreateWindowExW(0, L"STATIC", L"dialog", WS_POPUP | WS_VISIBLE, 10, 10, 50, 20, popup, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
  // Takes the activation from the popup, which would close it if the window were not its own.
  SetActiveWindow(dialog);
  Pump();
  EXPECT_TRUE(PopupOpen(f.dd));
  EXPECT_FALSE(f.dd->GetDropDownForm()->GetDeActivating());
  DestroyWindow(dialog);
  Pump();
  // Hides and shows without pumping in between, so messages still queued from the closing must not
  // shut the reopened popup.
  f.dd->HideDropDown(false);
  f.dd->ShowDropDown();
  Pump();
  EXPECT_TRUE(PopupOpen(f.dd)) << "the popup opens again";
}
