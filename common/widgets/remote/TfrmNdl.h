#pragma once
// The needle dialog of the remote panel (caption "Needle"): the colour changes of the design
// the machine holds, one row each, with the needle, stop, borer and speed change of each; the
// operator assigns needles 1..15, sets stops and speed changes, clears them all, edits the
// colours of the needles on the palette and sends the list back with Set. A panel, a box or a
// speed acts only on the row the operator chose.
//
// Works through the panel's session. What the two programs do differently comes in the policy
// (common/widgets/remote/RemoteDialogPolicy.h): the LAN program's dialog asks its machine for
// the list ("RND") when it opens, takes only that machine's replies and reports in its message
// line; zorvolink's panel asks and hands the replies over, its Set runs the panel's ready check
// (a refusal closes the dialog) and a missing reply closes it with the "ERROR" box.

#include <QDialog>
#include <QPointer>

#include <memory>

#include "common/formats/NeedleColours.h"
#include "common/protocol/FrameView.h"
#include "common/protocol/remote/RemoteColourChanges.h"
#include "common/services/StateWait.h"
#include "common/widgets/remote/RemoteDialogPolicy.h"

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

  // Sends the request at once when the policy says so. settings: where the needle colours
  // are kept; timer: the dialog's one-shot timer (null: the policy's).
  TfrmNdl(MachineSession* session, QWidget* owner, std::shared_ptr<SettingsStore> settings,
          std::unique_ptr<WaitTimer> timer = nullptr, RemoteDialogPolicy policy = {});
  ~TfrmNdl() override;

  // The needle panels for the machine's needle count, and the needle colours.
  void SetData(int needleCount);
  // The needle panels shown for a needle count; other counts keep all 16.
  static int NeedlePanelsFor(int needleCount);

  void ShowNeedleReply(const FrameView& frame);

  const RemoteNeedleList& Lists() const { return lists_; }
  bool PaletteMode() const { return paletteMode_; }
  bool ReplyReceived() const { return replyReceived_; }
  bool SetPending() const { return setPending_; }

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
  // Set through the policy's ready check: Set and Close wait for the timer, a refusal closes.
  void setAfterReadyCheck();
  bool send(const Bytes& frame);
  void showCurrentEntry();
  void refreshRows();
  void setPaletteMode(bool on);
  void paintNeedlePanel(int needle);

  QPointer<MachineSession> session_;
  std::shared_ptr<SettingsStore> settings_;
  RemoteDialogPolicy policy_;
  std::unique_ptr<WaitTimer> tmRemoteNeedle_;
  RemoteNeedleList lists_;
  NeedleColours colours_;
  bool replyReceived_ = false;
  bool paletteMode_ = false;
  bool checking_ = false;
  bool setPending_ = false;
  bool closing_ = false;
};
