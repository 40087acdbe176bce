#pragma once

#include <string>
#include <vector>

#include "actors/npc/NpcGift.h"

namespace kyv {

/// A row of the NPC table: one of the townsfolk, or a fixed place that can be walked to.
struct NpcTemplate {
    int npcId = 0;
    std::string name;
    int buildingid = 0;
    int gender = 0;  ///< 0 female, 1 male.
    std::vector<int> likeItemList;
    std::vector<int> dislikeItemList;
    std::vector<int> shopItemList;
    std::vector<NpcGift> approveGiftMap;
    // Script ids, by the number of favour rewards handed out.
    std::vector<int> giftScriptList;
    std::vector<int> like;
    std::vector<int> normal;
    std::vector<int> dislike;
    int defaultScript = 0;
    // The home cell.
    int mapId = 0;
    int x = 0;
    int y = 0;
    std::vector<std::string> npcGeneralDialogue;
    std::vector<std::string> npcFavorabilityName;
    std::string storeName;
};

}  // namespace kyv
