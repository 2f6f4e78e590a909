#pragma once
// The frame-out distances of the frame-out windows: X and Y typed in millimetres (the
// millimetre-edit rule, held as tenths), the presets Left (100, 100), Front (0, 100) and Right
// (-100, 100) under their pictures, and "Reset" (0, 0). Typing in an edit clears the presets;
// the chosen preset's picture is opaque, the others are drawn transparent.

#include <QWidget>

#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class FrameOutDistances : public QWidget {
  Q_OBJECT

 public:
  // Distances of the presets, in millimetres as the edits show them.
  static constexpr const char* LeftX = "100";
  static constexpr const char* LeftY = "100";
  static constexpr const char* FrontX = "0";
  static constexpr const char* FrontY = "100";
  static constexpr const char* RightX = "-100";
  static constexpr const char* RightY = "100";

  explicit FrameOutDistances(QWidget* parent = nullptr);

  std::int32_t X() const { return x_; }
  std::int32_t Y() const { return y_; }
  // Shows the distances (tenths) through the edits' rule; the presets stay as they are.
  void ShowValues(std::int32_t x, std::int32_t y);
  bool PictureOpaque(const QLabel* picture) const;
  // The preset whose distances (tenths) these are is checked and its picture opaque; other
  // distances leave no preset checked. The edits are not touched.
  void ShowPresetOf(std::int32_t x, std::int32_t y);

  QLineEdit* edFrmoutX = nullptr;
  QLineEdit* edFrmoutY = nullptr;
  QPushButton* btnReset = nullptr;
  QRadioButton* rbLeft = nullptr;
  QRadioButton* rbFront = nullptr;
  QRadioButton* rbRight = nullptr;
  QLabel* imgLeft = nullptr;
  QLabel* imgFront = nullptr;
  QLabel* imgRight = nullptr;

  void rbLeftClick();
  void rbFrontClick();
  void rbRightClick();
  void btnResetClick();
  void clearPresets();

 private:
  void edFrmoutChange(QLineEdit* edit, std::int32_t& value);
  void choosePreset(QRadioButton* chosen, const char* x, const char* y);

  std::int32_t x_ = 0;
  std::int32_t y_ = 0;
  bool settingText_ = false;
};
