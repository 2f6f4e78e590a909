// The browser's menus, the enabling of their items and its commands: the viewer, Send,
// Property, the data format, the thumbnails, and the file operations on the selected design.
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QStandardItem>
#include <QVBoxLayout>

#include <filesystem>
#include <string>
#include <vector>

#include "common/widgets/FormSupport.h"
#include "common/widgets/MessageBoxes.h"
#include "common/widgets/Messages.h"
#include "lan/designs/browser/DesignFileOperations.h"
#include "lan/designs/browser/FolderTreeView.h"
#include "lan/designs/browser/MenuEnabling.h"
#include "lan/designs/browser/PatternItemModel.h"
#include "lan/designs/browser/TfrmPattern.h"
#include "lan/designs/dialogs/TfrmRenameFileInput.h"

namespace {

std::filesystem::path fsPath(const QString& path) { return std::filesystem::path(path.toStdString()); }

bool askYes(QWidget* owner, const QString& text) {
  return AskYesNo(owner, message(MessageId::STitleInformation), text) == mrYes;
}

void tellNotice(QWidget* owner, browser::FileNotice notice, const std::string& detail) {
  if (notice == browser::FileNotice::None) return;
  const QString text = browser::noticeText(notice, detail);
  if (notice == browser::FileNotice::SystemError) {
    ShowError(owner, text);
  } else {
    ShowInformation(owner, text);
  }
}

}  // namespace

void TfrmPattern::BuildMenus() {
  auto* bar = new QMenuBar(this);
  layout()->setMenuBar(bar);
  const auto command = [this](QMenu* menu, const char* name, const QString& caption, auto handler) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    connect(action, &QAction::triggered, this, handler);
    return action;
  };

  FileF1 = bar->addMenu(QStringLiteral("File(&F)"));
  FileF1->addSeparator();
  ExitX1 = command(FileF1, "ExitX1", QStringLiteral("Exit(&X)"), [this] { reject(); });

  EditE1 = bar->addMenu(QStringLiteral("Edit(&E)"));
  CopyC1 = command(EditE1, "CopyC1", QStringLiteral("Copy(&C)"), &TfrmPattern::Copy0Click);
  CutT1 = EditE1->addAction(QStringLiteral("Cut(&T)"));
  CutT1->setObjectName(QStringLiteral("CutT1"));
  PasteP1 = command(EditE1, "PasteP1", QStringLiteral("Paste(&P)"), &TfrmPattern::Paste1Click);
  DeleteD1 = command(EditE1, "DeleteD1", QStringLiteral("Delete(&D)"), &TfrmPattern::Delete1Click);

  ViewV1 = bar->addMenu(QStringLiteral("View(&V)"));
  auto* styles = new QActionGroup(this);
  const auto style = [&](const char* name, const QString& caption, int value) {
    QAction* action = command(ViewV1, name, caption, [this, value] {
      if (viewStyle_ != value) SetViewStyle(value);
    });
    action->setCheckable(true);
    styles->addAction(action);
    return action;
  };
  IconI1 = style("IconI1", QStringLiteral("Icon(&I)"), Icon);
  SmallIconS1 = style("SmallIconS1", QStringLiteral("Small icon(&S)"), SmallIcon);
  ListL1 = style("ListL1", QStringLiteral("List(&L)"), List);
  ReportR1 = style("ReportR1", QStringLiteral("Report(&R)"), Report);
  ViewV1->addSeparator();
  DataFormatF1 = ViewV1->addMenu(QStringLiteral("Data format(&F)"));
  DataFormatF1->setObjectName(QStringLiteral("DataFormatF1"));
  Auto1 = command(DataFormatF1, "Auto1", QStringLiteral("Auto(&A)"), [this] { DataFormatClick(0); });
  Zorvo1 = command(DataFormatF1, "Zorvo1", QStringLiteral("Zorvo(&O)"), [this] { DataFormatClick(1); });
  Brd1 = command(DataFormatF1, "Brd1", QStringLiteral("Brd(&B)"), [this] { DataFormatClick(2); });
  Zsk1 = command(DataFormatF1, "Zsk1", QStringLiteral("Zsk(&Z)"), [this] { DataFormatClick(3); });
  ThumbCheck = command(ViewV1, "ThumbCheck", QStringLiteral("Thumbnail display"), &TfrmPattern::ThumbCheckClick);
  ThumbCheck->setCheckable(true);

  SendS1 = bar->addAction(QStringLiteral("Send(&S)"));
  SendS1->setObjectName(QStringLiteral("SendS1"));
  connect(SendS1, &QAction::triggered, this, &TfrmPattern::SendS1Click);
  PatternP1 = bar->addAction(QStringLiteral("Pattern setting(&P)"));
  PatternP1->setObjectName(QStringLiteral("PatternP1"));
  connect(PatternP1, &QAction::triggered, this, &TfrmPattern::PatternP1Click);

  ViewPopup = new QMenu(this);
  ViewPopup->setObjectName(QStringLiteral("ViewPopup"));
  Copy0 = command(ViewPopup, "Copy0", QStringLiteral("Copy(&C)"), &TfrmPattern::Copy0Click);
  Paste1 = command(ViewPopup, "Paste1", QStringLiteral("Paste(&P)"), &TfrmPattern::Paste1Click);
  Delete1 = command(ViewPopup, "Delete1", QStringLiteral("Delete(&D)"), &TfrmPattern::Delete1Click);
  RenameN1 = command(ViewPopup, "RenameN1", QStringLiteral("Rename(&N)"), &TfrmPattern::RenameN1Click);
  ViewPopup->addSeparator();
  PatternT1 = command(ViewPopup, "PatternT1", QStringLiteral("Pattern setting(&T)"), &TfrmPattern::PatternP1Click);
  ViewPopup->addSeparator();
  Send1 = command(ViewPopup, "Send1", QStringLiteral("Send(&S)"), &TfrmPattern::SendS1Click);
  ViewPopup->addSeparator();
  Property1 = command(ViewPopup, "Property1", QStringLiteral("Property(R)"), &TfrmPattern::Property1Click);
  connect(ViewPopup, &QMenu::aboutToShow, this, [this] {
    if (!listingComplete_) return;
    EnableFor(SelectedName().isEmpty() ? browser::MenuEvent::ListPopupWithoutItem
                                       : browser::MenuEvent::ListPopupWithItem);
  });

  TreePopup = new QMenu(this);
  TreePopup->setObjectName(QStringLiteral("TreePopup"));
  TreePaste1 = command(TreePopup, "TreePaste1", QStringLiteral("Paste(&P)"), &TfrmPattern::Paste1Click);
  connect(TreePopup, &QMenu::aboutToShow, this, [this] {
    if (!tvFolder->currentItem()) EnableFor(browser::MenuEvent::TreePopupNoNode);
  });
  connect(tvFolder, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // A right click selects the node (and opens its folder) before the pop-up opens.
    if (QTreeWidgetItem* node = tvFolder->itemAt(at)) tvFolder->setCurrentItem(node);
    TreePopup->popup(tvFolder->viewport()->mapToGlobal(at));
  });
}

