/*
 * Builds a file-open dialog: a volume combo, a folder list and a file list backed by two
 * file-system models rooted at folder_, a name field, and a preview box with figure labels.
 * Changing the name field marks a choice and, while the preview box is ticked, sends an
 * asynchronous read to PatternPreviewLoader. Only the answer whose generation matches
 * pendingGeneration_ is shown, so a newer request always supersedes older ones. The format buttons
 * and the sidecar switch write DataFmt, Zv1Wr and Zv1Rd straight into the settings store the
 * caller passes in. The constructor must build the controls before it applies settings, because
 * the handlers it calls use them.
 */
#include "serial/app/TfrmFileOpen.h"

#include <QApplication>
#include <initializer_list>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStorageInfo>
#include <QVBoxLayout>

#include "common/core/SerialSettings.h"
#include "common/widgets/MessageBoxes.h"
#include "common/widgets/Messages.h"
#include "serial/app/SerialTexts.h"

namespace S = SerialSettings;

namespace {

// Zv1Wr as the dialog reads it when none is stored.
constexpr int OpenDialogDefaultZv1Wr = 0;

// The paint box of the preview: white, the preview's picture on it while the preview is valid.
class PreviewBox final : public QWidget {
 public:
  // Keeps a reference to the dialog, which is also its parent, so the dialog outlives the box.
  PreviewBox(const TfrmFileOpen& dialog, QWidget* parent) : QWidget(parent), dialog_(dialog) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    // Drawn at the origin without scaling; LoadPreview asks for a picture of the box's own size.
    if (dialog_.PreviewValid()) painter.drawImage(0, 0, dialog_.Preview().picture);
  }

 private:
  const TfrmFileOpen& dialog_;
};

// Lists only valid, ready volumes, with the root path serving as both the name and the root.
QList<OpenVolume> mountedVolumes() {
  QList<OpenVolume> volumes;
  for (const QStorageInfo& storage : QStorageInfo::mountedVolumes())
    if (storage.isValid() && storage.isReady()) volumes.append({storage.rootPath(), storage.rootPath()});
  return volumes;
}

// The settings a preview read uses, copied for the worker thread.
std::shared_ptr<const MemorySettingsStore> readSettingsCopy(const SettingsStore& settings) {
  auto copy = std::make_shared<MemorySettingsStore>();
  // A key missing from the store is left out of the copy, so the reader falls back to its own
  // default instead of an invented value.
  auto take = [&](SettingKey key) {
    if (auto value = settings.readText(key.section, key.name)) copy->writeText(key.section, key.name, *value);
  };
  take(S::Zv1Rd);
  take(S::Zv1Wr);
  // Needle colours from 1 to DefaultNeedleCount, both ends included.
  for (int needle = 1; needle <= S::DefaultNeedleCount; ++needle) take(S::NdlColKey(needle));
  return copy;
}

}  // namespace

TfrmFileOpen::TfrmFileOpen(SettingsStore& settings, const QString& folder, Options options, QWidget* parent)
    : QDialog(parent), settings_(settings), options_(std::move(options)) {
  setObjectName(QStringLiteral("frmFileOpen"));
  setWindowTitle(serialText("TfrmFileOpen.Caption"));
  setMinimumSize(MinimumWidth, MinimumHeight);
  loader_ = new PatternPreviewLoader(this);
  // Connected before any request can be made, so no loaded signal is missed.
  connect(loader_, &PatternPreviewLoader::loaded, this, &TfrmFileOpen::previewLoaded);
  buildControls();

  // FormCreate: the tape form and the sidecar switch from the settings, the preview on.
  const int format = readInt(settings_, S::DataFmt, S::DefaultDataFmt);
  // A stored value outside 0..3 is shown as 0, and rgDataFormatClick writes it back. For example,
  // a stored 7 becomes 0 in the settings. No preview starts here because nothing is chosen yet.
  rgDataFormatClick(format >= 0 && format <= 3 ? format : 0);
  // Unlike the main window, the dialog takes a Zv1Wr never stored as 0: a first open ticks the
  // switch, and the tick stores 0 for both.
  if (readInt(settings_, S::Zv1Wr, OpenDialogDefaultZv1Wr) == 0) {
    // setChecked does not emit clicked, so the handler is called by hand to store the values.
    cbEtcFunc->setChecked(true);
    cbEtcFuncClick();
  }
  // This does not run ckbxPreviewClick either; with no name chosen, it would start nothing anyway.
  ckbxPreview->setChecked(true);

  fillVolumes();
  const QString start = QFileInfo(folder).isDir() ? folder : QDir::currentPath();
  // The root folder is the last resort when neither the given folder nor the current folder can be
  // listed.
  if (!SetFolder(start)) SetFolder(QDir::rootPath());
  // Matches against folder_, the cleaned absolute path SetFolder stored, not the raw argument.
  selectVolumeOf(folder_);

  // FormShow: the name field's first text is no choice.
  edOpenFileName->setText(QStringLiteral("*.tap"));
  // Connected only after setText, so the filler text neither sets nameChosen_ nor starts a
  // preview.
  connect(edOpenFileName, &QLineEdit::textChanged, this, &TfrmFileOpen::nameChanged);
}

