// zvdesign and zvdesign --serial on the same files: the serial reading shows its own rules
// (its settings' sidecar switch and needle colours, zero-length jumps of the DST family kept)
// and nothing else changes.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QSettings>

#include <string>

#include "tests/common/formats/FormatsTestSupport.h"

namespace {

// exitCode stays -1 when the tool does not finish within 30 seconds or does not exit normally, so
// the ASSERT_EQ(…, 0) checks fail on those runs.
struct ToolRun {
  int exitCode = -1;
  std::string output;
};

ToolRun zvdesign(const TempFolder& home, const QStringList& arguments) {
  QProcess program;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // XDG_CONFIG_HOME and XDG_DATA_HOME point into the temp folder, so the settings the tool reads
  // are the ones the test writes, not the user's own.
  environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString((home / "config").string()));
  environment.insert(QStringLiteral("XDG_DATA_HOME"), QString::fromStdString((home / "share").string()));
  program.setProcessEnvironment(environment);
  program.start(QStringLiteral(ZV_ZVDESIGN), arguments);
  ToolRun run;
  if (!program.waitForFinished(30000) || program.exitStatus() != QProcess::NormalExit) return run;
  run.exitCode = program.exitCode();
  run.output = program.readAllStandardOutput().toStdString();
  return run;
}

// A substring test, so one call can match several whole output lines at once.
bool has(const std::string& text, const std::string& line) { return text.find(line) != std::string::npos; }

}  // namespace

TEST(ZvdesignSerial, ShowsTheSerialRulesOnTheSameFile) {
  TempFolder home;
  std::filesystem::create_directories(home / "config" / "Zorvo");
  {
    // QSettings writes its changes when it is destroyed, so this scope ends before the tool is
    // run. Zv1Rd at 0 turns sidecar reading on, and NdlCol2 gives needle 2 the colour 99 in the
    // serial reading.
    QSettings ini(QString::fromStdString((home / "config" / "Zorvo" / "ZorvoLink.ini").string()),
                  QSettings::IniFormat);
    ini.setValue(QStringLiteral("RDSET/Zv1Rd"), QStringLiteral("0"));
    ini.setValue(QStringLiteral("NDLCOL/NdlCol2"), QStringLiteral("99"));
  }
  Bytes dst = tajimaHeader();
  // Three records follow the header. The LAN run counts 3 records and no jump, while the serial
  // run counts 5 with one jump, printed as a jump marker and "move 0 0", for the zero-length jump
  // it keeps.
  for (auto b : hexBytes("01 00 03 00 00 83 00 00 F3")) dst.push_back(b);
  put(home / "z.dst", dst);
  // The sidecar gives the first colour block needle 2.
  put(home / "z.zv1", sidecarWithNeedles({2}));
  const QString design = QString::fromStdString((home / "z.dst").string());
  const QString data = QString::fromStdString((home / "data").string());

  const ToolRun lan = zvdesign(home, {design});
  // The same file again, with --serial and a data folder that the run is expected to create.
  const ToolRun serial = zvdesign(home, {QStringLiteral("--serial"), QStringLiteral("--data-dir"), data, design});
  ASSERT_EQ(lan.exitCode, 0);
  ASSERT_EQ(serial.exitCode, 0);
  // The LAN reading shows colour 37 for the block, where the serial reading takes 99 from NdlCol2.
  for (const char* line : {"rules: LAN: sidecars read, read-only media sidecars in zvoctemp, DST-family zero-length "
                           "jumps dropped\n",
                           "records: 3  stitches: 1  jumps: 0  colour blocks: 1  end records: 1\n",
                           "  1: colour 37, first record 0, stitches 1, jumps 0, needle 2, speed 0\n"})
    EXPECT_TRUE(has(lan.output, line)) << line << lan.output;
  for (const char* line : {"rules: serial: sidecars read, read-only media sidecars in zvoctemp300, DST-family "
                           "zero-length jumps kept\n",
                           "records: 5  stitches: 1  jumps: 1  colour blocks: 1  end records: 1\n",
                           "  1: colour 99, first record 0, stitches 1, jumps 1, needle 2, speed 0\n",
                           "  2: jump marker\n  3: move 0 0\n"})
    EXPECT_TRUE(has(serial.output, line)) << line << serial.output;
  EXPECT_TRUE(QDir(data).exists());

  // The switch at 1 (the program's default): no sidecar, the block's number as its colour.
  {
    QSettings ini(QString::fromStdString((home / "config" / "Zorvo" / "ZorvoLink.ini").string()),
                  QSettings::IniFormat);
    // Reopened so that only the switch changes; it is written back when the scope closes.
    ini.setValue(QStringLiteral("RDSET/Zv1Rd"), QStringLiteral("1"));
  }
  const ToolRun off = zvdesign(home, {QStringLiteral("--serial"), QStringLiteral("--data-dir"), data, design});
  ASSERT_EQ(off.exitCode, 0);
  // With the switch at 1 the sidecar is ignored, so the block's colour is just its number, 1.
  EXPECT_TRUE(has(off.output, "rules: serial: sidecars not read")) << off.output;
  EXPECT_TRUE(has(off.output, "sidecar: none (defaults)\n")) << off.output;
  EXPECT_TRUE(has(off.output, "  1: colour 1, first record 0")) << off.output;
}
