#include "lan/lettering/model/ColourChangeSqueeze.h"

SqueezeResult SqueezeColorChanges(const std::filesystem::path&) { return {}; }
