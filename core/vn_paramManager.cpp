/*
 * Keeps a table of parameters and converts each value between three forms: normalised 0..1, plain
 * (the unit shown to the user) and the value the DSP code takes. The type of a row picks the
 * conversion, and for time and rate types the sync state switches between milliseconds or hertz
 * and note divisions. Each row stores the normalised and plain values as one pair, so setting
 * either form recomputes the other. addParameter has to run for an index first; until then reads
 * give neutral values and writes do nothing.
 */
#include "core/vn_paramManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace
{
// Sixteen table entries lie fifteen steps apart, so a normalised 1.0 lands on entry 15.
constexpr int divisionSteps = 15;

// The names are padded to five characters. The last entry repeats the whole note, so that the very
// top position still has a name.
constexpr std::array<const char*, 16> noteDivisionNames {
    "1/32 ", "1/16T", "1/16 ", "1/8 T", "1/16.", "1/8  ", "1/4 T", "1/8. ",
    "1/4  ", "1/2 T", "1/4. ", "1/2  ", "1/1 T", "1/2. ", "1/1  ", "1/1  ",
};

// Lengths in quarter notes, same order as the names.
constexpr std::array<float, 16> noteDivisionLengths {
    0.125f, 1.0f / 6.0f, 0.25f, 1.0f / 3.0f, 0.375f, 0.5f, 2.0f / 3.0f, 0.75f,
    1.0f, 4.0f / 3.0f, 1.5f, 2.0f, 8.0f / 3.0f, 3.0f, 4.0f, 4.0f,
};

// Written without spaces because parseNoteDivision removes them before comparing. The position in
// this list is the division number, so the order must match the two tables above.
constexpr std::array<const char*, 15> noteDivisionParseForms {
    "1/32", "1/16T", "1/16", "1/8T", "1/16.", "1/8", "1/4T", "1/8.",
    "1/4", "1/2T", "1/4.", "1/2", "1/1T", "1/2.", "1/1",
};

constexpr std::array<const char*, 12> noteNames { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };

// Room for any text of one value ("%4.0f" of the largest float has 39 digits).
constexpr int scratchSize = 64;

#if defined(__GNUC__)
// Lets GCC and Clang check the arguments of each call against its format string.
__attribute__ ((format (printf, 3, 4)))
#endif
void writeText (char* buffer, int size, const char* format, ...)
{
    // A negative size would turn into a huge one in the cast to size_t below.
    if (size <= 0)
        return;
    va_list arguments;
    va_start (arguments, format);
    std::vsnprintf (buffer, (size_t) size, format, arguments);
    va_end (arguments);
}

// Limits to 0..1; NaN becomes 0.
float limitedToUnit (float value)
{
    if (value > 1.0f)
        return 1.0f;
    return value > 0.0f ? value : 0.0f;
}

// Truncated toward zero; NaN gives 0 and huge values stop at +-2e9.
int wholePart (float value)
{
    constexpr float limit = 2.0e9f;
    // Without this test NaN would pass through std::min and come out of std::max as -2000000000.
    // The limit itself lies inside the range of an int, which keeps the cast defined.
    if (std::isnan (value))
        return 0;
    return (int) std::max (-limit, std::min (value, limit));
}

// Relies on the time and rate types being numbered next to each other; a type inserted between
// them would count as syncable too.
bool isSyncableType (int type)
{
    return type >= vn_paramManager::syncableTime && type <= vn_paramManager::rawRate;
}

// Gives fewer decimals as the value grows: 0.5 reads 0.500, 5 reads 5.00 and 50 reads 50.0.
// Negative values fall into the first case and get three decimals.
void writePlainNumberText (char* buffer, int size, float value)
{
    if (value < 1.0f)
        writeText (buffer, size, "%3.3f", value);
    else if (value < 10.0f)
        writeText (buffer, size, "%4.2f", value);
    else if (value < 100.0f)
        writeText (buffer, size, "%4.1f", value);
    else
        writeText (buffer, size, "%4.0f", value);
}

} // namespace

int vn_paramManager::tableIndex (float position, int size)
{
    // Written as a negated comparison so that NaN also ends up at entry 0 and is never cast to an
    // int.
    if (! (position > 0.0f))
        return 0;
    if (position >= (float) (size - 1))
        return size - 1;
    return (int) position;
}

