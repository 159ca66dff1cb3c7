-- About the menu's picture, as bench/plain_sdl.cpp draws it: a sky, clouds, two round buttons,
-- six foods and two text lines, every frame with vsync. With NOMVIA_BENCH_MARKERS=1 it prints
-- "first-frame MS" (process start to the first presented frame, 10 ms ticks) on stderr.
local kTextFont = "/usr/share/fonts/truetype/andika/Andika-Bold.ttf"
local kEmojiFont = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"

local markers = os.getenv("NOMVIA_BENCH_MARKERS") == "1"

-- Milliseconds since the kernel started this process.
local function sinceProcessStart()
  local stat = io.open("/proc/self/stat"):read("*a")
  local fields = {}
  for f in stat:match("%) (.*)"):gmatch("%S+") do fields[#fields + 1] = f end
  local started = tonumber(fields[20]) / 100  -- field 22; the kernel's ticks are 100 a second here
  local uptime = tonumber(io.open("/proc/uptime"):read("*a"):match("^(%S+)"))
  return (uptime - started) * 1000
end

local sky, title, subtitle, emoji
local foods = {"\u{1F34E}", "\u{1F354}", "\u{1F34C}", "\u{1F9C1}", "\u{1F355}", "\u{1F353}"}
local foodColours = {{0.9, 0.2, 0.2}, {0.8, 0.5, 0.2}, {1, 0.85, 0.3}, {0.95, 0.6, 0.7}, {0.95, 0.7, 0.3}, {0.9, 0.15, 0.3}}
local spots = {{85, 365}, {455, 365}, {70, 565}, {470, 565}, {105, 800}, {435, 800}}
local clouds = {{100, 130}, {160, 110}, {220, 140}, {430, 290}, {130, 500}}

-- LÖVE opens files only inside its own folders: a system font is read in by hand.
local function systemFont(path, size)
  local file = io.open(path, "rb")
  if not file then error("font missing: " .. path) end
  local bytes = file:read("*a")
  file:close()
  return love.graphics.newFont(love.filesystem.newFileData(bytes, path:match("[^/]+$")), size)
end

function love.load()
  local data = love.image.newImageData(1, 256)
  for y = 0, 255 do
    local t = y / 255
    data:setPixel(0, y, (0x8c + (0xe8 - 0x8c) * t) / 255, (0xd0 + (0xf4 - 0xd0) * t) / 255, (0xfc + (0xff - 0xfc) * t) / 255, 1)
  end
  sky = love.graphics.newImage(data)
  sky:setFilter("linear", "linear")
  title = systemFont(kTextFont, 110)
  subtitle = systemFont(kTextFont, 40)
  -- LÖVE draws the emoji font's glyphs as white masks, not in colour: the same work, paler foods.
  -- Should the font not load at all, discs in the foods' colours stand in.
  local ok, font = pcall(systemFont, kEmojiFont, 109)
  if ok then emoji = font end
end

local function centredText(font, text, cx, cy)
  love.graphics.setFont(font)
  love.graphics.print(text, cx - font:getWidth(text) / 2, cy - font:getHeight() / 2)
end

function love.draw()
  love.graphics.setColor(1, 1, 1, 1)
  love.graphics.draw(sky, 0, 0, 0, 540, 960 / 256)
  love.graphics.setColor(1, 1, 1, 150 / 255)
  for _, c in ipairs(clouds) do love.graphics.circle("fill", c[1], c[2], 64) end
  love.graphics.setColor(0x4c / 255, 0xc3 / 255, 0x5a / 255, 1)
  love.graphics.circle("fill", 270, 460, 92)
  love.graphics.setColor(0x3d / 255, 0x8d / 255, 0xe0 / 255, 1)
  love.graphics.circle("fill", 270, 680, 50)
  for i, s in ipairs(spots) do
    if emoji then
      love.graphics.setColor(1, 1, 1, 1)
      local scale = 88 / math.max(1, emoji:getWidth(foods[i]))
      love.graphics.setFont(emoji)
      love.graphics.print(foods[i], s[1] - 44, s[2] - emoji:getHeight() * scale / 2, 0, scale, scale)
    else
      love.graphics.setColor(foodColours[i])
      love.graphics.circle("fill", s[1], s[2], 44)
    end
  end
  love.graphics.setColor(0xff / 255, 0x7f / 255, 0x1e / 255, 1)
  centredText(title, "Nomvia", 270, 180)
  love.graphics.setColor(0x2a / 255, 0x3a / 255, 0x6a / 255, 1)
  centredText(subtitle, "Yummy mini games!", 270, 255)
end

function love.run()
  love.load()
  local frames = 0
  return function()
    love.event.pump()
    for name in love.event.poll() do
      if name == "quit" then return 0 end
    end
    love.graphics.origin()
    love.graphics.clear(0, 0, 0, 1)
    love.draw()
    love.graphics.present()
    frames = frames + 1
    if frames == 1 and markers then
      io.stderr:write(string.format("first-frame %.1f\n", sinceProcessStart()))
      io.stderr:flush()
    end
  end
end
