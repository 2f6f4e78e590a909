// zvplugin: the items the tape plug-in reads from TAP files and the bank plug-in from the sample
// banks the tool writes, printed one a line, and its exit status for an export that answered,
// one that failed, one that was not called and a usage error.
#include <gtest/gtest.h>

#include <QProcess>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "tests/support/TempFolder.h"

namespace {

// The result of one run of the tool. exitCode stays -1 when the process did not finish normally,
// so any exit-code expectation then fails, and both texts stay empty.
struct ToolRun {
  int exitCode = -1;
  std::string output;
  std::string errors;
};

// Starts the tool binary whose path comes from the ZV_ZVPLUGIN build definition and blocks until
// it ends. The arguments are passed as separate strings, so paths with blanks need no quoting.
ToolRun zvplugin(const QStringList& arguments) {
  QProcess program;
  program.start(QStringLiteral(ZV_ZVPLUGIN), arguments);
  ToolRun run;
  // After 30000 ms, or on a crash, the run comes back with exit code -1 and no output; standard
  // output and errors are read only once the process has ended normally.
  if (!program.waitForFinished(30000) || program.exitStatus() != QProcess::NormalExit) return run;
  run.exitCode = program.exitCode();
  run.output = program.readAllStandardOutput().toStdString();
  run.errors = program.readAllStandardError().toStdString();
  return run;
}

// Converts a filesystem path into the QString form that the argument lists take.
QString text(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

// Fixture files are read from the source tree given by ZV_TEST_SOURCE_DIR.
const std::filesystem::path Fixtures = std::filesystem::path(ZV_TEST_SOURCE_DIR) / "tests" / "fixtures";

// A fixture path relative to Fixtures, and the whole standard output expected for it, compared
// byte for byte.
struct FixtureCase {
  const char* file;
  const char* output;
};

// The reader starts with the colour of block 0 (255, 0, 0) and gives each colour change the
// next table colour (0, 255, 0); the first record's move is kept even when it is zero.
const FixtureCase TapeFixtures[] = {
    {"plugins/example.tap", "result 1\ncolour 255 0 0\njump 0 0\nstitch 1 0\ncolour 0 255 0\nend\n"},
    {"plugins/junk-first.tap", "result 1\ncolour 255 0 0\njump 0 0\nstitch 1 0\nend\n"},
    {"plugins/empty.tap", "result 1\ncolour 255 0 0\nstitch 0 0\n"},
    // 50 55 83 | 04 01 03 | 00 00 C3 | AA AA 2B | 00 00 F3
    {"formats/zorvo.tap",
     "result 1\ncolour 255 0 0\njump 30 -40\nstitch 12 0\ncolour 0 255 0\nstitch -121 121\nend\n"},
};

// For the tape command the exit status is 0 while the printed result is 1. empty.tap shows that
// the output need not end with an end line.
TEST(zvplugin_tool, PrintsTheItemsTheTapePluginReads) {
  for (const FixtureCase& c : TapeFixtures) {
    const ToolRun run = zvplugin({QStringLiteral("--folder"), QStringLiteral(ZV_PLUGIN_FOLDER), QStringLiteral("tap"),
                                  text(Fixtures / c.file)});
    // Standard error is added to the failure message so that a plug-in loading problem shows in
    // the test log.
    EXPECT_EQ(run.exitCode, 0) << c.file << run.errors;
    EXPECT_EQ(run.output, c.output) << c.file;
  }
}

// Without --folder the tool finds the plug-in on its own, and the output must match the first
// fixture exactly.
TEST(zvplugin_tool, LoadsFromTheProgramsFolderWithoutAFolderGiven) {
  const ToolRun run = zvplugin({QStringLiteral("tap"), text(Fixtures / "plugins/example.tap")});
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.output, TapeFixtures[0].output);
}

// A missing file, a FIFO with no writer and a folder must each give result 0 and exit 1. A read
// that blocked on the FIFO would instead hit the 30 s limit and leave exit code -1.
TEST(zvplugin_tool, AFileThePluginCannotReadAnswersOne) {
  TempFolder folder;
  ASSERT_EQ(::mkfifo((folder / "pipe.tap").c_str(), 0600), 0);
  for (const std::filesystem::path& file : {folder / "missing.tap", folder / "pipe.tap", folder.path()}) {
    const ToolRun run = zvplugin({QStringLiteral("--folder"), QStringLiteral(ZV_PLUGIN_FOLDER), QStringLiteral("tap"),
                                  text(file)});
    EXPECT_EQ(run.exitCode, 1) << file;
    // Only the first line is compared, so whatever the tool prints after the result is not checked
    // here.
    EXPECT_EQ(run.output.substr(0, 9), "result 0\n") << file;
  }
}

// Each failure to call the plug-in must give exit 2, nothing on standard output and the reason on
// standard error.
TEST(zvplugin_tool, SaysWhyThePluginWasNotCalled) {
  struct Case {
    const char* fake;  // copied in as zvTap.so; none: no library
    const char* reason;
  };
  // The reasons are matched as substrings of standard error. The trailing blank in the first one
  // requires text after "no library".
  const Case cases[] = {
      {nullptr, "no library "},
      {"noexports.so", "has no zvPluginAbi export"},
      {"abionly.so", "has no readZorvoTap export"},
      {"otherabi.so", "is of another interface version"},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh folder, because copy_file fails when zvTap.so already exists and the
    // no-library case needs a folder without one.
    TempFolder folder;
    if (c.fake) std::filesystem::copy_file(std::filesystem::path(ZV_FAKE_PLUGIN_DIR) / c.fake, folder / "zvTap.so");
    // The script is written for every case, so the library alone decides why the plug-in was not
    // called.
    writeBytes(folder / "fake-script.txt", "result 1\nitems 81 00 00 ff\n");
    const ToolRun run = zvplugin({QStringLiteral("--folder"), text(folder.path()), QStringLiteral("tap"),
                                  text(Fixtures / "plugins/example.tap")});
    const std::string what = c.fake ? c.fake : "no library";
    EXPECT_EQ(run.exitCode, 2) << what;
    EXPECT_EQ(run.output, "") << what;
    EXPECT_NE(run.errors.find(c.reason), std::string::npos) << what << ": " << run.errors;
  }
}

// The fake library from ZV_FAKE_PLUGIN_DIR answers with the result and item bytes from
// fake-script.txt, so any.tap need not exist.
TEST(zvplugin_tool, ItemsOutOfPlaceArePrintedAsTheyAre) {
  // A fake zvTap.so answering 0 after a jump marker and a colour change with nothing after them.
  TempFolder folder;
  std::filesystem::copy_file(std::filesystem::path(ZV_FAKE_PLUGIN_DIR) / "zvTap.so", folder / "zvTap.so");
  // Traced: 81 10 20 30 prints as colour 48 32 16 (0x30, 0x20, 0x10, last byte first). The first
  // 82 00 prints raw, and 80 00 prints end. The items after it still print, and 81 05, short of
  // its bytes, prints raw.
  writeBytes(folder / "fake-script.txt", "result 0\nitems 81 10 20 30 82 00 80 00 82 00 81 05\n");
  const ToolRun run = zvplugin({QStringLiteral("--folder"), text(folder.path()), QStringLiteral("tap"),
                                QStringLiteral("any.tap")});
  // Result 0 from the tape plug-in means failure, hence exit 1.
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.output, "result 0\ncolour 48 32 16\nitem 82 00\nend\nitem 82 00\nitem 81 05\n");
}

