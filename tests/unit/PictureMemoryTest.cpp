// The background picture's memory over the main window's life: while shown it holds only the file's bytes and a
// bitmap of the client's size, and all of it goes with the window. The heap is measured by counting every
// operator new and delete of this test program.
#include "AppTestProgram.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <malloc.h>
#include <new>

namespace {

std::atomic<int64_t> g_liveBytes{0};

void* Allocate(size_t size)
{
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    g_liveBytes += int64_t(malloc_usable_size(p));
    return p;
}

void Release(void* p)
{
    if (p != nullptr) {
        g_liveBytes -= int64_t(malloc_usable_size(p));
        std::free(p);
    }
}

} // namespace

void* operator new(size_t size) { return Allocate(size); }
void* operator new[](size_t size) { return Allocate(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, size_t) noexcept { Release(p); }
void operator delete[](void* p, size_t) noexcept { Release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Release(p); }

namespace {

// One whole life of the launcher with a 1920 x 1080 background: started, painted, ended. Returns the heap's
// growth while the window was up.
int64_t RunOnce(const std::vector<uint8_t>& wall, uint64_t* heldWhileShown)
{
    const int64_t before = g_liveBytes;
    int64_t shown = 0;
    {
        apptest::TestProgram program;
        program.Host().AddFile(apptest::kWall, wall);
        program.Start();
        program.Host().RenderForm(program.Main());
        const auto* picture = dynamic_cast<const gfx::JpegPicture*>(program.Main().Image1->Picture());
        if (picture != nullptr) {
            *heldWhileShown = picture->HeldBytes();
        }
        shown = g_liveBytes - before;
    }
    return shown;
}

TEST(PictureMemory, HeldOnlyAtWindowSizeAndReleasedWithTheWindow)
{
    const std::vector<uint8_t> wall = apptest::EncodeJpeg(1920, 1080, gfx::Rgb(40, 90, 160));
    uint64_t held = 0;
    (void)RunOnce(wall, &held); // first use fills the program's lasting caches
    const int64_t before = g_liveBytes;
    const int64_t whileShown = RunOnce(wall, &held);
    EXPECT_EQ(g_liveBytes - before, 0) << "bytes left behind after the window was destroyed";

    EXPECT_EQ(held, wall.size() + uint64_t(557) * 421 * 4) << "the file and one bitmap of the client's size";
    EXPECT_GT(whileShown, int64_t(held)) << "the measurement sees the picture";
    EXPECT_LT(held, uint64_t(1920) * 1080 * 4 / 4) << "far less than a full-size bitmap";
}

} // namespace
