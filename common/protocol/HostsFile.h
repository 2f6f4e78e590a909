#pragma once
// Lines of a hosts-format file (the program's machine list, /etc/hosts): an IPv4 address,
// blanks, one or more names; '#' starts a comment. Read by the server to name machines and
// by the environment options to edit the machine list.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct HostsEntry {
  std::string address;
  std::vector<std::string> names;
};

// Nothing for blank lines and comments.
std::optional<HostsEntry> parseHostsLine(std::string_view line);

// The canonical dotted form of a decimal dotted quad ("010.0.0.5" -> "10.0.0.5"); nothing for
// anything else (the octal and short forms inet_aton takes are not what an operator writes).
std::optional<std::string> dottedAddress(std::string_view text);

// The first name of the first line whose address is the given dotted quad; empty when none.
std::string nameOfAddress(std::string_view hostsText, std::string_view dottedQuad);
