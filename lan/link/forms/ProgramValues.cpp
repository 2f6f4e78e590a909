/*
 * Gives one program-wide ProgramValues, made on first call, then shared.
 */
#include "ProgramValues.h"

ProgramValues& programValues() {
  static ProgramValues values;
  return values;
}
