// The column layout: the column-state string, and column widths and
// positions in the registry or an INI file (widths saved and loaded by the
// grid itself when ColumnSize.Save is set).
#include <memory>

#include "common/HangGuard.h"
#include "common/TestUtil.h"
#include "grid/model/GridIOSettings.h"
#include "grid/model/GridLists.h"
#include "grid/model/ZevIror.h"
#include "grid_test_util.h"
#include "vcl/Forms.h"
#include "vcl/IniFiles.h"
#include "vcl/Registry.h"

namespace {

// A grid whose row 0 names each column by its number ("0", "1", ...).
std::unique_ptr<TZorOdudazEviv> LabelledGrid(Integer Cols, TComponent* Owner = nullptr) {
  auto g = std::make_unique<TZorOdudazEviv>(Owner);
  g->SetColCount(Cols);
  g->SetFixedCols(0);
  for (Integer c = 0; c < Cols; ++c) g->SetCells(c, 0, IntToStr(c));
  return g;
}

// The labels of the displayed columns, joined: "201" for columns 2, 0, 1.
UnicodeString Shown(TZorOdudazEviv& g) {
  UnicodeString s;
  for (Integer c = 0; c < g.GetColCount(); ++c) s += g.GetCells(g.RemapCol(c), 0);
  return s;
}

std::vector<Integer> Widths(TZorOdudazEviv& g) {
  std::vector<Integer> w;
  for (Integer i = 0; i < g.GetColCount(); ++i) w.push_back(g.GetColWidths(i));
  return w;
}

std::vector<Integer> Order(TZorOdudazEviv& g) {
  std::vector<Integer> o;
  for (Integer i = 0; i < g.FColumnOrder->GetCount(); ++i) o.push_back(g.FColumnOrder->GetInteger(i));
  return o;
}


bool RegistryKeyExists(const UnicodeString& Path) {
  TRegistry reg;
  reg.SetRootKey(HKEY_CURRENT_USER);
  return reg.KeyExists(Path);
}

// One store of each kind: an INI file in a fresh folder, or a scratch key of
// the current user's registry that is removed again.
class ColumnStore : public ::testing::TestWithParam<TColumnSizeLocation> {
 protected:
  void SetUp() override {
    if (GetParam() == clIniFile) {
      key = TestUtil::TempDir() + L"columns.ini";
    } else {
      key = L"Software\\PTTests\\GridPersist" + IntToStr(Integer(GetCurrentProcessId())) + L"_" +
            IntToStr(Integer(GetTickCount()));
    }
  }
  void TearDown() override {
    if (GetParam() == clRegistry) {
      TRegistry reg;
      reg.SetRootKey(HKEY_CURRENT_USER);
      reg.DeleteKey(L"\\" + key);
    }
  }
  TZorOdudazEviv* Configure(TZorOdudazEviv* g) {
    g->GetColumnSize()->Location = GetParam();
    g->GetColumnSize()->Key = key;
    g->GetColumnSize()->Section = L"Layout";
    return g;
  }
  std::unique_ptr<TZorOdudazEviv> NewGrid() { return std::unique_ptr<TZorOdudazEviv>(Configure(new TZorOdudazEviv(nullptr))); }
  std::unique_ptr<TZorOdudazEviv> Labelled(Integer Cols) {
    return std::unique_ptr<TZorOdudazEviv>(Configure(LabelledGrid(Cols).release()));
  }
  std::unique_ptr<TCustomIniFile> OpenStore() {
    if (GetParam() == clIniFile) return std::make_unique<TMemIniFile>(key);
    return std::make_unique<TRegistryIniFile>(key);
  }
  bool StoreExists() { return GetParam() == clIniFile ? FileExists(key) : RegistryKeyExists(key); }

  UnicodeString key;
};

}  // namespace

TEST_P(ColumnStore, SizesSurviveSaveChangeLoad) {
  auto g = NewGrid();
  const std::vector<Integer> saved = {30, 75, 0, 120, 64};
  for (Integer i = 0; i < 5; ++i) g->SetColWidths(i, saved[size_t(i)]);
  g->SaveColSizes();
  auto store = OpenStore();
  EXPECT_EQ(75, store->ReadInteger(L"Layout", L"Col1", -1));
  EXPECT_EQ(-1, store->ReadInteger(L"Layout", L"Col5", -1));

  for (Integer i = 0; i < 5; ++i) g->SetColWidths(i, 50);
  g->LoadColSizes();
  EXPECT_EQ(saved, Widths(*g));

  // A grid with more columns keeps the widths the store has none for.
  auto wider = NewGrid();
  wider->SetColCount(7);
  wider->SetColWidths(6, 99);
  wider->LoadColSizes();
  EXPECT_EQ(120, wider->GetColWidths(3));
  EXPECT_EQ(99, wider->GetColWidths(6));
}

