// The production summary: the reply read with bounds, the rates, the production text, the CSV
// and the printed rows.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <string>
#include <vector>

#include "common/formats/ProductionSummary.h"

namespace {

struct Head {
  std::uint16_t production;
  std::uint16_t threadBreaks;
};

// I "%C" 0xFF as the machine sends it: 'U' '>' 'U' 'I', the length, "%C" 0xFF, the head count
// at 9, thread breaks at 10 + 2i, production at 74 + 2i, still at 138, total at 146, the
// machine name at 150..165.
Bytes reply(int headCount, const std::vector<Head>& heads, std::uint32_t still, std::uint32_t total,
            std::size_t size = 166) {
  Bytes frame(166, 0);
  frame[0] = 'U';
  frame[1] = '>';
  frame[2] = 'U';
  frame[3] = 'I';
  frame[4] = static_cast<std::uint8_t>((size - 6) & 0xFF);
  frame[5] = static_cast<std::uint8_t>((size - 6) >> 8);
  frame[6] = '%';
  frame[7] = 'C';
  frame[8] = 0xFF;
  frame[9] = static_cast<std::uint8_t>(headCount);
  for (std::size_t i = 0; i < heads.size(); ++i) {
    frame[10 + 2 * i] = static_cast<std::uint8_t>(heads[i].threadBreaks & 0xFF);
    frame[11 + 2 * i] = static_cast<std::uint8_t>(heads[i].threadBreaks >> 8);
    frame[74 + 2 * i] = static_cast<std::uint8_t>(heads[i].production & 0xFF);
    frame[75 + 2 * i] = static_cast<std::uint8_t>(heads[i].production >> 8);
  }
  for (int b = 0; b < 4; ++b) {
    frame[static_cast<std::size_t>(138 + b)] = static_cast<std::uint8_t>(still >> (8 * b));
    frame[static_cast<std::size_t>(146 + b)] = static_cast<std::uint8_t>(total >> (8 * b));
  }
  frame.resize(size);
  return frame;
}

// A column of the production text: the value right-aligned in its width.
std::string right(const std::string& text, std::size_t width) {
  return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
}

std::string line(const char* head, const char* production, const char* breaks, const char* hour, const char* eight,
                 const char* sixteen) {
  return right(head, 6) + right(production, 16) + right(breaks, 18) + right(hour, 20) + right(eight, 20) +
         right(sixteen, 20);
}

}  // namespace

