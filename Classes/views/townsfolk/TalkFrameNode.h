#pragma once

#include <string>
#include <vector>

#include "foundation/ui/BaseView.h"

namespace kyv {

struct ScriptMessage;

/// One choice of a choice menu of the talk screen; `type` says what a press does.
struct btnItem {
    enum Type {
        Close = 0,
        Chat = 1,
        Shop = 2,
        AnimalShop = 3,
        Meat = 4,
        Missions = 5,
        SmallTalk = 6,
        Workshop = 7,
    };

    std::string text;
    int type = Close;
};

/// One speech bubble of the talk screen: a line typed out under its speaker's name, or a menu of choices that acts
/// on the talk screen. When a newer bubble follows, it turns into a faded copy of what it showed. Main thread.
class TalkFrameNode : public BaseView {
public:
    /// The bytes of a line that a bubble holds at most.
    static constexpr std::size_t kMaxText = 255;
    /// Bytes shown more at each frame: one character of a Chinese line.
    static constexpr int kTypedPerFrame = 3;
    static constexpr float kChoicePitch = 65;
    /// From this many choices on, the menu scrolls.
    static constexpr int kScrollingChoices = 4;

    static Ref<TalkFrameNode> create();

    /// Shows a choice menu for the NPC.
    void initData(const std::vector<btnItem>& choices, int npcId);
    /// Shows one line, typed out from the next frame on.
    void upNode(const ScriptMessage& line);
    /// Turns into the faded bubble of an earlier line; `left` for a card's.
    void loadFrame(bool left);

    void update(float dt) override;

    bool isTyping() const { return typing_; }
    const std::string& pendingText() const { return pending_; }

protected:
    void initUI() override;

private:
    static void choose(const btnItem& choice, int npcId);

    std::string pending_;
    int typed_ = 0;
    bool typing_ = false;
};

}  // namespace kyv
