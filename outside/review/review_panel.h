#pragma once
/// The offline store review flow as the player sees it: a small panel over the game with a
/// title, five stars to tap and "Submit" / "Not now" buttons. It shows while the review
/// stand-in has a launched review open; either button closes it, which completes the launch.
#include <array>

#include "platform/objects.h"
#include "platform/ui.h"

namespace bb::outside {

class LocalReview;

/// Shows the panel while the current review service is the stand-in and has a launch open.
/// Sits on a canvas object that lives for the whole run.
class ReviewPanel : public Component {
 public:
  /// Canvas drawing order: over every screen of the game, below a rewarded video.
  static constexpr int kSortingOrder = 990;
  /// Name of the panel's top-level object.
  static constexpr const char* kObjectName = "ReviewPanel";
  /// Names of the controls, for taps by name ("ReviewStar1" .. "ReviewStar5").
  static constexpr const char* kStarPrefix = "ReviewStar";
  static constexpr const char* kSubmitName = "ReviewSubmitBtn";
  static constexpr const char* kNotNowName = "ReviewNotNowBtn";

  /// The part on screen, active only while a review is open.
  Ref<GameObject> panel;
  /// "Submit": takes taps once a star is chosen.
  Ref<Button> submit;

  /// Builds the panel in the current engine, kept across scene loads, and returns its object.
  /// Headless runs get it too: nothing draws there, but scenarios can tap it.
  static GameObject* Create();

  /// Follows the stand-in after every frame step, so a review launched in this frame shows in
  /// this frame's picture.
  void LateUpdate() override;

  /// A tap on star `stars` (1 to 5): the stars up to it light up.
  void Star(int stars);
  /// "Submit": closes the panel with the chosen stars.
  void Submit();
  /// "Not now": closes the panel without a review.
  void NotNow();

 private:
  /// The installed stand-in, when the current review service is one.
  static LocalReview* Service();
  /// Shows or hides the panel and lights the chosen stars.
  void Refresh();

  std::array<Ref<Image>, 5> stars_;
};

/// Registers ReviewPanel with the type registry ("Star", "Submit", "NotNow" callable by name).
void RegisterReviewPanelType();

}  // namespace bb::outside
