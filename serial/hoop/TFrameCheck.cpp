// The hoop check window: its controls, its lists as the form holds them, its life from creation
// to closing. Drawing is FrameCheckDrawing.cpp, the machine exchanges FrameCheckExchanges.cpp.
#include "serial/hoop/TFrameCheck.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/widgets/MessageBoxes.h"
#include "common/widgets/Messages.h"
#include "serial/hoop/HoopTexts.h"

namespace {

// 320 + 4 = 324, so the view placed at (2, 2) below sits inside the bevel on every side.
constexpr int PanelSize = TFrameCheck::ViewSize + 4;  // a lowered panel with a 2-pixel bevel
// An odd size makes 17 / 2 = 8 the exact middle pixel, with 8 pixels on each side of both lines.
constexpr int MarkerSize = 17;

// The stitch pointer: a small cross on a clear ground.
QPixmap markerPicture() {
  // The transparent ground lets the view show through everywhere except the two red lines through
  // row and column 8.
  QPixmap picture(MarkerSize, MarkerSize);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setPen(QPen(Qt::red, 1));
  painter.drawLine(MarkerSize / 2, 0, MarkerSize / 2, MarkerSize - 1);
  painter.drawLine(0, MarkerSize / 2, MarkerSize - 1, MarkerSize / 2);
  return picture;
}

// The hint serves as both tooltip and accessible name, since the arrow buttons carry no text.
// Auto-repeat is off because it would emit repeated pressed/released pairs, and those are what
// start and stop the move.
QToolButton* arrowButton(QWidget* parent, const char* name, Qt::ArrowType arrow, const char* hint) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setArrowType(arrow);
  button->setAutoRepeat(false);
  button->setToolTip(hoopText(hint));
  button->setAccessibleName(hoopText(hint));
  button->setFixedSize(32, 32);
  return button;
}

}  // namespace

// parts.host must not be null. host_ binds to the moved-in parts_, which is declared before host_
// and so is already set.
TFrameCheck::TFrameCheck(FrameCheckParts parts, QWidget* parent)
    : QDialog(parent), parts_(std::move(parts)), host_(*parts_.host) {
  setObjectName(QStringLiteral("FrameCheck"));
  // An injected factory is called once per timer in this order: the check timer first, then the
  // arrow timer, as FrameCheckParts expects. Without one, each timer is a real QtWaitTimer.
  const auto makeTimer = [this]() -> std::unique_ptr<WaitTimer> {
    if (parts_.timers) return parts_.timers();
    return std::make_unique<QtWaitTimer>();
  };
  tmFrameCheck_ = makeTimer();
  tmFrmChk_ = makeTimer();
  // All five layers start as 320 x 320 white. White is all one-bits in RGB32, so ANDing it with a
  // layer leaves that layer's pixels unchanged.
  for (QImage* layer : {&patternLayer_, &outlineBitmap_, &imgFrmChk_, &imageFrm_, &display_}) {
    *layer = QImage(ViewSize, ViewSize, QImage::Format_RGB32);
    layer->fill(Qt::white);
  }
  // The widgets must exist before their texts and lists are filled. The machine type wait is
  // registered before FormCreate sends the request, so the reply cannot arrive unclaimed.
  buildControls();
  applyTexts();
  fillFormLists();
  // Only these two cap options go into the check state; capFrame stays in parts_.
  state_.convertCap = parts_.convertCap;
  state_.wideCap = parts_.wideCap;
  // The next machine information reply gives the machine type.
  host_.WaitForMachineType();
  DisableMoveControls();
  showDisplay();
  FormCreate();
}

TFrameCheck::~TFrameCheck() = default;