// Creates or replaces the row at an index. Indices may leave gaps, which stay null: adding only
// index 5 makes six slots but counts one parameter. The steps depend on their order, since the
// conversions at the end read the type, range, taper table and sync state stored before them.
void vn_paramManager::addParameter (int index, const std::string& longName, const std::string& shortName,
                                    const std::string& unit, float minimum, float maximum, float defaultValue, int type)
{
    if (index < 0)
        return;
    if ((size_t) index >= rows.size())
        rows.resize ((size_t) index + 1);
    auto& slot = rows[(size_t) index];
    // Counted only when the slot was empty, so adding the same index again does not raise the
    // count.
    if (slot == nullptr)
        ++numAdded;
    slot = std::make_unique<Row>();

    auto& row = *slot;
    row.longName = longName;
    row.shortName = shortName;
    row.unit = unit;
    row.minimum = minimum;
    row.maximum = maximum;
    row.defaultValue = defaultValue;
    row.type = type;
    row.randomisable = true;

    // Only these types look values up in the table, so other rows do without one. It must be
    // filled before setTempoSync below, which for an unsynced syncableRate already reads it.
    if (type == frequency || type == decibel || type == syncableRate || type == rawRate)
    {
        row.taperTable.allocate();
        row.taperTable.fill (type == decibel ? TaperTable::decibelGain : TaperTable::exponential, minimum, maximum);
    }
    if (isSyncableType (type))
        setTempoSync (index, false);

    // The default is given in plain units. For rawTime and rawRate the plain value is itself the
    // 0..1 position, not milliseconds or hertz.
    setPlainValue (index, defaultValue);
}

float vn_paramManager::getNormalisedValue (int index) const
{
    return valuesOf (index).normalised;
}

// The normalised value is kept exactly as given, even where the plain value is rounded. A choice
// from 0 to 3 set to 0.4 stores plain 1 but still reads back 0.4.
void vn_paramManager::setNormalisedValue (int index, float normalised)
{
    storeValues (index, { normalised, normalisedToPlain (index, normalised) });
}

float vn_paramManager::getPlainValue (int index) const
{
    return valuesOf (index).plain;
}

// Only the normalised half is limited. A linear parameter from 0 to 10 set to 12 stores normalised
// 1 with plain 12.
void vn_paramManager::setPlainValue (int index, float plain)
{
    storeValues (index, { plainToNormalised (index, plain), plain });
}

// Moves by one plain unit. Past the end a choice wraps, so one from 0 to 3 goes from 3 to 0, while
// a linear value stops at its maximum. A switch flips whichever way it is stepped.
void vn_paramManager::stepUp (int index)
{
    const int type = conversionType (index);
    float plain = getPlainValue (index);
    if (type == onOffSwitch)
    {
        plain = plain == 0.0f ? 1.0f : 0.0f;
    }
    else
    {
        plain += 1.0f;
        if (plain > getMaximum (index))
            plain = (type == choice || type == noteDivision || type == midiNote) ? getMinimum (index) : getMaximum (index);
    }
    setPlainValue (index, plain);
}

void vn_paramManager::stepDown (int index)
{
    const int type = conversionType (index);
    float plain = getPlainValue (index);
    if (type == onOffSwitch)
    {
        plain = plain == 0.0f ? 1.0f : 0.0f;
    }
    else
    {
        plain -= 1.0f;
        if (plain < getMinimum (index))
            plain = (type == choice || type == noteDivision) ? getMaximum (index) : getMinimum (index);
    }
    setPlainValue (index, plain);
}

// Stores the state alone and leaves the plain value in its old unit; setTempoSync also converts
// it.
void vn_paramManager::setSyncState (int index, int state)
{
    if (auto* row = rowFor (index))
        row->syncState = state;
}

void vn_paramManager::setTempoSync (int index, bool synced)
{
    if (! isSyncableType (conversionType (index)))
        return;
    setSyncState (index, synced ? 1 : 0);
    // The plain value changes its meaning with the sync state, so it is worked out again from the
    // unchanged normalised value. A syncableTime from 0 to 1000 at 0.5 goes from 500 to floor(7.5)
    // = 7, the dotted eighth. The new state must be stored first, because the conversion reads it.
    setNormalisedValue (index, getNormalisedValue (index));
}

void vn_paramManager::setRandomisable (int index, bool randomisable)
{
    if (auto* row = rowFor (index))
        row->randomisable = randomisable;
}

bool vn_paramManager::isRandomisable (int index) const
{
    const auto* row = rowFor (index);
    return row != nullptr && row->randomisable;
}

