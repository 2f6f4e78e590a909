// The barcode encoders against the symbologies' own tables and check character rules. The
// expected element strings are written by hand from the published bar and space widths
// (narrow 1 / wide 3 bars, narrow 0 / wide 2 spaces; module bits for EAN/UPC).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/formats/BarcodeCode128.h"
#include "common/formats/BarcodeEncoders.h"

using namespace barcode;

namespace {

EncodeInput input(TBarTypes type, std::u16string code, bool cd = false, char16_t start = u'A', char16_t stop = u'A',
                  bool automatic = true) {
  EncodeInput in;
  in.barType = type;
  in.code = std::move(code);
  in.cd = cd;
  in.startChar = start;
  in.stopChar = stop;
  in.automatic = automatic;
  return in;
}

std::string narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

struct Row {
  const char* name;
  EncodeInput in;
  const char* elements;      // nullptr: not compared
  const char16_t* work;      // nullptr: rejected
  int cdn;
  const char16_t* check;     // the check characters
};

void expectRows(const std::vector<Row>& rows) {
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const EncodeResult r = encode(row.in);
    if (!row.work) {
      EXPECT_EQ(r.elements, "");
      EXPECT_EQ(narrow(r.workSymbol), "");
      EXPECT_EQ(narrow(r.symbol), "");
      EXPECT_EQ(r.cdn, -1);
      EXPECT_EQ(narrow(checkCharacters(row.in.barType, r)), "");
      continue;
    }
    if (row.elements) {
      EXPECT_EQ(r.elements, row.elements);
    }
    EXPECT_FALSE(r.elements.empty());
    EXPECT_EQ(narrow(r.workSymbol), narrow(row.work));
    EXPECT_EQ(r.cdn, row.cdn);
    EXPECT_EQ(narrow(checkCharacters(row.in.barType, r)), narrow(row.check));
  }
}

}  // namespace

TEST(BarcodeCode39, Table) {
  // '*' n w n n w n w n n, 'A' w n n n n w n n w, 'B' n n w n n w n n w, '0' n n n w w n w n n,
  // '$' n w n w n w n n n, each with a narrow gap.
  const std::string star = "1210303010";
  expectRows({
      {"A", input(cbarCODE39, u"A"), (star + "3010121030" + star).c_str(), u"*A*", -1, u""},
      {"0 $", input(cbarCODE39, u"0$"), (star + "1012303010" + "1212121010" + star).c_str(), u"*0$*", -1, u""},
      {"ABC with check X", input(cbarCODE39, u"ABC", true), nullptr, u"*ABCX*", 33, u"X"},
      {"ABC without check", input(cbarCODE39, u"ABC"), nullptr, u"*ABC*", -1, u""},
      // 'B' is value 11: check 11 is 'B' again, the check character follows the text.
      {"B check B", input(cbarCODE39, u"B", true), (star + "1030121030" + "1030121030" + star).c_str(), u"*BB*", 11,
       u"B"},
      {"upper case name", input(cbarCODE39, u"DESIGN01"), nullptr, u"*DESIGN01*", -1, u""},
      // 10 + 36 + 37 + 38 + 39 + 40 + 41 + 42 = 283, mod 43 = 25 'P'.
      {"space and symbols", input(cbarCODE39, u"A-. $/+%", true), nullptr, u"*A-. $/+%P*", 25, u"P"},
      {"lower case", input(cbarCODE39, u"design01"), nullptr, nullptr, -1, nullptr},
      {"star inside", input(cbarCODE39, u"A*B"), nullptr, nullptr, -1, nullptr},
      {"past Latin-1", input(cbarCODE39, u"A\u0100"), nullptr, nullptr, -1, nullptr},
      {"empty", input(cbarCODE39, u""), nullptr, nullptr, -1, nullptr},
  });
}

TEST(BarcodeCode39, EveryCharacterHasThreeWideOfNine) {
  const std::u16string set = u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";
  for (const char16_t c : set) {
    const EncodeResult r = encode(input(cbarCODE39, std::u16string(1, c)));
    ASSERT_EQ(r.elements.size(), 30u);
    const std::string middle = r.elements.substr(10, 10);
    int wide = 0;
    for (int i = 0; i < 9; ++i) wide += middle[static_cast<std::size_t>(i)] >= '2' ? 1 : 0;
    EXPECT_EQ(wide, 3) << char(c);
    EXPECT_EQ(middle[9], '0') << char(c);
  }
}

