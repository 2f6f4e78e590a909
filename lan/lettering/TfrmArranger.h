#pragma once
// The "Design Layout" window, where lettering and designs are laid out along base lines.
// The program makes it once at start; the main window shows it modally on request.

#include <QDialog>

class TfrmArranger : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmArranger(QWidget* owner = nullptr);
};

// The window made at start; empty before that and after the program has freed it.
extern TfrmArranger* frmArranger;
