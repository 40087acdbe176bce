-- The team panel's party button, which opens the party planning screen: nothing native opens that screen. The panel
-- asks for its members as it opens, so their answer is when the button is bound, or put at the panel's top right when
-- its scene has none.

local GET_ZOVIRUVE_MEMBER = 277
local TEAM, PARTY_FRAME = 89, 98
local BUTTON = "partyBtn"
-- A bound button carries the screen's id as its tag, so that each panel's is bound once.
local BOUND = PARTY_FRAME

local function bind()
    local panel = kyv.UIViewMgr:getInstance():getView(TEAM)
    if not panel then
        return
    end
    local frame = panel:getUIChildByName("frame")
    local button = panel:getUIChildByName(BUTTON) or (frame and frame:childByName(BUTTON))
    if button and button:tag() == BOUND then
        return
    end
    if not button then
        if not frame then
            return
        end
        local size = frame:size()
        button = engine.Image:new("ui/socializeSystem/partyBtn.png")
        button:setName(BUTTON)
        button:setPosition({ x = size.width - 120, y = size.height - 130 })
        frame:addChild(button)
    end
    button:setTag(BOUND)
    button:onTap(function() kyv.UIViewMgr:getInstance():showView(PARTY_FRAME) end)
end

gLuaGlobal.NetMgr:on(GET_ZOVIRUVE_MEMBER, function()
    kyv.UIViewMgr:getInstance():getUILayer():schedule("partyButton", 0.1, bind)
end)

return {}
