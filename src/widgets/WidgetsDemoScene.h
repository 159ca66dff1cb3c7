#pragma once

// "WidgetsDemo": the star bar filling and its flying star, praise pictures and a patrol, to look
// at the widgets on their own. Reached with --scene only.
constexpr const char* kWidgetsDemoScene = "WidgetsDemo";
void registerWidgetsDemoScene();
