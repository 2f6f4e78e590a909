// Texts broken to fit their line, measured as a canvas that cannot measure reckons them (every
// character three fifths of the type's size: 40 dots at 8 points and 600 dots an inch).
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "common/reports/TextWrap.h"
#include "tests/support/RecordingReportCanvas.h"

namespace {

const ReportType Type{8, 100};
constexpr int Character = 40;

std::vector<std::string> wrapped(std::string_view text, int characters) {
  const RecordingReportCanvas canvas(4960);
  std::vector<std::string> lines;
  for (const std::string_view line : wrapToWidth(canvas, text, Type, characters * Character)) lines.emplace_back(line);
  return lines;
}

}  // namespace

TEST(TextWrap, BreaksBetweenWordsAndInsideAWordTooLongForTheLine) {
  const struct {
    const char* name;
    std::string text;
    int characters;  // how many fit a line
    std::vector<std::string> lines;
  } cases[] = {
      {"fits", "E-12 thread break", 17, {"E-12 thread break"}},
      {"empty", "", 5, {""}},
      {"between words, the blanks dropped", "E-12 thread   break head 3", 12, {"E-12 thread", "break head 3"}},
      {"a blank right after the line", "abcde fgh", 5, {"abcde", "fgh"}},
      {"a word longer than the line", "ab cdefghijklmn op", 5, {"ab", "cdefg", "hijkl", "mn op"}},
      {"leading blanks stay", "   abcdefgh", 5, {"   ab", "cdefg", "h"}},
      {"whole characters of UTF-8", "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F", 3, {"\xC3\xA4\xC3\xB6\xC3\xBC", "\xC3\x9F"}},
      {"a character wider than the line stands alone", "abc", 0, {"a", "b", "c"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(wrapped(c.text, c.characters), c.lines);
  }
}

// A line of a megabyte without a blank: every character kept, in lines of what fits.
TEST(TextWrap, AMegabyteLineIsBrokenWhole) {
  std::string text(1 << 20, 'x');
  text.back() = 'z';
  const std::vector<std::string> lines = wrapped(text, 100);
  ASSERT_EQ(lines.size(), ((1u << 20) + 99) / 100);
  std::string joined;
  for (const std::string& line : lines) {
    EXPECT_LE(line.size(), 100u);
    joined += line;
  }
  EXPECT_EQ(joined, text);
}
