#pragma once

#include <string>

#include "engine/animation/Skeleton.h"
#include "foundation/Common.h"

namespace kyv {

/// The file stem of a card's skeleton, without ".json" or ".atlas".
std::string cardSkeletonStem(int cardId);
/// The card's standing picture.
std::string cardPicture(int cardId);

/// Where a screen stands a card's whole figure: its skeleton, playing "idle", or, for a card without one, its
/// picture.
struct CardFigurePlace {
    Vec2 skeletonAt;
    Vec2 pictureAt;
    float skeletonScale = 1;
    float pictureScale = 1;
    bool loop = true;
    /// A card whose picture is missing too shows this card's.
    int fallbackCard = 0;
};

/// The card's skeleton, playing "idle" on its first track; null when the card has none.
Ref<Skeleton> makeCardSkeleton(int cardId, float scale, bool loop);

/// Adds the card's figure to `parent` at its place and returns it: the skeleton when the card has one, else the
/// picture. Main thread.
Node& addCardFigure(Node& parent, int cardId, const CardFigurePlace& place);

}  // namespace kyv
