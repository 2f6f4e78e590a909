#pragma once
// Test helpers for barcodes: an element string drawn as a grey map (PGM, one row repeated),
// and the outside decoder `zbarimg` run on a picture file without a shell.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

// Pixel widths of one element digit: narrow and wide for the two-width types, else
// (digit div 2 + 1) modules of `module` pixels.
struct RasterWidths {
  int module = 2;
  int wide = 0;  // pixels of a wide element of a two-width type; 0: not a two-width type
};

// A picture of the element string with `quiet` light pixels on both sides.
inline std::string elementsToPgm(const std::string& elements, RasterWidths widths, int height = 60,
                                 int quiet = 40) {
  std::string row(static_cast<std::size_t>(quiet), '\xFF');
  for (const char e : elements) {
    const int digit = e - '0';
    const int px = widths.wide > 0 ? (digit >= 2 ? widths.wide : widths.module) : (digit / 2 + 1) * widths.module;
    row.append(static_cast<std::size_t>(px), digit % 2 == 1 ? '\x00' : '\xFF');
  }
  row.append(static_cast<std::size_t>(quiet), '\xFF');
  std::string pgm = "P5 " + std::to_string(row.size()) + " " + std::to_string(height) + " 255\n";
  for (int y = 0; y < height; ++y) pgm += row;
  return pgm;
}

// What zbarimg read from the pictures, in their order (its --raw lines, the last line break
// removed), or nothing when it found no symbol in one of them or could not run.
inline std::optional<std::string> zbarDecode(const std::vector<std::filesystem::path>& pictures,
                                             const std::vector<std::string>& options = {}) {
  if (pictures.empty()) return std::nullopt;
  const std::filesystem::path output = pictures.front().string() + ".txt";
  std::vector<std::string> args = {"zbarimg", "-q", "--nodbus", "--raw"};
  args.insert(args.end(), options.begin(), options.end());
  for (const auto& picture : pictures) args.push_back(picture.string());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, "zbarimg", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return std::nullopt;
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  std::string text = readBytes(output);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

inline std::optional<std::string> zbarDecode(const std::filesystem::path& picture,
                                             const std::vector<std::string>& options = {}) {
  return zbarDecode(std::vector<std::filesystem::path>{picture}, options);
}
