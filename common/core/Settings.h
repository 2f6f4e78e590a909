#pragma once
// Settings as sections of named text values. Integers and truth values are stored as decimal
// text; a missing or non-numeric value reads as its default. The Qt-backed store lives with
// the services; MemorySettingsStore serves tests and anything that needs no file.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  virtual std::optional<std::string> readText(std::string_view section, std::string_view name) const = 0;
  virtual void writeText(std::string_view section, std::string_view name, std::string_view value) = 0;
  virtual void remove(std::string_view section, std::string_view name) = 0;
};

class MemorySettingsStore final : public SettingsStore {
 public:
  std::optional<std::string> readText(std::string_view section, std::string_view name) const override;
  void writeText(std::string_view section, std::string_view name, std::string_view value) override;
  void remove(std::string_view section, std::string_view name) override;

 private:
  std::map<std::pair<std::string, std::string>, std::string> values_;
};

// A value's place: section and value name, spelled exactly as stored.
struct SettingKey {
  std::string_view section;
  std::string_view name;
};

// Decimal text, optionally signed, surrounded by nothing else.
std::optional<long long> parseDecimal(std::string_view text);

int readInt(const SettingsStore& store, SettingKey key, int fallback);
// Any number other than 0 is true.
bool readBool(const SettingsStore& store, SettingKey key, bool fallback);
std::string readString(const SettingsStore& store, SettingKey key, std::string_view fallback);
void writeInt(SettingsStore& store, SettingKey key, long long value);
void writeBool(SettingsStore& store, SettingKey key, bool value);
void writeString(SettingsStore& store, SettingKey key, std::string_view value);
