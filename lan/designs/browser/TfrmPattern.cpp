/*
 * Builds and runs the modal design browser: a folder tree beside a stack of two views over one
 * shared model and one shared selection model. A list view serves the icon, small-icon and list
 * styles, and a tree view serves the report style. Choosing a folder goes through OpenFolder to
 * ScanDesignFolder, which empties the model, starts a new loader generation and asks the folder
 * lister. ListingArrived then feeds AddListedEntries, which appends rows in time slices driven by
 * a zero-interval timer and requests each file's thumbnail. Pictures come back through
 * PictureArrived into a queue that ShowArrivedPictures drains in slices of its own. done() stops
 * every pending step before the dialog closes.
 */
#include "lan/designs/browser/TfrmPattern.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QMimeData>
#include <QMenuBar>
#include <QPointer>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "common/core/LanSettings.h"
#include "common/core/Settings.h"
#include "common/services/QtSettingsStore.h"
#include "common/widgets/MessageBoxes.h"
#include "common/widgets/Messages.h"
#include "lan/designs/browser/FolderLister.h"
#include "lan/designs/browser/FolderOpening.h"
#include "lan/designs/browser/FolderTreeView.h"
#include "lan/designs/browser/MenuEnabling.h"
#include "lan/designs/browser/PatternIcons.h"
#include "lan/designs/browser/PatternItemModel.h"
#include "lan/designs/pictures/PictureLoader.h"

