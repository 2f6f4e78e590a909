#include "lan/lettering/model/LayoutExport.h"

namespace LayoutExport {

LayoutRect LayoutBounds(const LayoutLines&) { return {}; }

LayoutPoint CentreOf(const LayoutRect&) { return {}; }

void AppendReturnJump(StitchList&, std::int32_t, std::int32_t) {}

StitchList BuildOutputList(const LayoutLines&, bool) { return {}; }

}  // namespace LayoutExport
