#pragma once

#include <string>

#include "engine/scene/Node.h"
#include "foundation/Common.h"

namespace kyv {

/// The scripted first-time tutorials. Main thread.
class NoviceGuideMgr : public Object {
public:
    static NoviceGuideMgr* getInstance();

    bool init();
    void update(float dt);
    void setStageId(int tutorialId, int step = 0);
    void goNextStage();
    void goContinueGuide();
    void dealWithUseWrokTable();
    void guideChengJiu();
    void showGuide(Node* target, int unused, Vec2 position, int arrowDir, bool keepMask = false,
                   const std::string& text = {}, Size size = {});
    void removeGuide();

    bool isCurGuideOver();
    bool isGuideIdHasOk(int tutorialId, int unused);
    void saveGuideIdLocation(int tutorialId, int unused, int value);
    void fishingGuide(int tutorialId);
    void clearGuideState();
    void clearAllSavedInfo();
};

}  // namespace kyv
