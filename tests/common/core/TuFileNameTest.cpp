/*
 * Checks that TuFileName splits a path into folder, base name and extension, reports absent parts
 * as empty optionals, rebuilds the path unchanged, and swaps or replaces extensions.
 */
#include <gtest/gtest.h>

#include "common/core/TuFileName.h"

namespace {

struct SplitCase {
  const char* path;
  const char* folder;     // nullptr: absent
  const char* baseName;
  const char* extension;  // nullptr: absent
};

const char* orNull(const std::optional<std::string>& s) { return s ? s->c_str() : nullptr; }

// When a part is expected but absent, the ASSERT returns from this helper, so the dereference
// below never reads an empty optional.
void expectPart(const std::optional<std::string>& actual, const char* expected) {
  if (expected) {
    ASSERT_TRUE(actual.has_value());
    EXPECT_EQ(*actual, expected);
  } else {
    EXPECT_FALSE(actual.has_value()) << orNull(actual);
  }
}

TEST(TuFileName, SplitsPaths) {
  // The extension starts at the first dot of the name part, so "a.b.tap" gives base "a" and
  // extension "b.tap".
  const SplitCase cases[] = {
      {"design", nullptr, "design", nullptr},
      {"/data/", "/data/", "", nullptr},
      {"dir/a.b.tap", "dir/", "a", "b.tap"},
      {"/x.y/z", "/x.y/", "z", nullptr},  // a dot in a folder name does not count
      {".hidden", nullptr, "", "hidden"},
      {"", nullptr, "", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    TuFileName name;
    name.SetPath(c.path);
    expectPart(name.GetFolder(), c.folder);
    expectPart(name.GetBaseName(), c.baseName);
    expectPart(name.GetExtension(), c.extension);
    EXPECT_EQ(name.PathLength(), std::string(c.path).size());
    EXPECT_EQ(name.MakePath(), c.path);
  }
}

TEST(TuFileName, MakePathAndExtensions) {
  TuFileName name;
  name.SetPath("design");
  // MakePath with an argument adds it as the extension when the path has none.
  EXPECT_EQ(name.MakePath("tap"), "design.tap");

  name.SetPath("/d/pattern.TAP");
  // ExtensionIs matches case-sensitively.
  EXPECT_FALSE(name.ExtensionIs("tap"));
  EXPECT_TRUE(name.ExtensionIs("TAP"));
  name.SetExtension("dst");
  EXPECT_EQ(name.MakePath(), "/d/pattern.dst");
  EXPECT_EQ(name.MakePath("epl"), "/d/pattern.epl");

  std::string longPath(600, 'p');  // no fixed length limit
  name.SetPath(longPath + "/q.tap");
  // The 600 characters plus the 6 of "/q.tap" give 606.
  EXPECT_EQ(name.PathLength(), longPath.size() + 6);
}

}  // namespace
