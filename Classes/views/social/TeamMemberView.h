#pragma once

#include <vector>

#include "foundation/ui/BaseView.h"
#include "systems/team/TeamRecords.h"

namespace kyv {

/// A row of a home's permissions: on the member detail, one that the player may grant; on the own card, the members
/// to whom the player has granted it. Main thread.
class TeamMemberItem : public BaseView {
public:
    static Ref<TeamMemberItem> create();

    void setMemberData(std::string_view tierLabel, std::string_view title, std::string_view description);
    void permitVisible(bool reached, bool granted);
    /// Grants what is not granted and takes back what is.
    void permitBtn(std::int64_t userId, std::string_view serverName);
    void detailBtn(bool open);
    void setPlayerData(std::string_view tierLabel);
    void setMemberAvatar(const std::vector<int>& avatars);

    bool granted() const { return granted_; }

private:
    void setLook(bool reached);

    bool granted_ = false;
};

/// Another member of the team, with the permissions of the player's home that the player grants to them. Main thread.
class TeamMemberView : public BaseView {
public:
    static Ref<TeamMemberView> create();

    /// The member shown, kept as a copy.
    void setMember(const TeamMemberData& member) { member_ = member; }
    void showInformation();
    void initData();
    void remove();

    const std::vector<Ref<TeamMemberItem>>& rows() const { return rows_; }

protected:
    void initUI() override;
    void bindEvents() override;

private:
    void tapPermission(int row);
    void tapDetail(int row);

    TeamMemberData member_;
    std::vector<Ref<TeamMemberItem>> rows_;
    int lastDetail_ = -1;
    bool detailOpen_ = false;
};

}  // namespace kyv
