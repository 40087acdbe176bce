/*
 * Sets the HUD's red point from the whole job queue: one finished job lights it, an empty queue
 * turns it off, and without a HUD view nothing happens.
 */
#include "views/crafting/GetBuildControll.h"

#include "foundation/ui/UIViewMgr.h"
#include "systems/crafting/CraftManager.h"
#include "views/hud/MainView.h"

namespace kyv {

GetBuildControll* GetBuildControll::getInstance() {
    static GetBuildControll instance;
    return &instance;
}

void GetBuildControll::updateRedPoint() {
    auto* hud = UIViewMgr::getInstance()->getView<MainView>(UINAME::Main);
    if (!hud) {
        return;
    }
    const CraftManager::Jobs& jobs = CraftManager::instance->getQueueList();
    hud->redPoint_getBuild(std::ranges::any_of(jobs, [](const auto& job) { return job->done; }));
}

}  // namespace kyv