namespace {

// QString::fromStdString reads the bytes as UTF-8.
QString fromStd(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// Order matters: the model, loader, timers and lister exist before BuildViews wires the views to
// them. BuildMenus runs before the stored settings are applied, because ThumbCheck and the
// view-style actions are set right after it.
TfrmPattern::TfrmPattern(QWidget* owner, PatternBrowserHost host)
    : QDialog(owner), host_(std::move(host)), menu_(std::make_unique<browser::MenuState>()) {
  setObjectName(QStringLiteral("frmPattern"));
  //% "Pattern"
  setWindowTitle(translatedText(QT_TRID_NOOP("TfrmPattern.Caption"), "Pattern"));
  setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
  setModal(true);
  QFont arial(QStringLiteral("Arial"));
  arial.setPixelSize(13);
  setFont(arial);
  resize(ClientWidth, ClientHeight);
  // The window opens at its own place, not centred on its owner.
  move(Left, Top);
  // Without a store from the host the dialog opens its own; settings() picks between the two, so
  // ownSettings_ stays empty whenever host_.settings is given.
  if (!host_.settings) ownSettings_ = openLanSettings();

  model_ = new PatternItemModel(this);
  //% "Name"
  model_->setHorizontalHeaderLabels({translatedText(QT_TRID_NOOP("TfrmPattern.ColumnName"), "Name"),
                                     //% "Size"
                                     translatedText(QT_TRID_NOOP("TfrmPattern.ColumnSize"), "Size"),
                                     //% "Date"
                                     translatedText(QT_TRID_NOOP("TfrmPattern.ColumnDate"), "Date"),
                                     //% "Attribute"
                                     translatedText(QT_TRID_NOOP("TfrmPattern.ColumnAttribute"), "Attribute")});
  loader_ = new PictureLoader(this);
  connect(loader_, &PictureLoader::pictureReady, this, &TfrmPattern::PictureArrived);
  // Single-shot at interval 0: each expiry adds one time slice of rows, and AddListedEntries
  // restarts it while entries remain, so queued events run in between.
  addRows_ = new QTimer(this);
  addRows_->setSingleShot(true);
  addRows_->setInterval(0);
  connect(addRows_, &QTimer::timeout, this, &TfrmPattern::AddListedEntries);
  // Repeating at interval 0; it runs only while arrived pictures wait, and ShowArrivedPictures
  // stops it once the queue is empty.
  showPictures_ = new QTimer(this);
  showPictures_->setInterval(0);
  connect(showPictures_, &QTimer::timeout, this, &TfrmPattern::ShowArrivedPictures);
  lister_ = new browser::FolderLister(this);
  // The lambda ignores the listing's leading number and passes every listing it receives to
  // ListingArrived.
  connect(lister_, &browser::FolderLister::listed, this,
          [this](std::uint64_t, const browser::FolderListing& listing) { ListingArrived(listing); });

  BuildViews();
  BuildMenus();

  // Any nonzero stored value turns thumbnails on; the stored style goes through SetViewStyle's
  // clamp, so a stored 7 gives Report.
  thumbnailsOn_ = readInt(settings(), LanSettings::Pict, LanSettings::DefaultPict) != 0;
  ThumbCheck->setChecked(thumbnailsOn_);
  SetViewStyle(readInt(settings(), LanSettings::ViewStile, LanSettings::DefaultViewStile));

  tvFolder->FillDriveNodes();
  *menu_ = browser::initialMenuState();
  ShowMenuState();
}

TfrmPattern::~TfrmPattern() {
  if (busy_) QApplication::restoreOverrideCursor();
}

SettingsStore& TfrmPattern::settings() { return host_.settings ? *host_.settings : *ownSettings_; }

void TfrmPattern::BuildViews() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  Splitter1 = new QSplitter(Qt::Horizontal, this);
  Splitter1->setObjectName(QStringLiteral("Splitter1"));
  Splitter1->setHandleWidth(4);
  tvFolder = new FolderTreeView(Splitter1);
  tvFolder->setObjectName(QStringLiteral("tvFolder"));
  tvFolder->setMinimumWidth(150);
  tvFolder->setContextMenuPolicy(Qt::CustomContextMenu);

  Views = new QStackedWidget(Splitter1);
  Views->setMinimumSize(360, 360);
  ListView1 = new QListView(Views);
  ListView1->setObjectName(QStringLiteral("ListView1"));
  ReportView = new QTreeView(Views);
  ReportView->setObjectName(QStringLiteral("ReportView"));
  //% "Designs"
  const QString designs = translatedText(QT_TRID_NOOP("TfrmPattern.ListView1"), "Designs");
  ListView1->setAccessibleName(designs);
  ReportView->setAccessibleName(designs);
  //% "Folders"
  tvFolder->setAccessibleName(translatedText(QT_TRID_NOOP("TfrmPattern.tvFolder"), "Folders"));
  ListView1->setModel(model_);
  // A folder of thousands of designs is laid out a batch at a time, between the loop's other work.
  ListView1->setLayoutMode(QListView::Batched);
  ListView1->setBatchSize(250);
  ReportView->setModel(model_);
  // Both views share one selection model, so a selection made in either is the selection of both,
  // and SelectedIndex can read it from ListView1 alone.
  ReportView->setSelectionModel(ListView1->selectionModel());
  ReportView->setRootIsDecorated(false);
  ReportView->setUniformRowHeights(true);
  ReportView->header()->setSectionResizeMode(QHeaderView::Interactive);
  ReportView->header()->setMinimumSectionSize(10);
  ReportView->setColumnWidth(0, 220);
  ReportView->setColumnWidth(1, 100);
  ReportView->setColumnWidth(2, 160);
  for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(ListView1), static_cast<QAbstractItemView*>(ReportView)}) {
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    // A click selects the whole row (name, size, date, attribute) in every style, so the
    // selection is the same item whichever view made it.
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setDragEnabled(true);
    view->setDragDropMode(QAbstractItemView::DragOnly);
    view->setDefaultDropAction(Qt::CopyAction);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    // The filter lets eventFilter see focus leaving either view.
    view->installEventFilter(this);
    // Only the row is passed on; ListDoubleClicked reads column 0 of it, so a double click on any
    // cell of the report row acts the same.
    connect(view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) { ListDoubleClicked(index.row()); });
    connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint& at) {
      // The check skips the popup while ViewPopup is still null.
      if (ViewPopup) ViewPopup->popup(view->viewport()->mapToGlobal(at));
    });
  }
  Views->addWidget(ListView1);
  Views->addWidget(ReportView);
  Splitter1->addWidget(tvFolder);
  Splitter1->addWidget(Views);
  Splitter1->setStretchFactor(1, 1);
  // The tree gets TreeWidth and the views the rest: 189 and 980 - 189 = 791 pixels; the stretch
  // factor gives later width changes to the views.
  Splitter1->setSizes({TreeWidth, ClientWidth - TreeWidth});
  layout->addWidget(Splitter1, 1);

  auto* status = new QStatusBar(this);
  status->setObjectName(QStringLiteral("StatusBar1"));
  status->setFixedHeight(26);
  status->setSizeGripEnabled(false);
  StatusFolder = new QLabel(status);
  StatusFolder->setFrameShape(QFrame::Panel);
  StatusFolder->setFrameShadow(QFrame::Raised);
  StatusFile = new QLabel(status);
  StatusFile->setAlignment(Qt::AlignCenter);
  StatusFile->setFixedWidth(FolderPanelReserve);
  status->addWidget(StatusFolder, 1);
  status->addPermanentWidget(StatusFile);
  layout->addWidget(status);

  connect(ListView1->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { ListSelectionChanged(); });
  // Every change of the tree's current node updates the menus; a null node (nothing current) opens
  // no folder.
  connect(tvFolder, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* node) {
    EnableFor(node ? browser::MenuEvent::TreePaintNodeSelected : browser::MenuEvent::TreePaintNoNode);
    if (node) FolderSelected(FolderTreeView::NodePath(node));
  });
  connect(tvFolder, &FolderTreeView::folderUnreadable, this, [this](const QString& text) { ShowMessage(this, QString(), text); });
  connect(tvFolder, &FolderTreeView::designsDropped, this,
          [this](const QString& folder, const QMimeData* mime) { DropOnFolder(folder, mime); });
}

