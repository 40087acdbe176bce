/*
 * Declares the pools of the card draw and the manager that reads them from a table and looks them
 * up.
 */
#pragma once

#include <vector>

namespace engine {
class Json;
}

namespace kyv {

struct CharacterCardIdProbability {
    // Holds an item id where the pool's odds name an item.
    int cardId = 0;
    double probability = 0;
};

struct CardPoolEntry {
    int id = 0;
    std::vector<CharacterCardIdProbability> probabilities;
    std::vector<int> srCards;
    std::vector<int> ssrCards;
    int drawsPerDay = 0;
    int ssrDrawLimit = 0;
    int srDrawLimit = 0;
    std::vector<int> ruleIds;
};

/// The pools of the card draw. Main thread.
class IAPManager {
public:
    static inline IAPManager* instance = nullptr;
    static void init();

    /// "/cardPool".
    void parseCardPoolJson(const engine::Json& table);
    const CardPoolEntry* getCardPoolById(int id) const;

    // In table order.
    std::vector<CardPoolEntry> cardPools;
};

}  // namespace kyv
