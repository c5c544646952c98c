/*
 * Runs the preset archive code on fuzz input in both directions and returns a description of the
 * first broken rule, or an empty string if none was found. The import takes the input as the bytes
 * of a zip file, unpacks it beside existing presets and checks what changed on disk. The export
 * lets the input choose the contents of a folder, packs it, reads the archive back with libzip and
 * then imports it again. Both work in one scratch folder per process, which freshScratch() empties
 * before each input.
 */
#include "fuzz_entries.h"
#include "fuzz_input.h"

#include "core/PresetFileText.h"
#include "editor/browser/PresetArchive.h"

#include <juce_core/juce_core.h>

#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <map>

namespace
{
const juce::String presetTag ("Zarvi3PresetFile");
const char* const olderPreset = "<Zarvi3PresetFile pluginVersion=\"3.1.0\" presetName=\"Older\" 20=\"0.5\"/>";

// Called by nftw for each entry. FTW_DEPTH delivers a folder after its contents, so it is empty
// when its turn comes, and FTW_PHYS removes a link itself instead of following it. A result other
// than 0 ends the walk.
int removeEntry (const char* path, const struct stat*, int, struct FTW*)
{
    return ::remove (path);
}

// Removed without the framework, whose folder listing overruns its buffer on names that are not
// UTF-8.
void removeTree (const juce::File& folder)
{
    ::nftw (folder.getFullPathName().toRawUTF8(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

// This process's scratch folder, emptied for every input and removed when the process ends.
juce::File freshScratch()
{
    // Built on the first call only. The process id keeps parallel runs apart, and the destructor
    // removes the folder at a normal exit; after a crash it stays behind.
    static const struct Scratch
    {
        ~Scratch() { removeTree (folder); }
        juce::File folder;
    } scratch { juce::File::getSpecialLocation (juce::File::tempDirectory)
                    .getChildFile ("zarvelin-fuzz-zip-" + juce::String (::getpid())) };

    // Emptying comes first, so nothing from one input can influence the result of the next.
    removeTree (scratch.folder);
    scratch.folder.createDirectory();
    return scratch.folder;
}

// Maps each relative path to the file's text, so two states of a folder can be compared with ==.
// Hidden files are left out and links are not followed.
std::map<juce::String, juce::String> filesBelow (const juce::File& folder)
{
    std::map<juce::String, juce::String> files;

    for (const auto& f : folder.findChildFiles (juce::File::findFiles | juce::File::ignoreHiddenFiles, true, "*",
                                                juce::File::FollowSymlinks::no))
        files[f.getRelativePathFrom (folder)] = f.loadFileAsString();

    return files;
}

bool hasHiddenFile (const juce::File& folder)
{
    for (const auto& f : folder.findChildFiles (juce::File::findFilesAndDirectories, true, "*", juce::File::FollowSymlinks::no))
        if (f.getFileName().startsWithChar ('.'))
            return true;

    return false;
}

// What an import left in its folder: old files unchanged or whole presets, nothing hidden (no
// staging file), nothing over the size limit.
std::string unpackedFault (const juce::File& unpacked, const juce::File& older)
{
    if (hasHiddenFile (unpacked))
        return "a hidden or staging file was left in " + unpacked.getFullPathName().toStdString();

    for (const auto& f : unpacked.findChildFiles (juce::File::findFiles, true, "*", juce::File::FollowSymlinks::no))
    {
        if (f.getSize() > PresetArchive::maximumEntrySize)
            return "an unpacked file is larger than an entry may be";

        // An untouched older preset passes at once. If the import replaced it, it has to pass the
        // preset check below like any other file.
        if (f == older && f.loadFileAsString() == olderPreset)
            continue;

        const auto root = f.hasFileExtension ("vnpreset") ? PresetFileText::parseRootElement (f) : nullptr;

        // The extension is tested again because root is also null for files that are not presets,
        // and those are allowed.
        if (f.hasFileExtension ("vnpreset") && (root == nullptr || ! root->getTagName().equalsIgnoreCase (presetTag)))
            return "an unpacked preset does not read as one: " + f.getFullPathName().toStdString();
    }

    return {};
}

// A regular file in the folder, with the bytes named "name" or made of the input.
bool writeBytes (const std::string& path, const std::string& bytes)
{
    // O_EXCL makes the call fail if the name already exists, even as a link or a FIFO. The write
    // therefore cannot go through a link created by an earlier item.
    const int fd = ::open (path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);

    if (fd < 0)
        return false;

    const bool written = ::write (fd, bytes.data(), bytes.size()) == (ssize_t) bytes.size();
    ::close (fd);
    return written;
}

bool isCreatableName (const std::string& name)
{
    // A slash would lead into another folder, as in "../x", and a zero byte would cut the path
    // short when it is passed as a C string.
    return ! name.empty() && name != "." && name != ".." && name.find ('/') == std::string::npos
           && name.find ('\0') == std::string::npos;
}

// Builds a folder from the input's choices: files, presets, sub-folders, links, FIFOs and
// files about the size limit.
void buildFolder (fuzz::FuzzInput& input, const std::string& root)
{
    // Moves down only: after a successful mkdir the remaining items go into the new folder, and
    // nothing leads back up.
    std::string current = root;
    const int items = input.byte() % 12;

    for (int i = 0; i < items; ++i)
    {
        const int kind = input.byte() % 6;
        // The name is read before it is judged, so a rejected item still uses up its kind and name
        // but not its contents.
        const auto name = input.text();
        const auto path = current + "/" + name;

        if (! isCreatableName (name))
            continue;

        switch (kind)
        {
            case 0: writeBytes (path, input.text()); break;
            case 1: writeBytes (path, std::string ("<Zarvi3PresetFile presetName=\"") + "p" + "\" 20=\"0.5\"/>"); break;
            case 2: if (::mkdir (path.c_str(), 0755) == 0) current = path; break;
            // The target is free text, so a link may point outside the folder, to nothing or to
            // itself.
            case 3: ::symlink (input.text().c_str(), path.c_str()); break;
            // Opening a FIFO for reading normally waits for a writer, so an export that tried to
            // read it would hang.
            case 4: ::mkfifo (path.c_str(), 0644); break;
            // The remainder runs from 0 to 3, giving sizes from two bytes below the limit to one
            // byte above it.
            default: writeBytes (path, std::string ((size_t) PresetArchive::maximumEntrySize - 2 + input.byte() % 4, 'x')); break;
        }
    }
}

// Every entry of an exported archive reads back (CRC checked) with a clean, visible name and the
// bytes of the file it came from.
std::string archiveFault (const juce::File& archive, const std::string& folder)
{
    int error = 0;
    zip_t* zip = zip_open (archive.getFullPathName().toRawUTF8(), ZIP_RDONLY | ZIP_CHECKCONS, &error);

    if (zip == nullptr)
        return "the exported archive cannot be opened";

    std::string fault;

    // The loop ends at the first fault instead of returning, so the archive is always released by
    // zip_discard below.
    for (zip_int64_t i = 0; i < zip_get_num_entries (zip, 0) && fault.empty(); ++i)
    {
        const std::string name = zip_get_name (zip, (zip_uint64_t) i, ZIP_FL_ENC_RAW);
        std::string bytes;
        zip_file_t* file = zip_fopen_index (zip, (zip_uint64_t) i, 0);
        char buffer[65536];
        // n carries the result past the loop: 0 after a complete read, negative if the entry could
        // not be opened or read. libzip checks the CRC at the end of the data, so a wrong sum also
        // ends up negative.
        zip_int64_t n = file == nullptr ? -1 : 0;

        while (file != nullptr && (n = zip_fread (file, buffer, sizeof buffer)) > 0)
            bytes.append (buffer, (size_t) n);

        if (file != nullptr)
            zip_fclose (file);

        juce::MemoryBlock original;
        juce::File (juce::String::fromUTF8 ((folder + "/" + name).c_str())).loadFileAsData (original);

        // The read error is tested first, because the bytes are incomplete in that case. The
        // second test finds a dot at the start of any part of the path, as in "a/.b".
        if (n < 0)
            fault = "an exported entry does not read back: " + name;
        else if (name.empty() || name[0] == '.' || name.find ("/.") != std::string::npos)
            fault = "an exported entry is hidden: " + name;
        else if (bytes != std::string (static_cast<const char*> (original.getData()), original.getSize()))
            fault = "an exported entry differs from its file: " + name;
    }

    zip_discard (zip);
    return fault;
}
} // namespace

std::string fuzz::importZipArchive (const uint8_t* data, size_t size)
{
    const auto scratch = freshScratch();
    // The archive is called Fuzz.zip, so its presets belong in User/Fuzz, which already holds one.
    // Other.vnpreset lies outside that folder and must survive unchanged.
    const auto user = scratch.getChildFile ("Library/User");
    const auto older = user.getChildFile ("Fuzz/Mine.vnpreset");
    older.getParentDirectory().createDirectory();
    older.replaceWithText (olderPreset);
    user.getChildFile ("Other.vnpreset").replaceWithText (olderPreset);
    const auto archive = scratch.getChildFile ("Fuzz.zip");
    writeBytes (archive.getFullPathName().toStdString(), std::string (reinterpret_cast<const char*> (data), size));

    const auto outcome = PresetArchive::unpackInto (archive, user, presetTag);
    auto after = filesBelow (scratch.getChildFile ("Library"));

    // Drops everything the import may change. erase() invalidates the iterator, so the loop
    // continues from the one it returns.
    for (auto it = after.begin(); it != after.end();)
        it = it->first.startsWith ("User/Fuzz/") ? after.erase (it) : std::next (it);

    // Seen from User/Fuzz, a file at "../../x" would appear in the map as "x", and one at
    // "../../../x" would be a third child of the scratch folder beside Library and Fuzz.zip.
    if (after != std::map<juce::String, juce::String> { { "User/Other.vnpreset", olderPreset } }
        || scratch.getNumberOfChildFiles (juce::File::findFilesAndDirectories) != 2)
        return "the import changed files outside its folder";

    // The message must not be empty, and it must start with "Imported" exactly when the import
    // succeeded.
    if (outcome.message.isEmpty() || outcome.succeeded != outcome.message.startsWith ("Imported"))
        return "the import's message does not say how it went: " + outcome.message.toStdString();

    return unpackedFault (user.getChildFile ("Fuzz"), older);
}

std::string fuzz::exportZipFolder (const uint8_t* data, size_t size)
{
    FuzzInput input (data, size);
    const auto scratch = freshScratch();
    const auto folder = scratch.getChildFile ("Fuzz");
    folder.createDirectory();
    buildFolder (input, folder.getFullPathName().toStdString());

    // The target lies outside the exported folder, so the archive cannot become part of its own
    // contents. The older text shows whether a failed export left the file alone.
    const auto destination = scratch.getChildFile ("out/Fuzz.zip");
    destination.getParentDirectory().createDirectory();
    destination.replaceWithText ("an older archive");

    const auto outcome = PresetArchive::exportFolder (folder, destination);

    // The export may refuse a folder, but then the older archive has to remain as it was.
    if (! outcome.succeeded)
        return destination.loadFileAsString() == "an older archive" ? std::string()
                                                                    : "a failed export changed the older archive";

    if (! outcome.message.startsWith ("Exported"))
        return "the export's message does not say how it went: " + outcome.message.toStdString();

    const auto fault = archiveFault (destination, folder.getFullPathName().toStdString());

    if (! fault.empty())
        return fault;

    // Some generated presets hold arbitrary text, so an import that refuses one as unreadable is
    // accepted. Any other failure means the export produced an archive its own import cannot use.
    const auto reimported = PresetArchive::unpackInto (destination, scratch.getChildFile ("out"), presetTag);
    return reimported.succeeded || reimported.message.contains ("is not a preset that can be read")
               ? std::string()
               : "an exported archive does not import: " + reimported.message.toStdString();
}
