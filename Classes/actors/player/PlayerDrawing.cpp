// The avatar's figure, what it holds over its head, and the placement indicator.

#include <cmath>

#include "actors/cutscenes/MovieShowMgr.h"
#include "actors/player/Player.h"
#include "actors/player/Reach.h"
#include "engine/scene/Action.h"
#include "foundation/Tables.h"
#include "foundation/Utilities.h"
#include "systems/items/Backpack.h"
#include "systems/items/Item.h"
#include "world/GameMap.h"
#include "world/objects/AutoMover.h"
#include "world/placement/BuildIndicator.h"

namespace kyv {
namespace {

using enum Player::PlayerState;

// A letter's position is the facing index that faceDir holds, so 2 is "d". The order must agree
// with the values of Direction, or every figure looks the wrong way.
constexpr std::string_view kFacingLetters = "urdl";
constexpr float kWalkFramesPerSecond = 12;

/// These actions never play, so no figure has frames for them.
constexpr std::array kUnplayedActions{ActionAnimation::Seed, ActionAnimation::CageThrow,
                                      ActionAnimation::PlaceHuntingTrap};

/// Fills `row` with the frames `stem`1, `stem`2 and so on.
void loadRow(std::span<Ref<SpriteFrame>> row, const std::string& stem) {
    // Frame names count from 1 and the row from 0. The length of the row decides how many names
    // are looked up.
    for (std::size_t i = 0; i < row.size(); ++i) {
        row[i] = frames::find(fmt::format("{}{}", stem, i + 1));
    }
}

// Indoors the list counts only in the player's own house; inside other buildings no type shows the
// indicator.
bool showsIndicator(const GameMap& map, ItemType type) {
    return map.isOutdoor() ? contains(outDoorIndicatorShowList, type)
                           : map.isInSelfHouse() && contains(inDoorIndicatorShowList, type);
}

// An item is lifted either because its indicator shows or because a lift list names it. Being
// locked blocks only the second way, and liftUnshowList blocks only the first.
bool isLifted(const Item& item, bool indicated) {
    return (indicated && !contains(liftUnshowList, item.type)) ||
           (!item.locked && (contains(liftShowList, item.type) || contains(etcLiftShowList, item.itemId)));
}

}  // namespace

void Player::setSpriteSet(const std::string& name) {
    for (std::size_t facing = 0; facing < kFacingLetters.size(); ++facing) {
        const auto stem = [&](std::string_view pose) {
            // With the name "a", facing 1 gives "a_r" for the empty pose and "a_walk_r" for
            // "walk". The bare stem is the idle frame, and "a_r1" onwards are the run frames.
            return fmt::format("{}_{}{}{}", name, pose, pose.empty() ? "" : "_", kFacingLetters[facing]);
        };
        idleFrames_[facing] = frames::find(stem(""));
        liftIdleFrames_[facing] = frames::find(stem("lift"));
        loadRow(runFrames_[facing], stem(""));
        loadRow(liftRunFrames_[facing], stem("lift"));
        loadRow(walkFrames_[facing], stem("walk"));
        // The action's number indexes both animationName and actionFrameTable_, so the names must
        // stand in the order of ActionAnimation.
        for (std::size_t action = 0; action < animationName.size(); ++action) {
            if (!contains(kUnplayedActions, static_cast<ActionAnimation>(action))) {
                loadRow(actionFrameTable_[action][facing], stem(animationName[action]));
            }
        }
    }
    loadRow(lieFrames_, name + "_lie_");
    loadRow(lieEyeFrames_, name + "_lie_eye_");
}

void Player::setDraw() {
    // While a movie show runs, the avatar counts as empty-handed, which clears the indicator and
    // hides the lifted item as well.
    const Item* held = MovieShowMgr::getInstance()->getCurShowId() == 0 ? Backpack::instance->heldItem() : nullptr;
    const bool indicated = drawIndicator(held);
    // The comparison relies on the order of PlayerState: states declared after MOVETOTARGETANDTOOL
    // hide the item.
    const bool lifted = held && state <= MOVETOTARGETANDTOOL && isLifted(*held, indicated);
    liftSprite_->setVisible(lifted);
    // The exchange runs only while something is lifted, so hiding an item and lifting the same one
    // again keeps its frame.
    if (lifted && std::exchange(liftedItemId_, held->itemId) != held->itemId) {
        liftSprite_->setFrame(held->frameName);
    }
    // A zero vector has no angle, so a standing avatar keeps its last one.
    if (moveDir != Vec2{}) {
        faceAngle = std::atan2(moveDir.y, moveDir.x);
    }

    switch (state) {
        case IDLE:
        case PATHFINDING: setFrame((lifted ? liftIdleFrames_ : idleFrames_)[faceDir]); break;
        case TOOL_ACTION_INIT:
        case TOOL_ACTION:
        case FISHING:
        case FISHING_PROGRESS:
            // Walking can leave the counter as high as 7, while this pose uses frames 0 to 3.
            frameIndex = frameIndex > 3 ? 0 : frameIndex;
            setFrame(actionFrameTable_[static_cast<std::size_t>(actionAnimation_)][faceDir][frameIndex]);
            break;
        case FALL_DOWN:
            frameIndex = frameIndex > 3 ? 0 : frameIndex;
            setFrame(lieFrames_[frameIndex]);
            break;
        case WAITINGFORREPLY: break;
        case LIE_EYE: return setFrame(lieEyeFrames_[frameIndex]);
        default:
            faceDir = static_cast<int>(getDirectionFromAngle(faceAngle));
            // Time is weighted by the length of moveDir, so a slower walk steps more slowly. At
            // length 1, 0.75 seconds give 9, which wraps to frame 1.
            stateTimer_ += frameDelta_ * moveDir.length();
            frameIndex = static_cast<int>(stateTimer_ * kWalkFramesPerSecond) % 8;
            setFrame((lifted ? liftRunFrames_ : slowMove_ ? walkFrames_ : runFrames_)[faceDir][frameIndex]);
            return drawFollowers(true);
    }
    drawFollowers(false);
}

// The result tells setDraw whether the indicator shows, which isLifted needs, so this has to run
// first.
bool Player::drawIndicator(const Item* item) {
    BuildIndicator* indicator = currentMap->buildIndicator;
    if (!indicator) {
        return false;
    }
    if (!item || !showsIndicator(*currentMap, item->type)) {
        indicator->clear();
        indicator->placeable = false;
        return false;
    }
    // During the action the cell stays on the chosen target. Otherwise a building is measured by
    // distance from the exact position, and other items go by the avatar's own cell.
    const MapCell cell = state == TOOL_ACTION ? target()
                         : item->isBuilding() ? reach::cellAt(reach::ahead(pos, faceDir, reach::kPlacingDistance))
                                              : reach::ahead(reach::cellAt(pos), faceDir);
    indicator->drawIndicator(item->itemId, cell.col, cell.row, faceDir);
    return true;
}

void Player::drawFollowers(bool walking) {
    int place = 0;
    for (AutoMover* follower : followers()) {
        if (!walking) {
            follower->setStopFrame();
            continue;
        }
        // Places count from 1 in the order of followers(), as in leadFollowers, so each follower
        // is drawn for the trail entry it stands on.
        const int index = trailIndex(++place);
        const Vec2 from = moveBuffer_[index];
        // The entry before is the newer one, towards which the follower walks. Adding the size
        // first keeps index 0 from going negative.
        const Vec2 to = moveBuffer_[(index + kMoveBufferSize - 1) % kMoveBufferSize];
        // Two equal entries give no heading. Halving turns the avatar's eight steps into frames 0
        // to 3.
        follower->setMovingFrame(to == from ? std::nullopt : std::optional(getDirectionFromVecDiff(to, from)),
                                 frameIndex / 2);
    }
}

void Player::setPartyIconsetVisible(bool on) {
    // The sheet is loaded the first time the icon is shown, and before the frame is looked up in
    // it by name.
    if (on && !partyIconSprite->frame()) {
        frames::loadSheet("res/plist/socialize.plist");
        partyIconSprite->setFrame("ui/socializeSystem/tangbing.png");
        partyIconSprite->setAnchor({0.5f, 0});
    }
    partyIconSprite->setVisible(on);
}

void Player::playerHitColor() {
    runAction(act::sequence({act::delay(0.4f), act::tintTo(0, {255, 0, 0}), act::tintTo(1, kWhite)}));
}

}  // namespace kyv
