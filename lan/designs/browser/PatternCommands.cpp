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

// Converts the path through toStdString, which gives UTF-8.
std::filesystem::path fsPath(const QString& path) { return std::filesystem::path(path.toStdString()); }

bool askYes(QWidget* owner, const QString& text) {
  // Only an explicit Yes counts; any other answer, closing the box included, is taken as no.
  return AskYesNo(owner, message(MessageId::STitleInformation), text) == mrYes;
}

void tellNotice(QWidget* owner, browser::FileNotice notice, const std::string& detail) {
  // FileNotice::None shows nothing. SystemError opens an error box, and every other notice opens
  // an information box.
  if (notice == browser::FileNotice::None) return;
  const QString text = browser::noticeText(notice, detail);
  if (notice == browser::FileNotice::SystemError) {
    ShowError(owner, text);
  } else {
    ShowInformation(owner, text);
  }
}

}  // namespace

// Needs tvFolder to exist and the window to have a layout, because it connects tvFolder's signals
// and sets the bar into layout(). Its command helper adds the action, names it, and connects
// triggered to either a member function or a lambda. Each QAction* it returns is kept in a member,
// because ShowMenuState enables the actions through those members.
void TfrmPattern::BuildMenus() {
  auto* bar = new QMenuBar(this);
  layout()->setMenuBar(bar);
  const auto command = [this](QMenu* menu, const char* name, const QString& caption, auto handler) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    connect(action, &QAction::triggered, this, handler);
    return action;
  };

  //% "File(&F)"
  FileF1 = bar->addMenu(translatedText(QT_TRID_NOOP("TfrmPattern.FileF1"), "File(&F)"));
  // The File menu holds only a separator and Exit, and Exit closes the window through reject().
  FileF1->addSeparator();
  //% "Exit(&X)"
  ExitX1 = command(FileF1, "ExitX1", translatedText(QT_TRID_NOOP("TfrmPattern.ExitX1"), "Exit(&X)"), [this] { reject(); });

  //% "Edit(&E)"
  EditE1 = bar->addMenu(translatedText(QT_TRID_NOOP("TfrmPattern.EditE1"), "Edit(&E)"));
  //% "Copy(&C)"
  CopyC1 = command(EditE1, "CopyC1", translatedText(QT_TRID_NOOP("TfrmPattern.CopyC1"), "Copy(&C)"), &TfrmPattern::Copy0Click);
  //% "Cut(&T)"
  CutT1 = EditE1->addAction(translatedText(QT_TRID_NOOP("TfrmPattern.CutT1"), "Cut(&T)"));
  // Cut is added without a handler; the enabling rules keep it disabled at all times.
  CutT1->setObjectName(QStringLiteral("CutT1"));
  //% "Paste(&P)"
  PasteP1 = command(EditE1, "PasteP1", translatedText(QT_TRID_NOOP("TfrmPattern.PasteP1"), "Paste(&P)"), &TfrmPattern::Paste1Click);
  //% "Delete(&D)"
  DeleteD1 = command(EditE1, "DeleteD1", translatedText(QT_TRID_NOOP("TfrmPattern.DeleteD1"), "Delete(&D)"), &TfrmPattern::Delete1Click);

  //% "View(&V)"
  ViewV1 = bar->addMenu(translatedText(QT_TRID_NOOP("TfrmPattern.ViewV1"), "View(&V)"));
  // The group makes the four view styles exclusive. Choosing the style already in force does
  // nothing because of the viewStyle_ check.
  auto* styles = new QActionGroup(this);
  const auto style = [&](const char* name, const QString& caption, int value) {
    QAction* action = command(ViewV1, name, caption, [this, value] {
      if (viewStyle_ != value) SetViewStyle(value);
    });
    action->setCheckable(true);
    styles->addAction(action);
    return action;
  };
  //% "Icon(&I)"
  IconI1 = style("IconI1", translatedText(QT_TRID_NOOP("TfrmPattern.IconI1"), "Icon(&I)"), Icon);
  //% "Small icon(&S)"
  SmallIconS1 = style("SmallIconS1", translatedText(QT_TRID_NOOP("TfrmPattern.SmallIconS1"), "Small icon(&S)"), SmallIcon);
  //% "List(&L)"
  ListL1 = style("ListL1", translatedText(QT_TRID_NOOP("TfrmPattern.ListL1"), "List(&L)"), List);
  //% "Report(&R)"
  ReportR1 = style("ReportR1", translatedText(QT_TRID_NOOP("TfrmPattern.ReportR1"), "Report(&R)"), Report);
  ViewV1->addSeparator();
  //% "Data format(&F)"
  DataFormatF1 = ViewV1->addMenu(translatedText(QT_TRID_NOOP("TfrmPattern.DataFormatF1"), "Data format(&F)"));
  DataFormatF1->setObjectName(QStringLiteral("DataFormatF1"));
  //% "Auto(&A)"
  Auto1 = command(DataFormatF1, "Auto1", translatedText(QT_TRID_NOOP("TfrmPattern.Auto1"), "Auto(&A)"), [this] { DataFormatClick(0); });
  //% "Zorvo(&O)"
  Zorvo1 = command(DataFormatF1, "Zorvo1", translatedText(QT_TRID_NOOP("TfrmPattern.Zorvo1"), "Zorvo(&O)"), [this] { DataFormatClick(1); });
  //% "Brd(&B)"
  Brd1 = command(DataFormatF1, "Brd1", translatedText(QT_TRID_NOOP("TfrmPattern.Brd1"), "Brd(&B)"), [this] { DataFormatClick(2); });
  //% "Zsk(&Z)"
  Zsk1 = command(DataFormatF1, "Zsk1", translatedText(QT_TRID_NOOP("TfrmPattern.Zsk1"), "Zsk(&Z)"), [this] { DataFormatClick(3); });
  //% "Thumbnail display"
  ThumbCheck = command(ViewV1, "ThumbCheck", translatedText(QT_TRID_NOOP("TfrmPattern.ThumbCheck"), "Thumbnail display"), &TfrmPattern::ThumbCheckClick);
  // ThumbCheckClick reads isChecked after Qt has toggled the action, so it sees the new state.
  ThumbCheck->setCheckable(true);

  //% "Send(&S)"
  SendS1 = bar->addAction(translatedText(QT_TRID_NOOP("TfrmPattern.SendS1"), "Send(&S)"));
  SendS1->setObjectName(QStringLiteral("SendS1"));
  connect(SendS1, &QAction::triggered, this, &TfrmPattern::SendS1Click);
  //% "Pattern setting(&P)"
  PatternP1 = bar->addAction(translatedText(QT_TRID_NOOP("TfrmPattern.PatternP1"), "Pattern setting(&P)"));
  PatternP1->setObjectName(QStringLiteral("PatternP1"));
  connect(PatternP1, &QAction::triggered, this, &TfrmPattern::PatternP1Click);

  ViewPopup = new QMenu(this);
  ViewPopup->setObjectName(QStringLiteral("ViewPopup"));
  //% "Copy(&C)"
  Copy0 = command(ViewPopup, "Copy0", translatedText(QT_TRID_NOOP("TfrmPattern.Copy0"), "Copy(&C)"), &TfrmPattern::Copy0Click);
  //% "Paste(&P)"
  Paste1 = command(ViewPopup, "Paste1", translatedText(QT_TRID_NOOP("TfrmPattern.Paste1"), "Paste(&P)"), &TfrmPattern::Paste1Click);
  //% "Delete(&D)"
  Delete1 = command(ViewPopup, "Delete1", translatedText(QT_TRID_NOOP("TfrmPattern.Delete1"), "Delete(&D)"), &TfrmPattern::Delete1Click);
  //% "Rename(&N)"
  RenameN1 = command(ViewPopup, "RenameN1", translatedText(QT_TRID_NOOP("TfrmPattern.RenameN1"), "Rename(&N)"), &TfrmPattern::RenameN1Click);
  ViewPopup->addSeparator();
  //% "Pattern setting(&T)"
  PatternT1 = command(ViewPopup, "PatternT1", translatedText(QT_TRID_NOOP("TfrmPattern.PatternT1"), "Pattern setting(&T)"), &TfrmPattern::PatternP1Click);
  ViewPopup->addSeparator();
  //% "Send(&S)"
  Send1 = command(ViewPopup, "Send1", translatedText(QT_TRID_NOOP("TfrmPattern.Send1"), "Send(&S)"), &TfrmPattern::SendS1Click);
  ViewPopup->addSeparator();
  //% "Property(R)"
  Property1 = command(ViewPopup, "Property1", translatedText(QT_TRID_NOOP("TfrmPattern.Property1"), "Property(R)"), &TfrmPattern::Property1Click);
  connect(ViewPopup, &QMenu::aboutToShow, this, [this] {
    // While a listing is still running, the pop-up opens with the items as they already stand.
    if (!listingComplete_) return;
    EnableFor(SelectedName().isEmpty() ? browser::MenuEvent::ListPopupWithoutItem
                                       : browser::MenuEvent::ListPopupWithItem);
  });

  TreePopup = new QMenu(this);
  TreePopup->setObjectName(QStringLiteral("TreePopup"));
  //% "Paste(&P)"
  TreePaste1 = command(TreePopup, "TreePaste1", translatedText(QT_TRID_NOOP("TfrmPattern.TreePaste1"), "Paste(&P)"), &TfrmPattern::Paste1Click);
  connect(TreePopup, &QMenu::aboutToShow, this, [this] {
    // With a node current, the tree pop-up keeps the state earlier events left in it.
    if (!tvFolder->currentItem()) EnableFor(browser::MenuEvent::TreePopupNoNode);
  });
  // Qt emits this signal only when tvFolder's context-menu policy is Qt::CustomContextMenu. The
  // position is in viewport coordinates, which is what itemAt and viewport()->mapToGlobal expect.
  connect(tvFolder, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // A right click selects the node (and opens its folder) before the pop-up opens.
    if (QTreeWidgetItem* node = tvFolder->itemAt(at)) tvFolder->setCurrentItem(node);
    TreePopup->popup(tvFolder->viewport()->mapToGlobal(at));
  });
}

