#pragma once
// The window style chooser: lists the styles the program can use; "Change" stores the
// chosen one in the settings (FORMSKIN FormSkin), the main window applies it afterwards.

#include <QDialog>

class QListWidget;
class QPushButton;
class SettingsStore;

class TChangeForm : public QDialog {
  Q_OBJECT

 public:
  // `settings` must outlive the form.
  explicit TChangeForm(SettingsStore& settings, QWidget* owner = nullptr);

  QListWidget* ListBox1;
  QPushButton* Change;
  QPushButton* Return;

 public slots:
  void ChangeClick();
  void ReturnClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  SettingsStore& settings_;
};
