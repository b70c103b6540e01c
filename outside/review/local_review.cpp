/*
 * Plays the store's review flow offline: a manager asks for a grant, launches the panel with it,
 * and is answered through handlers. While the service lives, answers are not given inside the
 * call; they go into the shared state with a due time, and Pump delivers those that are due. The
 * service owns that state and managers hold it weakly, so they can outlive the service. One mutex
 * guards the state, and it is not held while a handler of the game runs.
 */
#include "outside/review/local_review.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "outside/record_sink.h"
#include "platform/app.h"
#include "platform/log.h"

namespace bb::outside {
namespace {

// Called before the state's mutex is taken, so the sink runs unlocked; a launch that is then
// refused has been recorded too.
void RecordRequest(const char* request) { Record({{"kind", "review"}, {"request", request}}); }

// A throwing handler must not take the frame (and the answers after it) down with it.
template <typename Call>
void Guarded(const char* what, Call&& call) {
  try {
    call();
  } catch (const std::exception& e) {
    Log::Error(std::string("Review: a ") + what + " handler failed: " + e.what());
  } catch (...) {
    Log::Error(std::string("Review: a ") + what + " handler failed");
  }
}

}  // namespace

// What the service shares with its managers. Times are seconds on `clock`, and Pump compares its
// `now` with them, so both have to run on the same scale.
struct LocalReview::State {
  State(ReviewSettings s, Clock c) : settings(s), clock(c ? std::move(c) : SteadyClock()) {}

  /// An answer waiting for its time.
  struct Due {
    double due = 0;
    std::uint64_t order = 0;
    std::function<void()> settle;   // runs with the lock held, right before delivery
    std::function<void()> deliver;  // runs the game's handler, lock released
    std::shared_ptr<ReviewManager> keep;  // the manager lives at least until its answer
  };
  /// The launch on screen.
  struct Launch {
    std::shared_ptr<ReviewManager> keep;
    ReviewManager::LaunchHandler onDone;
    double closesAt = 0;
    int stars = 0;
  };

  /// Lock held. Keeps `answers` in (due, order) order.
  void Schedule(Due answer) {
    answer.order = nextOrder++;
    // upper_bound goes past equal times, so answers due together keep the order they were
    // scheduled in: with 1.0, 2.0 and 2.0 waiting, a new 2.0 goes last.
    const auto at = std::upper_bound(answers.begin(), answers.end(), answer.due,
                                     [](double due, const Due& d) { return due < d.due; });
    answers.insert(at, std::move(answer));
  }

  /// Lock held. Closes the panel on screen: its launch completes, without error, at `now`.
  /// Returns the log line that says how.
  std::string CloseLaunch(double now, std::string how) {
    // Callers check first that a panel is open. The slot is emptied here, so another manager may
    // launch before this answer is delivered. The code is NoError however the panel closed, so the
    // handler cannot tell stars from "not now".
    Launch launch = std::move(*open);
    open.reset();
    Schedule({.due = now,
              .order = 0,
              .settle = {},
              .deliver =
                  [onDone = std::move(launch.onDone)] {
                    if (onDone) Guarded("launch", [&] { onDone(ReviewErrorCode::NoError); });
                  },
              .keep = std::move(launch.keep)});
    return "Review: the review panel closes, " + how;
  }