// The cases the report names, one head each (rates per hour, 8 and 16 hours as written, the
// running time shown and the operating rate).
TEST(ProductionSummary, RatesRunningTimeAndOperatingRate) {
  struct Case {
    const char* name;
    std::uint16_t production;
    std::uint32_t still;
    std::uint32_t total;
    const char* hour;
    const char* eight;
    const char* sixteen;
    std::int64_t running;
    std::int64_t totalMinusStill;
    const char* rate;
  };
  const Case cases[] = {
      {"running 480 of 600", 240, 120, 600, "30.0000", "240.0000", "480.0000", 480, 480, "80.00"},
      // Total equal to still: the rates and the shown running time take 1 minute, the CSV line 0.
      {"total equal to still", 10, 300, 300, "600.0000", "4800.0000", "9600.0000", 1, 0, "0.33"},
      // Total 0: production x minutes, no division.
      {"total 0", 10, 0, 0, "600.0000", "4800.0000", "9600.0000", 1, 0, "100.00"},
      {"no production", 0, 120, 600, "0.0000", "0.0000", "0.0000", 480, 480, "80.00"},
      // A still time above the total is a faulty reply: no negative rates.
      {"total below still", 50, 300, 100, "0.0000", "0.0000", "0.0000", -200, -200, "0.00"},
      // Minutes past 2^31 are counted in 64 bits: 60000 x 60 / 4294967295 = 0.000838...
      {"times past 2^31", 60000, 0, 0xFFFFFFFFu, "0.0008", "0.0067", "0.0134", 4294967295, 4294967295, "100.00"},
      {"one piece in three minutes", 1, 0, 3, "20.0000", "160.0000", "320.0000", 3, 3, "100.00"},
      // More than four digits before the point: the exponent form of the class library.
      {"rates past 9999", 100, 50, 50, "6000.0000", "4.8E4", "9.6E4", 1, 0, "1.96"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto summary = parseProductionReply(reply(1, {{c.production, 7}}, c.still, c.total));
    ASSERT_TRUE(summary.has_value());
    ASSERT_EQ(summary->heads.size(), 1u);
    const ProductionHead& head = summary->heads[0];
    EXPECT_EQ(productionRateText(head.perHour), c.hour);
    EXPECT_EQ(productionRateText(head.per8Hours), c.eight);
    EXPECT_EQ(productionRateText(head.per16Hours), c.sixteen);
    EXPECT_EQ(summary->RunningMinutes(), c.running);
    EXPECT_EQ(summary->TotalMinusStill(), c.totalMinusStill);
    EXPECT_EQ(operatingRateText(summary->OperatingRate()), c.rate);
  }
}

TEST(ProductionSummary, CountsAreUnsignedAndReadPerHead) {
  // Head 2: production C8 00 at 76 and thread breaks 5 at 12; head 3: production 80 01 at 78.
  const auto summary = parseProductionReply(reply(3, {{1, 0}, {200, 5}, {384, 65535}}, 0, 60));
  ASSERT_TRUE(summary.has_value());
  ASSERT_EQ(summary->heads.size(), 3u);
  EXPECT_EQ(summary->heads[1].number, 2);
  EXPECT_EQ(summary->heads[1].production, 200);
  EXPECT_EQ(summary->heads[1].threadBreaks, 5);
  EXPECT_EQ(summary->heads[2].production, 384);
  EXPECT_EQ(summary->heads[2].threadBreaks, 65535);
  EXPECT_EQ(summary->stillMinutes, 0u);
  EXPECT_EQ(summary->totalMinutes, 60u);
}

TEST(ProductionSummary, ShortRepliesAndHeadCountsBeyondTheReplysRoom) {
  // 149 bytes cannot hold the total time: no data.
  EXPECT_FALSE(parseProductionReply(reply(1, {{10, 1}}, 0, 60, 149)).has_value());
  EXPECT_FALSE(parseProductionReply(Bytes{}).has_value());
  EXPECT_TRUE(parseProductionReply(reply(1, {{10, 1}}, 0, 60, 150)).has_value());
  // The reply has room for 32 heads: 33 and 255 read 32, never past its tables.
  for (const int count : {33, 255}) {
    std::vector<Head> heads(32, Head{3, 1});
    const auto summary = parseProductionReply(reply(count, heads, 0, 60, 150));
    ASSERT_TRUE(summary.has_value()) << count;
    EXPECT_EQ(summary->heads.size(), 32u) << count;
    EXPECT_EQ(summary->heads.back().number, 32);
    EXPECT_EQ(summary->heads.back().production, 3);
  }
  const auto none = parseProductionReply(reply(0, {}, 10, 60));
  ASSERT_TRUE(none.has_value());
  EXPECT_TRUE(none->heads.empty());
  EXPECT_EQ(productionText(*none), "");
}

// The reply closed by the end mark 0x0D 0x00 after its data, counted in the length field.
Bytes marked(Bytes frame) {
  frame.push_back(0x0D);
  frame.push_back(0x00);
  const std::size_t length = frame.size() - 6;
  frame[4] = static_cast<std::uint8_t>(length & 0xFF);
  frame[5] = static_cast<std::uint8_t>(length >> 8);
  return frame;
}

// The end mark is no part of the reply: the data before it must hold the times whole.
TEST(ProductionSummary, ReplyIsReadBeforeItsEndMark) {
  struct Case {
    const char* name;
    Bytes frame;
    bool taken;
    std::size_t heads;
  };
  const std::vector<Head> two{{5, 1}, {6, 2}};
  const std::vector<Head> all(32, Head{3, 1});
  const Case cases[] = {
      {"whole reply with its name", marked(reply(2, two, 30, 90)), true, 2},
      {"whole reply without the name", marked(reply(2, two, 30, 90, 150)), true, 2},
      // The mark where the total time's top two bytes belong would read 0x000D005A minutes.
      {"total time cut by the mark", marked(reply(2, two, 30, 90, 148)), false, 0},
      {"total time one byte short", marked(reply(2, two, 30, 90, 149)), false, 0},
      // A head count beyond the reply's 32 entries reads the 32, mark or not.
      {"head count 40 with the mark", marked(reply(40, all, 30, 90)), true, 32},
      {"head count 40 without the mark", reply(40, all, 30, 90), true, 32},
  };
  for (const Case& c : cases) {
    const auto summary = parseProductionReply(c.frame);
    ASSERT_EQ(summary.has_value(), c.taken) << c.name;
    if (!c.taken) continue;
    EXPECT_EQ(summary->stillMinutes, 30u) << c.name;
    EXPECT_EQ(summary->totalMinutes, 90u) << c.name;
    ASSERT_EQ(summary->heads.size(), c.heads) << c.name;
    EXPECT_EQ(summary->heads[1].production, c.heads == 2 ? 6 : 3) << c.name;
    EXPECT_EQ(summary->heads[1].threadBreaks, c.heads == 2 ? 2 : 1) << c.name;
  }
}

TEST(ProductionSummary, RateTextsHaveFourSignificantDigits) {
  EXPECT_EQ(productionRateText(62.5f), "62.5000");
  EXPECT_EQ(productionRateText(0.123456f), "0.1235");
  EXPECT_EQ(productionRateText(0.0f), "0.0000");
  EXPECT_EQ(operatingRateText(87.5f), "87.50");
  EXPECT_EQ(operatingRateText(0.0f), "0.00");
}

// The production text of a three-head reply, byte for byte: 100 characters a line, CR LF.
TEST(ProductionSummary, GoldenProductionTextAndCsv) {
  const std::string golden = line("1", "240", "5", "30.0000", "240.0000", "480.0000") + "\r\n" +
                             line("2", "200", "3", "25.0000", "200.0000", "400.0000") + "\r\n" +
                             line("3", "0", "12", "0.0000", "0.0000", "0.0000") + "\r\n";
  const std::string csvGolden =
      "Still-time,120\r\n"
      "Running time,480\r\n"
      "Operating rate,80.00\r\n"
      "\r\n"
      "Head,Production,Thread-break,Production per hr,Production per 8hrs,Production per 16hrs\r\n"
      "1,240,5,30.0000,240.0000,480.0000\r\n"
      "2,200,3,25.0000,200.0000,400.0000\r\n"
      "3,0,12,0.0000,0.0000,0.0000\r\n";
  const ProductionCsvTexts texts{"Still-time", "Running time", "Operating rate",
                                 "Head,Production,Thread-break,Production per hr,Production per 8hrs,Production per 16hrs"};
  auto check = [&] {
    const auto summary = parseProductionReply(reply(3, {{240, 5}, {200, 3}, {0, 12}}, 120, 600));
    ASSERT_TRUE(summary.has_value());
    const std::string text = productionText(*summary);
    EXPECT_EQ(text, golden);
    for (const ProductionHead& head : summary->heads) EXPECT_EQ(productionTextLine(head).size(), 100u);
    EXPECT_EQ(productionCsv(texts, summary->stillMinutes, summary->TotalMinusStill(),
                            operatingRateText(summary->OperatingRate()), text),
              csvGolden);
  };
  check();
  // The same under a locale that writes a decimal comma.
  const std::string before = std::setlocale(LC_ALL, nullptr);
  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "the de_DE.UTF-8 locale is not installed";
  check();
  std::setlocale(LC_ALL, before.c_str());
}

TEST(ProductionSummary, CsvOfOneHeadHasSixLines) {
  const auto summary = parseProductionReply(reply(1, {{120, 4}}, 0, 60));
  ASSERT_TRUE(summary.has_value());
  const std::string csv = productionCsv({"a", "b", "c", "h"}, 0, 60, "100.00", productionText(*summary));
  std::size_t lines = 0;
  for (std::size_t at = csv.find("\r\n"); at != std::string::npos; at = csv.find("\r\n", at + 2)) ++lines;
  EXPECT_EQ(lines, 6u);
  EXPECT_NE(csv.find("\r\n1,120,4,"), std::string::npos);
}

TEST(ProductionSummary, CsvBodyTurnsBlankRunsIntoCommas) {
  EXPECT_EQ(productionCsvBody("     1     120\r\n    22 3\r\n"), "1,120\r\n22,3\r\n");
  EXPECT_EQ(productionCsvBody(""), "");
  EXPECT_EQ(productionCsvBody("a  b  "), "a,b,");
}

TEST(ProductionSummary, PrintRowsAreSixWordsUpToTheHeadCount) {
  const std::string text = line("1", "240", "5", "30.0000", "240.0000", "480.0000") + "\r\n" +
                           line("2", "200", "3", "25.0000", "200.0000", "400.0000") + "\r\n";
  const auto rows = productionPrintRows(text, 2);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], (std::array<std::string, 6>{"1", "240", "5", "30.0000", "240.0000", "480.0000"}));
  EXPECT_EQ(rows[1][5], "400.0000");
  EXPECT_EQ(productionPrintRows(text, 1).size(), 1u);
  EXPECT_TRUE(productionPrintRows(text, 0).empty());
  // A head count above the text's rows prints what is there.
  EXPECT_EQ(productionPrintRows(text, 32).size(), 2u);
}