void vn_paramManager::randomise (int index)
{
    if (! isRandomisable (index))
        return;

    // Kept to 0..32767 whatever the platform's RAND_MAX.
    const int r = std::rand() & 0x7fff;
    const int type = conversionType (index);
    // A range of exactly 0 to 1 has two values, so it is drawn like a switch from the lowest bit
    // and lands on an end of the range. Other types get one of 32768 evenly spaced positions, both
    // ends included.
    const bool unitChoice = (type == choice || type == midiNote) && getMinimum (index) == 0.0f && getMaximum (index) == 1.0f;
    if (type == onOffSwitch || unitChoice)
        setNormalisedValue (index, (r & 1) != 0 ? 1.0f : 0.0f);
    else
        setNormalisedValue (index, std::fabs ((float) r / 32767.0f));
}

float vn_paramManager::getDspValue (int index) const
{
    // The decibel table is indexed by normalised position, so the stored one is used directly.
    // plainToDspValue has to derive that position from the plain value first.
    if (conversionType (index) == decibel)
        return taperLookup (index, getNormalisedValue (index));
    return plainToDspValue (index, getPlainValue (index));
}

// Gives the DSP value at an offset from the current setting without storing anything. The sum is
// limited to 0..1, so a large delta stops at the end of the range.
float vn_paramManager::getNudgedDspValue (int index, float delta) const
{
    const float nudged = limitedToUnit (getNormalisedValue (index) + delta);
    return plainToDspValue (index, normalisedToPlain (index, nudged));
}

float vn_paramManager::getDefaultValue (int index) const
{
    const auto* row = rowFor (index);
    return row != nullptr ? row->defaultValue : 0.0f;
}

float vn_paramManager::getMinimum (int index) const
{
    const auto* row = rowFor (index);
    return row != nullptr ? row->minimum : 0.0f;
}

float vn_paramManager::getMaximum (int index) const
{
    const auto* row = rowFor (index);
    return row != nullptr ? row->maximum : 0.0f;
}

int vn_paramManager::getSyncState (int index) const
{
    const auto* row = rowFor (index);
    return row != nullptr ? row->syncState.load() : 0;
}

bool vn_paramManager::isTempoSynced (int index) const
{
    return isSyncableType (conversionType (index)) && getSyncState (index) != 0;
}

// A missing row reports linear, which sends it through the default branch of the conversions.
int vn_paramManager::getType (int index) const
{
    const auto* row = rowFor (index);
    return row != nullptr ? row->type : linear;
}

std::string vn_paramManager::getName (int index) const
{
    const auto* row = rowFor (index);
    return row != nullptr ? row->longName : std::string();
}

// The buffer needs length + 1 bytes, as length counts characters without the closing zero. Below
// nine characters the short name is used. Both names are members of the row, so the pointer does
// not refer to a temporary string.
void vn_paramManager::getNameText (int index, char* buffer, int length) const
{
    const auto* row = rowFor (index);
    const char* name = row == nullptr ? "" : (length < 9 ? row->shortName : row->longName).c_str();
    writeText (buffer, length + 1, "%s", name);
}

// Time and rate types ignore the row's own unit, and when synced they show none, since the value
// is then a note division. The buffer needs length + 1 bytes.
void vn_paramManager::getUnitText (int index, char* buffer, int length) const
{
    const int type = conversionType (index);
    const bool synced = isTempoSynced (index);
    const auto* row = rowFor (index);
    const char* unit = row != nullptr ? row->unit.c_str() : "";
    if (type == syncableTime || type == rawTime)
        unit = synced ? "" : (length < 5 ? "ms" : "msec");
    else if (type == syncableRate || type == rawRate)
        unit = synced ? "" : "Hz";
    writeText (buffer, length + 1, "%s", unit);
}

void vn_paramManager::getDisplayText (int index, char* buffer, int length) const
{
    formatValue (index, buffer, getPlainValue (index), length);
}

