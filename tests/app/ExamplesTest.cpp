// The sample files shipped in examples/ open cleanly, and each saved set
// carries the checksum of the values it holds.
#include "ParamFakes.h"

namespace {

TEST_F(ParamToolTest, ExampleSetsOpenOverTheirTemplatesWithMatchingChecksums) {
  const struct {
    const wchar_t *tpl, *set;
    int rows;
  } pairs[] = {{L"pump-controller.xml", L"pump-controller-set.xml", 13}, {L"sensor-node.xml", L"sensor-node-set.xml", 6}};
  for (const auto& p : pairs) {
    SCOPED_TRACE(p.tpl);
    win.OpenAnswers.push_back(ExampleDir() + p.tpl);
    tool.VorlageoeffnenClick();
    ASSERT_TRUE(tool.TemplateOpen());
    EXPECT_EQ(table.RowCount, p.rows);
    // Every default of a template is a valid value: the checksum runs.
    Generate();
    EXPECT_FALSE(crc.Text.empty());
    OpenSet(ExampleDir() + p.set);
    EXPECT_TRUE(win.Messages.empty());
    EXPECT_TRUE(win.Errors.empty());
    for (int r = 1; r < table.RowCount; ++r) EXPECT_EQ(table.ColorTo(1, r), ParamColors::clWindow);
    Generate();
    const std::string text = TestUtil::ReadFile(ExampleDir() + p.set);
    EXPECT_NE(text.find("<VALUE>" + WideToUtf8(crc.Text) + "</VALUE>"), std::string::npos);
  }
}

}  // namespace
