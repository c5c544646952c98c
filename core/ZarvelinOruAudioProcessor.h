#pragma once

#include "core/ParameterManager.h"
#include "dsp/engines/arc_distort_engine.h"
#include "dsp/dynamics/vnsp_compressor.h"
#include "dsp/base/vnsp_context.h"
#include "dsp/filters/vnsp_filter_4php.h"
#include "dsp/filters/vnsp_filter_creakbox.h"
#include "dsp/filters/vnsp_filter_crossover.h"
#include "dsp/filters/vnsp_filter_moog.h"
#include "dsp/filters/vnsp_filter_moog_bandpass.h"
#include "dsp/filters/vnsp_filter_ms20.h"
#include "dsp/filters/vnsp_filter_rbj.h"
#include "dsp/dynamics/vnsp_smoother.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

// The audio side of one plug-in instance: buses, the 31 host parameters, the three-band chain,
// the host state and the preset operations.
//
// Threads: setParameter may run on any thread while processBlock runs. It only stores the value
// in the parameter manager and marks the index; the audio thread routes every marked index into
// the DSP objects at the start of its next block, so every DSP object is touched by the audio
// thread alone.
class ZarvelinOruAudioProcessor : public juce::AudioProcessor
{
public:
    static constexpr int numParameters = ParameterManager::numParameters;
    static constexpr int numFilterTypes = ParameterManager::numFilterTypes;
    static constexpr int numBands = 3; // LOW 0, MID 1, HIGH 2
    static constexpr int controlPeriod = 32;

    ZarvelinOruAudioProcessor();
    ~ZarvelinOruAudioProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    using juce::AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi) override;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    // Defined beside the editor (editor/CreateEditor.cpp), so that the core needs no editor header.
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& name) override;
    void getStateInformation (juce::MemoryBlock& destination) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layout) const override;

    using juce::AudioProcessor::getParameterName;
    using juce::AudioProcessor::getParameterText;
    int getNumParameters() override;
    const juce::String getParameterName (int index) override;
    float getParameter (int index) override;
    const juce::String getParameterText (int index) override;
    // Values outside 0..1 are limited to it (NaN gives 0) before they are stored.
    void setParameter (int index, float value) override;

    void pushBandKnobsToEngine (arcDistortEngine& engine, int band);
    juce::String getEngineKnobCaption (int knobParameterIndex) const;

    // Meter levels for the editor; the gain reduction is in dB, non-negative.
    void getMeterValues (float& highBand, float& midBand, float& lowBand, float& inputLeft, float& inputRight,
                         float& outputLeft, float& outputRight, float& gainReduction) const;

    // Preset files and clipboard text (PresetFiles.cpp).
    void openPresetFile (juce::File file);
    bool savePresetFile (juce::File file);
    void presetToText (juce::String& text);
    void pastePresetText (const juce::String& text);
    void setCurrentPresetName (const juce::String& name);
    void applyPresetXml (const juce::XmlElement& element);
    void fillPresetXml (juce::XmlElement& element);

    juce::String currentPresetName;
    juce::String presetFileTag;
    int currentPresetIndex = -1;
    std::unique_ptr<ParameterManager> parameterManager;
    juce::File presetFolder;
    int editorWidth = 700;
    int editorHeight = 600;
    // Raised by every parameter change; the editor's timer takes and clears it.
    std::atomic<bool> parametersChanged { true };

