#pragma once
// The needle dialog of the remote panel (caption "Needle"): the colour changes of the design
// the machine holds, one row each, with the needle, stop, borer and speed change of each; the
// operator assigns needles 1..15, sets stops and speed changes, clears them all, edits the
// colours of the needles on the palette and sends the list back with Set. Works through the
// panel's session: it asks its machine for the list ("RND") when it opens and takes only that
// machine's replies.

#include <QDialog>
#include <QPointer>

#include <memory>

#include "common/formats/NeedleColours.h"
#include "common/protocol/FrameView.h"
#include "common/protocol/remote/RemoteColourChanges.h"
#include "common/services/StateWait.h"

class MachineSession;
class NeedleBlockModel;
class NeedlePanels;
class PaletteGrid;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QToolButton;
class SettingsStore;

class TfrmNdl : public QDialog {
  Q_OBJECT

 public:
  static constexpr int NoReplyMilliseconds = 2000;
  static constexpr int AfterSetMilliseconds = 1300;

  // Sends the request at once. settings: where the needle colours are kept; timer: the
  // dialog's one-shot timer (a real one when null).
  TfrmNdl(MachineSession* session, QWidget* owner, std::shared_ptr<SettingsStore> settings,
          std::unique_ptr<WaitTimer> timer = nullptr);
  ~TfrmNdl() override;

  // The needle panels for the machine's needle count, and the needle colours.
  void SetData(int needleCount);
  // The needle panels shown for a needle count; other counts keep all 16.
  static int NeedlePanelsFor(int needleCount);

  void ShowNeedleReply(const FrameView& frame);

  const RemoteNeedleList& Lists() const { return lists_; }
  bool PaletteMode() const { return paletteMode_; }
  bool ReplyReceived() const { return replyReceived_; }

  QLabel* lblNeedle = nullptr;
  QToolButton* spdbtnRemoteNeedleColor = nullptr;
  QPushButton* btnRemoteNeedleColorOk = nullptr;  // "Return"
  NeedlePanels* pnlThreads = nullptr;
  QListView* lbColorChange = nullptr;
  NeedleBlockModel* blockModel = nullptr;
  QLineEdit* edRemoteNeedleMessage = nullptr;
  QGroupBox* rgpSpeedChange = nullptr;
  QButtonGroup* rgpSpeedChangeItems = nullptr;
  QCheckBox* cbStopSet = nullptr;
  QCheckBox* cbBorerSet = nullptr;
  QPushButton* btnRemoteNeedleReset = nullptr;  // "All  Zero"
  QPushButton* btnRemoteNeedleOk = nullptr;     // "Set"
  QPushButton* btnRemoteNeedleCancel = nullptr; // "Close"
  PaletteGrid* pbxColorPalette = nullptr;

  void lbColorChangeClick(int row);
  void NeedlePanelPressed(int needle);
  void cbStopSetClick(bool checked);
  void cbBorerSetClick(bool checked);
  void rgpSpeedChangeClick(int item);
  void btnRemoteNeedleResetClick();
  void btnRemoteNeedleOkClick();
  void btnRemoteNeedleCancelClick();
  void spdbtnRemoteNeedleColorClick();
  void pbxColorPaletteClick(int index);
  void btnRemoteNeedleColorOkClick();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void tmRemoteNeedleTimer();
  void showCurrentEntry();
  void refreshRows();
  void setPaletteMode(bool on);
  void paintNeedlePanel(int needle);

  QPointer<MachineSession> session_;
  std::shared_ptr<SettingsStore> settings_;
  std::unique_ptr<WaitTimer> tmRemoteNeedle_;
  RemoteNeedleList lists_;
  NeedleColours colours_;
  bool replyReceived_ = false;
  bool paletteMode_ = false;
  bool checking_ = false;
};
