// Sizes from outside the grid: widths a column-state string, an INI file or
// the registry hold, box sizes a visual-properties file holds, and widths
// and heights a program sets. Whatever they are, the grid paints at once and
// without an error, into a bitmap and on the screen.
#include <climits>
#include <memory>

#include "common/HangGuard.h"
#include "common/TestUtil.h"
#include "grid/model/GridIOSettings.h"
#include "grid/model/GridSettings.h"
#include "grid/model/ZevIror.h"
#include "grid_paint_util.h"
#include "grid_test_util.h"
#include "vcl/Forms.h"
#include "vcl/IniFiles.h"
#include "vcl/Registry.h"

namespace {

// A grid shown on a form, with check boxes and radio buttons in its cells.
struct BoxedGrid : GridTest::ShownGrid {
  BoxedGrid() : GridTest::ShownGrid(5, 6) {
    grid->AddCheckBox(1, 1, true, false);
    grid->AddCheckBox(1, 2, false, false);
    grid->AddRadioButton(2, 1, true);
    auto* options = new TStringList;
    options->Add(L"one");
    options->Add(L"two");
    grid->AddRadio(3, 1, 1, 0, options);
  }
};

// Paints the grid into a bitmap and on the screen; what went wrong, if
// anything ("" when both paints went through).
std::string PaintProblem(TZorOdudazEviv* Grid) {
  GridTest::ErrorLog log;
  GridPaintTest::TDib dib(Grid->GetWidth(), Grid->GetHeight());
  try {
    Grid->PaintTo(dib.DC, 0, 0);
  } catch (const Exception& e) {
    return "the paint into a bitmap raised: " + WideToUtf8(e.Message);
  }
  RedrawWindow(Grid->GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  GridTest::Pump();
  if (!log.errors.empty()) return "the paint on the screen reported: " + WideToUtf8(log.errors.front());
  return "";
}

std::unique_ptr<TCustomIniFile> OpenStore(TColumnSizeLocation Location, const UnicodeString& Key) {
  if (Location == clIniFile) return std::make_unique<TMemIniFile>(Key);
  return std::make_unique<TRegistryIniFile>(Key);
}

UnicodeString ScratchRegistryKey() {
  return L"Software\\PTTests\\StoredSizes" + IntToStr(Integer(GetCurrentProcessId())) + L"_" +
         IntToStr(Integer(GetTickCount()));
}

void DeleteRegistryKey(const UnicodeString& Key) {
  TRegistry reg;
  reg.SetRootKey(HKEY_CURRENT_USER);
  reg.DeleteKey(L"\\" + Key);
}

}  // namespace

// Every reader of stored widths takes what the binary and text files take:
// up to 32,767 pixels; a larger width is held there, and the grid paints.
TEST(StoredSizes, EveryReaderHoldsAWidthToWhatTheFilesTake) {
  const Integer widths[] = {32767, 32768, 1000000000, INT_MAX};
  const UnicodeString ini = TestUtil::TempDir() + L"widths.ini";
  const UnicodeString key = ScratchRegistryKey();
  struct Reader {
    const char* Name;
    std::function<void(TZorOdudazEviv*, Integer)> Read;
  };
  auto store = [&](TColumnSizeLocation Location, bool AsText) {
    return [&, Location, AsText](TZorOdudazEviv* g, Integer w) {
      const UnicodeString at = Location == clIniFile ? ini : key;
      {
        auto s = OpenStore(Location, at);
        if (AsText)
          s->WriteString(L"Cols", L"Col1", IntToStr(w));
        else
          s->WriteInteger(L"Cols", L"Col1", w);
        s->UpdateFile();
      }
      g->GetColumnSize()->Location = Location;
      g->GetColumnSize()->Key = at;
      g->GetColumnSize()->Section = L"Cols";
      g->LoadColSizes();
    };
  };
  const Reader readers[] = {
      {"a column-state string",
       [](TZorOdudazEviv* g, Integer w) { g->StringToColumnStates(L"4#64," + IntToStr(w) + L",64,64#0,1,2,3#1,1,1,1"); }},
      {"an INI file", store(clIniFile, true)},
      {"a registry number", store(clRegistry, false)},
      {"a registry text", store(clRegistry, true)},
  };
  BoxedGrid shown;
  for (const Reader& r : readers)
    for (const Integer w : widths) {
      shown.grid->SetColWidths(1, 64);
      r.Read(shown.grid, w);
      EXPECT_EQ(std::min(w, 32767), shown.grid->GetColWidths(1)) << r.Name << ", width " << w;
      EXPECT_EQ("", PaintProblem(shown.grid)) << r.Name << ", width " << w;
    }
  DeleteRegistryKey(key);
}

// A program may set any width or height; the grid paints with it, the
// headers' gradients too.
TEST(StoredSizes, ThePaintTakesAnySizeAProgramSets) {
  BoxedGrid shown;
  for (const TGridLook look : {glStandard, glOffice2007}) {
    shown.grid->SetLook(look);
    for (const Integer size : {134217728, 536870912, INT_MAX})
      for (const bool width : {true, false}) {
        if (width)
          shown.grid->SetColWidths(1, size);
        else
          shown.grid->SetRowHeights(1, size);
        EXPECT_EQ("", PaintProblem(shown.grid))
            << (width ? "width " : "height ") << size << ", look " << Integer(look);
        shown.grid->SetColWidths(1, 64);
        shown.grid->SetRowHeights(1, 24);
      }
  }
}

// A visual-properties file may hold any check box and radio button size;
// the reader holds them to 0 .. 32,767, sizes that paint at once (the
// guard ends the run when a paint takes seconds; a radio button of
// 2,000,000 pixels ended the program).
TEST(StoredSizes, BoxSizesFromAVisualPropertiesFileAreHeld) {
  const UnicodeString file = TestUtil::TempDir() + L"look.txt";
  BoxedGrid shown;
  TControlLook* look = shown.grid->GetControlLook();
  for (const ZevIror::TControlStyle style : {csClassic, csFlat, csBorland, csTheme})
    for (const Integer size : {INT_MIN, -16, 2000000, INT_MAX}) {
      look->SetControlStyle(style);
      TestUtil::WriteFile(file, "ControlLook.CheckSize=" + std::to_string(size) +
                                    "\r\nControlLook.RadioSize=" + std::to_string(size) + "\r\n");
      shown.grid->LoadVisualProps(file);
      const Integer held = std::clamp(size, 0, 32767);
      ASSERT_EQ(held, look->GetCheckBoxSize()) << size;
      ASSERT_EQ(held, look->GetRadioSize()) << size;
      HangGuard guard("painting boxes of size " + std::to_string(held), 2000);
      EXPECT_EQ("", PaintProblem(shown.grid)) << "style " << Integer(style) << ", size " << size;
    }
}

// A registry value of a kind that holds no number (binary data) keeps its
// column's width, whether the program loads the widths or the grid does
// when its window is made; the other widths load.
TEST(StoredSizes, AnUnreadableRegistryValueKeepsItsWidth) {
  const UnicodeString key = ScratchRegistryKey();
  {
    TRegistry reg;
    reg.SetRootKey(HKEY_CURRENT_USER);
    ASSERT_TRUE(reg.OpenKey(L"\\" + key + L"\\Cols", true));
    const Byte data[] = {1, 2, 3, 4};
    reg.WriteBinaryData(L"Col0", data, sizeof data);
    reg.WriteInteger(L"Col2", 91);
    reg.CloseKey();
  }
  auto configure = [&](TZorOdudazEviv* g) {
    g->GetColumnSize()->Location = clRegistry;
    g->GetColumnSize()->Key = key;
    g->GetColumnSize()->Section = L"Cols";
    g->SetColWidths(0, 33);
  };
  TZorOdudazEviv called(nullptr);
  configure(&called);
  EXPECT_NO_THROW(called.LoadColSizes());
  EXPECT_EQ(33, called.GetColWidths(0));
  EXPECT_EQ(91, called.GetColWidths(2));

  ControlsTest::ShownForm form(400, 300);
  auto* made = new TZorOdudazEviv(form.get());
  configure(made);
  made->GetColumnSize()->Save = true;
  EXPECT_NO_THROW({
    made->SetParent(form.get());
    made->HandleNeeded();
  });
  EXPECT_TRUE(made->HandleAllocated());
  EXPECT_EQ(33, made->GetColWidths(0));
  EXPECT_EQ(91, made->GetColWidths(2));
  made->GetColumnSize()->Save = false;
  DeleteRegistryKey(key);
}