TEST_P(ColumnStore, LoadingFromAMissingStoreChangesAndCreatesNothing) {
  auto g = NewGrid();
  g->SetColWidths(1, 33);
  const std::vector<Integer> before = Widths(*g);
  g->LoadColSizes();
  g->LoadColPositions();
  EXPECT_EQ(before, Widths(*g));
  EXPECT_FALSE(StoreExists());
}

TEST_P(ColumnStore, NothingHappensWithoutKeyOrSection) {
  auto g = NewGrid();
  g->GetColumnSize()->Section = L"";
  g->SaveColSizes();
  EXPECT_FALSE(StoreExists());
  g->GetColumnSize()->Section = L"Layout";
  g->GetColumnSize()->Key = L"";
  g->SaveColSizes();
  g->GetColumnSize()->Key = key;
  EXPECT_FALSE(StoreExists());
}

TEST_P(ColumnStore, TheGridSavesWhenDestroyedAndLoadsOnLoadedAndWindowCreation) {
  {
    auto g = NewGrid();
    g->GetColumnSize()->Save = true;
    g->SetColWidths(2, 91);
  }
  ASSERT_TRUE(StoreExists());

  auto loaded = NewGrid();
  loaded->GetColumnSize()->Save = true;
  loaded->Loaded();
  EXPECT_EQ(91, loaded->GetColWidths(2));
  loaded->GetColumnSize()->Save = false;

  auto* form = new TForm(nullptr);
  auto* shown = Configure(new TZorOdudazEviv(form));
  shown->GetColumnSize()->Save = true;
  shown->SetParent(form);
  shown->HandleNeeded();
  EXPECT_EQ(91, shown->GetColWidths(2));
  shown->GetColumnSize()->Save = false;
  delete form;
}

TEST_P(ColumnStore, PositionsSurviveSaveAndLoad) {
  auto g = Labelled(4);
  g->SaveColPositions();  // no order recorded yet
  EXPECT_FALSE(StoreExists());
  g->MoveColumn(0, 1);
  ASSERT_EQ(L"1023", Shown(*g));
  g->SaveColPositions();
  EXPECT_EQ(1, OpenStore()->ReadInteger(L"Layout", L"Pos0", -1));

  auto h = Labelled(4);
  h->HideColumn(2);
  h->LoadColPositions();
  EXPECT_EQ(L"103", Shown(*h));  // swapped, and column 2 hidden as before
  EXPECT_TRUE(h->IsHiddenColumn(2));
  EXPECT_EQ(1, h->NumHiddenColumns());
  EXPECT_EQ(Order(*g), Order(*h));
  h->ResetColumnOrder();
  EXPECT_EQ(L"0123", Shown(*h));

  // A grid with a layout of its own gets the saved one, not the two combined.
  auto moved = Labelled(4);
  moved->MoveColumn(3, 0);
  moved->LoadColPositions();
  EXPECT_EQ(L"1023", Shown(*moved));
}

TEST_P(ColumnStore, PositionsThatAreNoOrderOfTheColumnsAreIgnored) {
  const std::vector<std::vector<Integer>> stores = {
      {1, 1, 0},  // a column twice
      {1, 0},     // fewer positions than columns
      {3, 0, 1},  // a column the grid does not have
      {},         // no Pos0
  };
  for (const auto& positions : stores) {
    {
      auto store = OpenStore();
      store->EraseSection(L"Layout");
      store->WriteInteger(L"Layout", L"Col0", 12);
      for (size_t i = 0; i < positions.size(); ++i)
        store->WriteInteger(L"Layout", L"Pos" + IntToStr(Integer(i)), positions[i]);
      store->UpdateFile();
    }
    auto g = Labelled(3);
    g->MoveColumn(2, 1);
    g->HideColumn(0);
    g->LoadColPositions();
    EXPECT_EQ(L"21", Shown(*g));
    EXPECT_EQ((std::vector<Integer>{0, 2, 1}), Order(*g));
  }
}

