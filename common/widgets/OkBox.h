#pragma once
// An OK box of the programs' own: a caption, the text centred above one button. The box takes
// the width of its text plus 50, at least 200; a text too wide for the screen it shows on (a
// long path) is wrapped to that screen, and a text of many lines makes the box taller, so that
// the whole text and the button can always be read and reached.

#include <QDialog>
#include <QFontMetrics>
#include <QString>

class QLabel;
class QPushButton;

class OkBox : public QDialog {
  Q_OBJECT

 public:
  // The button reads "OK" until the caller names it otherwise; it answers mrOk.
  explicit OkBox(QWidget* owner = nullptr);

  // Caption and text, and the box laid out for them.
  void SetMessage(const QString& caption, const QString& text);

  QLabel* lblMessage;
  QPushButton* btnOk;

  static constexpr int MinimumWidth = 200;
  static constexpr int DesignHeight = 105;
  static constexpr int ButtonWidth = 70;
};

// `text` in lines no wider than `width`: each line is broken after its last blank or "/" that
// fits (a path breaks between its folders), a word wider than the line anywhere. The text's
// own line ends stay, and no character but the blanks at a break is dropped.
QString wrappedToWidth(const QString& text, const QFontMetrics& metrics, int width);
