#pragma once

#include "core/vn_paramManager.h"
#include "dsp/engines/arc_engine_table.h"

#include <array>

// The plug-in's 31 parameters on the generic store, with their display texts, the FREQUENCY
// correction of the "2P LP" filter and the engine value lists.
class ParameterManager : public vn_paramManager
{
public:
    enum Index : int
    {
        lowKnob1 = 0, lowKnob2 = 1, lowKnob3 = 2, lowGain = 3,
        midKnob1 = 4, midKnob2 = 5, midKnob3 = 6, midGain = 7,
        highKnob1 = 8, highKnob2 = 9, highKnob3 = 10, highGain = 11,
        filterFrequency = 12, filterResonance = 13,
        inputGain = 14, outputGain = 15, kompressor = 16,
        feedbackAmount = 17, feedbackAttack = 18, feedbackDecay = 19,
        mix = 20, highCrossover = 21, lowCrossover = 22,
        lowActive = 23, midActive = 24, highActive = 25,
        mode = 26, lowEngine = 27, midEngine = 28, highEngine = 29,
        filterType = 30,
    };

    static constexpr int numParameters = 31;
    // LOW, MID and HIGH each hold their three engine knobs and then their gain.
    static constexpr int parametersPerBand = midKnob1 - lowKnob1;

    // Index = EngineType; the names come from the engine table.
    static constexpr std::array<const char*, numEngineTypes> engineNames = arcEngineNames();

    // The value of FILTER TYPE and the index of its name in filterTypeNames.
    enum FilterType : int
    {
        fourPoleLowPass = 0, threePoleLowPass = 1, twoPoleLowPass = 2, fourPoleHighPass = 3,
        twoPoleHighPass = 4, fourPoleBandPass = 5, notch = 6, ms20LowPass = 7, ms20HighPass = 8,
        ms20BandPass = 9, bandPass914 = 10, filterpod = 11, bypass = 12,
    };

    static constexpr int numFilterTypes = 13;

    static constexpr std::array<const char*, numFilterTypes> filterTypeNames {
        "4P LP", "3P LP", "2P LP", "4P HP", "2P HP", "4P BP", "NOTCH",
        "MS20 LP", "MS20 HP", "MS20 BP", "914 BP", "FILTERPOD", "BYPASS",
    };
    static constexpr std::array<const char*, 2> modeNames { "MULTIBAND", "SERIES" };

    ParameterManager();
    ~ParameterManager() override = default;

    float getDspValue (int index) const override;
    void getDisplayText (int index, char* buffer, int length) const override;
    bool prefersPlainValue (int index) const override;
    void getValueStrings (int index, std::vector<std::string>& strings) const override;
};