TEST(BarcodeNw7, Table) {
  // A n n w w n w n, 1 n n n n w w n, 2 n n n w n n w, 3 w w n n n n n, B n w n w n n w.
  expectRows({
      {"A123B", input(cbarNW7, u"123", false, u'A', u'B'), "10321210" "10103210" "10121030" "32101010" "12121030",
       u"A123B", -1, u""},
      // 16 + 1 + 2 + 3 + 17 = 39; (16 - 39 mod 16) mod 16 = 9.
      {"check 9", input(cbarNW7, u"123", true, u'A', u'B'), nullptr, u"A1239B", 9, u"9"},
      {"A to D inside", input(cbarNW7, u"1A2D", false, u'C', u'D'), nullptr, u"C1A2DD", -1, u""},
      // The text also stands right after the start character: no check characters without CD.
      {"text equal to start", input(cbarNW7, u"AA", false, u'A', u'A'), nullptr, u"AAAA", -1, u""},
      {"start outside A..D", input(cbarNW7, u"1", false, u'E', u'Z'), nullptr, u"A1A", -1, u""},
      {"lower case", input(cbarNW7, u"12a"), nullptr, nullptr, -1, nullptr},
      {"letter E", input(cbarNW7, u"E"), nullptr, nullptr, -1, nullptr},
  });
}

TEST(BarcodeTwoOfFive, Table) {
  // Digit widths: 0 nnwwn, 1 wnnnw, 2 nwnnw, 3 wwnnn, 6 nwwnn, 9 nwnwn, 7 nnnww.
  expectRows({
      {"ITF 00", input(cbarITF, u"00"), "1010" "1010323210" "301", u"00", -1, u""},
      {"ITF 123 leading zero", input(cbarITF, u"123"), "1010" "1210303012" "1232101030" "301", u"0123", -1, u""},
      // 3x3 + 2 + 3x1 = 14: check 6; pairs 12 and 36.
      {"ITF 123 check", input(cbarITF, u"123", true), "1010" "3012101032" "3032121010" "301", u"1236", 6, u"6"},
      // 012: 2x3 + 1 = 7, check 3.
      {"ITF 12 check", input(cbarITF, u"12", true), nullptr, u"0123", 3, u"3"},
      {"ITF letter", input(cbarITF, u"12A4"), nullptr, nullptr, -1, nullptr},
      {"CTF 1", input(cbarCTF, u"1"), "303010" "3010101030" "30103", u"1", -1, u""},
      {"CTF 1 check", input(cbarCTF, u"1", true), "303010" "3010101030" "1010103030" "30103", u"17", 7, u"7"},
      {"IATA check always", input(cbarIATA, u"1"), "1010" "3010101030" "1010103030" "301", u"17", 7, u"7"},
      {"IATA 0", input(cbarIATA, u"0", true), "1010" "1010303010" "1010303010" "301", u"00", 0, u"0"},
      {"MATRIX 12", input(cbarMATRIX, u"12"), "301010" "301030" "121030" "30101", u"12", -1, u""},
      // 2x3 + 1 = 7: check 3.
      {"MATRIX 12 check", input(cbarMATRIX, u"12", true), "301010" "301030" "121030" "321010" "30101", u"123", 3,
       u"3"},
      {"NEC 09", input(cbarNEC, u"09"), "3030" "321010" "303010" "123", u"09", -1, u""},
      // 9x3 + 0 = 27: check 3.
      {"NEC 09 check", input(cbarNEC, u"09", true), "3030" "321010" "303010" "103210" "123", u"093", 3, u"3"},
      {"NEC space", input(cbarNEC, u"0 9"), nullptr, nullptr, -1, nullptr},
      {"MATRIX minus", input(cbarMATRIX, u"-1"), nullptr, nullptr, -1, nullptr},
      {"CTF empty", input(cbarCTF, u""), nullptr, nullptr, -1, nullptr},
  });
}

