#include "actors/npc/Npc.h"

namespace kyv {

void Npc::loadJson(const Json&) { NOT_BUILT("townsfolk"); }

Ref<Npc> Npc::createNpc(int) {
    NOT_BUILT("townsfolk");
    return nullptr;
}

void Npc::clear() { npcList.clear(); }

std::string Npc::getNpcNameById(int npcId) {
    const auto found = npcTemplateMap.find(npcId);
    return found == npcTemplateMap.end() ? std::string() : found->second.name;
}

void Npc::addFavor(int) { NOT_BUILT("townsfolk"); }

void Npc::updateTaskTipsUI() { NOT_BUILT("townsfolk"); }

void Npc::moveToNewBuilding(int, int) { NOT_BUILT("townsfolk"); }

}  // namespace kyv
