// Native, in-process benchmarks of the program's own work on the headless host: reading both form descriptions
// (the main window's with its stored skin), a full repaint of the 567 x 455 main window (frame, client, six
// buttons) into one persistent buffer, and a repaint of one button's rectangle. Each against an anchor of like
// size, as paired ratios. Asserts nothing.
#include "app/Unit1.h"
#include "app/Unit2.h"
#include "gfx/Draw.h"
#include "gfx/JpegPicture.h"
#include "gfx/RecordingCanvas.h"
#include "platform/null/NullHost.h"
#include "ui/Application.h"
#include "ui/BusinessSkinForm.h"
#include "ui/Frame.h"
#include "ui/FormDescription.h"
#include "ui/SkinControls.h"
#include "ui/StdControls.h"

#include <jpeglib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Microseconds(const std::function<void()>& work)
{
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Runs both sides back to back `repetitions` times, alternating which goes first, and prints the minimum and
// median of the per-pair ratios and each side's median.
void Paired(const char* title, const char* subject, const char* anchor, int repetitions,
            const std::function<void()>& subjectWork, const std::function<void()>& anchorWork)
{
    std::vector<double> ratios, subjectTimes, anchorTimes;
    for (int i = 0; i < repetitions; ++i) {
        double s = 0, a = 0;
        if (i % 2 == 0) {
            s = Microseconds(subjectWork);
            a = Microseconds(anchorWork);
        } else {
            a = Microseconds(anchorWork);
            s = Microseconds(subjectWork);
        }
        subjectTimes.push_back(s);
        anchorTimes.push_back(a);
        ratios.push_back(s / a);
    }
    std::printf("%s (%d pairs, warm):\n", title, repetitions);
    std::printf("  %-40s median %10.1f us\n", subject, Median(subjectTimes));
    std::printf("  %-40s median %10.1f us\n", anchor, Median(anchorTimes));
    std::printf("  ratio                                    min %6.2fx  median %6.2fx\n",
                *std::min_element(ratios.begin(), ratios.end()), Median(ratios));
}

std::vector<uint8_t> SolidJpeg(int width, int height)
{
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr error{};
    cinfo.err = jpeg_std_error(&error);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPLE> row(size_t(width) * 3);
    while (cinfo.next_scanline < cinfo.image_height) {
        for (int x = 0; x < width; ++x) {
            row[size_t(x) * 3] = JSAMPLE(x * 255 / width);
            row[size_t(x) * 3 + 1] = JSAMPLE(cinfo.next_scanline * 255 / JDIMENSION(height));
            row[size_t(x) * 3 + 2] = 128;
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    std::vector<uint8_t> bytes(buffer, buffer + size);
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return bytes;
}

// The program as Project1 starts it, on the headless host.
struct Program {
    nullhost::NullHost host;
    ui::Application app{host};

    Program()
    {
        gfx::RegisterFormLibraryFormats(app.PictureFormats());
        gfx::RegisterJpegFormat(app.PictureFormats());
        ui::RegisterStandardClasses(app.Classes());
        ui::RegisterSkinClasses(app.Classes());
        ui::RegisterFrameClass(app.Classes());
    }
};

void BenchDescriptions(int repetitions)
{
    Program program;
    const std::string_view unit1 = app::Unit1Description();
    const std::string_view unit2 = app::Unit2Description();
    std::vector<char> copy(unit1.size() + unit2.size());
    Paired("reading the form descriptions (main window with its skin, then the dialog)",
           "parse, create, load the skin, bind", "copy of the descriptions' bytes", repetitions,
           [&] {
               auto main = std::make_unique<app::TForm1>(program.app, nullptr);
               app::Form1 = main.get();
               main->Load(unit1);
               auto dialog = std::make_unique<app::TForm2>(program.app, main.get());
               dialog->Load(unit2);
               dialog.reset();
               main.reset();
               app::Form1 = nullptr;
           },
           [&] {
               std::memcpy(copy.data(), unit1.data(), unit1.size());
               std::memcpy(copy.data() + unit1.size(), unit2.data(), unit2.size());
               asm volatile("" : : "r"(copy.data()) : "memory");
           });
    std::printf("  description sizes: main window %zu bytes, dialog %zu bytes\n", unit1.size(), unit2.size());
}

// Paints `invalid` (window coordinates) of the window as the Win32 layer does, into one buffer of the window's
// size: the frame, then the form's client, then each windowed child in its place, each clipped to the invalid
// area.
void PaintWindow(ui::Form& form, gfx::Bitmap& window, gfx::Rect invalid)
{
    ui::FrameOwner* frame = form.GetFrameOwner();
    const gfx::Rect margins = frame->Margins();
    {
        gfx::RecordingCanvas frameCanvas(window.View());
        gfx::ScopedClip clip(frameCanvas, invalid);
        frame->PaintFrame(frameCanvas, {window.Width(), window.Height()});
    }
    auto paint = [&](ui::Control& control, gfx::Point at) {
        const gfx::Size size = control.ClientSize();
        gfx::RecordingCanvas canvas(gfx::SubView(window.View(), gfx::Rect::FromSize(at.x, at.y, size.width, size.height)));
        ui::PaintWindow(control, canvas, invalid.Offset(-at.x, -at.y));
    };
    paint(form, {margins.left, margins.top});
    for (ui::Control* child : form.Controls()) {
        if (child->IsWindowed() && child->Visible()) {
            paint(*child, {margins.left + child->Bounds().left, margins.top + child->Bounds().top});
        }
    }
}

void BenchRepaint(int repetitions)
{
    Program program;
    program.host.AddFile(L"C:\\Setup\\wall.jpg", SolidJpeg(1920, 1080));
    auto main = std::make_unique<app::TForm1>(program.app, nullptr);
    app::Form1 = main.get();
    main->Load(app::Unit1Description());
    main->Show();
    const gfx::Size client = main->ClientAreaSize();
    const gfx::Size nonClient = main->GetFrameOwner()->NonClientSize();
    gfx::Bitmap window(client.width + nonClient.width, client.height + nonClient.height);
    gfx::Bitmap copy(window.Width(), window.Height());
    const gfx::Rect whole = window.View().Bounds();
    PaintWindow(*main, window, whole); // the first painting decodes the picture; what is timed is every later one
    Paired("full repaint of the main window (frame, client, six buttons), native, text drawn as boxes",
           "repaint", "memcpy of the window's pixels", repetitions, [&] { PaintWindow(*main, window, whole); },
           [&] {
               std::memcpy(copy.View().pixels, window.View().pixels, window.Pixels().size() * sizeof(gfx::Pixel));
               asm volatile("" : : "r"(copy.View().pixels) : "memory");
           });
    // What a hover or a press asks for: one button's rectangle, against copying just those pixels.
    const gfx::Rect margins = main->GetFrameOwner()->Margins();
    const gfx::Rect button = main->bsSkinButton1->Bounds().Offset(margins.left, margins.top);
    Paired("repaint of one button's rectangle, native, text drawn as a box", "repaint",
           "memcpy of the button's pixels", repetitions, [&] { PaintWindow(*main, window, button); },
           [&] {
               for (int y = button.top; y < button.bottom; ++y) {
                   std::memcpy(copy.View().Row(y) + button.left, window.View().Row(y) + button.left,
                               size_t(button.Width()) * sizeof(gfx::Pixel));
               }
               asm volatile("" : : "r"(copy.View().pixels) : "memory");
           });
    Paired("repaint of one button's rectangle against a full repaint", "one button's rectangle", "the whole window",
           repetitions, [&] { PaintWindow(*main, window, button); }, [&] { PaintWindow(*main, window, whole); });
    std::printf("  button %d x %d\n", button.Width(), button.Height());
    std::printf("  window %d x %d\n", window.Width(), window.Height());
    main.reset();
    app::Form1 = nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 201;
    BenchDescriptions(repetitions);
    BenchRepaint(repetitions);
    return 0;
}
