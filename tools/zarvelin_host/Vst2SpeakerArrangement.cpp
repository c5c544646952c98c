/*
 * Asks a VST2 effect directly whether it accepts a pair of channel counts, by sending it one
 * arrangement for input and one for output.
 */
#include "PluginHosting.h"

namespace Vst2
{
// Introduces the name inside the namespace before the headers use it, so it means Vst2::AEffect.
struct AEffect;
#include <pluginterfaces/vst2.x/aeffect.h>
#include <pluginterfaces/vst2.x/aeffectx.h>
} // namespace Vst2

namespace
{
Vst2::VstSpeakerArrangement makeArrangement (int numChannels)
{
    Vst2::VstSpeakerArrangement arrangement {};
    arrangement.numChannels = numChannels;
    if (numChannels == 1)
    {
        arrangement.type = Vst2::kSpeakerArrMono;
        arrangement.speakers[0].type = Vst2::kSpeakerM;
    }
    else
    {
        arrangement.type = Vst2::kSpeakerArrStereo;
        arrangement.speakers[0].type = Vst2::kSpeakerL;
        arrangement.speakers[1].type = Vst2::kSpeakerR;
    }
    return arrangement;
}
} // namespace

bool vst2AcceptsSpeakerArrangement (void* effectPointer, BusLayoutChannels channels)
{
    auto* effect = static_cast<Vst2::AEffect*> (effectPointer);
    if (effect == nullptr)
        return false;

    auto input = makeArrangement (channels.inputs);
    auto output = makeArrangement (channels.outputs);
    // The input travels in the integer argument and the output in the pointer. Only a reply of 1
    // counts as acceptance.
    return effect->dispatcher (effect, Vst2::effSetSpeakerArrangement, 0, (Vst2::VstIntPtr) &input, &output, 0.0f) == 1;
}
