/*
 * Defines both link logging categories with the lowest level each enables by default.
 */
#include "lan/link/LinkTrace.h"

Q_LOGGING_CATEGORY(lcLinkTrace, "zorvo.link.trace", QtInfoMsg)
Q_LOGGING_CATEGORY(lcLink, "zorvo.link", QtWarningMsg)
