-- The team panel's party button, which opens the party planning screen: nothing native opens that screen. The panel
-- asks for its members as it opens, so their answer is when the button is bound, or put at the panel's top right when
-- its scene has none.

local GET_ZOVIRUVE_MEMBER = 277
local TEAM, PARTY_FRAME = 89, 98
local BUTTON = "partyBtn"

local function bind()
    local panel = kyv.UIViewMgr:getInstance():getView(TEAM)
    if not panel then
        return
    end
    local button = panel:getUIChildByName(BUTTON)
    if not button then
        local frame = panel:getUIChildByName("frame")
        if not frame then
            return
        end
        local size = frame:size()
        button = engine.Image:new("ui/socializeSystem/partyBtn.png")
        button:setName(BUTTON)
        button:setPosition({ x = size.width - 120, y = size.height - 130 })
        frame:addChild(button)
    end
    button:onTap(function() kyv.UIViewMgr:getInstance():showView(PARTY_FRAME) end)
end

gLuaGlobal.NetMgr:on(GET_ZOVIRUVE_MEMBER, function()
    kyv.UIViewMgr:getInstance():getUILayer():schedule("partyButton", 0.1, bind)
end)

return {}
