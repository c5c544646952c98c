/*
 * Counts image uploads by having the X server's RECORD extension report matching requests. The
 * constructor sets up a context and starts a thread that blocks while receiving them; each one
 * increments the atomic counter that the callback gets as a plain pointer. The destructor ends
 * that blocking call and joins the thread. If setup fails, no recording is kept and no thread
 * starts.
 */
#include "XImageUploads.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/extensions/shmproto.h>
#include <X11/extensions/record.h>

struct XImageUploads::Recording
{
    Display* control = nullptr;
    Display* data = nullptr;
    XRecordContext context = 0;

    // The context is freed through the control connection, so that one closes last.
    ~Recording()
    {
        if (context != 0)
            XRecordFreeContext (control, context);
        if (data != nullptr)
            XCloseDisplay (data);
        if (control != nullptr)
            XCloseDisplay (control);
    }
};

namespace
{
void countRequest (XPointer counter, XRecordInterceptData* intercepted)
{
    // Other categories, such as the start of the data, are not requests, but their data must be
    // freed too.
    if (intercepted->category == XRecordFromClient)
        ++*reinterpret_cast<std::atomic<long>*> (counter);
    XRecordFreeData (intercepted);
}

XRecordContext createContext (Display* display)
{
    int shmOpcode = 0, firstEvent = 0, firstError = 0;
    const bool hasShm = XQueryExtension (display, "MIT-SHM", &shmOpcode, &firstEvent, &firstError);

    XRecordRange* range = XRecordAllocRange();
    if (range == nullptr)
        return 0;
    range->core_requests.first = X_PutImage;
    range->core_requests.last = X_PutImage;
    if (hasShm)
    {
        range->ext_requests.ext_major.first = (unsigned char) shmOpcode;
        range->ext_requests.ext_major.last = (unsigned char) shmOpcode;
        range->ext_requests.ext_minor.first = X_ShmPutImage;
        range->ext_requests.ext_minor.last = X_ShmPutImage;
    }
    // Covers every client of the display, so other programs' uploads count as well.
    XRecordClientSpec clients = XRecordAllClients;
    const auto context = XRecordCreateContext (display, 0, &clients, 1, &range, 1);
    XFree (range);
    return context;
}
} // namespace

XImageUploads::XImageUploads()
{
    auto opened = std::make_unique<Recording>();
    opened->control = XOpenDisplay (nullptr);
    // Enabling the context occupies this connection until it is disabled through the other.
    opened->data = XOpenDisplay (nullptr);
    int major = 0, minor = 0;
    if (opened->control == nullptr || opened->data == nullptr || ! XRecordQueryVersion (opened->control, &major, &minor))
        return;
    opened->context = createContext (opened->control);
    if (opened->context == 0)
        return;
    // Makes sure the server has the context before the second connection uses it.
    XSync (opened->control, False);

    recording = std::move (opened);
    recorder = std::thread ([this] {
        XRecordEnableContext (recording->data, recording->context, countRequest,
                              reinterpret_cast<XPointer> (&uploads));
    });
}

XImageUploads::~XImageUploads()
{
    if (recording == nullptr)
        return;
    XRecordDisableContext (recording->control, recording->context);
    XSync (recording->control, False);
    recorder.join();
}
