#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/ui/BaseModel.h"

namespace kyv {

/// An id and an amount: an item line, or a value for a card or an NPC.
struct idAndAmount {
    int id = 0;
    int amount = 0;

    bool operator==(const idAndAmount&) const = default;
};

/// One bundle of resources: what an order asks for, or what it pays.
struct ReWard {
    std::int64_t cityExp = 0;
    /// Kept as the server sends it; nothing reads it.
    std::int64_t cardExp = 0;
    int money = 0;
    int rechargeableCoin = 0;
    std::vector<idAndAmount> itemList;
    /// Kept as the server sends it; nothing reads it.
    std::vector<idAndAmount> cardExpMap;
    std::vector<idAndAmount> cardApproveMap;
    std::vector<idAndAmount> npcApproveMap;
};

/// One order of the storehouse's board.
struct DispatchEntrust {
    /// 0 when an NPC placed the order.
    int cardId = 0;
    int npcId = 0;
    ReWard require;
    ReWard reward;
    bool finish = false;
    int id = 0;
    /// The free refreshes of the board, and those used: the same in every order of one board.
    int count = 0;
    int refreshCount = 0;
};

/// The storehouse's order board as the server last sent it, its three requests, and the client's half of finishing
/// an order. Each board (215, 214 and 223) replaces the whole list and redraws an open board view. Main thread.
class DispatchCenterModel : public BaseModel {
public:
    static DispatchCenterModel* getInstance();

    DispatchCenterModel();

    void reqGetDispatchList(int buildingId, int mapId);
    void refreshEntrust(int buildingId, int mapId);
    void finishEntrust(int buildingId, int entrustId, int mapId);
    /// Takes what the order asks for and tells the server. Nothing happens for an order that is unknown, already
    /// finished, or that the purse or the town's experience cannot pay; the view tests the goods. The player learns
    /// whether it was handed in from the board that the server sends back: the server may refuse it, for one when its
    /// reward finds no room, and give back what was paid.
    void submit(int buildingId, int entrustId, int mapId);

    /// A body that is no JSON object leaves the board empty, and the answer is false.
    bool parseDispathCenterJson(const std::string& body);

    /// Null for an unknown id. Records live until the next board or `clearData`.
    DispatchEntrust* getTaskById(int id) const;
    std::vector<DispatchEntrust*> getEntrustList() const;
    void clearData();
    /// Lists the record; the id index is left as it is.
    void addDispatchEntrust(std::unique_ptr<DispatchEntrust> entrust);

private:
    /// Says what came of each order handed in that the board names.
    void tellHandedIn();

    std::vector<std::unique_ptr<DispatchEntrust>> entrusts_;
    std::unordered_map<int, DispatchEntrust*> byId_;
    /// The orders handed in that the server has not answered, with what they pay in words.
    std::map<int, std::string> handedIn_;
};

}  // namespace kyv
