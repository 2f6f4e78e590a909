/*
 * Checks how MachineList finds a machine's name from its address. It first parses hosts-style text
 * through the static nameIn, then uses a list built from two file paths, where its own file is
 * searched before the system hosts file. An address no line names, or files that do not exist,
 * give an empty name.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "lan/link/MachineList.h"

TEST(MachineList, NameOfAnAddressInHostsText) {
  // Each line tests one parsing rule: CRLF and LF endings, tabs and runs of spaces, leading
  // blanks, comments, a bare address, an IPv6 line and malformed addresses.
  const QByteArray text =
      "# comment 10.0.0.9 NOT_THIS\r\n"
      "127.0.0.1\tlocalhost\r\n"
      "10.0.0.5         HEAD_A  alias   # trailing comment\r\n"
      "10.0.0.6 HEAD_B\n"
      "  10.0.0.7\t \tHEAD_C\n"
      "10.0.0.8\n"
      "::1 ip6-localhost\n"
      "10.0.0.010 OCTAL_LOOKING\n"
      "10.0.0.5 SECOND_NAME_FOR_A\n"
      "300.0.0.1 NONSENSE\n"
      "10.0.0 SHORT\n";
  struct Case {
    const char* address;
    const char* name;
  };
  const Case cases[] = {
      {"10.0.0.5", "HEAD_A"}, {"10.0.0.6", "HEAD_B"}, {"10.0.0.7", "HEAD_C"},  {"10.0.0.8", ""},
      {"10.0.0.9", ""},       {"127.0.0.1", "localhost"}, {"10.0.0.10", "OCTAL_LOOKING"},
      {"10.0.0.0", ""},       {"::1", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MachineList::nameIn(text, QHostAddress(QString::fromLatin1(c.address))), QString::fromLatin1(c.name))
        << c.address;
  // An IPv4 address mapped into IPv6 is the same machine.
  EXPECT_EQ(MachineList::nameIn(text, QHostAddress("::ffff:10.0.0.6")), "HEAD_B");
}

TEST(MachineList, OwnListFirstThenSystemHosts) {
  QTemporaryDir folder;
  auto write = [&folder](const char* name, const QByteArray& text) {
    QFile file(folder.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
  };
  write("machines.hosts", "10.0.0.5 OWN_NAME\n");
  write("hosts", "10.0.0.5 SYSTEM_NAME\n10.0.0.6 SYSTEM_ONLY\n");
  const MachineList list(folder.filePath("machines.hosts"), folder.filePath("hosts"));
  EXPECT_EQ(list.nameOf(QHostAddress("10.0.0.5")), "OWN_NAME");
  EXPECT_EQ(list.nameOf(QHostAddress("10.0.0.6")), "SYSTEM_ONLY");
  EXPECT_EQ(list.nameOf(QHostAddress("10.0.0.7")), "");

  // Two missing files give an empty name, not a failure.
  const MachineList missing(folder.filePath("none"), folder.filePath("none either"));
  EXPECT_EQ(missing.nameOf(QHostAddress("10.0.0.5")), "");
}
