#pragma once

// Temporary folders, the configuration-folder redirection that every test constructing a
// processor relies on (so that no test ever touches the real preset folder), and a file-size
// limit that makes writes fail part-way.

#include "core/FolderHandle.h"

#include <juce_core/juce_core.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>

namespace juce
{
inline void PrintTo (const StringArray& strings, std::ostream* out) { *out << "{ " << strings.joinIntoString (" | ") << " }"; }
inline void PrintTo (const File& file, std::ostream* out) { *out << file.getFullPathName(); }
inline void PrintTo (const MemoryBlock& block, std::ostream* out) { *out << block.getSize() << " bytes"; }
inline void PrintTo (const Time& time, std::ostream* out) { *out << time.toISO8601 (true); }
} // namespace juce

namespace preset_test
{
// A new empty folder below the system's temporary folder, deleted with everything in it.
class TemporaryFolder
{
public:
    TemporaryFolder()
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getChildFile ("zarvelin-test-" + juce::String::toHexString (juce::Random().nextInt64())))
    {
        folder.createDirectory();
    }

    // By name from the parent's descriptor: the framework's own deletion reads past names that
    // are not UTF-8.
    ~TemporaryFolder()
    {
        juce::String why;
        FolderHandle::open (folder.getParentDirectory(), why).removeChild (folder.getFileName().toStdString());
    }

    TemporaryFolder (const TemporaryFolder&) = delete;
    TemporaryFolder& operator= (const TemporaryFolder&) = delete;

    const juce::File folder;
};

// Sets an environment variable (or removes it, for an empty optional) while the object lives.
class ScopedEnvironmentVariable
{
public:
    ScopedEnvironmentVariable (const char* variableName, const std::optional<std::string>& value)
        : name (variableName)
    {
        if (const char* old = std::getenv (name))
            previous = old;

        apply (value);
    }

    ~ScopedEnvironmentVariable() { apply (previous); }

    ScopedEnvironmentVariable (const ScopedEnvironmentVariable&) = delete;
    ScopedEnvironmentVariable& operator= (const ScopedEnvironmentVariable&) = delete;

private:
    void apply (const std::optional<std::string>& value) const
    {
        if (value.has_value())
            ::setenv (name, value->c_str(), 1);
        else
            ::unsetenv (name);
    }

    const char* name;
    std::optional<std::string> previous;
};

// Points the processor's preset folder into a folder of the test's own.
class ScopedConfigHome
{
public:
    explicit ScopedConfigHome (const juce::File& configHome)
        : variable ("XDG_CONFIG_HOME", configHome.getFullPathName().toStdString())
    {
    }

    static juce::File presetFolderIn (const juce::File& configHome)
    {
        return configHome.getChildFile ("Audio Vantorel/Zarvelin3");
    }

private:
    ScopedEnvironmentVariable variable;
};

// Lowers the largest file size this process may write, so that a write stops short the way it
// does on a full disk.
class ScopedFileSizeLimit
{
public:
    explicit ScopedFileSizeLimit (rlim_t bytes)
    {
        previousHandler = std::signal (SIGXFSZ, SIG_IGN);
        ::getrlimit (RLIMIT_FSIZE, &previous);
        auto limited = previous;
        limited.rlim_cur = bytes;
        ::setrlimit (RLIMIT_FSIZE, &limited);
    }

    ~ScopedFileSizeLimit()
    {
        ::setrlimit (RLIMIT_FSIZE, &previous);
        std::signal (SIGXFSZ, previousHandler);
    }

private:
    rlimit previous {};
    void (*previousHandler) (int) = nullptr;
};
} // namespace preset_test
