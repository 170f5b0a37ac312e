// The keys of the grid's date editors as a user presses them: the
// platform's picker opens with none of its fields chosen and changes
// nothing on Up, Down or a digit until one is; Right chooses the first
// field, then the arrows step and move, digits type into the field, Enter
// and Tab take the date and Esc gives the cell its text back.
#include <vector>

#include "common/PinnedSettings.h"
#include "editors/GridEditorsEx.h"
#include "test_editing_util.h"

using namespace EditingTest;

TEST(DatePickerKeys, AFieldIsChosenBeforeAKeyChangesIt) {
  PinnedFormatSettings pin{GermanSettings()};
  FormatSettings.ShortDateFormat = L"yyyy-MM-dd";
  FormatSettings.DateSeparator = L'-';
  const struct {
    const char* keys;
    std::vector<Word> before;
    const wchar_t* typed;
    Word end;
    const wchar_t* stored;
  } cases[] = {
      {"F2 Up Enter", {VK_F2, VK_UP}, L"", VK_RETURN, L"2024-03-15"},
      {"F2 Left Up Enter", {VK_F2, VK_LEFT, VK_UP}, L"", VK_RETURN, L"2024-03-15"},
      {"F2 7 Enter", {VK_F2}, L"7", VK_RETURN, L"2024-03-15"},
      {"F2 Right Up Enter", {VK_F2, VK_RIGHT, VK_UP}, L"", VK_RETURN, L"2025-03-15"},
      {"F2 Right Right Up Enter", {VK_F2, VK_RIGHT, VK_RIGHT, VK_UP}, L"", VK_RETURN, L"2024-04-15"},
      {"F2 Right Right Right Down Enter", {VK_F2, VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_DOWN}, L"", VK_RETURN,
       L"2024-03-14"},
      {"F2 Right Right 07 Enter", {VK_F2, VK_RIGHT, VK_RIGHT}, L"07", VK_RETURN, L"2024-07-15"},
      {"Enter Right Up Tab", {VK_RETURN, VK_RIGHT, VK_UP}, L"", VK_TAB, L"2025-03-15"},
      {"F2 Right Up Esc", {VK_F2, VK_RIGHT, VK_UP}, L"", VK_ESCAPE, L"2024-03-15"},
  };
  for (const TEditorType kind : {edDateEdit, edDateEditUpDown})
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << c.keys << (kind == edDateEdit ? "" : ", up-down picker"));
      GridTest::ShownGrid g(2, 4);
      g.grid->SetFixedCols(0);
      g.grid->SetDefaultColWidth(140);
      g.grid->SetOptions(g.grid->GetOptions() + TGridOptions{goEditing});
      g.grid->OnGetEditorType = [kind](TObject*, Integer ACol, Integer, TEditorType& AEditor) {
        if (ACol == 0) AEditor = kind;
      };
      g.grid->OnGetEditorProp = [&g](TObject*, Integer, Integer, TEditLink*) {
        g.grid->EditDate()->SetFormat(L"yyyy-MM-dd");
      };
      for (Integer r = 1; r < 4; ++r) g.grid->SetCells(0, r, L"2024-03-15");
      g.grid->FocusCell(0, 2);
      g.grid->SetFocus();
      Pump();
      for (Word k : c.before) Key(k);
      ASSERT_TRUE(g.grid->EditMode);
      Type(c.typed);
      Key(c.end);
      EXPECT_FALSE(g.grid->EditMode);
      EXPECT_EQ(c.stored, g.grid->GetCells(0, 2));
      EXPECT_EQ(L"2024-03-15", g.grid->GetCells(0, 1));
      EXPECT_EQ(L"2024-03-15", g.grid->GetCells(0, 3));
    }
}