TEST(BarcodeCode93, Table) {
  // T E S T 9 3 with weights 6..1: 464 mod 47 = 41 '+'; then 7..1 with C: 617 mod 47 = 6.
  // 21 ones: C weights 21 -> 1, 20..1: 211 mod 47 = 23 'N'; K weights cycle at 15: 170 mod 47 = 29 'T'.
  expectRows({
      {"TEST93", input(cbarCODE93, u"TEST93"), nullptr, u"(TEST93+6)", 641, u"+6"},
      {"weights wrap", input(cbarCODE93, u"111111111111111111111"), nullptr, u"(111111111111111111111NT)", 2923,
       u"NT"},
      // (+) value 46, A 10: C = 46x2 + 10 = 102 mod 47 = 8; K = 46x3 + 10x2 + 8 = 166 mod 47 = 25 'P'.
      {"shift plus A", input(cbarCODE93, u"<+>A"),
       "101070" "123210" "301014" "141210" "141030" "101070" "1", u"(<+>A8P)", 2508, u"8P"},
      // '-' 36: C = 36, K = 36x2 + 36 = 108 mod 47 = 14 'E'.
      {"minus", input(cbarCODE93, u"-"), nullptr, u"(--E)", 1436, u"-E"},
      {"tag A", input(cbarCODE93, u"<A>"), nullptr, nullptr, -1, nullptr},
      {"lower case", input(cbarCODE93, u"abc"), nullptr, nullptr, -1, nullptr},
      {"open tag at end", input(cbarCODE93, u"AB<"), nullptr, nullptr, -1, nullptr},
      {"unclosed tag", input(cbarCODE93, u"AB<$"), nullptr, nullptr, -1, nullptr},
      {"past Latin-1", input(cbarCODE93, u"\u20AC"), nullptr, nullptr, -1, nullptr},
  });
}

TEST(BarcodeCode93, CheckValuesAboveTheSetAreWrittenAsTags) {
  // Every two-character text whose C (2a + b mod 47) is a shift symbol (43..46).
  bool seen = false;
  const std::u16string set = u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";
  for (const char16_t a : set) {
    for (const char16_t b : set) {
      const int va = static_cast<int>(set.find(a));
      const int vb = static_cast<int>(set.find(b));
      const int c = (va * 2 + vb) % 47;
      if (c < 43) continue;
      const EncodeResult r = encode(input(cbarCODE93, std::u16string{a, b}));
      static const char16_t* Tags[] = {u"<$>", u"<%>", u"</>", u"<+>"};
      ASSERT_GE(r.workSymbol.size(), 8u);
      EXPECT_EQ(narrow(r.workSymbol.substr(3, 3)), narrow(Tags[c - 43]));
      EXPECT_EQ(r.cdn % 100, c);
      seen = true;
    }
  }
  EXPECT_TRUE(seen);
}

TEST(BarcodeEanUpc, Table) {
  // Sets from the standard: A (L) 0001101 0011001 0010011 0111101 0100011 0110001 0101111
  // 0111011 0110111 0001011; B (G) 0100111 0110011 0011011 0100001 0011101 0111001 0000101
  // 0010001 0001001 0010111; C (R) 1110010 1100110 1101100 1000010 1011100 1001110 1010000
  // 1000100 1001000 1110100. First digit 4: L G L L G G.
  expectRows({
      {"EAN-13", input(cbarJAN, u"490123456789"),
       "101" "0001011" "0100111" "0011001" "0010011" "0100001" "0011101" "01010" "1001110" "1010000" "1000100"
       "1001000" "1110100" "1011100" "1010",
       u"4901234567894", 4, u"4"},
      {"EAN-8", input(cbarJAN, u"1234567"),
       "101" "0011001" "0010011" "0111101" "0100011" "01010" "1001110" "1010000" "1000100" "1110010" "1010",
       u"12345670", 0, u"0"},
      {"EAN-13 with check given", input(cbarJAN, u"4901234567894"), nullptr, nullptr, -1, nullptr},
      {"JAN letter", input(cbarJAN, u"49012345678A"), nullptr, nullptr, -1, nullptr},
      {"JAN 8 digits", input(cbarJAN, u"12345678"), nullptr, nullptr, -1, nullptr},
      {"UPC-A", input(cbarUPC, u"03600029145"),
       "101" "0001101" "0111101" "0101111" "0001101" "0001101" "0001101" "01010" "1101100" "1110100" "1100110"
       "1011100" "1001110" "1101100" "1010",
       u"036000291452", 2, u"2"},
      // 0425261 expands to 04210000526, check 4: parity E O E E O O.
      {"UPC-E", input(cbarUPC, u"0425261"),
       "101" "0011101" "0010011" "0111001" "0011011" "0101111" "0011001" "0101010", u"04252614", 4, u"4"},
      {"UPC-E number system 1", input(cbarUPC, u"1425261"), nullptr, nullptr, -1, nullptr},
      {"UPC-E no expansion", input(cbarUPC, u"0123405"), nullptr, nullptr, -1, nullptr},
      {"UPC 6", input(cbarUPC, u"012345"), nullptr, nullptr, -1, nullptr},
      {"UPC 8", input(cbarUPC, u"01234565"), nullptr, nullptr, -1, nullptr},
      {"UPC 10", input(cbarUPC, u"0123456789"), nullptr, nullptr, -1, nullptr},
      {"UPC 12", input(cbarUPC, u"036000291452"), nullptr, nullptr, -1, nullptr},
      {"UPC non-digit", input(cbarUPC, u"0360002914X"), nullptr, nullptr, -1, nullptr},
      {"UPC empty", input(cbarUPC, u""), nullptr, nullptr, -1, nullptr},
  });
}

