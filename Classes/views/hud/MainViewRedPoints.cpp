// The red dots on the HUD's buttons.

#include "core/screens/PlayerInfoView.h"
#include "foundation/ui/UIViewMgr.h"
#include "systems/collection/CollectionSystem.h"
#include "systems/missions/MissionSystem.h"
#include "views/hud/MainView.h"

namespace kyv {

// The town button's dot stands for all entries of townRedPoints together, so switching one off
// leaves it lit while another is still on. The flag is stored before the PlayerInfo view
// refreshes.
void MainView::setTownRedPointInfo(TownSubBtn button, bool on, bool) {
    townRedPoints[button] = on;
    redPoint_town(std::ranges::any_of(townRedPoints, [](const auto& point) { return point.second; }));
    if (auto* menu = UIViewMgr::getInstance()->getView<PlayerInfoView>(UINAME::PlayerInfo)) {
        menu->updateRedPoint();
    }
}

void MainView::redPoint_town(bool on) { setShown("townBtn_redPoint", on); }

void MainView::redPoint_getBuild(bool on) { setShown("jindu_redPoint", on); }

void MainView::redPoint_vudize(bool on) { setShown("vudize_redPoint", on); }

void MainView::redPoint_yingZao(bool on) { setShown("yingzao_redPoint", on); }

// One unhidden, untracked mission that checkNewMission accepts is enough to light the dot, so the
// walk stops there. The dot goes out only when the whole list has been passed without such a
// mission.
void MainView::redPoint_mission() {
    CollectionSystem& marks = *CollectionSystem::instance;
    for (const Mission* mission : MissionSystem::instance->getActiveList()) {
        if (mission->hide) {
            continue;
        }
        if (mission->missionId == trackedMissionId_) {
            marks.setMissionUnread(mission->missionId, 1);
        } else if (marks.checkNewMission(mission->missionId)) {
            return setShown("task_redPoint", true);
        }
    }
    setShown("task_redPoint", false);
}

// Only ever switches the entry on: with nothing unread, a flag set earlier stays as it was.
void MainView::initLicheng_redPoint() {
    if (!CollectionSystem::instance->unreadIds(UnReadType::Licheng).empty()) {
        setTownRedPointInfo(TownSubBtn::Milestones, true);
    }
}

void MainView::initTalk_redPoint() {
    if (CollectionSystem::instance->checkTalkUnread()) {
        setTownRedPointInfo(TownSubBtn::Chat, true);
    }
}

}  // namespace kyv