// Every menu change goes through here: menu_ is advanced with the current pasteAvailable_ and then
// copied onto the actions, so the two never drift apart.
void TfrmPattern::EnableFor(browser::MenuEvent event) {
  *menu_ = browser::applyMenuEvent(*menu_, event, pasteAvailable_);
  ShowMenuState();
}

void TfrmPattern::ShowMenuState() {
  using browser::MenuCommand;
  // Pairs every MenuCommand except Count with its action; a command left out would never have its
  // action updated. Edit uses the menu's own action, so disabling it greys the whole menu title.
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

// An invalid index, meaning no selection, counts as not a folder.
bool isFolderItem(const TfrmPattern& window) {
  const QModelIndex selected = window.SelectedIndex();
  return selected.isValid() && selected.data(PatternItemModel::FolderRole).toBool();
}

}  // namespace

void TfrmPattern::SendS1Click() {
  const QString name = SelectedName();
  // A design's name ends in a dot and three characters; a folder item is no design either.
  const bool design = name.size() >= 4 && name.at(name.size() - 4) == QLatin1Char('.') && !isFolderItem(*this);
  if (!design) {
    ShowInformation(this, message(MessageId::SPleaseSelect));
    return;
  }
  // Unlike the other commands, the path is built from currentFolder_ and the name; without a
  // sendDesign hook nothing happens and no message is shown.
  if (host_.sendDesign) host_.sendDesign(this, currentFolder_ + name);
}

