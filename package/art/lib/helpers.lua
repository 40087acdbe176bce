-- What every {expression} may use.

sin = function(degrees) return math.sin(math.rad(degrees)) end
cos = function(degrees) return math.cos(math.rad(degrees)) end
abs, floor, min, max, sqrt = math.abs, math.floor, math.min, math.max, math.sqrt

-- The palette.
GRASS, GRASS_DETAIL = "#93c464", "#7db252"
SAND, SAND_EDGE = "#e0c795", "#c9ab72"
WATER = "#6db9dd"
SOIL, SOIL_WET = "#a5764b", "#7a5235"
PANEL, CELL, FRAME = "#f7ecd2", "#e8d5a8", "#8a6238"
INK, ACCENT, REFUSAL = "#4a3320", "#e0933a", "#ae4d4d"
LEAF, WOOD, STONE, GOLD, CREAM = "#5fa04e", "#b9854f", "#a9adb0", "#f4c542", "#fffaf0"

-- The colour that lies `share` of the way from a to b.
function mix(a, b, share)
  local result = "#"
  for at = 2, 6, 2 do
    local from, to = tonumber(a:sub(at, at + 1), 16), tonumber(b:sub(at, at + 1), 16)
    result = result .. ("%02x"):format(floor(from + (to - from) * share + 0.5))
  end
  return result
end

-- Light is warm and shade leans to plum, which keeps flat colours from going grey.
function light(colour, share) return mix(colour, "#fffbe0", share or 0.3) end
function dark(colour, share) return mix(colour, "#33202a", share or 0.25) end

-- A number from low (0) to high (1) that depends only on the two keys.
function rand(a, b, low, high)
  local x = floor(a * 7919 + (b or 0) * 104729 + 12345) % 2147483647
  for _ = 1, 3 do
    x = bit.bxor(x, bit.rshift(x, 13)) * 48271 % 2147483647
  end
  low, high = low or 0, high or 1
  return low + (high - low) * x / 2147483647
end

-- The nth of the blank-separated words, starting again after the last.
function pick(n, words)
  local list = {}
  for word in words:gmatch("%S+") do list[#list + 1] = tonumber(word) or word end
  return list[(floor(n) - 1) % #list + 1]
end

-- The "points" of a star around (0, 0).
function star(outer, inner, tips)
  local points = {}
  tips = tips or 5
  for i = 0, 2 * tips - 1 do
    local radius = i % 2 == 0 and outer or inner
    points[#points + 1] = {radius * sin(i * 180 / tips), -radius * cos(i * 180 / tips)}
  end
  return points
end

-- The "d" of a cloud-edged ellipse around (0, 0): a tree's crown, a bush, smoke.
function puff(rx, ry, bumps, seed)
  local d, lastX, lastY = {}, 0, 0
  for i = 0, bumps do
    local n = i % bumps
    local angle, reach = (n + rand(n, seed, -0.2, 0.2)) * 360 / bumps + 10, rand(n + 50, seed, 0.93, 1.03)
    local x, y = rx * reach * sin(angle), -ry * reach * cos(angle)
    local radius = sqrt((x - lastX) ^ 2 + (y - lastY) ^ 2) * 0.6
    d[#d + 1] = i == 0 and {"M", x, y} or {"A", radius, radius, 0, 0, 1, x, y}
    lastX, lastY = x, y
  end
  d[#d + 1] = "Z"
  return d
end
