#include "frontend/character_selection.h"

#include <string>

#include "platform/log.h"
#include "state/pref_keys.h"

namespace bb {

namespace {
constexpr const char* kWho = "CharacterSelection: ";

/// Shows or hides the object of an arrow, or says which arrow the scene left out.
void ShowArrow(const Ref<Button>& arrow, bool on, const char* field) {
  if (Button* b = arrow.get()) {
    b->gameObject().SetActive(on);
    return;
  }
  Log::Error(std::string(kWho) + "no " + field + " to " + (on ? "show" : "hide"));
}
}  // namespace

void CharacterSelection::NextPlayer() { Move(+1); }

void CharacterSelection::PreviousPlayer() { Move(-1); }

void CharacterSelection::Move(int step) {
  // The arrows hide at the ends, so only a call from outside the screen gets here with nowhere
  // to go; it changes nothing rather than leave the podium empty.
  const int count = static_cast<int>(players.size());
  const int target = currentPlayerIndex + step;
  if (target < 0 || target >= count) {
    Log::Error(std::string(kWho) + "no character " + std::to_string(target) + " to move to (there are " +
               std::to_string(count) + ")");
    return;
  }
  if (GameObject* shown = players[static_cast<std::size_t>(currentPlayerIndex)].get()) shown->SetActive(false);
  currentPlayerIndex = target;
  UpdatePlayerSelection();
}

void CharacterSelection::UpdatePlayerSelection() {
  Log::Event("current index is: " + std::to_string(currentPlayerIndex));
  const int count = static_cast<int>(players.size());
  GameObject* model = currentPlayerIndex < count ? players[static_cast<std::size_t>(currentPlayerIndex)].get() : nullptr;
  if (model)
    model->SetActive(true);
  else
    Log::Error(std::string(kWho) + "no model for character " + std::to_string(currentPlayerIndex));
  ShowArrow(nextButton, currentPlayerIndex != count - 1, "nextButton");
  ShowArrow(previousButton, currentPlayerIndex > 0, "previousButton");
}

void CharacterSelection::PlayBtn() { Keys::SelectedPlayer.Set(currentPlayerIndex); }

}  // namespace bb
