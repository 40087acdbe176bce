#pragma once

#include <optional>
#include <vector>

#include "foundation/ui/BaseView.h"
#include "systems/team/TeamRecords.h"

namespace kyv {

class TeamItem;

/// The player's own card in the team: the signature, what each permission means and to whom the player grants it,
/// and the way out of the team or, for the leader, to a new leader. Main thread.
class TeamPlayerView : public BaseView {
public:
    static Ref<TeamPlayerView> create();

    /// The player's record, kept as a copy.
    void setMember(const TeamMemberData& member) { member_ = member; }
    void playerInformation();
    void initData();
    void remove();
    void permit();

protected:
    void initUI() override;
    void bindEvents() override;

private:
    TeamMemberData member_;
    bool leader_ = false;
    bool explanationOpen_ = false;
};

/// The leader picks the member who leads the team next. Main thread.
class TeamSelectLeaderView : public BaseView {
public:
    static Ref<TeamSelectLeaderView> create();

    void initData();
    void yes();

    std::optional<std::int64_t> selected() const {
        return selected_ && selectedId_ != 0 ? std::optional(selectedId_) : std::nullopt;
    }

protected:
    void initUI() override;
    void bindEvents() override;

private:
    struct Choice {
        Ref<TeamItem> cell;
        std::int64_t userId = 0;
        bool homeLocked = false;
    };
    void choose(std::size_t index);

    std::vector<Choice> choices_;
    std::int64_t selectedId_ = 0;
    bool selected_ = false;
};

}  // namespace kyv
