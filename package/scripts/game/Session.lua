-- Who is logged in, for scripts whose requests name the player.

local AUTH = 1000

local Session = { userId = nil }

function Session:clear()
    self.userId = nil
end

-- "serverMs,userId,worldStartMs[,age]", or a negative number for a refusal.
gLuaGlobal.NetMgr:on(AUTH, function(payload)
    Session.userId = tonumber(payload:match("^%d+,(%d+),"))
    if Session.userId then
        kyv.LuaNetMgr:LuaLog("logged in as user " .. Session.userId)
    end
end)

return Session
