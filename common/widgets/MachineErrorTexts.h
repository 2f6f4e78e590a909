#pragma once
// The text of a machine error code in the language in use.

#include <QString>

#include <utility>
#include <vector>

// What a code without a text of its own gives: the LAN program names it "undefinition"
// (SErrorOther); the serial program adds nothing, so its box shows the code alone.
enum class UnknownErrorCode { OtherText, NoText };

QString machineErrorText(unsigned code, UnknownErrorCode unknown = UnknownErrorCode::OtherText);
// Every code with a text of its own and its built-in English text.
std::vector<std::pair<unsigned, QString>> builtInMachineErrorTexts();
