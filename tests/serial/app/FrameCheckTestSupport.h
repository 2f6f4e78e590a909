#pragma once
// What the hoop check window's tests share: its timers by their order, the texts of a list, and
// the small pattern and plain record they open.

#include <QListWidget>
#include <QString>

#include <filesystem>
#include <vector>

#include "common/formats/SidecarHeader.h"
#include "common/formats/StitchList.h"
#include "tests/common/formats/FormatsTestSupport.h"

namespace framechecktest {

// The window's timers in the order it makes them.
enum WindowTimer : std::size_t { CheckTimer = 0, ArrowTimer = 1 };

inline QString qpath(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

inline std::vector<QString> texts(const QListWidget* list) {
  std::vector<QString> out;
  for (int i = 0; i < list->count(); ++i) out.push_back(list->item(i)->text());
  return out;
}

// A pattern of three moves about its start: its box is centred on the view centre.
inline StitchList smallPattern() { return listFrom("C1 (10,0) (-20,0) (10,0) E"); }

inline SidecarHeader plainRecord() {
  SidecarHeader record = SidecarHeader::Default("p.tap", SidecarNameRule::Serial);
  record.SetPiecesTotal(1);
  return record;
}

}  // namespace framechecktest
