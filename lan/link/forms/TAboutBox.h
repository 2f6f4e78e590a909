#pragma once
// The About box. It is made once at start and shown as often as the operator asks.

#include <QDialog>
#include <QIcon>

class QLabel;
class QPushButton;

class TAboutBox : public QDialog {
  Q_OBJECT

 public:
  explicit TAboutBox(QWidget* owner = nullptr);

  QLabel* ProgramIcon;
  QLabel* ProductName;
  QLabel* Version;
  QLabel* Comments;
  QPushButton* OKButton;

 protected:
  void showEvent(QShowEvent* event) override;
};

// The program's icon, drawn rather than loaded so it needs no file.
QIcon programIcon();

// The About box made at start; empty before that and after the program has freed it.
extern TAboutBox* AboutBox;
