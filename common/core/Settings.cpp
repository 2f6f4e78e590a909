/*
 * Implements the in-memory store as a map keyed by exact section and name, and the typed reads and
 * writes over any store, which all pass through readText and writeText as text. readInt and
 * readBool share parseDecimal, so they accept the same numbers.
 */
#include "common/core/Settings.h"

#include <charconv>

std::optional<std::string> MemorySettingsStore::readText(std::string_view section,
                                                         std::string_view name) const {
  // The lookup is by exact spelling, so "Ndlcol1" and "NdlCol1" are different values.
  auto found = values_.find({std::string(section), std::string(name)});
  if (found == values_.end()) return std::nullopt;
  return found->second;
}

void MemorySettingsStore::writeText(std::string_view section, std::string_view name,
                                    std::string_view value) {
  values_[{std::string(section), std::string(name)}] = std::string(value);
}

void MemorySettingsStore::remove(std::string_view section, std::string_view name) {
  values_.erase({std::string(section), std::string(name)});
}

std::optional<long long> parseDecimal(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  // from_chars accepts a leading '-' but not '+', so the '+' is dropped here.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  long long value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // A value past long long and trailing text such as "12abc" both give no value.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

int readInt(const SettingsStore& store, SettingKey key, int fallback) {
  auto text = store.readText(key.section, key.name);
  if (!text) return fallback;
  auto value = parseDecimal(*text);
  // A number that does not fit in int, such as 3000000000, reads as the fallback rather than being
  // truncated.
  if (!value || *value < INT32_MIN || *value > INT32_MAX) return fallback;
  return static_cast<int>(*value);
}

bool readBool(const SettingsStore& store, SettingKey key, bool fallback) {
  auto text = store.readText(key.section, key.name);
  if (!text) return fallback;
  auto value = parseDecimal(*text);
  if (!value) return fallback;
  return *value != 0;
}

std::string readString(const SettingsStore& store, SettingKey key, std::string_view fallback) {
  auto text = store.readText(key.section, key.name);
  // An empty stored value is returned as it is; only a missing one takes the fallback.
  return text ? *text : std::string(fallback);
}

void writeInt(SettingsStore& store, SettingKey key, long long value) {
  store.writeText(key.section, key.name, std::to_string(value));
}

void writeBool(SettingsStore& store, SettingKey key, bool value) {
  store.writeText(key.section, key.name, value ? "1" : "0");
}

void writeString(SettingsStore& store, SettingKey key, std::string_view value) {
  store.writeText(key.section, key.name, value);
}
