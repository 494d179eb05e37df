// The browser's storage, where the page keeps what the desktop keeps in
// files: the best score and the settings, each as its file's own text.
// Storage that can't be read or written (a private window, a full disk, a
// browser set to keep nothing) is one line on the console, and the game
// plays on.
// Another tab's best score reaches this one's program, which keeps the
// higher of the two when it saves (web_storage.cpp).
window.addEventListener("storage", (event) => {
  if (event.key === "pakumo.ranking" && window.Module && Module._pakumo_stored_best_changed)
    Module._pakumo_stored_best_changed();
});

export const storage = {
  read(key) {
    try {
      return window.localStorage.getItem(key);
    } catch (e) {
      console.log("pakumo: the page's storage can't be read (" + e + ")");
      return null;
    }
  },
  write(key, value) {
    try {
      window.localStorage.setItem(key, value);
      return true;
    } catch (e) {
      console.log("pakumo: the page's storage can't be written (" + e + ")");
      return false;
    }
  },
};
