// The layout window's file pane and the ways a design file joins the layout: the file list,
// Import, a drop, typed letters; and Backspace.

#include "lan/lettering/TfrmArranger.h"

#include <QDialog>

void TfrmArranger::buildFilePane() {}
void TfrmArranger::retranslateFilePane() {}

void TfrmArranger::mnFileImportClick() {}
void TfrmArranger::PlaceDesignFile(const std::string&) {}
void TfrmArranger::OpenSelectedFolder() {}
void TfrmArranger::FormKeyPress(char32_t) {}
void TfrmArranger::HandleBackspace() {}
void TfrmArranger::DeleteObjectBeforeSelected() {}
void TfrmArranger::DeleteSelectedOrLastObject() {}
void TfrmArranger::DropFiles(const QStringList&) {}

void TfrmArranger::keyPressEvent(QKeyEvent* event) { QDialog::keyPressEvent(event); }
bool TfrmArranger::eventFilter(QObject* watched, QEvent* event) { return QDialog::eventFilter(watched, event); }
void TfrmArranger::dragEnterEvent(QDragEnterEvent* event) { QDialog::dragEnterEvent(event); }
void TfrmArranger::dropEvent(QDropEvent* event) { QDialog::dropEvent(event); }
