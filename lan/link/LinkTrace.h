#pragma once
#include <QLoggingCategory>

// The per-connection hex trace of every frame in and out; off unless switched on with
// QT_LOGGING_RULES="zorvo.link.trace.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcLinkTrace)
// Connection events, dropped frames and write errors.
Q_DECLARE_LOGGING_CATEGORY(lcLink)
