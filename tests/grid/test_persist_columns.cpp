// Column widths in the registry or an INI file, saved and loaded by the grid
// itself when ColumnSize.Save is set.
#include <memory>

#include "common/TestUtil.h"
#include "grid/model/GridIOSettings.h"
#include "grid/model/GridLists.h"
#include "grid/model/ZevIror.h"
#include "vcl/Forms.h"
#include "vcl/IniFiles.h"
#include "vcl/Registry.h"

namespace {

std::vector<Integer> Widths(TZorOdudazEviv& g) {
  std::vector<Integer> w;
  for (Integer i = 0; i < g.GetColCount(); ++i) w.push_back(g.GetColWidths(i));
  return w;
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
  bool StoreExists() { return GetParam() == clIniFile ? FileExists(key) : RegistryKeyExists(key); }

  UnicodeString key;
};

}  // namespace

TEST_P(ColumnStore, SizesSurviveSaveChangeLoad) {
  auto g = NewGrid();
  const std::vector<Integer> saved = {30, 75, 0, 120, 64};
  for (Integer i = 0; i < 5; ++i) g->SetColWidths(i, saved[size_t(i)]);
  g->SaveColSizes();
  TCustomIniFile* raw = GetParam() == clIniFile ? static_cast<TCustomIniFile*>(new TMemIniFile(key))
                                                : new TRegistryIniFile(key);
  std::unique_ptr<TCustomIniFile> store(raw);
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
