#pragma once
// "Open design": the serial program's dialog for choosing a pattern file. The operator walks
// volumes and folders, picks a .tap, .dst, .dsb or .dsz file (any letter case) and sees it
// drawn with its size, stitch count and colour count before opening it. The dialog also keeps
// two settings of the program: the tape form (DataFmt, a hidden choice) and the sidecar switch
// "read / write" (Zv1Rd and Zv1Wr). Opening the chosen pattern is the main window's work.

#include <QDialog>
#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

#include "common/formats/DesignFileKind.h"
#include "common/formats/TapeDialect.h"
#include "serial/app/PatternPreview.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFileSystemModel;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QRadioButton;
class QSplitter;
class SettingsStore;
class VolumeInfo;

// A volume of the volume list: what it is called and where it is mounted.
struct OpenVolume {
  QString name;
  QString root;
};

class TfrmFileOpen : public QDialog {
  Q_OBJECT

 public:
  static constexpr int MinimumWidth = 600;
  static constexpr int MinimumHeight = 430;
  static constexpr int PreviewWidth = 243;
  static constexpr int PreviewHeight = 241;

  struct Options {
    // The mounted volumes; none: QStorageInfo's.
    std::function<QList<OpenVolume>()> volumes;
    // The standard beep of "Ok" without a chosen name; none: QApplication::beep.
    std::function<void()> beep;
    // The volume layer and the data folder of a read (sidecars of read-only media).
    const VolumeInfo* volumeKinds = nullptr;
    QString dataFolder;
  };

  // `settings`: the program's settings, read at once and written by the dialog's switches.
  // `folder`: where the dialog starts (the current folder when it does not exist).
  TfrmFileOpen(SettingsStore& settings, const QString& folder, Options options, QWidget* parent = nullptr);
  ~TfrmFileOpen() override;

  // The folder shown and the chosen file's full path (the name field in that folder).
  QString Folder() const { return folder_; }
  QString ChosenPath() const;
  DesignFileKind GetFileKind() const;
  TapeDialect GetTapeDialect() const { return tapeDialect_; }

  // The controls, by their names.
  QComboBox* dcbxDrive = nullptr;
  QListView* dlbxFolder = nullptr;
  QListView* flbxFileList = nullptr;
  QSplitter* Splitter1 = nullptr;
  QLineEdit* edOpenFileName = nullptr;
  QCheckBox* ckbxPreview = nullptr;
  QWidget* pbxPreview = nullptr;
  QLabel* lbWidth = nullptr;
  QLabel* lbHeight = nullptr;
  QLabel* lbStitches = nullptr;
  QLabel* lbColor = nullptr;
  QGroupBox* gbEtcFunc = nullptr;
  QCheckBox* cbEtcFunc = nullptr;
  QPushButton* btnOpenOk = nullptr;
  QPushButton* btnOpenCancel = nullptr;
  QGroupBox* rgDataFormat = nullptr;
  QComboBox* fcbxFileFilter = nullptr;
  QLabel* Label4 = nullptr;

  // Shows `folder`; false when it cannot be listed (nothing changes then).
  bool SetFolder(const QString& folder);
  // The volume at `index` of the volume list, as choosing it does.
  void dcbxDriveChange(int index);
  void btnOpenOkClick();
  void ckbxPreviewClick();
  void cbEtcFuncClick();
  void rgDataFormatClick(int item);

  // The preview as it stands: valid, and its picture and figures.
  bool PreviewValid() const { return previewValid_; }
  const PatternPreview& Preview() const { return preview_; }
  // A preview is being read.
  bool PreviewPending() const { return pendingGeneration_ != 0; }

 private:
  void buildControls();
  void fillVolumes();
  void selectVolumeOf(const QString& folder);
  void nameChanged();
  void LoadPreview();
  void previewLoaded(std::uint64_t generation, const PatternPreview& preview);
  void ShowInformation();

  SettingsStore& settings_;
  Options options_;
  QList<OpenVolume> volumes_;
  int goodVolume_ = -1;
  QString folder_;
  QFileSystemModel* folders_ = nullptr;
  QFileSystemModel* files_ = nullptr;
  QButtonGroup* formats_ = nullptr;
  PatternPreviewLoader* loader_ = nullptr;
  std::uint64_t pendingGeneration_ = 0;
  PatternPreview preview_;
  bool previewValid_ = false;
  bool nameChosen_ = false;
  TapeDialect tapeDialect_ = TapeDialect::Auto;
};
