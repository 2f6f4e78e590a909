// zvdesign: prints what the design readers make of each file named on the command line
// (kind, dialect, records, colours, extents, sidecar), for checking designs by hand.
#include <cstdio>

#include "common/formats/DesignReport.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: zvdesign FILE...\n");
    return 2;
  }
  for (int i = 1; i < argc; ++i) std::fputs(describeDesign(argv[i]).c_str(), stdout);
  return 0;
}