INSTANTIATE_TEST_SUITE_P(Stores, ColumnStore, ::testing::Values(clIniFile, clRegistry),
                         [](const auto& info) { return info.param == clIniFile ? "IniFile" : "Registry"; });

TEST(ColumnSizesIniFile, LoadingDoesNotRewriteTheFile) {
  const UnicodeString file = TestUtil::TempDir() + L"cols.ini";
  const std::string text = "; widths\r\n[Layout]\r\nCol1 = 80\r\nCol2=-5\r\nCol3=abc\r\n";
  TestUtil::WriteFile(file, text);
  TZorOdudazEviv g(nullptr);
  g.GetColumnSize()->Location = clIniFile;
  g.GetColumnSize()->Key = file;
  g.GetColumnSize()->Section = L"Layout";
  g.SetColWidths(2, 22);
  g.SetColWidths(3, 44);
  g.LoadColSizes();
  EXPECT_EQ(80, g.GetColWidths(1));
  EXPECT_EQ(22, g.GetColWidths(2));  // no width: it stays
  EXPECT_EQ(44, g.GetColWidths(3));  // not a number: the width stays
  EXPECT_EQ(text, TestUtil::ReadFile(file));
}

// ---- column-state string -------------------------------------------------------------

TEST(ColumnStates, PlainGridGivesCountWidthsOrderAndFlags) {
  auto g = LabelledGrid(3);
  g->SetDefaultColWidth(64);
  EXPECT_EQ(L"3#64,64,64#0,1,2#1,1,1", g->ColumnStatesToString());
}

TEST(ColumnStates, HiddenColumnsAndWidthsComeBack) {
  auto g = LabelledGrid(4);
  g->SetDefaultColWidth(64);
  for (Integer i = 0; i < 4; ++i) g->SetColWidths(i, 10 * (i + 1));
  g->HideColumn(1);
  const UnicodeString state = g->ColumnStatesToString();
  EXPECT_EQ(L"4#10,30,40,64#0,1,2,3#1,0,1,1", state);

  auto h = LabelledGrid(6);
  h->StringToColumnStates(state);
  EXPECT_EQ(3, h->GetColCount());
  EXPECT_EQ(1, h->NumHiddenColumns());
  EXPECT_TRUE(h->IsHiddenColumn(1));
  EXPECT_EQ(L"023", Shown(*h));
  EXPECT_EQ((std::vector<Integer>{10, 30, 40}), Widths(*h));
}

TEST(ColumnStates, AZeroWidthSuppressesTheColumn) {
  auto g = LabelledGrid(3);
  g->SetColWidths(1, 50);
  g->StringToColumnStates(L"3#20,0,30#0,1,2#1,1,1");
  EXPECT_EQ(0, g->GetColWidths(1));
  g->UnSuppressColumn(1);
  EXPECT_EQ(50, g->GetColWidths(1));
}

TEST(ColumnStates, TheOrderComesBackAndCanBeUndone) {
  auto g = LabelledGrid(3);
  g->MoveColumn(2, 0);
  ASSERT_EQ(L"201", Shown(*g));
  const UnicodeString state = g->ColumnStatesToString();
  EXPECT_EQ(L"2,0,1", state.substr(state.find(L'#', state.find(L'#') + 1) + 1, 5));

  auto h = LabelledGrid(3);
  h->MoveColumn(0, 1);  // a layout of its own first: the saved one replaces it
  h->StringToColumnStates(state);
  EXPECT_EQ(L"201", Shown(*h));
  EXPECT_EQ((std::vector<Integer>{2, 0, 1}), Order(*h));
  h->ResetColumnOrder();
  EXPECT_EQ(L"012", Shown(*h));
}

TEST(ColumnStates, ColumnsAddedAfterAMoveKeepTheirPlaces) {
  auto g = LabelledGrid(3);
  g->MoveColumn(2, 0);
  g->SetColCount(4);
  g->SetCells(3, 0, L"3");
  ASSERT_EQ(L"2013", Shown(*g));
  auto h = LabelledGrid(4);
  h->StringToColumnStates(g->ColumnStatesToString());
  EXPECT_EQ(L"2013", Shown(*h));
}