TEST(BarcodeEanUpc, UpcEParityFollowsTheCheckDigit) {
  // 012xyz0 expands to 01200000xyz; walking x, y, z reaches every check digit. The set of each
  // drawn digit must be the one the parity table gives for the check digit.
  const char* Parity[10] = {"EEEOOO", "EEOEOO", "EEOOEO", "EEOOOE", "EOEEOO",
                            "EOOEEO", "EOOOEE", "EOEOEO", "EOEOOE", "EOOEOE"};
  const char* SetA[10] = {"0001101", "0011001", "0010011", "0111101", "0100011",
                          "0110001", "0101111", "0111011", "0110111", "0001011"};
  bool seen[10] = {};
  for (int n = 0; n < 1000; ++n) {
    std::u16string code = u"012";
    code += static_cast<char16_t>(u'0' + n / 100);
    code += static_cast<char16_t>(u'0' + n / 10 % 10);
    code += static_cast<char16_t>(u'0' + n % 10);
    code += u'0';
    const EncodeResult r = encode(input(cbarUPC, code));
    ASSERT_EQ(r.elements.size(), 3u + 42u + 7u);
    const int check = r.cdn;
    ASSERT_GE(check, 0);
    seen[check] = true;
    for (int i = 0; i < 6; ++i) {
      const std::string digitBits = r.elements.substr(3 + 7 * static_cast<std::size_t>(i), 7);
      const bool odd = digitBits == SetA[code[static_cast<std::size_t>(i) + 1] - u'0'];
      EXPECT_EQ(odd ? 'O' : 'E', Parity[check][i]) << narrow(code);
    }
  }
  for (int d = 0; d < 10; ++d) EXPECT_TRUE(seen[d]) << d;
}

TEST(BarcodeEanUpc, ConversionRules) {
  struct Pair {
    const char16_t* a;
    const char16_t* e;
  };
  const Pair pairs[] = {
      {u"01234500007", u"0123457"},  // d7..d10 0000, d6 not 0, d11 5..9
      {u"01234000005", u"0123454"},  // d6..d10 00000, d5 not 0
      {u"01230000045", u"0123453"},  // d5..d9 00000, d4 3..9
      {u"04210000526", u"0425261"},  // d5..d8 0000, d4 0..2
      {u"01200000345", u"0123450"},
      {u"00000000000", u"0000000"},
  };
  for (const Pair& p : pairs) {
    EXPECT_EQ(narrow(upcAToUpcE(p.a)), narrow(p.e)) << narrow(p.a);
    EXPECT_EQ(narrow(upcEToUpcA(p.e)), narrow(p.a)) << narrow(p.e);
  }
  for (const char16_t* none : {u"11234500007", u"01234500004", u"01234500100", u"0123450000", u"0123450000A",
                               u"", u"012345000070"})
    EXPECT_EQ(narrow(upcAToUpcE(none)), "") << narrow(none);
  for (const char16_t* none : {u"1425261", u"0123405", u"0123004", u"0122453", u"012345", u"01234567", u"012345A"})
    EXPECT_EQ(narrow(upcEToUpcA(none)), "") << narrow(none);
}

TEST(BarcodeEanUpc, EveryExpandableUpcECodeRoundTrips) {
  int expandable = 0;
  std::u16string e = u"0000000";
  for (int n = 0; n < 1000000; ++n) {
    for (int i = 0, v = n; i < 6; ++i, v /= 10) e[6 - static_cast<std::size_t>(i)] = static_cast<char16_t>(u'0' + v % 10);
    const std::u16string a = upcEToUpcA(e);
    if (a.empty()) continue;
    ++expandable;
    ASSERT_EQ(a.size(), 11u);
    ASSERT_EQ(narrow(upcAToUpcE(a)), narrow(e));
  }
  // e7 5..9 with e6 not 0: 5 x 9 x 10^4; e7 4 with e5 not 0: 9 x 10^4; e7 3 with e4 3..9:
  // 7 x 10^4; e7 0..2: 3 x 10^5.
  EXPECT_EQ(expandable, 450000 + 90000 + 70000 + 300000);
}

