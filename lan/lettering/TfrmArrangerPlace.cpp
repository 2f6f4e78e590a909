// The layout window's file pane and the ways a design file joins the layout: the file list,
// Import, a drop, typed letters; and Backspace.
//
// The pane browses one of two stored folders, the designs folder (DESIGNPATH/DesignFolder) or
// the letters folder (LETTERPATH/LetterFolder), chosen in "Folder Selection"; both are folder
// texts with a trailing '/', "0" while none is registered. Opening the window or changing the
// selection shows the stored folder of that kind, and every folder shown is stored back for it.
//
// Typed characters are taken from the window's own platform window, before the control with the
// focus gets them (which it still does): each key once, wherever the focus is in the window.

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

#include "common/core/LanSettings.h"
#include "common/services/QtSettingsStore.h"
#include "common/widgets/MessageBoxes.h"
#include "common/widgets/Messages.h"
#include "common/widgets/WholeNameTree.h"
#include "lan/lettering/FolderFilesModel.h"
#include "lan/lettering/LayoutImageBox.h"
#include "lan/lettering/TfrmArranger.h"
#include "lan/lettering/model/LetterFiles.h"
#include "lan/lettering/model/TEmbPattern.h"

namespace {

constexpr int DesignsFolderItem = 0;
constexpr int LettersFolderItem = 1;
constexpr char32_t BackspaceKey = 8;
constexpr char32_t EscapeKey = 27;

QString fromLocalPath(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }
std::string toLocalPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

std::string storedText(SettingKey key) {
  const auto store = openLanSettings();
  return readString(*store, key, LanSettings::NoFolder);
}

// A filter text "Caption(*.a)|*.a|Caption(*.b)|*.b" as its captions and their masks.
struct FilterList {
  QStringList captions;
  QStringList masks;
};

FilterList splitFilters(const QString& text) {
  FilterList filters;
  const QStringList parts = text.split(QLatin1Char('|'));
  for (qsizetype at = 0; at + 1 < parts.size(); at += 2) {
    filters.captions << parts[at];
    filters.masks << parts[at + 1];
  }
  return filters;
}

// "*.tap" as "tap".
QString maskExtension(const QString& mask) {
  const qsizetype dot = mask.lastIndexOf(QLatin1Char('.'));
  return dot < 0 ? QString() : mask.mid(dot + 1);
}

// A mask that matches names in any letter case: "*.tap" lists "UPPER.TAP" too.
QString caseFreeMask(const QString& mask) {
  QString pattern;
  for (const QChar c : mask) {
    if (c.isLetter() && c.toLower() != c.toUpper())
      pattern += QLatin1Char('[') + c.toLower() + c.toUpper() + QLatin1Char(']');
    else
      pattern += c;
  }
  return pattern;
}

// The folder's own path for the models: without its trailing '/', except the root.
QString modelPath(const QString& folder) {
  return folder.size() > 1 && folder.endsWith(QLatin1Char('/')) ? folder.chopped(1) : folder;
}

// The open dialog shown when no test replaced it: an existing file, with the filters offered
// and the 1-based filter index in and out; empty when cancelled.
QString chooseFileToOpen(QWidget* owner, const QString& proposed, const QString& startFolder,
                         const QStringList& filters, int& filterIndex) {
  QFileDialog dialog(owner);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters(filters);
  if (filterIndex >= 1 && filterIndex <= filters.size()) dialog.selectNameFilter(filters[filterIndex - 1]);
  const QFileInfo file(proposed);
  if (proposed.contains(QLatin1Char('/')))
    dialog.setDirectory(file.absolutePath());
  else if (!startFolder.isEmpty())
    dialog.setDirectory(startFolder);
  dialog.selectFile(file.fileName());
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  filterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
  return dialog.selectedFiles().constFirst();
}

// The name a design kind goes by in the layout's filters, by the file name's extension.
QString kindCaption(const std::string& path) {
  struct Kind {
    const char* extension;
    const char* caption;
  };
  static constexpr Kind kinds[] = {{"tap", "Zorvo Embroidery (.tap)"},
                                   {"dst", "Tajima DST (.dst)"},
                                   {"exp", "DOS Expanded (.exp)"},
                                   {"epl", "Zorvo Home (.epl)"}};
  for (const Kind& kind : kinds)
    if (HasExtension(path, kind.extension)) return QLatin1String(kind.caption);
  return {};
}

// Why a design file that exists was not placed: its kind is none the layout reads, the reader
// of its kind cannot be called (the file may be perfectly good), or the reader refused it.
QString notPlacedReason(const PluginBinder& plugins, const std::string& path) {
  const std::optional<PluginExport> reader = LayoutDesignReader(path);
  if (!reader)
    //% "Files of this kind cannot be placed: only Zorvo Embroidery (.tap), Tajima DST (.dst), DOS Expanded (.exp) and Zorvo Home (.epl) files can."
    return translatedText(QT_TRID_NOOP("TfrmArranger.SPlaceKind"),
                          "Files of this kind cannot be placed: only Zorvo Embroidery (.tap), Tajima DST (.dst), "
                          "DOS Expanded (.exp) and Zorvo Home (.epl) files can.");
  if (!plugins.Provides(*reader))
    //% "%1 files cannot be read: their reader %2 is not installed."
    return translatedText(QT_TRID_NOOP("TfrmArranger.SPlaceReader"),
                          "%1 files cannot be read: their reader %2 is not installed.")
        .arg(kindCaption(path), QLatin1String(reader->library));
  //% "This file could not be read as a design."
  return translatedText(QT_TRID_NOOP("TfrmArranger.SPlaceRead"), "This file could not be read as a design.");
}

}  // namespace

