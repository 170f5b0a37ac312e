// Editors and cell controls under a view: whatever hides rows or columns (a
// filter, a hidden record above, a hidden column left of the edited one),
// the keys and clicks a user gives on a shown record change that record's
// cell, text and look, as they do with nothing hidden, and undo and redo give
// back all of it. Keys and clicks posted through the message loop.
#include <functional>
#include <memory>
#include <vector>

#include "common/PinnedSettings.h"
#include "dropdowns/GridDropDowns.h"
#include "grid/model/CellGraphic.h"
#include "grid/model/CellProperties.h"
#include "grid/model/GridFilter.h"
#include "grid/model/GridOptions.h"
#include "grid/model/GridSettings.h"
#include "grid/view/FilterControls.h"
#include "grid/model/UndoRedo.h"
#include "mouse_test_util.h"
#include "test_editing_util.h"

using EditingTest::Key;
using EditingTest::Type;
using GridTest::Pump;

namespace {

enum TView { vPlain, vFilter, vHiddenAbove, vHiddenColumn, vFilterAndColumn, vViewCount };
const char* const kViewNames[] = {"nothing hidden", "a filter", "a hidden record above", "a hidden column left",
                                  "a filter and a hidden column"};

constexpr Integer kRecords = 5;
constexpr Integer kTarget = 4;  // the record the user works on, shown in every view
constexpr Integer kTeam = 0, kSpare = 1, kEdited = 2;

// Five records under a header row: column 0 the team a filter reads
// (records 1 and 3 are filtered out), column 1 a spare column the
// hidden-column views hide, column 2 the one under test.
struct ViewGrid : GridTest::MouseDriver {
  PinnedFormatSettings pin{GermanSettings()};
  std::unique_ptr<TZevIrorUndoRedo> undo{new TZevIrorUndoRedo(nullptr)};
  std::vector<UnicodeString> seen;

  ViewGrid() : GridTest::MouseDriver(3, kRecords + 1) {
    grid->SetFixedRows(1);
    grid->SetFixedCols(0);
    grid->SetDefaultColWidth(140);
    grid->SetDefaultRowHeight(30);
    grid->SetOptions(grid->GetOptions() + TGridOptions{goEditing});
    grid->SetUndoRedo(undo.get());
    for (Integer r = 1; r <= kRecords; ++r) {
      grid->SetCells(kTeam, r, r == 1 || r == 3 ? L"y" : L"x");
      grid->SetCells(kSpare, r, L"s" + IntToStr(r));
    }
    grid->OnCellValidate = [this](TObject*, Integer, Integer, UnicodeString& v, bool&) { seen.push_back(v); };
    grid->OnKeyDown = [this](TObject*, Word& key, TShiftState shift) {
      if (!shift.Contains(ssCtrl) || grid->EditMode) return;
      if (key == 'Z') undo->Undo();
      if (key == 'Y') undo->Redo();
    };
  }
  ~ViewGrid() {
    if (grid->EditMode) grid->HideInplaceEdit();
    grid->SetUndoRedo(nullptr);
  }
  void Apply(TView v) {
    if (v == vFilter || v == vFilterAndColumn) {
      TFilterData* f = grid->GetFilter()->Add();
      f->Column = kTeam;
      f->Condition = L"x";
      grid->SetFilterActive(true);
    }
    if (v == vHiddenAbove) grid->HideRow(1);
    if (v == vHiddenColumn || v == vFilterAndColumn) grid->HideColumn(kSpare);
  }
  // The shown cell of a record's edited column.
  TPoint At(Integer record) { return TPoint(grid->DisplColIndex(kEdited), grid->DisplRowIndex(record)); }
  void Focus(Integer record) {
    const TPoint p = At(record);
    grid->FocusCell(p.X, p.Y);
    grid->SetFocus();
    Pump();
  }
  void Ctrl(Word vk) { GridTest::PostKeyHeldTo(GetFocus(), {VK_CONTROL}, vk); }
};

// What a record holds in the edited column: its text, its colour, its
// graphic's index (a radio group's choice) and state (a check box's).
struct Held {
  UnicodeString text;
  TColor colour;
  Integer index;
  bool state;
  bool operator==(const Held&) const = default;
};
void PrintTo(const Held& h, std::ostream* os) {
  *os << "\"" << WideToUtf8(h.text) << "\" colour " << h.colour << " index " << h.index << (h.state ? " on" : " off");
}
using Records = std::vector<Held>;

// Each record's own, hidden or shown.
Records Read(TZorOdudazEviv* g) {
  Records out;
  for (Integer r = 1; r <= kRecords; ++r) {
    const TCellProperties* cp = g->ViewCellProperties(kEdited, r);
    const auto* cg = cp ? dynamic_cast<const TCellGraphic*>(cp->FGraphicObject) : nullptr;
    out.push_back({g->GetCells(kEdited, r), cp ? cp->GetBrushColor() : clNone, cg ? cg->FCellIndex : -99,
                   cg ? cg->FCellBoolean : false});
  }
  return out;
}

std::string Show(const Records& rs) {
  std::string s;
  for (size_t k = 0; k < rs.size(); ++k)
    s += "\n  record " + std::to_string(k + 1) + ": \"" + WideToUtf8(rs[k].text) + "\" colour " +
         std::to_string(rs[k].colour) + " index " + std::to_string(rs[k].index) + (rs[k].state ? " on" : " off");
  return s;
}

// Runs Set up and Act in a fresh grid under every view: the records after
// the act, after Ctrl+Z and after Ctrl+Y (Undoable) must be those of the
// plain grid; the act must change the target record only and undo give back
// all of it.
void SameUnderEveryView(const std::function<void(ViewGrid&)>& SetUp, const std::function<void(ViewGrid&)>& Act,
                        bool Undoable = true) {
  Records plainAfter;
  for (int v = vPlain; v < vViewCount; ++v) {
    SCOPED_TRACE(kViewNames[v]);
    ViewGrid g;
    SetUp(g);
    const Records before = Read(g.grid);
    g.Apply(TView(v));
    Act(g);
    const Records after = Read(g.grid);
    if (v == vPlain) {
      plainAfter = after;
      for (Integer r = 1; r <= kRecords; ++r) {
        if (r != kTarget) ASSERT_EQ(before[size_t(r - 1)], after[size_t(r - 1)]) << "the plain grid" << Show(after);
      }
      ASSERT_NE(before[kTarget - 1], after[kTarget - 1]) << "the act changes nothing" << Show(after);
    }
    EXPECT_EQ(plainAfter, after) << "after the act:" << Show(after) << "\nwith nothing hidden:" << Show(plainAfter);
    if (!Undoable) continue;
    g.Ctrl('Z');
    EXPECT_EQ(before, Read(g.grid)) << "after Ctrl+Z:" << Show(Read(g.grid)) << "\nbefore:" << Show(before);
    g.Ctrl('Y');
    EXPECT_EQ(plainAfter, Read(g.grid)) << "after Ctrl+Y:" << Show(Read(g.grid));
  }
}

}  // namespace

