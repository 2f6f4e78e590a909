#pragma once
// The parameter dialogs' store of the active pattern's record (StoreSerialSidecar of
// common/formats, with the program's volume layer and data folder as DesignReadContext
// carries them). A store that fails shows "Cancel write protection, and try again." (title
// "ERROR", warning icon) and is logged; the record in memory keeps the dialog's values either
// way, the dialogs decide that.

#include <filesystem>

#include "common/formats/DesignReader.h"
#include "common/formats/SerialSidecarStore.h"

class QWidget;

namespace zorvolink {

// True when the sidecar was written; every failure has shown its box by then. `carryFrom`: see
// StoreSerialSidecar.
bool SaveActiveSidecar(QWidget* owner, const std::filesystem::path& patternPath, const SidecarHeader& header,
                       const DesignReadContext& context, const std::filesystem::path& carryFrom = {});

// The box of a store that failed.
void ShowSidecarStoreFailure(QWidget* owner);

}  // namespace zorvolink