// ---- the pane

void TfrmArranger::buildFilePane() {
  auto* column = new QVBoxLayout(pnlFileSelect);
  column->setContentsMargins(2, 2, 2, 2);
  column->setSpacing(3);

  // The folder tree: folders only, by name, the name column alone, every name whole.
  folderModel = new QFileSystemModel(this);
  folderModel->setObjectName(QStringLiteral("folderModel"));
  folderModel->setReadOnly(true);
  folderModel->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
  folderModel->setRootPath(QStringLiteral("/"));
  DirectoryListBox1 = new WholeNameTree<QTreeView>(pnlFileSelect);
  DirectoryListBox1->setObjectName(QStringLiteral("DirectoryListBox1"));
  DirectoryListBox1->setModel(folderModel);
  DirectoryListBox1->setHeaderHidden(true);
  for (int hidden = 1; hidden < folderModel->columnCount(); ++hidden) DirectoryListBox1->hideColumn(hidden);
  DirectoryListBox1->sortByColumn(0, Qt::AscendingOrder);
  DirectoryListBox1->setSortingEnabled(true);
  column->addWidget(DirectoryListBox1, 1);
  connect(DirectoryListBox1, &QTreeView::clicked, this, &TfrmArranger::DirectoryListBox1Change);
  connect(DirectoryListBox1, &QTreeView::activated, this, &TfrmArranger::DirectoryListBox1Change);
  // A folder shown before its parents were read is brought into view once they are read and
  // sorted, until the operator presses in the tree or scrolls it.
  const auto followFolder = [this] {
    const QModelIndex current = DirectoryListBox1->currentIndex();
    if (followPaneFolder_ && current.isValid()) DirectoryListBox1->scrollTo(current);
  };
  connect(folderModel, &QFileSystemModel::directoryLoaded, this, followFolder);
  connect(folderModel, &QAbstractItemModel::layoutChanged, this, followFolder);
  connect(DirectoryListBox1, &QTreeView::pressed, this, [this] { followPaneFolder_ = false; });
  connect(DirectoryListBox1->verticalScrollBar(), &QScrollBar::actionTriggered, this,
          [this] { followPaneFolder_ = false; });

  // The file list: files only, by name, the filter's mask in any letter case.
  fileModel = new QFileSystemModel(this);
  fileModel->setObjectName(QStringLiteral("fileModel"));
  fileModel->setReadOnly(true);
  fileModel->setFilter(QDir::Files);
  fileModel->setNameFilterDisables(false);
  fileModel->sort(0, Qt::AscendingOrder);
  fileList = new FolderFilesModel(this);
  fileList->setObjectName(QStringLiteral("fileList"));
  fileList->setSourceModel(fileModel);
  FileListBox1 = new QListView(pnlFileSelect);
  FileListBox1->setObjectName(QStringLiteral("FileListBox1"));
  // The list takes its model with the first folder shown: until then it lists nothing.
  column->addWidget(FileListBox1, 1);
  connect(FileListBox1, &QListView::clicked, this, &TfrmArranger::FileListBox1Click);
  connect(FileListBox1, &QListView::doubleClicked, this, &TfrmArranger::FileListBox1DblClick);

  FilterComboBox1 = new QComboBox(pnlFileSelect);
  FilterComboBox1->setObjectName(QStringLiteral("FilterComboBox1"));
  column->addWidget(FilterComboBox1);

  cbBySingleClick = new QCheckBox(pnlFileSelect);
  cbBySingleClick->setObjectName(QStringLiteral("cbBySingleClick"));
  cbBySingleClick->setChecked(false);
  column->addWidget(cbBySingleClick);

  rgbSelectFolder = new QGroupBox(pnlFileSelect);
  rgbSelectFolder->setObjectName(QStringLiteral("rgbSelectFolder"));
  rgbSelectFolderItems = new QButtonGroup(rgbSelectFolder);
  auto* items = new QVBoxLayout(rgbSelectFolder);
  items->setContentsMargins(4, 2, 4, 2);
  items->setSpacing(0);
  for (const int item : {DesignsFolderItem, LettersFolderItem}) {
    auto* button = new QRadioButton(rgbSelectFolder);
    button->setObjectName(QStringLiteral("rgbSelectFolder") + QString::number(item));
    rgbSelectFolderItems->addButton(button, item);
    items->addWidget(button);
  }
  rgbSelectFolderItems->button(DesignsFolderItem)->setChecked(true);
  column->addWidget(rgbSelectFolder);
  connect(rgbSelectFolderItems, &QButtonGroup::idClicked, this, &TfrmArranger::rgbSelectFolderClick);

  // The filter box is filled (and its first mask set) by retranslateFilePane.
  connect(FilterComboBox1, &QComboBox::currentIndexChanged, this, &TfrmArranger::FilterComboBox1Change);

  // Files dropped from the shell, and the typed letters (see eventFilter).
  setAcceptDrops(true);
  installEventFilter(this);
}

