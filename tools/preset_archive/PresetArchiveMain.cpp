// Packs a folder tree of preset files into the factory archive that the plug-in embeds.
//
//     zarvelin_preset_archive <preset folder> <archive to write>
//
// Entries follow the tree depth-first in name order (letter case ignored). Top-level folders have
// no entry of their own (their files carry them); every folder below them gets a stored folder
// entry ahead of its presets. Presets are deflated. Every entry carries the same fixed date, so the
// archive is byte-for-byte the same on every build.

#include <juce_core/juce_core.h>

#include <iostream>

namespace
{
const juce::String presetPattern = "*.vnpreset";
constexpr int presetCompression = 9;

juce::Time entryTime()
{
    return juce::Time (2017, 5, 26, 12, 0, 0, 0, true);
}

juce::Array<juce::File> sortedChildren (const juce::File& folder, int whatToLookFor, const juce::String& pattern)
{
    auto children = folder.findChildFiles (whatToLookFor | juce::File::ignoreHiddenFiles, false, pattern);
    std::sort (children.begin(), children.end(), [] (const juce::File& a, const juce::File& b)
    {
        return a.getFileName().compareIgnoreCase (b.getFileName()) < 0;
    });
    return children;
}

struct ArchiveWriter
{
    juce::File root;
    juce::ZipFile::Builder builder;
    int entryCount = 0;

    juce::String storedPath (const juce::File& file) const
    {
        return file.getRelativePathFrom (root).replaceCharacter ('\\', '/');
    }

    void addFolderEntry (const juce::File& folder)
    {
        builder.addEntry (new juce::MemoryInputStream (nullptr, 0, false), 0, storedPath (folder) + "/", entryTime());
        ++entryCount;
    }

    void addPreset (const juce::File& preset)
    {
        builder.addEntry (new juce::FileInputStream (preset), presetCompression, storedPath (preset), entryTime());
        ++entryCount;
    }

    void addFolderContent (const juce::File& folder, bool withFolderEntry)
    {
        if (withFolderEntry)
            addFolderEntry (folder);

        for (auto& sub : sortedChildren (folder, juce::File::findDirectories, "*"))
            addFolderContent (sub, true);

        for (auto& preset : sortedChildren (folder, juce::File::findFiles, presetPattern))
            addPreset (preset);
    }

    void addTree()
    {
        for (auto& category : sortedChildren (root, juce::File::findDirectories, "*"))
            addFolderContent (category, false);
    }
};

bool writeArchive (const juce::ZipFile::Builder& builder, const juce::File& target)
{
    juce::MemoryOutputStream archive;

    if (! builder.writeToStream (archive, nullptr))
        return false;

    return target.replaceWithData (archive.getData(), archive.getDataSize());
}
} // namespace

int main (int argc, char* argv[])
{
    if (argc != 3)
    {
        std::cerr << "usage: zarvelin_preset_archive <preset folder> <archive to write>\n";
        return 2;
    }

    ArchiveWriter writer;
    writer.root = juce::File { juce::String { argv[1] } };
    const juce::File target { juce::String { argv[2] } };

    if (! writer.root.isDirectory())
    {
        std::cerr << "no preset folder at " << writer.root.getFullPathName() << "\n";
        return 1;
    }

    writer.addTree();

    if (writer.entryCount == 0 || ! writeArchive (writer.builder, target))
    {
        std::cerr << "could not write " << target.getFullPathName() << "\n";
        return 1;
    }

    return 0;
}
