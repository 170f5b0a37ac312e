// Cell validation: the application's handler accepting, correcting and
// refusing typed values, the checker, undo registration, modified marks, the
// refusal balloon, and a handler that raises.
#include <stdexcept>
#include <vector>

#include "grid/model/CellChecker.h"
#include "grid/model/UndoRedo.h"
#include "test_editing_util.h"

using namespace EditingTest;

namespace {
// Sends typed text through cell validation and checks who is asked, what the cell and the editor
// hold afterwards, and which marks remain. The answers here steer a fixture whose handler records
// the text offered to it and then accepts or refuses, with or without replacing the text. The
// tests work on cell (1, 1), which starts as c11. Two of them call the validation directly and
// must first prepare it with InitValidate and the editing flag; the others go through the
// keyboard.
enum TAnswer { aAccept, aRefuse, aCorrectAndRefuse, aCorrectAndAccept };

// The handler reads answer at each call, so a test can change the reply while the editor is still
// open.
struct ValidatingGrid : EditGrid {
  TAnswer answer = aAccept;
  std::vector<UnicodeString> seen;
  ValidatingGrid() {
    // The handler captures this, so the fixture has to stay where it was built; a copy would still
    // answer from the old object.
    grid->OnCellValidate = [this](TObject*, Integer, Integer, UnicodeString& v, bool& valid) {
      // Recorded before v may be replaced, so seen holds what the grid offered and not the
      // correction.
      seen.push_back(v);
      // Accepting leaves valid untouched and so relies on it arriving as true.
      if (answer == aRefuse || answer == aCorrectAndRefuse) valid = false;
      if (answer == aCorrectAndRefuse || answer == aCorrectAndAccept) v = L"fixed";
    };
  }
};
}  // namespace

TEST(GridValidation, TheHandlersAnswerDecidesCellAndEditor) {
  // A refused Enter leaves the editor open on its cell with the text the
  // cell holds again (the old or the corrected one); Esc then gives the cell
  // back the text editing began with.
  const struct {
    TAnswer answer;
    const wchar_t* shown;
    bool editorOpen;
    const wchar_t* afterEsc;
  } cases[] = {
      {aAccept, L"typed", false, L"typed"},
      {aCorrectAndAccept, L"fixed", false, L"fixed"},
      {aRefuse, L"c11", true, L"c11"},
      {aCorrectAndRefuse, L"fixed", true, L"c11"},
  };
  for (bool advance : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << "answer " << c.answer << " advance " << advance);
      ValidatingGrid g;
      g.answer = c.answer;
      g.grid->GetNavigation()->AdvanceOnEnter = advance;
      g.grid->GetNavigation()->AdvanceDirection = adTopBottom;
      // An editor opened automatically on the next cell would make an accepted value look like a
      // refused one, since the test tells them apart by whether an editor is open.
      g.grid->GetNavigation()->AdvanceAutoEdit = false;
      Type(L"typed");
      Key(VK_RETURN);
      // Exactly one entry: a single Enter asks the handler once, even when it refuses.
      EXPECT_EQ(std::vector<UnicodeString>{L"typed"}, g.seen);
      EXPECT_EQ(c.editorOpen, g.EditorOpen());
      // This groups as (advance && !editorOpen) ? 2 : 1, so only an accepted value with advancing
      // on moves from row 1 to row 2.
      EXPECT_EQ(advance && !c.editorOpen ? 2 : 1, g.Cur().Y);
      if (c.editorOpen) {
        EXPECT_EQ(c.shown, g.EditorText());
        EXPECT_EQ(g.Editor()->GetHandle(), GetFocus());
        Key(VK_ESCAPE);
        EXPECT_FALSE(g.EditorOpen());
        EXPECT_EQ(c.afterEsc, g.grid->GetCells(1, 1));
      } else {
        EXPECT_EQ(c.shown, g.grid->GetCells(1, 1));
      }
    }
  }
}

