#pragma once

// The fuzz shaping: x times (amount x 31.415926536 + 1), limited to [-1, 1], read from
// fuzzTransferTable with linear interpolation, times outputGain. A driven input that is NaN
// reads the centre of the curve, as 0 does.
float fuzzCurve (float x, float amount, float outputGain);
