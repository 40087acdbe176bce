#pragma once

namespace engine::ui {
class LoadingBar;
class Text;
}  // namespace engine::ui

namespace kyv {

class CharacterCard;

/// The level that card screens treat as the top: a card at it, above it, or at a level that `characterlevelSplit`
/// does not reach, shows a full bar and no experience.
constexpr int kTopCardLevel = 60;

/// A card's level as "%d级", its experience toward the next level as "%d/%d", and the bar between them. `level` may
/// be null for a screen that shows the level elsewhere. Main thread.
void showCardLevel(const CharacterCard& card, engine::ui::Text* level, engine::ui::Text& exp,
                   engine::ui::LoadingBar& bar);

}  // namespace kyv
