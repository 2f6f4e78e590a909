#pragma once
// The notice "Open pattern of monogram", shown and closed at once while the main window opens
// a pattern handed over by another start.

#include <QDialog>

class QLabel;

class TexportMessageForm : public QDialog {
  Q_OBJECT

 public:
  explicit TexportMessageForm(QWidget* owner = nullptr);

  QLabel* Label1;
};
