#pragma once

// Transfer curve of the fuzz: entry i is the output for the driven input y = (i - 256) / 255.
// Entries 0 to 511 rise monotonically (510 and 511 are equal); entry 512 is a 0 that is read
// only with weight 0, at y = 1.
constexpr int fuzzTransferTableSize = 513;
extern const float fuzzTransferTable[fuzzTransferTableSize];
