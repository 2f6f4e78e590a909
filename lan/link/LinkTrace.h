#pragma once
#include <QLoggingCategory>

// The per-connection hex trace of every frame in and out; off unless switched on with
// QT_LOGGING_RULES="zorvo.link.trace.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcLinkTrace)
// Write errors and dropped frames (warnings); connection events (info, off by default).
Q_DECLARE_LOGGING_CATEGORY(lcLink)
