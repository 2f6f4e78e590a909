/*
 * Builds the options dialog over the main window, fills it from the link settings store, keeps its
 * controls consistent while the operator edits, and writes the store and applies the link only on
 * Ok. The needle count lives in three controls kept equal through showNeedles. The slider's range
 * does the clamping, and readNeedleEdit judges typed text. The chosen method and connection mode
 * are held in method_ and multi_ rather than read back from the radios, and chooseMethod and
 * chooseMulti update them together with the controls whose enablement depends on them. The port
 * names grid sits beside the form, hidden until the Entry button widens the dialog to show it.
 */
#include "serial/app/TfrmModeSetting.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include "common/core/SerialSettings.h"
#include "common/services/QtSettingsStore.h"
#include "common/widgets/FormSupport.h"
#include "common/widgets/MessageBoxes.h"
#include "serial/app/LinkDialogs.h"
#include "serial/app/PortNamesGrid.h"
#include "serial/app/SerialTexts.h"
#include "serial/app/TMainForm.h"

namespace S = SerialSettings;

namespace {

// Creates a radio button parented to the group box, with its translated text and object name, and
// adds it to the given layout; exclusivity is set up later in the constructor.
QRadioButton* radio(QGroupBox* group, QLayout* layout, const char* name, const char* text) {
  auto* button = new QRadioButton(serialText(text), group);
  button->setObjectName(QLatin1String(name));
  layout->addWidget(button);
  return button;
}

// Creates a titled, named group box; the caller gives it its own layout.
QGroupBox* group(QWidget* parent, const char* name, const char* text) {
  auto* box = new QGroupBox(serialText(text), parent);
  box->setObjectName(QLatin1String(name));
  return box;
}

}  // namespace

// Classifies the edit's text without clamping it: "7" gives Accepted 7, "7a" gives Refused, and ""
// or "-" gives Unfinished so a half-typed value is not overwritten. Only ASCII digits count, so
// signs and other digit scripts are refused. Once the running count passes HighestNeedleCount (15)
// it stops growing, so "1234" yields 1, 12, 123 and then stays 123, and a long text cannot
// overflow int; the slider clamps the result later.
NeedleEditResult readNeedleEdit(const QString& text) {
  if (text.isEmpty() || text == QLatin1String("-")) return {NeedleEditResult::Unfinished, 0};
  int count = 0;
  for (const QChar c : text) {
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return {NeedleEditResult::Refused, 0};
    // Saturates: two characters at most are typed, but a pasted text may be longer.
    if (count <= S::HighestNeedleCount) count = count * 10 + (c.unicode() - '0');
  }
  return {NeedleEditResult::Accepted, count};
}

