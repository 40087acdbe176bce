#pragma once

#include <string>

#include "core/screens/popups/PopupView.h"

namespace kyv {

/// The team's yes-or-no questions: an invitation, a vote, a teleport or a party, and a plain notice. Its opener puts
/// in the question and the two answers; either button runs its answer and closes it. Main thread.
class TeamNoticeView : public PopupView {
public:
    TeamNoticeView() : PopupView(UINAME::TeamNotice) {}
    static Ref<TeamNoticeView> create();

    void getInviteData(const std::string& userName);
    void getTeleportation();
    /// `when` is the party's day and hour.
    void partyInviteDataUI(const std::string& when);
    void getVoteData(const std::string& userName, const std::string& voteType);
    void getNoticeData(const std::string& cardName, const std::string& teamName);

protected:
    void initUI() override;
    void bindEvents() override;

private:
    /// The question panel, in place of the notice, holding nothing but what the new question adds.
    Node& questionPanel();
    void askAboutPlayer(std::string_view before, const std::string& userName, std::string_view after);
};

}  // namespace kyv