void TfrmPattern::EnableFor(browser::MenuEvent event) {
  *menu_ = browser::applyMenuEvent(*menu_, event, pasteAvailable_);
  ShowMenuState();
}

void TfrmPattern::ShowMenuState() {
  using browser::MenuCommand;
  const std::pair<MenuCommand, QAction*> actions[] = {
      {MenuCommand::Edit, EditE1->menuAction()},
      {MenuCommand::EditCopy, CopyC1},
      {MenuCommand::EditCut, CutT1},
      {MenuCommand::EditPaste, PasteP1},
      {MenuCommand::EditDelete, DeleteD1},
      {MenuCommand::Send, SendS1},
      {MenuCommand::PatternSetting, PatternP1},
      {MenuCommand::ListCopy, Copy0},
      {MenuCommand::ListPaste, Paste1},
      {MenuCommand::ListDelete, Delete1},
      {MenuCommand::ListRename, RenameN1},
      {MenuCommand::ListPatternSetting, PatternT1},
      {MenuCommand::ListSend, Send1},
      {MenuCommand::ListProperty, Property1},
      {MenuCommand::TreePaste, TreePaste1},
  };
  for (const auto& [command, action] : actions) action->setEnabled(menu_->enabled(command));
}

void TfrmPattern::SetPasteAvailable(bool available) {
  pasteAvailable_ = available;
  EnableFor(browser::MenuEvent::PasteAvailabilityChanged);
}

// ---- Commands -----------------------------------------------------------------------------

namespace {

bool isFolderItem(const QListView* view) {
  const QModelIndexList rows = view->selectionModel()->selectedRows(0);
  return !rows.isEmpty() && rows.first().data(PatternItemModel::FolderRole).toBool();
}

}  // namespace

