#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "server/rules/progress/Goals.h"

namespace server {

/// All that the player has ever done. Achievements and the codex are read from it.
struct Tally {
    static constexpr std::string_view kSection = "tally";

    /// By deed, then by id.
    std::map<Deed, std::map<int, std::int64_t>> counts;

    void fields(auto& field) { field("counts", counts); }

    /// For id 0, the sum over all ids.
    std::int64_t count(Deed deed, int id) const;
};

/// The marks behind the client's "new" dots: 0 unread, 1 read.
struct Marks {
    static constexpr std::string_view kSection = "marks";
    static constexpr int kUnread = 0;

    /// By "kind:id".
    std::map<std::string, int> values;

    void fields(auto& field) { field("values", values); }
};

struct MissionLog {
    static constexpr std::string_view kSection = "missions";

    struct Ongoing {
        /// By the objective's index.
        std::map<int, std::int64_t> progress;
        int talkTarget = 0;
        int talkStep = 0;

        void fields(auto& field) { field("progress", progress)("talkTarget", talkTarget)("talkStep", talkStep); }

        std::int64_t progressOf(int index) const { return progress.contains(index) ? progress.at(index) : 0; }
        /// An objective that is reached stays as it is.
        void advance(const Goal& mission, Deed deed, int id, std::int64_t amount, int itemId = 0);
    };

    std::map<int, Ongoing> ongoing;
    std::set<int> finished;
    std::set<int> milestonesPaid;
    /// -1 is an empty place.
    std::vector<int> tracked{-1, -1, -1, -1, -1};

    void fields(auto& field) {
        field("ongoing", ongoing)("finished", finished)("milestonesPaid", milestonesPaid)("tracked", tracked);
    }
};

}  // namespace server
