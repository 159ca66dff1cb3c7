/*
 * Paints two pictures from shapes in code and registers each under the name it is asked for by.
 * Within a painter later fills cover earlier ones, so the order of the calls is the picture's
 * depth.
 */
#include "content/SharedPictures.h"

#include "content/Paint.h"
#include "platform/render/Pictures.h"

namespace {

using namespace paint;

ShapeCanvas paintTray() {
  ShapeCanvas c(320, 80);
  c.fill(roundedRect(0, 10, 320, 70, 22), hex(0xb06d33), hex(0x8a4f22), 10, 80);
  // Spans 0 to 34 over the front's 10 to 80, so the overlap leaves no gap.
  c.fill(roundedRect(0, 0, 320, 34, 17), hex(0xe5ad6a), hex(0xcf8d4a), 0, 34);
  c.fill(roundedRect(24, 6, 272, 8, 4), kWhite.withAlpha(0.3f));
  c.fill(roundedRect(18, 44, 34, 14, 7), hex(0x6a3a16));
  c.fill(roundedRect(268, 44, 34, 14, 7), hex(0x6a3a16));
  return c;
}

ShapeCanvas paintPlate() {
  ShapeCanvas c(256, 96);
  c.fillSoft(ellipse(128, 54, 124, 40), hex(0x000000, 0.18f), 6);
  c.fill(ellipse(128, 46, 126, 44), hex(0xdfe7ef));
  c.fill(ellipse(128, 44, 122, 40), kWhite);
  c.fill(outline(ellipse(128, 46, 86, 27), 4), hex(0xe6edf4));
  return c;
}

}  // namespace

void registerSharedPictures() {
  nv::Pictures::add("tray", paintTray, {60, 36, 60, 36});
  nv::Pictures::add("plate", paintPlate);
}
