#pragma once
// Texts in fixed 8-bit fields of records and frames (names, numbers as text): written into a
// field that is cleared to NUL first and never written past, read back up to the first NUL or
// the field's end.
//
// The code page is one parameter. The only one so far is `FieldCodePage::Latin1`: bytes read
// from a field are Latin-1 (every byte kept, decoded to UTF-8), text written into one is ASCII
// with every other character written as '_'.

#include <cstddef>
#include <string>
#include <string_view>

#include "common/core/Bytes.h"

enum class FieldCodePage {
  Latin1,  // read as Latin-1, written as ASCII with '_' for the rest
};

enum class FieldEnd {
  NulTerminated,  // at most width - 1 text bytes, so that a NUL always follows
  FullWidth,      // up to width text bytes; a text of exactly the width has no NUL
};

// Clears bytes[offset, offset + width) to NUL and writes the UTF-8 text into it, cut at the
// field's room. False, with nothing changed, when the field does not lie inside `bytes`.
bool putTextField(MutableByteView bytes, std::size_t offset, std::size_t width, std::string_view utf8,
                  FieldEnd end, FieldCodePage codePage = FieldCodePage::Latin1);
// The same over a whole field.
inline bool putTextField(MutableByteView field, std::string_view utf8, FieldEnd end,
                         FieldCodePage codePage = FieldCodePage::Latin1) {
  return putTextField(field, 0, field.size(), utf8, end, codePage);
}

// The field's bytes up to its first NUL, or to its end when it has none, unchanged. The part of
// the field that lies outside `bytes` is not read (nothing at all when it starts past the end).
std::string textFieldBytes(ByteView bytes, std::size_t offset, std::size_t width);
inline std::string textFieldBytes(ByteView field) { return textFieldBytes(field, 0, field.size()); }

// The same bytes decoded to UTF-8 by the code page.
std::string textField(ByteView bytes, std::size_t offset, std::size_t width,
                      FieldCodePage codePage = FieldCodePage::Latin1);
inline std::string textField(ByteView field, FieldCodePage codePage = FieldCodePage::Latin1) {
  return textField(field, 0, field.size(), codePage);
}