void TfrmArranger::retranslateFilePane() {
  const FilterList filters = splitFilters(message(MessageId::SFilterExportFiles));
  const int chosen = std::max(0, FilterComboBox1->currentIndex());
  {
    const QSignalBlocker quiet(FilterComboBox1);
    FilterComboBox1->clear();
    for (qsizetype at = 0; at < filters.captions.size(); ++at)
      FilterComboBox1->addItem(filters.captions[at], filters.masks[at]);
    FilterComboBox1->setCurrentIndex(std::min(chosen, FilterComboBox1->count() - 1));
  }
  FilterComboBox1Change(FilterComboBox1->currentIndex());

  //% "Select by Single Click"
  cbBySingleClick->setText(
      translatedText(QT_TRID_NOOP("TfrmArranger.cbBySingleClick"), "Select by Single Click"));
  //% "Folder Selection"
  rgbSelectFolder->setTitle(translatedText(QT_TRID_NOOP("TfrmArranger.rgbSelectFolder"), "Folder Selection"));
  //% "Designs Folder"
  rgbSelectFolderItems->button(DesignsFolderItem)
      ->setText(translatedText(QT_TRID_NOOP("TfrmArranger.rgbSelectFolder.0"), "Designs Folder"));
  //% "Letters Folder"
  rgbSelectFolderItems->button(LettersFolderItem)
      ->setText(translatedText(QT_TRID_NOOP("TfrmArranger.rgbSelectFolder.1"), "Letters Folder"));
  //% "Folders"
  DirectoryListBox1->setAccessibleName(
      translatedText(QT_TRID_NOOP("TfrmArranger.DirectoryListBox1"), "Folders"));
  //% "Files"
  FileListBox1->setAccessibleName(translatedText(QT_TRID_NOOP("TfrmArranger.FileListBox1"), "Files"));
}

