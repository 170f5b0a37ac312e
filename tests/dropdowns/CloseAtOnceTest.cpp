// Both list drop-downs (the grid drop-down and the multi-column drop-down)
// closed right after opening, and cancelled then reopened: the item the
// popup opened on is the one kept, whichever key closes it.
#include "DropDownTestUtil.h"

#include "dropdowns/ZuvCustomGridDropDown.h"
#include "dropdowns/ZuvMultiColumnDropDown.h"

using namespace DropDownTest;

namespace {

struct Case {
  const char* name;
  Integer start;                  // ItemIndex before the first opening
  std::vector<WPARAM> first;      // keys in the first opened popup (the last one closes it)
  std::vector<WPARAM> second;     // keys in a second opening (none: not reopened)
  Integer item;                   // ItemIndex at the end
};

const Case kCases[] = {
    {"open and Enter at once", 2, {VK_RETURN}, {}, 2},
    {"open and F4 at once", 2, {VK_F4}, {}, 2},
    {"browse, Esc, reopen and F4", 0, {VK_DOWN, VK_DOWN, VK_ESCAPE}, {VK_F4}, 0},
    {"browse, Esc, reopen and Enter", 0, {VK_DOWN, VK_DOWN, VK_ESCAPE}, {VK_RETURN}, 0},
    {"browse and Enter", 0, {VK_DOWN, VK_DOWN, VK_RETURN}, {}, 2},
    {"browse and F4", 0, {VK_DOWN, VK_DOWN, VK_F4}, {}, 2},
};

const wchar_t* const kNames[] = {L"Apple", L"Apricot", L"Banana", L"Cherry"};

template <class TDropDown>
void RunCases() {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ShownForm form{520, 420};
    auto* dd = Make<TDropDown>(form.get());
    dd->SetBounds(20, 20, 150, 21);
    dd->GetColumns()->Add()->SetHeader(L"Name");
    for (const wchar_t* n : kNames) dd->GetItems()->Add()->GetText()->Add(n);
    dd->SetItemIndex(c.start);
    dd->SetFocus();
    Pump();
    ASSERT_EQ(dd->GetText(), UnicodeString(kNames[c.start]));

    auto session = [&](const std::vector<WPARAM>& keys) {
      PostKey(dd->GetHandle(), VK_F4);
      ASSERT_TRUE(PopupOpen(dd));
      for (WPARAM k : keys) PostKey(GetFocus(), k);
      EXPECT_FALSE(PopupOpen(dd));
    };
    session(c.first);
    if (!c.second.empty()) session(c.second);
    EXPECT_EQ(dd->GetItemIndex(), c.item);
    EXPECT_EQ(dd->GetText(), UnicodeString(kNames[c.item]));
    if (dd->GetDroppedDown()) dd->HideDropDown(true);
    Pump();
  }
}

}  // namespace

TEST(DropDownCloseAtOnce, GridDropDownKeepsTheItemItOpenedOn) { RunCases<TCustomZevIrorDropDown>(); }

TEST(DropDownCloseAtOnce, MultiColumnDropDownKeepsTheItemItOpenedOn) { RunCases<TZuvMultiColumnDropDown>(); }
