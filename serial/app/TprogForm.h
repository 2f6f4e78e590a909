#pragma once
// "Progress": the window over the main window while a pattern goes out on the serial line. It
// stays on top, has no close box, and blocks the main window while it is shown; "Cancel" or
// Esc asks the send to stop after the piece being written.

#include <QDialog>

class QProgressBar;
class QPushButton;

class TprogForm : public QDialog {
  Q_OBJECT

 public:
  explicit TprogForm(QWidget* owner);
  ~TprogForm() override;

  QProgressBar* ProgBar = nullptr;
  QPushButton* btnCansel = nullptr;

  void btnCanselClick();
  bool IsCancelled() const { return cancelled_; }

  // The bar's step: bytes counted since the last step move the bar once they reach it.
  void setStep(qint64 step) { step_ = step; }
  qint64 step() const { return step_; }
  // Counts bytes sent; moves the bar by the count once it reaches the step.
  void countSent(qint64 bytes);

 signals:
  void cancelRequested();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  bool cancelled_ = false;
  qint64 step_ = 0;
  qint64 counted_ = 0;
};
