// Reads the background picture ahead on one small thread. The thread touches only the ReadAhead's own members
// until it signals the load, then only the picture it decodes; the UI thread waits for it where it needs its
// work (the load at the first showing, the decoding at the first drawing) and never holds a lock meanwhile.
#include "platform/win32/Win32ReadAhead.h"

#include "core/SameBytes.h"
#include "platform/win32/Win32Host.h"


namespace win32 {
namespace {

// Enough for libjpeg's decoding and our scaling, which keep their buffers on the heap.
constexpr SIZE_T kThreadStackBytes = 256 * 1024;
constexpr size_t kCompareChunkBytes = 64 * 1024;

// The picture handed out: waits for the thread's decoding before anything touches the decoder's picture, and
// before the picture goes.
class ReadAheadPicture final : public gfx::Picture {
public:
    ReadAheadPicture(ReadAhead& owner, std::unique_ptr<gfx::JpegPicture> picture)
        : m_owner(owner), m_picture(std::move(picture))
    {
    }
    ~ReadAheadPicture() override { m_owner.Join(); }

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

ReadAhead::~ReadAhead() { Join(); }

void ReadAhead::Start(std::wstring path, gfx::Size size, gfx::DrawContext context)
{
    m_path = std::move(path);
    m_size = size;
    m_context = context;
    m_loaded = UniqueKernelHandle(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!m_loaded) {
        return;
    }
    m_thread = UniqueKernelHandle(
        CreateThread(nullptr, kThreadStackBytes, &ThreadMain, this, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr));
}

DWORD WINAPI ReadAhead::ThreadMain(void* self)
{
    static_cast<ReadAhead*>(self)->Run();
    return 0;
}

void ReadAhead::Run()
{
    // Whatever goes wrong here (memory, above all) only costs the read-ahead: the showing then takes the
    // normal path and meets the same trouble where it is reported today.
    try {
        auto bytes = ReadFileWhole(m_path);
        if (bytes) {
            auto picture = std::make_unique<gfx::JpegPicture>();
            if (picture->Load(bytes.TakeValue())) {
                m_picture = std::move(picture);
            }
        }
    } catch (...) {
        m_picture.reset();
    }
    gfx::JpegPicture* picture = m_picture.get();
    SetEvent(m_loaded.Get());
    if (!picture) {
        return;
    }
    try {
        picture->Prepare(m_size, m_context); // the picture stays as loaded if this throws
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

void ReadAhead::Discard()
{
    Join();
    m_picture.reset();
}

std::unique_ptr<gfx::Picture> ReadAhead::Take(const std::wstring& path)
{
    if (m_taken || !m_thread) {
        return nullptr;
    }
    m_taken = true;
    if (path != m_path) {
        Discard();
        return nullptr;
    }
    WaitForSingleObject(m_loaded.Get(), INFINITE);
    // Whatever does not go to the image goes before the normal path reads and decodes the file again, so that
    // the two never hold memory at once.
    if (!m_picture || !FileHoldsBytes(path, m_picture->Bytes())) {
        Discard();
        return nullptr;
    }
    return std::make_unique<ReadAheadPicture>(*this, std::move(m_picture));
}

} // namespace win32