void TfrmPattern::setPictureReadSetup(const PictureReadSetup& setup) { loader_->SetReadSetup(setup); }

// ---- View styles and settings -----------------------------------------------------------

void TfrmPattern::SetViewStyle(int style) {
  // Out-of-range styles are clamped: -1 gives Icon, 9 gives Report. The enum's order 0 to 3 is
  // also the order of the four actions checked below.
  style = std::clamp(style, static_cast<int>(Icon), static_cast<int>(Report));
  viewStyle_ = style;
  const QList<QAction*> styles{IconI1, SmallIconS1, ListL1, ReportR1};
  for (int i = 0; i < styles.size(); ++i) styles[i]->setChecked(i == style);
  if (style == Report) {
    // Report clears the grid cell, so the model gives back each item's own size hint in the tree
    // view.
    model_->setItemCell(QSize());
    ReportView->setIconSize(QSize(SmallIconSize, SmallIconSize));
    ShowView(ReportView);
    return;
  }
  ListView1->setMovement(QListView::Static);
  ListView1->setResizeMode(QListView::Adjust);
  ListView1->setWrapping(true);
  // Names differ in length: in the icon view every item takes its whole grid cell (one size for
  // all, so thousands of items are laid out quickly), elsewhere each is sized by its own name;
  // never by the first item's.
  ListView1->setUniformItemSizes(style == Icon);
  if (style == Icon) {
    ListView1->setViewMode(QListView::IconMode);
    ListView1->setFlow(QListView::LeftToRight);
    ListView1->setIconSize(QSize(LargeIconSize, LargeIconSize));
    // Icon grid: 64 + 48 = 112 by 64 + 36 = 100 pixels. The same size goes to the model, so every
    // name cell's size hint equals its grid cell.
    ListView1->setGridSize(QSize(LargeIconSize + 48, LargeIconSize + 36));
    model_->setItemCell(ListView1->gridSize());
  } else {
    model_->setItemCell(QSize());
    ListView1->setViewMode(QListView::ListMode);
    ListView1->setFlow(style == SmallIcon ? QListView::LeftToRight : QListView::TopToBottom);
    ListView1->setIconSize(QSize(SmallIconSize, SmallIconSize));
    // Small icon: a 192 by 36 grid flowing left to right; list style has no grid and flows top to
    // bottom.
    ListView1->setGridSize(style == SmallIcon ? QSize(SmallIconSize + 160, SmallIconSize + 4) : QSize());
  }
  ListView1->setMovement(QListView::Static);
  ListView1->scrollToTop();
  ShowView(ListView1);
}

