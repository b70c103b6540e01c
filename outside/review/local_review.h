#pragma once
/// The offline store review flow. A request answers after a short delay, granted or refused
/// by the settings; a launch opens the review panel (review_panel.h) and completes when the
/// panel closes, by the player's "Submit" or "Not now", or by itself after a few seconds when
/// nobody is there to answer (headless runs).
///
/// Everything is delivered by Pump on the frame loop, in the order it fell due, never inside
/// the call that asked for it; time comes from the clock given at construction, so a paced
/// run sees every answer on the same frame every time. A manager the caller drops lives on
/// until its requests and its launch have completed. When the service goes, what it still
/// owed is dropped: those handlers never run.
///
/// Refusals are one error line and an error answer: a launch with information no granted
/// request of this manager gave (ErrorLaunchingFlow), a second launch of one manager, a launch
/// while the panel shows another.
#include <cstdint>
#include <memory>

#include "outside/clock.h"
#include "outside/settings.h"
#include "platform/review.h"

namespace bb::outside {

class LocalReview final : public ReviewService {
 public:
  /// The most stars the panel offers.
  static constexpr int kMaxStars = 5;

  LocalReview(ReviewSettings settings, Clock clock);
  ~LocalReview() override;
  LocalReview(const LocalReview&) = delete;
  LocalReview& operator=(const LocalReview&) = delete;

  std::shared_ptr<ReviewManager> CreateManager() override;

  /// Frame loop: completes the requests and launches due by `now`, in due order, and closes a
  /// panel nobody answered within its time. What those handlers ask for is due later.
  void Pump(double now);

  /// Whether a launched review is on screen (the panel shows while true).
  bool IsLaunchOpen() const;
  /// The stars chosen on the open panel, 0 before the first tap (and with no panel).
  int Stars() const;
  /// A tap on star `stars` (1..kMaxStars). Out of range or without a panel: one error line,
  /// nothing changes.
  void SetStars(int stars);
  /// "Submit": closes the open panel with its stars; the launch completes (NoError) at the
  /// next Pump. False, with one error line, without a panel or before a star is chosen.
  bool Submit();
  /// "Not now": closes the open panel without a review; the launch completes (NoError) at the
  /// next Pump. False without a panel.
  bool NotNow();

  /// Replaces the behaviour knobs for requests and launches made from now on.
  void Configure(const ReviewSettings& settings);
  ReviewSettings Settings() const;

  struct State;  ///< shared with the managers, which outlive the service only weakly

 private:
  std::shared_ptr<State> state_;
};

}  // namespace bb::outside
