#include "lan/designs/browser/DesignFileOperations.h"

#include <QMimeData>

namespace browser {

QString noticeText(FileNotice, const std::string&) { return QString(); }
QMimeData* designPathsMimeData(const std::vector<std::filesystem::path>&) { return new QMimeData; }
PasteSources pasteSourcesFrom(const QMimeData*) { return {{}, FileNotice::NothingToPaste, {}}; }
bool hasDesignPaths(const QMimeData* data) { return data && data->hasFormat(DesignPathsMimeType); }
CopyResult copyDesignFiles(const std::vector<std::filesystem::path>&, const std::filesystem::path&,
                           const OverwriteQuestion&) {
  CopyResult result;
  result.notice = FileNotice::SystemError;
  return result;
}
DeleteResult deleteDesignFile(const std::filesystem::path&) {
  DeleteResult result;
  result.notice = FileNotice::SystemError;
  return result;
}
RenameResult renameDesignFile(const std::filesystem::path&, std::string_view) {
  RenameResult result;
  result.notice = FileNotice::SystemError;
  return result;
}

}  // namespace browser
