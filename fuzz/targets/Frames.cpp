#include "fuzz/Target.h"
#include "net/WSManager.h"
#include "tests/support/game/HostileGame.h"

namespace fuzz {
namespace {

using namespace kyv;

/// Received frames, through the socket's receive path into the handlers of a game that runs on the farm. After a
/// frame that has sent it to the login or into a reset, the game is brought back before the next.
class Frames : public TargetOn<HostileGame> {
public:
    Frames() {
        // What a hostile server can make the game say is expected here.
        expectProblem("");
        enterFarmListening();
    }

    std::vector<std::string> seeds() override {
        std::vector<std::string> all;
        for (const WSCommand command : commandsHeard()) {
            std::vector<std::string> replies = realReplies(command);
            std::ranges::copy(spoiledReplies(command), std::back_inserter(replies));
            for (const std::string& reply : replies) {
                all.push_back(frameOf(command, reply));
            }
            all.push_back(frameOf(command, "-1"));
        }
        return all;
    }

    void feed(std::string_view input) override { receive(input); }
};

}  // namespace

std::unique_ptr<Target> makeTarget() { return std::make_unique<Frames>(); }

}  // namespace fuzz
