#pragma once
// Work Qt does on the UI thread the first time a main window with menus and text is built,
// begun early on a thread of its own while the application connects to the display, so that
// Qt finds it done: the font configuration (fontconfig reads and parses its configuration
// files and caches) and the image-format plug-ins (the menu bar's first standard icon is read
// through every one of them, which loads them all). A program makes one once it knows it runs
// (after its instance lock), before its QApplication, and waits for it once the application is
// made, before its first window: fontconfig is not to be set up by two threads at once (the
// loser of that race leaks its half-made configuration).

#include <QStringList>

#include <thread>

class StartupWarmUp {
 public:
  StartupWarmUp();
  StartupWarmUp(const StartupWarmUp&) = delete;
  StartupWarmUp& operator=(const StartupWarmUp&) = delete;

  // Waits until the work is done; the object going waits as well.
  void finish();

  // The image-format plug-in files the warm-up loads (absolute paths).
  static QStringList imageFormatPlugins();

 private:
  std::jthread worker_;
};
