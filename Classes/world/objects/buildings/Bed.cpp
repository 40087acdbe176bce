/*
 * Assigns character cards to berths and gives them stamina when they wake. `sleep` marks both the
 * card and the berth as taken, and `wake` undoes both, whether the card slept its fill or was
 * woken early.
 */
#include "world/objects/buildings/Bed.h"

#include "foundation/events/EventMgr.h"
#include "systems/cards/CharacterCard.h"
#include "systems/cards/CharacterSystem.h"
#include "systems/game/RequestHooks.h"

namespace kyv {

void Bed::setBuildingId(int itemId) {
    // The base call stores the id that `itemValue` needs. The list of berths is not resized here,
    // so `sleep` checks its size as well as `berthCount`.
    Building::setBuildingId(itemId);
    recoverInterval = itemValue(1);
    recoverAmount = itemValue(2);
    berthCount = itemValue(3);
}

int Bed::getCardAmount() const {
    return static_cast<int>(std::count_if(berths.begin(), berths.end(), [](int cardId) { return cardId != 0; }));
}

void Bed::sleep(int cardId) {
    CharacterCard* card = CharacterSystem::instance->getById(cardId);
    // With berths 7, 0, 0 this gives 1. When none is free it gives the size of the list, which the
    // check below refuses.
    const auto berth = static_cast<int>(std::find(berths.begin(), berths.end(), 0) - berths.begin());
    if (!card || berth >= berthCount || berth >= std::ssize(berths)) {
        return;
    }
    card->taskId = objectId;
    card->taskKind = CardTaskKind::Sleeping;
    berths[berth] = cardId;
    RequestHooks::instance->sleep(mapId(), objectId, cardId, berth);
    postEvent(GameCustomEvent::UPDATE_DUIWU_LIST_VIEW);
}

void Bed::wakeUp(int cardId) { wake(cardId, std::nullopt); }

void Bed::wakeUpInProgress(int cardId, std::int64_t elapsed) { wake(cardId, elapsed); }

void Bed::wake(int cardId, std::optional<std::int64_t> elapsed) {
    for (int& berth : berths) {
        // Free berths hold 0, so without the first test a call with card id 0 would match them.
        if (berth == 0 || berth != cardId) {
            continue;
        }
        if (CharacterCard* card = CharacterSystem::instance->getById(cardId)) {
            card->clearTask();
            if (!elapsed) {
                card->sp = card->effectiveSpMax;
            } else if (recoverInterval > 0) {
                // Only whole intervals count: 150000 ms at an interval of 60000 and an amount of 5
                // gives 2 * 5 = 10. The check above prevents a division by zero.
                card->sp += static_cast<int>(recoverAmount * (*elapsed / recoverInterval));
            }
        }
        // The berth is freed even when the card can no longer be found.
        berth = 0;
        RequestHooks::instance->wakeUp(mapId(), objectId, cardId);
        postEvent(GameCustomEvent::UPDATE_DUIWU_LIST_VIEW);
        if (elapsed) {
            postEvent(GameCustomEvent::UPDATE_CARD_SLEEP_VIEW);
        }
    }
}

}  // namespace kyv