// A click on a radio group's option chooses it in the record clicked.
TEST(ControlsUnderViews, ARadioGroupsClick) {
  SameUnderEveryView(
      [](ViewGrid& g) {
        const Integer chosen[] = {0, 1, 2, 1, 2};
        for (Integer r = 1; r <= kRecords; ++r) {
          TStrings* options = g.grid->CreateRadio(kEdited, r, 1, chosen[r - 1]);
          for (const wchar_t* o : {L"A", L"B", L"C"}) options->Add(o);
          g.grid->SetCells(kEdited, r, options->Get(chosen[r - 1]));
        }
      },
      [](ViewGrid& g) {
        const TPoint p = g.At(kTarget);
        g.ClickAt(p.X, p.Y, 4, 0, 0, true);  // on option A
      });
}

// The colour picker's choice: its name and its colour go into the record's
// cell.
TEST(ControlsUnderViews, TheColourPickersChoice) {
  SameUnderEveryView(
      [](ViewGrid& g) {
        const wchar_t* names[] = {L"Red", L"Red", L"Blue", L"Lime", L"Blue"};
        const TColor colours[] = {TColor(0x0000FF), TColor(0x0000FF), TColor(0xFF0000), TColor(0x00FF00),
                                  TColor(0xFF0000)};
        for (Integer r = 1; r <= kRecords; ++r) {
          g.grid->SetCells(kEdited, r, names[r - 1]);
          g.grid->SetColors(kEdited, r, colours[r - 1]);
        }
        g.grid->OnGetEditorType = [](TObject*, Integer c, Integer, TEditorType& e) {
          if (c == kEdited) e = edColorPickerDropDown;
        };
      },
      [](ViewGrid& g) {
        g.Focus(kTarget);
        Key(VK_F2);
        Key(VK_F4);
        // The arrows are the popup's only once it shows.
        ASSERT_TRUE(ControlsTest::PumpUntil([&] { return g.grid->EditColorPicker()->GetDroppedDown(); }));
        for (Word k : {Word(VK_DOWN), Word(VK_RIGHT), Word(VK_RETURN)}) Key(k);
        if (g.grid->EditMode) Key(VK_RETURN);
      });
}

