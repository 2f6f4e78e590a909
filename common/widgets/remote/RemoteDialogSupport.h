#pragma once
// Small pieces the setting dialogs of the remote panel share.

#include <QString>

class QDialog;
class QLineEdit;
class QPushButton;
class QWidget;
struct RemoteDialogPolicy;

// The read-only message line under a dialog's list, in red.
QLineEdit* makeMessageLine(QWidget* parent, const char* name);
// A push button that Return does not press.
QPushButton* makeDialogButton(QWidget* parent, const char* name, const QString& text);

// A dialog whose machine's reply did not come in time gives up (the policy's closeWithoutReply):
// the link drops what it received of a reply in part, and the "ERROR" box "It could not get
// data..." tells the operator.
//  - giveUpWithPostedBox: the dialog closes (Rejected) and the box shows over its parent once it
//    has gone (posted: the wait may end inside another wait's event loop);
//  - showGiveUpBox: the box shows first, over the dialog; false when the dialog went while it
//    showed, else the caller closes it.
void giveUpWithPostedBox(QDialog& dialog, const RemoteDialogPolicy& policy);
bool showGiveUpBox(QDialog& dialog, const RemoteDialogPolicy& policy);
// A reply that lacks a field the dialog shows is refused: "It could not get data.Please try
// again." posted over the dialog, in the box the policy's dialogs give when no reply comes
// ("ERROR" where they give up, else "INFORMATION"); the dialog goes on waiting.
void postRefusedReply(QDialog& dialog, const RemoteDialogPolicy& policy);