// The sample banks hold three patterns (a square; a jump, the colour 0 64 255 and a zigzag; a
// diagonal) and one font of "I", "L" and "T" at steps of 10, 20 and 30 for variants 0, 1, 2.
TEST(zvplugin_tool, WritesSampleBanksAndPrintsWhatTheBankPluginReads) {
  TempFolder folder;
  // make-bank writes both sample banks into the folder and prints each path on its own line,
  // patterns first.
  const ToolRun made = zvplugin({QStringLiteral("make-bank"), text(folder.path())});
  EXPECT_EQ(made.exitCode, 0) << made.errors;
  const std::string patterns = (folder / "sample-patterns.bin").string();
  const std::string characters = (folder / "sample-characters.bin").string();
  EXPECT_EQ(made.output, patterns + "\n" + characters + "\n");

  // Each case gives the arguments that follow the bank path, the expected exit status and the
  // whole expected output. For banks, result 0 means the item was read, with exit 0.
  const struct {
    QStringList arguments;
    int exitCode;
    const char* output;
  } cases[] = {
      {{QStringLiteral("pattern"), QStringLiteral("0")},
       0,
       "result 0\ninfo records 9 colour-changes 0 width 20 height 20 max-x 20 max-y 20 min-x 0 min-y 0\n"
       "stitch 10 0\nstitch 10 0\nstitch 0 10\nstitch 0 10\nstitch -10 0\nstitch -10 0\nstitch 0 -10\nstitch 0 -10\nend\n"},
      {{QStringLiteral("pattern"), QStringLiteral("1")},
       0,
       "result 0\ninfo records 11 colour-changes 1 width 100 height 15 max-x 100 max-y 15 min-x 0 min-y 0\n"
       "jump 40 0\ncolour 0 64 255\nstitch 10 15\nstitch 10 -15\nstitch 10 15\nstitch 10 -15\nstitch 10 15\n"
       "stitch 10 -15\nend\n"},
      {{QStringLiteral("pattern"), QStringLiteral("3")}, 1, "result 2\n"},
      {{QStringLiteral("char"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")},
       0,
       "result 0\nmetrics spacing 30 top 90 bottom -15 width 60 variant 2\n"
       "stitch 0 30\nstitch 0 30\nstitch 0 30\njump 0 -90\nstitch 30 0\nstitch 30 0\nend\n"},
      {{QStringLiteral("char"), QStringLiteral("0"), QStringLiteral("3"), QStringLiteral("0")}, 1, "result 2\n"},
      {{QStringLiteral("char"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("3")}, 1, "result 2\n"},
  };
  // Pattern 0 has nine records, eight stitches of 10 plus the end, giving width 20. Pattern 3 is
  // past the three patterns, and char 0 3 0 and char 0 0 3 ask for a fourth character and a fourth
  // variant; each of these answers result 2 with exit 1. Char 0 1 2 is "L" at step 30: three
  // stitches up make top 90, then a jump back down and two stitches across.
  for (const auto& c : cases) {
    // The command word after the bank path picks the file, patterns or characters.
    const std::string& bank = c.arguments[0] == QStringLiteral("pattern") ? patterns : characters;
    const ToolRun run = zvplugin(QStringList{QStringLiteral("bank"), QString::fromStdString(bank)} + c.arguments);
    const std::string what = c.arguments.join(' ').toStdString();
    EXPECT_EQ(run.exitCode, c.exitCode) << what << run.errors;
    EXPECT_EQ(run.output, c.output) << what;
  }

  // A bank of the other kind, and a file the plug-in cannot read.
  const ToolRun otherKind = zvplugin({QStringLiteral("bank"), QString::fromStdString(characters),
                                      QStringLiteral("pattern"), QStringLiteral("0")});
  // A pattern asked of the characters bank answers result 2, the same as an index out of range.
  EXPECT_EQ(otherKind.exitCode, 1);
  EXPECT_EQ(otherKind.output, "result 2\n");
  const ToolRun missing = zvplugin({QStringLiteral("bank"), text(folder / "missing.bin"), QStringLiteral("char"),
                                    QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")});
  EXPECT_EQ(missing.exitCode, 1);
  // An unreadable bank answers result 1, which tells it apart from result 2 for a missing item;
  // both exit 1.
  EXPECT_EQ(missing.output, "result 1\n");
}

TEST(zvplugin_tool, SampleBanksThatCannotBeWrittenExitWithOne) {
  TempFolder folder;
  // The target folder is not created, so make-bank fails on its first file and prints no path.
  const ToolRun run = zvplugin({QStringLiteral("make-bank"), text(folder / "missing")});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.output, "");
  EXPECT_NE(run.errors.find("sample-patterns.bin"), std::string::npos) << run.errors;
}

TEST(zvplugin_tool, UsageErrorsExitWith64) {
  // The cases cover no arguments, a command short of or past its arguments, an unknown format or
  // bank item, and --folder without its value or without a command. They also cover a number that
  // is not a number or is larger than a 32-bit int holds, and make-bank without a folder or with
  // an empty one.
  const QStringList cases[] = {
      {},
      {QStringLiteral("tap")},
      {QStringLiteral("dst"), QStringLiteral("a.dst")},
      {QStringLiteral("tap"), QStringLiteral("a.tap"), QStringLiteral("b.tap")},
      {QStringLiteral("--folder")},
      {QStringLiteral("--folder"), QStringLiteral("/tmp"), QStringLiteral("tap")},
      {QStringLiteral("bank"), QStringLiteral("a.bin"), QStringLiteral("pattern")},
      {QStringLiteral("bank"), QStringLiteral("a.bin"), QStringLiteral("pattern"), QStringLiteral("x")},
      {QStringLiteral("bank"), QStringLiteral("a.bin"), QStringLiteral("pattern"), QStringLiteral("99999999999")},
      {QStringLiteral("bank"), QStringLiteral("a.bin"), QStringLiteral("char"), QStringLiteral("0"), QStringLiteral("0")},
      {QStringLiteral("bank"), QStringLiteral("a.bin"), QStringLiteral("char"), QStringLiteral("0"), QStringLiteral("1"),
       QStringLiteral("2x")},
      {QStringLiteral("bank"), QStringLiteral("a.bin"), QStringLiteral("glyph"), QStringLiteral("0")},
      {QStringLiteral("make-bank")},
      {QStringLiteral("make-bank"), QString()},
  };
  for (const QStringList& arguments : cases) {
    const ToolRun run = zvplugin(arguments);
    EXPECT_EQ(run.exitCode, 64) << arguments.join(' ').toStdString();
    EXPECT_NE(run.errors.find("usage: zvplugin"), std::string::npos);
  }
}

// make-font writes the sample font and the letters font in both forms; font prints the glyphs
// emfcodec.so reads.
TEST(zvplugin_tool, MakesSampleFontsAndPrintsTheirGlyphs) {
  TempFolder folder;
  // make-font prints four paths: the sample font, then the letters font, each as mnf and then mhf.
  const ToolRun made = zvplugin({QStringLiteral("make-font"), text(folder.path())});
  EXPECT_EQ(made.exitCode, 0) << made.errors;
  EXPECT_EQ(made.output, (folder / "sample-font.mnf").string() + "\n" + (folder / "sample-font.mhf").string() +
                             "\n" + (folder / "letters.mnf").string() + "\n" +
                             (folder / "letters.mhf").string() + "\n");
  // The element list expected for letter A (code 0x41); both forms of the sample font must print
  // it the same way.
  const std::string letterA =
      "start second 0 (0, 0)\n"
      "line second 0 (0, 0) (30, 70)\n"
      "run second 1 (30, 70) (60, 0)\n"
      "satin-column second 2 (60, 0) (50, 0) (30, 50) (30, 60)\n"
      "satin-arc second 3 (30, 60) (20, 40) (10, 20) (15, 25) (5, 10) (0, 0)\n"
      "end second 0 (0, 0)\n";
  // Code and kind accept 0x hex in either letter case, or decimal: 65 is 0x41, and 43600 is 0xAA50
  // (10·4096 + 10·256 + 5·16).
  const struct {
    const char* code;
    const char* kind;
    int exitCode;
    std::string output;
  } cases[] = {
      {"0x41", "0", 0,
       "result 0\nheader value 12\nheader kind aa50 code 0041 third 0 elements 6 box 0 0 60 70 origin 0 0\n" + letterA},
      {"65", "0xAA51", 0,
       "result 0\nheader value 12\nheader kind aa51 code 0041 third 0 elements 6 box 0 0 60 70 origin 0 0\n" + letterA},
      {"32", "43600", 0,  // 0xAA50
       "result 0\nheader value 12\nheader kind aa50 code 0020 third 0 elements 0 box 0 0 25 0 origin 0 0\n"
       "no element list\n"},
      {"0x20", "0xaa53", 1,  // no blank for vertical lines: the last header read
       "result 2\nheader value 12\nheader kind aa53 code 0041 third 0 elements 6 box 0 0 60 70 origin 0 0\n"
       "no element list\n"},
  };
  // The same expectations hold for both forms; the compact form is asked for with a trailing
  // compact argument.
  for (const bool compact : {false, true}) {
    const auto font = folder / (compact ? "sample-font.mhf" : "sample-font.mnf");
    for (const auto& c : cases) {
      QStringList arguments{QStringLiteral("--folder"), QStringLiteral(ZV_PLUGIN_FOLDER), QStringLiteral("font"),
                            text(font), QString::fromLatin1(c.code), QString::fromLatin1(c.kind)};
      if (compact) arguments << QStringLiteral("compact");
      const ToolRun run = zvplugin(arguments);
      EXPECT_EQ(run.exitCode, c.exitCode) << compact << c.code << run.errors;
      EXPECT_EQ(run.output, c.output) << compact << c.code;
    }
  }
}

// The font is built byte by byte and read with the plug-in the tool finds without --folder.
// Elements print as stored, so the start (3·10^7, -5·10^5) comes out as (300, -5), each divided by
// 10^5.
TEST(zvplugin_tool, PrintsFontElementsAsTheFileHoldsThem) {
  // One record of code 0x8250 (slant -10): an element of code 0x8000 (second 9) and a start
  // stored as (3*10^7, -5*10^5).
  TempFolder folder;
  // Each piece is built with an explicit length, because its bytes include zeros that would end a
  // C string early.
  const std::string file = std::string("\x01\x00\xF6\xFF" "\x50\xAA\x50\x82\x00\x00\x02\x00", 12) +
                           std::string(48, '\0') +
                           std::string("\x00\x80\x09\x00" "\x00\x7F\x01\x00\x80\xC3\xC9\x01\xE0\x5E\xF8\xFF", 16);
  writeBytes(folder / "font.mnf", file);
  const ToolRun run = zvplugin({QStringLiteral("font"), text(folder / "font.mnf"), QStringLiteral("0x8250"),
                                QStringLiteral("0")});
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.output,
            "result 0\nheader value -10\nheader kind aa50 code 8250 third 0 elements 2 box 0 0 0 0 origin 0 0\n"
            "code 8000 second 9\nstart second 1 (300, -5)\n");
  // A damaged header (a NaN top): 3.
  std::string damaged = file;
  // Overwrites offsets 42 and 43 (4 + 8 + 24 + 6, then + 7) in a copy, leaving the first file as
  // it was.
  damaged[4 + 8 + 3 * 8 + 6] = '\xF8';
  damaged[4 + 8 + 3 * 8 + 7] = '\x7F';
  writeBytes(folder / "damaged.mnf", damaged);
  const ToolRun bad = zvplugin({QStringLiteral("font"), text(folder / "damaged.mnf"), QStringLiteral("0x8250"),
                                QStringLiteral("0")});
  EXPECT_EQ(bad.exitCode, 1);
  // The reader still prints the header value before it stops with result 3, which exits 1 like
  // results 1 and 2.
  EXPECT_EQ(bad.output, "result 3\nheader value -10\n");
}

TEST(zvplugin_tool, FontFailuresAndUsageErrors) {
  TempFolder folder;
  // The default plug-in is called and answers result 1 for a file that does not exist.
  const ToolRun missing = zvplugin({QStringLiteral("font"), text(folder / "missing.mnf"), QStringLiteral("65"),
                                    QStringLiteral("0")});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_EQ(missing.output, "result 1\n");

  // With an empty temporary folder as --folder, the tool exits 2 and names the export that was not
  // called.
  const ToolRun notCalled = zvplugin({QStringLiteral("--folder"), text(folder.path()), QStringLiteral("font"),
                                      text(folder / "missing.mnf"), QStringLiteral("65"), QStringLiteral("0")});
  EXPECT_EQ(notCalled.exitCode, 2);
  EXPECT_EQ(notCalled.output, "");
  EXPECT_NE(notCalled.errors.find("readZorvoEmfFont not called: no library "), std::string::npos) << notCalled.errors;

  // As with make-bank, a missing target folder is not created, and the first file's name is
  // reported.
  const ToolRun unwritable = zvplugin({QStringLiteral("make-font"), text(folder / "missing")});
  EXPECT_EQ(unwritable.exitCode, 1);
  EXPECT_EQ(unwritable.output, "");
  EXPECT_NE(unwritable.errors.find("sample-font.mnf"), std::string::npos) << unwritable.errors;

  const QString f = QStringLiteral("font");
  const QString file = QStringLiteral("a.mnf");
  // The cases cover no kind, an unknown last word, a code past 0xFFFF, a negative code, a code
  // that is not a number, an empty kind, an extra word after compact, and make-font with no folder
  // or with two.
  const QStringList cases[] = {
      {f, file, QStringLiteral("65")},
      {f, file, QStringLiteral("65"), QStringLiteral("0"), QStringLiteral("compacted")},
      {f, file, QStringLiteral("0x10000"), QStringLiteral("0")},
      {f, file, QStringLiteral("-1"), QStringLiteral("0")},
      {f, file, QStringLiteral("A"), QStringLiteral("0")},
      {f, file, QStringLiteral("65"), QStringLiteral("")},
      {f, file, QStringLiteral("65"), QStringLiteral("0"), QStringLiteral("compact"), QStringLiteral("x")},
      {QStringLiteral("make-font")},
      {QStringLiteral("make-font"), QStringLiteral("a"), QStringLiteral("b")},
  };
  for (const QStringList& arguments : cases) {
    const ToolRun run = zvplugin(arguments);
    EXPECT_EQ(run.exitCode, 64) << arguments.join(' ').toStdString();
    EXPECT_NE(run.errors.find("usage: zvplugin"), std::string::npos);
  }
}

}  // namespace
