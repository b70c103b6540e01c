// The offline store review flow: requests answered after their delay by the setting, launches
// that open the panel and complete when it closes, the refusals, and managers the caller drops.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/outside_helpers.h"
#include "outside/review/local_review.h"

namespace bb::outside {
namespace {

using testing::CountLogs;
using testing::ManualClock;
using testing::OfKind;
using testing::RecordingScope;

/// What the handlers were given, in order.
struct Answers {
  std::vector<ReviewErrorCode> requests;
  // Filled together with requests, so the same index in both belongs to one answer. Refused
  // requests add an entry too.
  std::vector<ReviewInfo> infos;
  std::vector<ReviewErrorCode> launches;
};

// Reduces the record to the order of review steps, such as "flow" then "launch", which is what the
// tests compare.
std::vector<std::string> ReviewRequests(const std::vector<nlohmann::json>& records) {
  std::vector<std::string> out;
  for (const auto& record : OfKind(records, "review")) out.push_back(record["request"]);
  return out;
}

// Public: the tables below drive the fixture from their cases.
class ReviewFlow : public ::testing::Test {
 public:
  RecordingScope recording;
  ManualClock clock;
  Answers answers;
  // Declared last, so it is destroyed first, while the clock it reads and the answers its handlers
  // fill still exist. Being optional, it can be replaced for each case and dropped early.
  std::optional<LocalReview> review;