void TfrmPattern::SendS1Click() {
  const QString name = SelectedName();
  // A design's name ends in a dot and three characters; a folder item is no design either.
  const bool design = name.size() >= 4 && name.at(name.size() - 4) == QLatin1Char('.') && !isFolderItem(ListView1);
  if (!design) {
    ShowInformation(this, message(MessageId::SPleaseSelect));
    return;
  }
  if (host_.sendDesign) host_.sendDesign(this, currentFolder_ + name);
}

void TfrmPattern::PatternP1Click() {
  const QString path = SelectedFilePath();
  if (path.isEmpty() || isFolderItem(ListView1) || !host_.viewDesign) return;
  const QString name = SelectedName();
  host_.viewDesign(this, path, [this, name] {
    refreshName_ = name;
    ReloadFolder();
  });
}

void TfrmPattern::Property1Click() {
  const QString path = SelectedFilePath();
  if (path.isEmpty() || isFolderItem(ListView1) || !host_.fileInformation) return;
  host_.fileInformation(this, path);
}

void TfrmPattern::DataFormatClick(int dialect) {
  dialect_ = dialect;
  ReloadFolder();
}

void TfrmPattern::ThumbCheckClick() {
  thumbnailsOn_ = ThumbCheck->isChecked();
  ScanDesignFolder(currentFolder_);
}

void TfrmPattern::Copy0Click() {
  const QString path = SelectedFilePath();
  if (path.isEmpty() || isFolderItem(ListView1)) return;
  QApplication::clipboard()->setMimeData(browser::designPathsMimeData({fsPath(path)}));
  pasteAvailable_ = true;
  EnableFor(browser::MenuEvent::Copied);
}

void TfrmPattern::Paste1Click() {
  const QString destination = FolderTreeView::NodePath(tvFolder->currentItem());
  PasteFrom(QApplication::clipboard()->mimeData(), destination, true);
}

bool TfrmPattern::DropOnFolder(const QString& targetFolder, const QMimeData* mime) {
  // Only the browser's own list is taken; the list stays as it is.
  if (!browser::hasDesignPaths(mime)) return false;
  return PasteFrom(mime, targetFolder, false);
}

bool TfrmPattern::PasteFrom(const QMimeData* mime, const QString& destination, bool relist) {
  const browser::PasteSources sources = browser::pasteSourcesFrom(mime);
  if (!sources.ok()) {
    tellNotice(this, sources.refusal, sources.detail);
    return false;
  }
  if (destination.isEmpty()) {
    tellNotice(this, browser::FileNotice::NoDestination, {});
    return false;
  }
  if (!askYes(this, message(MessageId::SCopySure))) return false;
  const browser::CopyResult result =
      browser::copyDesignFiles(sources.files, fsPath(destination), [this](const std::filesystem::path& existing) {
        return askYes(this, QString::fromStdString(existing.string()) + QLatin1Char('\n') +
                                message(MessageId::SCopySure));
      });
  if (!result.ok()) {
    tellNotice(this, result.notice, result.detail);
    return false;
  }
  SetPasteAvailable(false);
  if (relist) ReloadFolder();
  return true;
}

void TfrmPattern::Delete1Click() {
  const QString path = SelectedFilePath();
  if (path.isEmpty()) return;
  // Folder items are for browsing: a folder is never deleted from here.
  if (isFolderItem(ListView1)) {
    tellNotice(this, browser::FileNotice::NotADesignFile, path.toStdString());
    return;
  }
  if (!askYes(this, message(MessageId::SFileDelete))) return;
  SetPasteAvailable(false);
  const browser::DeleteResult result = browser::deleteDesignFile(fsPath(path));
  tellNotice(this, result.notice, result.detail);
  ReloadFolder();
}

void TfrmPattern::RenameN1Click() {
  const QString path = SelectedFilePath();
  if (path.isEmpty() || isFolderItem(ListView1)) return;
  SetPasteAvailable(false);
  const QString name = SelectedName();
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  const QString baseName = dot < 0 ? name : name.left(dot);
  const std::optional<QString> newName =
      host_.askNewName ? host_.askNewName(this, baseName) : askNewDesignName(this, baseName);
  if (!newName) return;
  const browser::RenameResult result = browser::renameDesignFile(fsPath(path), newName->toStdString());
  if (!result.ok()) {
    tellNotice(this, result.notice, result.detail);
    return;
  }
  ReloadFolder();
}
