/*
 * Builds a full-screen overlay with a countdown and a Close button, and keeps it in step with the
 * offline mediation by asking it every frame whether a video is on screen. Create makes the
 * objects once, and LateUpdate shows or hides the panel and renews the text. The button does not
 * hide anything itself: it asks the mediation to end the video, and the panel goes once the
 * mediation reports none showing.
 */
#include "outside/ads/video_panel.h"

#include <algorithm>
#include <cmath>

#include "outside/ads/local_ads.h"
#include "platform/ads.h"
#include "platform/registry.h"

namespace bb::outside {
namespace {

/// Adds a widget rectangle to `object`.
Rect* Place(GameObject& object, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 position, Vec2 size) {
  auto* rect = object.AddComponent<Rect>();
  rect->anchorMin = anchorMin;
  rect->anchorMax = anchorMax;
  rect->pivot = pivot;
  rect->anchoredPosition = position;
  rect->sizeDelta = size;
  return rect;
}

/// A one-line label centred in its own rectangle.
Text* Label(GameObject& object, std::string text, float fontSize, Color color) {
  auto* label = object.AddComponent<Text>();
  label->text = std::move(text);
  label->fontSize = fontSize;
  label->color = color;
  label->alignment = TextAlign::Center;
  return label;
}

}  // namespace

// Null when the ad service in use is another implementation; the callers then treat it as no video
// showing.
LocalAdMediation* RewardedVideoPanel::Mediation() { return dynamic_cast<LocalAdMediation*>(&Ads()); }

std::string RewardedVideoPanel::CountdownText(double secondsLeft) {
  // Kept within a day before it becomes a whole number: a huge or broken length must not wrap
  // into a negative count on the screen.
  constexpr double kLongestShown = 24 * 60 * 60;
  const double left = std::isfinite(secondsLeft) ? std::clamp(secondsLeft, 0.0, kLongestShown) : 0.0;
  // Rounds up, so 4.2 s left reads 5 and 0 appears only at the end. The tiny subtraction keeps a
  // rounding error such as 5.0000000001 from reading 6.
  const double whole = std::ceil(left - 1e-9);
  return "Reward in " + std::to_string(static_cast<long long>(whole)) + " s";
}

GameObject* RewardedVideoPanel::Create() {
  GameObject* root = GameObject::Create(kObjectName);
  if (!root) return nullptr;
  GameObject::DontDestroyOnLoad(root);
  root->AddComponent<Canvas>()->sortingOrder = kSortingOrder;

  // Built inactive so that nothing of it runs or draws until a video plays.
  GameObject* panel = GameObject::Create("VideoPanel", root, false);
  Place(*panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto* backdrop = panel->AddComponent<Image>();
  backdrop->color = {0.04f, 0.05f, 0.08f, 1};  // a video covers the game whole
  backdrop->cornerRadius = 0;
  backdrop->raycastTarget = true;  // the game below takes no touches while the video plays
  panel->AddComponent<Dialog>()->blocksTouches = true;  // nor keys, whatever the panel's shape

  GameObject* title = GameObject::Create("Title", panel);
  Place(*title, {0, 0.3f}, {1, 0.3f}, {0.5f, 0.5f}, {0, 0}, {-80, 100});
  Label(*title, "Rewarded video", 64, {1, 1, 1, 1});

  GameObject* picture = GameObject::Create("Picture", panel);
  Place(*picture, {0.5f, 0.47f}, {0.5f, 0.47f}, {0.5f, 0.5f}, {0, 0}, {240, 240});
  auto* banana = picture->AddComponent<Image>();
  banana->sprite = "banana";
  banana->color = {1.0f, 0.85f, 0.2f, 1};
  banana->raycastTarget = false;

  GameObject* countdownObject = GameObject::Create("Countdown", panel);
  Place(*countdownObject, {0, 0.64f}, {1, 0.64f}, {0.5f, 0.5f}, {0, 0}, {-80, 80});
  // The 0 is a placeholder: LateUpdate writes the real count in the same call that shows the
  // panel.
  Text* countdownLabel = Label(*countdownObject, CountdownText(0), 44, {0.85f, 0.87f, 0.9f, 1});

  GameObject* close = GameObject::Create("CloseVideoBtn", panel);
  Place(*close, {1, 0}, {1, 0}, {1, 0}, {-32, 40}, {200, 88});
  auto* closeImage = close->AddComponent<Image>();
  closeImage->color = {1, 1, 1, 0.92f};
  closeImage->sprite = "rounded";
  closeImage->cornerRadius = 24;
  auto* button = close->AddComponent<Button>();
  GameObject* closeText = GameObject::Create("Text", close);
  Place(*closeText, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  Label(*closeText, "Close", 40, {0.12f, 0.12f, 0.16f, 1});

  // Sits on the root, not on the panel it switches: the root stays active while the panel is
  // hidden, so LateUpdate keeps running and can show it again.
  auto* component = root->AddComponent<RewardedVideoPanel>();
  component->panel = panel;
  component->countdown = countdownLabel;
  // Holds a Ref instead of the raw pointer and looks it up at each click, so a click that finds no
  // component does nothing.
  button->onClick.AddListener([self = Ref<RewardedVideoPanel>(component)] {
    if (RewardedVideoPanel* owner = self.get()) owner->Close();
  });
  return root;
}

void RewardedVideoPanel::LateUpdate() {
  GameObject* target = panel.get();
  if (!target) return;
  LocalAdMediation* ads = Mediation();
  const bool showing = ads && ads->IsShowing();
  // Switches only on a change, not every frame. Without an offline mediation `showing` is false,
  // which also puts away a panel left open.
  if (target->activeSelf() != showing) target->SetActive(showing);
  if (!showing) return;
  // The video may end on the worker between the two questions; SecondsLeft then answers 0, so the
  // label stays valid for that frame.
  if (Text* label = countdown.get()) label->text = CountdownText(ads->SecondsLeft());
}

void RewardedVideoPanel::Close() {
  // The result is not needed: a refused close, for a video already closing or past its end, leaves
  // the ending already queued to take the panel down.
  if (LocalAdMediation* ads = Mediation()) ads->Close();
}

void RegisterVideoPanelType() {
  TypeRegistry::Global()
      .Register<RewardedVideoPanel>("RewardedVideoPanel")
      .Field("panel", &RewardedVideoPanel::panel)
      .Field("countdown", &RewardedVideoPanel::countdown)
      .Op("Close", &RewardedVideoPanel::Close);
}

}  // namespace bb::outside
