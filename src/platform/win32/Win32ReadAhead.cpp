// Reads the background picture ahead on a pooled thread. The thread touches only the work it shares, and
// signals when it has loaded and when it has finished; whoever takes the picture waits for those signals on a
// background thread of its own, never on the user-interface thread.
#include "platform/win32/Win32ReadAhead.h"

#include "platform/win32/Win32Host.h"

#include <algorithm>
#include <atomic>

namespace win32 {
namespace {

// Smaller pictures are not read ahead. A thread that starts beside the process's own start-up slows it down
// (the system's libraries are still loading, and on two cores the decoding takes the time the start-up would
// have had); that pays only when the decoding takes much longer than the start-up. Under Wine on two cores,
// the window showed later with the read-ahead for pictures of 2.7 MB (4000 x 3000) and less, sooner for
// pictures of 5.4 MB (5600 x 4200) and more.
constexpr uint64_t kReadAheadMinimumBytes = 4 * 1024 * 1024;
// How often a taker waiting for the decoding looks at its own stop request.
constexpr DWORD kStopPollMilliseconds = 20;

// The file's size as the directory says it, without opening the file; 0 when there is none.
uint64_t ListedFileSize(const std::wstring& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) {
        return 0;
    }
    return (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

} // namespace

struct ReadAhead::Work {
    std::wstring path;
    gfx::Size size;
    gfx::DrawContext context;
    // The thread's own until it signals `loaded`; then read-only for everyone until it signals `finished`; then
    // the taker's. Set only by a successful load, with the file it reads from.
    std::unique_ptr<gfx::JpegPicture> picture;
    std::shared_ptr<const FileSource> file;
    UniqueKernelHandle loaded;
    UniqueKernelHandle finished;
    std::atomic<bool> stop{false};
    std::atomic<bool> taken{false};

    void Run();
};

ReadAhead::~ReadAhead()
{
    if (!m_work) {
        return;
    }
    m_work->stop = true;
    WaitForSingleObject(m_work->finished.Get(), kEndWaitMilliseconds);
}

void ReadAhead::Start(std::wstring path, gfx::Size size, gfx::DrawContext context)
{
    if (ListedFileSize(path) < kReadAheadMinimumBytes) {
        return; // read when the window shows, as without a read-ahead
    }
    auto work = std::make_shared<Work>();
    work->path = std::move(path);
    work->size = size;
    work->context = context;
    work->loaded = UniqueKernelHandle(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    work->finished = UniqueKernelHandle(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!work->loaded || !work->finished) {
        return;
    }
    auto threadsShare = std::make_unique<std::shared_ptr<Work>>(work);
    if (RunBeside(&ThreadMain, threadsShare.get())) {
        threadsShare.release(); // the thread's now
        m_work = std::move(work);
    }
}

DWORD WINAPI ReadAhead::ThreadMain(void* work)
{
    const std::unique_ptr<std::shared_ptr<Work>> share(static_cast<std::shared_ptr<Work>*>(work));
    (*share)->Run();
    return 0;
}

void ReadAhead::Work::Run()
{
    // Whatever goes wrong here (memory, above all) only costs the read-ahead: the load then takes the normal
    // path and meets the same trouble where it is reported today.
    try {
        if (auto opened = OpenFileSource(path)) {
            auto loading = std::make_unique<gfx::JpegPicture>();
            std::shared_ptr<const FileSource> source = opened.TakeValue();
            if (loading->Open(source)) {
                picture = std::move(loading);
                file = std::move(source);
            }
        }
    } catch (...) {
        picture.reset();
    }
    gfx::JpegPicture* loadedPicture = picture.get();
    SetEvent(loaded.Get());
    if (loadedPicture) {
        try {
            // The picture stays as loaded if this throws or is stopped.
            loadedPicture->Prepare(size, context, [this] { return stop.load(std::memory_order_relaxed); });
        } catch (...) {
        }
    }
    SetEvent(finished.Get());
}

namespace {

// Waits for the thread to finish, passing the waiter's own stop request on to the decoding.
void WaitFinished(HANDLE finished, std::atomic<bool>& threadStop, const gfx::StopRequest& stop)
{
    while (WaitForSingleObject(finished, kStopPollMilliseconds) != WAIT_OBJECT_0) {
        if (stop && stop()) {
            threadStop = true;
        }
    }
}

} // namespace

// The picture handed over while the thread may still decode it: it counts as still to be decoded until the thread
// has finished, so the image control prepares it on a background thread (which waits for the thread) before it
// draws. Only the header, which the decoding never touches, is read before.
class ReadAhead::Picture final : public gfx::Picture {
public:
    explicit Picture(std::shared_ptr<Work> work) : m_work(std::move(work)) {}
    // Not wanted any more (replaced, or the program ends): whatever the thread still decodes is of no use, and
    // the picture goes as soon as the thread lets go of it, within a row.
    ~Picture() override
    {
        m_work->stop = true;
        WaitForSingleObject(m_work->finished.Get(), INFINITE);
        m_work->picture.reset();
    }

    core::Status Load(std::vector<uint8_t> bytes) override { return Ready().Load(std::move(bytes)); }
    bool Empty() const override { return Ready().Empty(); }
    gfx::Size GetSize() const override { return m_work->picture->GetSize(); }
    core::Status Draw(gfx::BitmapView target, gfx::Rect dstRect, const gfx::DrawContext& context) override
    {
        return Ready().Draw(target, dstRect, context);
    }
    bool NeedsDecode(gfx::Size size, const gfx::DrawContext& context) const override
    {
        return !Finished() || m_work->picture->NeedsDecode(size, context);
    }
    void Prepare(gfx::Size size, const gfx::DrawContext& context, const gfx::StopRequest& stop) override
    {
        WaitFinished(m_work->finished.Get(), m_work->stop, stop);
        m_work->picture->Prepare(size, context, stop);
    }

private:
    bool Finished() const { return WaitForSingleObject(m_work->finished.Get(), 0) == WAIT_OBJECT_0; }
    gfx::JpegPicture& Ready() const
    {
        WaitForSingleObject(m_work->finished.Get(), INFINITE);
        return *m_work->picture;
    }

    std::shared_ptr<Work> m_work;
};

ReadAhead::Taker ReadAhead::TakerForWork() const
{
    if (!m_work) {
        return nullptr;
    }
    return [work = m_work](const std::wstring& path, const gfx::StopRequest& stop) { return Take(work, path, stop); };
}

std::unique_ptr<gfx::Picture> ReadAhead::Take(const std::shared_ptr<Work>& work, const std::wstring& path,
                                              const gfx::StopRequest& stop)
{
    if (work->taken.exchange(true) || path != work->path) {
        work->stop = true;
        return nullptr;
    }
    WaitForSingleObject(work->loaded.Get(), INFINITE);
    // The path must still name the file the thread opened, not written to since.
    if (work->picture && work->file->StillAt(path)) {
        return std::make_unique<Picture>(work);
    }
    // Of no use: what the thread still decodes goes before the file is opened again.
    work->stop = true;
    WaitFinished(work->finished.Get(), work->stop, stop);
    work->picture.reset();
    return nullptr;
}

} // namespace win32
