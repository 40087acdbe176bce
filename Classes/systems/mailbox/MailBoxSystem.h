#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "foundation/Common.h"

namespace engine {
class Json;
}

namespace kyv {

class Building;
struct Mission;
enum class UINAME : int;

enum class MailBoxEntry : int {
    DailyMission = 0,
    DispatchCenter = 1,
    NewArrival = 2,
    SystemMail = 3,
    TeamInformation = 4,
    RecycleBin = 5,
};

/// One entry of the mailbox's page.
struct IconAndNumber {
    enum class State : int { Nothing = 0, Something = 1, NewMail = 2 };

    State state = State::Nothing;
    /// How many mails are new.
    int number = 0;
    /// The screen it opens.
    UINAME view{};
};

/// A shopkeeper's notice of new goods.
struct NewArrival {
    int npcId = 0;
    std::int64_t time = 0;
    std::vector<int> itemIdList;
    std::string message;
    /// Notices are laid out left and right by turns.
    bool left = false;
};

/// What waits behind each entry of the mailbox. Main thread only.
class MailBoxSystem {
public:
    static inline MailBoxSystem* instance = nullptr;
    static void init();

    MailBoxSystem();

    /// Asks for everything that the mailbox shows.
    void reqData();
    /// The reply that lists today's commissions.
    void addMission(const std::string& payload);
    void loadJsonNewArrival(const Json& table);

    void setDailyMission(bool waiting);
    void setNewArrival(bool waiting);
    void setTeamInformation(bool waiting);
    void setRecycleItem(bool waiting);
    void setSystemMail();

    void setDispathCenter(bool waiting);
    void addDispathCenter();
    void removeDispathCenter();
    /// The object id of the storehouse order board, or 0.
    int getDispathCenterBuildId();
    /// Whether there is such a board. Adds or removes its entry to match.
    bool isDispathCenter();

    std::vector<IconAndNumber> getTypeList() const;
    std::vector<Mission*> getMissionList() const;
    bool isAcceptMission(const Mission* mission) const;

    std::vector<int> acceptedCommissions;
    std::vector<NewArrival> newArrivals;
    std::map<MailBoxEntry, IconAndNumber> entries;
    Weak<Building> dispatchCenter;
    /// The pigeons by the mailbox flutter while this is set.
    bool anythingNew = false;

private:
    void raise(MailBoxEntry entry, bool waiting);
};

}  // namespace kyv
