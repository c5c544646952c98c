/*
 * Checks the raw names of archive entries, cuts them into path components and turns them into text
 * for messages. split() tests the whole path before it cuts, then tests each component, so its
 * result may be used only when it returns true.
 */
#include "editor/browser/ArchiveEntryName.h"

#include "core/UntrustedText.h"

#include <algorithm>

namespace
{
constexpr size_t longestComponent = 255;

bool isControl (char c)
{
    // The cast matters where char is signed: bytes from 0x80 up would be negative there and count
    // as control characters.
    return (unsigned char) c < 0x20 || c == 0x7f;
}
} // namespace

bool ArchiveEntryName::isClean (const std::string& name)
{
    return UntrustedText::isStrictUtf8 (name.data(), name.size()) && name.find ('\0') == std::string::npos
           && std::none_of (name.begin(), name.end(), isControl);
}

bool ArchiveEntryName::isHiddenOrClimbing (const std::string& component)
{
    return component.empty() || component[0] == '.';
}

bool ArchiveEntryName::split (const std::string& path, std::vector<std::string>& components, juce::String& why)
{
    components.clear();

    if (! isClean (path))
        return (why = "its name is not UTF-8 or holds control characters"), false;

    // Backslashes are folded before any path test, so "\a" is refused as absolute just like "/a".
    auto normalised = path;
    std::replace (normalised.begin(), normalised.end(), '\\', '/');

    if (normalised.empty() || normalised[0] == '/')
        return (why = "its path is absolute"), false;

    size_t start = 0;

    while (start < normalised.size())
    {
        // Without a further "/", find() gives npos and the minimum turns that into the end of the
        // text. "a//b" yields an empty middle component, refused below, while "a/b/" yields just
        // "a" and "b".
        const auto end = std::min (normalised.find ('/', start), normalised.size());
        components.push_back (normalised.substr (start, end - start));
        start = end + 1;
    }

    // A refusal here leaves components filled, so callers must go by the return value.
    for (const auto& component : components)
    {
        if (isHiddenOrClimbing (component))
            return (why = "its path climbs out or is hidden"), false;

        if (component.size() > longestComponent)
            return (why = "a name in its path is longer than 255 bytes"), false;
    }

    return true;
}

juce::String ArchiveEntryName::printable (const std::string& name)
{
    if (isClean (name))
        return juce::String::fromUTF8 (name.data(), (int) name.size());

    std::string shown;

    for (const char c : name)
        shown.push_back ((unsigned char) c < 0x80 && ! isControl (c) ? c : '?');

    return shown;
}

juce::String ArchiveEntryName::presetCount (int count)
{
    return juce::String (count) + (count == 1 ? " preset" : " presets");
}

bool ArchiveEntryName::isPresetName (const std::string& name)
{
    return juce::String::fromUTF8 (name.data(), (int) name.size()).endsWithIgnoreCase (".vnpreset");
}