TfrmFileOpen::~TfrmFileOpen() = default;

void TfrmFileOpen::buildControls() {
  // Column 0 holds the browser across rows 0 to 2, column 1 holds the preview side, and row 3
  // holds the buttons across both columns.
  auto* layout = new QGridLayout(this);

  dcbxDrive = new QComboBox(this);
  dcbxDrive->setObjectName(QStringLiteral("dcbxDrive"));
  dcbxDrive->setToolTip(serialText("TfrmFileOpen.dcbxDrive.Hint"));
  // activated fires only on a user's choice, not on setCurrentIndex, so dcbxDriveChange's own
  // index changes do not call it again.
  connect(dcbxDrive, &QComboBox::activated, this, &TfrmFileOpen::dcbxDriveChange);

  folders_ = new QFileSystemModel(this);
  // Leaving ".." in lets the operator walk up. The cleanPath in the activated handler turns
  // "…/x/.." into the parent folder.
  folders_->setFilter(QDir::AllDirs | QDir::NoDot);
  folders_->setReadOnly(true);
  files_ = new QFileSystemModel(this);
  files_->setFilter(QDir::Files);
  // The four kinds in any letter case (the model's name filters ignore case).
  files_->setNameFilters({QStringLiteral("*.tap"), QStringLiteral("*.dsz"), QStringLiteral("*.dsb"),
                          QStringLiteral("*.dst")});
  // Files that do not match are hidden rather than shown greyed out.
  files_->setNameFilterDisables(false);
  files_->setReadOnly(true);

  Splitter1 = new QSplitter(Qt::Vertical, this);
  Splitter1->setObjectName(QStringLiteral("Splitter1"));
  Splitter1->setToolTip(serialText("TfrmFileOpen.Splitter1.Hint"));
  dlbxFolder = new QListView(Splitter1);
  dlbxFolder->setObjectName(QStringLiteral("dlbxFolder"));
  dlbxFolder->setToolTip(serialText("TfrmFileOpen.dlbxFolder.Hint"));
  dlbxFolder->setModel(folders_);
  connect(dlbxFolder, &QListView::activated, this, [this](const QModelIndex& index) {
    SetFolder(QDir::cleanPath(folders_->filePath(index)));
  });
  flbxFileList = new QListView(Splitter1);
  flbxFileList->setObjectName(QStringLiteral("flbxFileList"));
  flbxFileList->setToolTip(serialText("TfrmFileOpen.flbxFileList.Hint"));
  flbxFileList->setModel(files_);
  connect(flbxFileList->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) {
            // Writing the name fires textChanged, which marks the choice and may start a preview.
            if (current.isValid()) edOpenFileName->setText(files_->fileName(current));
          });
  // A double-click goes through the same check as Ok. Its first click has already set the current
  // item and so the name.
  connect(flbxFileList, &QListView::doubleClicked, this, &TfrmFileOpen::btnOpenOkClick);

  edOpenFileName = new QLineEdit(this);
  edOpenFileName->setObjectName(QStringLiteral("edOpenFileName"));
  edOpenFileName->setToolTip(serialText("TfrmFileOpen.edOpenFileName.Hint"));
  // The hints say what each holds: a screen reader names the lists and the name edit by them.
  for (QWidget* named : std::initializer_list<QWidget*>{dlbxFolder, flbxFileList, edOpenFileName})
    named->setAccessibleName(named->toolTip());

  auto* left = new QVBoxLayout;
  left->addWidget(dcbxDrive);
  left->addWidget(Splitter1, 1);
  left->addWidget(edOpenFileName);
  layout->addLayout(left, 0, 0, 3, 1);

  ckbxPreview = new QCheckBox(serialText("TfrmFileOpen.ckbxPreview"), this);
  ckbxPreview->setObjectName(QStringLiteral("ckbxPreview"));
  connect(ckbxPreview, &QCheckBox::clicked, this, &TfrmFileOpen::ckbxPreviewClick);
  pbxPreview = new PreviewBox(*this, this);
  pbxPreview->setObjectName(QStringLiteral("pbxPreview"));
  pbxPreview->setToolTip(serialText("TfrmFileOpen.pbxPreview.Hint"));
  // The fixed size is also the size of every preview request.
  pbxPreview->setFixedSize(PreviewWidth, PreviewHeight);
  auto* right = new QVBoxLayout;
  right->addWidget(ckbxPreview);
  right->addWidget(pbxPreview);

  auto* figures = new QGridLayout;
  // Puts the caption in column 0 and a value label starting at "0" in column 1, storing the value
  // label through the pointer reference.
  const auto figure = [&](QLabel*& label, const char* name, const QString& caption, int row) {
    figures->addWidget(new QLabel(caption, this), row, 0);
    label = new QLabel(QStringLiteral("0"), this);
    label->setObjectName(QString::fromLatin1(name));
    figures->addWidget(label, row, 1);
  };
  figure(lbWidth, "lbWidth", message(MessageId::SWidh), 0);
  figure(lbHeight, "lbHeight", message(MessageId::SHeight), 1);
  figure(lbStitches, "lbStitches", message(MessageId::SStitches), 2);
  figure(lbColor, "lbColor", serialText("TfrmFileOpen.Colors"), 3);
  right->addLayout(figures);

  gbEtcFunc = new QGroupBox(serialText("TfrmFileOpen.gbEtcFunc"), this);
  gbEtcFunc->setObjectName(QStringLiteral("gbEtcFunc"));
  cbEtcFunc = new QCheckBox(serialText("TfrmFileOpen.cbEtcFunc"), gbEtcFunc);
  cbEtcFunc->setObjectName(QStringLiteral("cbEtcFunc"));
  connect(cbEtcFunc, &QCheckBox::clicked, this, &TfrmFileOpen::cbEtcFuncClick);
  (new QVBoxLayout(gbEtcFunc))->addWidget(cbEtcFunc);
  right->addWidget(gbEtcFunc);

  // The tape form and the filter are kept but not shown.
  rgDataFormat = new QGroupBox(serialText("TfrmFileOpen.rgDataFormat"), this);
  rgDataFormat->setObjectName(QStringLiteral("rgDataFormat"));
  rgDataFormat->setToolTip(serialText("TfrmFileOpen.rgDataFormat.Hint"));
  formats_ = new QButtonGroup(this);
  auto* formatRow = new QHBoxLayout(rgDataFormat);
  const char* formatNames[] = {"TfrmFileOpen.Auto", "TfrmFileOpen.Zorvo", "TfrmFileOpen.Brd", "TfrmFileOpen.Zsk"};
  for (int item = 0; item < 4; ++item) {
    auto* button = new QRadioButton(serialText(formatNames[item]), rgDataFormat);
    // Button ids 0 to 3 are the values rgDataFormatClick stores as DataFmt and casts to
    // TapeDialect.
    formats_->addButton(button, item);
    formatRow->addWidget(button);
  }
  connect(formats_, &QButtonGroup::idClicked, this, &TfrmFileOpen::rgDataFormatClick);
  rgDataFormat->hide();
  Label4 = new QLabel(serialText("TfrmFileOpen.Label4"), this);
  Label4->setObjectName(QStringLiteral("Label4"));
  Label4->hide();
  fcbxFileFilter = new QComboBox(this);
  fcbxFileFilter->setObjectName(QStringLiteral("fcbxFileFilter"));
  fcbxFileFilter->setToolTip(serialText("TfrmFileOpen.fcbxFileFilter.Hint"));
  fcbxFileFilter->addItems({QStringLiteral("ZORVO(*.tap)"), QStringLiteral("TJM(*.dst)"), QStringLiteral("TJM(*.dsb)"),
                            QStringLiteral("TJM(*.dsz)")});
  fcbxFileFilter->hide();
  right->addWidget(rgDataFormat);
  right->addWidget(Label4);
  right->addWidget(fcbxFileFilter);
  right->addStretch(1);
  layout->addLayout(right, 0, 1);

  btnOpenOk = new QPushButton(serialText("TfrmFileOpen.btnOpenOk"), this);
  btnOpenOk->setObjectName(QStringLiteral("btnOpenOk"));
  // Enter in the dialog presses Ok.
  btnOpenOk->setDefault(true);
  connect(btnOpenOk, &QPushButton::clicked, this, &TfrmFileOpen::btnOpenOkClick);
  btnOpenCancel = new QPushButton(serialText("TfrmFileOpen.btnOpenCancel"), this);
  btnOpenCancel->setObjectName(QStringLiteral("btnOpenCancel"));
  btnOpenCancel->setToolTip(serialText("TfrmFileOpen.btnOpenCancel.Hint"));
  connect(btnOpenCancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btnOpenOk);
  buttons->addWidget(btnOpenCancel);
  layout->addLayout(buttons, 3, 0, 1, 2);
  layout->setColumnStretch(0, 1);
}

