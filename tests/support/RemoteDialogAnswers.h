#pragma once
// Whether a remote dialog has what the machine's answer brings (its values, the rows of its
// list): a walk over the dialog waits for it, so that the rows are walked too.

#include <QPushButton>
#include <QTreeWidget>
#include <QWidget>

#include "common/widgets/remote/RemoteSettingDialog.h"
#include "common/widgets/remote/TPatternList.h"
#include "common/widgets/remote/TdirectForm.h"
#include "common/widgets/remote/TfrmCreate.h"
#include "common/widgets/remote/TfrmNdl.h"
#include "common/widgets/remote/TfrmoutForm.h"

namespace remotewalk {

// True for a dialog that asks the machine nothing (the letter and rename dialogs).
inline bool answered(QWidget* dialog) {
  if (auto* list = qobject_cast<TPatternList*>(dialog)) return list->lvPatternList->topLevelItemCount() > 0;
  if (auto* setting = qobject_cast<RemoteSettingDialog*>(dialog)) return setting->dataReceived();
  if (auto* needles = qobject_cast<TfrmNdl*>(dialog)) return needles->ReplyReceived();
  if (auto* frameOut = qobject_cast<TfrmoutForm*>(dialog)) return frameOut->ReplyReceived();
  if (auto* create = qobject_cast<TfrmCreate*>(dialog)) return create->hasData();
  if (auto* direct = qobject_cast<TdirectForm*>(dialog)) return direct->btnDirectGo->isEnabled();
  return true;
}

}  // namespace remotewalk
