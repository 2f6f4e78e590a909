#pragma once
// The surface a printed report is drawn on: texts (UTF-8; the machines' 8-bit names
// arrive decoded as Latin-1) and rules at fixed positions in printer dots, the font size, and the
// start of the next page. The page layouts know no printer: the printer's canvas draws on paper,
// a recording canvas keeps what was drawn.

#include <string_view>

// A type the tables are set in: a size in points and a width in percent of the font's own (90
// is its condensed form, drawn narrower at the same height).
struct ReportType {
  int points = 8;
  int width = 100;
  bool operator==(const ReportType&) const = default;
};

class ReportCanvas {
 public:
  virtual ~ReportCanvas() = default;

  // The width of the printable page, in dots.
  virtual int PageWidth() const = 0;
  // Its height, in dots; 0 when the canvas does not know it (a page without end).
  virtual int PageHeight() const { return 0; }
  // Texts drawn from now on have this size, in points.
  virtual void SetFontSize(int points) = 0;
  // Texts drawn from now on are set in `type`.
  virtual void SetType(const ReportType& type) { SetFontSize(type.points); }
  // How wide `text` is in `type`, in dots. A canvas that cannot measure its texts reckons every
  // character (not byte) three fifths of the type's size wide, which is more than the figures
  // and most letters of a sans font take.
  virtual int TextWidth(std::string_view text, const ReportType& type) const;
  // `text` with its top left corner at (x, y).
  virtual void TextOut(int x, int y, std::string_view text) = 0;
  // The same in a column that ends at `end`, where the next column or the page's edge begins: a
  // text too wide for it is squeezed, never cut, so that two word spaces of the current font stay
  // free before `end`. A canvas that cannot measure its texts draws them as TextOut does.
  virtual void TextOutInColumn(int x, int y, std::string_view text, int end) {
    (void)end;
    TextOut(x, y, text);
  }
  // A rule in the black pen from (x0, y0) to (x1, y1).
  virtual void Line(int x0, int y0, int x1, int y1) = 0;
  // Ends the current page; what follows goes on the next one.
  virtual void NewPage() = 0;
};

// The printed reports are laid out for a printer of this many dots per inch, with texts of
// this size: the line pitch is worked out from them, never from what an earlier job left.
inline constexpr int ReportDotsPerInch = 600;
inline constexpr int ReportFontPoints = 8;

inline int ReportCanvas::TextWidth(std::string_view text, const ReportType& type) const {
  long long characters = 0;
  for (const char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;
  // points x 600 / 72 dots to the em, three fifths of it a character.
  return static_cast<int>((characters * type.points * ReportDotsPerInch * 3 * type.width + 72LL * 5 * 100 - 1) /
                          (72LL * 5 * 100));
}
