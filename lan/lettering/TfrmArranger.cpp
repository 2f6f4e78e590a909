#include "lan/lettering/TfrmArranger.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>

#include "common/widgets/Messages.h"
#include "lan/lettering/ImageLayoutCanvas.h"
#include "lan/lettering/LayoutImageBox.h"

TfrmArranger* frmArranger = nullptr;

// A first form: the view and its rulers only, until the whole window is built.
TfrmArranger::TfrmArranger(QWidget* owner)
    : QDialog(owner), plugins_(QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString()) {
  setObjectName(QStringLiteral("frmArranger"));
  //% "Design Layout"
  setWindowTitle(translatedText(QT_TRID_NOOP("TfrmArranger.Caption"), "Design Layout"));
  auto* grid = new QGridLayout(this);
  imgXaxisRuler = new LayoutImageBox(this);
  imgXaxisRuler->setFixedHeight(19);
  imgYaxisRuler = new LayoutImageBox(this);
  imgYaxisRuler->setFixedWidth(19);
  pbxView = new LayoutImageBox(this);
  pbxView->setMinimumSize(100, 100);
  lbRulerX = new QLabel(this);
  lbRulerY = new QLabel(this);
  lbRulerUnit = new QLabel(this);
  lbPitch = new QLabel(this);
  lbFontWidth = new QLabel(this);
  lbFontHeight = new QLabel(this);
  grid->addWidget(imgXaxisRuler, 0, 0, 1, 2);
  grid->addWidget(imgYaxisRuler, 1, 0);
  grid->addWidget(pbxView, 1, 1);
  viewCanvas = std::make_unique<ImageLayoutCanvas>(&pbxView->Image());
  backCanvas = std::make_unique<ImageLayoutCanvas>(&backBitmap);
  pbxView->setMouseTracking(true);
  pbxView->onPress = [this](int x, int y) { pbxViewMouseDown(x, y); };
  pbxView->onMove = [this](int x, int y, bool buttonDown) { pbxViewMouseMove(x, y, buttonDown); };
  pbxView->onRelease = [this](int x, int y) { pbxViewMouseUp(x, y); };
  pbxView->onResize = [this] { FormResize(); };
  resize(783, 596);
  makeBackBitmaps();
  DrawXRuler();
  DrawYRuler();
}

TfrmArranger::~TfrmArranger() = default;

void TfrmArranger::tbtnNewFileClick() {}
void TfrmArranger::tbtnExportClick() {}
void TfrmArranger::tbtnSendClick() {}
void TfrmArranger::tbtnUndoClick() {}
void TfrmArranger::tbtnRedoClick() {}
void TfrmArranger::tbtnPitch0Click() {}
void TfrmArranger::mnFileImportClick() {}
void TfrmArranger::Exit1Click() { close(); }
void TfrmArranger::rgpDirectionClick(int) {}
void TfrmArranger::rgpInclinationClick(int) {}
void TfrmArranger::rgpRulerUnitClick(int) {}
void TfrmArranger::chbxSetStartEndToCenterClick() {}
void TfrmArranger::spBtnViewLeftClick() {}
void TfrmArranger::spBtnViewRightClick() {}
void TfrmArranger::spBtnViewTopClick() {}
void TfrmArranger::spBtnViewBottomClick() {}
void TfrmArranger::edViewMoveValueChange() {}
void TfrmArranger::udBtnViewMoveValueClick(int) {}
LayoutSaveResult TfrmArranger::SaveLayout() { return LayoutSaveResult::Cancelled; }

void TfrmArranger::RecordEditAction(int kind) { PushEditAction(CreateEditAction(kind)); }
std::unique_ptr<TEditActionEmb> TfrmArranger::CreateEditAction(int, const FontCharacterSpec*, const std::string&,
                                                               ColorRef) {
  return nullptr;
}
void TfrmArranger::PushEditAction(std::unique_ptr<TEditActionEmb> action) {
  if (!action) return;
  if (!undoHistory) undoHistory = std::make_unique<TUdoRdo>(undoCapacity);
  undoHistory->Push(std::move(action));
}
void TfrmArranger::ClearLayout() {}
void TfrmArranger::ShowLineDirection() {}
void TfrmArranger::ShowArchStyle() {}
void TfrmArranger::ShowLinePitch() {}
void TfrmArranger::SetUnitMm() {}
void TfrmArranger::SetUnitInch() {}
void TfrmArranger::ShowMoveStepMm() {}
void TfrmArranger::ShowMoveStepInch() {}
void TfrmArranger::closeEvent(QCloseEvent* event) { QDialog::closeEvent(event); }
void TfrmArranger::reject() { QDialog::reject(); }
void TfrmArranger::keyPressEvent(QKeyEvent* event) { QDialog::keyPressEvent(event); }
void TfrmArranger::showEvent(QShowEvent* event) { QDialog::showEvent(event); }
void TfrmArranger::buildForm() {}
void TfrmArranger::retranslate() {}
bool TfrmArranger::FormCloseQuery() { return true; }
void TfrmArranger::TrimMoveValueZero(double) {}