void TfrmPattern::ShowView(QAbstractItemView* view) {
  // The list keeps the focus when only its style changes: the selected item stays the one the
  // commands act on.
  const bool focused = ListView1->hasFocus() || ReportView->hasFocus();
  Views->setCurrentWidget(view);
  if (!focused) return;
  view->setFocus(Qt::OtherFocusReason);
  // The newly shown view announces the selection again, so the menu state follows it after the
  // switch.
  ListSelectionChanged();
}

void TfrmPattern::StoreSettings() {
  // Called from done(), so the thumbnail switch and view style are saved however the dialog
  // closes.
  writeInt(settings(), LanSettings::Pict, thumbnailsOn_ ? 1 : 0);
  writeInt(settings(), LanSettings::ViewStile, viewStyle_);
}

void TfrmPattern::SetupBrowser() {
  const std::string stored = readString(settings(), LanSettings::DesignFolder, "");
  // When initialFolderFrom yields nothing, no folder opens on show. From here on, rememberFolder_
  // makes every opened or cleared folder be written back.
  const std::optional<std::string> initial = browser::initialFolderFrom(stored);
  initialFolder_ = initial ? fromStd(*initial) : QString();
  rememberFolder_ = true;
}

void TfrmPattern::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Only the first show opens the initial folder; later shows (after a hide) do nothing here.
  if (shownOnce_) return;
  shownOnce_ = true;
  if (initialFolder_.isEmpty()) return;
  // The folder opens once the window is up, so a slow folder never holds the window back.
  QTimer::singleShot(0, this, [this] {
    // The folder is cleared before use so it is opened at most once, and it is checked again to be
    // a directory at the moment it opens.
    const QString folder = initialFolder_;
    initialFolder_.clear();
    if (!folder.isEmpty() && std::filesystem::is_directory(std::filesystem::path(folder.toStdString()))) OpenFolder(folder);
  });
}

void TfrmPattern::done(int result) {
  // closing_ makes the teardown run once even if done is called again, and makes OpenFolder,
  // FolderSelected, ListingArrived and PictureArrived ignore anything arriving later. The lister,
  // loader generation, both timers and both queues are stopped or emptied before the dialog's own
  // done.
  if (!closing_) {
    closing_ = true;
    StoreSettings();
    lister_->cancel();
    loader_->StartGeneration();
    arrivals_.clear();
    showPictures_->stop();
    addRows_->stop();
    listed_.clear();
    SetBusy(false);
  }
  QDialog::done(result);
}

bool TfrmPattern::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut && (watched == ListView1 || watched == ReportView)) {
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    // Focus moving to a popup or the menu bar keeps the list's menu state, so a context or menu
    // command still acts on the selected item; any other focus loss reports ListLostFocus.
    if (reason != Qt::PopupFocusReason && reason != Qt::MenuBarFocusReason) EnableFor(browser::MenuEvent::ListLostFocus);
  }
  return QDialog::eventFilter(watched, event);
}

void TfrmPattern::SetBusy(bool busy) {
  // The guard pairs each setOverrideCursor with exactly one restore; the destructor restores once
  // more only if busy_ is still set.
  if (busy == busy_) return;
  busy_ = busy;
  if (busy) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
  // While a folder is read, nothing may start another listing.
  tvFolder->setEnabled(!busy);
  Views->setEnabled(!busy);
  FileF1->setEnabled(!busy);
  ViewV1->setEnabled(!busy);
}

// ---- Folders ----------------------------------------------------------------------------

