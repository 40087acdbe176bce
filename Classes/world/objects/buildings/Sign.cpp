/*
 * Puts a text label on a building: setBuildingId creates it with the item's settings, setPos and
 * setZ keep it with the board, and setContent fills it.
 */
#include "world/objects/buildings/Sign.h"

#include "engine/core/Utf8.h"
#include "foundation/labels/PLabel.h"
#include "systems/game/RequestHooks.h"

namespace kyv {

Sign::Sign() = default;

Sign::~Sign() = default;

void Sign::setBuildingId(int itemId) {
    Building::setBuildingId(itemId);
    signMaxChars = itemValue(1);
    signLabelOffset = {itemValue(2), itemValue(3)};
    signVertical = itemValue(4) == 1;

    signLabel = PLabel::create(signVertical ? "招\n牌" : "招牌", 72);
    signLabel->setTextColor(kWhite);
    signLabel->enableOutline(kBlack, 4);
    signLabel->setAnchor(kCenter);
    signLabel->setCameraMask(kWorldCameraMask);
    extraPart_ = signLabel;
}

void Sign::setPos(Vec2 position, bool updateZ) {
    if (signLabel) {
        // Map y grows downwards and scene y upwards, so the position's y is subtracted.
        signLabel->setPosition({position.x + signLabelOffset.x, signLabelOffset.y - position.y});
    }
    Building::setPos(position, updateZ);
}

void Sign::setZ(float depth, int order) {
    Building::setZ(depth, order);
    if (signLabel) {
        // Sorted as if it stood 10 further down the map than the board.
        signLabel->setZ(depthAt(mapPos.y + 10));
        signLabel->setLocalOrder(orderAt(mapPos.y + 10));
    }
}

void Sign::setContent(const std::string& text) {
    std::u32string shown;
    // A negative limit counts as 0. In a vertical sign each character gets its own line: "ab"
    // becomes a, newline, b, newline.
    for (const char32_t character : utf8::decode(utf8::firstCharacters(text, std::max(signMaxChars, 0)))) {
        shown += character;
        if (signVertical) {
            shown += U'\n';
        }
    }
    if (signLabel) {
        signLabel->setString(utf8::encode(shown));
        signLabel->layOutGlyphsAhead();
    }
}

void Sign::sendContent(const std::string& text) { RequestHooks::instance->setSignBoard(objectId, mapId(), text); }

}  // namespace kyv
