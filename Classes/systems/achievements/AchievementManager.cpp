/*
 * Joins the achievement table with the progress the server reports, and answers the screen's
 * questions from the result. parseJson has to run first, as it fills the templates and takes the
 * ids behind each tab from the big achievements' objectives. processGetAchievementData then
 * rebuilds the progress through addRecord until every template has a record, and
 * processReceiveAchievement later marks one as claimed. The queries hand out pointers into that
 * progress, which stay good only until the next clearData, reload or init.
 */
#include "systems/achievements/AchievementManager.h"

#include <optional>
#include <set>

#include "engine/io/Json.h"
#include "foundation/Fields.h"
#include "foundation/Tables.h"
#include "foundation/events/EventMgr.h"
#include "systems/game/HudHooks.h"

namespace kyv {
namespace {

/// The server counts each objective under a name of its own; the screen has one bar, for the last.
int lastCount(const Json& counts) { return counts.members().empty() ? 0 : counts.members().back().value.asInt(); }

}  // namespace

// Each game's start makes it afresh: a game started after another in the same process finds nothing of the last.
void AchievementManager::init() {
    // emplace destroys the former manager before it builds the new one, so pointers to its records
    // must not outlive this call.
    static std::optional<AchievementManager> manager;
    instance = &manager.emplace();
}

void AchievementManager::parseJson(const Json& table) {
    for (const Json& row : table.items()) {
        const std::optional<int> key = rowKey(row, "achievements", "achievementId");
        if (!key) {
            continue;
        }
        auto source = std::make_shared<AchievementTemplate>();
        static_cast<Reward&>(*source) = Reward::fromJson(row["reward"]);
        source->achievementId = *key;
        source->title = row["title"].asString();
        source->description = row["description"].asString();
        source->group = row["group"].asInt();
        const int bigType = row["bigType"].asInt();
        source->regular = bigType == 0;
        if (!source->regular) {
            // The table counts tabs from 1 and keeps 0 for a regular achievement, so a bigType of
            // 3 becomes 2, Markets. Subtracting in 64 bits cannot overflow, whatever int the row
            // gives.
            source->type = static_cast<AchievementType>(std::int64_t{bigType} - 1);
        }
        for (const Json& objective : row["objectives"].items()) {
            source->objectives.push_back(MissionObjective::fromJson(objective));
            if (!source->regular) {
                // The objectives of a big achievement name the regular ones it sums up, so their
                // data are the ids of the tab.
                tabLists_[source->type].push_back(source->objectives.back().data);
            }
        }
        templates_[source->achievementId] = source;
    }
}

// A regular row does not tell its tab. The tab is looked up here and not in parseJson, where the
// big achievement that lists the id may not have been read yet. An id in no list keeps the type it
// has, at first 0, Farming. The type is written back to the shared template because later lookups
// go by it.
Achievement& AchievementManager::addRecord(const std::shared_ptr<AchievementTemplate>& source) {
    const int id = source->achievementId;
    if (source->regular) {
        const auto tab = std::ranges::find_if(tabLists_, [id](const auto& list) { return contains(list.second, id); });
        if (tab != tabLists_.end()) {
            source->type = tab->first;
        }
    } else {
        bigAchievementIds_[source->type] = id;
    }
    return progress_[source->type][id] = {.achievementId = id, .achievementTemplate = source};
}

void AchievementManager::processGetAchievementData(const std::string& payload) {
    clearData();
    const Json list = Json::parse(payload);
    for (const Json& row : list.items()) {
        const auto source = templates_.find(row["id"].asInt());
        if (source == templates_.end()) {
            log::warning("achievement {} is not in the table", row["id"].asInt());
            continue;
        }
        Achievement& record = addRecord(source->second);
        record.toReceive = row["toReceive"].asBool();
        record.complete = lastCount(row["complete"]);
        record.require = lastCount(row["require"]);
    }
    // Templates that the server's list left out still get a record, unclaimed and with nothing
    // counted, so that find does not miss them.
    for (const auto& [id, source] : templates_) {
        if (!find(source->type, id)) {
            const bool counted = source->regular && !source->objectives.empty();
            addRecord(source).require = counted ? static_cast<int>(source->objectives.front().amount) : 0;
        }
    }

    if (HudHooks* hud = HudHooks::get()) {
        hud->setTownRedPointInfo(TownSubBtn::Achievements, checkAllAchievementComplet(), true);
    }
    postEvent(GameCustomEvent::UPDATE_PLAYER_INFORMATION_VIEW);
}

void AchievementManager::processReceiveAchievement(const std::string& payload) {
    const std::optional<int> id = parseInt(payload);
    if (!id) {
        // A refusal ("ERROR") or a reply that names nothing changes nothing: the row stays as it was drawn.
        log::warning("achievements: the claim reply \"{}\" names no achievement", payload.substr(0, 200));
        return;
    }
    // An id has its record under one tab only, so the search ends at the first match.
    for (auto& [type, records] : progress_) {
        if (const auto record = records.find(*id); record != records.end()) {
            record->second.toReceive = false;
            break;
        }
    }
    postEvent(GameCustomEvent::UPDATE_ACHIEVEMENT_VIEW);
}

void AchievementManager::clearData() { progress_.clear(); }

const Achievement* AchievementManager::find(AchievementType type, int id) const {
    const auto tab = progress_.find(type);
    return tab != progress_.end() && tab->second.contains(id) ? &tab->second.at(id) : nullptr;
}

std::vector<const Achievement*> AchievementManager::getAchievementList(AchievementType type) const {
    std::vector<const Achievement*> list;
    const auto tab = progress_.find(type);
    if (tab == progress_.end()) {
        return list;
    }
    std::set<int> chainsShown;
    for (const auto& [id, record] : tab->second) {
        const AchievementTemplate& source = *record.achievementTemplate;
        // The order of the conditions matters: only an unclaimed step may reach insert and take
        // its chain's place. Records run by rising id, so with steps 11, 12 and 13 in one group
        // and 11 claimed, 12 is listed and 13 is held back.
        if (record.toReceive && source.regular && chainsShown.insert(source.group).second) {
            list.push_back(&record);
        }
    }
    return list;
}

float AchievementManager::getAchievementComplete(AchievementType type) const {
    const std::vector<int> ids = valueOr(tabLists_, type);
    // An id without a record counts toward the total but not as received; 3 received of 8 give
    // 37.5.
    const auto received = std::ranges::count_if(ids, [&](int id) {
        const Achievement* record = find(type, id);
        return record && !record->toReceive;
    });
    return ids.empty() ? 0 : static_cast<float>(received) * 100 / static_cast<float>(ids.size());
}

const Achievement* AchievementManager::getBigAchievement(AchievementType type) const {
    const auto id = bigAchievementIds_.find(type);
    return id == bigAchievementIds_.end() ? nullptr : find(type, id->second);
}

bool AchievementManager::checkAchievementComplet(AchievementType type) const {
    const auto tab = progress_.find(type);
    return tab != progress_.end() &&
           std::ranges::any_of(tab->second, [](const auto& record) { return record.second.isClaimable(); });
}

bool AchievementManager::checkAllAchievementComplet() const {
    return std::ranges::any_of(progress_, [this](const auto& tab) { return checkAchievementComplet(tab.first); });
}

}  // namespace kyv
