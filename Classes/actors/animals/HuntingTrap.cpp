/*
 * Turns a list of timed catches into what the player sees at a trap. settrapRestult stores the
 * list and sets the end time, update derives the time left from it, and showSpr draws either the
 * countdown or the number caught. A catch counts as caught once its time is past; until then it
 * can be spawned as a wild animal and scared off again. The list is sorted latest first, and both
 * the end time and the kind of a run-in animal rely on that order.
 */
#include "actors/animals/HuntingTrap.h"

#include <algorithm>

#include "actors/animals/WildAnimal.h"
#include "actors/player/Player.h"
#include "actors/weather/WeatherController.h"
#include "engine/ui/Controls.h"
#include "foundation/Utilities.h"
#include "foundation/labels/PLabel.h"
#include "net/WSManager.h"
#include "systems/game/GameHooks.h"
#include "systems/items/Backpack.h"
#include "systems/items/Item.h"
#include "world/GameMap.h"

namespace kyv {
namespace {

constexpr int kRainThatHidesTraps = 1;
constexpr std::int64_t kMinute = 60'000;
constexpr std::int64_t kHour = 60 * kMinute;
/// How far beyond the trap an animal that runs into it starts.
constexpr float kRunInDistance = 640;

}  // namespace

// Since endTime starts at the present moment, a new trap has no time left and shows the bubble
// with a count of 0 until results arrive. The bar's frame, the bar and the label are children of
// frameSprite, so their positions are relative to it.
HuntingTrap::HuntingTrap()
    : endTime(currentTimeMillis()),
      frameSprite(make<Sprite>("common/harvestFrame.png")),
      loadFrame(make<Sprite>("common/harvestLoadFrame.png")),
      label(PLabel::create("", 22)),
      progressBar(make<ui::LoadingBar>("common/harvestLoading.png")) {
    frameSprite->setScale(0.7f);
    frameSprite->setPosition({128, 192});
    const Size frame = frameSprite->size();
    loadFrame->setPosition({frame.width / 2, frame.height / 2});
    loadFrame->setScale(0.8f);
    loadFrame->setAnchor({0.5f, 0.5f});
    progressBar->setAnchor({0.5f, 0.5f});
    progressBar->setPosition(loadFrame->position());
    progressBar->setScale(0.8f);
    label->setPosition({frame.width / 2, frame.height / 2 + 3});
    label->setAnchor({0.5f, 0.5f});
    label->setTextColor(kBlack);
    for (Node* child : std::array<Node*, 3>{loadFrame, progressBar, label}) {
        child->setVisible(false);
        frameSprite->addChild(child);
    }
    frameSprite->setVisible(false);
    addChild(frameSprite);
    scheduleUpdate(Stepping::Always);
}

// Defined here because the header only forward-declares Item, and destroying the bait's unique_ptr
// needs the complete type.
HuntingTrap::~HuntingTrap() = default;

void HuntingTrap::update(float) {
    const std::int64_t now = currentTimeMillis();
    remaining = now < endTime ? endTime - now : 0;
    if (WeatherController::getInstance()->getWeatherType() == kRainThatHidesTraps) {
        for (Node* part : std::array<Node*, 4>{frameSprite, loadFrame, label, progressBar}) {
            part->setVisible(false);
        }
        // showSpr would make the parts visible again, so rain leaves before it. The time left was
        // already refreshed above and does not stop for rain.
        return;
    }
    showSpr(remaining != 0);
}

void HuntingTrap::showSpr(bool counting) {
    if (!counting) {
        const std::int64_t now = currentTimeMillis();
        frameSprite->setFrame("qipao_xianjing_1");
        frameSprite->setVisible(true);
        frameSprite->setPosition({156, 192});
        // The label stands on the bubble, which is not the size of the countdown's frame.
        const Size frame = frameSprite->size();
        // Strictly earlier than now: a catch due at this very millisecond still counts as coming,
        // as it does in checkAllWildAnimalTime.
        const auto caught = std::ranges::count_if(catches, [now](const wildanimal& c) { return c.time < now; });
        label->setString(fmt::format("×{}", caught));
        label->setFontSize(30);
        label->setPosition({frame.width / 2 + 20, frame.height / 2 + 15});
        label->setVisible(true);
        progressBar->setVisible(false);
        loadFrame->setVisible(false);
        return;
    }
    // Without bait the countdown is not drawn, and the parts keep whatever state the last call
    // gave them.
    if (!bait) {
        return;
    }
    frameSprite->setFrame("common/harvestFrame.png");
    frameSprite->setVisible(true);
    const Size frame = frameSprite->size();
    label->setFontSize(22);
    label->setPosition({frame.width / 2, frame.height / 2 + 3});
    // Guards the division below; until a total is known, only the frame is switched.
    if (totalDuration == 0) {
        return;
    }
    // Multiplying before dividing keeps the integer result from dropping to 0. With a total of
    // 200,000 ms and 50,000 left, it is 150,000 * 100 / 200,000 = 75 percent.
    progressBar->setPercent(static_cast<float>((totalDuration - remaining) * 100 / totalDuration));
    progressBar->setVisible(true);
    loadFrame->setVisible(true);
    // A wait of an hour or more shows only what lies below the whole hours.
    const std::int64_t belowHours = remaining % kHour;
    const std::int64_t minutes = belowHours / kMinute;
    // For 3,725,000 ms left, the part below the hour is 125,000 ms, which gives 2 minutes and
    // 5,000 / 1000 = 5 seconds.
    label->setString(fmt::format("{}分{}秒", minutes, (belowHours - minutes * kMinute) / 1000));
    label->setVisible(true);
}

bool HuntingTrap::tryRetrieve() const { return !Backpack::instance->isFull(); }

void HuntingTrap::retrieve() { WSManager::instance->finishHungtingTrap(objectId, this); }

void HuntingTrap::setBait(std::unique_ptr<Item> item) { bait = std::move(item); }

// The ids belong to animals spawned for these catches, so both lists are emptied together. The end
// time is untouched, and a running countdown goes on.
void HuntingTrap::clearResult() {
    catches.clear();
    spawnedAnimalIds.clear();
}

void HuntingTrap::settrapRestult(std::vector<wildanimal> list) {
    catches = std::move(list);
    if (catches.empty()) {
        return;
    }
    std::ranges::sort(catches, [](const wildanimal& a, const wildanimal& b) {
        return static_cast<std::uint64_t>(a.time) > static_cast<std::uint64_t>(b.time);
    });
    endTime = catches.front().time;
    // The bar's full length is the wait from the arrival of the list, not from the setting of the
    // trap. A list whose catches are all past keeps the old total, which is not needed then
    // because nothing is left to count down.
    if (const std::int64_t now = currentTimeMillis(); endTime > now) {
        totalDuration = endTime - now;
    }
}

std::int64_t HuntingTrap::getAnimalTime(int index) const {
    return index >= 0 && index < std::ssize(catches) ? catches[index].time : 0;
}

bool HuntingTrap::checkWildAnimalTime(int index) const {
    return index < 0 || index >= std::ssize(catches) || catches[index].time < currentTimeMillis();
}

bool HuntingTrap::checkAllWildAnimalTime() const {
    const std::int64_t now = currentTimeMillis();
    return std::ranges::any_of(catches, [now](const wildanimal& c) { return c.time >= now; });
}

bool HuntingTrap::isExistWildAnimal() const {
    const std::int64_t now = currentTimeMillis();
    return std::ranges::any_of(catches, [now](const wildanimal& c) { return c.time < now; });
}

// Gives each catch still to come a new id and puts it one column and one row on from the trap. The
// ids are kept so that runoffWildAniaml can remove the same animals; a second call would spawn a
// second set.
void HuntingTrap::spawnWildAnimal() {
    GameMap* map = parentMap.get();
    if (!map) {
        return;
    }
    const std::int64_t now = currentTimeMillis();
    for (const wildanimal& caught : catches) {
        if (caught.time >= now) {
            const int id = GameHooks::instance->getNewWildAnimalId();
            spawnedAnimalIds.push_back(id);
            map->addWildAnimal(id, caught.animalId, mapCol + 1, mapRow + 1);
        }
    }
}

void HuntingTrap::runoffWildAniaml() {
    GameMap* map = parentMap.get();
    if (!map || !checkAllWildAnimalTime()) {
        return;
    }
    for (const int id : spawnedAnimalIds) {
        map->removeWildAnimal(id);
    }
    const auto coming =
        std::ranges::find_if(catches, [now = currentTimeMillis()](const wildanimal& c) { return c.time >= now; });
    // Start and target are both the trap's place; with the last argument true, moveToPos picks the
    // real target some cells away from the avatar.
    addUnrealAnimal(1, coming->animalId, getPos(), getPos(), true);
}

// The start is measured from the trap, not from the avatar. With the trap at x = 1000 and the
// avatar facing right, the animal starts at x = 1640 and runs left to the trap.
void HuntingTrap::spawnUnrealWildAnimal(int id) {
    Vec2 start = getPos();
    if (const Player* player = Player::instance) {
        switch (static_cast<Direction>(player->faceDir)) {
            case Direction::Right: start.x += kRunInDistance; break;
            case Direction::Left: start.x -= kRunInDistance; break;
            // Facing up or down, it comes from above.
            default: start.y -= kRunInDistance; break;
        }
    }
    const WildAnimal* twin = parentMap ? parentMap->getWildAnimal(id) : nullptr;
    // The id is passed on so that the runner can reveal the wild animal of the same id when it
    // arrives. Without such an animal the kind comes from the latest catch, or is 0 when there are
    // no catches.
    addUnrealAnimal(id, twin ? twin->animalId : catches.empty() ? 0 : catches.front().animalId, start, getPos(), false);
}

void HuntingTrap::addUnrealAnimal(int id, int kind, Vec2 start, Vec2 target, bool away) {
    GameMap* map = parentMap.get();
    const Ref<UnrealWildAnimal> animal = UnrealWildAnimal::create();
    if (!map || !animal) {
        return;
    }
    animal->setId(id);
    animal->setAnimalId(kind);
    animal->setPos(start, true);
    map->addChild(animal);
    animal->setParentMap(map);
    animal->setCameraMask(map->cameraMask());
    GameHooks::instance->addUpdate(animal);
    // The order matters: setDirection compares the position set above with the avatar's, and
    // moveToPos then reads the resulting direction when it has to choose a cell.
    animal->setDirection(away);
    animal->moveToPos(target.x, target.y, away);
}

}  // namespace kyv
