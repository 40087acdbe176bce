/*
 * Shows a hen's waiting produce as an egg and a counted badge at its nest. `update` notices a
 * changed count and has the badge redrawn, while harvesting or destroying the hen takes it down.
 * `badgeCount_` ties these together: it is above 0 exactly while both pictures exist.
 */
#include "world/objects/animals/Poultry.h"

#include "engine/ui/Image.h"
#include "foundation/Tables.h"
#include "foundation/labels/PLabel.h"
#include "systems/game/GameHooks.h"
#include "world/GameMap.h"
#include "world/objects/animals/PoultryHouse.h"

namespace kyv {

void Poultry::update(float dt) {
    Animal::update(dt);
    if (isAttached() && productCount >= 1 && productCount != badgeCount_) {
        // Drawing adds and removes map objects, so it is put off rather than done during the
        // update. `showBadge` checks the count again when it runs.
        afterPass([this] { showBadge(); });
    }
}

void Poultry::harvest() {
    Animal::harvest();
    takeBadgeDown();
}

void Poultry::destroy() {
    // The pictures are children of the map, not of the hen, so they have to be removed separately.
    takeBadgeDown();
    Animal::destroy();
}

void Poultry::showBadge() {
    const auto* house = dynamic_cast<PoultryHouse*>(valueOr(GameHooks::instance->interiorMapBuildings, mapId()).get());
    const std::optional<Vec2> nest = house ? house->nestCell(placeIndex) : std::nullopt;
    // Returning here leaves `badgeCount_` as it was, so a later update tries again.
    if (!nest || !product || productCount < 1) {
        return;
    }
    takeBadgeDown();
    badgeCount_ = productCount;

    egg_ = make<MapObject>();
    egg_->setFrame(frames::get("egghatch"));
    // The egg sits one cell below the nest's origin: cell (3, 4) gives 3 tiles across and 5 down.
    egg_->setPos((*nest + Vec2{0, 1}) * kTileSize, true);

    badge_ = make<MapObject>();
    badge_->setFrame(frames::get("common/eggFrame.png"));
    badge_->setPos(egg_->getPos() + Vec2{60, -150}, false);
    badge_->setZ(z() - 1, localOrder() + 1);

    auto& icon = badge_->add<ui::Image>(fmt::format("item_{}", product->productId));
    icon.setAnchor(kCenter);
    icon.setScale(0.3f);
    icon.setPosition(badge_->size().center());

    const Ref<PLabel> count = PLabel::create(fmt::format("×{}", productCount), 24);
    count->setTextColor(kBlack);
    count->enableOutline(kWhite, 2);
    count->setPosition({badge_->size().width / 2, 30});
    badge_->addChild(count);

    for (MapObject* picture : {egg_.get(), badge_.get()}) {
        picture->setCameraMask(parentMap->cameraMask());
        parentMap->addChild(picture);
    }
}

void Poultry::takeBadgeDown() {
    if (std::exchange(badgeCount_, 0) > 0) {
        std::exchange(egg_, nullptr)->destroy();
        std::exchange(badge_, nullptr)->destroy();
    }
}

}  // namespace kyv
