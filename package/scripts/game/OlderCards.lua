-- A button for the older card screen, which only scripts open: under 角色 at the top right, left of the squad's cards,
-- below the place of the button that leaves a mine and above the hand's button.

local GET_MISSION_LIST = 57
local CARD = 18

local BUTTONS = {
    {
        name = "oldCardsBtn",
        picture = "mainUI/btn_oldCards.png",
        x = -196,
        y = -382,
        action = function() kyv.UIViewMgr:getInstance():showView(CARD) end,
    },
}

gLuaGlobal.NetMgr:on(GET_MISSION_LIST, function()
    kyv.UIViewMgr:getInstance():getUILayer():schedule("olderCardsCorner", 0.5, function()
        gLuaGlobal.HudCorner:dress(BUTTONS, "node_righttop")
    end)
end)

return {}
