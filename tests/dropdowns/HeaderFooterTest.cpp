// The popup's header and footer: their settings and what notifies, the
// bars created on demand, button layout and footer buttons that close.
#include "DropDownTestUtil.h"

#include "dropdowns/ZivEduzAzodBars.h"

using namespace DropDownTest;

// Both classes are read through their common base TBarAppearance, so one loop checks the same
// defaults for header and footer. After that, counters in the handlers show which setters notify,
// and through which of the two events.
TEST(HeaderFooterSettings, DefaultsAndWhatNotifies) {
  THeaderAppearance h(nullptr);
  TFooterAppearance f(nullptr);
  for (TBarAppearance* a : {static_cast<TBarAppearance*>(&h), static_cast<TBarAppearance*>(&f)}) {
    EXPECT_TRUE(a->GetVisible());
    EXPECT_EQ(a->GetHeight(), 22);
    EXPECT_EQ(a->GetBorderWidth(), 1);
    EXPECT_EQ(a->GetColor(), TColor(0xC0C0C0));
    EXPECT_EQ(a->GetColorTo(), TColor(0xFFFFFF));
    EXPECT_EQ(a->GetGradientDirection(), gdVertical);
    EXPECT_EQ(a->GetBorderColor(), clBlack);
    EXPECT_EQ(a->GetImageIndex(), -1);
    EXPECT_EQ(a->GetButtonAlignment(), baRight);
    EXPECT_EQ(a->GetBarButtons()->GetCount(), 0);
  }
  EXPECT_EQ(h.GetFont()->GetName(), L"Tahoma");
  EXPECT_TRUE(f.GetSizeGrip());

  // One counter per event keeps apart a change of the header itself, a change of one of its
  // buttons and a change of the footer.
  int hChanges = 0, hButtons = 0, fChanges = 0;
  h.OnChange = [&](TObject*) { ++hChanges; };
  h.OnButtonsChanged = [&](TObject*) { ++hButtons; };
  f.OnChange = [&](TObject*) { ++fChanges; };
  // A header's caption and height, a newly added button, and a button's height and image index are
  // all written without an event, so the sum below has to stay at 0.
  h.SetCaption(L"x");
  h.SetHeight(30);
  THeaderButton* b = h.GetButtons()->Add();
  b->SetHeight(5);
  b->SetImageIndex(2);
  EXPECT_EQ(hChanges + hButtons, 0) << "silent writes";
  // Caption and width of a button each raise OnButtonsChanged once, which makes the expected 2.
  b->SetCaption(L"OK");
  b->SetWidth(40);
  EXPECT_EQ(hButtons, 2);
  f.SetCaption(UnicodeString());
  // The second call writes the value that is already there and still counts, so the footer's
  // caption setter must not skip equal values.
  f.SetCaption(UnicodeString());
  EXPECT_EQ(fChanges, 2) << "the footer caption always notifies";

  // Assign: one change for the visibility, one per button value that
  // differs from a new button's.
  THeaderAppearance src(nullptr);
  // The source differs from a new header in its visibility, its height and two buttons. The height
  // is copied silently, so only the visibility adds to changes. The caption of the first button
  // and the disabled state of the second add one each to buttons, while adding the buttons adds
  // nothing.
  src.SetVisible(false);
  src.SetHeight(40);
  src.GetButtons()->Add()->SetCaption(L"A");
  src.GetButtons()->Add()->SetEnabled(false);
  THeaderAppearance dst(nullptr);
  int changes = 0, buttons = 0;
  dst.OnChange = [&](TObject*) { ++changes; };
  dst.OnButtonsChanged = [&](TObject*) { ++buttons; };
  dst.Assign(&src);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(buttons, 2);
  EXPECT_EQ(dst.GetHeight(), 40);
  // The footer f still has the default height of 22, so a height that stays at 40 shows that
  // nothing was taken over.
  dst.Assign(&f);  // another class is ignored
  EXPECT_EQ(dst.GetHeight(), 40);
}