TEST(BarcodeCode128, PatternsAreElevenModulesWithEvenBars) {
  for (int value = 0; value <= 105; ++value) {
    const std::string p = code128Pattern(value);
    ASSERT_EQ(p.size(), 6u) << value;
    int modules = 0;
    int bars = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
      const int w = (p[i] - '0') / 2 + 1;
      modules += w;
      if (i % 2 == 0) bars += w;
    }
    EXPECT_EQ(modules, 11) << value;
    EXPECT_EQ(bars % 2, 0) << value;
  }
  EXPECT_EQ(code128Pattern(0), "303232");
  EXPECT_EQ(code128Pattern(1), "323032");
  EXPECT_EQ(code128Pattern(103), "301612");
  EXPECT_EQ(code128Pattern(104), "301216");
  EXPECT_EQ(code128Pattern(105), "301252");
  EXPECT_EQ(code128StopPattern(), "3450103");
  EXPECT_EQ(code128Pattern(106), "");
  EXPECT_EQ(code128Pattern(-1), "");
}

TEST(BarcodeCode128, ValueTexts) {
  EXPECT_EQ(findCode128Value(Code128Set::A, u" "), 0);
  EXPECT_EQ(findCode128Value(Code128Set::A, u"_"), 63);
  EXPECT_EQ(findCode128Value(Code128Set::A, u"NUL"), 64);
  EXPECT_EQ(findCode128Value(Code128Set::A, u"ENO"), 69);
  EXPECT_EQ(findCode128Value(Code128Set::A, u"US"), 95);
  EXPECT_EQ(findCode128Value(Code128Set::A, u"a"), -1);
  EXPECT_EQ(findCode128Value(Code128Set::B, u"`"), 64);
  EXPECT_EQ(findCode128Value(Code128Set::B, u"~"), 94);
  EXPECT_EQ(findCode128Value(Code128Set::B, u"DEL"), 95);
  EXPECT_EQ(findCode128Value(Code128Set::B, u"NUL"), -1);
  EXPECT_EQ(findCode128Value(Code128Set::A, u"CODEB"), 100);
  EXPECT_EQ(findCode128Value(Code128Set::A, u"FNC4"), 101);
  EXPECT_EQ(findCode128Value(Code128Set::B, u"FNC4"), 100);
  EXPECT_EQ(findCode128Value(Code128Set::B, u"CODEA"), 101);
  EXPECT_EQ(findCode128Value(Code128Set::C, u"00"), 0);
  EXPECT_EQ(findCode128Value(Code128Set::C, u"99"), 99);
  EXPECT_EQ(findCode128Value(Code128Set::C, u"CODEB"), 100);
  EXPECT_EQ(findCode128Value(Code128Set::C, u"CODEA"), 101);
  EXPECT_EQ(findCode128Value(Code128Set::C, u"FNC1"), 102);
  EXPECT_EQ(findCode128Value(Code128Set::C, u"5"), -1);
  EXPECT_EQ(findCode128Value(Code128Set::A, u""), -1);
}

