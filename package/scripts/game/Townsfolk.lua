-- The townsfolk's corner of the HUD, beside the mailbox: the navigation list and the levels of favour.

local GET_NPC_LIST = 37
local FIND_WAY, NPC_APPROVE = 72, 83
local FAVOUR_PER_LEVEL = 100

local Townsfolk = { bestFavour = 0 }

local function views()
    return kyv.UIViewMgr:getInstance()
end

-- The levels show how far the player's best friend in town has come, as the last list of residents told it.
function Townsfolk:showLevels()
    local levels = views():showView(NPC_APPROVE)
    if levels then
        levels:initData(math.floor(self.bestFavour / FAVOUR_PER_LEVEL))
    end
end

-- The second row, under the mailbox and right of the small map: 寻人 and 好感, then the journals' two. The row keeps
-- below the strip of guide icons, which can fill the top edge, and high enough that a bed or a nest by a room's back
-- wall still shows beneath it; it ends left of the label of a walk to a target, over the middle of the window.
local BUTTONS = {
    { name = "findWayBtn", picture = "mainUI/btn_findway.png", x = 256, y = -151 },
    { name = "favorBtn", picture = "mainUI/btn_favor.png", x = 381, y = -151 },
}
BUTTONS[1].action = function() views():showView(FIND_WAY) end
BUTTONS[2].action = function() Townsfolk:showLevels() end

gLuaGlobal.NetMgr:on(GET_NPC_LIST, function(payload)
    local best = 0
    for favour in payload:gmatch('"approve"%s*:%s*(%d+)') do
        best = math.max(best, tonumber(favour))
    end
    Townsfolk.bestFavour = best
    views():getUILayer():schedule("townsfolkCorner", 0.5, function() gLuaGlobal.HudCorner:dress(BUTTONS) end)
end)

return Townsfolk
