#pragma once
// The program's Yes/No box. It has no close button: the operator answers Yes or No.

#include <QDialog>

class QLabel;
class QPushButton;

class TfrmMessage3 : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmMessage3(QWidget* owner = nullptr);

  void SetMessage(const QString& caption, const QString& text);

  QLabel* lblMessage;
  QPushButton* Button1;  // "Yes"
  QPushButton* Button2;  // "No"
};

// The box being shown, empty while there is none.
extern TfrmMessage3* frmMessage3;
