// The WebGL canvas keeps its pixels from one frame to the next, so a frame can be drawn in part
// straight into it: no kept frame to switch to and copy from each frame.
mergeInto(LibraryManager.library, {
  // Before SDL makes its WebGL context: the context is asked to keep its drawing buffer.
  nomvia_canvas_keep_pixels__deps: ["$EGL"],
  nomvia_canvas_keep_pixels: function () {
    EGL.contextAttributes.preserveDrawingBuffer = true;
  },
  // What the browser gave: 1 when the current WebGL context keeps its pixels.
  nomvia_canvas_keeps_pixels: function () {
    const context = Module.ctx;
    const attributes = context && context.getContextAttributes ? context.getContextAttributes() : null;
    return attributes && attributes.preserveDrawingBuffer ? 1 : 0;
  },
});