TEST(BarcodeCode128, Table) {
  // Checksums (start value + value x position) mod 103, worked by hand:
  // A ABC<CODEC>123456: 103 + 33 + 68 + 105 + 396 + 60 + 204 + 392 = 1361 -> 22.
  // C 1234<CODEA>5: 105 + 12 + 68 + 303 + 84 = 572 -> 57 'Y' (set A).
  // B Abc<CODEC>12: 104 + 33 + 132 + 201 + 396 + 60 = 926 -> 102, FNC1 in set C.
  // C <FNC1>0112345678901231: 105 + 102 + 2 + 36 + 136 + 280 + 468 + 630 + 96 + 279 = 2134 -> 74.
  // B abc: 104 + 65 + 132 + 201 = 502 -> 90 'z'.  A ABC: 309 -> 0 ' '.
  // A A<SHIFT>bC: 103 + 33 + 196 + 198 + 140 = 670 -> 52 'T'.
  // B Wikipedia: 104 + 55 + 146 + 225 + 292 + 400 + 414 + 476 + 584 + 585 = 3281 -> 88 'x'.
  // B `: 168 -> 65 'a'.
  // A <CODEB>abc: 103 + 100 + 130 + 198 + 268 = 799 -> 78 'n'.
  // A AB<CODEC>12: 103 + 33 + 68 + 297 + 48 = 549 -> 34.
  const auto off = [](std::u16string code, char16_t start) {
    return input(cbarCODE128, std::move(code), false, start, u'A', false);
  };
  expectRows({
      {"auto letters then digits", input(cbarCODE128, u"ABC123456"), nullptr, u"AABC<CODEC>12345622", 22, u"22"},
      {"auto odd digits", input(cbarCODE128, u"12345"), nullptr, u"C1234<CODEA>5Y", 57, u"Y"},
      {"auto lower case", input(cbarCODE128, u"Abc12"), nullptr, u"BAbc<CODEC>12<FNC1>", 102, u"<FNC1>"},
      {"auto FNC1 then digits", input(cbarCODE128, u"<FNC1>0112345678901231"), nullptr,
       u"C<FNC1>011234567890123174", 74, u"74"},
      {"auto Wikipedia", input(cbarCODE128, u"Wikipedia"), nullptr, u"BWikipediax", 88, u"x"},
      {"auto grave accent", input(cbarCODE128, u"`"), "301216" "101632" "121036" "3450103", u"B`a", 65, u"a"},
      {"auto explicit CODEB kept", input(cbarCODE128, u"<CODEB>abc"), nullptr, u"A<CODEB>abcn", 78, u"n"},
      {"auto explicit CODEC kept", input(cbarCODE128, u"AB<CODEC>12"), nullptr, u"AAB<CODEC>1234", 34, u"34"},
      {"off A abc", off(u"abc", u'A'), nullptr, nullptr, -1, nullptr},
      {"off B abc", off(u"abc", u'B'), nullptr, u"Babcz", 90, u"z"},
      {"off D is A", off(u"ABC", u'D'), nullptr, u"AABC ", 0, u" "},
      {"off shift", off(u"A<SHIFT>bC", u'A'), nullptr, u"AA<SHIFT>bCT", 52, u"T"},
      {"off shift then lower c", off(u"A<SHIFT>bc", u'A'), nullptr, nullptr, -1, nullptr},
      // CR is 77: 103 + 33 + 154 = 290 -> 84, DC4 in set A.
      {"lower-case tag name", off(u"A<cr>", u'A'), nullptr, u"AA<cr><DC4>", 84, u"<DC4>"},
      {"lt at end", off(u"AB<", u'A'), nullptr, nullptr, -1, nullptr},
      {"gt at end", off(u"AB>", u'A'), nullptr, nullptr, -1, nullptr},
      {"unknown tag", off(u"A<FOO>", u'A'), nullptr, nullptr, -1, nullptr},
      {"odd digits in C", off(u"123", u'C'), nullptr, nullptr, -1, nullptr},
      {"letter in C", off(u"1A", u'C'), nullptr, nullptr, -1, nullptr},
      {"control name in B", off(u"<NUL>", u'B'), nullptr, nullptr, -1, nullptr},
      {"past Latin-1", input(cbarCODE128, u"AB\u00C4"), nullptr, nullptr, -1, nullptr},
      {"empty", input(cbarCODE128, u""), nullptr, nullptr, -1, nullptr},
  });
}

TEST(BarcodeCode128, EscapesAndUnclosedTags) {
  // "<<>>" in set A: '<' (28) and '>' (30): 103 + 28 + 60 = 191 -> 88, the control character
  // 64 + 24 CAN, written as a tag.
  EncodeResult r = encode(input(cbarCODE128, u"<<>>", false, u'A', u'A', false));
  EXPECT_EQ(narrow(r.workSymbol), "A<<>><CAN>");
  EXPECT_EQ(r.cdn, 88);
  // A check value of '<' is written "<<": 'A' then value v with 103 + 33 + 2v = 28 mod 103.
  // 2v = 28 - 136 + 206 = 98 -> v = 49 'Q'.
  r = encode(input(cbarCODE128, u"AQ", false, u'A', u'A', false));
  EXPECT_EQ(narrow(r.workSymbol), "AAQ<<");
  EXPECT_EQ(narrow(checkCharacters(cbarCODE128, r)), "<<");
  // An unclosed tag runs to the end of the text: "<fnc1" names FNC1.
  r = encode(input(cbarCODE128, u"<fnc1", false, u'A', u'A', false));
  EXPECT_EQ(r.cdn, (103 + 102) % 103);
  // FNC1 (102) is 4 1 1 1 3 1, twice: as the token and as the check value.
  EXPECT_EQ(r.elements, std::string("301612") + "701050" + "701050" + "3450103");
}

