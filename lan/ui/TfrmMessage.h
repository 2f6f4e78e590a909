#pragma once
// The program's OK box: a caption, one centred line of text and "Ok".

#include <QDialog>

class QLabel;
class QPushButton;

class TfrmMessage : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmMessage(QWidget* owner = nullptr);

  // Caption and text; the box takes the width of the text plus 50, at least 200, and
  // centres the text and the button in it. A text too wide for the screen is wrapped to it.
  void SetMessage(const QString& caption, const QString& text);

  QLabel* lblMessage;
  QPushButton* btnOk;

  static constexpr int MinimumWidth = 200;
  static constexpr int DesignHeight = 105;
  static constexpr int ButtonWidth = 70;
};

// The box being shown, empty while there is none.
extern TfrmMessage* frmMessage;
