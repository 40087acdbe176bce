#pragma once

#include <cstdint>
#include <vector>

namespace kyv {

class CharacterCard;

/// What the server last said about the singing stages. Main thread only.
class StageController {
public:
    struct Stage {
        std::vector<int> trackList;
        std::vector<int> cardList;
        int cardId = 0;
        int trackId = 0;
        std::int64_t lastSingTime = 0;
        int id = 0;
        int mapId = 0;
    };

    static StageController* getInstance();

    void setStageCardList(std::vector<int> cardIds);
    /// The owned cards that can sing at the current map's stage.
    std::vector<CharacterCard*> getStageCardList() const;
    void setStageData(std::vector<Stage> stages) { stages_ = std::move(stages); }
    const std::vector<Stage>& getStageData() const { return stages_; }

private:
    std::vector<int> cardIds_;
    std::vector<Stage> stages_;
};

}  // namespace kyv
