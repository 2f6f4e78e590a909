/*
 * Converts a list of UTF-8 paths to and from the bytes of the search-list file, and reads or
 * writes that file. On the write path, encodeSearchList checks each path with decodeUtf8,
 * re-encodes its code points as little-endian UTF-16 through appendUtf16, and hands the bytes to
 * writeLinkedFileAtomically. On the read path, the file must be a regular file no larger than
 * MaxSearchListBytes; it is loaded whole, and decodeSearchList picks the encoding from the leading
 * bytes, turns UTF-16 into UTF-8 through utf16ToUtf8, and splits the text on line ends. The
 * helpers keep no state between calls.
 */
#include "common/protocol/folders/SearchListFile.h"

#include <fstream>

namespace folders {
namespace {

// Appends one code point as UTF-8.
void appendUtf8(std::string& out, char32_t code) {
  // The ranges follow the UTF-8 sequence lengths: below 0x80 one byte, below 0x800 two, below
  // 0x10000 three, else four. For example, U+00E9 gives C3 A9. The only caller passes code points
  // built by utf16ToUtf8, so none exceeds 0x10FFFF.
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (code >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

// Strict UTF-8 to code points; nothing for malformed text.
std::optional<std::u32string> decodeUtf8(std::string_view text) {
  std::u32string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    // The lead byte's high bits give the sequence length. A stray continuation byte (10xxxxxx) or
    // a lead byte above F7 gives 0, and the whole text is rejected.
    std::size_t length = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    if (length == 0 || i + length > text.size()) return std::nullopt;
    char32_t code = length == 1 ? c : length == 2 ? (c & 0x1F) : length == 3 ? (c & 0x0F) : (c & 0x07);
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      code = (code << 6) | (next & 0x3F);
    }
    static constexpr char32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // Each length has a smallest code point it may carry, and a smaller result is an overlong
    // form. For example, C0 80 decodes to 0 with length 2, which is below 0x80, so it is refused.
    // Values past U+10FFFF and surrogates are refused as well.
    if (code < Smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
    out.push_back(code);
    i += length;
  }
  return out;
}

// Writes one code point as little-endian UTF-16, splitting values above 0xFFFF into a surrogate
// pair. For example, U+1F600 minus 0x10000 is 0xF600, which gives the units D83D and DE00.
void appendUtf16(Bytes& out, char32_t code) {
  if (code >= 0x10000) {
    code -= 0x10000;
    le::append16(out, static_cast<std::uint16_t>(0xD800 | (code >> 10)));
    le::append16(out, static_cast<std::uint16_t>(0xDC00 | (code & 0x3FF)));
  } else {
    le::append16(out, static_cast<std::uint16_t>(code));
  }
}

// Decodes leniently instead of failing. A trailing odd byte is ignored, and a high surrogate
// without a low one after it, or a lone low surrogate, becomes U+FFFD, so a damaged file still
// yields its readable lines.
std::string utf16ToUtf8(ByteView bytes, bool bigEndian) {
  std::string out;
  auto unit = [&](std::size_t i) -> std::uint16_t {
    return bigEndian ? static_cast<std::uint16_t>(bytes[i] << 8 | bytes[i + 1])
                     : static_cast<std::uint16_t>(bytes[i + 1] << 8 | bytes[i]);
  };
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    char32_t code = unit(i);
    // A high surrogate is paired only when two more bytes remain. At the very end it falls to the
    // next branch and becomes U+FFFD.
    if (code >= 0xD800 && code <= 0xDBFF && i + 3 < bytes.size()) {
      const char32_t low = unit(i + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        // Steps over the low surrogate; the loop's own step passes the high one. When pairing
        // fails, the following unit is not skipped and is decoded on its own.
        i += 2;
      } else {
        code = 0xFFFD;
      }
    } else if (code >= 0xD800 && code <= 0xDFFF) {
      code = 0xFFFD;
    }
    appendUtf8(out, code);
  }
  return out;
}

}  // namespace

Bytes encodeSearchList(const std::vector<std::string>& paths) {
  // The byte-order mark is written even for an empty list, so the result is never shorter than two
  // bytes.
  Bytes out{0xFF, 0xFE};
  for (const std::string& path : paths) {
    auto codes = decodeUtf8(path);
    // Invalid UTF-8 and empty paths are dropped. An empty path would become an empty line, which
    // decodeSearchList would drop anyway.
    if (!codes || codes->empty()) continue;
    for (char32_t code : *codes) appendUtf16(out, code);
    le::append16(out, 0x000A);
  }
  return out;
}

std::vector<std::string> decodeSearchList(ByteView bytes) {
  std::string text;
  // The mark decides the encoding: FF FE means little-endian UTF-16 and FE FF big-endian. Anything
  // else is taken as UTF-8 with an optional EF BB BF mark removed, and that UTF-8 is not validated
  // here.
  if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
    text = utf16ToUtf8(bytes.subspan(2), false);
  } else if (bytes.size() >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) {
    text = utf16ToUtf8(bytes.subspan(2), true);
  } else {
    const std::size_t skip = bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF ? 3 : 0;
    text.assign(bytes.begin() + static_cast<std::ptrdiff_t>(skip), bytes.end());
  }
  std::vector<std::string> lines;
  std::size_t start = 0;
  // The loop runs one past the end so the last line is flushed even without a final line end. Each
  // CR or LF ends a line, CR LF counts as one, and empty lines are skipped; for example,
  // "a\r\n\nb" gives "a" and "b".
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != '\r' && text[i] != '\n') continue;
    if (i > start) lines.emplace_back(text, start, i - start);
    if (i + 1 < text.size() && text[i] == '\r' && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  return lines;
}

std::optional<std::vector<std::string>> readSearchList(const std::filesystem::path& file) {
  std::error_code error;
  // A missing path, a folder, or a failed status check all give nothing rather than an empty list.
  if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
  const auto size = std::filesystem::file_size(file, error);
  if (error || size > MaxSearchListBytes) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  // At most the size measured above is read. Resizing to gcount keeps only the bytes actually read
  // if the file shrank in the meantime.
  Bytes bytes(static_cast<std::size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return decodeSearchList(bytes);
}

WriteResult writeSearchList(const std::filesystem::path& file, const std::vector<std::string>& paths) {
  // The list is fully encoded before the write starts, so an invalid path is left out rather than
  // making the write fail.
  return writeLinkedFileAtomically(file, encodeSearchList(paths));
}

}  // namespace folders