TEST(HeaderFooterSettings, ButtonAppearanceDefaultsAndCopying) {
  TZuvButtonAppearance a;
  EXPECT_EQ(a.GetColorChecked(), TColor(0xF5D8CA));
  EXPECT_EQ(a.GetColorCheckedTo(), TColor(0xF9BDA0));
  TZuvButtonAppearance b;
  // The source differs in one colour and in its font name. Assign has to bring over the colour
  // with a single OnChange and leave the target's own font alone.
  b.SetColor(clRed);
  b.GetFont()->SetName(L"Courier New");
  int changes = 0;
  a.OnChange = [&](TObject*) { ++changes; };
  a.Assign(&b);
  EXPECT_EQ(a.GetColor(), clRed);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(a.GetFont()->GetName(), L"Tahoma") << "the font is not copied";
  TDbgList l;
  // With one entry, index 0 is the last valid one and 1 is the first beyond the end. ADD_FAILURE
  // catches a read that returns instead of throwing.
  l.Add(nullptr);
  try {
    l.GetItemsEx(1);
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message, L"Index out of bounds in list read access");
  }
}

namespace {
// Gives each test a focused drop-down on a shown form. The form is a member, so it still exists
// while the destructor's body closes a popup that a test left open.
struct BarFixture {
  ShownForm form;
  TTestListDropDown* dd;
  BarFixture() {
    dd = Make<TTestListDropDown>(form.get());
    dd->SetBounds(10, 10, 150, 21);
    dd->SetFocus();
    Pump();
  }
  ~BarFixture() {
    // The tests' handlers capture locals that are gone by now.
    dd->OnDropUp = nullptr;
    // This has to come after the handler is cleared, because closing can raise OnDropUp, and a
    // test's handler would then write to a vector that is already destroyed.
    if (dd->GetDroppedDown()) dd->HideDropDown(true);
    Pump();
  }
  void Open() {
    dd->ShowDropDown();
    Pump();
  }
};
}  // namespace

// Follows one header setting through three states: off at the first opening, on at the second, and
// switched off while the popup is open. The pointer taken at the second opening is compared at the
// end to tell hiding from destroying.
TEST(HeaderFooterBars, TheHeaderIsMadeOnlyWhenVisibleAndHiddenLater) {
  BarFixture f;
  f.dd->GetDropDownHeader()->SetVisible(false);
  f.Open();
  EXPECT_EQ(f.dd->GetDropDownForm()->GetHeader(), nullptr);
  f.dd->HideDropDown(false);
  f.dd->GetDropDownHeader()->SetVisible(true);
  f.Open();
  TZuvHeader* h = f.dd->GetDropDownForm()->GetHeader();
  ASSERT_NE(h, nullptr);
  EXPECT_TRUE(h->GetVisible());
  f.dd->GetDropDownHeader()->SetVisible(false);  // while open: notifies
  EXPECT_FALSE(h->GetVisible());
  EXPECT_EQ(f.dd->GetDropDownForm()->GetHeader(), h) << "kept, only hidden";
}

TEST(HeaderFooterBars, ButtonsLineUpFromTheRightBesideTheSizeGrip) {
  struct Case {
    bool sizeable;
    TButtonAlignment align;
    // With the size grip the first button ends 14 pixels from the edge, without it 2, so the grip
    // costs 12 pixels. The -1 of the baLeft case is never read.
    int firstRightFromEdge;  // baRight: distance of the first button's right edge
  } cases[] = {{true, baRight, 14}, {false, baRight, 2}, {true, baLeft, -1}};
  for (const Case& c : cases) {
    BarFixture f;
    f.dd->SetDropDownSizeable(c.sizeable);
    f.dd->GetDropDownFooter()->SetButtonAlignment(c.align);
    f.dd->GetDropDownFooter()->GetButtons()->Add()->SetCaption(L"One");
    f.dd->GetDropDownFooter()->GetButtons()->Add()->SetCaption(L"Two");
    // The button asks for 30 pixels in a header that is 22 high. It must come out 17 high at top
    // 2, so it ends at 19 and leaves 3 pixels below it.
    THeaderButton* tall = f.dd->GetDropDownHeader()->GetButtons()->Add();
    tall->SetCaption(L"H");
    tall->SetHeight(30);
    f.Open();
    TZuvFooter* foot = f.dd->GetDropDownForm()->GetFooter();
    ASSERT_EQ(foot->GetButtonList()->GetCount(), 2);
    auto* b1 = static_cast<TZuvButton*>(foot->GetButtonList()->GetItemsEx(0));
    auto* b2 = static_cast<TZuvButton*>(foot->GetButtonList()->GetItemsEx(1));
    const int W = foot->GetClientWidth();
    if (c.align == baRight) {
      EXPECT_EQ(b1->GetLeft() + b1->GetWidth(), W - c.firstRightFromEdge) << c.sizeable;
      // Right alignment runs backwards: item 0 is the rightmost button and item 1 lies to its
      // left. With baLeft the list order runs from left to right, starting at 2.
      EXPECT_EQ(b2->GetLeft() + b2->GetWidth(), b1->GetLeft()) << "the second touches the first";
    } else {
      EXPECT_EQ(b1->GetLeft(), 2);
      EXPECT_EQ(b2->GetLeft(), b1->GetLeft() + b1->GetWidth());
    }
    TZuvHeader* head = f.dd->GetDropDownForm()->GetHeader();
    auto* hb = static_cast<TZuvButton*>(head->GetButtonList()->GetItemsEx(0));
    EXPECT_EQ(hb->GetHeight(), 17) << "cut to the 22-pixel header's button room";
    EXPECT_EQ(hb->GetTop(), 2);
  }
}

