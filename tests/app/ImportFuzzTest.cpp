// Mutated templates and parameter sets through the tool's own import: each
// opens or is refused, nothing crashes or hangs, and a refused file leaves the
// table exactly as it was.
#include "ParamFakes.h"
#include "common/Fuzz.h"

namespace {

// Copies of the table's maps and row count, so a snapshot stays fixed while the table changes; the
// defaulted == compares all three members.
struct TableState {
  std::map<std::pair<int, int>, UnicodeString> Cells;
  std::map<std::pair<int, int>, int32_t> ColorsTo;
  int RowCount;
  bool operator==(const TableState&) const = default;
};

TEST_F(ParamToolTest, MutatedTemplatesAndSetsOpenOrAreRefusedLeavingTheTable) {
  std::vector<std::string> seeds;
  for (const wchar_t* name :
       {L"pump-controller.xml", L"pump-controller-set.xml", L"sensor-node.xml", L"sensor-node-set.xml"})
    seeds.push_back(TestUtil::ReadFile(ExampleDir() + name));
  for (const auto& s : seeds) ASSERT_FALSE(s.empty());
  seeds.push_back(WideToUtf8(TemplateXml({{L"B", L"b", L"On", L"Off", L"On", L"BOOL"},
                                          {L"F", L"f", L"1", L"0", L"9", L"FLOAT"}})));

  Fuzz::Options o;
  o.Seed = 11;
  o.Rounds = 900;
  o.Tokens = Fuzz::XmlTokens();
  for (const char* t : {"<PARAMETER>", "</PARAMETER>", "<CRC>", "</CRC>", "<DEFAULT>1</DEFAULT>", "<DEFAULT/>",
                        "<VALUE>", "</VALUE>", "<TYPE>BOOL</TYPE>", "<TYPE>INT</TYPE>", "<ENABLE>Yes</ENABLE>",
                        "<MIN>", "<MAX>", "<K><VALUE>1</VALUE></K>"})
    o.Tokens.push_back(t);

  const UnicodeString base = ExampleDir() + L"sensor-node.xml";
  auto openBase = [&] {
    win.OpenAnswers.push_back(base);
    tool.VorlageoeffnenClick();
  };
  auto state = [&] { return TableState{table.Cells, table.ColorsTo, table.RowCount}; };
  // Judges by what win has collected, so both lists must be cleared before each import, or an
  // earlier refusal would count again.
  auto refused = [&] {
    for (const auto& m : win.Messages)
      if (m.Text == L"This XML file is a Template!" || m.Text == L"Wrong parameter set" ||
          m.Text == L"This Template is a set of parameter!")
        return true;
    return !win.Errors.empty();
  };
  openBase();
  ASSERT_TRUE(tool.TemplateOpen());
  const UnicodeString file = dir + L"\\fuzz.xml";
  int opened = 0, refusals = 0;
  Fuzz::Run(seeds, o, [&](const std::string& input) {
    TestUtil::WriteFile(file, input);
    // The set goes first because it needs the base template open; the template pass then replaces
    // that template.
    for (bool asSet : {true, false}) {
      // Taken anew for each pass, since an accepted set may already have changed the values.
      const TableState before = state();
      win.Messages.clear();
      win.Errors.clear();
      win.OpenAnswers.push_back(file);
      if (asSet) tool.ParametersatzoeffnenClick();
      else tool.VorlageoeffnenClick();
      if (refused()) {
        ++refusals;
        ASSERT_EQ(state(), before) << (asSet ? "set" : "template");
      } else if (!asSet) {
        ++opened;
        ASSERT_TRUE(tool.TemplateOpen());
        // Row 0 is the header, so a template with 12 nodes gives 13 rows.
        ASSERT_EQ(table.RowCount, tool.VORLAGEKNOTEN + 1);
      }
      // A template pass always ends with the base reopened, whether the input replaced it or was
      // refused; after a set pass this happens only if no template is left open.
      if (!asSet || !tool.TemplateOpen()) openBase();
      ASSERT_TRUE(tool.TemplateOpen());
    }
  });
  // Without both outcomes the checks above could pass without ever having run.
  EXPECT_GT(opened, 0);
  EXPECT_GT(refusals, 0);
}

}  // namespace
