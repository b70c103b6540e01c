#include "match/rate_us_script.h"

#include <memory>
#include <string>

#include "match/game_manager.h"
#include "platform/log.h"
#include "platform/review.h"

namespace bb {

namespace {
constexpr float kCloseDelay = 0.2f;
}

bool RateUsScript::Light(const char* operation, int last) {
  if (last >= static_cast<int>(star.size())) {
    Log::Error(std::string("RateUsScript.") + operation + ": star " + std::to_string(last) + " of a row of " +
               std::to_string(star.size()));
    return false;
  }
  for (int i = 0; i <= last; ++i) {
    if (star[i])
      star[i]->SetActive(true);
    else
      Log::Error(std::string("RateUsScript.") + operation + ": star " + std::to_string(i) + " is missing");
  }
  return true;
}

void RateUsScript::FillStar(int no) {
  if (!Light("FillStar", no)) return;
  RateUsNativePanel();
}

void RateUsScript::CloseRateUs(int stars) {
  if (!Light("CloseRateUs", stars)) return;
  Invoke("NoThanks", kCloseDelay);
}

void RateUsScript::NoThanks() {
  if (rateUs)
    rateUs->SetActive(false);
  else
    Log::Error("RateUsScript.NoThanks: no prompt to close");
  GameManager* manager = GameManager::Instance.get();
  if (!manager || !manager->CompletePannel) {
    Log::Error("RateUsScript.NoThanks: no complete panel of a jungle match manager to show");
    return;
  }
  manager->CompletePannel->SetActive(true);
}

void RateUsScript::RateUsNativePanel() {
  std::shared_ptr<ReviewManager> manager = Review().CreateManager();
  if (!manager) {
    Log::Error("RateUsScript: the review service made no review manager");
  } else {
    // The handler holds the manager, so it lives until its request has completed and can
    // launch the flow it was granted. It lets go of it when it runs: a manager that keeps its
    // handler would otherwise keep itself alive through it.
    auto held = std::make_shared<std::shared_ptr<ReviewManager>>(manager);
    manager->RequestReviewFlow([held](ReviewErrorCode error, ReviewInfo info) {
      const std::shared_ptr<ReviewManager> self = std::move(*held);
      if (error != ReviewErrorCode::NoError) {
        Log::Error("Review flow request failed: " + std::string(ReviewErrorCodeName(error)));
        return;
      }
      if (!self) return;  // a second answer to the one request
      // The launch's own outcome is not awaited.
      self->LaunchReviewFlow(info, [](ReviewErrorCode) {});
    });
  }
  // The prompt closes whether or not the store answers in time.
  Invoke("NoThanks", kCloseDelay);
}

}  // namespace bb
