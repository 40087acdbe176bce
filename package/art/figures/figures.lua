-- Who the figures are and how they stand. figure.xml draws them.

FIGURES = {
  {hair = "#5b3a26", coat = "#3c9a7c", trim = "#f4ecd0", legs = "#4f6283", sash = "#d9823b", head = "hat"},
  {hair = "#3d2a2e", coat = "#ef93a8", trim = "#fff4ee", legs = "#fbe3dc", sash = "#c2485f", head = "buns", skirt = true},
  {hair = "#2f2624", coat = "#a8744a", trim = "#ead9b5", legs = "#55504e", sash = "#4d3a2c", head = "band"},
  {hair = "#6a3b24", coat = "#ee9d45", trim = "#fff4dc", legs = "#8a5a44", sash = "#fff4dc", head = "kerchief", skirt = true},
  {hair = "#2d2830", coat = "#5585c0", trim = "#f2d27a", legs = "#3d4763", sash = "#f2d27a", head = "cap"},
}

-- The cards past the drawn five walk as one of them, under frame names of their own, so that their sets add no
-- pixels: card 6 walks as card 3.
SHARED_FIGURES = {[6] = 3, [7] = 2, [8] = 5, [9] = 1, [10] = 4}
CARD_IDS = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}
-- Every card breathes in a skeleton "spine/card/spine_card_%d", placed by its row of kind 0 in /SpinePosData, so that
-- the talk screen shows the card that the player walks as.
CARD_SKELETONS = CARD_IDS

