/*
 * Keeps a process-wide pointer to the main window, which centreOnMainWindow uses as its anchor.
 * The other functions are small independent helpers: label values with accessible names, the
 * application style, the two-button box layout, the tool bar's extension button, and a scoped wait
 * cursor.
 */
#include "common/widgets/FormSupport.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

#include "common/widgets/Messages.h"

namespace {
QPointer<QWidget>& theMainWindow() {
  // A QPointer turns null when its window is destroyed, so mainWindow then returns nullptr rather
  // than a dangling pointer.
  static QPointer<QWidget> window;
  return window;
}
}  // namespace

void setMainWindow(QWidget* window) { theMainWindow() = window; }

QWidget* mainWindow() { return theMainWindow().data(); }

void centreOnMainWindow(QWidget* form, QWidget* owner) {
  if (!form) return;
  QWidget* anchor = mainWindow();
  if (!anchor && owner) anchor = owner->window();
  // A form that is itself the anchor is not moved.
  if (!anchor || anchor == form) return;
  const QRect frame = anchor->frameGeometry();
  const QSize size = form->size();
  // The form's top-left is the centre of the anchor's frame minus half the form's size: an anchor
  // centred at (500, 400) puts a 200 x 100 form at (400, 350).
  form->move(frame.center() - QPoint(size.width() / 2, size.height() / 2));
}

void showValue(QLabel* label, const QString& text) {
  // Values repeated by frequent reports leave the label alone: a name set again is still
  // announced to screen readers.
  if (label->text() != text) label->setText(text);
  const QString name = text.trimmed();
  if (label->accessibleName() != name) label->setAccessibleName(name);
}

bool applyWindowStyle(const QString& name) {
  if (name.isEmpty()) return false;
  QStyle* style = QStyleFactory::create(name);
  if (!style) return false;
  // QApplication takes ownership of the style.
  QApplication::setStyle(style);
  return true;
}

void layOutTwoButtonBox(QDialog* box, QLabel* message, QPushButton* first, QPushButton* second) {
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(first);
  buttons->addWidget(second);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(box);
  // The message takes the spare height.
  layout->addWidget(message, 1);
  layout->addLayout(buttons);
  box->setMinimumWidth(200);
}

// Override cursors stack, so each nested WaitCursor pops only its own entry.
WaitCursor::WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }

WaitCursor::~WaitCursor() { QApplication::restoreOverrideCursor(); }

void nameToolBarExtension(QToolBar* bar) {
  // The button is found by the object name Qt gives it; with no bar, or no such button, nothing
  // happens.
  if (auto* more = bar ? bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")) : nullptr)
    //% "More buttons"
    more->setAccessibleName(translatedText(QT_TRID_NOOP("ToolBar.Extension"), "More buttons"));
}
