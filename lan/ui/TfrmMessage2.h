#pragma once
// The program's OK/Cancel box.

#include <QDialog>

class QLabel;
class QPushButton;

class TfrmMessage2 : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmMessage2(QWidget* owner = nullptr);

  // The text, centred in the box.
  void SetMessage(const QString& text);

  QLabel* lblMessage;
  QPushButton* Button1;  // "Ok"
  QPushButton* Button2;  // "Cancel"
};

// The box being shown, empty while there is none.
extern TfrmMessage2* frmMessage2;