TEST(BarcodeCode128, StartCharAndSymbol) {
  EncodeResult r = encode(input(cbarCODE128, u"ABC", false, u'D', u'A', false));
  EXPECT_EQ(r.startChar, u'A');
  r = encode(input(cbarCODE128, u"abc", false, u'A', u'A', true));
  EXPECT_EQ(r.startChar, u'B');
  r = encode(input(cbarCODE128, u"AB<CODEC>12"));
  EXPECT_EQ(narrow(r.symbol), "AB12");
  EXPECT_EQ(narrow(r.encodedText), "AB<CODEC>12");
  r = encode(input(cbarCODE128, u"ABC123456"));
  EXPECT_EQ(narrow(r.encodedText), "ABC<CODEC>123456");
  EXPECT_EQ(narrow(r.symbol), "ABC123456");
  // In set A: A, SHIFT, b in set B, C in set A again.
  r = encode(input(cbarCODE128, u"A<SHIFT>bC", false, u'A', u'A', false));
  EXPECT_EQ(r.elements, code128Pattern(103) + code128Pattern(33) + code128Pattern(98) + code128Pattern(66) +
                            code128Pattern(35) + code128Pattern(52) + code128StopPattern());
}

TEST(BarcodeCode128, AutomaticSelection) {
  struct Case {
    const char16_t* text;
    const char16_t* result;
  };
  const Case cases[] = {
      {u"ABC123456", u"AABC<CODEC>123456"},
      {u"12345", u"C1234<CODEA>5"},
      {u"abc", u"Babc"},
      {u"Abc12", u"BAbc<CODEC>12"},
      {u"<FNC1>0112345678901231", u"C<FNC1>0112345678901231"},
      {u"<FNC1>abc", u"B<FNC1>abc"},
      {u"AB<FNC1>", u"AAB<FNC1>"},
      {u"12<FNC1>", u"C12<FNC1>"},
      {u"1", u"A1"},
      {u"1a22", u"B1a<CODEC>22"},
      {u"a<CODEA>B", u"Ba<CODEA>B"},
      {u"<CODEA>B", u"B<CODEA>B"},
      {u"12<CODEB>x", u"C12<CODEB>x"},
      // DEL is only in set B (value 95), by its name.
      {u"<DEL>", u"B<DEL>"},
      {u"AB<DEL>12", u"BAB<DEL><CODEC>12"},
      {u"", u""},
  };
  for (const Case& c : cases) EXPECT_EQ(narrow(autoSelectCode128(c.text)), narrow(c.result)) << narrow(c.text);
}

TEST(BarcodeCode128, RunsAndTagSearches) {
  Code128Run run = splitCode128Run(u"123AB<FNC2>45", 0);
  EXPECT_EQ(narrow(run.digits), "12");
  EXPECT_EQ(narrow(run.rest), "3AB<FNC2>");
  EXPECT_EQ(run.restStart, 2u);
  run = splitCode128Run(u"1", 0);
  EXPECT_EQ(narrow(run.digits), "");
  EXPECT_EQ(narrow(run.rest), "1");
  // A "<FNC" that is not a whole tag is not extended.
  run = splitCode128Run(u"A<FNC9>", 0);
  EXPECT_EQ(narrow(run.rest), "A<FNC");
  run = splitCode128Run(u"A<FNC", 0);
  EXPECT_EQ(narrow(run.rest), "A<FNC");
  run = splitCode128Run(u"AB", 5);
  EXPECT_EQ(narrow(run.rest), "");
  EXPECT_EQ(findFncTag(u"x<FNC3>", 0), 1u);
  EXPECT_EQ(findFncTag(u"x<FNC3", 0), std::u16string::npos);
  EXPECT_EQ(findSetTag(u"ab<CODEC><SHIFT>", 0), 2u);
  EXPECT_EQ(findSetTag(u"ab<CODED><SHIFT>", 0), 9u);
  EXPECT_EQ(findSetTag(u"ab<CODE", 0), std::u16string::npos);
  EXPECT_EQ(narrow(stripSetTags(u"<SHIFT>a<CODEA>b<CODEB>c<CODEC>12<codec>")), "abc12<codec>");
  EXPECT_TRUE(hasLowerCase(u"ABz"));
  EXPECT_FALSE(hasLowerCase(u"AB`{"));
}

