/*
 * Drives the avatar's frame and its state machine. Each update takes in a finished path search,
 * handles the portal or position report for the avatar's cell, repeats held buttons, then steps
 * the current state and draws the result. The states share stateTimer_ and frameIndex, and the
 * steps that take no time argument read frameDelta_. Cut-scenes can take over a frame, and
 * stopAutoActions and leaveWorld bring whatever is under way to an end.
 */
#include "actors/player/Player.h"
#include "actors/cutscenes/MovieShowMgr.h"
#include "actors/player/Reach.h"
#include "foundation/Tables.h"
#include "foundation/Utilities.h"
#include "foundation/events/EventMgr.h"
#include "systems/game/GameHooks.h"
#include "systems/game/HudHooks.h"
#include "systems/game/RequestHooks.h"
#include "systems/items/Backpack.h"
#include "systems/items/Item.h"
#include "systems/prompts/AutoShowViewController.h"
#include "systems/team/SocializeSystem.h"
#include "world/GameMap.h"
#include "world/mines/LightSystemController.h"
#include "world/mines/MineSystemController.h"
#include "world/objects/MapObject.h"
#include "world/objects/buildings/Building.h"

#include <cmath>

namespace kyv {
namespace {

using enum Player::PlayerState;

constexpr float kReportSeconds = 2;
constexpr float kReplySeconds = 0.5f;
/// The one mine layer that is entered through an ordinary portal.
constexpr int kLastMineLayerMapId = 179;
/// The avatar draws just in front of the objects at its own y.
constexpr float kDepthBias = 3.2f;
constexpr float kCompassResponseSeconds = 0.3f;
constexpr float kCompassHideDistance = 900;
constexpr int kFallenFrame = 2;

// A portal without its flag never counts as a door; a flagged one needs a building that leads to
// it and is not busy.
bool isDoorOpen(const GameMap& map, const Portal& portal) {
    return portal.flag && std::ranges::any_of(map.getBuildingList(), [&](const Building* building) {
               return building->inPortalId == portal.id && !building->busy;
           });
}

bool isCharged(ItemType type) { return type == ItemType::Hoe || type == ItemType::WateringCan; }

// At 4 frames per second with 8 frames, 2.5 seconds give 10 % 8 = frame 2. The time must not be
// negative, or the index would be too.
int cycleFrame(float seconds, float framesPerSecond, int count) {
    return static_cast<int>(seconds * framesPerSecond) % count;
}

}  // namespace

Player::Player() = default;

Player::~Player() {
    // The search thread has to end before the members it works with are destroyed.
    joinPathThread();
    // Another Player may have registered itself since, and must then stay registered.
    if (instance == this) {
        instance = nullptr;
    }
}

bool Player::init() {
    setPosition(pos);
    liftSprite_ = &add<Sprite>();
    liftSprite_->setPosition({400, 692});
    liftSprite_->setVisible(false);
    instance = this;
    initCompass();
    removeAllEvent();
    initFishConfig();
    return true;
}

void Player::initCompass() {
    compassSprite = &add<Sprite>("compass");
    compassSprite->setAnchor(kCenter);
    compassSprite->setPosition({600, 700});
    compassSprite->setVisible(false);

    partyIconSprite = &add<Sprite>();
    partyIconSprite->setPosition({400, 650});
    partyIconSprite->setVisible(false);
}

void Player::update(float dt) {
    frameDelta_ = dt;
    serverMoveTimer += dt;
    if (!currentMap) {
        return;
    }
    // Comes before the block lookup, so a search's outcome is taken in even where the avatar's
    // cell has no block.
    applyPathOutcome();
    const MapCell cell = reach::cellAt(pos);
    const MAPBLOCK* block = currentMap->getMapBlock(cell.col, cell.row);
    if (!block) {
        return;
    }
    finishInterruptedAction();
    crossOrReport(*block);
    if (coolDown > 0) {
        coolDown -= dt;
    }
    repeatHeldButtons();
    getFace1and2Pos();
    pushMineUpdate();
    autoShowView();
    objectUpdate();
    setDraw();
    checkAanimalAndNpcCollision();
    face1Handle();
}

void Player::autoShowView() { AutoShowViewController::getInstance()->update(); }

// Standing on a mine portal leads straight to the next layer. On other cells without a portal, the
// position is reported once more than 2 seconds are on the timer, if it has changed and no earlier
// report is pending.
void Player::crossOrReport(const MAPBLOCK& block) {
    GameHooks& game = *GameHooks::instance;
    if (block.tileType == TileType::MinePortal) {
        return MineSystemController::getInstance()->goNextLayerHandler(currentMap->mapId);
    }
    if (block.tileType != TileType::Portal) {
        if (serverMoveTimer > kReportSeconds && !moveReportPending && pos != lastCheckPos) {
            reportPosition();
            moveReportPending = true;
        }
        return;
    }

    const Portal* portal = game.getPortal(block.objectId);
    if (!portal) {
        return;
    }
    const bool intoMine = portal->mapId == kFirstMineLayerMapId;
    // Any one of these opens the way; otherwise the avatar just stands on the portal and nothing
    // is sent.
    if (hasWeather(portal->mapId) || portal->mapId == kLastMineLayerMapId || intoMine ||
        isDoorOpen(*currentMap, *portal)) {
        RequestHooks::instance->sendPlayerPosJumpMap(pos.x, pos.y);
        game.portalTo(portal->id);
    }
    if (intoMine) {
        LightSystemController::getInstance()->updateDrakLayer();
    }
}

void Player::repeatHeldButtons() {
    HudHooks* hud = HudHooks::get();
    // Walks to a target and running actions are left out, so a held button cannot restart them
    // halfway.
    if (!hud || (state != IDLE && state != MOVE && state != FISHING) ||
        MovieShowMgr::getInstance()->getCurShowId() != 0) {
        return;
    }
    if (const Item* held = Backpack::instance->heldItem(); held && contains(repeatUseType, held->type)) {
        // Reading the release flag also clears it, so one release ends this step for a single
        // frame. With other tools the flag is not touched.
        if (isCharged(held->type) && std::exchange(hud->toolButtonReleased, false)) {
            return;
        }
        if (hud->toolButtonHeld && !isCharged(held->type) && held->type != ItemType::Shovel) {
            // Returning here keeps the gather button from acting in the same frame.
            return Backpack::instance->use();
        }
    }
    if (hud->gatherButtonPressed) {
        harvest(1);
    }
}

void Player::objectUpdate() {
    if (startTriggeredMovieShow()) {
        return;
    }
    faceDir = static_cast<int>(getDirectionFromAngle(faceAngle));
    stepState();
    setPosition({pos.x, -pos.y});
    // While lying, the avatar keeps the draw order it had before. Otherwise, at y 250.7 the depth
    // is taken at 253.9, but the order at 253.2, because the order uses whole pixels.
    if (state != LIE_EYE) {
        setZ(MapObject::depthAt(pos.y + kDepthBias));
        setLocalOrder(MapObject::orderAt(std::trunc(pos.y) + kDepthBias));
    }
    if (compassSprite->isVisible()) {
        updateCompass();
    }
    SocializeSystem::instance->checkPartyEndTime();
}

bool Player::startTriggeredMovieShow() {
    MovieShowMgr& shows = *MovieShowMgr::getInstance();
    const auto entered = std::ranges::find_if(movieShowTriggerInfos_, [this](const MovieShowTriggerInfo& area) {
        return area.mapId == currentMap->mapId &&
               Rect{area.minX, area.minY, area.maxX - area.minX, area.maxY - area.minY}.contains(pos);
    });
    // While another show plays, the area stays in the list, so it can still start its own if the
    // avatar is inside later.
    if (shows.getCurShowId() != 0 || entered == movieShowTriggerInfos_.end()) {
        return false;
    }
    // Copied first, because erasing invalidates the iterator. The erased entry cannot trigger
    // again.
    const int docId = entered->docId;
    movieShowTriggerInfos_.erase(entered);
    shows.startDocShow(docId);
    return true;
}

void Player::stepState() {
    switch (state) {
        case IDLE:
        case PATHFINDING:
            // Clearing the timer while idle lets the next timed state count from zero.
            speed_ = stateTimer_ = 0;
            frameIndex = 0;
            break;
        case MOVE: return move();
        case MOVETOTARGET:
        case CLICK_MOVE:
        case MOVETOTARGETANDCALLBACK: return moveToTarget();
        case MOVETOTARGETANDTOOL: return moveToTargetAndTool();
        case TOOL_ACTION_INIT: return beginTimedAction();
        case TOOL_ACTION: return stepTimedAction();
        case FISHING: return fishing(frameDelta_);
        case FISHING_PROGRESS: return updateFinish(frameDelta_);
        case FALL_DOWN:
            frameIndex = cycleFrame(stateTimer_ += frameDelta_, 3.1f, 4);
            // Frame 2 lasts for many updates, so the callback is moved out before it is called and
            // runs only once. From a zeroed timer that is after about 0.65 seconds (2 / 3.1).
            if (frameIndex == kFallenFrame && fallDownCallback_) {
                std::exchange(fallDownCallback_, {})();
            }
            break;
        case WAITINGFORREPLY:
            if ((stateTimer_ += frameDelta_) >= kReplySeconds) {
                clearWaitForReply();
            }
            break;
        case LIE_EYE: frameIndex = cycleFrame(stateTimer_ += frameDelta_, 4, 8); break;
    }
}

void Player::updateFinish(float dt) { frameIndex = cycleFrame(stateTimer_ += dt, 4, 4); }

void Player::updateCompass() {
    const float wanted = reach::turnedTowards(getCompassAngle() * reach::kDegreesPerRadian, compassAngle_);
    // Closes the share dt / (dt + 0.3) of the gap: a 0.1 second frame turns a quarter of the way,
    // 22.5 of 90 degrees. The share stays below 1, so even a long frame cannot overshoot.
    compassAngle_ += (wanted - compassAngle_) * frameDelta_ / (frameDelta_ + kCompassResponseSeconds);
    compassAngle_ = std::fmod(compassAngle_, 360.f);
    compassSprite->setRotation(compassAngle_);
    // Distance means something only on the target's own map. Once hidden, the compass is no longer
    // updated, so it stays hidden until other code shows it.
    if (moveTargetMapId == currentMap->mapId && pos.distanceTo(moveTargetPos) < kCompassHideDistance) {
        compassSprite->setVisible(false);
    }
}

// The search is joined first, so no late outcome can start a walk after the reset. The callback
// and item are dropped only after finishInterruptedAction, which runs with the state already IDLE.
void Player::stopAutoActions() {
    joinPathThread();
    compassSprite->setVisible(false);
    state = IDLE;
    finishInterruptedAction();
    exactArrival_ = false;
    actionCallback_ = {};
    actionItem_.reset();
    removeActionIcon();
}

void Player::leaveWorld() {
    clearFollowAnimal();
    clearFollowPet();
    // Cleared before stopAutoActions, so that its finishInterruptedAction finds no map with a hit
    // still to come.
    announcedMap_ = nullptr;
    stopAutoActions();
    placingItem_.reset();
    moveReportPending = waitingForReply = slowMove_ = false;
}

void Player::addEvent(const std::string& group, EventName name, std::function<void(const Event&)> listener) {
    eventListeners_[group].push_back(EventMgr::getInstance()->bindEvent(name, std::move(listener), this));
}

void Player::setPlayerFaceTo(int face) {
    // Any other facing is ignored and leaves both directions as they were.
    if (face >= 0 && face <= 3) {
        faceDir = face;
        moveDir = reach::ahead(Vec2{}, face, 1);
    }
}

void Player::onFinishMovieShow() {
    slowMove_ = false;
    state = IDLE;
}

// The callback reports the cut-scene's step as finished at the fallen frame, not at the end of the
// animation. The state stays FALL_DOWN until something else changes it, as onFinishMovieShow does.
void Player::fallDownMovieShow() {
    state = FALL_DOWN;
    fallDownCallback_ = [this] { fallDownMovieShowCallBack(); };
}

void Player::fallDownMovieShowCallBack() { MovieShowMgr::getInstance()->finishOneStep(); }

}  // namespace kyv