  // Both times are overwritten whatever the caller passed, so every test can count on the same
  // ones: a request made at 1 is answered at 1.25, and a panel opened then closes by itself at
  // 3.25. Emplacing destroys the previous service, and the clock goes back to 1 for the next case.
  void Make(ReviewSettings settings) {
    settings.requestSeconds = 0.25;
    settings.closeSeconds = 2;
    review.emplace(settings, clock.AsClock());
    clock.Set(1);
  }
  void At(double seconds) {
    // The clock moves before the pump, so a handler that launches from inside Pump finds the clock
    // at the same time as the one pumped.
    clock.Set(seconds);
    review->Pump(seconds);
  }
  ReviewManager::RequestHandler OnRequest() {
    return [this](ReviewErrorCode code, ReviewInfo info) {
      answers.requests.push_back(code);
      answers.infos.push_back(info);
    };
  }
  ReviewManager::LaunchHandler OnLaunch() {
    return [this](ReviewErrorCode code) { answers.launches.push_back(code); };
  }
  /// A manager with a granted request answered at 1.25 and launched at once; its panel is open.
  std::shared_ptr<ReviewManager> Launched() {
    auto manager = review->CreateManager();
    manager->RequestReviewFlow(OnRequest());
    At(1.25);
    // EXPECT rather than ASSERT, because ASSERT returns without a value and this function has to
    // return the manager. If no answer came, at(0) below throws instead of reading past the end.
    EXPECT_EQ(answers.requests, std::vector{ReviewErrorCode::NoError});
    manager->LaunchReviewFlow(answers.infos.at(0), OnLaunch());
    EXPECT_TRUE(review->IsLaunchOpen());
    return manager;
  }
};

// A refusal waits out the same delay as a grant, is answered just as surely once, and is recorded
// as a "flow" request too. What tells them apart is the code and the id, which is 0 without a
// grant.
TEST_F(ReviewFlow, ARequestIsAnsweredAfterItsDelayByTheSetting) {
  struct Case {
    bool ok;
    ReviewErrorCode code;
  };
  for (const Case c : {Case{true, ReviewErrorCode::NoError}, Case{false, ReviewErrorCode::ErrorRequestingFlow}}) {
    SCOPED_TRACE(c.ok);
    answers = {};
    Make({.ok = c.ok});
    auto manager = review->CreateManager();
    manager->RequestReviewFlow(OnRequest());
    EXPECT_TRUE(answers.requests.empty()) << "never inside the call";
    At(1.24);
    EXPECT_TRUE(answers.requests.empty());
    At(1.25);
    ASSERT_EQ(answers.requests, std::vector{c.code});
    EXPECT_EQ(answers.infos[0].id != 0, c.ok) << "only a grant carries a flow to launch";
    At(5);
    EXPECT_EQ(answers.requests.size(), 1u) << "answered once";
    EXPECT_EQ(ReviewRequests(Recorder::Drain()), std::vector<std::string>{"flow"});
  }
}

// A panel closed by a person completes its launch on the next pump, here at 2.01 after closing at
// 2. One that nobody answers closes and completes within the same pump, at 1.25 + 2 = 3.25. All
// four endings report NoError, so the caller cannot tell from the code whether stars were given;
// only the log line says.
TEST_F(ReviewFlow, ALaunchOpensThePanelAndClosingItCompletesTheLaunch) {
  struct Case {
    const char* name;
    std::function<void(LocalReview&)> close;  // empty: nobody answers
    const char* line;
  };
  const Case cases[] = {
      {"submit", [](LocalReview& r) { r.SetStars(4); EXPECT_TRUE(r.Submit()); }, "4 stars submitted"},
      {"one star", [](LocalReview& r) { r.SetStars(1); EXPECT_TRUE(r.Submit()); }, "1 star submitted"},
      {"not now", [](LocalReview& r) { EXPECT_TRUE(r.NotNow()); }, "not now"},
      {"nobody answers", {}, "nobody answered it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    answers = {};
    Make({});
    auto manager = Launched();
    EXPECT_EQ(review->Stars(), 0);
    // An empty std::function tests as false, which selects the case where time alone closes the
    // panel.
    if (c.close) {
      At(2);
      c.close(*review);
      EXPECT_FALSE(review->IsLaunchOpen());
      EXPECT_TRUE(answers.launches.empty()) << "completed on the frame loop, not inside the tap";
      At(2.01);
    } else {
      At(3.24);
      EXPECT_TRUE(review->IsLaunchOpen()) << "open for its full time";
      At(3.25);
      EXPECT_FALSE(review->IsLaunchOpen());
    }
    EXPECT_EQ(answers.launches, std::vector{ReviewErrorCode::NoError});
    const auto records = Recorder::Drain();
    EXPECT_EQ(ReviewRequests(records), (std::vector<std::string>{"flow", "launch"}));
    EXPECT_EQ(CountLogs(records, "info", c.line), 1);
    EXPECT_EQ(CountLogs(records, "error", ""), 0);
  }
}

// With playerAnswers set, the closing time no longer applies: the panel is still open at 100, long
// after 3.25. Stars run from 1 to 5, so 0 and 6 leave the count at 0. Together with the early
// Submit that makes the 3 errors.
TEST_F(ReviewFlow, APersonAnswersInAWindowSoThePanelWaits) {
  Make({.playerAnswers = true});
  auto manager = Launched();
  At(100);
  EXPECT_TRUE(review->IsLaunchOpen());
  EXPECT_FALSE(review->Submit()) << "no star chosen yet";
  review->SetStars(0);
  review->SetStars(6);
  EXPECT_EQ(review->Stars(), 0);
  EXPECT_EQ(CountLogs(Recorder::Drain(), "error", "Review:"), 3);
  review->SetStars(5);
  EXPECT_TRUE(review->Submit());
  At(100.1);
  EXPECT_EQ(answers.launches, std::vector{ReviewErrorCode::NoError});
}

// Every refused launch ends with ErrorLaunchingFlow, handed over on the next pump and never inside
// the call. Each case starts from a new service at time 1 and must leave launches empty, so that
// the refusal is the only answer seen.
TEST_F(ReviewFlow, LaunchesWithoutAGrantOrTwiceAreRefusedOnTheFrameLoop) {
  struct Case {
    const char* name;
    std::function<void(ReviewFlow&)> launch;  // the launch that is refused
    const char* line;
  };
  const Case cases[] = {
      {"no information",
       [](ReviewFlow& t) { t.review->CreateManager()->LaunchReviewFlow({}, t.OnLaunch()); }, "granted request"},
      {"information made up",
       [](ReviewFlow& t) { t.review->CreateManager()->LaunchReviewFlow({.id = 7}, t.OnLaunch()); }, "granted request"},
      {"another manager's grant",
       [](ReviewFlow& t) {
         auto theirs = t.review->CreateManager();
         theirs->RequestReviewFlow(t.OnRequest());
         t.At(1.25);
         // The id is a real grant, but it was given to the other manager. The launching manager is
         // a temporary whose last outside reference ends with this statement, and its handler must
         // still be called.
         t.review->CreateManager()->LaunchReviewFlow(t.answers.infos.at(0), t.OnLaunch());
       },
       "granted request"},
      {"a refused request's information",
       [](ReviewFlow& t) {
         // These settings replace the ones from Make, so the delay is given again to keep the
         // answer at 1.25.
         t.review->Configure({.ok = false, .requestSeconds = 0.25});
         auto manager = t.review->CreateManager();
         manager->RequestReviewFlow(t.OnRequest());
         t.At(1.25);
         manager->LaunchReviewFlow(t.answers.infos.at(0), t.OnLaunch());
       },
       "granted request"},
      {"a second launch",
       [](ReviewFlow& t) {
         auto manager = t.Launched();
         t.review->NotNow();
         // Lets the first launch complete with NoError, which is then cleared so that only the
         // second launch's answer is left.
         t.At(1.3);
         t.answers.launches.clear();
         manager->LaunchReviewFlow(t.answers.infos.at(0), t.OnLaunch());
       },
       "launches its flow once"},
      {"while another review shows",
       [](ReviewFlow& t) {
         auto first = t.Launched();
         auto second = t.review->CreateManager();
         second->RequestReviewFlow(t.OnRequest());
         // The second request is made at 1.25 and is due at 1.5, well before the first panel would
         // close at 3.25. Its answer is at index 1, because Launched already filled index 0.
         t.At(1.5);
         second->LaunchReviewFlow(t.answers.infos.at(1), t.OnLaunch());
       },
       "already on screen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    answers = {};
    Make({});
    c.launch(*this);
    EXPECT_TRUE(answers.launches.empty()) << "never inside the call";
    // Pumps again without moving the time: a refusal has no delay of its own.
    At(clock.Now());
    EXPECT_EQ(answers.launches, std::vector{ReviewErrorCode::ErrorLaunchingFlow});
    EXPECT_EQ(CountLogs(Recorder::Drain(), "error", c.line), 1);
  }
}

TEST_F(ReviewFlow, AManagerTheCallerDropsLivesUntilItsRequestsComplete) {
  Make({});
  std::weak_ptr<ReviewManager> watched;
  {
    // The inner block ends the test's only strong reference. A strong capture in the handler would
    // keep the manager alive by itself, and the checks below could not show that the service does
    // so.
    auto manager = review->CreateManager();
    watched = manager;
    // As the game does it: the handler holds the manager weakly and launches with it.
    manager->RequestReviewFlow([this, watched](ReviewErrorCode code, ReviewInfo info) {
      answers.requests.push_back(code);
      if (auto self = watched.lock()) self->LaunchReviewFlow(info, OnLaunch());
    });
  }
  EXPECT_FALSE(watched.expired()) << "kept while its request is out";
  At(1.25);
  ASSERT_EQ(answers.requests, std::vector{ReviewErrorCode::NoError});
  ASSERT_TRUE(review->IsLaunchOpen()) << "the dropped manager still launched";
  EXPECT_FALSE(watched.expired()) << "kept while its review is on screen";
  review->NotNow();
  At(1.5);
  EXPECT_EQ(answers.launches, std::vector{ReviewErrorCode::NoError});
  EXPECT_TRUE(watched.expired()) << "let go once everything completed";
}

TEST_F(ReviewFlow, WhatTheServiceStillOwedWhenItGoesIsDropped) {
  Make({});
  auto pending = review->CreateManager();
  pending->RequestReviewFlow(OnRequest());
  review.reset();
  EXPECT_TRUE(answers.requests.empty());
  // Clears the "flow" entry of the first request, so the empty list at the end speaks only for the
  // request made after the service was gone.
  Recorder::Drain();
  pending->RequestReviewFlow(OnRequest());  // a manager kept past its service
  const auto records = Recorder::Drain();
  EXPECT_EQ(CountLogs(records, "error", "review service is gone"), 1);
  EXPECT_TRUE(ReviewRequests(records).empty());
}

// Both requests fall due in the same pump, and the throwing one was made first, so an exception
// that escaped would cost the second its answer. The exception's own text ends up in the error
// line.
TEST_F(ReviewFlow, AThrowingHandlerIsLoggedAndTheOthersStillRun) {
  Make({});
  review->CreateManager()->RequestReviewFlow([](ReviewErrorCode, ReviewInfo) { throw std::runtime_error("boom"); });
  review->CreateManager()->RequestReviewFlow(OnRequest());
  At(1.25);
  EXPECT_EQ(answers.requests.size(), 1u);
  EXPECT_EQ(CountLogs(Recorder::Drain(), "error", "boom"), 1);
}

}  // namespace
}  // namespace bb::outside
