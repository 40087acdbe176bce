#pragma once

#include "engine/core/Events.h"
#include "net/WSCommand.h"
#include "tests/support/game/Journey.h"

namespace kyv {

/// The running game, fed what a hostile server could send. It records the real replies and pushes of the boot and of a
/// short round on the farm, so that each command can be given its own reply cut short or with one field changed.
class HostileGame : public Journey {
public:
    /// Every command that the receiving end does anything with: a handler, a script, a model that reads it from the
    /// frame stream or a view that hears of it, or holding the frame back.
    static std::vector<WSCommand> commandsHeard();
    /// Frames that are wrong for any command: empty, "ERROR", null, wrong types, huge numbers, deep nesting, broken
    /// UTF-8, and the same gzip-compressed.
    static std::vector<std::string> badPayloads();
    /// A message that inflates far beyond what a frame may be.
    static const std::string& gzipBomb();
    static std::string frameOf(WSCommand command, std::string_view payload);
    /// The JSON text, or the list of fields, with each value replaced by what `change` makes of it. Keys stay.
    static std::string withValues(std::string_view text, const std::function<std::string(std::string_view)>& change);

    /// Enters the farm and plays a short round on it, recording the replies and pushes on the way.
    void enterFarmListening();
    /// Of these commands, those whose real reply has not been seen.
    std::vector<WSCommand> unanswered(const std::vector<WSCommand>& commands) const;
    /// The replies of that command seen so far.
    std::vector<std::string> realReplies(WSCommand command) const;
    /// The longest real reply of each shape (object, array, list), as a payload of another command.
    std::vector<std::string> otherReplies() const;
    /// The same, each cut short and with one field after another changed.
    std::vector<std::string> spoiledReplies(WSCommand command) const;

    /// Takes a message as if the server had sent it, plays until game and server are quiet, and brings the game back
    /// to the farm when the message has sent it to the login or into a reset.
    void receive(std::string_view message);
    void recover();

    /// The account's saved sections, a line of its name and saved text each.
    std::string savedGame();
    /// What the player finds after a login: every map with what stands on it, the backpack and the counters.
    static std::string describeGame();

private:
    /// Tills, sows, waters, fertilises and harvests; fells a tree, breaks a rock, cuts grass and finishes the first
    /// mission; places a chest and a well and takes them back; walks into the house and out again.
    void playRound();

    engine::Subscription listening_;
    std::map<WSCommand, std::vector<std::string>> replies_;
};

}  // namespace kyv
