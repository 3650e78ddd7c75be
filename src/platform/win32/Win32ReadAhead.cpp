// Reads the background picture ahead on one small thread. The thread touches only the work it shares with the
// ReadAhead until it signals the load, then only the picture it decodes and the stop request; the UI thread waits
// for it where it needs its work (the load at the first showing, the decoding at the first drawing) and never
// holds a lock meanwhile.
#include "platform/win32/Win32ReadAhead.h"

#include "core/SameBytes.h"
#include "platform/win32/Win32Host.h"

#include <atomic>

namespace win32 {
namespace {

// Enough for libjpeg's decoding and our scaling, which keep their buffers on the heap.
constexpr SIZE_T kThreadStackBytes = 256 * 1024;
constexpr size_t kCompareChunkBytes = 64 * 1024;
// How long the program's end waits for a thread asked to stop: a decoding stops within a row, so only a read
// that does not end takes longer, and the process ends without it.
constexpr DWORD kEndWaitMilliseconds = 500;

// The picture handed out: waits for the thread's decoding before anything touches the decoder's picture, and
// before the picture goes.
class ReadAheadPicture final : public gfx::Picture {
public:
    ReadAheadPicture(ReadAhead& owner, std::unique_ptr<gfx::JpegPicture> picture)
        : m_owner(owner), m_picture(std::move(picture))
    {
    }
    // Not wanted any more (replaced, or the program ends): whatever the thread still decodes is of no use.
    ~ReadAheadPicture() override { m_owner.StopAndJoin(); }

    core::Status Load(std::vector<uint8_t> bytes) override { return Ready().Load(std::move(bytes)); }
    bool Empty() const override { return Ready().Empty(); }
    gfx::Size GetSize() const override { return Ready().GetSize(); }
    core::Status Draw(gfx::BitmapView target, gfx::Rect dstRect, const gfx::DrawContext& context) override
    {
        return Ready().Draw(target, dstRect, context);
    }

private:
    gfx::JpegPicture& Ready() const
    {
        m_owner.Join();
        return *m_picture;
    }

    ReadAhead& m_owner;
    std::unique_ptr<gfx::JpegPicture> m_picture;
};

} // namespace

bool FileHoldsBytes(const std::wstring& path, const std::vector<uint8_t>& bytes)
{
    UniqueFile file = OpenForReading(path);
    LARGE_INTEGER size{};
    if (!file.Valid() || !GetFileSizeEx(file.Get(), &size) || static_cast<uint64_t>(size.QuadPart) != bytes.size()) {
        return false;
    }
    // Read on to the end even so: the file may change size while it is read.
    const core::ChunkReader read = [&file](uint8_t* into, size_t want) -> std::optional<size_t> {
        DWORD got = 0;
        if (!ReadFile(file.Get(), into, static_cast<DWORD>(want), &got, nullptr)) {
            return std::nullopt;
        }
        return got;
    };
    return core::StreamHoldsBytes(read, bytes, kCompareChunkBytes);
}

struct ReadAhead::Work {
    std::wstring path;
    gfx::Size size;
    gfx::DrawContext context;
    // The thread's own until it signals `loaded`; then read-only for both until the thread ends. Set only by a
    // successful load.
    std::unique_ptr<gfx::JpegPicture> picture;
    UniqueKernelHandle loaded;
    std::atomic<bool> stop{false};

    void Run();
};

ReadAhead::~ReadAhead()
{
    if (!m_thread) {
        return;
    }
    m_work->stop = true;
    WaitForSingleObject(m_thread.Get(), kEndWaitMilliseconds);
}

void ReadAhead::Start(std::wstring path, gfx::Size size, gfx::DrawContext context)
{
    auto work = std::make_shared<Work>();
    work->path = std::move(path);
    work->size = size;
    work->context = context;
    work->loaded = UniqueKernelHandle(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!work->loaded) {
        return;
    }
    auto threadsShare = std::make_unique<std::shared_ptr<Work>>(work);
    m_thread = UniqueKernelHandle(CreateThread(nullptr, kThreadStackBytes, &ThreadMain, threadsShare.get(),
                                               STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr));
    if (m_thread) {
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
    // Whatever goes wrong here (memory, above all) only costs the read-ahead: the showing then takes the
    // normal path and meets the same trouble where it is reported today.
    try {
        auto bytes = ReadFileWhole(path);
        if (bytes) {
            auto loading = std::make_unique<gfx::JpegPicture>();
            if (loading->Load(bytes.TakeValue())) {
                picture = std::move(loading);
            }
        }
    } catch (...) {
        picture.reset();
    }
    gfx::JpegPicture* loadedPicture = picture.get();
    SetEvent(loaded.Get());
    if (!loadedPicture) {
        return;
    }
    try {
        // The picture stays as loaded if this throws or is stopped.
        loadedPicture->Prepare(size, context, [this] { return stop.load(std::memory_order_relaxed); });
    } catch (...) {
    }
}

void ReadAhead::Join()
{
    if (m_thread) {
        WaitForSingleObject(m_thread.Get(), INFINITE);
        m_thread.Reset();
    }
}

void ReadAhead::StopAndJoin()
{
    if (m_work) {
        m_work->stop = true;
    }
    Join();
}

// The file changed, or another one is shown: whatever the thread still decodes is of no use.
void ReadAhead::Discard()
{
    StopAndJoin();
    m_work->picture.reset();
}

std::unique_ptr<gfx::Picture> ReadAhead::Take(const std::wstring& path)
{
    if (m_taken || !m_thread) {
        return nullptr;
    }
    m_taken = true;
    if (path != m_work->path) {
        Discard();
        return nullptr;
    }
    WaitForSingleObject(m_work->loaded.Get(), INFINITE);
    // Whatever does not go to the image goes before the normal path reads and decodes the file again, so that
    // the two never hold memory at once.
    if (!m_work->picture || !FileHoldsBytes(path, m_work->picture->Bytes())) {
        Discard();
        return nullptr;
    }
    return std::make_unique<ReadAheadPicture>(*this, std::move(m_work->picture));
}

} // namespace win32