// Here length is the whole buffer size with the closing zero, unlike in getNameText and
// getUnitText: a length of 8 leaves room for seven characters. The text is built in a scratch
// buffer and cut when copied. The value comes from the caller, but the sync state is the row's
// current one.
void vn_paramManager::formatValue (int index, char* buffer, float plain, int length) const
{
    char text[scratchSize] = {};
    const bool synced = isTempoSynced (index);
    switch (conversionType (index))
    {
        case onOffSwitch:
            writeText (text, scratchSize, "%s", plain > 0.5f ? "On" : "Off");
            break;
        case plainNumber:
        case frequency:
            writePlainNumberText (text, scratchSize, plain);
            break;
        case choice:
            writeText (text, scratchSize, "%4d", wholePart (plain));
            break;
        case noteDivision:
            writeText (text, scratchSize, "%s",
                       noteDivisionNames[(size_t) tableIndex (plainToNormalised (index, plain) * divisionSteps, 16)]);
            break;
        case syncableTime:
            if (synced)
                writeText (text, scratchSize, "%s", noteDivisionNames[(size_t) tableIndex (plain, 16)]);
            else
                writeText (text, scratchSize, "%4.0f", plain);
            break;
        case syncableRate:
        case rawRate:
            if (synced)
                writeText (text, scratchSize, "%s",
                           noteDivisionNames[(size_t) tableIndex ((1.0f - plainToNormalised (index, plain)) * divisionSteps, 16)]);
            else
                writePlainNumberText (text, scratchSize, plain);
            break;
        case rawTime:
            if (synced)
                writeText (text, scratchSize, "%s",
                           noteDivisionNames[(size_t) tableIndex (plainToNormalised (index, plain) * divisionSteps, 16)]);
            else
                writeText (text, scratchSize, "%4.0f", linearPlain (index, plain));
            break;
        case midiNote:
        {
            const int note = wholePart (plain);
            // Integer division cuts toward zero, so negative notes are shifted by 11 to round down
            // instead. Note 60 gives 60 / 12 - 2 = 3, shown as C3; note -1 gives -12 / 12 - 2 =
            // -3, shown as B-3. The double remainder in the next line keeps the name index within
            // 0..11.
            const int octave = (note >= 0 ? note / 12 : (note - 11) / 12) - 2;
            writeText (text, scratchSize, "%s%d", noteNames[(size_t) (((note % 12) + 12) % 12)], octave);
            break;
        }
        default:
            writeText (text, scratchSize, "%4.0f", plain);
            break;
    }
    writeText (buffer, length, "%s", text);
}

// The buffer must hold 8 bytes, so at most seven characters are shown.
void vn_paramManager::formatNormalisedValue (int index, char* buffer, float normalised) const
{
    formatValue (index, buffer, normalisedToPlain (index, normalised), 8);
}

void vn_paramManager::getNormalisedText (int index, char* buffer) const
{
    // Nine bytes fit a value from 0 to 1 exactly: 0.5 becomes 0.500000, eight characters and the
    // closing zero.
    writeText (buffer, 9, "%f", getNormalisedValue (index));
}

void vn_paramManager::getCompactDisplayText (int index, char* buffer, int length) const
{
    if (length <= 0)
    {
        // Even with no length the closing zero is written, so the buffer must have at least one
        // byte.
        buffer[0] = '\0';
        return;
    }
    char text[scratchSize] = {};
    // Removing spaces can only shorten the text, so one that fits in length here still fits in the
    // buffer after the loop.
    getDisplayText (index, text, std::min (length, scratchSize));
    int written = 0;
    for (const char* c = text; *c != '\0'; ++c)
        if (*c != ' ')
            buffer[written++] = *c;
    buffer[written] = '\0';
}

// The inverse direction of normalisedToPlain, using the row's current sync state. Results are
// limited at the end, which also settles a row whose minimum equals its maximum: the 0 / 0 there
// is NaN and becomes 0.
float vn_paramManager::plainToNormalised (int index, float plain) const
{
    const bool synced = isTempoSynced (index);
    float normalised = 0.0f;
    switch (conversionType (index))
    {
        case onOffSwitch:
        case rawTime:
        case rawRate:
            normalised = plain;
            break;
        case frequency:
            normalised = TaperTable::logPosition (plain, getMinimum (index), getMaximum (index));
            break;
        case noteDivision:
            normalised = plain / divisionSteps;
            break;
        case syncableTime:
            normalised = synced ? plain / divisionSteps : linearNormalised (index, plain);
            break;
        case syncableRate:
            // Reversed, so division 0, the shortest note, sits at the top of the control.
            normalised = synced ? 1.0f - plain / divisionSteps
                                : TaperTable::logPosition (plain, getMinimum (index), getMaximum (index));
            break;
        default:
            normalised = linearNormalised (index, plain);
            break;
    }
    return limitedToUnit (normalised);
}

