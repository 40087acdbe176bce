/*
 * Writes a card's level and experience into widgets that the calling screen owns.
 */
#include "views/common/CardLevel.h"

#include <fmt/format.h>

#include "engine/ui/Controls.h"
#include "engine/ui/Text.h"
#include "systems/cards/CharacterCard.h"
#include "views/common/Progress.h"

namespace kyv {

void showCardLevel(const CharacterCard& card, ui::Text* level, ui::Text& exp, ui::LoadingBar& bar) {
    if (level) {
        level->setString(fmt::format("{}级", card.level));
    }
    // No value means there is no next level to show: the text is hidden and the bar is full.
    const std::optional<int> need =
        card.level < kTopCardLevel ? expToLeaveLevel(characterlevelSplit, card.level) : std::nullopt;
    exp.setVisible(need.has_value());
    if (!need) {
        bar.setPercent(100);
        return;
    }
    exp.setString(fmt::format("{}/{}", card.exp, *need));
    // Experience can exceed the need: 130 of 100 reads "130/100" while the bar stops at 100.
    bar.setPercent(card.exp > *need ? 100 : percentOf(card.exp, *need));
}

}  // namespace kyv
