/*
 * Reads the milestone groups, their nodes and their rewards from two package files on first use,
 * and pays a milestone when its mission is finished. getInstance creates the object and fills both
 * parts before handing it out, while clear destroys it, so a pointer must not be kept past that
 * call. Nodes and rewards are both keyed by task id, which is how completeMissionHandler brings
 * them together.
 */
#include "systems/milestones/LiChengDataMrg.h"

#include "engine/io/Files.h"
#include "engine/io/Json.h"
#include "systems/game/GameHooks.h"
#include "systems/game/HudHooks.h"
#include "systems/game/RequestHooks.h"

namespace kyv {
namespace {

std::optional<LiChengDataMrg> milestones;

Json readPackageFile(std::string_view name) { return Json::parse(files::read(name).value_or("")); }

LiChengDataMrg::NodeData readNode(const Json& row, int groupType) {
    LiChengDataMrg::NodeData node;
    node.groupType = groupType;
    node.taskId = row["taskId"].asInt();
    node.nodePosX = row["nodePosX"].asFloat();
    node.nodePosY = row["nodePosY"].asFloat();
    node.title = row["title"].asString();
    node.popContent = row["popContent"].asString();
    // A row without a stage name keeps both stage texts empty, and completeMissionHandler then
    // shows no caption for it.
    node.noStage = row["stageName"].isNull();
    if (!node.noStage) {
        node.stageName = row["stageName"].asString();
        node.stageContent = row["stageContent"].asString();
    }
    return node;
}

}  // namespace

LiChengDataMrg* LiChengDataMrg::getInstance() {
    if (!milestones) {
        milestones.emplace();
        milestones->init();
        milestones->initRewardData();
    }
    return &*milestones;
}

void LiChengDataMrg::clear() { milestones.reset(); }

void LiChengDataMrg::init() {
    const Json groups = readPackageFile("licheng.json");
    for (const Json& row : groups.items()) {
        const GroupData group{row["index"].asInt(), row["type"].asInt(), row["unLockLv"].asInt(),
                              row["name"].asString()};
        const bool mainLine = group.type == kMainLine;
        for (const Json& content : row["content"].items()) {
            const NodeData node = readNode(content, group.type);
            (mainLine ? mainGroupTasks : branchGroupTasks)[group.index].push_back(node.taskId);
            nodes[node.taskId] = node;
        }
        (mainLine ? mainGroups : branchGroups).push_back(group);
    }
}

void LiChengDataMrg::initRewardData() {
    const Json list = readPackageFile("lichengReward.json");
    for (const Json& row : list.items()) {
        // completeMissionHandler reads the amounts by place, so money has to go in first. A second
        // row for the same task id lands in places 2 and 3, and the first row still decides the
        // payment.
        std::vector<int>& amounts = rewards[row["taskId"].asInt()];
        amounts.push_back(row["money"].asInt());
        amounts.push_back(row["rechargeableCoin"].asInt());
    }
}

// Reward and caption are looked up separately, so a task may have either one alone. The payment is
// not recorded here, so call it once per finished mission.
void LiChengDataMrg::completeMissionHandler(int taskId) {
    if (const auto reward = rewards.find(taskId); reward != rewards.end()) {
        RequestHooks::instance->request(WSCommand::RECEIVE_PROCESS_AWARD, taskId);
        GameHooks::instance->addDiamond(reward->second[1], true);
        GameHooks::instance->addMoney(reward->second[0], false, true);
    }
    const auto node = nodes.find(taskId);
    HudHooks* hud = HudHooks::get();
    if (hud && node != nodes.end() && !node->second.noStage) {
        hud->showStageText(node->second.stageContent);
    }
}

}  // namespace kyv