float vn_paramManager::normalisedToPlain (int index, float normalised) const
{
    const bool synced = isTempoSynced (index);
    switch (conversionType (index))
    {
        case onOffSwitch:
            return normalised > 0.5f ? 1.0f : 0.0f;
        case frequency:
            return taperLookup (index, normalised);
        case choice:
        case midiNote:
            // Adding a half before rounding down picks the nearest whole value: for 0 to 3, a
            // position of 0.4 gives floor(1.7) = 1.
            return std::floor ((getMaximum (index) - getMinimum (index)) * normalised + getMinimum (index) + 0.5f);
        case noteDivision:
            // The factor 0.99 keeps the top position at floor(14.85) = 14, so the repeated
            // sixteenth entry is not reached.
            return std::floor (normalised * 0.99f * divisionSteps);
        case syncableTime:
            return synced ? std::floor (normalised * divisionSteps) : linearPlain (index, normalised);
        case syncableRate:
            return synced ? std::floor ((1.0f - normalised) * divisionSteps) : taperLookup (index, normalised);
        case rawTime:
        case rawRate:
            return normalised;
        default:
            return linearPlain (index, normalised);
    }
}

float vn_paramManager::plainToDspValue (int index, float plain) const
{
    const bool synced = isTempoSynced (index);
    switch (conversionType (index))
    {
        case percentage:
            return clampedToRange (index, plain) * 0.01f;
        case decibel:
            // Turns the plain decibels back into a table position: in a range from -24 to 24, 0 dB
            // gives 24 / 48 = 0.5.
            return taperLookup (index, (plain - getMinimum (index)) / (getMaximum (index) - getMinimum (index)));
        case noteDivision:
            return noteDivisionLengths[(size_t) tableIndex (plain, 16)];
        case syncableTime:
            return synced ? noteDivisionLengths[(size_t) tableIndex (plain, 16)] : plain;
        case syncableRate:
            // A rate is the inverse of a length in quarter notes: the eighth note, 0.5, gives 2
            // cycles per quarter note. The table holds no zero, so the division is defined.
            return synced ? 1.0f / noteDivisionLengths[(size_t) tableIndex (plain, 16)] : plain;
        case rawTime:
            return synced ? noteDivisionLengths[(size_t) tableIndex (plain * divisionSteps, 16)] : linearPlain (index, plain);
        case rawRate:
            // For rawRate the plain value is the position, reversed as in the display: 1.0 picks
            // entry 0 and gives 1 / 0.125 = 8 cycles per quarter note.
            return synced ? 1.0f / noteDivisionLengths[(size_t) tableIndex ((1.0f - plain) * divisionSteps, 16)]
                          : taperLookup (index, plain);
        default:
            return clampedToRange (index, plain);
    }
}

bool vn_paramManager::parseText (int index, const char* text, float& value) const
{
    const int type = conversionType (index);
    const bool synced = isTempoSynced (index);
    bool read = false;
    if (text != nullptr && type != onOffSwitch)
    {
        int division = 0;
        if (type == noteDivision || (type == syncableTime && synced))
        {
            read = parseNoteDivision (text, division);
            if (read)
                value = (float) division;
        }
        else if (type == syncableRate && synced)
        {
            read = parseNoteDivision (text, division);
            if (read)
                value = (float) (14 - division);
        }
        else
        {
            float number = 0.0f;
            // Reads at most ten characters and ignores what follows the number, so a unit typed
            // after it does no harm: 440 Hz gives 440.
            read = std::sscanf (text, "%10f", &number) == 1;
            if (read)
                value = number;
        }
    }
    // This also runs when nothing could be read, so the caller must pass in an initialised value
    // and may get it back limited. An entered NaN becomes the minimum.
    value = clampedToRange (index, value);
    return read;
}

// Counts the rows added, not the slots, so with gaps the highest index can be larger than this
// number.
int vn_paramManager::getNumParameters() const
{
    return numAdded;
}

float vn_paramManager::getPreferredValue (int index) const
{
    return prefersPlainValue (index) ? getPlainValue (index) : getNormalisedValue (index);
}

bool vn_paramManager::prefersPlainValue (int) const
{
    return false;
}

// Lists the whole numbers of a choice, so 0 to 3 gives four strings; for other types the list
// comes back empty. wholePart stops at 2e9, so the loop counter cannot overflow.
void vn_paramManager::getValueStrings (int index, std::vector<std::string>& strings) const
{
    strings.clear();
    if (conversionType (index) != choice)
        return;
    const int last = wholePart (getMaximum (index));
    for (int value = wholePart (getMinimum (index)); value <= last; ++value)
        strings.push_back (std::to_string (value));
}

