// Merged blocks the program changes under the user's open edit: the rows a
// block hid above the edited cell shown again, and a block merged over the
// cell an editor was left on. The edit writes its own record's cell or
// nothing, and the program's FocusCell makes the one cell it names
// current. Keys and clicks posted through the message loop; the calls run
// from a timer.
#include <functional>
#include <string>
#include <vector>

#include "program_calls_fixture.h"
#include "vcl/Clipbrd.h"

using namespace EditingTest;
using namespace ProgramCalls;

// Records 1-3 of a column merged (one column wide, or two) and record 1
// hidden by the program: the user's edit on the block stands on record 2's
// cell, its first shown one. The program shows record 1 inside an update
// lock; the editor stays on record 2's cell, and whatever ends the edit
// then (Esc, a refusal by Enter or by a click, an arrow, an untouched
// editor left by an arrow, a value refused before the call and typed again
// after it, Enter, Tab, a click) writes record 2's cell, or nothing.
TEST(GridEditProgramBlocks, AnEditOnABlockWhoseHiddenFirstRowsTheProgramShowsEndsInItsOwnCell) {
  struct Block {
    Integer col, width;
  } blocks[] = {{0, 1}, {1, 2}, {3, 1}};
  enum TEnd { eEsc, eRefusedEnter, eRefusedClick, eArrow, eUntouchedArrow, eRefusedBefore, eEnter, eTab, eClick };
  const char* const names[] = {"Esc",   "refused by Enter", "refused by a click", "an arrow", "untouched, an arrow",
                               "refused before, typed again after", "Enter", "Tab", "a click"};
  for (const Block& b : blocks)
    for (TEnd end : {eEsc, eRefusedEnter, eRefusedClick, eArrow, eUntouchedArrow, eRefusedBefore, eEnter, eTab, eClick}) {
      SCOPED_TRACE(testing::Message() << "column " << b.col << " width " << b.width << ", " << names[end]);
      Desk d;
      d.grid->MergeCells(b.col, 1, b.width, 3);
      d.grid->HideRow(1);
      d.ClickOn(b.col, 2);
      const bool refused = end == eRefusedEnter || end == eRefusedClick || end == eRefusedBefore;
      const UnicodeString typed = refused ? L"v12!45" : L"v12345";
      if (end == eUntouchedArrow)
        Key(VK_F2);
      else
        Type(typed.c_str());
      if (end == eRefusedBefore) Key(VK_RETURN);
      ASSERT_TRUE(d.grid->EditMode);
      ASSERT_TRUE(FromTimer([&] {
        d.grid->BeginUpdate();
        d.grid->UnHideRow(1);
        d.grid->EndUpdate();
      }));
      ASSERT_TRUE(d.grid->EditMode);
      EXPECT_EQ(d.RowOf(2), d.grid->GetRow());
      EXPECT_EQ(b.col, d.grid->GetCol());
      UnicodeString written;
      switch (end) {
        case eEsc: Key(VK_ESCAPE); break;
        case eRefusedEnter:
          Key(VK_RETURN);
          Key(VK_ESCAPE);
          break;
        case eRefusedClick:
          d.Click(b.col, d.RowOf(5));
          Key(VK_ESCAPE);
          break;
        case eArrow:
        case eUntouchedArrow: Key(VK_DOWN); break;
        case eRefusedBefore:
          Type(L"v777");
          Key(VK_RETURN);
          written = L"v777";
          break;
        case eEnter: Key(VK_RETURN); break;
        case eTab: Key(VK_TAB); break;
        case eClick: d.Click(b.col, d.RowOf(5)); break;
      }
      if (end == eArrow || end == eEnter || end == eTab || end == eClick) written = typed;
      if (d.grid->EditMode) Key(VK_ESCAPE);
      EXPECT_FALSE(d.grid->EditMode);
      EXPECT_EQ("", d.Differences(written.empty() ? Changes{} : Changes{{{2, b.col}, written}}));
      EXPECT_EQ(written.empty() ? 0 : 1, d.undo.GetItemCount());
    }
}

// "g0" typed into record 2's group field and Tab: the editor open,
// untouched, on record 2's next field. The program merges that field of
// records 1-2 (the block's first cell is record 1's), then makes another
// cell current: FocusCell of record 4's name makes that one cell current
// and selected, and the user's typing goes there; a selection of every
// cell stays whole, and a copy of it holds every cell. Nothing goes into
// another record.
TEST(GridEditProgramBlocks, TheProgramsSelectionAfterABlockMergedOverAnOpenEditorStands) {
  struct Case {
    const char* what;
    std::function<void(Desk&)> call;
    TRect selected;      // display cells
    bool copied = false;  // the call copied the selection
  } cases[] = {
      {"FocusCell", [](Desk& d) { d.grid->FocusCell(1, d.RowOf(4)); }, TRect(1, 4, 1, 4)},
      {"every cell selected and copied",
       [](Desk& d) {
         d.grid->SetSelection(TGridRect{0, 1, kFieldCount - 1, kRecords});
         d.grid->CopySelectionToClipboard();
       },
       TRect(0, 1, kFieldCount - 1, kRecords), true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Desk d;
    d.ClickOn(2, 2);
    Type(L"g0");
    Key(VK_TAB);
    ASSERT_TRUE(d.grid->EditMode);
    ASSERT_EQ(3, d.grid->GetCol());
    Clipboard()->SetAsText(L"");
    ASSERT_TRUE(FromTimer([&] {
      d.grid->MergeCells(3, 1, 1, 2);
      k.call(d);
    }));
    const TGridRect sel = d.grid->GetSelection();
    EXPECT_EQ(k.selected, TRect(sel.Left, sel.Top, sel.Right, sel.Bottom));
    EXPECT_EQ(k.selected.Right, d.grid->GetCol());
    EXPECT_EQ(k.selected.Bottom, d.grid->GetRow());
    Changes changed{{{2, 2}, L"g0"}};
    if (k.copied) {
      UnicodeString every;
      for (Integer r = 1; r <= kRecords; ++r) {
        for (Integer c = 0; c < kFieldCount; ++c) every += (c ? L"\t" : L"") + (r == 2 && c == 2 ? L"g0" : Text(c, r));
        every += L"\r\n";
      }
      EXPECT_EQ(every, Clipboard()->GetAsText());
      EXPECT_EQ((std::vector<Validated>{{L"g0", L"y2"}}), d.seen);
    } else {
      Type(L"abAd");
      Key(VK_RETURN);
      EXPECT_FALSE(d.grid->EditMode);
      EXPECT_EQ((std::vector<Validated>{{L"g0", L"y2"}, {L"abAd", L"y4"}}), d.seen);
      changed[{4, 1}] = L"abAd";
    }
    EXPECT_EQ("", d.Differences(changed));
  }
}