// The cell controls a click changes: a data check box, the check and edit
// fields of a cell's form controls, rating stars.
TEST(ControlsUnderViews, CellControlsClicked) {
  auto cell = [](ViewGrid& g, const std::function<UnicodeString(Integer)>& text) {
    for (Integer r = 1; r <= kRecords; ++r) g.grid->SetCells(kEdited, r, text(r));
  };
  auto clickAt = [](ViewGrid& g, Integer dx) {
    const TRect r = g.grid->CellRect(g.At(kTarget).X, g.At(kTarget).Y);
    g.ClickPt(r.Left + dx, r.Top + 10);
  };
  const struct {
    const char* name;
    std::function<void(ViewGrid&)> setUp, act;
  } cases[] = {
      {"a data check box",
       [&](ViewGrid& g) {
         cell(g, [](Integer r) { return r % 2 ? L"Y" : L"N"; });
         g.grid->AddCheckBoxColumn(kEdited, false, true);
       },
       [&](ViewGrid& g) { g.Click(g.At(kTarget).X, g.At(kTarget).Y); }},
      {"a check box",
       [&](ViewGrid& g) {
         for (Integer r = 1; r <= kRecords; ++r) g.grid->AddCheckBox(kEdited, r, r % 2 != 0, false);
       },
       [&](ViewGrid& g) { g.Click(g.At(kTarget).X, g.At(kTarget).Y); }},
      {"a form's check field",
       [&](ViewGrid& g) {
         cell(g, [](Integer r) {
           return L"<CONTROL TYPE=\"CHECK\" ID=\"c\" VALUE=\"" + UnicodeString(r % 2 ? L"TRUE" : L"FALSE") +
                  L"\" WIDTH=\"20\">" + IntToStr(r);
         });
       },
       [&](ViewGrid& g) { clickAt(g, 8); }},
      {"a form's edit field",
       [&](ViewGrid& g) {
         cell(g, [](Integer r) { return L"<CONTROL TYPE=\"EDIT\" ID=\"e\" VALUE=\"v" + IntToStr(r) + L"\" WIDTH=\"80\">"; });
       },
       [&](ViewGrid& g) {
         clickAt(g, 20);
         Type(L"q");
         g.Click(g.grid->DisplColIndex(kTeam), g.grid->DisplRowIndex(5));
       }},
      {"rating stars",
       [&](ViewGrid& g) {
         for (Integer r = 1; r <= kRecords; ++r) {
           g.grid->SetCells(kEdited, r, IntToStr(r % 3));
           g.grid->AddRating(kEdited, g.grid->DisplRowIndex(r), 5, clYellow, clGray);
         }
       },
       [&](ViewGrid& g) { clickAt(g, 9 * 7 + 4); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SameUnderEveryView(c.setUp, c.act);
  }
}

// A radio group's event names the group's cell alike whether an option is
// clicked or Space moves the choice: the real column, the shown row.
TEST(ControlsUnderViews, ARadioGroupsEventNamesItsCellByMouseAndByKey) {
  for (int v = vPlain; v < vViewCount; ++v) {
    SCOPED_TRACE(kViewNames[v]);
    ViewGrid g;
    for (Integer r = 1; r <= kRecords; ++r) {
      TStrings* options = g.grid->CreateRadio(kEdited, r, 1, 1);
      for (const wchar_t* o : {L"A", L"B", L"C"}) options->Add(o);
      g.grid->SetCells(kEdited, r, L"B");
    }
    std::vector<std::pair<Integer, Integer>> named;
    g.grid->OnRadioClick = [&named](TObject*, Integer c, Integer r, Integer) { named.emplace_back(c, r); };
    g.Apply(TView(v));
    const TPoint p = g.At(kTarget);
    g.ClickAt(p.X, p.Y, 4, 0, 0, true);  // on option A
    ASSERT_EQ(L"A", g.grid->GetCells(kEdited, kTarget));
    Key(VK_SPACE);
    ASSERT_NE(L"A", g.grid->GetCells(kEdited, kTarget)) << "Space moved no choice";
    const std::pair<Integer, Integer> cell(kEdited, p.Y);
    EXPECT_EQ((std::vector<std::pair<Integer, Integer>>{cell, cell}), named);
  }
}

// A click into a form's edit field asks OnCanEditCell about the field's own
// cell (the real column, the shown row), every time it asks: a handler that
// lets the column be edited lets the field take the typing.
TEST(ControlsUnderViews, AFormsFieldAsksWhetherItsOwnCellIsEditable) {
  for (int v = vPlain; v < vViewCount; ++v) {
    SCOPED_TRACE(kViewNames[v]);
    ViewGrid g;
    for (Integer r = 1; r <= kRecords; ++r)
      g.grid->SetCells(kEdited, r, L"<CONTROL TYPE=\"EDIT\" ID=\"e\" VALUE=\"v" + IntToStr(r) + L"\" WIDTH=\"80\">");
    std::vector<std::pair<Integer, Integer>> asked;
    g.grid->OnCanEditCell = [&asked](TObject*, Integer r, Integer c, bool& can) {
      asked.emplace_back(c, r);
      can = c == kEdited;
    };
    g.Apply(TView(v));
    const TPoint p = g.At(kTarget);
    asked.clear();
    const TRect rc = g.grid->CellRect(p.X, p.Y);
    g.ClickPt(rc.Left + 20, rc.Top + 10);
    ASSERT_FALSE(asked.empty());
    for (const auto& a : asked) EXPECT_EQ((std::pair<Integer, Integer>(kEdited, p.Y)), a);
    Type(L"q");
    g.Click(g.grid->DisplColIndex(kTeam), g.grid->DisplRowIndex(5));
    EXPECT_NE(std::wstring::npos, g.grid->GetCells(kEdited, kTarget).find(L"q")) << g.grid->GetCells(kEdited, kTarget);
  }
}

// A click on a radio button of a column's group chooses the record clicked,
// and no other record of the group keeps its choice, hidden or shown: the
// first record, or the last one hidden below the record clicked (past the
// count of the rows shown).
TEST(ControlsUnderViews, ARadioButtonOfAColumnsGroup) {
  for (TView v : {vPlain, vFilter, vHiddenAbove, vFilterAndColumn})
    for (const Integer chosen : {1, kRecords}) {
      SCOPED_TRACE(std::string(kViewNames[v]) + ", chosen before: record " + std::to_string(chosen));
      ViewGrid g;
      for (Integer r = 1; r <= kRecords; ++r) g.grid->AddRadioButton(kEdited, r, r == chosen);
      g.Apply(v);
      if (chosen == kRecords) g.grid->HideRow(kRecords);
      g.Click(g.At(kTarget).X, g.At(kTarget).Y);
      for (Integer r = 1; r <= kRecords; ++r) EXPECT_EQ(r == kTarget, Read(g.grid)[size_t(r - 1)].state) << r;
    }
}

// The ellipsis button an edit-button cell always shows: the handler gets the
// text and the real column of the record clicked, and its answer goes into
// that record as the edit the click opened ends; without editing, the click
// opens no editor and the handler's answer goes straight in.
TEST(ControlsUnderViews, TheEllipsisButtonAlwaysShown) {
  for (const bool editing : {true, false}) {
    SCOPED_TRACE(editing ? "editing" : "not editing");
    SameUnderEveryView(
        [editing](ViewGrid& g) {
          if (!editing) g.grid->SetOptions(g.grid->GetOptions() - TGridOptions{goEditing});
          for (Integer r = 1; r <= kRecords; ++r) g.grid->SetCells(kEdited, r, L"e" + IntToStr(r));
          g.grid->GetControlLook()->SetDropDownAlwaysVisible(true);
          g.grid->OnGetEditorType = [](TObject*, Integer c, Integer, TEditorType& e) {
            if (c == kEdited) e = edEditBtn;
          };
          g.grid->OnEllipsClick = [](TObject*, Integer c, Integer, UnicodeString& s) { s = s + L"+" + IntToStr(c); };
        },
        [](ViewGrid& g) {
          const TRect r = g.grid->CellRect(g.At(kTarget).X, g.At(kTarget).Y);
          g.ClickPt(r.Right - 2 - g.grid->GetControlLook()->GetDropDownButtonWidth() / 2, (r.Top + r.Bottom) / 2);
          g.Click(g.grid->DisplColIndex(kTeam), g.grid->DisplRowIndex(5));
        },
        editing);  // undo is checked with the editor only: the straight write bypasses the undo list
  }
}

// The editor of a fixed column opens on the text of the record in its row
// and writes into that record.
TEST(ControlsUnderViews, TheFixedColumnsEditor) {
  for (TView v : {vPlain, vFilter, vHiddenAbove}) {
    SCOPED_TRACE(kViewNames[v]);
    ViewGrid g;
    for (Integer r = 1; r <= kRecords; ++r) g.grid->SetCells(kSpare, r, L"s" + IntToStr(r));
    g.grid->SetFixedCols(2);
    g.grid->GetMouseActions()->FixedColsEdit = fceDblClick;
    g.Apply(v);
    g.DblClick(kSpare, g.grid->DisplRowIndex(kTarget));
    ASSERT_TRUE(g.grid->EditTrans->GetVisible());
    EXPECT_EQ(L"s4", g.grid->EditTrans->GetText());
    Type(L"x");
    const UnicodeString typed = g.grid->EditTrans->GetText();
    g.Click(kEdited, g.grid->DisplRowIndex(5));
    for (Integer r = 1; r <= kRecords; ++r)
      EXPECT_EQ(r == kTarget ? typed : L"s" + IntToStr(r), g.grid->GetCells(kSpare, r)) << r;
  }
}
