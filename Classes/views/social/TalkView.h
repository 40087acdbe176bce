#pragma once

#include <cstdint>
#include <string>

#include "foundation/ui/BaseView.h"
#include "systems/friends/FriendModel.h"

namespace kyv {

struct Talk;

/// The chat: the partners down the left, the chosen one's lines on the right, the player's own on the right-hand
/// side, and a field to write in. Main thread.
class TalkView : public BaseView {
public:
    static Ref<TalkView> create();

    /// Opens the conversation with that player.
    void setTalkId(const PublicUserInfo& user);
    void checkCurfriendCoin(bool sent);
    void updateTalkPlayerScorllData();
    void updateScorllData();
    void update(float dt) override;

    std::int64_t currentPartner() const { return curTalkUid_; }

protected:
    void initUI() override;
    void bindEvents() override;

private:
    struct OpenedWith {
        std::int64_t uid = -1;
        std::string name;
        int level = 0;
    };

    void send();
    void giveCoin();
    void pick(int index, const Talk& partner);
    void addLine(int index, float height, bool own, const std::string& content);

    Size talkInner_;
    Size partnerInner_;
    std::int64_t curTalkUid_ = -1;
    OpenedWith openTalkUser_;
    std::string inputText_;
    float msgListHeight_ = 0;
    int msgCount_ = 0;
    int curTalkIndex_ = -1;
};

}  // namespace kyv
