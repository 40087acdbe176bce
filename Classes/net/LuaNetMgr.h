#pragma once

#include <algorithm>
#include <string>
#include <unordered_set>
#include <vector>

namespace kyv {

/// Lets scripts hear the frames of the commands they register, ahead of the game's own handlers. Main thread.
class LuaNetMgr {
public:
    static LuaNetMgr* getInstance();

    void addMsgId(int command) { registered_.insert(command); }
    void removeMsgId(int command) { registered_.erase(command); }
    /// Numbers with commas between them. 0, and what is no number, is skipped.
    void addMsgList(const std::string& list);
    /// Forgets every command, as the scripts that asked for them go with the game's end.
    void clear() { registered_.clear(); }

    /// The commands that scripts listen to, in ascending order.
    std::vector<int> registeredCommands() const {
        std::vector<int> commands(registered_.begin(), registered_.end());
        std::ranges::sort(commands);
        return commands;
    }
    /// Runs the scripts' handler when the command is registered, and says whether it was.
    bool dealMsg(int command, const std::string& payload);
    /// The frame last handed to the scripts.
    int getMsgId() const { return command_; }
    std::string getMsgStr() const { return payload_; }

    void send(const std::string& text);

    static void LuaLog(const std::string& text);
    static void MessageBox(const std::string& message, const std::string& title);

private:
    std::unordered_set<int> registered_;
    int command_ = 0;
    std::string payload_;
};

}  // namespace kyv