void TfrmPattern::OpenFolder(const QString& path) {
  if (closing_) return;
  std::vector<std::filesystem::path> roots;
  // The tree's volume paths are the roots planOpenFolder may open. It decides from the request and
  // openedPath_ whether anything happens, and when plan.act is false nothing changes.
  for (const QString& volume : tvFolder->VolumePaths()) roots.emplace_back(volume.toStdString());
  const browser::FolderOpenPlan plan =
      browser::planOpenFolder(path.toStdString(), openedPath_.toStdString(), roots);
  if (!plan.act) return;
  openedPath_ = fromStd(plan.currentFolder);
  QStringList nodes;
  for (const std::string& node : plan.nodes) nodes.push_back(fromStd(node));
  QTreeWidgetItem* node = tvFolder->NodeFor(nodes);
  {
    // Signals are blocked so setting the node does not fire currentItemChanged and run
    // FolderSelected, which would open the folder a second time.
    const QSignalBlocker quiet(tvFolder);
    tvFolder->setCurrentItem(node);
  }
  // The menus are updated by hand because the blocked signal did not do it.
  EnableFor(browser::MenuEvent::TreePaintNodeSelected);
  const QString listed = fromStd(plan.listedFolder);
  StatusFolder->setText(listed);
  ScanDesignFolder(listed);
  if (rememberFolder_) writeString(settings(), LanSettings::DesignFolder, listed.toStdString());
}

void TfrmPattern::ReloadFolder() {
  const QString folder = currentFolder_;
  // Clearing openedPath_ keeps planOpenFolder from treating the same folder as already open. With
  // an empty currentFolder_ (the top node) nothing is reloaded.
  openedPath_.clear();
  currentFolder_.clear();
  if (!folder.isEmpty()) OpenFolder(folder);
}

void TfrmPattern::FolderSelected(const QString& path) {
  if (closing_) return;
  if (path.isEmpty()) {
    // The top node: nothing listed, and that is what is remembered.
    openedPath_.clear();
    StatusFolder->clear();
    ScanDesignFolder(QString());
    if (rememberFolder_) writeString(settings(), LanSettings::DesignFolder, "");
    return;
  }
  OpenFolder(path);
}

void TfrmPattern::ScanDesignFolder(const QString& folder) {
  currentFolder_ = folder;
  // The rows go and a new loader generation starts before anything else, and queued pictures and
  // rows are dropped, so nothing of the previous folder lands on the new rows.
  model_->removeRows(0, model_->rowCount());
  loader_->StartGeneration();
  arrivals_.clear();
  showPictures_->stop();
  addRows_->stop();
  listed_.clear();
  StatusFile->clear();
  // An empty folder cancels any running listing and counts as complete at once, with no rows.
  if (folder.isEmpty()) {
    lister_->cancel();
    listingComplete_ = true;
    SetBusy(false);
    return;
  }
  listingComplete_ = false;
  SetBusy(true);
  lister_->request(std::filesystem::path(folder.toStdString()));
}

void TfrmPattern::ListingArrived(const browser::FolderListing& listing) {
  if (closing_) return;
  // A folder that cannot be read lists nothing, without a message.
  listed_ = listing.ok() ? listing.entries : std::vector<browser::ListedEntry>{};
  nextEntry_ = 0;
  // refreshName_ is taken once: it becomes refreshNow_ for this listing and is cleared, so only
  // this listing draws that design in the chosen format.
  refreshNow_ = std::exchange(refreshName_, QString());
  // The first slice runs straight away; any further slices come from addRows_.
  AddListedEntries();
}

void TfrmPattern::AddListedEntries() {
  // The items go in slices between the loop's other work; each asks for its thumbnail at once,
  // so the pictures stream while the rest is added.
  QElapsedTimer slice;
  slice.start();
  // A slice ends once 8 ms have passed, checked before each row, so one slow row can overrun it; a
  // folder of thousands of entries takes many timer turns.
  while (nextEntry_ < listed_.size() && slice.elapsed() < PictureSliceMs) {
    const browser::ListedEntry& entry = listed_[nextEntry_++];
    const QString name = fromStd(entry.name);
    auto* item = new QStandardItem(name);
    // PathRole joins currentFolder_ and the name directly, so the folder is expected to end in
    // '/'.
    item->setData(currentFolder_ + name, PatternItemModel::PathRole);
    item->setData(entry.isFolder, PatternItemModel::FolderRole);
    item->setData(false, PatternItemModel::ThumbnailRole);
    item->setIcon(entry.isFolder ? PatternIcons::folderIcon() : PatternIcons::kindIcon(entry.kind));
    item->setToolTip(name);
    QList<QStandardItem*> row{item, new QStandardItem(fromStd(browser::sizeText(entry))),
                              new QStandardItem(browser::dateText(entry)),
                              new QStandardItem(fromStd(browser::attributeText(entry)))};
    row[1]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    model_->appendRow(row);
    // The thumbnail's key is the new row's number, which ShowArrivedPictures uses to find the item
    // again.
    if (!entry.isFolder) RequestThumbnail(model_->rowCount() - 1);
  }
  if (nextEntry_ < listed_.size()) {
    addRows_->start();
    return;
  }
  addRows_->stop();
  // The last slice also clears refreshNow_, ends the busy state and refreshes the menus for
  // whatever is selected.
  listed_.clear();
  refreshNow_.clear();
  listingComplete_ = true;
  SetBusy(false);
  ListSelectionChanged();
}

