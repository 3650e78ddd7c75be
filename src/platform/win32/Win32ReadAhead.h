// A large background picture read and decoded beside the program's start-up from the moment the process starts,
// and handed to the first showing's load only when the path still names the file it was read from, not written
// to since. Win32 only.
#pragma once

#include "gfx/JpegPicture.h"
#include "platform/win32/Handles.h"

#include <functional>
#include <memory>
#include <string>

namespace win32 {

// The program may end while the thread still reads or decodes: the decoding is then stopped, and a read that
// does not end (a pipe that never delivers, a stalled drive) is not waited for; the thread, and whoever takes
// the picture, keep what they use alive themselves.
class ReadAhead {
public:
    ReadAhead() = default;
    ~ReadAhead();
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // Starts reading and decoding the file for a target of this size on this display, when it is large enough
    // for that to pay (see Win32ReadAhead.cpp). Otherwise, or without a thread (the system refused one), nothing
    // is read ahead and every load takes the normal path.
    void Start(std::wstring path, gfx::Size size, gfx::DrawContext context);

    // Hands the picture over once, to the background work that loads the file (it waits for the load, so never
    // on the user-interface thread): the picture of this file if it loaded and the path still names the file it
    // loaded, not written to since, nullptr otherwise (the work then opens the file itself). The
    // thread may still decode it: until it has finished, the picture counts as still to be decoded, and its
    // preparation waits for the thread. Usable from any thread, once this object is gone too.
    using Taker = std::function<std::unique_ptr<gfx::Picture>(const std::wstring& path, const gfx::StopRequest&)>;
    Taker TakerForWork() const;

private:
    // What the thread works on; shared with it and with the taker.
    struct Work;
    static DWORD WINAPI ThreadMain(void* work);
    class Picture;
    static std::unique_ptr<gfx::Picture> Take(const std::shared_ptr<Work>& work, const std::wstring& path,
                                              const gfx::StopRequest& stop);

    std::shared_ptr<Work> m_work; // none when nothing is read ahead
};

} // namespace win32
