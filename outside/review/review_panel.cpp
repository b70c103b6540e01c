/*
 * Builds the review panel's object tree in code and keeps it in step with the current LocalReview.
 * A tap goes through a button listener to Star, Submit or NotNow, which forwards it to the service
 * and then calls Refresh; LateUpdate calls Refresh as well. The component stores neither the star
 * count nor whether a launch is open: Refresh reads both from the service, so changes made there
 * without a tap, such as a timeout, reach the screen too.
 */
#include "outside/review/review_panel.h"

#include <string>

#include "outside/review/local_review.h"
#include "platform/registry.h"
#include "platform/review.h"

namespace bb::outside {
namespace {

constexpr Color kInk{0.12f, 0.12f, 0.16f, 1};
constexpr Color kStarOff{0.8f, 0.8f, 0.83f, 1};
constexpr Color kStarOn{1.0f, 0.78f, 0.1f, 1};

/// Adds a widget rectangle to `object`.
Rect* Place(GameObject& object, Vec2 anchorMin, Vec2 anchorMax, Vec2 position, Vec2 size) {
  // Equal anchors make `size` the widget's own size; anchors set apart stretch it with the parent
  // and `size` is added to that, so 0 fills the parent and -40 leaves it 40 units narrower.
  auto* rect = object.AddComponent<Rect>();
  rect->anchorMin = anchorMin;
  rect->anchorMax = anchorMax;
  rect->pivot = {0.5f, 0.5f};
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

/// A rounded button with a label, centred at `anchor` of its parent; 88 units tall at least,
/// for a finger.
Button* LabelledButton(GameObject* parent, const char* name, Vec2 anchor, const char* text, Color fill,
                       Color ink) {
  GameObject* object = GameObject::Create(name, parent);
  Place(*object, anchor, anchor, {0, 0}, {250, 96});
  auto* image = object->AddComponent<Image>();
  image->sprite = "rounded";
  image->color = fill;
  image->cornerRadius = 28;
  auto* button = object->AddComponent<Button>();
  GameObject* label = GameObject::Create("Text", object);
  Place(*label, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  Label(*label, text, 38, ink);
  return button;
}

/// Runs `call` on the panel when it is still there when the tap comes.
template <typename Call>
auto OnPanel(ReviewPanel* panel, Call call) {
  // The closure keeps a Ref and not the raw pointer, because the button may still be tapped after
  // the component has gone.
  return [self = Ref<ReviewPanel>(panel), call] {
    if (ReviewPanel* owner = self.get()) call(*owner);
  };
}

}  // namespace

// Looked up afresh at each call, since the installed service can be replaced or taken down while
// the panel lives on. The cast gives null for another kind of ReviewService, so callers must
// check.
LocalReview* ReviewPanel::Service() { return dynamic_cast<LocalReview*>(&Review()); }

GameObject* ReviewPanel::Create() {
  GameObject* root = GameObject::Create(kObjectName);
  if (!root) return nullptr;
  GameObject::DontDestroyOnLoad(root);
  root->AddComponent<Canvas>()->sortingOrder = kSortingOrder;

  // Built inactive so that nothing of it runs or draws until a review is launched.
  GameObject* panelObject = GameObject::Create("Panel", root, false);
  Place(*panelObject, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  auto* shade = panelObject->AddComponent<Image>();
  shade->color = {0, 0, 0, 0.55f};  // the game stays visible, dimmed, behind the card
  shade->cornerRadius = 0;
  shade->raycastTarget = true;  // and takes no touches while the panel is up
  panelObject->AddComponent<Dialog>()->blocksTouches = true;  // nor keys: nothing beneath answers them

  GameObject* card = GameObject::Create("Card", panelObject);
  // Heights inside the card are fractions of 520 measured from the top: the star row at 0.53 is
  // centred 275.6 units down and, 104 tall, ends at 327.6, clear of the buttons, which start at
  // 383.6.
  Place(*card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {640, 520});
  auto* cardImage = card->AddComponent<Image>();
  cardImage->sprite = "rounded";
  cardImage->color = {1, 1, 1, 1};
  cardImage->cornerRadius = 36;

  GameObject* title = GameObject::Create("Title", card);
  Place(*title, {0, 0.16f}, {1, 0.16f}, {0, 0}, {-40, 80});
  Label(*title, "Enjoying Banana Brawl?", 44, kInk);

  GameObject* hint = GameObject::Create("Hint", card);
  Place(*hint, {0, 0.31f}, {1, 0.31f}, {0, 0}, {-40, 56});
  Label(*hint, "Tap a star to rate the game", 30, {0.4f, 0.4f, 0.45f, 1});

  // Sits on the root and not on the inactive panel, where its LateUpdate would not run and could
  // never open the panel. It must exist before the loop below, which fills its stars_ and binds
  // listeners to it.
  auto* component = root->AddComponent<ReviewPanel>();
  GameObject* row = GameObject::Create("Stars", card);
  Place(*row, {0.5f, 0.53f}, {0.5f, 0.53f}, {0, 0}, {560, 104});
  for (int i = 0; i < LocalReview::kMaxStars; ++i) {
    GameObject* star = GameObject::Create(kStarPrefix + std::to_string(i + 1), row);
    // Centres of five equal slots: 0.1, 0.3, 0.5, 0.7 and 0.9 of the 560 wide row, so 112 units
    // apart with 8 between neighbouring stars.
    const float across = (i + 0.5f) / LocalReview::kMaxStars;
    Place(*star, {across, 0.5f}, {across, 0.5f}, {0, 0}, {104, 104});
    auto* image = star->AddComponent<Image>();
    image->sprite = "star";
    image->color = kStarOff;
    star->AddComponent<Button>()->onClick.AddListener(
        OnPanel(component, [stars = i + 1](ReviewPanel& owner) { owner.Star(stars); }));
    // Star 3 lies in stars_[2]. The array's size of 5 is written separately in the header, so it
    // has to grow along with kMaxStars or this index runs past its end.
    component->stars_[static_cast<std::size_t>(i)] = image;
  }

  Button* notNow = LabelledButton(card, kNotNowName, {0.28f, 0.83f}, "Not now", {0.9f, 0.9f, 0.92f, 1}, kInk);
  notNow->onClick.AddListener(OnPanel(component, [](ReviewPanel& owner) { owner.NotNow(); }));
  Button* submitButton =
      LabelledButton(card, kSubmitName, {0.72f, 0.83f}, "Submit", {0.2f, 0.65f, 0.3f, 1}, {1, 1, 1, 1});
  submitButton->onClick.AddListener(OnPanel(component, [](ReviewPanel& owner) { owner.Submit(); }));
  submitButton->interactable = false;

  component->panel = panelObject;
  component->submit = submitButton;
  return root;
}

void ReviewPanel::Refresh() {
  GameObject* target = panel.get();
  if (!target) return;
  LocalReview* review = Service();
  const bool open = review && review->IsLaunchOpen();
  // Switches just on a change, as this runs every frame.
  if (target->activeSelf() != open) target->SetActive(open);
  // Counts as 0 while closed, which also unlights the stars and disables Submit for the next
  // launch.
  const int chosen = open ? review->Stars() : 0;
  for (std::size_t i = 0; i < stars_.size(); ++i) {
    // With 3 chosen, indexes 0, 1 and 2 light up and 3 and 4 go grey.
    if (Image* star = stars_[i].get()) star->color = static_cast<int>(i) < chosen ? kStarOn : kStarOff;
  }
  if (Button* button = submit.get()) button->interactable = chosen > 0;
}

void ReviewPanel::LateUpdate() { Refresh(); }

// The service checks the range, and Refresh draws the service's count, not the argument, so a
// refused number lights nothing.
void ReviewPanel::Star(int stars) {
  if (LocalReview* review = Service()) review->SetStars(stars);
  Refresh();  // Submit takes taps from this tap on, not from the end of the frame
}

// When the service refuses, the launch stays open and Refresh leaves the panel up.
void ReviewPanel::Submit() {
  if (LocalReview* review = Service()) review->Submit();
  Refresh();
}

void ReviewPanel::NotNow() {
  if (LocalReview* review = Service()) review->NotNow();
  Refresh();
}

// stars_ is not registered as a field; Create alone fills it.
void RegisterReviewPanelType() {
  TypeRegistry::Global()
      .Register<ReviewPanel>("ReviewPanel")
      .Field("panel", &ReviewPanel::panel)
      .Field("submit", &ReviewPanel::submit)
      .Op("Star", &ReviewPanel::Star)
      .Op("Submit", &ReviewPanel::Submit)
      .Op("NotNow", &ReviewPanel::NotNow);
}

}  // namespace bb::outside
