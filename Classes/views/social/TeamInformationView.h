#pragma once

#include <cstdint>

#include "foundation/ui/BaseView.h"
#include "systems/team/TeamRecords.h"

namespace kyv {

/// An invitation or a ballot in the team's messages, with its answer buttons, or with the player's answer and the
/// members' marks behind a tap. Main thread.
class TeamInformationItem : public BaseView {
public:
    static constexpr Color kNameColor{129, 143, 110};

    static Ref<TeamInformationItem> create();

    void setInviteData(const ReceivedInvitation& invitation);
    /// A ballot that the player has yet to answer.
    void handleVote(const PendingVote& vote);
    /// A ballot that the player has answered.
    void setVoteData(const PendingVote& vote);
    void createVoteNode(const std::map<std::int64_t, VoteResult>& results);
    void yes();
    void no();

    bool detailsOpen() const { return open_; }

protected:
    void initUI() override;

private:
    void answer(int agree);
    void toggleDetails();
    void writeVote(Node& into, Vec2 at, const VoteData& vote);

    std::int64_t id_ = 0;
    bool invitation_ = false;
    int kick_ = 0;
    bool open_ = false;
};

/// The team's messages: its log, the invitations that the player has received and the team's ballots, oldest at
/// the top. Main thread.
class TeamInformationView : public BaseView {
public:
    static constexpr float kTimeLine = 30;
    static constexpr float kLogLine = 40;
    static constexpr float kCell = 170;

    static Ref<TeamInformationView> create();

    void initData();
    void creatTimeNode(std::int64_t ms, float y);
    void creatLogNode(const TeamLog& entry, float y);
    /// What a line of the log says.
    static std::string logText(const TeamLog& entry, std::int64_t ownUserId);

protected:
    void initUI() override;
    void bindEvents() override;
};

}  // namespace kyv