void TfrmArranger::OpenSelectedFolder() {
  // 1. The stored folder of the selected kind; letters fall back to the designs folder.
  const bool letters = rgbSelectFolderItems->checkedId() == LettersFolderItem;
  const std::string letterFolder = letters ? storedText(LanSettings::LetterFolder) : std::string();
  const std::string designFolder = storedText(LanSettings::DesignFolder);
  const std::optional<std::string> folder =
      letters::StoredFolder(letters::ChosenFolderText(letters, letterFolder, designFolder));
  // 2. Only an existing folder moves the pane; the folder shown is stored for the selected kind
  // (so "Letters Folder" with only a designs folder registers that one for letters too). A
  // folder that is not there leaves pane and settings as they are.
  if (folder) {
    showPaneFolder(fromLocalPath(*folder));
    storePaneFolder();
  }
  // 3. The list reads the folder again under the filter's mask.
  FilterComboBox1Change(FilterComboBox1->currentIndex());
  // 4.
  focusDirection();
}

void TfrmArranger::showPaneFolder(const QString& folder) {
  paneFolder_ = folder;
  const QString path = modelPath(folder);
  const QModelIndex inTree = folderModel->index(path);
  if (inTree.isValid()) {
    DirectoryListBox1->setCurrentIndex(inTree);
    DirectoryListBox1->scrollTo(inTree);
    followPaneFolder_ = true;
  }
  fileModel->setRootPath(path);
  fileList->setRoot(fileModel->index(path));
  if (FileListBox1->model() != fileList) FileListBox1->setModel(fileList);
}

void TfrmArranger::storePaneFolder() {
  if (paneFolder_.isEmpty()) return;
  const SettingKey key = rgbSelectFolderItems->checkedId() == LettersFolderItem ? LanSettings::LetterFolder
                                                                                : LanSettings::DesignFolder;
  const auto store = openLanSettings();
  writeString(*store, key, toLocalPath(paneFolder_));
}

void TfrmArranger::DirectoryListBox1Change(const QModelIndex& index) {
  if (index.isValid()) {
    const QString chosen = folderModel->filePath(index);
    QString folder = chosen.endsWith(QLatin1Char('/')) ? chosen : chosen + QLatin1Char('/');
    if (folder != paneFolder_ && QFileInfo(chosen).isDir()) {
      showPaneFolder(folder);
      storePaneFolder();
    }
  }
  focusDirection();
}

void TfrmArranger::FileListBox1Click(const QModelIndex& index) {
  if (cbBySingleClick->isChecked() && index.isValid())
    PlaceDesignFile(toLocalPath(fileModel->filePath(fileList->mapToSource(index))));
  focusDirection();
}

void TfrmArranger::FileListBox1DblClick(const QModelIndex& index) {
  if (index.isValid()) PlaceDesignFile(toLocalPath(fileModel->filePath(fileList->mapToSource(index))));
  focusDirection();
}

void TfrmArranger::FilterComboBox1Change(int index) {
  const QString mask = FilterComboBox1->itemData(index).toString();
  fileModel->setNameFilters(mask.isEmpty() ? QStringList() : QStringList{caseFreeMask(mask)});
  focusDirection();
}

void TfrmArranger::rgbSelectFolderClick(int) { OpenSelectedFolder(); }

void TfrmArranger::focusDirection() {
  if (!isVisible() || !isEnabled() || !rgpDirection->isEnabled()) return;
  QAbstractButton* item = rgpDirectionItems->checkedButton();
  if (item)
    item->setFocus();
  else
    rgpDirection->setFocus();
}

// ---- placing

void TfrmArranger::PlaceDesignFile(const std::string& path) { placeDesign(path, true); }

