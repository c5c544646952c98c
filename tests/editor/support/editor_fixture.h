#pragma once

// A real processor with its editor open at a chosen size, as a host opens it.

#include "core/ZarvelinOruAudioProcessor.h"
#include "editor/ZarvelinOruAudioProcessorEditor.h"
#include "painting_support.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace editor_test
{
struct EditorFixture
{
    explicit EditorFixture (int width = 700, int height = 600)
    {
        processor.editorWidth = width;
        processor.editorHeight = height;
        editor = std::make_unique<ZarvelinOruAudioProcessorEditor> (processor);
    }

    EditorFixture (const EditorFixture&) = delete;
    EditorFixture& operator= (const EditorFixture&) = delete;

    // The editor painted with its children, one pixel per editor pixel.
    juce::Image paint() const
    {
        return painting_test::paintComponent (*editor);
    }

    ZarvelinOruAudioProcessor processor;
    std::unique_ptr<ZarvelinOruAudioProcessorEditor> editor;
};
} // namespace editor_test
