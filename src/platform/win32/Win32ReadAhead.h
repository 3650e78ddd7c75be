// The background picture read and decoded on a thread of its own while the program starts up, and handed to
// the first showing only when the file still holds the bytes it was read from. Win32 only.
#pragma once

#include "gfx/JpegPicture.h"
#include "platform/win32/Handles.h"

#include <memory>
#include <string>

namespace win32 {

// Lives longer than everything that may hold the picture it hands out (declared before the host). The program
// may end while the thread still reads or decodes: the decoding is then stopped, and a read that does not end
// (a pipe that never delivers, a stalled drive) is not waited for; the thread keeps what it uses alive itself.
class ReadAhead {
public:
    ReadAhead() = default;
    ~ReadAhead();
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // Starts reading and decoding the file for a target of this size on this display. Without a thread (the
    // system refused one) nothing is read ahead and every showing takes the normal path.
    void Start(std::wstring path, gfx::Size size, gfx::DrawContext context);
    // Once, for the first showing: the picture of this file if it loaded and the file still holds exactly the
    // bytes it loaded, or nullptr (the caller then reads the file itself). Waits for the load, not the decoding.
    std::unique_ptr<gfx::Picture> Take(const std::wstring& path);
    // Waits until the thread has finished with everything it uses.
    void Join();
    // Asks the thread to stop decoding, then waits for it as Join does: the decoding stops at its next row.
    void StopAndJoin();

private:
    // What the thread works on; shared with it, so that a thread left behind at the end never uses freed memory.
    struct Work;
    static DWORD WINAPI ThreadMain(void* work);
    void Discard();

    std::shared_ptr<Work> m_work;
    UniqueKernelHandle m_thread;
    bool m_taken = false;
};

// Whether the file holds exactly these bytes: compared in chunks as it is read, never copied whole. A file that
// cannot be opened or read compares unequal.
bool FileHoldsBytes(const std::wstring& path, const std::vector<uint8_t>& bytes);

} // namespace win32
