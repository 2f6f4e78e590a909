/*
 * Builds a modal progress dialog whose bar runs from 0 to 300 and whose one button cancels.
 * countSent gathers byte counts and moves the bar only once a step's worth has built up. The
 * button, Esc and reject all go through btnCanselClick, which sets a flag and emits
 * cancelRequested once; close requests are ignored.
 */
#include "serial/app/TprogForm.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "serial/app/SerialTexts.h"

TprogForm::TprogForm(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("progForm"));
  setWindowTitle(serialText("TprogForm.Caption"));
  setWindowModality(Qt::WindowModal);
  setCursor(Qt::BusyCursor);
  auto* column = new QVBoxLayout(this);
  ProgBar = new QProgressBar(this);
  ProgBar->setObjectName(QStringLiteral("ProgBar"));
  ProgBar->setAccessibleName(windowTitle());
  ProgBar->setRange(0, 300);
  ProgBar->setValue(0);
  ProgBar->setMinimumWidth(320);
  column->addWidget(ProgBar);
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  btnCansel = new QPushButton(serialText("TprogForm.btnCansel"), this);
  btnCansel->setObjectName(QStringLiteral("btnCansel"));
  btnCansel->setCursor(Qt::ArrowCursor);
  // Not auto-default, so Enter does not press Cancel.
  btnCansel->setAutoDefault(false);
  row->addWidget(btnCansel);
  row->addStretch(1);
  column->addLayout(row);
  connect(btnCansel, &QPushButton::clicked, this, &TprogForm::btnCanselClick);
  adjustSize();
  if (owner) {
    // Centred on the main window.
    const QRect frame = owner->window()->geometry();
    move(frame.center() - rect().center());
  }
}

TprogForm::~TprogForm() = default;

void TprogForm::btnCanselClick() {
  // Clicks or Esc presses after the first emit nothing; the flag is never cleared.
  if (cancelled_) return;
  cancelled_ = true;
  emit cancelRequested();
}

void TprogForm::countSent(qint64 bytes) {
  counted_ += bytes;
  if (counted_ < step_) return;
  // Example: with step 100, sends of 40 and 40 only count; a third 40 adds 120 to the bar at once,
  // capped at the maximum. A step of 0 moves the bar on every call.
  ProgBar->setValue(static_cast<int>(std::min<qint64>(ProgBar->value() + counted_, ProgBar->maximum())));
  counted_ = 0;
}

void TprogForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    btnCanselClick();
    return;
  }
  QDialog::keyPressEvent(event);
}

// The window has no close box; the send closes it when it ends.
void TprogForm::closeEvent(QCloseEvent* event) { event->ignore(); }

// Esc and the window system's close request are a Cancel, never a close.
void TprogForm::reject() { btnCanselClick(); }
