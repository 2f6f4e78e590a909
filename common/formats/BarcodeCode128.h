#pragma once
// The pieces of the Code 128 encoder: its value table, the tag language of the text to encode
// ("<NAME>" an entry of the current code set, "<<" a '<', '>' followed by any character that
// character) and the automatic choice of the code sets. Positions are 0-based; npos is none.

#include <cstddef>
#include <string>

namespace barcode {

enum class Code128Set { A = 0, B = 1, C = 2 };

// The text of a value 0..102 in a code set ("A", "NUL", "CODEC", "07", ...); empty past the table.
std::u16string code128Text(Code128Set set, int value);
// The first value 0..102 whose text in the set equals `token`; -1 when none or `token` is empty.
int findCode128Value(Code128Set set, const std::u16string& token);
// The element string of a value 0..105 (103..105 the starts); empty past the table.
std::string code128Pattern(int value);
std::string code128StopPattern();

struct Code128Run {
  std::u16string digits;  // an even number of digits, possibly none
  std::u16string rest;    // the characters after them up to the next digits
  std::size_t restStart = 0;
};

// The run of digit pairs at `from` and the run of other characters that follows it; a
// function tag ("<FNC1>".."<FNC4>") that the run of other characters reaches is kept whole.
Code128Run splitCode128Run(const std::u16string& text, std::size_t from);
// The start letter ('A', 'B' or 'C') followed by the text with code set tags put in; with an
// explicit set tag in the text only the start letter is chosen. Empty for an empty text.
std::u16string autoSelectCode128(const std::u16string& text);
std::size_t findFncTag(const std::u16string& text, std::size_t from);
std::size_t findSetTag(const std::u16string& text, std::size_t from);
std::u16string stripSetTags(const std::u16string& text);
bool hasLowerCase(const std::u16string& text);
// True when the text holds a character that only set B has: a lower-case letter, the grave
// accent, '{', '|', '}', '~' or the tag "<DEL>". The automatic choice takes set B for such a run.
bool needsSetB(const std::u16string& text);

}  // namespace barcode
