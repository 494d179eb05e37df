// The keys panel: the keys of each of the game's inputs, and a new key for
// one. The game stands still while it is open; the program keeps the keys
// in the storage at once.
const actions = [
  ["walk left", 2],
  ["walk right", 3],
  ["jump", 0],
  ["eat (and start)", 4],
  ["dash (held with a direction)", 5],
];

export function setupKeysPanel({ dialog, table, openButton, defaultsButton, canvas }) {
  let rebinding = null; // the input waiting for its new key

  const keyNames = (bit) => Module.ccall("pakumo_key_names", "string", ["number"], [bit]);
  const rebind = (bit, key, code) =>
    Module.ccall("pakumo_rebind", null, ["number", "string", "string"], [bit, key, code]);

  function show() {
    table.replaceChildren();
    for (const [label, bit] of actions) {
      const row = table.insertRow();
      row.insertCell().textContent = label;
      const keys = row.insertCell();
      keys.textContent = rebinding === bit ? "press a key (Esc: keep)" : keyNames(bit);
      if (rebinding === bit) keys.className = "waiting";
      const change = document.createElement("button");
      change.type = "button";
      change.textContent = "Change";
      change.addEventListener("click", () => {
        rebinding = bit;
        show();
      });
      row.insertCell().append(change);
    }
  }

  openButton.addEventListener("click", () => {
    if (!window.Module || !Module.calledRun) return;
    Module._pakumo_pause(); // the game waits while the keys change
    show();
    dialog.showModal();
  });
  defaultsButton.addEventListener("click", () => {
    Module.ccall("pakumo_default_keys", null, [], []);
    show();
  });
  dialog.addEventListener("close", () => {
    rebinding = null;
    canvas.focus();
  });

  return {
    // A key pressed while the panel is open is the panel's, not the game's;
    // true when it took it.
    takeKey(event) {
      if (rebinding !== null) {
        event.preventDefault();
        if (event.key !== "Escape") rebind(rebinding, event.key, event.code);
        rebinding = null;
        show();
        return true;
      }
      return dialog.open; // its own keys (Esc closes it)
    },
  };
}
