// The field: the game's picture (with any notice over it, as the program
// composed it) on the canvas, scaled to the largest whole number of device
// pixels per game pixel that fits beside the controls, and full screen.
export function createDisplay({ canvas, stage, field, pads, bar, say }) {
  const screen = canvas.getContext("2d", { alpha: false });
  let picture = null;
  let pictureAt = 0;
  let touchShown = false;

  const display = {
    // The picture's size, from the program.
    setup(width, height) {
      canvas.width = width;
      canvas.height = height;
      display.layout();
    },
    // The picture is read in place from the program's memory.
    present(memory, at) {
      if (!picture || picture.data.buffer !== memory || pictureAt !== at) {
        picture = new ImageData(new Uint8ClampedArray(memory, at, canvas.width * canvas.height * 4),
          canvas.width, canvas.height);
        pictureAt = at;
      }
      screen.putImageData(picture, 0, 0);
    },
    // The canvas as shown, RGBA.
    read() {
      return screen.getImageData(0, 0, canvas.width, canvas.height).data;
    },
    showTouch() {
      if (touchShown) return;
      touchShown = true;
      display.layout();
    },
    get touchShown() {
      return touchShown;
    },
    layout() {
      const ratio = window.devicePixelRatio || 1;
      let width = window.innerWidth;
      let height = window.innerHeight - bar.getBoundingClientRect().height;
      const portrait = height > width;
      stage.classList.toggle("portrait", touchShown && portrait);
      stage.classList.toggle("landscape", touchShown && !portrait);
      for (const p of pads) p.hidden = !touchShown;
      if (touchShown) {
        if (portrait) height -= 160; // the two pads below the field
        else width -= 2 * (2 * 64 + 10 + 12); // a pad either side
      }
      const w = canvas.width, h = canvas.height;
      const scale = Math.max(1, Math.floor(Math.min((width * ratio) / w, (height * ratio) / h)));
      canvas.style.width = (w * scale) / ratio + "px";
      canvas.style.height = (h * scale) / ratio + "px";
      field.style.width = canvas.style.width;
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
