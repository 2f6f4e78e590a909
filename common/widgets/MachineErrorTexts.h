#pragma once
// The text of a machine error code in the language in use.

#include <QString>

#include <utility>
#include <vector>

QString machineErrorText(unsigned code);
// Every code with a text of its own and its built-in English text.
std::vector<std::pair<unsigned, QString>> builtInMachineErrorTexts();
