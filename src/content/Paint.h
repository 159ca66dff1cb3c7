#pragma once
#include "platform/render/Painting.h"

// What the game's picture painters write with, brought in by `using namespace paint;` inside a
// painter file's own unnamed namespace: the shapes, the colour helpers and the canvas.
namespace paint {
using namespace nv::shape;
using nv::Color;
using nv::hex;
using nv::lighten;
using nv::shade;
using nv::ShapeCanvas;
using nv::Vec2;

inline const Color kWhite = Color::white();
}  // namespace paint
