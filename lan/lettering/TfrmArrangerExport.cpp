// The layout window's Save and Send: the whole layout written as one design through the
// writer plug-ins, or handed to the Select window as a temporary TAP.

#include "lan/lettering/TfrmArranger.h"

void TfrmArranger::tbtnExportClick() { mnFileExportClick(); }
void TfrmArranger::tbtnSendClick() { mnSendClick(); }

LayoutSaveResult TfrmArranger::SaveLayout() { return mnFileExportClick(); }

LayoutSaveResult TfrmArranger::mnFileExportClick() { return LayoutSaveResult::Cancelled; }

void TfrmArranger::mnSendClick() {}

StitchList TfrmArranger::BuildOutputList() { return {}; }

ExportResult TfrmArranger::ExportTap(const StitchList&, const std::string&) { return ExportResult::Failed; }
ExportResult TfrmArranger::ExportDst(const StitchList&, const std::string&) { return ExportResult::Failed; }
ExportResult TfrmArranger::ExportEpl(const StitchList&, const std::string&) { return ExportResult::Failed; }
