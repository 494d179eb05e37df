// The field: the game's picture (with any notice over it, as the program
// composed it) as large as the screen holds while keeping its shape, beside
// or above the touch controls, inside the screen's safe area, and full
// screen. It stays sharp at any size: the picture is drawn a whole number of
// times larger with each pixel kept square (the smallest whole size at
// least as large as shown), and the browser brings that down to the exact
// size smoothly, so edges stay crisp and no pixel comes out wider than
// another ("sharp bilinear"). At a whole size it is exact.
export function createDisplay({ canvas, stage, field, pads, say }) {
  // The game's own picture, 1:1: what the tests read back.
  const picture = document.createElement("canvas");
  // At the program's size from the start (setup only confirms it).
  picture.width = 400;
  picture.height = 440;
  const pictureContext = picture.getContext("2d", { alpha: false, willReadFrequently: true });
  const screen = canvas.getContext("2d", { alpha: false });
  let image = null;
  let imageAt = 0;
  let factor = 1; // the canvas holds the picture this many times larger
  let touchShown = false;
  const listeners = [];

  function draw() {
    screen.imageSmoothingEnabled = false;
    screen.drawImage(picture, 0, 0, canvas.width, canvas.height);
  }

  const display = {
    // The picture's size, from the program.
    setup(width, height) {
      if (picture.width !== width || picture.height !== height) {
        picture.width = width;
        picture.height = height;
      }
      display.layout();
    },
    // The picture is read in place from the program's memory.
    present(memory, at) {
      if (!image || image.data.buffer !== memory || imageAt !== at) {
        image = new ImageData(new Uint8ClampedArray(memory, at, picture.width * picture.height * 4),
          picture.width, picture.height);
        imageAt = at;
      }
      pictureContext.putImageData(image, 0, 0);
      draw();
    },
    // The picture as the program made it, RGBA, whatever size it shows at.
    read() {
      return pictureContext.getImageData(0, 0, picture.width, picture.height).data;
    },
    showTouch() {
      if (touchShown) return;
      touchShown = true;
      display.layout();
      for (const listener of listeners) listener();
    },
    onTouchShown(listener) {
      listeners.push(listener);
    },
    get touchShown() {
      return touchShown;
    },
    layout() {
      const ratio = window.devicePixelRatio || 1;
      const portrait = stage.clientHeight > stage.clientWidth;
      stage.classList.toggle("portrait", touchShown && portrait);
      stage.classList.toggle("landscape", touchShown && !portrait);
      for (const p of pads) p.hidden = !touchShown;
      // The room the stage leaves the field: the safe area less the bar,
      // less the pads below it (portrait) or beside it (landscape).
      let width = stage.clientWidth;
      let height = stage.clientHeight;
      if (touchShown) {
        const padRect = pads[0].getBoundingClientRect();
        if (portrait) height -= padRect.height + 16;
        else width -= 2 * (padRect.width + 12);
      }
      const w = picture.width, h = picture.height;
      const scale = Math.max(0.25, Math.min(width / w, height / h));
      // CSS pixels, on whole device pixels.
      const cssWidth = Math.floor(w * scale * ratio) / ratio;
      const cssHeight = Math.floor(h * scale * ratio) / ratio;
      factor = Math.max(1, Math.ceil((cssWidth * ratio) / w - 1e-6));
      if (canvas.width !== w * factor || canvas.height !== h * factor) {
        canvas.width = w * factor;
        canvas.height = h * factor;
      }
      canvas.style.width = cssWidth + "px";
      canvas.style.height = cssHeight + "px";
      field.style.width = cssWidth + "px";
      // A canvas given a new size is cleared: drawn again at once. Not
      // before the program's first picture: the canvas is black until then,
      // and on a slow phone the drawing (a tenth of a second, the first
      // time) would hold up the program's compiling as it streams in.
      if (image) draw();
    },
    toggleFullScreen() {
      if (document.fullscreenElement) document.exitFullscreen();
      else if (document.documentElement.requestFullscreen)
        document.documentElement.requestFullscreen().catch((e) => say("no full screen here (" + e.message + ")"));
    },
  };
  window.addEventListener("resize", () => display.layout());
  document.addEventListener("fullscreenchange", () => display.layout());
  if (window.matchMedia && window.matchMedia("(pointer: coarse)").matches) touchShown = true;
  return display;
}
