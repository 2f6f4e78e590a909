#pragma once
// The "Design Layout" window, where lettering and designs are laid out along base lines.
// The program makes it once at start; the main window shows it modally on request.

#include <QDialog>

#include <string>

#include "lan/lettering/model/PluginBinder.h"

class TfrmArranger : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmArranger(QWidget* owner = nullptr);

  // The folder the codec plug-ins are loaded from: the program's own, taken when the window is
  // made and handed to every line.
  const std::string& PluginFolder() const { return plugins_.Folder(); }
  const PluginBinder& Plugins() const { return plugins_; }

 private:
  PluginBinder plugins_;
};

// The window made at start; empty before that and after the program has freed it.
extern TfrmArranger* frmArranger;
