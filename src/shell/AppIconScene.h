#pragma once

// "AppIcon": the game's icon, full-bleed in the middle square of a portrait screen, its picture
// inside the middle 80 % so a phone may cut it to any shape. scripts/web/assets.sh shoots it for
// the installed web app.
constexpr const char* kAppIconSceneName = "AppIcon";
void registerAppIconScene();
