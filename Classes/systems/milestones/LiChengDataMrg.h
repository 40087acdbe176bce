#pragma once

#include <map>
#include <string>
#include <vector>

namespace kyv {

/// The story's milestones and what they pay, from the package's files. Main thread only.
class LiChengDataMrg {
public:
    static constexpr int kMainLine = 1;

    struct GroupData {
        int index = 0;
        int type = 0;
        int unLockLv = 0;
        std::string name;
    };

    struct NodeData {
        int groupType = 0;
        int taskId = 0;
        float nodePosX = 0;
        float nodePosY = 0;
        std::string title;
        bool noStage = true;
        std::string stageName;
        std::string stageContent;
        std::string popContent;
    };

    static LiChengDataMrg* getInstance();
    /// The next `getInstance` reads the files again.
    static void clear();

    void init();
    void initRewardData();
    /// Pays the milestone of a finished mission and shows its stage caption.
    void completeMissionHandler(int taskId);

    std::vector<GroupData> mainGroups;
    std::vector<GroupData> branchGroups;
    /// The task ids of each group, by the group's index.
    std::map<int, std::vector<int>> mainGroupTasks;
    std::map<int, std::vector<int>> branchGroupTasks;
    std::map<int, NodeData> nodes;
    /// Money, then premium currency, by task id.
    std::map<int, std::vector<int>> rewards;
};

}  // namespace kyv
