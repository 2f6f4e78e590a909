#pragma once
// A box that shows one prepared picture at its top left (white where the picture does not
// reach). The dialogs compose the picture, its frame and marks into the image beforehand.

#include <QImage>
#include <QWidget>

class PictureBox : public QWidget {
  Q_OBJECT

 public:
  explicit PictureBox(QWidget* parent = nullptr);

  void setPicture(const QImage& picture);
  const QImage& picture() const { return picture_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage picture_;
};