// Takes a snapshot of the current normalised values and returns the group's position, which the
// capture and recall calls take. The set guarantees that an index occurs only once in a group.
// Sync states are not part of the snapshot.
int vn_paramManager::createMementoGroup (const std::set<int>& indices)
{
    MementoGroup group;
    for (const int index : indices)
        group.emplace_back (index, getNormalisedValue (index));
    mementoGroups.push_back (std::move (group));
    return (int) mementoGroups.size() - 1;
}

void vn_paramManager::captureMementoGroup (int group)
{
    if (group < 0 || group >= (int) mementoGroups.size())
        return;
    for (auto& [index, value] : mementoGroups[(size_t) group])
        value = getNormalisedValue (index);
}

void vn_paramManager::recallMementoGroup (int group)
{
    if (group < 0 || group >= (int) mementoGroups.size())
        return;
    // Goes through setNormalisedValue, so the plain values are worked out with the sync state of
    // the moment of recall.
    for (const auto& [index, value] : mementoGroups[(size_t) group])
        setNormalisedValue (index, value);
}

// From 1000 up the value is shown in thousands: 1500 reads 1.500, while 440 reads 440. The buffer
// needs length + 1 bytes.
void vn_paramManager::formatFrequency (char* buffer, float value, int length) const
{
    if (value >= 1000.0f)
        writeText (buffer, length + 1, "%4.3f", value * 0.001f);
    else
        writeText (buffer, length + 1, "%3.0f", value);
}

bool vn_paramManager::parseNoteDivision (const char* text, int& number) const
{
    // Holds six characters and a closing zero, which the zero-filled array supplies. Only the
    // first six characters of the text are looked at, spaces included. The display form of the
    // eighth triplet loses its space, becomes 1/8T and matches form 3.
    char compact[7] = {};
    int length = 0;
    for (int i = 0; i < 6 && text[i] != '\0'; ++i)
        if (text[i] != ' ')
            compact[length++] = text[i];

    for (size_t form = 0; form < noteDivisionParseForms.size(); ++form)
    {
        if (std::strcmp (compact, noteDivisionParseForms[form]) == 0)
        {
            number = (int) form;
            return true;
        }
    }
    return false;
}

// Treats a stored type outside the known range as linear, so the switches need no case for it,
// while getType still reports the stored number.
int vn_paramManager::conversionType (int index) const
{
    const int type = getType (index);
    return (type < linear || type > midiNote) ? linear : type;
}

float vn_paramManager::taperLookup (int index, float position) const
{
    const auto* row = rowFor (index);
    return row != nullptr ? row->taperTable.lookup (position) : 0.0f;
}

// Every access to a row goes through this test: a negative index, one past the end and a gap all
// give null. Growing the table moves only the owning pointers, so a row stays at its address until
// addParameter replaces it.
const vn_paramManager::Row* vn_paramManager::rowFor (int index) const
{
    return index >= 0 && (size_t) index < rows.size() ? rows[(size_t) index].get() : nullptr;
}

vn_paramManager::Row* vn_paramManager::rowFor (int index)
{
    // std::as_const selects the const overload; without it the function would call itself for
    // ever. Casting the const away is allowed because this object is not const here.
    return const_cast<Row*> (std::as_const (*this).rowFor (index));
}

vn_paramManager::ValuePair vn_paramManager::valuesOf (int index) const
{
    const auto* row = rowFor (index);
    // Both halves are loaded together, so the normalised and plain values come from the same
    // store.
    return row != nullptr ? row->values.load() : ValuePair {};
}

void vn_paramManager::storeValues (int index, ValuePair pair)
{
    if (auto* row = rowFor (index))
        row->values.store (pair);
}

// Above the maximum gives the maximum, otherwise the larger of minimum and value (NaN gives the
// minimum).
float vn_paramManager::clampedToRange (int index, float plain) const
{
    const float maximum = getMaximum (index);
    if (plain > maximum)
        return maximum;
    // The order of the arguments matters: std::max returns its first one when the comparison
    // fails, as it does with NaN.
    return std::max (getMinimum (index), plain);
}

float vn_paramManager::linearPlain (int index, float normalised) const
{
    return getMinimum (index) + (getMaximum (index) - getMinimum (index)) * normalised;
}

// Not limited, and it divides by zero when minimum and maximum are equal; plainToNormalised limits
// the result.
float vn_paramManager::linearNormalised (int index, float plain) const
{
    return (plain - getMinimum (index)) / (getMaximum (index) - getMinimum (index));
}
