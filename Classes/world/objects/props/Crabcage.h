#pragma once

#include "world/objects/MapObject.h"

namespace engine::ui {
class LoadingBar;
}

namespace kyv {

class PLabel;

/// A cage that bobs in the water and shows how its catch is coming on. It steps itself on the main thread.
class Crabcage : public MapObject {
public:
    static Ref<Crabcage> create() { return make<Crabcage>(); }
    Crabcage();
    ~Crabcage() override;
    void update(float dt) override;

    void setItemId(int cageItemId);
    void setBait(int bait, int filler);
    void setResultAmount(int amount) { resultAmount = amount; }
    void showSpr(bool inProgress);
    /// How much of the catch is in by now.
    int checkResultAmount() const;
    bool tryRetrieve() const;
    void retrieve();

    int itemId = -1;
    std::int64_t startTime = 0;
    int baitId = 0;
    int fillerId = 0;
    int resultAmount = 0;
    int catchAmount = 0;
    std::int64_t duration = 600'000;

private:
    Ref<Sprite> bubble_;
    Ref<Sprite> progressFrame_;
    Ref<ui::LoadingBar> progressBar_;
    Ref<PLabel> label_;
};

}  // namespace kyv
