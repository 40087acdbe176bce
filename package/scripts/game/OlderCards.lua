-- A button under the mailbox for the older card screen, which only scripts open.

local GET_MISSION_LIST = 57
local CARD = 18

local BUTTONS = {
    {
        name = "oldCardsBtn",
        picture = "mainUI/btn_oldCards.png",
        x = 256,
        y = -160,
        action = function() kyv.UIViewMgr:getInstance():showView(CARD) end,
    },
}

gLuaGlobal.NetMgr:on(GET_MISSION_LIST, function()
    kyv.UIViewMgr:getInstance():getUILayer():schedule("olderCardsCorner", 0.5, function()
        gLuaGlobal.HudCorner:dress(BUTTONS)
    end)
end)

return {}
