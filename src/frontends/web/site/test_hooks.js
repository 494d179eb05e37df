// What the page's tests read, loaded only with the tests' parameters (test,
// trace, frames): each tick's trace digest, the canvas read back after the
// ticks asked for, what the sound has ready, and when the first frame showed.
export function installTestHooks(page, display, sound) {
  const frames = new Map(); // tick -> base64 RGBA, read back from the canvas
  page.digests = [];
  page.digest = (tick, hex) => {
    page.digests[tick] = hex;
  };
  page.frame = (tick) => frames.get(tick) || null;
  // The game's picture as the program made it, RGBA, whatever size it shows at.
  page.pictureData = () => display.read();
  page.soundState = () => sound.state();
  page.onPresent = (tick, capture) => {
    if (!page.firstFrameAt) page.firstFrameAt = performance.now();
    if (capture) frames.set(tick, base64(display.read()));
  };
}

function base64(bytes) {
  let text = "";
  for (let i = 0; i < bytes.length; i += 0x8000)
    text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
  return btoa(text);
}
