/*
 * Fills the generic parameter store from one constant table and overrides how some values are read
 * and shown. The constructor passes each row to addParameter; afterwards the methods work from an
 * index and the values the base class holds, and keep no state of their own. The DSP side gets a
 * corrected and capped cutoff for the filter frequency, while the display text is made from the
 * uncorrected value, so the two differ on purpose for the two-pole low-pass.
 */
#include "core/ParameterManager.h"

#include <cmath>
#include <cstdio>
#include <iterator>

namespace
{
// One addParameter call as data; the members stand in the order of its arguments.
struct ParameterRow
{
    // The parameter's number in ParameterManager::Index, independent of the row's position: the
    // first row has 21.
    int index;
    const char* longName;
    const char* shortName;
    const char* unit;
    // Range and default are in the parameter's own unit, such as 5500 for a crossover in Hz, not
    // scaled to 0..1.
    float minimum;
    float maximum;
    float defaultValue;
    int type;
};

using Type = vn_paramManager::Type;

// Rows in the order in which they are added.
constexpr ParameterRow parameterRows[] {
    { 21, "HI CROSSOVER", "Hi XOver", "Hz", 1000.0f, 10000.0f, 5500.0f, Type::frequency },
    { 22, "LO CROSSOVER", "Lo XOver", "Hz", 100.0f, 1000.0f, 550.0f, Type::frequency },
    { 11, "HIGH GAIN", "Hi Gain", "dB", -80.0f, 12.0f, 0.0f, Type::decibel },
    { 3, "LOW GAIN", "Lo Gain", "dB", -80.0f, 12.0f, 0.0f, Type::decibel },
    { 7, "MID GAIN", "Mid Gain", "dB", -80.0f, 12.0f, 0.0f, Type::decibel },
    { 25, "HIGH ACTIVE", "HiActive", "", 0.0f, 1.0f, 1.0f, Type::onOffSwitch },
    { 24, "MID ACTIVE", "MidActiv", "", 0.0f, 1.0f, 1.0f, Type::onOffSwitch },
    { 23, "LOW ACTIVE", "LoActive", "", 0.0f, 1.0f, 1.0f, Type::onOffSwitch },
    { 26, "MODE", "Mode", "", 0.0f, 1.0f, 0.0f, Type::choice },
    { 8, "HIGH 1", "HiKnob 1", "", 0.0f, 1.0f, 0.0f, Type::linear },
    { 9, "HIGH 2", "HiKnob 2", "", 0.0f, 1.0f, 0.0f, Type::linear },
    { 10, "HIGH 3", "HiKnob 3", "", 0.0f, 1.0f, 0.0f, Type::linear },
    { 29, "HIGH ENGINE", "Hi Type", "", 0.0f, (float) (numEngineTypes - 1), 0.0f, Type::choice },
    { 4, "MID 1", "MidKnob1", "", 0.0f, 1.0f, 0.0f, Type::linear },
    { 5, "MID 2", "MidKnob2", "", 0.0f, 1.0f, 0.0f, Type::linear },
    { 6, "MID 3", "MidKnob3", "", 0.0f, 1.0f, 0.0f, Type::linear },
    { 28, "MID ENGINE", "Mid Type", "", 0.0f, (float) (numEngineTypes - 1), 0.0f, Type::choice },
    { 0, "LOW 1", "LoKnob 1", "", 0.0f, 1.0f, 0.0f, Type::linear },
    { 1, "LOW 2", "LoKnob 2", "", 0.0f, 1.0f, 0.0f, Type::linear },
    { 2, "LOW 3", "LoKnob 3", "", 0.0f, 1.0f, 0.0f, Type::linear },
    { 27, "LOW ENGINE", "Lo Type", "", 0.0f, (float) (numEngineTypes - 1), 0.0f, Type::choice },
    { 12, "FREQUENCY", "FiltFreq", "Hz", 40.0f, 20000.0f, 20000.0f, Type::frequency },
    { 13, "RESONANCE", "FiltResn", "", 0.0f, 1.0f, 0.0f, Type::linear },
    { 14, "INPUT", "Input", "dB", -40.0f, 6.0f, 0.0f, Type::decibel },
    { 15, "OUTPUT", "Output", "dB", -60.0f, 6.0f, 0.0f, Type::decibel },
    { 16, "KOMPRESSOR", "Compress", "", 0.0f, 1.0f, 0.0f, Type::linear },
    { 17, "AMOUNT", "Feedback", "dB", -100.0f, 6.0f, -100.0f, Type::decibel },
    { 18, "ATTACK", "FdbkAttk", "", 0.0f, 100.0f, 0.0f, Type::linear },
    { 19, "DECAY", "FdbkDcay", "", 0.0f, 100.0f, 0.0f, Type::linear },
    { 30, "FILTER TYPE", "FiltType", "", 0.0f, (float) (ParameterManager::numFilterTypes - 1), 0.0f, Type::choice },
    { 20, "MIX", "MIX", "%", 0.0f, 100.0f, 100.0f, Type::percentage },
};

// Checks the number of rows only; a repeated or skipped index would still compile.
static_assert (std::size (parameterRows) == ParameterManager::numParameters);

// In Hz. The knob itself ends at 20000, but the two-pole correction can go beyond this limit.
constexpr float maximumFilterFrequency = 21000.0f;

// Frequency bent upward for the two-pole low-pass, whose cutoff sits below the knob's value.
float twoPoleLowPassFrequency (float frequency)
{
    // 1000 Hz becomes 1000 / (0.0238 + 0.3725), about 2523 Hz. 20000 Hz becomes about 23545, which
    // getDspValue then cuts to 21000; the cut sets in near 15670 Hz on the knob.
    return frequency / (frequency * 2.384848e-05f + 0.37247932f);
}

// r = p + 0.5 truncated picks the form; comparing p + 0.5 itself with the limits is the same test.
void writeFrequencyText (char* buffer, int length, float hz)
{
    // The half moves each change of form to where the shorter form would round up: 999.6 gives
    // 1000.1 and prints as "1.00k", not "1000". Other results are "40.0", "550", "5.50k" and
    // "20.0k".
    const float rounded = hz + 0.5f;
    if (rounded < 10.0f)
        std::snprintf (buffer, (size_t) length, "%03.2f", hz);
    else if (rounded < 100.0f)
        std::snprintf (buffer, (size_t) length, "%03.1f", hz);
    else if (rounded < 1000.0f)
        std::snprintf (buffer, (size_t) length, "%3.0f", hz);
    else if (rounded < 10000.0f)
        std::snprintf (buffer, (size_t) length, "%3.2fk", hz * 0.001f);
    else
        std::snprintf (buffer, (size_t) length, "%3.1fk", hz * 0.001f);
}

void writeGainText (char* buffer, int length, float db)
{
    std::snprintf (buffer, (size_t) length, "%c%02.0f", db >= -0.5f ? '+' : '-', std::fabs (db));
}
} // namespace

