#pragma once

#include "core/ZarvelinOruAudioProcessor.h"

namespace fuzz
{
// Constructing a processor takes far longer than most inputs, so entries that only set parameters
// share a few instances: each call brings instance `slot` (0..2) back to a new instance's values,
// preset name and preset index. Audio state is not reset; processBlocks constructs its own.
ZarvelinOruAudioProcessor& freshProcessor (int slot);
} // namespace fuzz
