// The page's side of PageCanvas.cpp: the game's picture into the canvas's 2D context.
mergeInto(LibraryManager.library, {
  // Null where the canvas already has another context (WebGL that SDL could not use).
  nomvia_canvas_has_2d: function () {
    return Module.canvas.getContext("2d") ? 1 : 0;
  },
  nomvia_canvas_width: function () {
    return Module.canvas.width;
  },
  nomvia_canvas_height: function () {
    return Module.canvas.height;
  },

  // `pixels`: width × height, four bytes each (R, G, B, A), rows one after another.
  nomvia_canvas_put: function (pixels, width, height) {
    const context = Module.canvas.getContext("2d");
    let image = Module.nomviaCanvasImage;
    if (!image || image.width !== width || image.height !== height)
      image = Module.nomviaCanvasImage = context.createImageData(width, height);
    image.data.set(HEAPU8.subarray(pixels, pixels + width * height * 4));
    context.putImageData(image, 0, 0);
  },
});
