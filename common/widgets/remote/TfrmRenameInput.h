#pragma once
// TfrmRenameInput (caption "Rename"): the new name of a pattern in the machine's memory, 1 to
// 8 ASCII letters and digits. Whatever else is typed or pasted is cut back from the end until
// only letters and digits remain (a pasted AB-CD keeps AB; a name handed in with trailing
// blanks loses them), and OK is offered only while the name is not empty.

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;

// The filter on each change: removes the last character until every character is an ASCII
// letter or digit (or nothing is left).
QString filterPatternNameText(QString text);

class TfrmRenameInput : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmRenameInput(QWidget* owner = nullptr);

  QLineEdit* edRename = nullptr;
  QPushButton* btnOk = nullptr;
  QPushButton* btnCancel = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void edRenameChange();
};
