/*
 * Holds the card ids for the stage and announces each new list with an event. Ids become cards
 * only when the list is asked for, and those that CharacterSystem does not find are left out.
 */
#include "systems/cards/StageController.h"

#include "foundation/events/EventMgr.h"
#include "systems/cards/CharacterSystem.h"

namespace kyv {

StageController* StageController::getInstance() {
    static StageController controller;
    return &controller;
}

void StageController::setStageCardList(std::vector<int> cardIds) {
    cardIds_ = std::move(cardIds);
    postEvent(GameCustomEvent::UPDATE_STAGE_DATA);
}

std::vector<CharacterCard*> StageController::getStageCardList() const {
    std::vector<CharacterCard*> cards;
    for (const int id : cardIds_) {
        if (CharacterCard* card = CharacterSystem::instance->getById(id)) {
            cards.push_back(card);
        }
    }
    return cards;
}

}  // namespace kyv