void TfrmFileOpen::fillVolumes() {
  // The order of volumes_ is the combo's index order, which dcbxDriveChange and selectVolumeOf
  // rely on.
  volumes_ = options_.volumes ? options_.volumes() : mountedVolumes();
  dcbxDrive->clear();
  for (const OpenVolume& volume : volumes_) dcbxDrive->addItem(volume.name);
}

void TfrmFileOpen::selectVolumeOf(const QString& folder) {
  // The volume whose root holds the folder, the longest root winning.
  int best = -1;
  qsizetype bestLength = -1;
  for (int i = 0; i < volumes_.size(); ++i) {
    const QString root = QDir::cleanPath(volumes_[i].root);
    // The added '/' stops root "/media/usb" from matching "/media/usb2/x". A root that already
    // ends in '/', such as "/", is used as it is.
    const bool holds = folder == root || folder.startsWith(root.endsWith('/') ? root : root + '/');
    // With roots "/" and "/media/usb" and folder "/media/usb/pat", both match, and "/media/usb"
    // (10 characters) beats "/" (1). If no root matches, the combo and goodVolume_ stay unchanged.
    if (holds && root.size() > bestLength) {
      best = i;
      bestLength = root.size();
    }
  }
  if (best >= 0) {
    dcbxDrive->setCurrentIndex(best);
    goodVolume_ = best;
  }
}

