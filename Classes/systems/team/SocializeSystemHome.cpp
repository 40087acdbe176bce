// What the team draws on the map of its home.
#include "actors/npc/Npc.h"
#include "actors/player/Player.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Action.h"
#include "foundation/Tiles.h"
#include "foundation/ui/UIViewMgr.h"
#include "systems/game/GameHooks.h"
#include "systems/game/RequestHooks.h"
#include "systems/team/SocializeSystem.h"
#include "world/GameMap.h"
#include "world/objects/buildings/Building.h"

namespace kyv {
namespace {

constexpr Vec2 kFoot{0.5f, 0};
constexpr float kArrowBelowMark = 20;
/// A frame and a portrait for each seat.
constexpr int kPortraitTags = 2 * SocializeSystem::kSeats;

// May be null. The functions below either test it or work through `teamHomeBuildings`, whose list
// is then empty.
GameMap* teamHome() { return GameHooks::instance->getMapById(kTeamHomeMapId); }

std::vector<Building*> teamHomeBuildings() {
    return teamHome() ? teamHome()->getBuildingList() : std::vector<Building*>();
}

bool isInTeamHome() { return teamHome() && GameHooks::instance->currentMap.get() == teamHome(); }

// Needs the team home to exist, which holds for any building taken from `teamHomeBuildings`. The
// offset counts from the building's position, and with the default anchor it is where the middle
// of the picture's lower edge goes.
Ref<Sprite> addOver(Building& building, std::string_view picture, Vec2 offset, Vec2 anchor = kFoot) {
    Ref<Sprite> sprite = make<Sprite>(picture);
    sprite->setCameraMask(building.cameraMask());
    sprite->setZ(building.z() + 1);
    sprite->setAnchor(anchor);
    sprite->setPosition(building.position() + offset);
    teamHome()->addChild(sprite, building.localOrder() - 1);
    return sprite;
}

void ensureMark(Building& building, std::string_view picture, Vec2 offset) {
    // The arrow is stored last, so its presence tells that both pictures are there. Repeated
    // refreshes thus neither stack sprites nor restart the animation.
    if (building.getPartyBuildingJiantou()) {
        return;
    }
    building.setPartyBuildingMark(addOver(building, picture, offset));
    const Ref<Sprite> arrow =
        addOver(building, "ui/socializeSystem/jiantoupiao.png", offset - Vec2{0, kArrowBelowMark});
    // Two seconds down by 12 and two seconds up by 12 add up to nothing, so the arrow does not
    // drift however long it runs.
    arrow->runAction(act::forever(
        act::sequence({act::moveBy(2, {0, -12}, Ease::CubicInOut), act::moveBy(2, {0, 12}, Ease::CubicInOut)})));
    building.setPartyBuildingJiantou(arrow);
}

}  // namespace

void SocializeSystem::refreshMemberPos() {
    // Comes before the test below, so the marks are brought up to date even while the player is on
    // another map.
    onPartyMapFresh();
    if (!isInTeamHome()) {
        return;
    }
    if (!GameHooks::instance->fadeInProgress) {
        UIViewMgr::getInstance()->transitionFade();
    }
    // Iterates over a copy of the table, because `removeOtherPlayer` may take figures out of the
    // original while the loop runs.
    for (const auto& [id, figure] : GameMap::ObjectTable(teamHome()->objectsOf(MapObjectKind::Npc))) {
        // Another player's figure has the user id plus the base as its object id; subtracting the
        // base gives the user id back. Lower ids are left standing.
        if (id > kOtherPlayerIdBase) {
            GameHooks::instance->removeOtherPlayer(id - kOtherPlayerIdBase);
        }
    }
    // Asked once the old figures are gone, so the reply does not meet figures of members who have
    // left.
    RequestHooks::instance->getOtherMemberPos();
}

bool SocializeSystem::isOwnSeat(int seat) const {
    // Without a team the player has the first house. With one, the seat list decides, and it may
    // be shorter than four: a seat beyond its end is not the player's.
    if (memberIds.empty()) {
        return seat == 0;
    }
    return seat < std::ssize(seatOwners) && seatOwners[seat] == GameHooks::instance->userId;
}

void SocializeSystem::onPartyMapFresh() {
    for (Building* building : teamHomeBuildings()) {
        // House 36375 is seat 0 and 36378 is seat 3; 36379 gives 4 and is no seat, and lower ids
        // give a negative number.
        const int seat = building->buildingId - kFirstSeatHouseId;
        if (seat >= 0 && seat < kSeats) {
            ensureMark(*building, "ui/socializeSystem/baifanghaoyou.png", {128, 337});
            // Set on each refresh, because the marks outlive a change of seats. The player's own
            // house shows neither mark nor arrow.
            building->getPartyBuildingMark()->setVisible(!isOwnSeat(seat));
            building->getPartyBuildingJiantou()->setVisible(!isOwnSeat(seat));
        } else if (building->buildingId == kCheckInBuildingId) {
            ensureMark(*building, "ui/socializeSystem/ruzhudnegji.png", {192, 292});
        }
    }
}

void SocializeSystem::refreshMapByMember() {
    for (Building* building : teamHomeBuildings()) {
        if (building->buildingId != kCheckInBuildingId) {
            continue;
        }
        // Tags 0 to 7 cover the rings and portraits of up to four members.
        for (int tag = 0; tag < kPortraitTags; ++tag) {
            teamHome()->removeChildByTag(tag);
        }
        // The list is emptied as it is taken over, ready for the new sprites. Its weak references
        // read as null for sprites that are already destroyed, for instance by the tag pass above.
        for (const Weak<Node>& drawn : std::exchange(memberPortraits_, {})) {
            if (Node* node = drawn.get()) {
                node->removeFromParent();
            }
        }
        const int count = static_cast<int>(members.size());
        memberPortraits_.reserve(2 * members.size());
        for (int i = 0; i < count; ++i) {
            // Spreads the members evenly over a width of 128, from right to left and centred on
            // 192. One member stands at 192; three stand at 224, 192 and 160.
            const float x = 256 - 128.0f / static_cast<float>(count + 1) * static_cast<float>(i + 1);
            const Ref<Sprite> ring = addOver(*building, "ui/socializeSystem/touxiangk.png", {x, 342});
            ring->setTag(i);
            memberPortraits_.emplace_back(ring);
            const std::string picture = fmt::format("card_avatar_{}", members[i].avatar);
            // A member record from the server may name an avatar that the package does not have.
            if (!frames::find(picture)) {
                log::warning("the team home shows no portrait of member {}, whose avatar is {}", members[i].userId,
                             members[i].avatar);
                continue;
            }
            const Ref<Sprite> portrait = addOver(*building, picture, {x, 368}, {0.5f, 0.5f});
            portrait->setScale(0.25f);
            // Rings take the tags 0 to count - 1 and portraits follow from count, so the two never
            // share a tag. Four members use 0 to 7; with five, tags 8 and 9 are reached through
            // the weak list alone.
            portrait->setTag(count + i);
            memberPortraits_.emplace_back(portrait);
        }
    }
}

void SocializeSystem::freshAllMemberPartyIcon() {
    if (!teamHome()) {
        return;
    }
    // The player's own icon is touched just while the player stands in the team home; the other
    // figures are updated wherever the player is.
    if (isInTeamHome()) {
        Player::instance->setPartyIconsetVisible(partying && willJoinParty(GameHooks::instance->userId));
    }
    for (const auto& [id, object] : teamHome()->objectsOf(MapObjectKind::Npc)) {
        if (auto* figure = dynamic_cast<Npc*>(object.get())) {
            // Figures of other players are turned back into user ids, since the refusals are
            // listed by user id. Other figures are looked up by their plain id.
            const int userId = id > kOtherPlayerIdBase ? id - kOtherPlayerIdBase : id;
            figure->setPartyIconVisible(partying && willJoinParty(userId));
        }
    }
}

}  // namespace kyv
