#include "lan/lettering/model/EplPreview.h"

PluginCalls::EplInfo ComputeEplHeader(const StitchList&, std::vector<ZvEplColorBlock>&) { return {}; }

TLcdData::TLcdData(const StitchList& list, const std::vector<ZvEplColorBlock>& blocks,
                   const PluginCalls::EplInfo& info, LcdImages images)
    : list_(list), blocks_(blocks), info_(info), images_(images) {}

void TLcdData::Render() {}