// The parent is the main window, so Qt deletes the dialog with it; form_ is kept to read and write
// its settings and to start the link.
TfrmModeSetting::TfrmModeSetting(TMainForm& form) : QDialog(&form), form_(form) {
  setObjectName(QStringLiteral("frmModeSetting"));
  setWindowTitle(serialText("TfrmModeSetting.Caption"));
  // Only a title, a system menu and a close button are requested, so no minimize or maximize
  // buttons are asked for.
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  auto* outer = new QHBoxLayout(this);
  auto* column = new QVBoxLayout();
  outer->addLayout(column);

  rgType = group(this, "rgType", "TfrmModeSetting.rgType");
  auto* typeLayout = new QVBoxLayout(rgType);
  TypeTwoWay = radio(rgType, typeLayout, "TypeTwoWay", "TfrmModeSetting.TwoWay");
  TypePast = radio(rgType, typeLayout, "TypePast", "TfrmModeSetting.Past");
  column->addWidget(rgType);

  gbNeedleType = group(this, "gbNeedleType", "TfrmModeSetting.gbNeedleType");
  auto* needleLayout = new QHBoxLayout(gbNeedleType);
  tbNeedleType = new QSlider(Qt::Horizontal, gbNeedleType);
  tbNeedleType->setObjectName(QStringLiteral("tbNeedleType"));
  tbNeedleType->setAccessibleName(serialText("TfrmModeSetting.gbNeedleType"));
  // The slider and the spin box share the LowestNeedleCount..HighestNeedleCount range; the
  // slider's value is the one read back as the clamped count.
  tbNeedleType->setRange(S::LowestNeedleCount, S::HighestNeedleCount);
  tbNeedleType->setPageStep(1);
  tbNeedleType->setTickPosition(QSlider::TicksBelow);
  edNeedleType = new QLineEdit(gbNeedleType);
  edNeedleType->setObjectName(QStringLiteral("edNeedleType"));
  edNeedleType->setAccessibleName(serialText("TfrmModeSetting.gbNeedleType"));
  // Two characters cover every count in range.
  edNeedleType->setMaxLength(2);
  // Input methods are off, so the edit receives plain key presses.
  edNeedleType->setAttribute(Qt::WA_InputMethodEnabled, false);
  udNeedleType = new QSpinBox(gbNeedleType);
  udNeedleType->setObjectName(QStringLiteral("udNeedleType"));
  udNeedleType->setAccessibleName(serialText("TfrmModeSetting.gbNeedleType"));
  udNeedleType->setRange(S::LowestNeedleCount, S::HighestNeedleCount);
  needleLayout->addWidget(tbNeedleType, 1);
  needleLayout->addWidget(edNeedleType);
  needleLayout->addWidget(udNeedleType);
  column->addWidget(gbNeedleType);

  rgCommunication = group(this, "rgCommunication", "TfrmModeSetting.rgCommunication");
  // addMethodChoice builds the three method radios and the COM port combo inside the group; their
  // pointers are copied into the public fields that the handlers below use.
  const MethodChoice methods = addMethodChoice(rgCommunication, "UsbComBox");
  CommRs232c = methods.rs232c;
  CommUsb = methods.usb;
  CommUsbCom = methods.usbCom;
  UsbComBox = methods.comList;
  column->addWidget(rgCommunication);

  rgBorer = group(this, "rgBorer", "TfrmModeSetting.rgBorer");
  auto* borerLayout = new QHBoxLayout(rgBorer);
  BorerYes = radio(rgBorer, borerLayout, "BorerYes", "TfrmModeSetting.Borer");
  BorerNo = radio(rgBorer, borerLayout, "BorerNo", "TfrmModeSetting.NoBorer");
  column->addWidget(rgBorer);

  rgConnectMode = group(this, "rgConnectMode", "TfrmModeSetting.rgConnectMode");
  auto* modeLayout = new QHBoxLayout(rgConnectMode);
  ModeSingle = radio(rgConnectMode, modeLayout, "ModeSingle", "TfrmModeSetting.Single");
  ModeMulti = radio(rgConnectMode, modeLayout, "ModeMulti", "TfrmModeSetting.Multi");
  EntryMachineList = new QPushButton(serialText("TfrmModeSetting.EntryMachineList"), rgConnectMode);
  EntryMachineList->setObjectName(QStringLiteral("EntryMachineList"));
  modeLayout->addWidget(EntryMachineList);
  column->addWidget(rgConnectMode);

  auto* buttons = new QHBoxLayout();
  btnModSetOk = new QPushButton(serialText("TfrmModeSetting.btnModSetOk"), this);
  btnModSetOk->setObjectName(QStringLiteral("btnModSetOk"));
  btnModSetOk->setDefault(true);
  btnModeSetCancel = new QPushButton(serialText("TfrmModeSetting.btnModeSetCancel"), this);
  btnModeSetCancel->setObjectName(QStringLiteral("btnModeSetCancel"));
  buttons->addStretch();
  buttons->addWidget(btnModSetOk);
  buttons->addWidget(btnModeSetCancel);
  column->addLayout(buttons);

  // The grid is given the main window's port names file and is filled from it by load() once the
  // stored settings are shown.
  StringGrid_ComList = new PortNamesGrid(form_.portNamesFile(), 80, 218, this);
  // Fixed a little narrower than GridWidth, which is the amount EntryMachineListClick adds to or
  // removes from the dialog's width.
  StringGrid_ComList->setFixedWidth(GridWidth - 10);
  // Hidden at start; only EntryMachineListClick shows it.
  StringGrid_ComList->hide();
  outer->addWidget(StringGrid_ComList);

  // Exclusive groups of their own: each radio group keeps one choice.
  for (QGroupBox* box : {rgType, rgBorer, rgConnectMode}) {
    // Parented to the box, so it lives as long as the group; the push button in rgConnectMode is
    // not a radio and stays outside it.
    auto* buttonsOfBox = new QButtonGroup(box);
    for (QRadioButton* button : box->findChildren<QRadioButton*>()) buttonsOfBox->addButton(button);
  }

  // What the settings hold, shown; nothing is applied to the running program.
  QtSettingsStore& store = form_.linkSettings();
  // The stored type string is compared with both known values; a value matching neither leaves
  // both radios unchecked.
  const std::string type = readString(store, S::MachineType, S::DefaultMachineType);
  TypeTwoWay->setChecked(type == S::TwoWayMachine);
  TypePast->setChecked(type == S::OneWayMachine);
  // Seeds lastAccepted_, so a refused first edit falls back to the stored count.
  lastAccepted_ = S::readNeedleCountForControls(store);
  showNeedles(lastAccepted_);
  const bool borer = readBool(store, S::BorerType, S::DefaultBorerType);
  BorerYes->setChecked(borer);
  BorerNo->setChecked(!borer);
  const int usbCom = readInt(store, S::UsbComNumber, S::DefaultUsbComNumber);
  // A stored port number out of range, e.g. -2, becomes index -1, which shows no selection and
  // makes Ok keep the stored number.
  UsbComBox->setCurrentIndex(usbCom >= 0 && usbCom <= S::HighestUsbComNumber ? usbCom : -1);
  // multi_ must be read before chooseMethod, which passes it to chooseMulti; when the method is
  // not USB-COM it is set to false there.
  multi_ = readBool(store, S::ComType, S::DefaultComType);
  chooseMethod(S::readCommMethod(store));
  StringGrid_ComList->load();

  // Handlers are connected only after the stored values are in place, so loading them triggers
  // none. The slider and the spin box both route through showNeedles, whose guard stops the echo
  // between them.
  connect(tbNeedleType, &QSlider::valueChanged, this, [this](int value) { showNeedles(value); });
  connect(udNeedleType, &QSpinBox::valueChanged, this, [this](int value) { showNeedles(value); });
  connect(edNeedleType, &QLineEdit::editingFinished, this, &TfrmModeSetting::edNeedleTypeChange);
  connect(CommRs232c, &QRadioButton::clicked, this, [this] { chooseMethod(S::cmRs232c); });
  connect(CommUsb, &QRadioButton::clicked, this, [this] { chooseMethod(S::cmUsb); });
  connect(CommUsbCom, &QRadioButton::clicked, this, [this] { chooseMethod(S::cmUsbCom); });
  connect(ModeSingle, &QRadioButton::clicked, this, [this] { chooseMulti(false); });
  connect(ModeMulti, &QRadioButton::clicked, this, [this] { chooseMulti(true); });
  connect(EntryMachineList, &QPushButton::clicked, this, &TfrmModeSetting::EntryMachineListClick);
  connect(btnModSetOk, &QPushButton::clicked, this, &TfrmModeSetting::btnModSetOkClick);
  connect(btnModeSetCancel, &QPushButton::clicked, this, &TfrmModeSetting::btnModeSetCancelClick);
  // Sizes to the contents, then centres over the main window.
  adjustSize();
  centreOnMainWindow(this, &form_);
}