void TfrmPattern::RequestThumbnail(int row) {
  // With thumbnails off no request is made, and items keep their kind icons.
  if (!thumbnailsOn_) return;
  const QStandardItem* item = model_->item(row);
  PictureRequest request;
  request.key = static_cast<quint64>(row);
  request.path = item->data(PatternItemModel::PathRole).toString();
  request.rule = PictureReadRule::BrowserThumbnail;
  // With dialect_ at 0 the saved design gets an ordinary browser thumbnail like the rest.
  if (item->text() == refreshNow_ && dialect_ != 0) {
    // The design the viewer saved is drawn again in the data format the operator chose.
    request.rule = PictureReadRule::FileInformation;
    request.tapDialect = static_cast<TapeDialect>(dialect_);
  }
  // Both sizes are requested at once: 64 by 64 for the icon style and 32 by 32 for the small ones.
  request.box = QSize(LargeIconSize, LargeIconSize);
  request.smallBox = QSize(SmallIconSize, SmallIconSize);
  loader_->Request(request);
}

void TfrmPattern::PictureArrived(const PictureResult& result) {
  if (closing_) return;
  // Pictures are put on their items in slices between the loop's other work, so a folder whose
  // thumbnails arrive faster than they can be shown never holds the window up.
  arrivals_.push_back(result);
  if (!showPictures_->isActive()) showPictures_->start();
}

void TfrmPattern::ShowArrivedPictures() {
  QElapsedTimer slice;
  slice.start();
  QString shownName;
  while (!arrivals_.empty() && slice.elapsed() < PictureSliceMs) {
    // The front picture is moved out before pop_front, so the queue never holds a moved-from
    // entry.
    const PictureResult result = std::move(arrivals_.front());
    arrivals_.pop_front();
    // The key was the row number, so the item is looked up directly; a key past the last row gives
    // null and is skipped.
    QStandardItem* item = model_->item(static_cast<int>(result.key));
    // The loader hands over only pictures of the current listing; the path check keeps a
    // picture on the item it was made for even so.
    if (!item || item->data(PatternItemModel::PathRole).toString() != result.path) continue;
    // shownName ends as the last item handled in this slice, whether or not its picture was shown.
    shownName = item->text();
    // A design that cannot be read keeps its kind icon, and so does a file that reads as no
    // design at all (not one move: a blank picture would say nothing).
    if (!result.readOk() || result.image.isNull() || result.counts.stitches == 0) continue;
    item->setIcon(PatternIcons::thumbnailIcon(result.image, result.smallImage));
    item->setData(true, PatternItemModel::ThumbnailRole);
  }
  if (arrivals_.empty()) showPictures_->stop();
  // The status panel names the last handled design while work remains, and it is cleared once the
  // loader and the queue are both empty.
  StatusFile->setText(ThumbnailsPending() ? shownName : QString());
}

// Counts both the loader's unfinished requests and pictures received but not yet shown.
bool TfrmPattern::ThumbnailsPending() const { return loader_->pendingCount() > 0 || !arrivals_.empty(); }

bool TfrmPattern::ItemShowsThumbnail(int row) const {
  const QStandardItem* item = model_->item(row);
  return item && item->data(PatternItemModel::ThumbnailRole).toBool();
}

