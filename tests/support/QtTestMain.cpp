// main() for tests that need a QApplication (widgets, sockets, timers). Each test binary
// gets its own settings and runtime folders so tests never touch the user's files.
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "tests/support/ModalWindows.h"

namespace {

// A test ends with its own windows: its waits for modal windows end, the events it posted run
// before the next test starts (a posted message box shows then), and a modal window still up
// after that is a box or dialog nobody looked at. It fails the test that left it, named, and
// is closed.
class LeftoverWindows final : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override {
    formtest::endModalWaits();
    formtest::runPostedEvents();
    for (int round = 0; round < 10; ++round) {
      QWidget* left = nullptr;
      for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->isModal()) left = window;
      if (!left) break;
      ADD_FAILURE() << "a window was still up after the test's last step: " << formtest::describeWindow(left);
      formtest::closeModal(left);
      formtest::runPostedEvents();
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir home;
  qputenv("XDG_CONFIG_HOME", QDir(home.path()).filePath("config").toUtf8());
  qputenv("XDG_DATA_HOME", QDir(home.path()).filePath("data").toUtf8());
  const QString runtime = QDir(home.path()).filePath("runtime");
  QDir().mkpath(runtime);
  QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");

  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new LeftoverWindows);
  return RUN_ALL_TESTS();
}
