#include "common/formats/SerialParameterOk.h"

#include "common/formats/DesignIndicators.h"

namespace {

SerialOkOutcome storeHeader(const SerialPatternCells& cells, SerialSidecarPlace place,
                            const SerialSidecarWrite& store) {
  if (place == SerialSidecarPlace::Nowhere) return SerialOkOutcome::NoTarget;
  return store(cells.header) ? SerialOkOutcome::Stored : SerialOkOutcome::StoreFailed;
}

}  // namespace

SerialOkOutcome CommitSerialNeedles(const NeedleAssignment& assignment, SerialPatternCells cells, bool sidecarsInUse,
                                    SerialSidecarPlace place, const SerialSidecarWrite& store) {
  SerialOkOutcome outcome = SerialOkOutcome::SidecarsOff;
  // With the switch off the assignment has no home: sidecars are then neither read with a
  // pattern nor written, and the needle table lives only there. OK keeps nothing, as it always
  // has, and still ends the dialog with OK.
  if (sidecarsInUse) {
    cells.changed = true;
    if (place == SerialSidecarPlace::Nowhere) {
      outcome = SerialOkOutcome::NoTarget;
    } else {
      assignment.PutEntries(cells.header);
      assignment.CommitLists(cells.colorBlocks, cells.stitches);
      outcome = storeHeader(cells, place, store);
    }
  }
  cells.inUse = SerialIndicators(cells.header, cells.colorChangeCount).needle;
  return outcome;
}

SerialOkOutcome CommitSerialFrameOut(const FrameOutMarks& marks, std::int16_t x, std::int16_t y,
                                     SerialPatternCells cells, bool sidecarsInUse, SerialSidecarPlace place,
                                     const SerialSidecarWrite& store) {
  cells.changed = true;
  const std::uint16_t count = cells.header.ColorChangeCount();
  marks.PutEntries(cells.header, cells.colorChangeCount);
  marks.CommitLists(cells.colorBlocks, cells.stitches);
  // The count goes into the header only on its way into a file.
  cells.header.SetColorChangeCount(count);
  SerialOkOutcome outcome = SerialOkOutcome::SidecarsOff;
  if (sidecarsInUse) {
    cells.header.SetFrameOutX(x);
    cells.header.SetFrameOutY(y);
    if (place != SerialSidecarPlace::Nowhere) cells.header.SetColorChangeCountClamped(cells.colorChangeCount);
    outcome = storeHeader(cells, place, store);
  }
  cells.inUse = SerialIndicators(cells.header, cells.colorChangeCount).frameOut;
  return outcome;
}