void TfrmPattern::PatternP1Click() {
  const QString path = SelectedFilePath();
  if (path.isEmpty() || isFolderItem(*this) || !host_.viewDesign) return;
  const QString name = SelectedName();
  // The name is captured when the viewer opens, so later selection changes don't affect it. When
  // the viewer calls back, the folder is re-read with refreshName_ set to that design.
  host_.viewDesign(this, path, [this, name] {
    refreshName_ = name;
    ReloadFolder();
  });
}

void TfrmPattern::Property1Click() {
  const QString path = SelectedFilePath();
  if (path.isEmpty() || isFolderItem(*this) || !host_.fileInformation) return;
  host_.fileInformation(this, path);
}

void TfrmPattern::DataFormatClick(int dialect) {
  dialect_ = dialect;
  ReloadFolder();
}

// Rescans the current folder with ScanDesignFolder so the new thumbnail setting takes effect.
void TfrmPattern::ThumbCheckClick() {
  thumbnailsOn_ = ThumbCheck->isChecked();
  ScanDesignFolder(currentFolder_);
}

void TfrmPattern::Copy0Click() {
  const QString path = SelectedFilePath();
  // Copy takes only designs; a folder item or an empty selection leaves the clipboard untouched.
  if (path.isEmpty() || isFolderItem(*this)) return;
  // Only the selected file goes on the system clipboard, in the browser's own design-paths format.
  // pasteAvailable_ is set directly, and the Copied event then switches all three Paste items on.
  QApplication::clipboard()->setMimeData(browser::designPathsMimeData({fsPath(path)}));
  pasteAvailable_ = true;
  EnableFor(browser::MenuEvent::Copied);
}