bool TfrmFileOpen::SetFolder(const QString& folder) {
  const QDir dir(folder);
  if (folder.isEmpty() || !dir.exists() || !dir.isReadable()) return false;
  // Cleaned and absolute, so it compares equal with the cleaned volume roots in selectVolumeOf and
  // dcbxDriveChange.
  folder_ = QDir::cleanPath(dir.absolutePath());
  // Both models are rooted at the same folder. setRootPath returns the index that the view then
  // shows as its top.
  dlbxFolder->setRootIndex(folders_->setRootPath(folder_));
  flbxFileList->setRootIndex(files_->setRootPath(folder_));
  folders_->sort(0);
  files_->sort(0);
  return true;
}

void TfrmFileOpen::dcbxDriveChange(int index) {
  if (index < 0 || index >= volumes_.size()) return;
  // Re-choosing the current volume while at its root changes nothing. Choosing it while in a
  // subfolder goes back to its root.
  if (index != goodVolume_ || QDir::cleanPath(volumes_[index].root) != folder_) {
    if (!SetFolder(volumes_[index].root)) {
      ShowError(this, volumes_[index].name + QLatin1Char(' ') + serialText("SNotAccessible") + QLatin1Char('\n') +
                          message(MessageId::SDeviceNotReady));
      // The combo returns to the last volume that worked. If none has worked yet, it stays on the
      // failed one.
      if (goodVolume_ >= 0) dcbxDrive->setCurrentIndex(goodVolume_);
      return;
    }
  }
  goodVolume_ = index;
  dcbxDrive->setCurrentIndex(index);
}

