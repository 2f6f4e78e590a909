#pragma once
// A borderless pick list: the operator chooses one line and presses OK. There is no cancel.

#include <QDialog>

#include <cstddef>

class QListWidget;
class QPushButton;

class TListSelectForm : public QDialog {
  Q_OBJECT

 public:
  explicit TListSelectForm(QWidget* owner = nullptr);

  // Adds up to `count` items from `data` (`size` bytes): the items are the 8-bit texts
  // between runs of NUL bytes, at most 255 bytes each, so there are no empty items. Stops
  // at the end of the data even when fewer items were found. Selects item 0.
  void SetItems(const char* data, std::size_t size, int count);

  // The index of the item chosen with OK; 0 until OK is pressed.
  int ChosenIndex() const { return chosenIndex_; }

  QListWidget* ListBox;
  QPushButton* OK;

  static constexpr std::size_t MaxItemBytes = 255;

 public slots:
  void OKClick();
  // The list offers no cancel: Escape does nothing.
  void reject() override {}

 private:
  int chosenIndex_ = 0;
};
