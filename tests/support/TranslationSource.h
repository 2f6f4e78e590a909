#pragma once
// Reads a Qt translation source (.ts) the way the text tests compare it with the programs' texts.

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <map>
#include <string>

#include "tests/support/ProgressWait.h"

// id -> English source of every message in a translation source file; empty when unreadable.
inline std::map<std::string, std::string> readTranslationSource(const QString& path) {
  std::map<std::string, std::string> messages;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return messages;
  QXmlStreamReader xml(&file);
  std::string id;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement() && xml.name() == QLatin1String("message"))
      id = xml.attributes().value(QLatin1String("id")).toString().toStdString();
    else if (xml.isStartElement() && xml.name() == QLatin1String("source"))
      messages[id] = xml.readElementText().toStdString();
  }
  return messages;
}

// Runs a translation update script of the project into a file of its own and reads what it
// made; `error` gets the script's complaint when it fails (the result is then empty). The
// script finds lupdate through LUPDATE.
inline std::map<std::string, std::string> regenerateTranslationSource(const QString& script, const QString& lupdate,
                                                                      std::string& error) {
  QTemporaryDir folder;
  const QString fresh = folder.filePath(QStringLiteral("fresh.ts"));
  QProcess update;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("LUPDATE"), lupdate);
  update.setProcessEnvironment(environment);
  update.start(QStringLiteral("bash"), {script, fresh});
  if (!update.waitForFinished(static_cast<int>(progresswait::timeLeft().count())) || update.exitStatus() != QProcess::NormalExit || update.exitCode() != 0) {
    error = update.readAllStandardError().toStdString();
    if (error.empty()) error = "the update script did not finish";
    return {};
  }
  return readTranslationSource(fresh);
}
