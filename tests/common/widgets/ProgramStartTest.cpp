// What both programs' second starts share: the file a command line names, whether the operator
// has a screen to see a box on, and how a file that was not passed on is told.
#include "common/widgets/ProgramStart.h"

#include <QHash>
#include <QString>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/RecordingBoxes.h"

namespace {

TEST(ProgramStart, TheFileArgumentIsTheFirstArgumentBesideTheDataFolder) {
  const struct {
    std::vector<std::string> arguments;  // after the program's own name
    const char* file;
  } rows[] = {
      {{}, ""},
      {{"/d/x.dst"}, "/d/x.dst"},
      {{"--data-dir", "/data", "/d/x.dst"}, "/d/x.dst"},
      {{"--data-dir=/data", "/d/x.dst"}, "/d/x.dst"},
      {{"/d/x.dst", "--data-dir", "/data"}, "/d/x.dst"},
      {{"--data-dir", "/data"}, ""},
      {{"--data-dir=/data"}, ""},
      // The folder of the option is never taken for the file, even when the option ends the line.
      {{"--data-dir"}, ""},
      {{"a.tap", "b.tap"}, "a.tap"},
  };
  for (const auto& row : rows) {
    std::vector<std::string> line{"ZORVOLAN"};
    line.insert(line.end(), row.arguments.begin(), row.arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : line) argv.push_back(argument.data());
    argv.push_back(nullptr);
    EXPECT_EQ(ProgramStart::fileArgument(static_cast<int>(line.size()), argv.data()).toStdString(), row.file)
        << testing::PrintToString(row.arguments);
  }
}

TEST(ProgramStart, TheOperatorSeesBoxesOnlyOnAPlatformWithAScreen) {
  const struct {
    const char* platform;
    const char* display;
    const char* wayland;
    bool box;
  } rows[] = {
      {"", "", "", false},
      {"", ":0", "", true},
      {"", "", "wayland-0", true},
      {"offscreen", ":0", "wayland-0", false},
      {"minimal", ":0", "", false},
      {"xcb", "", "", false},
      {"xcb", ":0", "", true},
      {"wayland", ":0", "", false},
      {"wayland;xcb", ":0", "", true},
      {"wayland-egl", "", "wayland-0", true},
      {"offscreen;xcb", ":0", "", false},
      {"eglfs", "", "", true},
      {"vnc:size=800x600", "", "", true},
  };
  for (const auto& row : rows) {
    const QHash<QString, QString> environment{{QStringLiteral("QT_QPA_PLATFORM"), QString::fromLatin1(row.platform)},
                                              {QStringLiteral("DISPLAY"), QString::fromLatin1(row.display)},
                                              {QStringLiteral("WAYLAND_DISPLAY"), QString::fromLatin1(row.wayland)}};
    EXPECT_EQ(ProgramStart::operatorSeesBoxes(
                  [&](const char* name) { return environment.value(QString::fromLatin1(name)); }),
              row.box)
        << row.platform << " DISPLAY=" << row.display << " WAYLAND_DISPLAY=" << row.wayland;
  }
}

TEST(ProgramStart, ASecondStartTellsTheTerminalAlwaysAndABoxOnlyWhereTheOperatorLooks) {
  const ProgramStart::FaultTeller program{QStringLiteral("ZORVOLAN"), QStringLiteral("ZORVOLink LAN")};
  formtest::RecordingBoxes boxes;

  testing::internal::CaptureStderr();
  ProgramStart::tellSecondStart(program, QStringLiteral("/d/x.dst was not opened"), false);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "ZORVOLAN: /d/x.dst was not opened\n");
  EXPECT_TRUE(boxes.boxes.empty());

  testing::internal::CaptureStderr();
  ProgramStart::tellSecondStart(program, QStringLiteral("/d/x.dst was not opened"), true);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "ZORVOLAN: /d/x.dst was not opened\n");
  EXPECT_EQ(boxes.boxes, (std::vector<formtest::RecordedBox>{{MessageBoxKind::Icon::Warning,
                                                              QStringLiteral("ZORVOLink LAN"),
                                                              QStringLiteral("/d/x.dst was not opened")}}));
}

}  // namespace
