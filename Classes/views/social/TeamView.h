#pragma once

#include <array>
#include <string_view>

#include "foundation/ui/BaseView.h"
#include "systems/team/TeamRecords.h"

namespace kyv {

/// What a slot of the team panel holds, by `SocializeSystem::checkType`.
enum class MemberDataType : int { Empty = 0, Self = 1, Other = 2 };

/// A member's slot on the team panel, and a choice on the leader choice. Main thread.
class TeamItem : public BaseView {
public:
    static Ref<TeamItem> create();

    /// `member` is null for an empty slot.
    void setData(const TeamMemberData* member, MemberDataType type);
    void setNodeVisible(bool nameShown, bool heartShown);
    /// For the leader choice: the portrait unclipped, the intimacy uncapped and hidden.
    void setSelectData(const TeamMemberData& member);
    void selectBtn(bool selected);
};

/// The player's team: six slots of members, the team's name and the way to its log. Main thread.
class TeamView : public BaseView {
public:
    /// By the index of a tier of intimacy, which is also the number of a permission of the home.
    static constexpr std::array<std::string_view, 4> kTierNames{"好友", "知心", "亲密", "称号"};
    static constexpr std::array<std::string_view, 4> kTierLabels{
        "好友(100):", "知心(200):", "亲密(300):", "称号(500):"};
    static constexpr std::array<std::string_view, 4> kPermissionTitles{"获取资源", "钓鱼抓蟹", "装扮庄园", "特殊称号"};
    static constexpr std::array<std::string_view, 4> kPermissionDescriptions{
        "允许他/她到你的家园砍树割草敲石头等基本操作。", "你的亲友可以来你这里获得你的特殊的鱼蟹产物。",
        "亲友们也可以装扮你的家园啦！", "亲友可以佩戴‘XXX的同心’头衔显示出来。"};
    static constexpr int kSlots = 6;

    static Ref<TeamView> create();

    void initData();
    void setTeamName();
    void addLeadImg(Vec2 point);
    void teamInformation();

protected:
    void initUI() override;
    void bindEvents() override;

private:
    void openSlot(const TeamMemberData* member, MemberDataType type);
};

}  // namespace kyv
