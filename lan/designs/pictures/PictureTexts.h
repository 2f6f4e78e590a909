#pragma once
// The texts of the design pictures and their dialogs, looked up by name so that a language
// module can replace them; the English text is the built-in one.

#include <QString>

namespace PictureTexts {

// Any named text of these windows: the loaded translation of `id`, else `builtIn`.
QString text(const char* id, const char* builtIn);

QString noPicture();      // SNoPicture
QString noPictureData();  // SNoPintureData

}  // namespace PictureTexts