TEST(HeaderFooterBars, FooterButtonsCloseByTheirModalResultThenReport) {
  struct Case {
    TModalResult result;
    bool closes, cancel;
  } cases[] = {{mrOk, true, false}, {mrCancel, true, true}, {mrRetry, false, false}, {mrNone, false, false}};
  for (const Case& c : cases) {
    BarFixture f;
    f.dd->LiveUpdate = true;
    f.dd->GetDropDownFooter()->GetButtons()->Add()->SetCaption(L"First");
    f.dd->GetDropDownFooter()->GetButtons()->Add()->SetModalResult(c.result);
    std::vector<std::string> events;
    // Both handlers append to the same vector, so comparing it checks the order of the events as
    // well as their content.
    f.dd->OnDropUp = [&](TObject*, bool cancel) { events.push_back(cancel ? "cancel" : "accept"); };
    // The sender is the drop-down, not the footer or the button, and the index is the button's
    // place in the footer, here 1 for the second.
    f.dd->OnDropDownFooterButtonClick = [&](TObject* s, Integer index) {
      EXPECT_EQ(s, f.dd);
      events.push_back("click " + std::to_string(index));
    };
    f.Open();
    // Down moves to Red before the click. An accepting button must leave Red in the edit, and a
    // cancelling one must leave the edit empty as before the opening.
    PostKey(f.dd->List->GetHandle(), VK_DOWN);
    auto* b = static_cast<TZuvButton*>(f.dd->GetDropDownForm()->GetFooter()->GetButtonList()->GetItemsEx(1));
    PostClick(b->GetHandle(), 3, 3);
    std::vector<std::string> expect;
    if (c.closes) expect.push_back(c.cancel ? "cancel" : "accept");
    // The close is reported before the click: mrOk gives "accept", "click 1", while mrRetry and
    // mrNone give only "click 1" and leave the popup open.
    expect.push_back("click 1");
    EXPECT_EQ(events, expect) << c.result;
    EXPECT_EQ(PopupOpen(f.dd), !c.closes) << c.result;
    if (c.closes) {
      EXPECT_EQ(f.dd->GetText(), c.cancel ? UnicodeString() : UnicodeString(L"Red")) << c.result;
    }
  }
}

TEST(HeaderFooterBars, AnOwnBackgroundPainterReplacesTheBarsLook) {
  BarFixture f;
  f.dd->GetDropDownHeader()->SetCaption(L"Caption");
  int calls = 0;
  f.dd->OnDrawHeader = [&](TObject* s, TCanvas* c, TRect r) {
    ++calls;
    // Here the sender is the bar itself, unlike the footer button event, which passes the
    // drop-down.
    EXPECT_NE(dynamic_cast<TZuvHeader*>(s), nullptr);
    c->GetBrush()->SetColor(clLime);
    c->FillRect(r);
  };
  f.dd->OnGetFooterText = [](TObject*, UnicodeString& t) { t = L"<b>footer</b>"; };
  f.Open();
  TZuvHeader* h = f.dd->GetDropDownForm()->GetHeader();
  TBitmap bmp(h->GetWidth(), h->GetHeight());
  h->PaintTo(bmp.GetCanvas()->GetHandle(), 0, 0);
  // Showing the popup may already have painted the header before PaintTo does, so the number of
  // calls has only a lower bound.
  EXPECT_GE(calls, 1);
  EXPECT_EQ(bmp.GetCanvas()->GetPixels(h->GetWidth() / 2, h->GetHeight() / 2), clLime);
}
