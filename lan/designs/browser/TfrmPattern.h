#pragma once
// The "Pattern" window of the LAN program: a browser of the design files on the PC's volumes.
// On the left the folder tree (the root "Drives", one node per mounted volume, folders filled
// when a node is expanded); on the right the designs and design-named folders of the chosen
// folder in one of four view styles, each with its thumbnail or the icon of its kind. From it
// the operator opens a design in the viewer, sends it to machines, shows its file information
// and copies, pastes, drags, renames and deletes designs together with their sidecars.
//
// A folder is listed off the UI thread and its thumbnails are drawn by the program's picture
// workers; both carry generation numbers, so a newer listing drops whatever an older one still
// delivers: no item ever shows a picture made for another.

#include <QDialog>
#include <QModelIndex>
#include <QString>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "lan/designs/browser/DesignListing.h"
#include "lan/designs/pictures/PictureLoader.h"

class QAbstractItemView;
class QAction;
class QLabel;
class QListView;
class QMenu;
class QSplitter;
class QStackedWidget;
class QStandardItem;
class QTreeView;
class QTimer;
class QTreeWidgetItem;
class QMimeData;
class SettingsStore;
class PictureLoader;
class FolderTreeView;
class PatternItemModel;
struct PictureReadSetup;

namespace browser {
class FolderLister;
class MenuState;
enum class MenuEvent;
}  // namespace browser

// What the browser needs of the program; hooks left empty do nothing.
struct PatternBrowserHost {
  SettingsStore* settings = nullptr;  // nullptr: the LAN program's settings
  // "Pattern setting": opens `designPath` in the viewer, whose Send offers `designPath`;
  // `rescan` is to be called when the viewer changed the folder (it saved the design).
  std::function<void(QWidget* browser, const QString& designPath, std::function<void()> rescan)> viewDesign;
  // "Send(&S)": the machine selection for the design.
  std::function<void(QWidget* owner, const QString& designPath)> sendDesign;
  // "Property(R)": the file information dialog.
  std::function<void(QWidget* browser, const QString& designPath)> fileInformation;
  // "Rename(&N)": the new base name, nothing on Cancel. Empty: the program's rename dialog.
  std::function<std::optional<QString>(QWidget* browser, const QString& baseName)> askNewName;
};

class TfrmPattern : public QDialog {
  Q_OBJECT

 public:
  static constexpr int ClientWidth = 980;
  static constexpr int ClientHeight = 550;
  static constexpr int Left = 137;  // where the window opens on the screen
  static constexpr int Top = 77;
  static constexpr int TreeWidth = 189;
  static constexpr int LargeIconSize = 64;
  static constexpr int SmallIconSize = 32;
  static constexpr int FolderPanelReserve = 200;
  static constexpr int PictureSliceMs = 8;  // the longest the window spends on arrived pictures at once

  enum ViewStyle { Icon = 0, SmallIcon = 1, List = 2, Report = 3 };

  explicit TfrmPattern(QWidget* owner = nullptr, PatternBrowserHost host = {});
  ~TfrmPattern() override;

  // Reads the stored design folder: the folder opened once the window is shown. Every folder
  // opened from then on is stored.
  void SetupBrowser();

  // The start-up hand-over: the list holds only `designPath`, selected, and the current folder
  // is its folder, so Send sends that design. Nothing is listed.
  void HoldDesign(const QString& designPath);

  // Opens `path` as the tree finds it: a path without a trailing '/' opens its parent, the
  // current folder again does nothing, a path below what exists opens the deepest existing
  // folder.
  void OpenFolder(const QString& path);
  // Lists the current folder again.
  void ReloadFolder();

  // The listed folder, ending in '/'; empty when none.
  QString CurrentFolder() const { return currentFolder_; }
  // Current folder + the selected item's name; empty without a selection.
  QString SelectedFilePath() const;
  QString SelectedName() const;
  // The selected item's name cell; invalid without a selection.
  QModelIndex SelectedIndex() const;
  bool SelectItem(const QString& name);
  // Items in the order shown.
  QStringList ItemNames() const;
  // True once the last listing has arrived (its thumbnails may still be coming).
  bool ListingComplete() const { return listingComplete_; }
  bool ThumbnailsPending() const;
  // The picture an item shows: the thumbnail when one arrived, else its kind icon.
  bool ItemShowsThumbnail(int row) const;
  QStandardItem* Item(int row) const;

