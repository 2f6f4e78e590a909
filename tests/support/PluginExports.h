#pragma once
// The names a built plug-in library defines for the dynamic linker, as `nm -D --defined-only`
// lists them: a plug-in must show its exports and nothing else.

#include <cstdio>
#include <set>
#include <string>

// Empty when nm could not be run or failed.
inline std::set<std::string> definedExports(const std::string& nm, const std::string& library) {
  const std::string command = nm + " -D --defined-only '" + library + "'";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return {};
  std::set<std::string> names;
  char line[512];
  while (std::fgets(line, sizeof line, pipe)) {
    std::string text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    const auto space = text.rfind(' ');
    names.insert(space == std::string::npos ? text : text.substr(space + 1));
  }
  if (::pclose(pipe) != 0) return {};
  return names;
}
