#pragma once
// What the parameter dialogs (repeat, adjust, offset, needle selection, frame-out) do
// differently in the two programs that show them. Each program builds one policy when it
// opens a dialog and hands it over; the dialogs themselves are the same.
//
// The LAN program: sidecars always in use, its own in-place save (the record takes the values
// only when the file was written), the needle panels from the machine when it told them, needle
// 16 assignable, no borer box, the frame-out's empty message "Please input size of frame.".
// zorvolink: sidecars in use only while its read switch is 0; its store keeps the new values in
// memory whatever the write gives; needle 16 assigns nothing; the borer box by its option.

#include <functional>

#include "common/formats/SerialSidecarStore.h"
#include "common/formats/SidecarSave.h"
#include "common/widgets/Messages.h"

class QWidget;
class SettingsStore;

// Puts the dialog's values into `record` by the program's rule and writes the sidecar; every
// failure has shown its one box when it returns. Saved only when the file was written.
using ParameterStore =
    std::function<SidecarSaveResult(QWidget* owner, SidecarDialog dialog, SidecarHeader& record, const SidecarValues& put)>;

struct ParameterDialogPolicy {
  // The store run on OK; without one nothing is written (and nothing counts as saved).
  ParameterStore store;
  // Sidecars in use: OK runs the store. While off, the repeat, adjust and frame-out dialogs
  // change the record in memory (see ChangesRecordWhileOff); offset and needles leave it.
  bool sidecarsInUse = true;
  // OK marks the pattern's settings changed whatever the store gave (zorvolink); otherwise
  // only a written sidecar marks them, and the repeat dialog never does (the LAN program).
  bool markChangedAlways = false;
  // The LAN program's commit rules of the needle and frame-out dialogs, which follow the
  // volume kind and the save's outcome (see TneedleForm and TfrmFrmout).
  bool lanCommitRules = true;

  // The box shown when OK finds an emptied edit.
  MessageId emptyFieldMessage = MessageId::SNoData;
  MessageId frameOutEmptyMessage = MessageId::SDataInput;

  // Needle selection: the number of needle panels asked for (6..16 shows 1..n, anything else
  // 1..15), whether panel 16 assigns needle 16, whether the "Borer" box is enabled, and the
  // settings that keep the needle colours (NDLCOL NdlCol1..15); the settings outlive the dialog.
  int needleCount = 15;
  bool panel16Assigns = true;
  bool borerEnabled = false;
  SettingsStore* colourSettings = nullptr;
  // zorvolink's needle selection has a "Borer" box (enabled by borerEnabled); the LAN's has none.
  bool hasBorerBox = false;
  // After "Return" (or Esc) left the palette and the colours reached the pattern's lists: the
  // program shows the pattern in its new colours at once (zorvolink repaints its window).
  std::function<void()> paletteLeft;
  // zorvolink's needle and frame-out OK: where the pattern's sidecar goes; a volume that takes
  // none (Nowhere) leaves the needle table uncommitted. None: beside the pattern.
  std::function<SerialSidecarPlace()> sidecarPlace;

  // Which dialogs change the record in memory while sidecars are not in use.
  static bool ChangesRecordWhileOff(SidecarDialog dialog) {
    return dialog == SidecarDialog::Repeat || dialog == SidecarDialog::Adjust || dialog == SidecarDialog::FrameOut;
  }
  MessageId EmptyMessage(SidecarDialog dialog) const {
    return dialog == SidecarDialog::FrameOut ? frameOutEmptyMessage : emptyFieldMessage;
  }
  // Runs the store while sidecars are in use, or puts the values into the record as the
  // dialog does while they are off. Saved only when a file was written.
  SidecarSaveResult Store(QWidget* owner, SidecarDialog dialog, SidecarHeader& record, const SidecarValues& put) const {
    if (sidecarsInUse) {
      if (store) return store(owner, dialog, record, put);
      return {};
    }
    if (ChangesRecordWhileOff(dialog)) put(record);
    return {};
  }
};