TEST(ColumnStates, MalformedStringsRaiseAndChangeNothing) {
  struct Case {
    const wchar_t* State;
    bool Conversion;  // the integer conversion error, else a list error
  } cases[] = {
      {L"x#10,20,30#0,1,2#1,1,1", true},
      {L"3#10,zz,30#0,1,2#1,1,1", true},
      {L"3#10,20,30#0,q,2#1,1,1", true},
      {L"3#10,20#0,1,2#1,1,1", false},         // too few widths
      {L"3#10,20,30#0,1,2#1,1", false},        // too few flags
      {L"3#10,20,30#0,1", false},              // no flags
      {L"3#10,20,30#0,1,1#1,1,1", false},      // a column twice
      {L"3#10,20,30#0,1,3#1,1,1", false},      // a column that is not there
      {L"3#10,-20,30#0,1,2#1,1,1", false},     // a negative width
      {L"3#10,20,30#0,1,2#1,2,1", false},      // a flag that is no flag
      {L"0###", false},                        // no columns
      {L"2000000000#1#0#1", false},            // a count the lists cannot hold
      {L"3#10,20,30#0,1,2#1,1,1#9", false},    // a fifth segment
  };
  for (const Case& c : cases) {
    auto g = LabelledGrid(4);
    g->SetColWidths(2, 77);
    g->MoveColumn(3, 0);
    g->HideColumn(1);
    const UnicodeString before = g->ColumnStatesToString();
    const UnicodeString shown = Shown(*g);
    if (c.Conversion)
      EXPECT_THROW(g->StringToColumnStates(c.State), EConvertError) << c.State;
    else
      EXPECT_THROW(g->StringToColumnStates(c.State), EListError) << c.State;
    EXPECT_EQ(before, g->ColumnStatesToString()) << c.State;
    EXPECT_EQ(shown, Shown(*g)) << c.State;
  }
}

// A state read back from a file or the registry may carry a NUL: it ends
// the list it stands in, as it ends a C string (it used to hang the reader).
TEST(ColumnStates, ANulEndsTheListItStandsIn) {
  using namespace std::string_literals;
  HangGuard guard("a column state with a NUL");
  auto g = LabelledGrid(3);
  g->StringToColumnStates(L"3#10,20,30\0#2,0,1#1,1,1\0"s);
  EXPECT_EQ((std::vector<Integer>{10, 20, 30}), Widths(*g));
  EXPECT_EQ(L"201", Shown(*g));
  const UnicodeString before = g->ColumnStatesToString();
  EXPECT_THROW(g->StringToColumnStates(L"3#10\0,20,30#0,1,2#1,1,1"s), EListError);
  EXPECT_EQ(before, g->ColumnStatesToString());
}

TEST(ColumnStates, AStringWithoutSeparatorsIsIgnored) {
  auto g = LabelledGrid(3);
  g->HideColumn(0);
  g->StringToColumnStates(L"3,64,64");
  EXPECT_EQ(1, g->NumHiddenColumns());
}

TEST(ColumnStates, AStretchedColumnStaysStretched) {
  GridTest::ShownGrid shown(3, 5);
  TZorOdudazEviv* g = shown.grid;
  g->GetColumnSize()->SetStretch(true);
  g->StringToColumnStates(L"3#40,50,60#0,1,2#1,1,1");
  EXPECT_EQ(40, g->GetColWidths(0));
  EXPECT_EQ(50, g->GetColWidths(1));
  EXPECT_GT(g->GetColWidths(2), 60);
  EXPECT_TRUE(g->GetColumnSize()->GetStretch());
}

// A save that fails while the grid is destroyed (the INI file's folder does
// not exist) never leaves the destructor: the grid goes, and a second grid
// on the same form still saves its widths. Called directly, the failure is
// reported to the caller.
TEST(ColumnSizesIniFile, ASaveFailingAtDestructionLosesNothingElse) {
  const UnicodeString good = TestUtil::TempDir() + L"good.ini";
  const UnicodeString bad = TestUtil::TempDir() + L"missing\\folder\\cols.ini";
  auto* form = new TForm(nullptr);
  auto store = [form](const UnicodeString& key) {
    auto* g = new TZorOdudazEviv(form);
    g->SetColCount(4);
    g->GetColumnSize()->Location = clIniFile;
    g->GetColumnSize()->Key = key;
    g->GetColumnSize()->Section = L"Layout";
    g->GetColumnSize()->Save = true;
    g->SetColWidths(2, 77);
    return g;
  };
  TZorOdudazEviv* failing = store(bad);
  store(good);
  EXPECT_THROW(failing->SaveColSizes(), Exception);
  delete failing;
  delete form;
  TIniFile ini(good);
  EXPECT_EQ(77, ini.ReadInteger(L"Layout", L"Col2", 0));
  EXPECT_FALSE(FileExists(bad));
}
