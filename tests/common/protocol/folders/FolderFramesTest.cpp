/*
 * Checks the folder frame codec in both directions: requests from the machine, headed 'U' '>' 'U',
 * are sorted by type and letters and have folder names, listed file names or name-search fields
 * cut out of them, while replies for the machine are headed 'U' '<' 'U' and checked byte by byte.
 * Each request is made by machineFrame and read back through a FrameView, and frames whose length
 * field disagrees with the bytes present are written by hand. The UTF-8 to Latin-1 rule seen in
 * the long-name reply is checked on its own at the end.
 */
#include "common/protocol/folders/FolderFrames.h"

#include <gtest/gtest.h>

#include <string>

using namespace folders;

namespace {

FrameView view(const Bytes& frame) { return FrameView(ByteView(frame)); }

// A frame from the machine: 'U' '>' 'U', type, length, letters, values, 0x0D 0x00.
Bytes machineFrame(char type, std::string_view letters, const std::string& values) {
  Bytes frame{'U', '>', 'U', static_cast<std::uint8_t>(type)};
  // The length counts the three letters, the values and the two closing bytes but not the six
  // header bytes: "CDF" with "DESIGNS " gives 3 + 8 + 2 = 13, and no values give 5, as in the
  // hand-built frames below.
  le::append16(frame, static_cast<std::uint16_t>(3 + values.size() + 2));
  for (char c : letters) frame.push_back(static_cast<std::uint8_t>(c));
  for (char c : values) frame.push_back(static_cast<std::uint8_t>(c));
  frame.push_back(0x0D);
  frame.push_back(0x00);
  return frame;
}

// Copies at most 16 name bytes and fills all 16 label bytes with one value, so each label is easy
// to find in the reply.
FolderListingEntry entryNamed(const std::string& name, std::uint8_t labelByte) {
  FolderListingEntry entry;
  for (std::size_t i = 0; i < name.size() && i < 16; ++i) entry.name[i] = static_cast<std::uint8_t>(name[i]);
  entry.label.fill(labelByte);
  return entry;
}

}  // namespace

TEST(FolderFrames, RecognisesEachRequestByTypeAndLetters) {
  struct Case {
    char type;
    const char* letters;
    FolderRequest request;
    bool search;
  };
  // Only type 'N' with one of the six known letter triples gives a folder request; 'M' with "SFR"
  // is the name search, which folderRequestOf reports as None and only isNameSearchRequest
  // accepts, and every other pairing gives None and false.
  const Case cases[] = {
      {'N', "CDI", FolderRequest::GoToRoot, false},      {'N', "CDF", FolderRequest::ChangeFolder, false},
      {'N', "CDR", FolderRequest::List, false},          {'N', "CDS", FolderRequest::Send, false},
      {'N', "CDH", FolderRequest::SendWithSidecar, false}, {'N', "CDL", FolderRequest::LongName, false},
      {'M', "CDR", FolderRequest::None, false},          {'N', "SFR", FolderRequest::None, false},
      {'M', "SFR", FolderRequest::None, true},           {'N', "CDX", FolderRequest::None, false},
  };
  for (const Case& c : cases) {
    const Bytes frame = machineFrame(c.type, c.letters, "");
    EXPECT_EQ(folderRequestOf(view(frame)), c.request) << c.type << c.letters;
    EXPECT_EQ(isNameSearchRequest(view(frame)), c.search) << c.type << c.letters;
  }
  // The same CDR request sent the other way, with '<' as its second byte, is not taken as a
  // request.
  const Bytes fromPc{'U', '<', 'U', 'N', 5, 0, 'C', 'D', 'R', 0x0D, 0};
  EXPECT_EQ(folderRequestOf(view(fromPc)), FolderRequest::None);
  // A frame cut off after its first letter gives None rather than a read past its end.
  EXPECT_EQ(folderRequestOf(view(Bytes{'U', '>', 'U', 'N', 5, 0, 'C'})), FolderRequest::None);
}

TEST(FolderFrames, FolderNameIsEightBytesWithTrailingBlanksCut) {
  // The name is the eight value bytes after the letters: blanks at the end are cut, blanks inside
  // stay, a zero byte ends it and bytes past the eighth are ignored.
  EXPECT_EQ(folderNameOf(view(machineFrame('N', "CDF", "DESIGNS "))), "DESIGNS");
  EXPECT_EQ(folderNameOf(view(machineFrame('N', "CDF", "..      "))), "..");
  EXPECT_EQ(folderNameOf(view(machineFrame('N', "CDF", "        "))), "");
  EXPECT_EQ(folderNameOf(view(machineFrame('N', "CDF", "ABCDEFGHIJK"))), "ABCDEFGH");
  EXPECT_EQ(folderNameOf(view(machineFrame('N', "CDF", std::string("AB\0CD   ", 8)))), "AB");
  EXPECT_EQ(folderNameOf(view(machineFrame('N', "CDF", "A B     "))), "A B");
  // A Latin-1 byte comes back as UTF-8: 0xC4 becomes the two bytes 0xC3 0x84.
  EXPECT_EQ(folderNameOf(view(machineFrame('N', "CDF", "\xC4RGER   "))), "\xC3\x84RGER");  // Latin-1 in
  // A frame that ends early: the missing bytes read as zero.
  EXPECT_EQ(folderNameOf(view(Bytes{'U', '>', 'U', 'N', 5, 0, 'C', 'D', 'F', 'A', 'B'})), "AB");
  // Length 3 and no value bytes at all give an empty name.
  EXPECT_EQ(folderNameOf(view(Bytes{'U', '>', 'U', 'N', 3, 0, 'C', 'D', 'F'})), "");
  // A short name closed by the frame's 0x0D 0x00: the closing bytes are no part of it.
  EXPECT_EQ(folderNameOf(view(machineFrame('N', "CDF", "AB"))), "AB");
  // With no values only 0x0D 0x00 follow the letters, and still no name is read.
  EXPECT_EQ(folderNameOf(view(machineFrame('N', "CDF", ""))), "");
}