private:
    // One smoothed level display.
    struct MeterFollower
    {
        float attackTime = 3.125e-7f;
        float releaseTime = 0.009375f;
        float attackCoefficient = 0.0f;
        float releaseCoefficient = 0.0f;
        std::atomic<float> value { 0.0f };
    };

    // Every filter FILTER TYPE can select, one per channel (left 0, right 1).
    struct FilterBank
    {
        explicit FilterBank (vnsp_context& context);

        vnsp_filter* forType (int filterType, int channel);

        vnsp_filter_vn_moog ladder[2];
        vnsp_filter_4PHP highPass4[2];
        CQuenbrook_filter_4PBPF bandPass4[2];
        vnsp_filter_rbj_low_pass lowPass2[2];
        vnsp_filter_rbj_high_pass highPass2[2];
        vnsp_filter_rbj_notch notch[2];
        vnsp_filter_ms20_lp ms20LowPass[2];
        vnsp_filter_ms20_hp ms20HighPass[2];
        CQuenbrook_filter_914 bandPass914[2];
        vnsp_filterpod filterpod[2];
        vnsp_filter_creakbox creakbox[2];
        vnsp_filter bypass[2];
        CBasicBPF ms20BandPass[2];
    };

    enum Channel { left = 0, right = 1 };
    enum Band { low = 0, mid = 1, high = 2 };
    enum Meter { lowMeter, midMeter, highMeter, inputLeftMeter, inputRightMeter,
                 outputLeftMeter, outputRightMeter, gainReductionMeter, numMeters };

    struct ChannelPointers
    {
        const float* inputLeft;
        const float* inputRight;
        float* outputLeft;
        float* outputRight;
    };

    // Position of a band and channel in currentEngine and pendingEngine: HIGH, MID, LOW, left first.
    static int engineSlot (int band, int channel) { return (high - band) * 2 + channel; }

    void buildEngines();
    void setUpSmoothers();
    void setUpCompressor();
    void updateMeterCoefficients();
    void applyDefaultsThroughParameterPath();
    void setUpPresetFolder();
    void openStartupPreset();

    void routePendingParameters();
    void routeParameter (int index);
    void routeEngineKnob (int band, int knob, float value);
    void routeBandGain (int band);
    void chooseEngine (int band);
    void chooseFilter();
    void adoptPendingFilter();
    void adoptPendingEngines();
    void updateSampleRate();
    float runControlUpdate();
    void processMultiband (const ChannelPointers& io, int begin, int end, float env);
    void processSeries (const ChannelPointers& io, int begin, int end, float env);
    void finishSample (const ChannelPointers& io, int i, float dryLeft, float dryRight,
                       float filteredLeft, float filteredRight);
    void splitBands (int channel, float x, float& lowBand, float& midBand, float& highBand);
    void inputBands (int channel, float dry, float env, float& lowBand, float& midBand, float& highBand);
    float multibandChannel (int channel, float dry, float env);
    float seriesSum (int channel, float dry, float env);
    arcDistortEngine& engineFor (int band, int channel) const;
    float feedbackInput (int channel, float dry, float env);
    int readChoice (int index) const;

    // Shared by this instance's DSP objects only; declared before them.
    vnsp_context context;

    vnsp_filter_crossover_lr_4 lowCrossover[2];
    vnsp_filter_crossover_lr_4 highCrossover[2];
    std::array<arcDistortEngine*, 6> currentEngine {};
    std::array<arcDistortEngine*, 6> pendingEngine {};
    std::unique_ptr<arcDistortEngine> engines[numEngineTypes][numBands][2];
    std::array<vnsp_filter*, 2> currentFilter {};
    std::array<vnsp_filter*, 2> pendingFilter {};
    FilterBank filterBank;
    vnsp_compressor compressor;

    vnsp_smoother inputGainSmoother, outputGainSmoother, feedbackGainSmoother;
    vnsp_smoother lowGainSmoother, midGainSmoother, highGainSmoother;
    vnsp_smoother filterFrequencySmoother, compressorAmountSmoother;
    vnsp_smoother lowCrossoverSmoother, highCrossoverSmoother, mixSmoother;

    float lowGain = 0.0f, midGain = 0.0f, highGain = 0.0f, mix = 0.0f;
    float inputGain = 0.0f, outputGain = 0.0f, feedbackGain = 0.0f, filterFrequency = 0.0f;
    float previousWet[2] = { 0.0f, 0.0f };
    float levelSum = 0.0f;
    float lowPeak = 0.0f, midPeak = 0.0f, highPeak = 0.0f;
    float inputPeak[2] = { 0.0f, 0.0f };
    float outputPeak[2] = { 0.0f, 0.0f };
    float gainReductionPeak = 0.0f;
    MeterFollower meters[numMeters];
    // The band gains of the current control period, for the meters on the message thread.
    std::atomic<float> meterBandGains[numBands] { { 0.0f }, { 0.0f }, { 0.0f } };
    vnsp_smoother_lag_processor feedbackEnvelope;
    int controlCountdown = 0;
    double lastSampleRate = 0.0;

    // One bit per parameter index whose value the audio thread has not routed yet.
    std::atomic<uint32_t> unroutedParameters { 0 };
    static_assert (numParameters <= 32, "every parameter index needs a bit of unroutedParameters");

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZarvelinOruAudioProcessor)
};
