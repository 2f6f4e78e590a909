#pragma once
// A report canvas that keeps what is drawn on it, page by page, for the tests of the printed
// reports.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/reports/ReportCanvas.h"

class RecordingReportCanvas final : public ReportCanvas {
 public:
  struct Text {
    int x = 0;
    int y = 0;
    std::string text;
    int fontSize = 0;
    int columnEnd = 0;    // where its column ends; 0 for a text drawn without one
    int typeWidth = 100;  // percent of the font's own width
  };
  struct Rule {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool operator==(const Rule&) const = default;
  };
  struct Page {
    std::vector<Text> texts;
    std::vector<Rule> rules;
    // The text at (x, y), if one was drawn there.
    std::optional<std::string> at(int x, int y) const {
      for (const Text& t : texts)
        if (t.x == x && t.y == y) return t.text;
      return std::nullopt;
    }
    bool has(std::string_view text) const {
      for (const Text& t : texts)
        if (t.text == text) return true;
      return false;
    }
    // The x of the first text `text` on line y; -1 when there is none.
    int xOf(std::string_view text, int y) const {
      for (const Text& t : texts)
        if (t.y == y && t.text == text) return t.x;
      return -1;
    }
    // The texts on line y, left to right as drawn.
    std::vector<std::string> line(int y) const {
      std::vector<std::string> out;
      for (const Text& t : texts)
        if (t.y == y) out.push_back(t.text);
      return out;
    }
  };

  // A page of `pageHeight` dots; 0: without end. Texts are measured as the default
  // ReportCanvas::TextWidth reckons them.
  explicit RecordingReportCanvas(int pageWidth, int pageHeight = 0) : width_(pageWidth), height_(pageHeight) {
    pages.emplace_back();
  }

  int PageWidth() const override { return width_; }
  int PageHeight() const override { return height_; }
  void SetFontSize(int points) override { SetType(ReportType{points, 100}); }
  void SetType(const ReportType& type) override { type_ = type; }
  void TextOut(int x, int y, std::string_view text) override {
    pages.back().texts.push_back(Text{x, y, std::string(text), type_.points, 0, type_.width});
  }
  void TextOutInColumn(int x, int y, std::string_view text, int end) override {
    pages.back().texts.push_back(Text{x, y, std::string(text), type_.points, end, type_.width});
  }
  void Line(int x0, int y0, int x1, int y1) override { pages.back().rules.push_back(Rule{x0, y0, x1, y1}); }
  void NewPage() override { pages.emplace_back(); }

  std::vector<Page> pages;

 private:
  int width_;
  int height_;
  ReportType type_{0, 100};
};