TfrmModeSetting::~TfrmModeSetting() = default;

// Mirrors one count into all three needle controls. syncing_ stops the re-entry that the
// valueChanged signals from setValue would cause. The slider clamps first and its value is copied
// out, so 20 shows as 15 in the slider, the spin box and the edit alike.
void TfrmModeSetting::showNeedles(int count) {
  if (syncing_) return;
  syncing_ = true;
  tbNeedleType->setValue(count);
  const int shown = tbNeedleType->value();
  udNeedleType->setValue(shown);
  edNeedleType->setText(QString::number(shown));
  syncing_ = false;
}

void TfrmModeSetting::edNeedleTypeChange() {
  const NeedleEditResult result = readNeedleEdit(edNeedleType->text());
  if (result.kind == NeedleEditResult::Unfinished) return;
  if (result.kind == NeedleEditResult::Accepted) lastAccepted_ = result.count;
  // The slider holds the count to 6..15; the edit then shows what the slider shows.
  showNeedles(lastAccepted_);
  // Keeps the clamped count: typing 40 stores 40 above, the slider shows 15, and 15 becomes the
  // fallback for a later refused text.
  lastAccepted_ = tbNeedleType->value();
}

// Records the method, lets MethodChoice check the matching radio, and enables the connection mode
// group only for USB-COM.
void TfrmModeSetting::chooseMethod(int method) {
  method_ = method;
  MethodChoice{CommRs232c, CommUsb, CommUsbCom, UsbComBox}.show(method);
  const bool usbCom = method == S::cmUsbCom;
  rgConnectMode->setEnabled(usbCom);
  // Several machines are reached only through USB serial adapters.
  chooseMulti(usbCom && multi_);
}