void TfrmPattern::Paste1Click() {
  // The destination is the tree's current node. With no node, or the root, the path is empty and
  // PasteFrom reports NoDestination.
  const QString destination = FolderTreeView::NodePath(tvFolder->currentItem());
  PasteFrom(QApplication::clipboard()->mimeData(), destination, true);
}

bool TfrmPattern::DropOnFolder(const QString& targetFolder, const QMimeData* mime) {
  // Only the browser's own list is taken; the list stays as it is.
  if (!browser::hasDesignPaths(mime)) return false;
  // Passing false for relist leaves the list unreloaded after a drop.
  return PasteFrom(mime, targetFolder, false);
}

// The checks run in this order: the clipboard sources, then the destination, then one confirmation
// for the whole paste, then one confirmation per existing file asked from inside copyDesignFiles.
// Each failure is reported once, and true comes back only when the copy succeeded.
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
        // The overwrite question shows the existing file's path on its own line above the usual
        // copy question.
        return askYes(this, QString::fromStdString(existing.string()) + QLatin1Char('\n') +
                                message(MessageId::SCopySure));
      });
  if (!result.ok()) {
    tellNotice(this, result.notice, result.detail);
    return false;
  }
  // After a successful paste the clipboard content no longer counts as pending, so the Paste items
  // go off.
  SetPasteAvailable(false);
  if (relist) ReloadFolder();
  return true;
}

void TfrmPattern::Delete1Click() {
  const QString path = SelectedFilePath();
  if (path.isEmpty()) return;
  // Folder items are for browsing: a folder is never deleted from here.
  if (isFolderItem(*this)) {
    tellNotice(this, browser::FileNotice::NotADesignFile, path.toStdString());
    return;
  }
  if (!askYes(this, message(MessageId::SFileDelete))) return;
  // Paste availability is cleared before the delete, whatever its result. The notice is shown,
  // silent for None, and the list is reloaded even when the delete failed.
  SetPasteAvailable(false);
  const browser::DeleteResult result = browser::deleteDesignFile(fsPath(path));
  tellNotice(this, result.notice, result.detail);
  ReloadFolder();
}

void TfrmPattern::RenameN1Click() {
  const QString path = SelectedFilePath();
  if (path.isEmpty() || isFolderItem(*this)) return;
  SetPasteAvailable(false);
  const QString name = SelectedName();
  // The suggested name drops the last extension: "rose.dst" gives "rose", and a name without a dot
  // is offered whole.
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
