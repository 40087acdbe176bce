/*
 * Builds a card's figure from names derived from its id, preferring the skeleton to the picture.
 * The two have separate positions and scales, since one place has to serve both.
 */
#include "views/common/CardFigure.h"

#include <fmt/format.h>

#include "engine/scene/Sprite.h"

namespace kyv {

std::string cardSkeletonStem(int cardId) { return fmt::format("spine/card/spine_card_{}", cardId); }

std::string cardPicture(int cardId) { return fmt::format("chr_{}_0", cardId); }

Ref<Skeleton> makeCardSkeleton(int cardId, float scale, bool loop) {
    const std::string stem = cardSkeletonStem(cardId);
    // The null result is what tells callers to fall back to the picture.
    if (!Skeleton::exists(stem)) {
        return nullptr;
    }
    Ref<Skeleton> skeleton = Skeleton::load(stem);
    skeleton->setScale(scale);
    if (skeleton->hasAnimation("idle")) {
        skeleton->play("idle", loop);
    }
    return skeleton;
}

Node& addCardFigure(Node& parent, int cardId, const CardFigurePlace& place) {
    if (const Ref<Skeleton> skeleton = makeCardSkeleton(cardId, place.skeletonScale, place.loop)) {
        skeleton->setPosition(place.skeletonAt);
        parent.addChild(skeleton);
        return *skeleton;
    }
    // The fallback is used only when one is given and the card's own picture is missing. With
    // fallbackCard 0, card 7 asks for "chr_7_0" even if there is no such frame.
    const bool own = place.fallbackCard == 0 || frames::find(cardPicture(cardId));
    Sprite& picture = parent.add<Sprite>(cardPicture(own ? cardId : place.fallbackCard));
    picture.setPosition(place.pictureAt);
    picture.setScale(place.pictureScale);
    return picture;
}

}  // namespace kyv
