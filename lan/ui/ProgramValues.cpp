/*
 * Hands out the single ProgramValues, built on first call and kept.
 */
#include "lan/ui/ProgramValues.h"

ProgramValues& programValues() {
  static ProgramValues values;
  return values;
}
