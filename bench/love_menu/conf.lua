-- The same window as bench/plain_sdl.cpp; no sound, physics or joysticks, as neither program uses them.
function love.conf(t)
  t.identity = "nomvia_bench"
  t.window.title = "love_menu"
  t.window.width = 540
  t.window.height = 960
  t.window.resizable = true
  t.window.vsync = 1
  t.modules.audio = false
  t.modules.sound = false
  t.modules.physics = false
  t.modules.joystick = false
  t.modules.touch = false
  t.modules.video = false
end