TEST(GridValidation, ARefusedValueCanBeCorrectedAndThenPasses) {
  ValidatingGrid g;
  g.answer = aRefuse;
  Type(L"bad");
  Key(VK_RETURN);
  ASSERT_TRUE(g.EditorOpen());
  g.answer = aAccept;
  // The refusal has put c11 back into the editor, so three Backspaces clear its three characters
  // before the new text is typed.
  Key(VK_BACK);
  Key(VK_BACK);
  Key(VK_BACK);
  Type(L"good");
  Key(VK_RETURN);
  EXPECT_EQ(L"good", g.grid->GetCells(1, 1));
  EXPECT_FALSE(g.EditorOpen());
}

TEST(GridValidation, TabAndArrowsValidateBeforeLeaving) {
  for (Word k : {Word(VK_TAB), Word(VK_DOWN)}) {
    SCOPED_TRACE(k);
    ValidatingGrid g;
    // Without goTabs the Tab key would move to another control instead of another cell.
    g.grid->SetOptions(g.grid->GetOptions() + TGridOptions{goTabs});
    g.answer = aRefuse;
    Type(L"no");
    Key(k);
    EXPECT_EQ(TPoint(1, 1), g.Cur()) << "a refused value keeps the cell";
    EXPECT_TRUE(g.EditorOpen());
    // Unlike a refused Enter, a refused Tab or arrow keeps the typed text in the editor, so
    // pressing the same key again offers the same value.
    EXPECT_EQ(L"no", g.EditorText());
    g.answer = aAccept;
    Key(k);
    // Tab and Down lead to different cells, so the test only asks that the first one was left.
    EXPECT_NE(TPoint(1, 1), g.Cur());
    EXPECT_EQ(L"no", g.grid->GetCells(1, 1));
  }
}

TEST(GridValidation, AnUnchangedValueAsksNobodyUnlessAlwaysValidate) {
  for (bool always : {false, true}) {
    ValidatingGrid g;
    g.grid->AlwaysValidate = always;
    int changed = 0;
    g.grid->OnCellsChanged = [&](TObject*, TRect&) { ++changed; };
    // F2 opens the editor on the cell's own text and Enter commits it untouched.
    Key(VK_F2);
    Key(VK_RETURN);
    EXPECT_EQ(always ? 1u : 0u, g.seen.size()) << always;
    EXPECT_EQ(0, changed) << "nothing changed";
    EXPECT_FALSE(g.grid->FGridModified);
  }
}

TEST(GridValidation, AcceptedChangesAreRegisteredForUndoAndMarked) {
  ValidatingGrid g;
  std::unique_ptr<TZevIrorUndoRedo> undo(new TZevIrorUndoRedo(nullptr));
  g.grid->SetUndoRedo(undo.get());
  g.answer = aCorrectAndAccept;
  Type(L"x");
  Key(VK_RETURN);
  // Typing and the handler's correction make one undo step: Undo goes from fixed straight back to
  // c11 and never to x.
  ASSERT_EQ(1, undo->GetItemCount());
  EXPECT_EQ(L"fixed", g.grid->GetCells(1, 1));
  EXPECT_TRUE(g.grid->FGridModified);
  EXPECT_TRUE(g.grid->GetRowModified(1));
  undo->Undo();
  EXPECT_EQ(L"c11", g.grid->GetCells(1, 1));
  // undo is declared after g and is destroyed first, so the grid has to let go of it here.
  g.grid->SetUndoRedo(nullptr);
}

TEST(GridValidation, ARefusalThatPutsTheOldTextBackMarksNothing) {
  ValidatingGrid g;
  g.answer = aRefuse;
  Type(L"x");
  Key(VK_RETURN);
  EXPECT_FALSE(g.grid->FGridModified);
  EXPECT_FALSE(g.grid->GetRowModified(1));
}

TEST(GridValidation, TheRefusalBalloonNeedsATitleOrText) {
  for (bool withText : {false, true}) {
    ValidatingGrid g;
    g.answer = aRefuse;
    if (withText) {
      g.grid->InvalidEntryTitle = L"Input error";
      g.grid->InvalidEntryText = L"Value out of range";
    }
    Type(L"x");
    Key(VK_RETURN);
    // The value is refused in both passes; only the balloon depends on the title and text.
    ASSERT_TRUE(g.EditorOpen());
    EXPECT_EQ(withText, g.grid->FInvalidTipShown) << withText;
  }
}