  mutable std::mutex mutex;
  ReviewSettings settings;
  const Clock clock;
  std::vector<Due> answers;
  std::uint64_t nextOrder = 0;
  std::uint64_t nextInfoId = 1;
  std::optional<Launch> open;
};

namespace {

/// One manager: its requests and its one launch go to the service's state while the service
/// lives; after that it answers as a store that is not there.
class LocalReviewManager final : public ReviewManager,
                                 public std::enable_shared_from_this<LocalReviewManager> {
 public:
  explicit LocalReviewManager(std::weak_ptr<LocalReview::State> state) : state_(std::move(state)) {}

  void RequestReviewFlow(RequestHandler onDone) override {
    const auto state = state_.lock();
    if (!state) {
      Log::Error("Review: the review service is gone; RequestReviewFlow ignored");
      App::RunOnMainThread([onDone = std::move(onDone)] {
        if (onDone) onDone(ReviewErrorCode::PlayStoreNotFound, {});
      });
      return;
    }
    RecordRequest("flow");
    std::lock_guard lock(state->mutex);
    const bool ok = state->settings.ok;
    // Granted ids count from 1, which leaves 0 to mark a refusal: grant, refusal, grant gives 1,
    // 0, 2.
    const ReviewInfo info{.id = ok ? state->nextInfoId++ : 0};
    const ReviewErrorCode code = ok ? ReviewErrorCode::NoError : ReviewErrorCode::ErrorRequestingFlow;
    auto self = shared_from_this();
    // The result and the delay are fixed now; a later Configure does not change them. Asked at
    // 10.0 with requestSeconds 0.5, the answer is due at 10.5: Pump(10.4) leaves it, Pump(10.5)
    // delivers it.
    state->Schedule({.due = state->clock() + state->settings.requestSeconds,
                     .order = 0,
                     // Only an answered grant may be launched.
                     .settle = [self, info, ok] {
                       if (ok) self->granted_.push_back(info.id);
                     },
                     .deliver =
                         [onDone = std::move(onDone), code, info] {
                           if (onDone) Guarded("request", [&] { onDone(code, info); });
                         },
                     .keep = self});
  }

  void LaunchReviewFlow(ReviewInfo info, LaunchHandler onDone) override {
    const auto state = state_.lock();
    if (!state) {
      Log::Error("Review: the review service is gone; LaunchReviewFlow ignored");
      App::RunOnMainThread([onDone = std::move(onDone)] {
        if (onDone) onDone(ReviewErrorCode::PlayStoreNotFound);
      });
      return;
    }
    RecordRequest("launch");
    std::string line;
    bool refused = true;
    {
      std::lock_guard lock(state->mutex);
      const double now = state->clock();
      const auto grant = std::find(granted_.begin(), granted_.end(), info.id);
      // A manager that has launched is finished, even with a fresh grant. Grants are kept per
      // manager, so another manager's id, or one whose answer is still waiting, is refused.
      if (launched_) {
        line = "Review: a review manager launches its flow once; launch refused";
      } else if (info.id == 0 || grant == granted_.end()) {
        line = "Review: the launch needs the information of a granted request; launch refused";
      } else if (state->open) {
        // This refusal uses nothing up: the grant stays, and the manager may launch with it once
        // the other panel has closed.
        line = "Review: a review panel is already on screen; launch refused";
      } else {
        refused = false;
        launched_ = true;
        granted_.erase(grant);
        state->open = LocalReview::State::Launch{.keep = shared_from_this(),
                                                 .onDone = std::move(onDone),
                                                 .closesAt = now + state->settings.closeSeconds,
                                                 .stars = 0};
        line = "Review: the review panel opens";
      }
      if (refused) {
        // A refusal is answered through Pump too, not inside this call. onDone is still whole
        // here, as it is moved into the panel only when the launch succeeds.
        state->Schedule({.due = now,
                         .order = 0,
                         .settle = {},
                         .deliver =
                             [onDone = std::move(onDone)] {
                               if (onDone) {
                                 Guarded("launch", [&] { onDone(ReviewErrorCode::ErrorLaunchingFlow); });
                               }
                             },
                         .keep = shared_from_this()});
      }
    }
    if (refused) {
      Log::Error(line);
    } else {
      Log::Info(line);
    }
  }

 private:
  const std::weak_ptr<LocalReview::State> state_;
  // Guarded by the state's mutex.
  std::vector<std::uint64_t> granted_;  // answered grants not launched yet
  bool launched_ = false;
};

}  // namespace

LocalReview::LocalReview(ReviewSettings settings, Clock clock)
    : state_(std::make_shared<State>(settings, std::move(clock))) {}

LocalReview::~LocalReview() {
  // What is still owed is dropped outside the lock: a handler's captures may do anything as
  // they go.
  std::vector<State::Due> dropped;
  std::optional<State::Launch> open;
  {
    std::lock_guard lock(state_->mutex);
    dropped.swap(state_->answers);
    open.swap(state_->open);
  }
  // From here managers fail to lock their pointer and answer PlayStoreNotFound. The two locals
  // above are destroyed after this line, so the handlers in them are dropped without having run.
  state_.reset();
}

std::shared_ptr<ReviewManager> LocalReview::CreateManager() {
  // The manager has to be owned by a shared_ptr, because its calls use shared_from_this.
  return std::make_shared<LocalReviewManager>(state_);
}

void LocalReview::Pump(double now) {
  std::vector<State::Due> ready;
  std::string closed;
  {
    std::lock_guard lock(state_->mutex);
    // Closing comes before the collecting below: the completion is due at `now`, so this same Pump
    // delivers it. With playerAnswers set, the panel stays until Submit or NotNow.
    if (state_->open && !state_->settings.playerAnswers && now >= state_->open->closesAt) {
      closed = state_->CloseLaunch(now, "nobody answered it");
    }
    auto& answers = state_->answers;
    const auto end = std::find_if(answers.begin(), answers.end(),
                                  [now](const State::Due& d) { return !(d.due <= now); });
    for (auto it = answers.begin(); it != end; ++it) {
      // The grants of the whole batch are entered before its first handler runs, so a handler can
      // launch straight away with the information it is given.
      if (it->settle) it->settle();
      ready.push_back(std::move(*it));
    }
    answers.erase(answers.begin(), end);
  }
  if (!closed.empty()) Log::Info(closed);
  // The lock is released by now, as handlers may call back into a manager and the mutex is not
  // recursive. What they schedule goes into the state's list, not this batch, so it waits for the
  // next Pump.
  for (auto& answer : ready) answer.deliver();
}

// False does not mean the game has its answer yet: Submit and NotNow close the panel at once, but
// the handler runs in Pump.
bool LocalReview::IsLaunchOpen() const {
  std::lock_guard lock(state_->mutex);
  return state_->open.has_value();
}

int LocalReview::Stars() const {
  std::lock_guard lock(state_->mutex);
  return state_->open ? state_->open->stars : 0;
}

void LocalReview::SetStars(int stars) {
  std::string error;
  {
    std::lock_guard lock(state_->mutex);
    if (!state_->open) {
      error = "Review: no review panel is on screen; star ignored";
    } else if (stars < 1 || stars > kMaxStars) {
      error = "Review: " + std::to_string(stars) + " stars is not 1 to 5; ignored";
    } else {
      state_->open->stars = stars;
    }
  }
  if (!error.empty()) Log::Error(error);
}

bool LocalReview::Submit() {
  std::string line;
  bool closed = false;
  {
    std::lock_guard lock(state_->mutex);
    if (!state_->open) {
      line = "Review: no review panel is on screen; Submit ignored";
    } else if (state_->open->stars == 0) {
      line = "Review: Submit needs a star first; ignored";
    } else {
      const int stars = state_->open->stars;
      line = state_->CloseLaunch(state_->clock(), std::to_string(stars) + (stars == 1 ? " star" : " stars") +
                                                       " submitted");
      closed = true;
    }
  }
  if (closed) {
    Log::Info(line);
  } else {
    Log::Error(line);
  }
  return closed;
}

bool LocalReview::NotNow() {
  std::string line;
  {
    std::lock_guard lock(state_->mutex);
    if (state_->open) line = state_->CloseLaunch(state_->clock(), "not now");
  }
  // CloseLaunch does not return an empty text, so an empty line means no panel was open.
  if (line.empty()) {
    Log::Error("Review: no review panel is on screen; Not now ignored");
    return false;
  }
  Log::Info(line);
  return true;
}

// Answers already scheduled and an open panel keep their times, but playerAnswers is read at each
// Pump and so applies to an open panel too.
void LocalReview::Configure(const ReviewSettings& settings) {
  std::lock_guard lock(state_->mutex);
  state_->settings = settings;
}

ReviewSettings LocalReview::Settings() const {
  std::lock_guard lock(state_->mutex);
  return state_->settings;
}

}  // namespace bb::outside
