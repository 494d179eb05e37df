// Headless backend: virtual clock, replay input, trace and frames.
