#pragma once

namespace nv {

// "CatalogueDemo": every sprite of the catalogue with its name, a page at a time, with a panel,
// buttons, a bar and texts, to look over the art (the arrows page through it).
constexpr const char* kCatalogueDemoScene = "CatalogueDemo";
void registerCatalogueDemoScene();
// The page the scene shows when it is next built.
void showCatalogueDemoPage(int page);
int catalogueDemoPages();

}  // namespace nv
