#pragma once
// Which language the program's texts are in. A language module is a Qt translation file
// beside the program named "<module name>.<ext>" ("zorvolan.deu", "zorvolink.deu") with one of
// thirteen three-letter extensions; languages are kept by their numeric language code (1033
// English).
//
// At start the choice depends on whether this is the first start, the stored language, the
// system's language and which modules exist. The operator switches between English and the
// system's language from the Language menu; that takes effect at the next start.

#include <QByteArray>
#include <QLocale>
#include <QString>

#include <functional>

class SettingsStore;

namespace LanguageModules {

inline constexpr int English = 1033;

struct Language {
  int code;
  const char* extension;  // of the module file
  const char* name;       // shown in the Language menu
};

// The thirteen languages a module can exist for.
const Language* find(int code);
inline constexpr const char* LanModuleName = "zorvolan";
inline constexpr const char* SerialModuleName = "zorvolink";

// "zorvolan.deu" for 1031; empty for any code without a module name.
QString moduleFileName(int code, const QString& moduleName = QLatin1String(LanModuleName));
// "German" for 1031; "????" for any other code.
QString LanguageName(int code);
// The code of a locale's language with the default sub-language (1031 for de_AT too);
// 0 for a language without a module name.
int codeOf(const QLocale& locale);
// The three-letter abbreviation of a locale as the system names it ("ENU" for en_US,
// "DEU" for de_DE); empty when it has none.
QString abbreviationOf(const QLocale& locale);

// Reads a module file and checks its structure before it is installed. Returns an empty text
// and the module's bytes in `bytes` when it is sound, else why it is refused.
QString readModule(const QString& path, QByteArray& bytes);

}  // namespace LanguageModules

class LanguageChoice {
 public:
  // loadModule(path) tries to load one module and reports whether it did.
  using ModuleLoader = std::function<bool(const QString& path)>;

  // The name a program shows for a language in its menu ("Korea" in one, "Korean" in the other).
  using NameOf = QString (*)(int code);

  LanguageChoice(SettingsStore& settings, const QLocale& systemLocale, const QString& moduleFolder,
                 const QString& moduleName = QLatin1String(LanguageModules::LanModuleName),
                 NameOf nameOf = &LanguageModules::LanguageName);

  // The code of the system's language when a module for it lies in the module folder, else 0.
  int FindLanguageModule() const;
  QString SystemLanguageAbbreviation() const;
  static QString LanguageName(int code) { return LanguageModules::LanguageName(code); }

  // What the start-up choice decided, for the Language menu.
  struct Outcome {
    int language = LanguageModules::English;
    bool moduleLoaded = false;
    bool englishChecked = false;
    bool otherChecked = false;
    bool otherEnabled = true;
    QString otherCaption;  // empty: "Other" keeps its caption
  };
  // Reads and writes FSTON bfston and LOCALELANG langlocale, loads the module of the chosen
  // language through the loader. A chosen module that cannot be loaded leaves English, and
  // English is stored as the language.
  Outcome ChooseAtStart(const ModuleLoader& loadModule);

  // The two menu items: store the language for the next start and return it.
  int ChooseEnglish();
  int ChooseOther();

 private:
  QString modulePath(const QString& fileName) const;
  bool loadFor(int code, const ModuleLoader& loadModule) const;

  SettingsStore& settings_;
  QLocale systemLocale_;
  QString moduleFolder_;
  QString moduleName_;
  NameOf nameOf_;
};