  int viewStyle() const { return viewStyle_; }
  void SetViewStyle(int style);
  bool ThumbnailsOn() const { return thumbnailsOn_; }
  // Where picture requests go (tests: a setup of their own).
  PictureLoader& loader() { return *loader_; }
  void setPictureReadSetup(const PictureReadSetup& setup);

  // Commands, by their handlers' names.
  void SendS1Click();
  void PatternP1Click();
  void Property1Click();
  void Copy0Click();
  void Paste1Click();
  void Delete1Click();
  void RenameN1Click();
  void ThumbCheckClick();
  void DataFormatClick(int dialect);
  // A drop of `mime` data on the tree folder `targetFolder`.
  bool DropOnFolder(const QString& targetFolder, const QMimeData* mime);

  FolderTreeView* tvFolder = nullptr;
  QListView* ListView1 = nullptr;
  QTreeView* ReportView = nullptr;
  QStackedWidget* Views = nullptr;
  QSplitter* Splitter1 = nullptr;
  QLabel* StatusFolder = nullptr;
  QLabel* StatusFile = nullptr;

  QMenu* FileF1 = nullptr;
  QMenu* EditE1 = nullptr;
  QMenu* ViewV1 = nullptr;
  QMenu* DataFormatF1 = nullptr;
  QMenu* ViewPopup = nullptr;
  QMenu* TreePopup = nullptr;
  QAction* ExitX1 = nullptr;
  QAction* CopyC1 = nullptr;
  QAction* CutT1 = nullptr;
  QAction* PasteP1 = nullptr;
  QAction* DeleteD1 = nullptr;
  QAction* IconI1 = nullptr;
  QAction* SmallIconS1 = nullptr;
  QAction* ListL1 = nullptr;
  QAction* ReportR1 = nullptr;
  QAction* Auto1 = nullptr;
  QAction* Zorvo1 = nullptr;
  QAction* Brd1 = nullptr;
  QAction* Zsk1 = nullptr;
  QAction* ThumbCheck = nullptr;
  QAction* SendS1 = nullptr;
  QAction* PatternP1 = nullptr;
  QAction* Copy0 = nullptr;
  QAction* Paste1 = nullptr;
  QAction* Delete1 = nullptr;
  QAction* RenameN1 = nullptr;
  QAction* PatternT1 = nullptr;
  QAction* Send1 = nullptr;
  QAction* Property1 = nullptr;
  QAction* TreePaste1 = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildMenus();
  void BuildViews();
  void ShowView(QAbstractItemView* view);
  void ScanDesignFolder(const QString& folder);
  void ListingArrived(const browser::FolderListing& listing);
  void PictureArrived(const PictureResult& result);
  void ShowArrivedPictures();
  void FolderSelected(const QString& path);
  void ListSelectionChanged();
  void ListDoubleClicked(int row);
  void EnableFor(browser::MenuEvent event);
  void ShowMenuState();
  void SetPasteAvailable(bool available);
  void StoreSettings();
  void SetBusy(bool busy);
  bool PasteFrom(const QMimeData* mime, const QString& destination, bool relist);
  void AddListedEntries();
  void RequestThumbnail(int row);
  SettingsStore& settings();

  PatternBrowserHost host_;
  std::unique_ptr<SettingsStore> ownSettings_;
  PatternItemModel* model_ = nullptr;
  PictureLoader* loader_ = nullptr;
  std::deque<PictureResult> arrivals_;  // pictures of the current listing not shown yet
  std::vector<browser::ListedEntry> listed_;  // the listing being added to the list
  std::size_t nextEntry_ = 0;
  QTimer* addRows_ = nullptr;
  QString refreshNow_;
  QTimer* showPictures_ = nullptr;
  browser::FolderLister* lister_ = nullptr;
  std::unique_ptr<browser::MenuState> menu_;
  QString initialFolder_;
  QString openedPath_;     // the path the last OpenFolder was asked for
  QString currentFolder_;  // the listed folder
  QString refreshName_;    // the design whose thumbnail the next listing draws in the chosen format
  bool rememberFolder_ = false;
  bool pasteAvailable_ = false;
  bool closing_ = false;
  bool listingComplete_ = true;
  bool busy_ = false;
  bool shownOnce_ = false;
  bool thumbnailsOn_ = true;
  int viewStyle_ = Icon;
  int dialect_ = 0;
};

// The program's browser, shown modally from `owner` and freed when it closes.
void ShowPatternBrowser(QWidget* owner, PatternBrowserHost host);