void TFrameCheck::buildControls() {
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  Panel1 = new QFrame(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  // The sunken panel with a 2-pixel line width gives the bevel that PanelSize allows for.
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  Panel1->setLineWidth(2);
  Panel1->setFixedSize(PanelSize, PanelSize);
  ImageDisp = new QLabel(Panel1);
  ImageDisp->setObjectName(QStringLiteral("ImageDisp"));
  ImageDisp->setGeometry(2, 2, ViewSize, ViewSize);
  StitchPointer = new QLabel(Panel1);
  StitchPointer->setObjectName(QStringLiteral("StitchPointer"));
  StitchPointer->setPixmap(markerPicture());
  StitchPointer->setFixedSize(MarkerSize, MarkerSize);
  // The cross is created after ImageDisp, so it lies above the view. It lets clicks pass through
  // to the view.
  StitchPointer->setAttribute(Qt::WA_TransparentForMouseEvents);
  StitchPointer->move(154, 145);

  pCtrlFrm = new QTabWidget(this);
  pCtrlFrm->setObjectName(QStringLiteral("pCtrlFrm"));
  // The lists are made without a parent. Each gets its page as parent when it is added to that
  // page's layout below.
  const auto makeList = [this](const char* name) {
    auto* list = new QListWidget;
    list->setObjectName(QString::fromLatin1(name));
    return list;
  };
  lbxRround = makeList("lbxRround");
  lbxRsquare = makeList("lbxRsquare");
  lbxTround = makeList("lbxTround");
  lbxTsquare = makeList("lbxTsquare");
  lbxCap = makeList("lbxCap");
  lbxUser = makeList("lbxUser");
  bbtnEntry = new QPushButton;
  bbtnEntry->setObjectName(QStringLiteral("bbtnEntry"));
  // Each list on a page of its own, so that a list can be hidden while its tab stays.
  QWidget* userPage = nullptr;
  // Tab indices follow HoopTabFamilies. applyTexts maps tab i to HoopTabFamilies[i] and to the
  // i-th caption, so both orders must agree.
  for (Family family : HoopTabFamilies) {
    auto* page = new QWidget;
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(2, 2, 2, 2);
    pageLayout->addWidget(listOf(family));
    if (family == Family::User) {
      pageLayout->addWidget(bbtnEntry, 0, Qt::AlignRight);
      userPage = page;
    }
    pCtrlFrm->addTab(page, QString());
  }
  // The tab change signal is connected only further down, so this first selection does not call
  // UserShow.
  pCtrlFrm->setCurrentIndex(HoopFirstTab);
  pCtrlFrm->setUsesScrollButtons(false);

  moveUp = arrowButton(this, "moveUp", Qt::UpArrow, "TFrameCheck.moveUp.Hint");
  moveDown = arrowButton(this, "moveDown", Qt::DownArrow, "TFrameCheck.moveDown.Hint");
  moveLeft = arrowButton(this, "moveLeft", Qt::LeftArrow, "TFrameCheck.moveLeft.Hint");
  moveRight = arrowButton(this, "moveRight", Qt::RightArrow, "TFrameCheck.moveRight.Hint");
  btnFrameToCeneter = new QPushButton(this);
  btnFrameToCeneter->setObjectName(QStringLiteral("btnFrameToCeneter"));
  btnSendMovingData = new QPushButton(this);
  btnSendMovingData->setObjectName(QStringLiteral("btnSendMovingData"));
  btnFrameCheckClose = new QPushButton(this);
  btnFrameCheckClose->setObjectName(QStringLiteral("btnFrameCheckClose"));
  // With auto-default off, none of these buttons becomes the default by taking focus, so Enter
  // does not press it.
  for (QPushButton* button : {bbtnEntry, btnFrameToCeneter, btnSendMovingData, btnFrameCheckClose})
    button->setAutoDefault(false);

  gbMoveValue = new QGroupBox(this);
  gbMoveValue->setObjectName(QStringLiteral("gbMoveValue"));
  edMovingXValue = new QLineEdit(QStringLiteral("0"));
  edMovingXValue->setObjectName(QStringLiteral("edMovingXValue"));
  edMovingYValue = new QLineEdit(QStringLiteral("0"));
  edMovingYValue->setObjectName(QStringLiteral("edMovingYValue"));
  auto* lbXaxis = new QLabel;
  lbXaxis->setObjectName(QStringLiteral("lbXaxis"));
  auto* lbYaxis = new QLabel;
  lbYaxis->setObjectName(QStringLiteral("lbYaxis"));
  auto* moveValues = new QGridLayout(gbMoveValue);
  // The edits are read-only: they show the move but do not take it as input. The buddy link lets
  // each label's mnemonic focus its edit.
  for (auto [row, label, edit] : {std::tuple{0, lbXaxis, edMovingXValue}, std::tuple{1, lbYaxis, edMovingYValue}}) {
    edit->setReadOnly(true);
    edit->setAlignment(Qt::AlignRight);
    label->setBuddy(edit);
    moveValues->addWidget(label, row, 0);
    moveValues->addWidget(edit, row, 1);
  }

  // The arrows sit on a 3 x 3 cross with an empty middle cell.
  auto* arrows = new QGridLayout;
  arrows->addWidget(moveUp, 0, 1);
  arrows->addWidget(moveLeft, 1, 0);
  arrows->addWidget(moveRight, 1, 2);
  arrows->addWidget(moveDown, 2, 1);
  auto* moveRow = new QHBoxLayout;
  moveRow->addLayout(arrows);
  moveRow->addWidget(btnFrameToCeneter, 0, Qt::AlignVCenter);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnSendMovingData);
  buttons->addWidget(btnFrameCheckClose);
  auto* right = new QVBoxLayout;
  right->addWidget(pCtrlFrm, 1);
  right->addLayout(moveRow);
  right->addWidget(gbMoveValue);
  right->addLayout(buttons);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(Panel1, 0, Qt::AlignTop);
  layout->addLayout(right);
  // The window takes its layout's size and cannot be resized.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  for (Family family : HoopTabFamilies) {
    QListWidget* list = listOf(family);
    // Both a click and a keyboard activation pick the family's selected item.
    connect(list, &QListWidget::itemClicked, this, [this, family] { PickFamily(family); });
    connect(list, &QListWidget::itemActivated, this, [this, family] { PickFamily(family); });
  }
  // The "User" page lists the user hoops afresh each time it is shown.
  connect(pCtrlFrm, &QTabWidget::currentChanged, this, [this, userPage](int) {
    // The page is matched by widget, not by index.
    if (pCtrlFrm->currentWidget() == userPage) UserShow();
  });
  connect(bbtnEntry, &QPushButton::clicked, this, &TFrameCheck::bbtnEntryClick);
  const std::pair<QToolButton*, HoopMoveDirection> arrowsAndDirections[] = {{moveRight, HoopMoveDirection::Right},
                                                                              {moveLeft, HoopMoveDirection::Left},
                                                                              {moveUp, HoopMoveDirection::Up},
                                                                              {moveDown, HoopMoveDirection::Down}};
  for (const auto& [button, direction] : arrowsAndDirections) {
    // direction is captured by an init-capture because C++17 lambdas cannot capture structured
    // bindings.
    connect(button, &QToolButton::pressed, this, [this, direction = direction] { StartFrameMove(direction); });
    connect(button, &QToolButton::released, this, &TFrameCheck::StopFrameMove);
  }
  connect(btnFrameToCeneter, &QPushButton::clicked, this, &TFrameCheck::btnFrameToCeneterClick);
  connect(btnSendMovingData, &QPushButton::clicked, this, &TFrameCheck::btnSendMovingDataClick);
  // Close goes through done(Rejected), which runs FormClose.
  connect(btnFrameCheckClose, &QPushButton::clicked, this, [this] { closeWindow(); });
}

