-- Buttons that scripts put in a corner of the HUD: the top-left one, beside the mailbox, unless they name another.

local MAIN_VIEW = 1
local CORNER = "node_lefttop"

local HudCorner = {}

-- Each new HUD gets the buttons once. A button is { name, picture, x, y (or the first row), action }; x and y are
-- taken from the corner's node, which the HUD keeps at its side of a wide window.
function HudCorner:dress(buttons, cornerName)
    local hud = kyv.UIViewMgr:getInstance():getView(MAIN_VIEW)
    local corner = hud and hud:getUIChildByName(cornerName or CORNER)
    if not corner or corner:childByName(buttons[1].name) then
        return
    end
    for _, button in ipairs(buttons) do
        local image = engine.Image:new(button.picture)
        image:setName(button.name)
        image:setPosition({ x = button.x, y = button.y or -14 })
        image:onTap(button.action)
        corner:addChild(image)
    end
end

return HudCorner
