// The second yardstick for start-up: the least main window a program with menus shows, a menu
// bar, a tool bar and a status bar with text in them. It pays what every such window pays and
// an empty window does not: the font set read and laid out, the menu bar's standard icons read
// (through every image-format plug-in Qt has).
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QMainWindow window;
  for (const char* title : {"File(&F)", "Connection(&C)", "Window(&W)", "Help(&H)"}) {
    window.menuBar()->addMenu(QString::fromLatin1(title))->addAction(QStringLiteral("Item"));
  }
  window.addToolBar(QStringLiteral("Tools"))->addAction(QStringLiteral("Tool"));
  window.statusBar()->addPermanentWidget(new QLabel(QStringLiteral("Ready")));
  window.resize(1024, 720);
  window.show();
  return application.exec();
}
