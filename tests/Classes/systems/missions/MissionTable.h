/*
 * Gives the mission tests a table of their own in the shared mission system, and turns lists of
 * missions into ids that compare and print easily.
 */
#pragma once

#include "engine/io/Json.h"
#include "systems/missions/MissionSystem.h"

namespace test {

/// Makes the rows the whole catalogue.
inline kyv::MissionSystem& loadMissions(std::string_view rows) {
    kyv::MissionSystem& missions = *kyv::MissionSystem::instance;
    missions.setData(engine::Json::parse(rows));
    // Comes after the new rows are in, and clears the starts and open requests of an earlier
    // table.
    missions.reset();
    return missions;
}

inline std::vector<int> idsOf(const std::vector<kyv::Mission*>& missions) {
    std::vector<int> ids;
    for (const kyv::Mission* mission : missions) {
        ids.push_back(mission->missionId);
    }
    return ids;
}

}  // namespace test
