// The touch controls: a pad either side of the field (or both below it on a
// portrait screen). Every finger on them counts: a direction, dash and eat
// at once. The inputs each control holds are the program's, by name.
export function setupTouch({ pads, display, onHeld, onCommand, onTouch }) {
  let bits = {};

  function readTouches(event) {
    event.preventDefault();
    onTouch();
    let held = 0;
    for (const key of document.querySelectorAll(".touch .key")) key.classList.remove("down");
    for (const touch of event.touches) {
      const key = document.elementFromPoint(touch.clientX, touch.clientY);
      if (!key || !key.dataset || !(key.dataset.input in bits)) continue;
      held |= bits[key.dataset.input];
      key.classList.add("down");
    }
    onHeld(held);
  }
  for (const p of pads)
    for (const type of ["touchstart", "touchmove", "touchend", "touchcancel"])
      p.addEventListener(type, readTouches, { passive: false });
  for (const key of document.querySelectorAll(".touch [data-command]"))
    key.addEventListener("touchstart", (event) => {
      event.preventDefault();
      onTouch();
      onCommand(key.dataset.command);
    }, { passive: false });
  // A touch anywhere shows the controls on a screen the page did not know
  // for a touch screen.
  window.addEventListener("touchstart", () => display.showTouch(), { passive: true, capture: true });

  return {
    // "up:1,down:2,...": the inputs by the names the settings give them.
    setInputs(text) {
      bits = Object.fromEntries(text.split(",").map((item) => {
        const [name, bit] = item.split(":");
        return [name, Number(bit)];
      }));
    },
  };
}
