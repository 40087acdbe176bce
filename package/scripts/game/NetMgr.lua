-- Frames to and from the game server. A script hears a frame before the game's own handler does.

local bridge = kyv.LuaNetMgr:getInstance()
local listeners = {} -- by command, oldest first

local NetMgr = {}

-- Calls listener(payload) for each frame of the command. Returns a function that ends it.
function NetMgr:on(command, listener)
    local entry = { call = listener }
    listeners[command] = listeners[command] or {}
    table.insert(listeners[command], entry)
    bridge:addMsgId(command)

    return function()
        local others = {}
        for _, other in ipairs(listeners[command] or {}) do
            if other ~= entry then
                table.insert(others, other)
            end
        end
        entry.ended = true
        listeners[command] = others
        if #others == 0 then
            bridge:removeMsgId(command)
        end
    end
end

function NetMgr:send(command, ...)
    bridge:send(string.format("%04d %s", command, table.concat({ ... }, ",")))
end

-- Called by the game.
function NetMgr:dealOneMsg()
    local payload = bridge:getMsgStr()
    for _, entry in ipairs({ unpack(listeners[bridge:getMsgId()] or {}) }) do
        if not entry.ended then
            entry.call(payload)
        end
    end
end

return NetMgr