-- How card `card` looks, and the names of the sets drawn as figure `n`: {"chr3", "chr6"}.
function figureOfCard(card) return FIGURES[SHARED_FIGURES[card] or card] end
function setsDrawnAs(n)
  local sets = {"chr" .. n}
  for card, drawn in pairs(SHARED_FIGURES) do
    if drawn == n then sets[#sets + 1] = "chr" .. card end
  end
  table.sort(sets)
  return sets
end

-- The names of one frame in each of `sets`: namesIn({"chr1", "chr9"}, "_lie_1").
function namesIn(sets, suffix)
  local names = {}
  for _, set in ipairs(sets) do names[#names + 1] = set .. suffix end
  return names
end

-- The townsfolk, by NPC id, each unlike the others and unlike every card. Besides the cards' parameters a resident
-- may have a `build` (1 is a card's width), a `size` (1 is a grown card's height), a `beard` (its colour; `longBeard`
-- for an old one's) or a `moustache`, `glasses`, an `apron` (its colour) and a `cloth` for what it wears on its head. Heads of their
-- own: "bun", "bald", "pigtails", "ponytail", "flower" and "scholar". Resident 18 walks as the second card's figure.
RESIDENTS = {
  -- 田婶, who sells seeds: a sturdy woman in a gardener's apron.
  [1] = {hair = "#4a3226", coat = "#6fa24a", trim = "#f4ecd0", legs = "#6d5a4a", sash = "#e0933a", head = "bun",
         skirt = true, apron = "#f4e6c4", build = 1.15},
  -- 老铁, the smith: broad and bald, with a black beard and a leather apron.
  [2] = {hair = "#3b2d28", coat = "#5a4e48", trim = "#d8c3a0", legs = "#3b3430", sash = "#8a6238", head = "bald",
         beard = "#3b2d28", apron = "#8a5a3a", build = 1.25, size = 1.04},
  -- 鲁师傅, the old master of the forge: a grey topknot and beard, a canvas apron.
  [5] = {hair = "#8f8780", coat = "#4f6d8c", trim = "#e6eef8", legs = "#3b4452", sash = "#c9ab72", head = "bun",
         beard = "#b8b0a6", apron = "#c9ab72", build = 1.05},
  -- 柳村长, the village head: tall and white-bearded, in a plum robe.
  [6] = {hair = "#e8e4de", coat = "#7a5a8c", trim = "#efe2f2", legs = "#433a4d", sash = "#d9b44a", head = "bald",
         beard = "#f2efe9", longBeard = true, size = 1.06, build = 0.92},
  -- 玄婆婆, who sells jewels: small, white-haired, in deep green.
  [7] = {hair = "#d9d4cc", coat = "#3f5d56", trim = "#e8efe4", legs = "#46524c", sash = "#9a6bb0", head = "bun",
         skirt = true, size = 0.9},
  -- 小禾, a girl in pigtails.
  [9] = {hair = "#4a2f22", coat = "#f2c34e", trim = "#fff6dc", legs = "#8fbf6a", sash = "#e06a5a", head = "pigtails",
         skirt = true, size = 0.84},
  -- 周先生, the scholar: slim, in glasses and a dark cap.
  [13] = {hair = "#1f1a1c", coat = "#8fb3c9", trim = "#e6eef8", legs = "#2e3a52", sash = "#2e3a52", head = "scholar",
          cloth = "#2b2630", glasses = true, build = 0.9, size = 1.05},
  -- 绣娘, the seamstress: a flower in her hair, in lavender.
  [14] = {hair = "#3a2224", coat = "#9a6bb0", trim = "#fde8ee", legs = "#f6d6de", sash = "#f2d27a", head = "flower",
          cloth = "#f08a9a", skirt = true},
  -- 牛伯, the herdsman: stout, grey-bearded, in a brown cap.
  [15] = {hair = "#6d6258", coat = "#8c6a3e", trim = "#efe0c2", legs = "#4f5d3a", sash = "#c99a3a", head = "cap",
          cloth = "#6b4a30", beard = "#9a9088", build = 1.18},
  -- 小满, who keeps the cats: a ponytail, in teal.
  [16] = {hair = "#7a3e24", coat = "#67b3a8", trim = "#f0faf6", legs = "#f4e1c8", sash = "#f08a5a", head = "ponytail",
          skirt = true, size = 0.92},
  -- 张屠户, the butcher: the broadest of all, shaven but for a moustache, in a white apron over red.
  [17] = {hair = "#251c18", coat = "#b24c3c", trim = "#f3dcc8", legs = "#4a3a34", sash = "#7a2e24", head = "bald",
          moustache = "#251c18", apron = "#f3efe6", build = 1.32, size = 1.02},
  [18] = FIGURES[2],
}
RESIDENT_IDS = {1, 2, 5, 6, 7, 9, 13, 14, 15, 16, 17, 18}
-- Those that walk as a figure of their own.
OWN_FIGURE_IDS = {1, 2, 5, 6, 7, 9, 13, 14, 15, 16, 17}

-- A pose: `step` (-1 to 1) swings the legs, `crouch` lowers the body, `reach` turns the arms forwards from hanging
-- (0) over level (90) to straight up (180), and a `tool` points the same way by `aim`.
STRIDE = {0, 0.7, 1, 0.7, 0, -0.7, -1, -0.7}

local function swing(tool)
  local raised, down = {tool = tool, reach = 150, aim = 205, crouch = -3}, {tool = tool, reach = 52, aim = 68, crouch = 9}
  return {raised, raised, {tool = tool, reach = 105, aim = 130}, down}
end

local canHeld, canTipped = {tool = "can", reach = 55, aim = 90}, {tool = "can", reach = 75, aim = 55, crouch = 3, pouring = true}
local canDipped = {tool = "can", reach = 35, aim = 55, crouch = 18}
local rodUp, rodOut = {tool = "rod", reach = 130, aim = 190}, {tool = "rod", reach = 62, aim = 125, line = true}
local sickleBack, sickleOut = {tool = "sickle", reach = 110, aim = 165}, {tool = "sickle", reach = 48, aim = 75, crouch = 14}
local dig, heave = {tool = "shovel", reach = 45, aim = 48, crouch = 10}, {tool = "shovel", reach = 65, aim = 100}

ACTIONS = {
  axe = swing("axe"),
  pickaxe = swing("pickaxe"),
  hoe = swing("hoe"),
  sickle = {sickleBack, sickleBack, sickleOut, sickleOut},
  shovel = {heave, dig, dig, heave},
  harvest = {{reach = 35, crouch = 18}, {reach = 70, crouch = 8}, {reach = 170}, {reach = 170}},
  watercan = {canHeld, canTipped, canTipped, canTipped},
  refill = {canHeld, canDipped, canDipped, canHeld},
  fishcast = {rodUp, rodUp, rodOut, rodOut},
  fishing = {rodOut, rodOut, rodOut, rodOut},
  finishfish = {rodOut, rodUp, rodOut, rodUp},
}

-- The frames of the sets drawn alike in one direction as a list of {pose, names, group}, so that each pose is drawn
-- once. Standing and walking are drawn all the time and share the sheet's first page; each other action has pages of its
-- own, which are read only once a figure does it.
function posesOf(sets, side)
  local list, known = {}, {}
  local function add(name, pose, group)
    local key = table.concat({pose.step or 0, pose.reach or "", pose.tool or "", pose.aim or "", pose.crouch or 0}, " ")
    if not known[key] then
      known[key] = {pose = pose, names = {}, group = group or ""}
      list[#list + 1] = known[key]
    end
    for _, set in ipairs(sets) do table.insert(known[key].names, set .. "_" .. name) end
  end
  add(side, {})
  add("lift_" .. side, {reach = 170}, "lift")
  for i, step in ipairs(STRIDE) do
    add(side .. i, {step = step})
    add("walk_" .. side .. i, {step = step})
    add("lift_" .. side .. i, {step = step, reach = 170}, "lift")
  end
  for action in ("axe pickaxe hoe sickle shovel harvest watercan refill fishcast fishing finishfish"):gmatch("%S+") do
    for i, pose in ipairs(ACTIONS[action]) do add(action .. "_" .. side .. i, pose, action) end
  end
  return list
end

SKIN, OUTLINE = "#fcd9b6", "#5a3c2a"