void TfrmArranger::placeDesign(const std::string& givenPath, bool fromPane) {
  // 1. The place point in layout units.
  const LayoutPoint at = ScreenToLayout(mouse.placePoint, view);
  // 2. Where the current line's selection stands (1-based, 0 for none).
  const int selectedAt = currentLine ? currentLine->SelectedIndex() : 0;
  // 3.
  const std::string path = letters::SingleSeparators(givenPath);
  // 4. A file that is not there: the message, and nothing placed. The layout tells in the
  // platform's standard box, with its "OK", as it asks its questions.
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    ShowStandardWarning(this, message(MessageId::SFileNoExist));
    Redraw();
    return;
  }
  // 5. The name the Import dialog proposes next.
  if (fromPane) {
    if (!placedName) placedName = std::make_unique<TuFileName>();
    placedName->SetPath(path);
    if (!placedName->ExtensionIs("tap")) placedName->SetExtension("tap");
  }
  modified = true;
  // 6. A new line at the place point when there is no current line.
  if (!lineList) lineList = std::make_unique<LayoutLines>();
  std::unique_ptr<TEmbLines> newLine;
  if (!currentLine) {
    newLine = std::make_unique<TEmbLines>(plugins_, direction, archStyle, at.x, at.y, view.currentPitch,
                                          drawParameterTemplate);
    currentLine = newLine.get();
  }
  // 7. The addition is recorded before it is made; it joins the history only once it worked.
  mouse.editPoint = at;
  std::unique_ptr<TEditActionEmb> action = CreateEditAction(eaAddObject, nullptr, path);
  // 8. The design goes before the line's selected object, or last; the selection is cleared.
  const int result = currentLine->AddObject(path, at.x, at.y, 2, 0, DesignObject, 0);
  // 9. A file that does not load places nothing; a line made for it goes again. The operator
  // is told why, or a double click in the list would seem to do nothing at all.
  selectedObject = nullptr;
  if (result == 0) {
    PushEditAction(std::move(action));
    if (newLine) lineList->push_back(std::move(newLine));
  } else {
    action.reset();
    if (newLine) {
      currentLine = nullptr;
      newLine.reset();
    }
    ShowStandardWarning(this, fromLocalPath(path) + QLatin1Char('\n') + notPlacedReason(plugins_, path));
  }
  // 10. The object that was selected stays selected, one place further on, so that typing
  // inserts letter after letter in front of it. A failed load moved nothing and keeps the
  // selection where it was.
  exported = false;
  if (fromPane && result == 0 && selectedAt != 0 && currentLine) currentLine->SelectByIndex(selectedAt + 1);
  // 11, 12.
  UpdateRulers();
  Redraw();
}

void TfrmArranger::mnFileImportClick() {
  // 1, 2. The four filters; the name proposed is the last placed one under the filter's extension.
  const FilterList filters = splitFilters(message(MessageId::SFilterInportFiles));
  if (filters.captions.isEmpty()) return;
  const int count = static_cast<int>(filters.captions.size());
  int filterIndex = std::clamp(importFilterIndex_, 1, count);
  const QString proposed =
      placedName
          ? fromLocalPath(placedName->MakePath(toLocalPath(maskExtension(filters.masks[filterIndex - 1]))))
          : QStringLiteral("*.tap");
  const QString chosen = dialogs_.openFile
                             ? dialogs_.openFile(this, proposed, filters.captions, filterIndex)
                             : chooseFileToOpen(this, proposed, paneFolder_, filters.captions, filterIndex);
  // 3. Cancel only redraws. The file is looked for under the chosen filter's extension.
  if (chosen.isEmpty()) {
    Redraw();
    return;
  }
  filterIndex = std::clamp(filterIndex, 1, count);
  importFilterIndex_ = filterIndex;
  if (!placedName) placedName = std::make_unique<TuFileName>();
  placedName->SetPath(toLocalPath(chosen));
  placedName->SetExtension(toLocalPath(maskExtension(filters.masks[filterIndex - 1])));
  // 4.
  placeDesign(placedName->MakePath(), false);
}

void TfrmArranger::DropFiles(const QStringList& paths) {
  // The files of a drop are taken one after the other: the last one is placed.
  if (paths.isEmpty()) return;
  if (!placedName) placedName = std::make_unique<TuFileName>();
  placedName->SetPath(toLocalPath(paths.constLast()));
  placeDesign(placedName->MakePath(), false);
}

void TfrmArranger::dragEnterEvent(QDragEnterEvent* event) {
  const QMimeData* data = event->mimeData();
  if (data && data->hasUrls()) {
    const QList<QUrl> urls = data->urls();
    if (std::any_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); })) {
      event->acceptProposedAction();
      return;
    }
  }
  QDialog::dragEnterEvent(event);
}

void TfrmArranger::dropEvent(QDropEvent* event) {
  const QMimeData* data = event->mimeData();
  QStringList paths;
  if (data && data->hasUrls()) {
    for (const QUrl& url : data->urls())
      if (url.isLocalFile()) paths << url.toLocalFile();
  }
  if (paths.isEmpty()) {
    QDialog::dropEvent(event);
    return;
  }
  event->acceptProposedAction();
  DropFiles(paths);
}

// ---- typing

