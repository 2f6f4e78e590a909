// zvglyph on the letters font that zvplugin make-font writes, through the built emfcodec.so: the characters'
// metrics and stitch items printed, the picture written, and a clear refusal of a font that is not
// there, a character the font lacks and a picture that cannot be written.
#include <gtest/gtest.h>

#include <QProcess>
#include <filesystem>
#include <string>

#include "tests/support/TempFolder.h"

namespace {

struct ToolRun {
  int exitCode = -1;
  std::string output;
  std::string errors;
};

ToolRun zvglyph(const QStringList& arguments) {
  QProcess program;
  const QStringList folder{QStringLiteral("--folder"), QStringLiteral(ZV_PLUGIN_FOLDER)};
  program.start(QStringLiteral(ZV_ZVGLYPH), folder + arguments);
  ToolRun run;
  if (!program.waitForFinished(30000) || program.exitStatus() != QProcess::NormalExit) return run;
  run.exitCode = program.exitCode();
  run.output = program.readAllStandardOutput().toStdString();
  run.errors = program.readAllStandardError().toStdString();
  return run;
}

QString text(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

class ZvglyphTool : public ::testing::Test {
 protected:
  void SetUp() override {
    QProcess maker;
    maker.start(QStringLiteral(ZV_ZVPLUGIN), {QStringLiteral("make-font"), text(folder_.path())});
    ASSERT_TRUE(maker.waitForFinished(30000));
    ASSERT_EQ(maker.exitCode(), 0);
  }
  TempFolder folder_;
};

TEST_F(ZvglyphTool, PrintsEachCharacterAndDrawsTheLine) {
  for (const char* name : {"letters.mnf", "letters.mhf"}) {
    const std::filesystem::path png = folder_ / (std::string(name) + ".png");
    const ToolRun run = zvglyph({text(folder_ / name), QStringLiteral("--text"), QStringLiteral("ABC"),
                                 QStringLiteral("--png"), text(png)});
    EXPECT_EQ(run.exitCode, 0) << name << run.errors;
    // Box 0..1100 x -200..1200 at 15 mm (scale 150 / 1400): t trunc(128.57), b trunc(-21.43),
    // w trunc(117.86); the font is upright, so the advance is the width.
    EXPECT_NE(run.output.find("character A code 0041 kind aa50\n"
                              "metrics top 128 bottom -21 width 117 advance 117 bearing 0 records "),
              std::string::npos)
        << name << run.output;
    EXPECT_NE(run.output.find("character B code 0042 kind aa50\n"), std::string::npos) << name;
    // Each contour opens black and ends with its end item.
    EXPECT_EQ(run.output.find(" records 0\n"), std::string::npos) << name;
    EXPECT_NE(run.output.find("colour 0 0 0\nstitch "), std::string::npos) << name;
    EXPECT_NE(run.output.find("\nend\ncharacter B"), std::string::npos) << name;
    EXPECT_NE(run.output.find("\nend\ncharacter C code 0043 kind aa50\n"), std::string::npos) << name;
    std::error_code ignored;
    EXPECT_GT(std::filesystem::file_size(png, ignored), 0u) << name;
    const std::string picture = readBytes(png);
    ASSERT_GE(picture.size(), 24u) << name;
    EXPECT_EQ(picture.substr(1, 3), "PNG") << name;
    // The line is three advances of 117 units, 351 units drawn at 4 pixels a unit: the picture's
    // width (big-endian at byte 16) is at least 1404 pixels, margins aside.
    const auto byteAt = [&picture](std::size_t i) { return static_cast<unsigned char>(picture[i]); };
    const unsigned width = byteAt(16) << 24 | byteAt(17) << 16 | byteAt(18) << 8 | byteAt(19);
    EXPECT_GE(width, 1404u) << name;
  }
}

TEST_F(ZvglyphTool, RefusesWhatItCannotDoWithAReason) {
  struct Case {
    const char* name;
    QStringList arguments;
    const char* reason;
  };
  const Case cases[] = {
      {"no font",
       {text(folder_ / "none.mnf"), QStringLiteral("--text"), QStringLiteral("A")},
       "no such font file"},
      {"a character the font lacks",
       {text(folder_ / "letters.mnf"), QStringLiteral("--text"), QStringLiteral("A!")},
       "has no glyph of '!'"},
      {"a picture that cannot be written",
       {text(folder_ / "letters.mnf"), QStringLiteral("--text"), QStringLiteral("A"), QStringLiteral("--png"),
        text(folder_ / "no-folder" / "out.png")},
       "the picture could not be written"},
  };
  for (const Case& c : cases) {
    const ToolRun run = zvglyph(c.arguments);
    EXPECT_EQ(run.exitCode, 1) << c.name;
    EXPECT_NE(run.errors.find(c.reason), std::string::npos) << c.name << ": " << run.errors;
  }
  EXPECT_EQ(zvglyph({text(folder_ / "letters.mnf")}).exitCode, 64);
}

}  // namespace
