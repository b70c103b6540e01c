#pragma once
/// The app store's in-app review flow: the game asks for a flow, and with the information a
/// granted request returns it asks the store to show it over the game.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

namespace bb {

/// How a request or a launch ended.
enum class ReviewErrorCode { NoError, ErrorRequestingFlow, ErrorLaunchingFlow, PlayStoreNotFound };

/// The code's name as the diagnostic log shows it, e.g. "ErrorRequestingFlow".
constexpr std::string_view ReviewErrorCodeName(ReviewErrorCode code) {
  switch (code) {
    case ReviewErrorCode::NoError: return "NoError";
    case ReviewErrorCode::ErrorRequestingFlow: return "ErrorRequestingFlow";
    case ReviewErrorCode::ErrorLaunchingFlow: return "ErrorLaunchingFlow";
    case ReviewErrorCode::PlayStoreNotFound: return "PlayStoreNotFound";
  }
  return "ErrorRequestingFlow";
}

/// What a granted request hands to the launch.
struct ReviewInfo {
  std::uint64_t id = 0;
};

/// One review manager: a request for the flow, then at most one launch with its result. It
/// keeps itself alive until its requests have completed, so the caller may drop it at once.
class ReviewManager {
 public:
  using RequestHandler = std::function<void(ReviewErrorCode error, ReviewInfo info)>;
  using LaunchHandler = std::function<void(ReviewErrorCode error)>;

  virtual ~ReviewManager() = default;
  /// Asks the store for a review flow; `onDone` runs later on the frame loop, never inside
  /// this call.
  virtual void RequestReviewFlow(RequestHandler onDone) = 0;
  /// Shows the flow that `info` came with; `onDone` runs later on the frame loop.
  virtual void LaunchReviewFlow(ReviewInfo info, LaunchHandler onDone) = 0;
};

/// The store's review service: it makes the review managers.
class ReviewService {
 public:
  virtual ~ReviewService() = default;
  virtual std::shared_ptr<ReviewManager> CreateManager() = 0;
};

/// The review service of this run. When none is installed, a stand-in answers every request
/// with PlayStoreNotFound on the next frame and logs an error.
ReviewService& Review();
/// Installs the service (the app does this at start-up); nullptr uninstalls it.
void SetReview(ReviewService* service);

}  // namespace bb