bool TfrmArranger::keysGoToFocusedControl() const {
  const QWidget* focus = focusWidget();
  if (!focus) return false;
  for (const QWidget* control :
       {static_cast<const QWidget*>(edViewMoveValue), static_cast<const QWidget*>(FilterComboBox1),
        static_cast<const QWidget*>(DirectoryListBox1)})
    if (focus == control || control->isAncestorOf(focus)) return true;
  return false;
}

void TfrmArranger::FormKeyPress(char32_t key) {
  // 1. Keys meant for the step edit, the filter box or the folder tree are theirs alone.
  if (keysGoToFocusedControl()) return;
  // 2. Backspace removes an object; Esc does nothing.
  if (key == BackspaceKey) {
    if (!currentLine) return;
    HandleBackspace();
    modified = true;
    return;
  }
  if (key == EscapeKey) return;
  // 3. The letters folder, else the designs folder; nothing is looked up without one.
  const std::optional<std::string> name = letters::LetterFileName(key, direction);
  if (!name) return;
  const std::optional<std::string> folder = letters::StoredFolder(letters::ChosenFolderText(
      true, storedText(LanSettings::LetterFolder), storedText(LanSettings::DesignFolder)));
  if (!folder) return;
  // 4, 5. The letter file, by its exact name or in another letter case; a missing one is silent.
  const std::optional<std::filesystem::path> file = letters::FindLetterFile(*folder, *name);
  if (file) PlaceDesignFile(file->string());
}

// The window's key preview: every key typed in the window once, before the control with the
// focus, which still receives it. Keys held with Ctrl, Alt or Meta are commands, not letters.
bool TfrmArranger::eventFilter(QObject* watched, QEvent* event) {
  if (watched == this && event->type() == QEvent::Show) {
    // The platform window exists from the first showing; installing again changes nothing.
    if (QWindow* platformWindow = windowHandle()) platformWindow->installEventFilter(this);
  } else if (event->type() == QEvent::KeyPress && watched == windowHandle()) {
    const auto* key = static_cast<const QKeyEvent*>(event);
    if (!(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
      if (key->key() == Qt::Key_Backspace) {
        FormKeyPress(BackspaceKey);
      } else if (key->key() == Qt::Key_Escape) {
        FormKeyPress(EscapeKey);
      } else {
        for (const char32_t character : key->text().toUcs4()) FormKeyPress(character);
      }
    }
  }
  return QDialog::eventFilter(watched, event);
}

// Esc reaches the window when the control with the focus leaves it: the window has no Cancel
// and Esc does nothing. Closing stays with the close box and "Exit".
void TfrmArranger::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape || event->matches(QKeySequence::Cancel)) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

// ---- Backspace

void TfrmArranger::HandleBackspace() {
  if (!currentLine) return;
  if (selectedObject)
    DeleteObjectBeforeSelected();
  else
    DeleteSelectedOrLastObject();
  if (currentLine) {
    selectedObject = currentLine->GetSelected();
  } else {
    selectedObject = nullptr;
    if (mouse.dragKind == 1) {
      mouse.dragKind = 10;
      mouse.editMode = 0;
    }
    pbxView->setCursor(Qt::ArrowCursor);
  }
  UpdateRulers();
}

void TfrmArranger::DeleteObjectBeforeSelected() {
  if (!currentLine) return;
  const int selectedAt = currentLine->SelectedIndex();
  if (selectedAt < 2) return;
  // The object in front is recorded as the one removed, then removed.
  currentLine->SelectByIndex(selectedAt - 1);
  RecordEditAction(eaRemoveObject);
  currentLine->SelectByIndex(selectedAt);
  currentLine->RemoveBeforeSelected();
  currentLine->SelectByIndex(selectedAt - 1);
  Redraw();
}

void TfrmArranger::DeleteSelectedOrLastObject() {
  if (!currentLine) return;
  RecordEditAction(eaRemoveObject);
  currentLine->RemoveSelected();
  // A line goes with its last object.
  if (currentLine->GetObjectCount() == 0) {
    if (lineList) {
      const auto own =
          std::find_if(lineList->begin(), lineList->end(),
                       [this](const std::unique_ptr<TEmbLines>& line) { return line.get() == currentLine; });
      if (own != lineList->end()) lineList->erase(own);
    }
    currentLine = nullptr;
  }
  Redraw();
}
