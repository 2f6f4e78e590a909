#pragma once
// Reads a Qt translation source (.ts) the way the text tests compare it with the programs' texts.

#include <QFile>
#include <QString>
#include <QXmlStreamReader>

#include <map>
#include <string>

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
