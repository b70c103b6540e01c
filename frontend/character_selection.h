#pragma once
/// The character picker of the main menu: one model shown at a time, next and previous arrows
/// that hide themselves at the ends of the list, and the stored choice.
#include <vector>

#include "platform/objects.h"
#include "platform/ui.h"

namespace bb {

/// Shows one character model at a time and stores the one the player picks as "SelectedPlayer"
/// (the jungle arena spawns it). Starts at character 0 on every load of the menu; the scene
/// shows that model and hides the previous arrow to match.
class CharacterSelection : public Component {
 public:
  /// One model per character, in character-number order: the index is the character number.
  std::vector<Ref<GameObject>> players;
  /// The next-character arrow; hidden on the last character.
  Ref<Button> nextButton;
  /// The previous-character arrow; hidden on the first character.
  Ref<Button> previousButton;

  /// Hides the model shown and shows the next one.
  void NextPlayer();
  /// Hides the model shown and shows the previous one.
  void PreviousPlayer();
  /// Shows the model of the current character and each arrow only where it leads somewhere.
  void UpdatePlayerSelection();
  /// Stores the character shown as "SelectedPlayer".
  void PlayBtn();

  /// The character shown.
  int CurrentPlayerIndex() const { return currentPlayerIndex; }

 private:
  /// Moves by `step` (+1 or -1) from the character shown.
  void Move(int step);

  int currentPlayerIndex = 0;
};

}  // namespace bb
