#include "common/protocol/transfer/ProductionRecords.h"

#include <algorithm>

#include "common/protocol/transfer/DesignSendKind.h"

namespace {

void copyField(MutableByteView block, std::size_t at, ByteView record, std::size_t from, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) block[at + i] = from + i < record.size() ? record[from + i] : 0;
}

}  // namespace

bool applyProductionMarks(MutableByteView sidecarBlock, ByteView orderRecord, ByteView designRecord) {
  if (sidecarBlock.size() < DesignBlockDataSize) return false;
  sidecarBlock[ProductionMark::Flag] = 1;
  std::copy(ProductionMark::NameText.begin(), ProductionMark::NameText.end(),
            sidecarBlock.begin() + ProductionMark::Name);
  copyField(sidecarBlock, ProductionMark::Order, orderRecord, 0, OrderInformation::SentToMachineSize);
  copyField(sidecarBlock, ProductionMark::Threads, designRecord, DesignDataRecord::ThreadNumbers,
            DesignDataRecord::ThreadNumbersSize);
  return true;
}
