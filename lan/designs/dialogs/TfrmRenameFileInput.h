#pragma once
// TfrmRenameFileInput, the new base name of a design file: at most 8 characters. What the
// operator types is cut back from the end until only letters, digits and underscores remain
// (or nothing, or a lone "-"), and OK is offered only for a name of 1 to 8 such characters, so
// a rename never makes a hidden ".tap" or a "-.tap". The dialog renames nothing itself.

#include <QDialog>
#include <QString>

#include <optional>

class QLineEdit;
class QPushButton;

// The filter on each edit: removes the last character until every character is an ASCII
// letter, digit or underscore, or the text is empty or exactly "-".
QString filterRenameText(QString text);
// A name OK accepts: 1 to 8 characters, each an ASCII letter, digit or underscore.
bool isDesignBaseName(const QString& text);

class TfrmRenameFileInput : public QDialog {
  Q_OBJECT

 public:
  static constexpr int MaxNameLength = 8;

  explicit TfrmRenameFileInput(QWidget* owner = nullptr);

  QLineEdit* edRename = nullptr;
  QPushButton* btnOk = nullptr;
  QPushButton* btnCancel = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void edRenameChange();
  void updateOk();
};

// Asks for the new base name of a design, starting from `currentName`. The name on OK,
// nothing on Cancel, Escape or closing.
std::optional<QString> askNewDesignName(QWidget* owner, const QString& currentName);
