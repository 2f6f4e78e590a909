#include "serial/patterns/PatternCloseQuery.h"

#include "common/widgets/Messages.h"

bool PatternCloseQuery(PatternCloseHost& host, PatternSaver& saver, const QString& caption) {
  if (host.InSimpleEdit()) {
    host.ShowEditingFinished();
    host.CloseSimpleEdit();
    // The panel asked its own questions; if it is still open the window stays too.
    if (host.InSimpleEdit()) return false;
  }
  if (!host.Edited()) return true;
  switch (host.AskSave(SaveQuestion(caption))) {
    case CloseAnswer::Yes: return saver.SavePatternAs() == SaveOutcome::Saved;
    case CloseAnswer::No: return true;
    case CloseAnswer::Cancel: return false;
  }
  return false;
}

QString SaveQuestion(const QString& caption) {
  const QString name = caption.chopped(std::min<qsizetype>(4, caption.size()));
  //% "Do you save "
  return translatedText(QT_TRID_NOOP("PatternWindow.SSaveQuestion"), "Do you save ") + QLatin1Char('\'') + name +
         QLatin1Char('\'');
}