TEST(GridValidation, AHandlerThatRaisesDoesNotSwitchValidationOff) {
  for (bool wide : {false, true}) {
    SCOPED_TRACE(wide);
    EditGrid g;
    int calls = 0;
    // Both events share this body because only the type of their text parameter differs.
    auto handler = [&](bool& valid) {
      if (++calls == 1) throw std::runtime_error("handler failed");
      valid = false;
    };
    if (wide)
      g.grid->OnCellValidateWide = [&](TObject*, Integer, Integer, WideString&, bool& v) { handler(v); };
    else
      g.grid->OnCellValidate = [&](TObject*, Integer, Integer, UnicodeString&, bool& v) { handler(v); };
    g.grid->InitValidate(1, 1);
    // No editor is open here, so the state an edit would have set up is made by hand.
    g.grid->FEditing = true;
    auto validate = [&](const UnicodeString& s) {
      return wide ? g.grid->ValidateCellWide(s) : g.grid->ValidateCell(s);
    };
    EXPECT_THROW(validate(L"first"), std::runtime_error);
    // The flag has to come down on the exception path as well; the second call below shows that
    // the handler is still reached.
    EXPECT_FALSE(g.grid->FValidating);
    // Set again so that the second call starts from the same state as the first, whatever the
    // exception left behind.
    g.grid->FEditing = true;
    EXPECT_FALSE(validate(L"second")) << "the handler is asked again and refuses";
    EXPECT_EQ(2, calls);
  }
}

TEST(GridValidation, TheCheckerCorrectsBeforeAndMarksAroundTheHandler) {
  class TUpperChecker : public TZorOdudazEvivCheck {
   public:
    using TZorOdudazEvivCheck::TZorOdudazEvivCheck;
    UnicodeString Correct(Integer, Integer, const UnicodeString& s) override { return UpperCase(s); }
    UnicodeString MarkError(Integer, Integer, const UnicodeString& s) override {
      // The text goes back unmarked, so the checks on seen and on the cell show the correction
      // alone.
      ++marks;
      return s;
    }
    int marks = 0;
  };
  ValidatingGrid g;
  TUpperChecker checker(nullptr);
  checker.AutoCorrect = true;
  checker.AutoMarkError = true;
  g.grid->SetCellChecker(&checker);
  Type(L"abc");
  Key(VK_RETURN);
  EXPECT_EQ(std::vector<UnicodeString>{L"ABC"}, g.seen) << "the handler sees the corrected text";
  EXPECT_EQ(L"ABC", g.grid->GetCells(1, 1));
  // A single Enter asks for marking twice.
  EXPECT_EQ(2, checker.marks);
  // The checker is destroyed before g, so the grid must not keep a pointer to it.
  g.grid->SetCellChecker(nullptr);
}

TEST(GridValidation, AnUnchangedValueLeavesTheDoubleClickSettingAlone) {
  EditGrid g;
  TMouseActions* ma = g.grid->GetMouseActions();
  ma->SetEditOnDblClickOnly(true);
  auto validate = [&](const UnicodeString& v) {
    g.grid->InitValidate(1, 1);
    g.grid->FEditing = true;
    return g.grid->ValidateCell(v);
  };
  EXPECT_TRUE(validate(L"c11"));
  EXPECT_TRUE(ma->GetEditOnDblClickOnly()) << "nothing was saved to put back";
  g.grid->OnCellValidate = [](TObject*, Integer, Integer, UnicodeString&, bool& ok) { ok = false; };
  EXPECT_FALSE(validate(L"other"));
  EXPECT_FALSE(ma->GetEditOnDblClickOnly()) << "off while the refused value is corrected";
  // The handler still refuses everything it is asked about. This passes because the refusal put
  // the cell's text back, and offering that same text counts as unchanged and asks nobody.
  EXPECT_TRUE(validate(g.grid->GetCells(1, 1)));
  EXPECT_TRUE(ma->GetEditOnDblClickOnly()) << "back once the value stands";
}
