// The form library's plain controls: the image with its picture, the label and the one-line edit field.
// Portable; the edit field's window is the platform's own edit control.
#pragma once

#include "gfx/Picture.h"
#include "ui/Component.h"
#include "ui/Host.h"
#include "ui/Reader.h"

#include <chrono>
#include <memory>

namespace ui {

class Image : public Control {
public:
    using Control::Control;
    ~Image() override;
    const char* ClassName() const override { return "TImage"; }
    bool IsWindowed() const override { return false; }

    // Reads the file whole and parses it through the format its extension picks (or takes the host's read-ahead
    // of the same file), beside the user-interface thread, waiting for that a short while only: a file that is slow to read (a pipe, a stalled drive) or a
    // picture slow to decode never keeps the window from answering. On failure the previous picture stays and
    // the error is thrown, from here when the load ended in time, else to the error handler once it ends; on
    // success the new picture replaces the old one and is repainted.
    void LoadFromFile(const std::wstring& path);
    const gfx::Picture* Picture() const { return m_picture.get(); }
    void Paint(gfx::Canvas& canvas) override;
    bool PaintsOpaquely() const override;
    bool PaintWaits() const override;
    core::Status SetProperty(std::string_view name, const PropertyValue& value, LoadContext& context) override;

    // How long the user-interface thread waits for a load or a decoding (all it waits for in one painting)
    // before it goes on without it.
    static constexpr int kWaitMilliseconds = 150;

private:
    class Work;
    class LoadWork;
    class DecodeWork;

    void SetPicture(std::shared_ptr<gfx::Picture> picture);
    void DecodeAhead();
    void StartDecode(gfx::Size size, const gfx::DrawContext& context);
    // Whether the work still runs after waiting for it until the deadline at most (only the first time a work
    // is waited for: later paints go on at once). If it ended, its Finish has run.
    template <typename W>
    bool StillRunning(const std::shared_ptr<W>& work, std::chrono::steady_clock::time_point deadline);
    static std::chrono::steady_clock::time_point WaitDeadline();
    gfx::DrawContext Context();
    // The picture's target in the control: the whole control stretched, or the picture's own size.
    gfx::Rect Target() const;
    // Repaints once the picture or its decoding changed, unless that happened within this control's painting.
    void Changed();

    // Shared with a decoding that may still run on another thread after the picture has been replaced.
    std::shared_ptr<gfx::Picture> m_picture;
    std::shared_ptr<LoadWork> m_load;     // reading and parsing a new picture
    std::shared_ptr<DecodeWork> m_decode; // decoding m_picture: nothing else touches it meanwhile
    bool m_painting = false;
    gfx::DrawContext m_drawnContext; // of the last drawing
    bool m_stretch = false;
    bool m_drawnWhole = false; // the picture was drawn stretched over the whole control, without an error
};

class Label : public Control {
public:
    using Control::Control;
    const char* ClassName() const override { return "TLabel"; }
    bool IsWindowed() const override { return false; }
    void Loaded() override;
    void Paint(gfx::Canvas& canvas) override;
    core::Status SetProperty(std::string_view name, const PropertyValue& value, LoadContext& context) override;

private:
    bool m_autoSize = true;
};

class Edit : public Control {
public:
    explicit Edit(Component* owner);
    const char* ClassName() const override { return "TEdit"; }
    bool CanTakeFocus() const override { return true; }
    std::wstring Text() const;
};

void RegisterStandardClasses(ClassRegistry& registry);

} // namespace ui