QStandardItem* TfrmPattern::Item(int row) const { return model_->item(row); }

// ---- Selection --------------------------------------------------------------------------

QString TfrmPattern::SelectedName() const {
  const QModelIndex selected = SelectedIndex();
  return selected.isValid() ? selected.data(Qt::DisplayRole).toString() : QString();
}

QModelIndex TfrmPattern::SelectedIndex() const {
  // Any selected cell stands for its row's item.
  const QModelIndexList cells = ListView1->selectionModel()->selectedIndexes();
  if (cells.isEmpty()) return {};
  // Rows are selected whole, so the first cell's row gives column 0 of the selected item.
  return model_->index(cells.first().row(), 0);
}

QString TfrmPattern::SelectedFilePath() const {
  const QString name = SelectedName();
  // Built from the name, not PathRole, so it follows currentFolder_.
  return name.isEmpty() ? QString() : currentFolder_ + name;
}

bool TfrmPattern::SelectItem(const QString& name) {
  for (int row = 0; row < model_->rowCount(); ++row) {
    // The first row with a matching name is chosen, so a later duplicate is never selected.
    // ClearAndSelect with Rows selects the whole row, and the change reaches the menus through
    // selectionChanged.
    if (model_->item(row)->text() != name) continue;
    const QModelIndex index = model_->index(row, 0);
    ListView1->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    return true;
  }
  return false;
}

QStringList TfrmPattern::ItemNames() const {
  QStringList names;
  for (int row = 0; row < model_->rowCount(); ++row) names.push_back(model_->item(row)->text());
  return names;
}

void TfrmPattern::ListSelectionChanged() {
  EnableFor(SelectedName().isEmpty() ? browser::MenuEvent::SelectionRemoved : browser::MenuEvent::ItemSelected);
}

void TfrmPattern::ListDoubleClicked(int row) {
  const QStandardItem* item = model_->item(row);
  if (!item) return;
  if (item->data(PatternItemModel::FolderRole).toBool()) {
    // The trailing '/' is added because OpenFolder treats a path without one as naming its parent.
    OpenFolder(currentFolder_ + item->text() + QLatin1Char('/'));
    return;
  }
  // A design opens in whatever the desktop has for its kind.
  QDesktopServices::openUrl(QUrl::fromLocalFile(item->data(PatternItemModel::PathRole).toString()));
}

void TfrmPattern::HoldDesign(const QString& designPath) {
  // The listing and picture work stop as in done(). showPictures_ is left running; with arrivals_
  // empty its next tick stops it.
  lister_->cancel();
  loader_->StartGeneration();
  arrivals_.clear();
  addRows_->stop();
  listed_.clear();
  listingComplete_ = true;
  SetBusy(false);
  model_->removeRows(0, model_->rowCount());
  const std::filesystem::path path(designPath.toStdString());
  currentFolder_ = fromStd(path.parent_path().string());
  // The trailing '/' lets SelectedFilePath and PathRole join the folder and the name directly; a
  // parent path already ending in '/' is left as it is.
  if (!currentFolder_.endsWith(QLatin1Char('/'))) currentFolder_ += QLatin1Char('/');
  const QString name = fromStd(path.filename().string());
  auto* item = new QStandardItem(name);
  item->setData(currentFolder_ + name, PatternItemModel::PathRole);
  item->setData(false, PatternItemModel::FolderRole);
  item->setIcon(PatternIcons::kindIcon(designFileKindOf(path)));
  model_->appendRow({item, new QStandardItem(name)});
  SelectItem(name);
}

void ShowPatternBrowser(QWidget* owner, PatternBrowserHost host) {
  // The wait cursor spans construction and SetupBrowser, which read settings and fill the drive
  // nodes.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Guarded: the owner may go while the window is open (the program told to end).
  QPointer<TfrmPattern> browser = new TfrmPattern(owner, std::move(host));
  browser->SetupBrowser();
  QApplication::restoreOverrideCursor();
  browser->exec();
  // Deleting through the guarded pointer deletes null, doing nothing, if the dialog was already
  // destroyed with its owner.
  delete browser.data();
}
