/*
 * Wires the developers' panel to debug switches, the time scale, missions, guides, cutscenes and
 * requests to the server. `bindEvents` connects the widgets, and the handlers read their text
 * fields through `numberIn` at the moment of the tap. What is asked of the server goes out through
 * `WSManager`, and nothing here waits for a reply.
 */
#include "core/screens/DebugLayer.h"

#include "actors/cutscenes/MovieShowMgr.h"
#include "core/MainGame.h"
#include "engine/io/Json.h"
#include "engine/scene/Scheduler.h"
#include "engine/ui/Controls.h"
#include "engine/ui/TextField.h"
#include "foundation/Fields.h"
#include "foundation/ui/MsgMgr.h"
#include "net/WSManager.h"
#include "systems/missions/MissionSystem.h"
#include "views/guides/NoviceGuideMgr.h"

namespace kyv {
namespace {

constexpr float kTopSpeed = 10;

void flip(bool& flag) { flag = !flag; }

}  // namespace

Ref<DebugLayer> DebugLayer::create() { return createView<DebugLayer>("game/debug/DebugLayer.csb"); }

void DebugLayer::bindEvents() {
    onRelease("Text_close", [this] { close(); });
    onTap("Panel_cmd1", sendDEV_REWARD);
    onTap("Panel_cmd2", [this] { DEV_ADD_ITEM(); });
    onRelease("Text_s1", [this] {
        // The outlines are switched locally, whatever the server makes of the text that is sent
        // along.
        flip(MainGame::instance->debugOverlays.objectOutlines);
        WSManager::instance->request(WSCommand::DEV_CONSOLE, widget<ui::TextField>("TextField_id").string());
    });
    onRelease("Text_s2", [] {
        flip(MainGame::instance->debugOverlays.blockGrid);
        flip(MainGame::instance->debugOverlays.pathHeat);
    });
    onRelease("Text_quickTask", [this] {
        MissionSystem::instance->debugCompleteCurrentMission();
        close();
    });
    widget<ui::Slider>("Slider_js").onChanged = [](float percent) {
        // Whole percents of `kTopSpeed`: 10 gives a scale of 1, 25 gives 2.5 and 0 gives 0.
        scheduler::setTimeScale(std::round(percent) / 100 * kTopSpeed);
    };
    onRelease("Text_clearGuide", [] { NoviceGuideMgr::getInstance()->clearGuideState(); });
    onRelease("Text_guide", [this] {
        NoviceGuideMgr::getInstance()->setStageId(numberIn("TextField_guideid"), numberIn("TextField_guideindex"));
        close();
    });
    onRelease("movieShowBtn", [this] {
        // 0 stands for no show, as it does in `getCurShowId`, so it starts nothing.
        if (const int show = numberIn("movieShowId"); show != 0) {
            MovieShowMgr::getInstance()->startDocShow(show);
        }
    });
}

int DebugLayer::numberIn(std::string_view field) { return leadingInt(widget<ui::TextField>(field).string()); }

void DebugLayer::sendDEV_REWARD() {
    const Json reward = Json::object({{"cityExp", 100000},
                                      {"cardExp", 0},
                                      {"money", 99999},
                                      {"rechargeableCoin", 10000},
                                      {"itemList", Json::array()}});
    WSManager::instance->request(WSCommand::DEV_REWARD, MainGame::instance->userId, reward.dump());
}

void DebugLayer::DEV_ADD_ITEM() {
    const int count = numberIn("TextField_num");
    // Stops negative counts as well as 0, before anything is sent.
    if (count < 1) {
        return showToast("数量不能为0");
    }
    // An empty field is sent as -1, which keeps it apart from an item number 0 that was typed in.
    const int itemId = widget<ui::TextField>("TextField_id").string().empty() ? -1 : numberIn("TextField_id");
    WSManager::instance->request(WSCommand::DEV_ADD_ITEM, MainGame::instance->userId, itemId, count);
}

}  // namespace kyv