void TFrameCheck::applyTexts() {
  setWindowTitle(hoopText("TFrameCheck.Caption"));
  const char* tabs[] = {"TFrameCheck.tabRround", "TFrameCheck.tabRsquare", "TFrameCheck.tabTround",
                        "TFrameCheck.tabTsquare", "TFrameCheck.tabCap", "TFrameCheck.tabUser"};
  // Each list is read by its tab's caption (the tab is no label of the list).
  for (int i = 0; i < pCtrlFrm->count(); ++i) {
    pCtrlFrm->setTabText(i, hoopText(tabs[i]));
    listOf(HoopTabFamilies[static_cast<std::size_t>(i)])->setAccessibleName(hoopText(tabs[i]));
  }
  bbtnEntry->setText(hoopText("TFrameCheck.bbtnEntry"));
  btnFrameToCeneter->setText(hoopText("TFrameCheck.btnFrameToCeneter"));
  btnSendMovingData->setText(hoopText("TFrameCheck.btnSendMovingData"));
  btnFrameCheckClose->setText(hoopText("TFrameCheck.btnFrameCheckClose"));
  gbMoveValue->setTitle(hoopText("TFrameCheck.gbMoveValue"));
  // These labels are locals of buildControls, so they are found by object name.
  findChild<QLabel*>(QStringLiteral("lbXaxis"))->setText(hoopText("TFrameCheck.lbXaxis"));
  findChild<QLabel*>(QStringLiteral("lbYaxis"))->setText(hoopText("TFrameCheck.lbYaxis"));
}

