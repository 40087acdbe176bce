/*
 * Passes frames of registered commands to the scripts' one handler and offers scripts sending,
 * logging and message boxes.
 */
#include "net/LuaNetMgr.h"

#include "engine/host/Application.h"
#include "engine/script/Script.h"
#include "foundation/Fields.h"
#include "net/WSManager.h"

namespace kyv {

LuaNetMgr* LuaNetMgr::getInstance() {
    static LuaNetMgr bridge;
    return &bridge;
}

void LuaNetMgr::addMsgList(const std::string& list) {
    // "3,0,7" registers 3 and 7.
    for (const int command : Fields(list).ints()) {
        if (command != 0) {
            addMsgId(command);
        }
    }
}

bool LuaNetMgr::dealMsg(int command, const std::string& payload) {
    if (!registered_.contains(command)) {
        return false;
    }
    // Stored before the script runs, because the handler gets no arguments and reads the frame
    // through `getMsgId` and `getMsgStr`.
    command_ = command;
    payload_ = payload;
    script::executeString("gLuaGlobal.NetMgr:dealOneMsg()");
    return true;
}

void LuaNetMgr::send(const std::string& text) {
    // Scripts start at launch, well before there is a link.
    if (WSManager::instance) {
        WSManager::instance->send(text);
    }
}

void LuaNetMgr::LuaLog(const std::string& text) { script::print(text); }
void LuaNetMgr::MessageBox(const std::string& message, const std::string& title) { host::messageBox(title, message); }

}  // namespace kyv