TEST(FolderFrames, ListedFileNameDropsBlanksAndEndsAtZero) {
  // Blanks are dropped wherever they stand, so "DESIGN1 .DST " loses both of its blanks; a zero
  // byte ends the name early.
  EXPECT_EQ(listedFileNameOf(view(machineFrame('N', "CDS", "DESIGN1 .DST "))), "DESIGN1.DST");
  EXPECT_EQ(listedFileNameOf(view(machineFrame('N', "CDS", std::string("MYDESI~1.DST\0", 13)))), "MYDESI~1.DST");
  EXPECT_EQ(listedFileNameOf(view(machineFrame('N', "CDS", std::string("AB\0CDEFGHIJKL", 13)))), "AB");
  // Thirteen bytes at most, whatever follows.
  EXPECT_EQ(listedFileNameOf(view(machineFrame('N', "CDL", "../../.bashrc-and-more"))), "../../.bashrc");
  // Five bytes followed by the closing 0x0D 0x00: the 0x0D is not taken into the name although it
  // is neither blank nor zero.
  EXPECT_EQ(listedFileNameOf(view(machineFrame('N', "CDS", "A.DST"))), "A.DST");
}

TEST(FolderFrames, NameSearchRequestIsBoundedByTheFrame) {
  // The first value byte is a flag, 1 giving sidecarFirst, and the name follows up to its zero
  // byte.
  auto request = nameSearchRequestOf(view(machineFrame('M', "SFR", std::string("\x01" "ABC\0", 5))));
  ASSERT_TRUE(request);
  EXPECT_TRUE(request->sidecarFirst);
  EXPECT_EQ(request->name, "ABC");

  // A flag of 2 gives sidecarFirst false.
  request = nameSearchRequestOf(view(machineFrame('M', "SFR", std::string("\x02" "ABC.TAP\0", 9))));
  ASSERT_TRUE(request);
  EXPECT_FALSE(request->sidecarFirst);
  EXPECT_EQ(request->name, "ABC.TAP");

  // No terminator: the name ends where the frame's closing bytes begin.
  request = nameSearchRequestOf(view(machineFrame('M', "SFR", std::string("\x00" "ABC", 4))));
  ASSERT_TRUE(request);
  EXPECT_EQ(request->name, "ABC");
  // No terminator and no closing bytes either.
  request = nameSearchRequestOf(view(Bytes{'U', '>', 'U', 'M', 6, 0, 'S', 'F', 'R', 0, 'X', 'Y'}));
  ASSERT_TRUE(request);
  EXPECT_EQ(request->name, "XY");
  // A long name is cut, never read past the frame.
  request = nameSearchRequestOf(view(machineFrame('M', "SFR", std::string(1, '\x01') + std::string(4000, 'A'))));
  ASSERT_TRUE(request);
  EXPECT_EQ(request->name.size(), MaxSearchNameLength);

  // Length 3 leaves no room even for the flag byte, so no request is made.
  EXPECT_FALSE(nameSearchRequestOf(view(Bytes{'U', '>', 'U', 'M', 3, 0, 'S', 'F', 'R'})));
  // The closing bytes alone: no flag (the 0x0D is none).
  EXPECT_FALSE(nameSearchRequestOf(view(machineFrame('M', "SFR", ""))));
  // A flag with nothing after it still gives a request, with an empty name.
  request = nameSearchRequestOf(view(Bytes{'U', '>', 'U', 'M', 4, 0, 'S', 'F', 'R', 1}));
  ASSERT_TRUE(request);
  EXPECT_EQ(request->name, "");
}

TEST(FolderFrames, EmptyListingReplyIsElevenBytes) {
  // 'U' '<' 'U' 'N', the length 5 low byte first, the letters CDR and the closing 0x0D 0x00 make
  // eleven bytes.
  EXPECT_EQ(buildFolderListingReply({}), (Bytes{0x55, 0x3C, 0x55, 0x4E, 0x05, 0x00, 'C', 'D', 'R', 0x0D, 0x00}));
}

