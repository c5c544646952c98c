#pragma once

#include <atomic>
#include <memory>
#include <thread>

// Counts the images that every client of the X display uploads into windows (PutImage and
// MIT-SHM ShmPutImage requests), through the display's RECORD extension: each one is a painted
// region reaching the screen. Needs its own connections to the display named by DISPLAY.
class XImageUploads
{
public:
    XImageUploads();
    ~XImageUploads();

    XImageUploads (const XImageUploads&) = delete;
    XImageUploads& operator= (const XImageUploads&) = delete;

    // False when the display or its RECORD extension is missing.
    bool isCounting() const { return recording != nullptr; }

    long count() const { return uploads.load(); }

private:
    struct Recording;
    std::unique_ptr<Recording> recording;
    std::atomic<long> uploads { 0 };
    std::thread recorder;
};
