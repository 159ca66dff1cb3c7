#pragma once

namespace nv {

// No window and no audio device: the screen has a fixed size (portrait by default), frames step by a fixed
// time and nothing is drawn unless a `shot` asks for a picture.
class HeadlessBackend {
 public:
  static constexpr int kWidth = 540;
  static constexpr int kHeight = 960;
  static void open(int width = kWidth, int height = kHeight);
};

}  // namespace nv
