// The rate-us button of every shipped arena opens the store page of the settings file.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "support/match_scene.h"

namespace {

using nlohmann::json;

// Runs scenes 2, 3 and 4 through the simulator, calls RateUs on the manager named for each, and
// compares both that manager's storePage field and the single recorded url event with the
// store_page setting.
TEST(StorePageSim, EveryShippedArenasRateButtonOpensTheSettingsStorePage) {
  const std::string page = bbtest::ShippedSetting("store_page");
  // With an empty setting, an empty field and an empty address would match it, so the test stops
  // here before it compares anything.
  ASSERT_FALSE(page.empty());
  struct Case {
    int scene;
    const char* manager;
  };
  const Case cases[] = {{2, "GameManager"}, {3, "GameManager"}, {4, "CityGameManager"}};
  for (const Case& c : cases) {
    SCOPED_TRACE("scene " + std::to_string(c.scene));
    const json scenario = {{"seed", 7},
                           {"scene", c.scene},
                           {"steps",
                            {{{"frames", 2}},
                             {{"snapshot", "before"}},
                             {{"call", std::string(c.manager) + ".RateUs"}},
                             {{"snapshot", "rated"}, {"get", {std::string(c.manager) + ".storePage"}}}}}};
    const bbtest::SimRun run = bbtest::RunSim({}, scenario);
    ASSERT_EQ(run.exitCode, 0) << run.err << run.report.dump();
    const json& rated = run.Snap("rated");
    EXPECT_EQ(rated["fields"][std::string(c.manager) + ".storePage"], page);
    const auto urls = bbtest::match::OfKind(rated, "url");
    // The count is asserted first, which keeps urls[0] in range and also fails a button that opens
    // the page twice.
    ASSERT_EQ(urls.size(), 1u) << rated["events"].dump();
    EXPECT_EQ(urls[0]["address"], page);
  }
}

}  // namespace
