// The last step of the page's mix, as the window's: the master volume, reached
// over about 10 ms so a step does not click, then a soft limiter. The limiter
// follows the mix's peak (at once on the way up, held 30 ms, let go with a
// time constant of 150 ms) and, while that peak is above -3 dBFS, scales the
// mix so the peak comes out on a soft knee bending towards -1 dBFS, which it
// never reaches. So every voice still sounds and nothing clips.
class PakumoMix extends AudioWorkletProcessor {
  static get parameterDescriptors() {
    return [{ name: "gain", defaultValue: 1, minValue: 0, maxValue: 1, automationRate: "k-rate" }];
  }

  constructor() {
    super();
    this.threshold = 0.708;
    this.ceiling = 0.891;
    this.largest = 64;
    this.holdFrames = Math.round(sampleRate * 0.03);
    this.release = Math.exp(-1 / (0.15 * sampleRate));
    this.glide = 1 - Math.exp(-1 / (0.01 * sampleRate));
    this.gain = 1;
    this.peak = 0;
    this.holdLeft = 0;
  }

  process(inputs, outputs, parameters) {
    const input = inputs[0];
    const output = outputs[0];
    const target = parameters.gain[0];
    const knee = this.ceiling - this.threshold;
    const frames = output[0].length;
    const channels = output.length;
    for (let i = 0; i < frames; i++) {
      if (this.gain !== target) {
        this.gain += (target - this.gain) * this.glide;
        if (Math.abs(target - this.gain) < 1e-4) this.gain = target;
      }
      let peak = 0;
      for (let c = 0; c < channels; c++) {
        const from = input[c] || input[0];
        let x = from ? from[i] : 0;
        if (!(x >= -this.largest && x <= this.largest)) x = x > 0 ? this.largest : x < 0 ? -this.largest : 0;
        x *= this.gain;
        output[c][i] = x;
        peak = Math.max(peak, Math.abs(x));
      }
      if (peak >= this.peak) {
        this.peak = peak;
        this.holdLeft = this.holdFrames;
      } else if (this.holdLeft > 0) {
        this.holdLeft--;
      } else {
        this.peak = peak + (this.peak - peak) * this.release;
      }
      if (this.peak <= this.threshold) {
        this.peak = 0;
        continue;
      }
      const u = (this.peak - this.threshold) / knee;
      const scale = (this.threshold + (knee * u) / (1 + u)) / this.peak;
      for (let c = 0; c < channels; c++) output[c][i] *= scale;
    }
    return true;
  }
}

registerProcessor("pakumo-mix", PakumoMix);
