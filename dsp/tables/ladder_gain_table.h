#pragma once

// Resonance gain of the tuned ladder: entry 99 + 99p is the gain for a tuning p in -1..1. It falls
// smoothly from 0.999969 (entry 0) to 0.25375 (entry 198); entry 199 is a 0 that is read only with
// weight 0, at p = 1.
constexpr int ladderGainTableSize = 200;
extern const float ladderGainTable[ladderGainTableSize];