TEST(BarcodeCode128, LongTextTerminates) {
  std::u16string text;
  for (int i = 0; i < 4000; ++i) text += static_cast<char16_t>(i % 7 == 0 ? u'<' : i % 3 == 0 ? u'7' : u'a' + i % 26);
  (void)encode(input(cbarCODE128, text));
  text.assign(5000, u'9');
  const EncodeResult r = encode(input(cbarCODE128, text));
  EXPECT_EQ(r.elements.size(), 6u * (1 + 2500 + 1) + 7u);
}

TEST(BarcodeCustomer, Table) {
  // 1234567 and thirteen CC4: 28 + 13 x 14 = 210, r = 1, check 18 (CC8).
  std::string expected = "007030" "707020" "703060" "307060" "706030" "702070" "306070" "607030";
  for (int i = 0; i < 13; ++i) expected += "203060";
  expected += "707070" "307000";
  const std::u16string blanks20(20, u' ');
  expectRows({
      {"1234567", input(cbarCUSTOMER, u"1234567"), expected.c_str(),
       (u"1234567" + blanks20.substr(0, 13) + u" ").c_str(), 18, u" "},
      // 0 and nineteen CC4: 266 = 14 x 19, r = 0: check 0.
      {"check sum a multiple of 19", input(cbarCUSTOMER, u"0"), nullptr, (u"0" + blanks20.substr(0, 19) + u"0").c_str(),
       0, u"0"},
      // 19 digits (sum 90), the letter at the 20th place gives CC4: 104 mod 19 = 9, check 10 '-'.
      {"letter at the 20th place", input(cbarCUSTOMER, u"1234567890123456789A"), nullptr,
       u"1234567890123456789A-", 10, u"-"},
      // A = CC1 + 0, eighteen CC4: 11 + 252 = 263, r = 16, check 3.
      {"letter", input(cbarCUSTOMER, u"A"), nullptr, (u"A" + blanks20.substr(0, 19) + u"3").c_str(), 3, u"3"},
      // 23 digits: only 20 symbols (sum 90): r = 14, check 5; the readable form keeps the text.
      {"longer than 20", input(cbarCUSTOMER, u"12345678901234567890123"), nullptr, u"123456789012345678901235", 5,
       u"5"},
      // Lower case adds no symbol; the symbol still has 20 places: 1 + 19 x 14 = 267, check 18.
      {"lower case skipped", input(cbarCUSTOMER, u"abc1"), nullptr,
       (u"abc1" + blanks20.substr(0, 16) + u" ").c_str(), 18, u" "},
      {"empty", input(cbarCUSTOMER, u""), nullptr, nullptr, -1, nullptr},
  });
}

TEST(BarcodeCustomer, SymbolLengthAndLetters) {
  // K = CC2 + 0, Z = CC3 + 5, '-' = 207020.
  EncodeResult r = encode(input(cbarCUSTOMER, u"KZ-"));
  ASSERT_EQ(r.elements.size(), 6u * 23);
  EXPECT_EQ(r.elements.substr(6, 30), std::string("302060") + "702020" + "603020" + "702070" + "207020");
  for (const char16_t* code : {u"abcdefghijklmnopqrstuvwxyz", u"\u3042\u3044", u"ABCDEFGHIJKLMNOPQRSTUVWXYZ"}) {
    r = encode(input(cbarCUSTOMER, code));
    EXPECT_EQ(r.elements.size(), 6u * 23) << narrow(code);
    EXPECT_EQ(r.elements.substr(0, 6), "007030");
    EXPECT_EQ(r.elements.substr(r.elements.size() - 6), "307000");
  }
}

TEST(BarcodeCustomer, BarWidth) {
  const EncodeResult r = encode(input(cbarCUSTOMER, u"1234567"));
  // 23 groups of six: first bar at position 2, last at position 134 of 138.
  ASSERT_EQ(r.elements.size(), 138u);
  EXPECT_EQ(customerBarWidth(r.elements, 1), 134);
  EXPECT_EQ(customerBarWidth(r.elements, 2), 268);
  EXPECT_EQ(customerBarWidth("000", 2), 0);
  EXPECT_EQ(customerBarWidth("", 2), 0);
  EXPECT_EQ(customerBarWidth("070", 3), 6);
}
