// Put by the test server in front of the page's own scripts: everything the
// page writes on its console, its errors and its unhandled rejections, in
// window.pakumoLogged as { type, text }, for every engine alike; and each
// change of the page's visibility, as type "visibility".
(function () {
  const logged = (window.pakumoLogged = []);
  for (const type of ["log", "info", "warn", "error"]) {
    const original = console[type].bind(console);
    console[type] = (...args) => {
      logged.push({ type, text: args.map(String).join(" ") });
      original(...args);
    };
  }
  window.addEventListener("error", (e) => logged.push({ type: "error", text: String(e.message) }));
  document.addEventListener("visibilitychange", () =>
    logged.push({ type: "visibility", text: document.visibilityState }));
  window.addEventListener("unhandledrejection", (e) =>
    logged.push({ type: "error", text: "unhandled rejection: " + String(e.reason) }));
})();
