#pragma once

#include <string>
#include <vector>

#include "foundation/ui/BaseView.h"
#include "systems/friends/FriendModel.h"

namespace kyv {

/// A friend on the invitation grid. Main thread.
class TeamInviteItem : public BaseView {
public:
    static Ref<TeamInviteItem> create();
    void setData(const PublicUserInfo& user);
};

/// The friends who have a team home, three to a row, to invite one into the team; a search narrows them by user id.
/// Main thread.
class TeamInviteView : public BaseView {
public:
    static Ref<TeamInviteView> create();

    void initData(bool searched);
    void checkFriend(const std::string& text);
    void inviteFriend(std::int64_t userId);

    const std::vector<PublicUserInfo>& shown() const { return searched_ ? results_ : candidates_; }

protected:
    void initUI() override;
    void bindEvents() override;

private:
    void ask(const PublicUserInfo& user);

    std::vector<PublicUserInfo> candidates_;
    std::vector<PublicUserInfo> results_;
    std::string searchText_;
    bool searched_ = false;
};

}  // namespace kyv
