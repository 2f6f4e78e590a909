#pragma once
// A widget that shows an image the window draws into: the layout view and the two rulers.
// Painting only copies the image; whoever draws into it calls update(). Mouse and size events
// go to the handlers the window installs.

#include <QImage>
#include <QWidget>

#include <functional>

class LayoutImageBox final : public QWidget {
  Q_OBJECT

 public:
  explicit LayoutImageBox(QWidget* parent = nullptr);

  QImage& Image() { return image_; }
  const QImage& Image() const { return image_; }

  // (x, y) in the widget's pixels; the button plays no part in the layout view.
  std::function<void(int x, int y)> onPress;
  std::function<void(int x, int y, bool buttonDown)> onMove;
  std::function<void(int x, int y)> onRelease;
  std::function<void()> onResize;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QImage image_;
};