TEST(FolderFrames, ListingReplyHoldsNamesThenLabels) {
  const FolderListingEntry entries[] = {entryNamed("ONE", 0xA1), entryNamed("TWO", 0xB2)};
  const Bytes reply = buildFolderListingReply(entries);
  // Each entry adds 32 bytes, so two give 64 + 11 bytes and a length field of 64 + 5 = 69.
  ASSERT_EQ(reply.size(), 32u * 2 + 11);
  EXPECT_EQ(le::u16(reply, 4), 32 * 2 + 5);
  // All names come first, 16 bytes each from index 9, so the second starts at 25; the labels
  // follow from 41, the first at 41 to 56 and the second at 57 to 72, and the closing bytes sit at
  // 73 and 74.
  EXPECT_EQ(reply[9], 'O');
  EXPECT_EQ(reply[25], 'T');
  EXPECT_EQ(reply[41], 0xA1);
  EXPECT_EQ(reply[56], 0xA1);
  EXPECT_EQ(reply[57], 0xB2);
  EXPECT_EQ(reply[72], 0xB2);
  EXPECT_EQ(reply[73], 0x0D);
  EXPECT_EQ(reply[74], 0x00);
}

TEST(FolderFrames, ListingReplyStopsAt256Entries) {
  std::vector<FolderListingEntry> entries(300, entryNamed("X", 1));
  const Bytes reply = buildFolderListingReply(entries);
  // Only the first 256 of 300 entries are written: 256 × 32 + 11 = 8203 bytes.
  EXPECT_EQ(reply.size(), 8203u);
  EXPECT_EQ(le::u16(reply, 4), 32 * 256 + 5);
}

TEST(FolderFrames, LongNameReplyIs271BytesInLatin1) {
  const Bytes reply = buildLongNameReply("My design.dst");
  // 271 bytes are nine for header and letters, a 260-byte name field and the two closing bytes;
  // the length 0x0109 = 265 counts 3 + 260 + 2.
  ASSERT_EQ(reply.size(), 271u);
  EXPECT_EQ(Bytes(reply.begin(), reply.begin() + 9), (Bytes{0x55, 0x3C, 0x55, 0x4E, 0x09, 0x01, 'C', 'D', 'L'}));
  EXPECT_EQ(std::string(reply.begin() + 9, reply.begin() + 22), "My design.dst");
  // The unused part of the name field, from index 22 up to 268, is zero.
  for (std::size_t i = 22; i < 269; ++i) ASSERT_EQ(reply[i], 0) << i;
  EXPECT_EQ(reply[269], 0x0D);
  EXPECT_EQ(reply[270], 0x00);

  const Bytes accented = buildLongNameReply("Gr\xC3\xBC\xC3\x9F \xE6\x97\xA5.tap");  // Grüß 日.tap
  // ü and ß each become one Latin-1 byte (0xFC, 0xDF) and the three-byte character one '?', so ten
  // bytes stand where the UTF-8 had fourteen.
  EXPECT_EQ(std::string(accented.begin() + 9, accented.begin() + 19), "Gr\xFC\xDF ?.tap");

  const Bytes none = buildLongNameReply("");
  ASSERT_EQ(none.size(), 271u);
  for (std::size_t i = 9; i < 269; ++i) ASSERT_EQ(none[i], 0);

  // Of 300 letters only 259 fit, at 9 to 267, which leaves index 268 for the closing zero of the
  // field.
  const Bytes longest = buildLongNameReply(std::string(300, 'a'));
  ASSERT_EQ(longest.size(), 271u);
  EXPECT_EQ(longest[9 + 258], 'a');
  EXPECT_EQ(longest[9 + 259], 0);  // always ended by a zero byte
}

TEST(FolderFrames, NameSearchReplyCarriesTheCountsLowByte) {
  // Six zero bytes come before 'U' '<' 'U' 'M'; the length 6 counts the letters, one count byte
  // and the closing bytes, so the count sits at index 15.
  EXPECT_EQ(buildNameSearchReply(2),
            (Bytes{0, 0, 0, 0, 0, 0, 0x55, 0x3C, 0x55, 0x4D, 0x06, 0x00, 'S', 'F', 'R', 2, 0x0D, 0x00}));
  EXPECT_EQ(buildNameSearchReply(0)[15], 0);
  // Only the low byte of the count is sent: 258 mod 256 = 2.
  EXPECT_EQ(buildNameSearchReply(258)[15], 2);
}

TEST(FolderFrames, Utf8ToLatin1ReplacesWhatLatin1CannotHold) {
  // Code points up to 0xFF become one byte each; anything higher, three- or four-byte sequences
  // alike, becomes a single '?', and each malformed byte, here 0xFF and a lone lead byte 0xC3,
  // gives its own '?'.
  EXPECT_EQ(utf8ToLatin1("abc"), "abc");
  EXPECT_EQ(utf8ToLatin1("\xC3\xA9"), "\xE9");
  EXPECT_EQ(utf8ToLatin1("\xE2\x82\xAC"), "?");      // euro sign
  EXPECT_EQ(utf8ToLatin1("\xF0\x9F\x98\x80x"), "?x");  // outside the BMP
  EXPECT_EQ(utf8ToLatin1("\xFF\xC3"), "??");          // malformed
}
