// The web page's address as its command line: what each part asks for, and a part the game
// cannot take refused with one line while the rest still counts.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/page_options.h"

namespace bb {
namespace {

TEST(PageOptions, TheAddressAsksForWhatTheCommandLineWould) {
  struct Case {
    const char* query;
    std::optional<int> scene, level;
    std::optional<std::uint32_t> seed;
    bool autoplay;
    const char* logLevel;
    int refused;
  };
  const Case cases[] = {
      {"", {}, {}, {}, false, "", 0},
      {"?", {}, {}, {}, false, "", 0},
      {"?scene=2&level=17&seed=1&autoplay&log-level=info", 2, 17, 1u, true, "info", 0},
      {"autoplay=1&&scene=4", 4, {}, {}, true, "", 0},
      {"?autoplay=0", {}, {}, {}, false, "", 0},
      {"?seed=4294967295", {}, {}, 4294967295u, false, "", 0},
      {"?%73cene=%33", 3, {}, {}, false, "", 0},
      // Refused, one line each; the rest still counts.
      {"?scene=two&level=2", {}, 2, {}, false, "", 1},
      {"?level=0&level=-1&level=1000001&level=3x", {}, {}, {}, false, "", 4},
      {"?seed=4294967296&seed=", {}, {}, {}, false, "", 2},
      {"?autoplay=yes&log-level=debug&fullscreen", {}, {}, {}, false, "", 3},
      {"?scene=%zz", {}, {}, {}, false, "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    const PageOptions page = ParsePageQuery(c.query);
    EXPECT_EQ(page.options.scene, c.scene);
    EXPECT_EQ(page.options.level, c.level);
    EXPECT_EQ(page.options.seed, c.seed);
    EXPECT_EQ(page.options.autoplay, c.autoplay);
    EXPECT_EQ(page.options.logLevel, c.logLevel);
    ASSERT_EQ(static_cast<int>(page.refused.size()), c.refused);
    for (const std::string& line : page.refused) EXPECT_NE(line.find("in the address"), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace bb
