/*
 * Draws extras on the map and tells what lies in the two cells ahead of the avatar. Static
 * pictures are registered objects that are removed by id. The stage figure is found again by its
 * node name and the guide marker through guideSprite_, and making a new one first removes the old.
 * The checks ahead ask either for a building with a given item id or for a water overlay.
 */
#include "actors/player/Player.h"
#include "foundation/ui/MsgMgr.h"
#include "views/guides/GuideKuang.h"
#include "world/GameMap.h"
#include "world/objects/buildings/Building.h"

namespace kyv {

int GameMap::createStaticObjId() {
    // One counter serves all maps and the first id is 1. It is separate from the prop ids, which
    // is no conflict because the registry looks objects up by kind as well.
    static int staticObjCount = 0;
    return ++staticObjCount;
}

int GameMap::spawnStatic(int col, int row, const std::string& frameName) {
    // It is drawn as if it stood this much further down.
    constexpr int kLift = 5000;
    const int id = createStaticObjId();
    const Ref<MapObject> picture = MapObject::createWithSpriteFrameName(frameName);
    // If no picture could be made, the caller still gets an id, but nothing is registered under
    // it.
    if (picture) {
        const int y = row * kTileSize;
        adopt(*picture, id, col, row);
        picture->setPos({col * kTileSize, y}, false);
        // The further down the map, the smaller the first value and the larger the second. A y of
        // 640 gives 59895 and 5640.
        picture->setZ(static_cast<float>(65535 - y - kLift), y + kLift);
        registerObject(MapObjectKind::Static, id, picture);
        addChild(picture);
    }
    return id;
}

void GameMap::removeStatic(int id) { removeObject(MapObjectKind::Static, id); }

void GameMap::showStageSprite() {
    constexpr std::string_view kName = "spr";
    const Building* stage = getBuildingById(stageBuildingId);
    if (!stage) {
        return;
    }
    objectLayer->removeChildByName(kName);
    Sprite& figure = objectLayer->add<Sprite>(Player::instance->frame());
    figure.setName(kName);
    figure.setCameraMask(cameraMask());
    // Map y grows downwards and the layer's y upwards, so the stage's y is taken off the layer's
    // height.
    figure.setPosition({stage->getPos().x + 576, kObjectLayerHeight - stage->getPos().y + 384});
}

Node* GameMap::createGuideSpr(float col, float row, int frameWidth, int frameHeight, bool arrow) {
    constexpr int kGuideOrder = 65555;
    removeGuideSpr();
    // The row is negated because rows count downwards while a node's y grows upwards: col 3, row 2
    // lies at 3 and -2 tiles.
    Vec2 position = Vec2{col, -row} * kTileSize;
    if (arrow) {
        guideSprite_ = make<Sprite>("guide/jiantou.png");
        guideSprite_->setScale(2);
    } else {
        guideSprite_ = GuideKuang::create({frameWidth, frameHeight});
        position += Vec2{frameWidth / 2, frameHeight - kTileSize / 2};
    }
    // If no marker could be made, the caller gets null.
    if (guideSprite_) {
        guideSprite_->setAnchor({});
        guideSprite_->setPosition(position);
        guideSprite_->setCameraMask(kWorldCameraMask);
        addChild(guideSprite_, kGuideOrder);
    }
    return guideSprite_;
}

void GameMap::removeGuideSpr() {
    if (guideSprite_) {
        // Dropping the reference alone would leave the marker on screen, as its parent still holds
        // it.
        guideSprite_->removeFromParent();
        guideSprite_.reset();
    }
}

void GameMap::spawnFloatingIndicatorText(const std::string& text, Color textColor, Color outlineColor, bool throttled) {
    MsgMgr::getInstance()->showMsg(text, textColor, outlineColor, throttled);
}

// What lies ahead of the avatar

bool GameMap::isBuildingOn(int col, int row, int itemId) const {
    const Building* building = getBuildingById(occupantId(col, row, TileType::Building));
    // A lookup that finds no building counts as no match.
    return building && building->buildingId == itemId;
}

bool GameMap::checkIsNeedSomethingById_face1(TileType type, int itemId) const {
    const Player::FaceCells ahead = Player::instance->getFace1and2Pos();
    // Only buildings can be asked for here; any other tile type gives false.
    return type == TileType::Building && isBuildingOn(ahead.col1, ahead.row1, itemId);
}

bool GameMap::checkIsNeedSomethingById_face2(TileType type, int itemId) const {
    const Player::FaceCells ahead = Player::instance->getFace1and2Pos();
    return type == TileType::Building && isBuildingOn(ahead.col2, ahead.row2, itemId);
}

bool GameMap::checkIsNeedSomethingById_face1(BlockType type) const {
    const Player::FaceCells ahead = Player::instance->getFace1and2Pos();
    return type == BlockType::Water && checkOverlay(ahead.col1, ahead.row1, static_cast<int>(type));
}

bool GameMap::checkIsNeedSomethingById_face2(BlockType type) const {
    const Player::FaceCells ahead = Player::instance->getFace1and2Pos();
    // The face1 version matches BlockType::Water alone, while this one takes whatever isWater
    // accepts. In both, the cell's overlay must be of the very type asked for.
    return isWater(type) && checkOverlay(ahead.col2, ahead.row2, static_cast<int>(type));
}

}  // namespace kyv