// Checks both mode radios explicitly from multi_; the Entry button is enabled only for Multi with
// USB-COM chosen.
void TfrmModeSetting::chooseMulti(bool multi) {
  multi_ = multi;
  ModeSingle->setChecked(!multi);
  ModeMulti->setChecked(multi);
  EntryMachineList->setEnabled(multi && method_ == S::cmUsbCom);
}

// Toggles the port names grid. Hiding it first commits the grid's edits, then re-enables the form.
// Showing it disables everything except the Entry button, so the grid is the only thing to edit
// until it is closed again.
void TfrmModeSetting::EntryMachineListClick() {
  const bool showing = !StringGrid_ComList->isVisible();
  if (!showing) StringGrid_ComList->commit();
  for (QWidget* control : std::initializer_list<QWidget*>{btnModSetOk, btnModeSetCancel, rgBorer, rgCommunication,
                                                         gbNeedleType, rgType, UsbComBox, rgConnectMode})
    control->setEnabled(!showing);
  // The Entry button lies inside the connection mode group; it stays usable to hide the grid.
  if (showing) {
    for (QWidget* child : rgConnectMode->findChildren<QWidget*>()) child->setEnabled(child == EntryMachineList);
    // The group itself must be enabled for its enabled child to be usable, since a disabled parent
    // disables all its children.
    rgConnectMode->setEnabled(true);
  } else {
    ModeSingle->setEnabled(true);
    ModeMulti->setEnabled(true);
    // Recomputes the enablement of rgConnectMode and EntryMachineList, which the loop above set
    // without regard to the method.
    chooseMethod(method_);
  }
  // The width is taken before the grid changes visibility, so the resize adds or removes exactly
  // GridWidth from the width the operator saw.
  const int width = this->width();
  StringGrid_ComList->setVisible(showing);
  // The layout takes the grid's going at once, or the dialog's least width still holds it and
  // the dialog would not shrink back.
  layout()->activate();
  resize(showing ? width + GridWidth : width - GridWidth, height());
}

void TfrmModeSetting::btnModSetOkClick() {
  // USB is taken only when its link starts; otherwise nothing is written and the dialog
  // stays open with the method in use chosen again.
  if (method_ == S::cmUsb && form_.CommMethod() != S::cmUsb && !form_.StartUsbLink()) {
    chooseMethod(form_.CommMethod());
    return;
  }
  QtSettingsStore& store = form_.linkSettings();
  // Taken from the slider, which holds the clamped count even if the edit's text was never
  // finished.
  writeInt(store, S::NdlNumber, tbNeedleType->value());
  writeBool(store, S::BorerType, BorerYes->isChecked());
  writeBool(store, S::ComType, multi_);
  // No port chosen keeps the stored one.
  if (UsbComBox->currentIndex() >= 0) writeInt(store, S::UsbComNumber, UsbComBox->currentIndex());
  writeInt(store, S::CommMethod, method_);
  form_.SetMultiConnection(multi_);
  // The machine type setter stores "TWOWAY" for anything but "PAST".
  form_.SetMachineType(TypePast->isChecked());
  // The store is synced before ApplyLinkSettings is asked to apply the link.
  store.sync();
  // Its result says whether the USB link was taken down; the dialog is closed before the
  // information message, which is shown over the main window.
  const bool usbTakenDown = form_.ApplyLinkSettings();
  accept();
  if (usbTakenDown) ShowInformation(&form_, serialText("SUSBcablePull"));
}

void TfrmModeSetting::btnModeSetCancelClick() { reject(); }
