#pragma once

#include "core/TaperTable.h"

#include <atomic>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

// Parameter store indexed by parameter index (small non-negative numbers): each parameter's
// normalised and plain value, range, default, names, unit, type and taper table, with the
// conversions between normalised, plain and DSP values and the display texts.
//
// Thread use: after the parameters are added the rows never change; any thread may set values while
// others read them, without locks or allocation. A parameter's normalised and plain value are one
// atomic pair, so every reader sees both from the same store, whichever writer made it. Setting a
// value of an index that was never added changes nothing; reading one yields zero values.
//
// Text buffers: formatValue, getDisplayText and getCompactDisplayText write at most length - 1
// characters plus the terminator (length 0: formatValue and getDisplayText write nothing,
// getCompactDisplayText the terminator alone); getNameText, getUnitText and formatFrequency write
// at most length characters plus the terminator; getNormalisedText writes 9 characters in all.
class vn_paramManager
{
public:
    enum Type : int
    {
        linear = 0,
        onOffSwitch = 1,
        percentage = 2,
        plainNumber = 3,
        frequency = 4,
        decibel = 5,
        choice = 6,
        noteDivision = 7,
        syncableTime = 8,
        syncableRate = 9,
        rawTime = 10,
        rawRate = 11,
        midiNote = 12,
    };

    class paramMemento
    {
    public:
        virtual ~paramMemento() = default;
        std::vector<std::vector<float>> values;
    };

    vn_paramManager() = default;
    virtual ~vn_paramManager() = default;

    vn_paramManager (const vn_paramManager&) = delete;
    vn_paramManager& operator= (const vn_paramManager&) = delete;

    virtual void addParameter (int index, const std::string& longName, const std::string& shortName,
                               const std::string& unit, float minimum, float maximum, float defaultValue, int type);

    virtual float getNormalisedValue (int index) const;
    virtual void setNormalisedValue (int index, float normalised);
    virtual float getPlainValue (int index) const;
    virtual void setPlainValue (int index, float plain);
    virtual void stepUp (int index);
    virtual void stepDown (int index);
    virtual void setSyncState (int index, int state);
    virtual void setTempoSync (int index, bool synced);
    virtual void setRandomisable (int index, bool randomisable);
    virtual bool isRandomisable (int index) const;
    virtual void randomise (int index);
    virtual float getDspValue (int index) const;
    virtual float getNudgedDspValue (int index, float delta) const;
    virtual float getDefaultValue (int index) const;
    virtual float getMinimum (int index) const;
    virtual float getMaximum (int index) const;
    virtual int getSyncState (int index) const;
    virtual bool isTempoSynced (int index) const;
    virtual int getType (int index) const;
    virtual std::string getName (int index) const;
    virtual void getNameText (int index, char* buffer, int length) const;
    virtual void getUnitText (int index, char* buffer, int length) const;
    virtual void getDisplayText (int index, char* buffer, int length) const;
    virtual void formatValue (int index, char* buffer, float plain, int length) const;
    virtual void formatNormalisedValue (int index, char* buffer, float normalised) const;
    virtual void getNormalisedText (int index, char* buffer) const;
    virtual void getCompactDisplayText (int index, char* buffer, int length) const;
    virtual float plainToNormalised (int index, float plain) const;
    virtual float normalisedToPlain (int index, float normalised) const;
    virtual float plainToDspValue (int index, float plain) const;
    virtual bool parseText (int index, const char* text, float& value) const;
    virtual int getNumParameters() const;
    virtual float getPreferredValue (int index) const;
    virtual bool prefersPlainValue (int index) const;
    virtual void getValueStrings (int index, std::vector<std::string>& strings) const;
    virtual int createMementoGroup (const std::set<int>& indices);
    virtual void captureMementoGroup (int group);
    virtual void recallMementoGroup (int group);
    virtual void formatFrequency (char* buffer, float value, int length) const;
    virtual bool parseNoteDivision (const char* text, int& number) const;

protected:
    // Position into a name or length table of `size` entries: truncated toward zero and kept
    // inside the table (NaN gives 0).
    static int tableIndex (float position, int size);

private:
    using MementoGroup = std::vector<std::pair<int, float>>;

    // The type code that the conversions use: codes outside 0..12 act as linear.
    int conversionType (int index) const;
    float taperLookup (int index, float position) const;
    float clampedToRange (int index, float plain) const;
    float linearPlain (int index, float normalised) const;
    float linearNormalised (int index, float plain) const;

    // Stored and read as one atomic value.
    struct ValuePair
    {
        float normalised = 0.0f;
        float plain = 0.0f;
    };
    static_assert (std::atomic<ValuePair>::is_always_lock_free);

    struct Row
    {
        std::atomic<ValuePair> values { ValuePair {} };
        float minimum = 0.0f;
        float maximum = 0.0f;
        float defaultValue = 0.0f;
        std::string longName;
        std::string shortName;
        std::string unit;
        int type = linear;
        TaperTable taperTable;
        std::atomic<int> syncState { 0 };
        std::atomic<bool> randomisable { false };
    };

    // The row of an index that was added, otherwise nullptr.
    const Row* rowFor (int index) const;
    Row* rowFor (int index);
    ValuePair valuesOf (int index) const;
    void storeValues (int index, ValuePair pair);

    std::vector<MementoGroup> mementoGroups;
    // Indexed by parameter index; empty where no parameter was added.
    std::vector<std::unique_ptr<Row>> rows;
    int numAdded = 0;
};
