-- A terrain tile is named by a mask of the neighbours that share its terrain.

local UP_LEFT, UP, UP_RIGHT, LEFT, RIGHT, DOWN_LEFT, DOWN, DOWN_RIGHT = 1, 2, 4, 8, 16, 32, 64, 128
local TILE, BEYOND = 128, 16

local function has(mask, bits) return bit.band(mask, bits) == bits end

-- Clockwise from the top left: the corner's bit, its two sides, and where it lies.
local CORNERS = {
  {bit = UP_LEFT, across = LEFT, upright = UP, right = false, bottom = false},
  {bit = UP_RIGHT, across = RIGHT, upright = UP, right = true, bottom = false},
  {bit = DOWN_RIGHT, across = RIGHT, upright = DOWN, right = true, bottom = true},
  {bit = DOWN_LEFT, across = LEFT, upright = DOWN, right = false, bottom = true},
}

-- The 46 masks with an edge. A corner counts only together with both its sides.
EDGE_MASKS = {}
for mask = 0, 254 do
  local possible = true
  for _, corner in ipairs(CORNERS) do
    possible = possible and (not has(mask, corner.bit) or has(mask, corner.across + corner.upright))
  end
  if possible then EDGE_MASKS[#EDGE_MASKS + 1] = mask end
end

OVERLAY_MASKS = "2 8 16 64 10 18 72 80 26 74 82 88 27 30 75 86 106 120 210 216"

-- The points around one corner, measured inwards from it, from the side towards the top or bottom.
local function cornerPoints(mask, corner, x, y, radius)
  local across, upright, points = has(mask, corner.across), has(mask, corner.upright), {}
  if has(mask, corner.bit) then return {{-BEYOND, -BEYOND}} end
  if across ~= upright then return {across and {-BEYOND, y} or {x, -BEYOND}} end
  if across then points[1] = {-BEYOND, y} end
  for angle = 0, 90, 15 do
    points[#points + 1] = across and {x * sin(angle), y * cos(angle)}
                              or {x + radius * (1 - cos(angle)), y + radius * (1 - sin(angle))}
  end
  if across then points[#points + 1] = {x, -BEYOND} end
  return points
end

-- The "points" of the terrain's outline in one tile, `inset` from its open sides (`bottom` from the lower one).
-- Every tile is bent by the same wave, one that repeats with the tiles, so that outlines meet.
function outline(mask, inset, bottom, radius, wave)
  local corners = {}
  for i, corner in ipairs(CORNERS) do
    local points = cornerPoints(mask, corner, inset, corner.bottom and bottom or inset, radius)
    for n = 1, #points do
      local point = points[i % 2 == 1 and n or #points + 1 - n]
      corners[#corners + 1] = {corner.right and TILE - point[1] or point[1], corner.bottom and TILE - point[2] or point[2]}
    end
  end
  local function bend(at) return wave * (0.7 * sin(at * 720 / TILE) + 0.5 * sin(at * 360 / TILE + 50)) end
  local text = {}
  for i, from in ipairs(corners) do
    local to = corners[i % #corners + 1]
    local steps = wave == 0 and 1 or max(1, floor((abs(to[1] - from[1]) + abs(to[2] - from[2])) / 6))
    for step = 0, steps - 1 do
      local x, y = from[1] + (to[1] - from[1]) * step / steps, from[2] + (to[2] - from[2]) * step / steps
      text[#text + 1] = ("%.1f,%.1f"):format(x + bend(y), y + bend(x))
    end
  end
  return table.concat(text, " ")
end

-- The names of those of the 49 inner tiles that show picture `n` of `count`.
function variants(prefix, n, count)
  local names = {}
  for variant = 0, 48 do
    if (variant * 5 + floor(variant / 7) * 2) % count == n then names[#names + 1] = prefix .. variant end
  end
  return names
end