// The switch covers every family. The final return only serves a value outside the enum.
QListWidget* TFrameCheck::listOf(Family family) const {
  switch (family) {
    case Family::TSquare: return lbxTsquare;
    case Family::TRound: return lbxTround;
    case Family::RRound: return lbxRround;
    case Family::User: return lbxUser;
    case Family::RSquare: return lbxRsquare;
    case Family::Cap: return lbxCap;
  }
  return lbxTsquare;
}

// When USB is open, the port setup is skipped. A closed serial port shows "SUsedCommPort" with the
// information icon and does not stop the window. The request is sent in every case.
void TFrameCheck::FormCreate() {
  // A serial link takes its stored port and rate; the port is opened only by the main window's
  // watch, so a closed one is told and the window goes on.
  if (!host_.IsUsbOpen()) {
    portNotedOpen_ = host_.TakePortSettings();
    if (!portNotedOpen_) error("SUsedCommPort", false);
  }
  host_.SendToMachine(remote::buildMachineInfoRequest());
  machineTypeAwaited_ = true;
}

void TFrameCheck::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Later shows, after a hide, do not run FormShow again.
  if (shownOnce_) return;
  shownOnce_ = true;
  FormShow();
}

// A single closing may run FormClose twice, here and in done. It only stops timers and sets flags,
// so the second run changes nothing.
void TFrameCheck::closeEvent(QCloseEvent* event) {
  FormClose();
  QDialog::closeEvent(event);
}

void TFrameCheck::done(int result) {
  FormClose();
  QDialog::done(result);
}

void TFrameCheck::FormClose() {
  closing_ = true;
  tmFrameCheck_->stop();
  tmFrmChk_->stop();
  // Clearing the direction ends any arrow move still in progress.
  state_.direction = HoopMoveDirection::None;
  // Nothing opened the port for this window: there is nothing to close.
  portNotedOpen_ = false;
}

void TFrameCheck::closeWindow() {
  // This returns only when the window is both closing and hidden. A closing window that is still
  // visible is closed again.
  if (closing_ && !isVisible()) return;
  done(QDialog::Rejected);
}

void TFrameCheck::information(const char* text) {
  messageBoxKind().showOk(this, MessageBoxKind::Icon::Information, message(MessageId::STitleInformation),
                          hoopText(text));
}

// The title is always the error title; errorIcon only chooses between the error and information
// icons. FormCreate passes false, so its message shows the information icon under the error title.
void TFrameCheck::error(const char* text, bool errorIcon) {
  messageBoxKind().showOk(this, errorIcon ? MessageBoxKind::Icon::Error : MessageBoxKind::Icon::Information,
                          message(MessageId::STitleError), hoopText(text));
}