QString TfrmFileOpen::ChosenPath() const {
  const QString name = edOpenFileName->text();
  // With an empty field the path is empty. An absolute name is kept as it is, and a name like
  // "../a.tap" is resolved by cleanPath.
  if (name.isEmpty()) return {};
  return QDir::cleanPath(QDir(folder_).absoluteFilePath(name));
}

DesignFileKind TfrmFileOpen::GetFileKind() const {
  // encodeName gives the local file-system bytes that std::filesystem::path expects.
  return designFileKindOf(std::filesystem::path(QFile::encodeName(ChosenPath()).toStdString()));
}

void TfrmFileOpen::nameChanged() {
  // Any edit counts as a choice, including typing or clearing the field.
  nameChosen_ = true;
  if (ckbxPreview->isChecked()) LoadPreview();
}

void TfrmFileOpen::ckbxPreviewClick() {
  if (ckbxPreview->isChecked()) {
    if (nameChosen_) LoadPreview();
  } else {
    // Blank at once; a read still running is dropped.
    loader_->cancel();
    // With no generation pending, PreviewPending is false and previewLoaded drops whatever the
    // cancelled read returns.
    pendingGeneration_ = 0;
    previewValid_ = false;
  }
  pbxPreview->update();
}

void TfrmFileOpen::cbEtcFuncClick() {
  // Ticked stores 0 and unticked stores 1, always the same value for both keys.
  const int value = cbEtcFunc->isChecked() ? 0 : 1;
  writeInt(settings_, S::Zv1Wr, value);
  writeInt(settings_, S::Zv1Rd, value);
}

void TfrmFileOpen::rgDataFormatClick(int item) {
  if (item < 0 || item > 3) return;
  // Ticks the button when the call comes from code rather than a click.
  if (auto* button = formats_->button(item)) button->setChecked(true);
  tapeDialect_ = static_cast<TapeDialect>(item);
  writeInt(settings_, S::DataFmt, item);
  // Reads the chosen file again with the new dialect.
  if (ckbxPreview->isChecked() && nameChosen_) LoadPreview();
}

void TfrmFileOpen::btnOpenOkClick() {
  if (nameChosen_ && !edOpenFileName->text().isEmpty()) {
    accept();
    return;
  }
  // Without a chosen, non-empty name, the dialog stays open and only beeps.
  if (options_.beep)
    options_.beep();
  else
    QApplication::beep();
}

void TfrmFileOpen::LoadPreview() {
  const QString path = ChosenPath();
  PatternPreviewRequest request;
  request.path = std::filesystem::path(QFile::encodeName(path).toStdString());
  request.tapeDialect = tapeDialect_;
  request.box = pbxPreview->size();
  // The settings are copied per request, so switch changes made afterwards do not reach a read
  // already sent.
  request.settings = readSettingsCopy(settings_);
  request.volumes = options_.volumeKinds;
  request.temporaryRoot = std::filesystem::path(QFile::encodeName(options_.dataFolder).toStdString());
  // Replacing the generation makes any earlier request's late answer stale.
  pendingGeneration_ = loader_->request(std::move(request));
}

void TfrmFileOpen::previewLoaded(std::uint64_t generation, const PatternPreview& preview) {
  if (generation != pendingGeneration_) return;
  pendingGeneration_ = 0;
  // An answer arriving while the box is unticked is dropped.
  if (!ckbxPreview->isChecked()) return;
  // An invalid answer blanks the box but keeps the old preview_ and the figure labels' last
  // values.
  previewValid_ = preview.valid;
  if (preview.valid) {
    preview_ = preview;
    ShowInformation();
  }
  pbxPreview->update();
}

void TfrmFileOpen::ShowInformation() {
  // The figures always come from preview_, the last valid preview.
  lbWidth->setText(previewMillimetres(preview_.geometry.width));
  lbHeight->setText(previewMillimetres(preview_.geometry.height));
  lbStitches->setText(QString::number(preview_.counts.stitches));
  lbColor->setText(QString::number(preview_.counts.colorBlocks));
}
