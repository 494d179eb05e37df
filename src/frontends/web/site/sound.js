// The game's sound through Web Audio: the effects, the tune and the master
// volume with its limiter (mix.js, as the window's mixer). When a tune
// starts, holds and ends, and when every sound holds, the program decides;
// this only sounds. Browsers let a page sound only after the player acted:
// the first key, click or touch starts it. The game itself does not wait.
export function createSound({ onState }) {
  const tuneFiles = ["pakumo_title.mp3", "pakumo_game.mp3"];
  let effectCount = 0; // the program says how many effects it has
  let context = null;
  let input = null; // everything is mixed into this
  let finisher = null;
  let gain = 1;
  let held = false;
  let stopped = false;
  const effects = []; // buffers, made from the samples the program hands over
  const tunes = [null, null];
  // The tune the game plays now: which, from where, since when.
  const tune = { playing: false, which: 0, fromMs: 0, sinceMs: 0, source: null, gain: null };

  const running = () => context !== null && context.state === "running";

  // Holding suspends the whole context: every effect stops where it is, and
  // one started meanwhile waits for the release too.
  function follow() {
    if (!context) return;
    if (held || stopped) context.suspend();
    else context.resume();
  }

  function makeEffect(i, { samples, channels, frames, rate }) {
    try {
      const buffer = context.createBuffer(channels, frames, rate);
      for (let c = 0; c < channels; c++) buffer.copyToChannel(samples.subarray(c * frames, (c + 1) * frames), c);
      effects[i] = buffer;
    } catch (e) {
      console.log("pakumo: sound " + i + " can't be played here (" + e.message + "); it stays silent");
    }
  }

  // The program reads the effect's file (its own WAVE reader, the same in
  // every engine) and hands back its samples (effect, below).
  async function loadEffect(i) {
    const file = "sound-" + i + ".wav";
    try {
      const response = await fetch(file);
      if (!response.ok) throw new Error(response.status + " " + response.statusText);
      const bytes = new Uint8Array(await response.arrayBuffer());
      const at = Module._malloc(bytes.length);
      Module.HEAPU8.set(bytes, at);
      Module._pakumo_effect_file(i, at, bytes.length);
      Module._free(at);
    } catch (e) {
      console.log("pakumo: sound " + file + " can't be fetched (" + e.message + "); it stays silent");
    }
  }

  async function loadTune(i, file) {
    try {
      const response = await fetch(file);
      if (!response.ok) throw new Error(response.status + " " + response.statusText);
      tunes[i] = await context.decodeAudioData(await response.arrayBuffer());
      if (tune.playing && tune.which === i) startTuneSource();
    } catch (e) {
      console.log("pakumo: tune " + file + " can't be played (" + e.message + "); playing without music");
    }
  }

  function applyGain() {
    if (!context || !finisher) return;
    const now = context.currentTime;
    if (finisher.volume) finisher.volume.gain.setTargetAtTime(gain, now, 0.01);
    else finisher.parameters.get("gain").setValueAtTime(gain, now);
  }

  function stopTuneSource() {
    if (!tune.source) return;
    const now = context.currentTime;
    tune.gain.gain.setValueAtTime(1, now);
    tune.gain.gain.linearRampToValueAtTime(0, now + 0.01); // no click
    tune.source.stop(now + 0.012);
    tune.source = null;
  }

  function startTuneSource() {
    if (!context || !tunes[tune.which]) return;
    stopTuneSource();
    const buffer = tunes[tune.which];
    const at = (tune.fromMs + performance.now() - tune.sinceMs) / 1000;
    if (at >= buffer.duration) return;
    const now = context.currentTime;
    tune.gain = context.createGain();
    tune.gain.gain.setValueAtTime(0, now);
    tune.gain.gain.linearRampToValueAtTime(1, now + 0.01);
    tune.source = context.createBufferSource();
    tune.source.buffer = buffer;
    tune.source.connect(tune.gain).connect(input);
    tune.source.start(now, Math.max(0, at));
  }

  return {
    get running() {
      return running();
    },
    // At the player's first act, and at every one after while the browser
    // still holds the sound back.
    async start() {
      if (context !== null) {
        if (!running() && !held && !stopped) context.resume();
        return;
      }
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context || stopped) return;
      context = new Context();
      input = context.createGain();
      try {
        await context.audioWorklet.addModule("mix.js");
        finisher = new AudioWorkletNode(context, "pakumo-mix", { outputChannelCount: [2] });
        input.connect(finisher).connect(context.destination);
      } catch (e) {
        // No worklet (an old browser, or a page not served over HTTPS): the
        // browser's compressor keeps the headroom instead.
        const volume = context.createGain();
        const limiter = context.createDynamicsCompressor();
        limiter.threshold.value = -3;
        limiter.knee.value = 2;
        limiter.ratio.value = 20;
        limiter.attack.value = 0.001;
        limiter.release.value = 0.15;
        input.connect(volume).connect(limiter).connect(context.destination);
        finisher = { volume };
      }
      applyGain();
      follow();
      for (let i = 0; i < effectCount; i++) loadEffect(i);
      tuneFiles.forEach((file, i) => loadTune(i, file));
      context.addEventListener("statechange", () => {
        if (running() && tune.playing && !tune.source) startTuneSource();
        onState();
      });
      onState();
    },
    // The game has ended: nothing sounds any more.
    stop() {
      stopped = true;
      follow();
    },

    setEffectCount(count) {
      effectCount = count;
    },
    // What the program calls (web_sound.cpp).
    effect(i, samples, channels, frames, rate) {
      if (context) makeEffect(i, { samples, channels, frames, rate });
    },
    playEffect(i) {
      if (!context || !effects[i]) return;
      const source = context.createBufferSource();
      source.buffer = effects[i];
      source.connect(input);
      source.start();
    },
    holdEffects(hold) {
      held = hold;
      follow();
    },
    setGain(value) {
      gain = value;
      applyGain();
    },
    tuneStart(which, fromMs) {
      tune.playing = true;
      tune.which = which;
      tune.fromMs = fromMs;
      tune.sinceMs = performance.now();
      startTuneSource();
    },
    tuneStop() {
      tune.playing = false;
      if (context) stopTuneSource();
    },

    // What the tests look at.
    state() {
      return {
        context: context ? context.state : "none",
        worklet: !!(finisher && finisher.parameters),
        effects: effects.filter(Boolean).length,
        // Each effect's frames and an FNV-1a digest of its samples' float bytes.
        effectSamples: effects.map((buffer) => {
          let hash = 0x811c9dc5;
          for (let c = 0; c < buffer.numberOfChannels; c++)
            for (const byte of new Uint8Array(buffer.getChannelData(c).slice().buffer))
              hash = Math.imul(hash ^ byte, 0x01000193) >>> 0;
          return { frames: buffer.length, rate: buffer.sampleRate, digest: hash.toString(16) };
        }),
        tunes: tunes.filter(Boolean).length,
        tunePlaying: !!tune.source,
        held,
        gain,
      };
    },
  };
}