ParameterManager::ParameterManager()
{
    for (const auto& row : parameterRows)
        addParameter (row.index, row.longName, row.shortName, row.unit, row.minimum, row.maximum, row.defaultValue, row.type);
}

// Only the filter frequency is treated specially, and its result also depends on the filter type,
// so a change of type alone can change it.
float ParameterManager::getDspValue (int index) const
{
    if (index != filterFrequency)
        return vn_paramManager::getDspValue (index);

    float hz = vn_paramManager::getDspValue (filterFrequency);
    if (getPlainValue (filterType) == (float) twoPoleLowPass)
        hz = twoPoleLowPassFrequency (hz);
    // The limit comes after the correction, since that raises the frequency.
    return hz > maximumFilterFrequency ? maximumFilterFrequency : hz;
}

void ParameterManager::getDisplayText (int index, char* buffer, int length) const
{
    // Indices outside the table go to the base class before any value is read for them.
    if (index < 0 || index >= numParameters)
    {
        vn_paramManager::getDisplayText (index, buffer, length);
        return;
    }
    // A negative length would turn into a huge size_t and let snprintf write past the buffer.
    if (length <= 0)
        return;

    const float plain = getPlainValue (index);
    const auto size = (size_t) length;
    switch (index)
    {
        case lowGain: case midGain: case highGain: case inputGain: case outputGain:
            writeGainText (buffer, length, plain);
            break;
        case filterFrequency: case highCrossover: case lowCrossover:
            writeFrequencyText (buffer, length, plain);
            break;
        case feedbackAttack: case feedbackDecay:
            // Padded to three digits: 5 shows as "005".
            std::snprintf (buffer, size, "%03.0f", plain);
            break;
        case mode:
            std::snprintf (buffer, size, "%s", modeNames[(size_t) tableIndex (plain + 0.5f, (int) modeNames.size())]);
            break;
        case lowEngine: case midEngine: case highEngine:
            // Starts from the normalised value and scales it by the row's maximum, numEngineTypes
            // - 1, where the mode above uses the plain value.
            std::snprintf (buffer, size, "%s",
                           engineNames[(size_t) tableIndex (getNormalisedValue (index) * (float) (numEngineTypes - 1) + 0.5f, (int) engineNames.size())]);
            break;
        case filterType:
            std::snprintf (buffer, size, "%s", filterTypeNames[(size_t) tableIndex (plain, (int) filterTypeNames.size())]);
            break;
        case feedbackAmount: case mix: case lowActive: case midActive: case highActive:
            // These rely on the base class's own formatting.
            formatValue (index, buffer, plain, length);
            break;
        default:
            // Reached by the nine engine knobs, the resonance and the kompressor, all with a range
            // of 0 to 1.
            std::snprintf (buffer, size, "%3.2f", getNormalisedValue (index));
            break;
    }
}

// True for seven parameters; any other index, also one out of range, gives false.
bool ParameterManager::prefersPlainValue (int index) const
{
    switch (index)
    {
        case inputGain: case outputGain: case feedbackAttack: case feedbackDecay:
        case lowEngine: case midEngine: case highEngine:
            return true;
        default:
            return false;
    }
}

void ParameterManager::getValueStrings (int index, std::vector<std::string>& strings) const
{
    // Cleared first, so a reused vector comes back empty for parameters without a list. The mode
    // and the filter type get none, although they are choices too.
    strings.clear();
    if (index == lowEngine || index == midEngine || index == highEngine)
        strings.assign (engineNames.begin(), engineNames.end());
}
