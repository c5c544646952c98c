/*
 * Sends a small XML element through JUCE's binary form and back, expecting a non-null result whose
 * attribute still reads exactly 0.5.
 */
#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

TEST (Framework, XmlRoundTripsThroughBinary)
{
    juce::XmlElement root ("Root");
    root.setAttribute ("value", 0.5);
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (root, block);
    auto back = juce::AudioProcessor::getXmlFromBinary (block.getData(), static_cast<int> (block.getSize()));
    ASSERT_NE (back, nullptr);
    EXPECT_EQ (back->getDoubleAttribute ("value"), 0.5);
}
