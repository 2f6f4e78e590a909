// zvplugin: the items the tape plug-in reads from TAP files, printed one a line, and its exit
// status for an export that answered, one that failed, one that was not called and a usage error.
#include <gtest/gtest.h>

#include <QProcess>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "tests/support/TempFolder.h"

namespace {

struct ToolRun {
  int exitCode = -1;
  std::string output;
  std::string errors;
};

ToolRun zvplugin(const QStringList& arguments) {
  QProcess program;
  program.start(QStringLiteral(ZV_ZVPLUGIN), arguments);
  ToolRun run;
  if (!program.waitForFinished(30000) || program.exitStatus() != QProcess::NormalExit) return run;
  run.exitCode = program.exitCode();
  run.output = program.readAllStandardOutput().toStdString();
  run.errors = program.readAllStandardError().toStdString();
  return run;
}

QString text(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

const std::filesystem::path Fixtures = std::filesystem::path(ZV_TEST_SOURCE_DIR) / "tests" / "fixtures";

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

TEST(zvplugin_tool, PrintsTheItemsTheTapePluginReads) {
  for (const FixtureCase& c : TapeFixtures) {
    const ToolRun run = zvplugin({QStringLiteral("--folder"), QStringLiteral(ZV_PLUGIN_FOLDER), QStringLiteral("tap"),
                                  text(Fixtures / c.file)});
    EXPECT_EQ(run.exitCode, 0) << c.file << run.errors;
    EXPECT_EQ(run.output, c.output) << c.file;
  }
}

TEST(zvplugin_tool, LoadsFromTheProgramsFolderWithoutAFolderGiven) {
  const ToolRun run = zvplugin({QStringLiteral("tap"), text(Fixtures / "plugins/example.tap")});
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.output, TapeFixtures[0].output);
}

TEST(zvplugin_tool, AFileThePluginCannotReadAnswersOne) {
  TempFolder folder;
  ASSERT_EQ(::mkfifo((folder / "pipe.tap").c_str(), 0600), 0);
  for (const std::filesystem::path& file : {folder / "missing.tap", folder / "pipe.tap", folder.path()}) {
    const ToolRun run = zvplugin({QStringLiteral("--folder"), QStringLiteral(ZV_PLUGIN_FOLDER), QStringLiteral("tap"),
                                  text(file)});
    EXPECT_EQ(run.exitCode, 1) << file;
    EXPECT_EQ(run.output.substr(0, 9), "result 0\n") << file;
  }
}

TEST(zvplugin_tool, SaysWhyThePluginWasNotCalled) {
  struct Case {
    const char* fake;  // copied in as zvTap.so; none: no library
    const char* reason;
  };
  const Case cases[] = {
      {nullptr, "no library "},
      {"noexports.so", "has no zvPluginAbi export"},
      {"abionly.so", "has no readZorvoTap export"},
      {"otherabi.so", "is of another interface version"},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    if (c.fake) std::filesystem::copy_file(std::filesystem::path(ZV_FAKE_PLUGIN_DIR) / c.fake, folder / "zvTap.so");
    writeBytes(folder / "fake-script.txt", "result 1\nitems 81 00 00 ff\n");
    const ToolRun run = zvplugin({QStringLiteral("--folder"), text(folder.path()), QStringLiteral("tap"),
                                  text(Fixtures / "plugins/example.tap")});
    const std::string what = c.fake ? c.fake : "no library";
    EXPECT_EQ(run.exitCode, 2) << what;
    EXPECT_EQ(run.output, "") << what;
    EXPECT_NE(run.errors.find(c.reason), std::string::npos) << what << ": " << run.errors;
  }
}

TEST(zvplugin_tool, ItemsOutOfPlaceArePrintedAsTheyAre) {
  // A fake zvTap.so answering 0 after a jump marker and a colour change with nothing after them.
  TempFolder folder;
  std::filesystem::copy_file(std::filesystem::path(ZV_FAKE_PLUGIN_DIR) / "zvTap.so", folder / "zvTap.so");
  writeBytes(folder / "fake-script.txt", "result 0\nitems 81 10 20 30 82 00 80 00 82 00 81 05\n");
  const ToolRun run = zvplugin({QStringLiteral("--folder"), text(folder.path()), QStringLiteral("tap"),
                                QStringLiteral("any.tap")});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.output, "result 0\ncolour 48 32 16\nitem 82 00\nend\nitem 82 00\nitem 81 05\n");
}

TEST(zvplugin_tool, UsageErrorsExitWith64) {
  const QStringList cases[] = {
      {},
      {QStringLiteral("tap")},
      {QStringLiteral("dst"), QStringLiteral("a.dst")},
      {QStringLiteral("tap"), QStringLiteral("a.tap"), QStringLiteral("b.tap")},
      {QStringLiteral("--folder")},
      {QStringLiteral("--folder"), QStringLiteral("/tmp"), QStringLiteral("tap")},
  };
  for (const QStringList& arguments : cases) {
    const ToolRun run = zvplugin(arguments);
    EXPECT_EQ(run.exitCode, 64) << arguments.join(' ').toStdString();
    EXPECT_NE(run.errors.find("usage: zvplugin"), std::string::npos);
  }
}

}  // namespace
