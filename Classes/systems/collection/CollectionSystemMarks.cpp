// The marks behind the "new" dots.
#include "engine/io/Json.h"
#include "foundation/Fields.h"
#include "foundation/events/EventMgr.h"
#include "systems/collection/CollectionSystem.h"
#include "systems/game/RequestHooks.h"
#include "systems/mailbox/MailBoxSystem.h"
#include "systems/missions/MissionSystem.h"

namespace kyv {
namespace {

constexpr int kUnread = 0;
constexpr int kRead = 1;
/// All new arrivals share one mark.
constexpr int kNewArrivalId = 0;

// Group 2 is moved up by 10000 so that both groups fit under one kind: id 7 becomes 10007 in group
// 2 and stays 7 in any other. This holds while the plain ids are below 10000. Reading and writing
// must both go through here.
int milestoneMarkId(int id, int group) {
    constexpr int kBranchGroup = 2;
    constexpr int kBranchOffset = 10000;
    return group == kBranchGroup ? id + kBranchOffset : id;
}

}  // namespace

// No value means that nothing was ever marked, which is not the same as kUnread. The callers each
// decide what a missing mark means. The lookups use find, so that asking never creates an entry.
std::optional<int> CollectionSystem::mark(UnReadType kind, int id) const {
    const auto ofKind = marks_.find(kind);
    if (ofKind == marks_.end()) {
        return std::nullopt;
    }
    const auto found = ofKind->second.find(id);
    return found == ofKind->second.end() ? std::nullopt : std::optional(found->second);
}

// Sends the mark to the server and keeps it here at once, without waiting for an answer. Card 5
// goes out as "1:5", the same key that getUnreadList takes apart.
void CollectionSystem::writeMark(UnReadType kind, int id, int value) {
    RequestHooks::instance->setUnread(fmt::format("{}:{}", static_cast<int>(kind), id), value);
    marks_[kind][id] = value;
}

void CollectionSystem::setMissionUnread(int id, int value) { writeMark(UnReadType::Mission, id, value); }
void CollectionSystem::setCardUnread(int id, int value) { writeMark(UnReadType::Card, id, value); }
void CollectionSystem::setNpcUnread(int id, int value) { writeMark(UnReadType::Npc, id, value); }
void CollectionSystem::setItemUnread(int id, int value) { writeMark(UnReadType::Item, id, value); }
void CollectionSystem::setPetUnread(int id, int value) { writeMark(UnReadType::Pet, id, value); }
void CollectionSystem::setAnimalUnread(int id, int value) { writeMark(UnReadType::Animal, id, value); }
void CollectionSystem::setBackpackItemId(int itemId, int value) { writeMark(UnReadType::BackpackItem, itemId, value); }
void CollectionSystem::setNewArrival(int value) { writeMark(UnReadType::NewArrival, kNewArrivalId, value); }
void CollectionSystem::setVudIzeCardUnread(int cardId, int value) { writeMark(UnReadType::CardDetail, cardId, value); }

// The flag runs opposite to the stored number: true is written as 0 and false as 1.
void CollectionSystem::setTalkUnread(int userId, bool unread) {
    writeMark(UnReadType::Talk, userId, unread ? kUnread : kRead);
}

void CollectionSystem::setGuideTipsUnread(int tipId, bool unread) {
    writeMark(UnReadType::GuideTips, tipId, unread ? kUnread : kRead);
}

void CollectionSystem::setLichengUnread(int id, int group, int value) {
    writeMark(UnReadType::Licheng, milestoneMarkId(id, group), value);
}

// Unlike setMissionUnread, this changes the local marks only and sends nothing to the server. The
// same goes for the other three add methods.
void CollectionSystem::addMisssionUnread(int id, int value) { marks_[UnReadType::Mission][id] = value; }
void CollectionSystem::addCardUnread(int id, int value) { marks_[UnReadType::Card][id] = value; }
void CollectionSystem::addNpcUnread(int id, int value) { marks_[UnReadType::Npc][id] = value; }

void CollectionSystem::addLichengUnread(int id, int group, int value) {
    marks_[UnReadType::Licheng][milestoneMarkId(id, group)] = value;
}

void CollectionSystem::clearUnreadData() { marks_.clear(); }

// The server's list replaces all local marks, so a mark it does not name is gone afterwards. The
// events come last, when listeners can already read the new marks.
void CollectionSystem::getUnreadList(const std::string& payload) {
    clearUnreadData();
    const Json marks = Json::parse(payload);
    for (const auto& [name, value] : marks.members()) {
        // "7:1203" becomes the Talk mark of id 1203. A name with fewer than two parts is passed
        // over.
        if (const Fields key(name, ':'); key.size() >= 2) {
            marks_[static_cast<UnReadType>(key.intAt(0))][key.intAt(1)] = value.asInt();
        }
    }
    if (checkNewArrival()) {
        MailBoxSystem::instance->setNewArrival(true);
    }

    const std::vector<int>& tracked = MissionSystem::instance->getMissionTrackingList();
    // Only the first tracked mission is considered. The empty test must stay in front, because
    // front() on an empty vector is undefined. The event carries 0 when there is no ongoing
    // mission to show.
    const bool tracking = !tracked.empty() && MissionSystem::instance->isInOngoingList(tracked.front());
    postEvent(GameCustomEvent::UPDATE_TASK_PANEL_DATA, tracking ? tracked.front() : 0);
    postEvent(GameCustomEvent::REDPOINT_MISSION);
    postEvent(GameCustomEvent::REDPOINT_TALK);
    postEvent(GameCustomEvent::GUIDE_TIPS);
}

// New means that no mark exists. Any stored value ends it, even kUnread.
bool CollectionSystem::checkNewCollection(UnReadType kind, int id) const { return !mark(kind, id); }
bool CollectionSystem::checkNewMission(int id) const { return checkNewCollection(UnReadType::Mission, id); }
bool CollectionSystem::checkNewCard(int id) const { return checkNewCollection(UnReadType::Card, id); }
bool CollectionSystem::checkNewNpc(int id) const { return checkNewCollection(UnReadType::Npc, id); }
// An empty optional never equals kUnread, so a missing mark means no new arrival. This is the
// reverse of checkNewCollection.
bool CollectionSystem::checkNewArrival() const { return mark(UnReadType::NewArrival, kNewArrivalId) == kUnread; }

bool CollectionSystem::checkTalkUnreadByUid(int userId) const {
    // A user without a mark counts as read, so a dot appears only after a mark other than kRead
    // was stored.
    return mark(UnReadType::Talk, userId).value_or(kRead) != kRead;
}

bool CollectionSystem::checkTalkUnread() const { return !unreadIds(UnReadType::Talk).empty(); }

bool CollectionSystem::checkGuideTipsUnread(int tipId) const {
    return mark(UnReadType::GuideTips, tipId).value_or(kRead) != kRead;
}

bool CollectionSystem::checkNewLicheng(int id, int group) const {
    // Here a missing mark counts as unread, unlike for talks and guide tips: the dot stays until
    // some other value is written.
    return mark(UnReadType::Licheng, milestoneMarkId(id, group)).value_or(kUnread) == kUnread;
}

// Lists only ids whose stored mark is 0. Ids without a mark are absent, so this does not find what
// checkNewCollection calls new.
std::vector<int> CollectionSystem::unreadIds(UnReadType kind) const {
    std::vector<int> ids;
    if (const auto ofKind = marks_.find(kind); ofKind != marks_.end()) {
        for (const auto& [id, value] : ofKind->second) {
            if (value == kUnread) {
                ids.push_back(id);
            }
        }
    }
    return ids;
}

}  // namespace kyv
