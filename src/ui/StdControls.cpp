// The image, label and edit controls.
#include "ui/StdControls.h"

#include "core/Text.h"
#include "ui/Application.h"
#include "ui/Form.h"

#include <algorithm>
#include <cstdint>

namespace ui {

// What the image hands to another thread. The work keeps what it touches alive itself, and forgets the image
// when the image no longer wants it (replaced by newer work, or the image is gone).
class Image::Work : public BackgroundWork {
public:
    explicit Work(Image& image) : m_image(&image) {}
    void Detach()
    {
        m_image = nullptr;
        Stop();
    }
    bool m_waited = false;

protected:
    Image* m_image;
};

// Opens the file and parses what a load needs, or takes the platform's read-ahead of it. The decoding follows as
// soon as it is in.
class Image::LoadWork final : public Image::Work {
public:
    LoadWork(Image& image, Host& host, std::wstring path, std::shared_ptr<gfx::Picture> picture)
        : Work(image), m_files(host.FilesForWork()), m_path(std::move(path)), m_picture(std::move(picture))
    {
    }

    void Run() override
    {
        try {
            std::unique_ptr<gfx::Picture> ahead =
                m_files.takeReadAhead ? m_files.takeReadAhead(m_path, [this] { return Stopping(); }) : nullptr;
            if (ahead) {
                m_picture = std::move(ahead);
                return;
            }
            auto source = m_files.open(m_path);
            if (!source) {
                throw Error(source.ErrorMessage());
            }
            if (auto status = m_picture->Open(source.TakeValue()); !status) {
                throw Error(status.ErrorMessage());
            }
        } catch (...) {
            m_failure = std::current_exception();
        }
    }

    void Finish() override
    {
        if (!m_image || m_image->m_load.get() != this) {
            return;
        }
        Image& image = *m_image;
        const std::shared_ptr<LoadWork> self = std::move(image.m_load);
        if (m_failure) {
            std::rethrow_exception(m_failure);
        }
        image.SetPicture(std::move(m_picture));
    }

private:
    Host::WorkFiles m_files;
    std::wstring m_path;
    std::shared_ptr<gfx::Picture> m_picture;
    std::exception_ptr m_failure;
};

// Decodes the image's picture for a target of one size on one display.
class Image::DecodeWork final : public Image::Work {
public:
    DecodeWork(Image& image, std::shared_ptr<gfx::Picture> picture, gfx::Size size, gfx::DrawContext context)
        : Work(image), m_picture(std::move(picture)), m_size(size), m_context(context)
    {
    }

    bool For(gfx::Size size, const gfx::DrawContext& context) const
    {
        return size == m_size && context == m_context;
    }

    void Run() override
    {
        try {
            m_picture->Prepare(m_size, m_context, [this] { return Stopping(); });
        } catch (...) {
            // As never prepared: the drawing decodes and meets the trouble itself, where it is reported.
        }
    }

    void Finish() override
    {
        if (!m_image || m_image->m_decode.get() != this) {
            return;
        }
        Image& image = *m_image;
        const std::shared_ptr<DecodeWork> self = std::move(image.m_decode);
        image.Changed();
    }

private:
    std::shared_ptr<gfx::Picture> m_picture;
    gfx::Size m_size;
    gfx::DrawContext m_context;
};

Image::~Image()
{
    if (m_load) {
        m_load->Detach();
    }
    if (m_decode) {
        m_decode->Detach();
    }
}

void Image::LoadFromFile(const std::wstring& path)
{
    Form* form = ParentForm();
    if (!form) {
        throw Error("Image has no window");
    }
    Application& app = form->App();
    auto picture = app.PictureFormats().CreateFor(path);
    if (!picture) {
        throw Error(picture.ErrorMessage());
    }
    if (m_load) {
        m_load->Detach(); // only the latest load counts
    }
    m_load = std::make_shared<LoadWork>(*this, app.GetHost(), path, picture.TakeValue());
    app.GetHost().StartWork(m_load);
    (void)StillRunning(m_load, WaitDeadline());
}

template <typename W>
bool Image::StillRunning(const std::shared_ptr<W>& work, std::chrono::steady_clock::time_point deadline)
{
    const std::shared_ptr<W> keep = work; // its Finish lets go of the member
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    const int wait = keep->m_waited ? 0 : static_cast<int>(std::clamp<int64_t>(left.count(), 0, kWaitMilliseconds));
    keep->m_waited = true;
    Form* form = ParentForm();
    return form && !form->App().GetHost().WaitForWork(*keep, wait);
}

std::chrono::steady_clock::time_point Image::WaitDeadline()
{
    return std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMilliseconds);
}

void Image::SetPicture(std::shared_ptr<gfx::Picture> picture)
{
    if (m_decode) {
        m_decode->Detach(); // of the old picture, which it keeps until it stops
        m_decode.reset();
    }
    m_picture = std::move(picture);
    m_drawnWhole = false;
    DecodeAhead();
    Changed();
}

// The decoding for the control's size as it is now starts as soon as the picture is in, beside what the program
// does until it paints (showing and activating the window, at the start): the painting then finds it done, or
// waits for less. A painting at another size stops it and decodes for its own.
void Image::DecodeAhead()
{
    Form* form = ParentForm();
    if (!m_picture || !form) {
        return;
    }
    const gfx::DrawContext context = Context();
    const gfx::Size size = Target().GetSize();
    if (m_picture->NeedsDecode(size, context)) {
        StartDecode(size, context);
    }
}

void Image::StartDecode(gfx::Size size, const gfx::DrawContext& context)
{
    m_decode = std::make_shared<DecodeWork>(*this, m_picture, size, context);
    ParentForm()->App().GetHost().StartWork(m_decode);
}

void Image::Changed()
{
    if (!m_painting) {
        Invalidate();
    }
}

// Only when the next painting will draw the picture whole again, without waiting for any work.
bool Image::PaintsOpaquely() const
{
    return m_drawnWhole && !m_load && !m_decode && !m_picture->NeedsDecode(Target().GetSize(), m_drawnContext);
}

// A work that no painting has waited for yet: the next painting waits for it (see StillRunning).
bool Image::PaintWaits() const
{
    return (m_load && !m_load->m_waited) || (m_decode && !m_decode->m_waited);
}

gfx::DrawContext Image::Context()
{
    gfx::DrawContext context;
    if (Form* form = ParentForm()) {
        context.displayBitsPerPixel = form->App().GetHost().DisplayBitsPerPixel();
    }
    return context;
}

gfx::Rect Image::Target() const
{
    const gfx::Size size = m_stretch ? ClientSize() : m_picture->GetSize();
    return gfx::Rect::FromSize(0, 0, size.width, size.height);
}

// Stretched to exactly the control's size; a decoding error surfaces once, from the first drawing. While the
// picture loads or decodes beside, the form's background shows here, and the picture once it is ready.
void Image::Paint(gfx::Canvas& canvas)
{
    // Whatever way this ends: where the form left this area to the picture, which no longer covers it (it is
    // still loading or decoding, or could not be decoded at this size), it paints again with its background.
    struct Painting {
        Image& image;
        const bool wasOpaque;
        explicit Painting(Image& i) : image(i), wasOpaque(i.m_drawnWhole)
        {
            image.m_painting = true;
            image.m_drawnWhole = false;
        }
        ~Painting()
        {
            image.m_painting = false;
            if (wasOpaque && !image.m_drawnWhole) {
                image.Invalidate();
            }
        }
    } painting{*this};
    // One wait per painting, shared by the works it waits for.
    const auto deadline = WaitDeadline();
    const auto drawn = [&]() -> core::Status {
        if (m_load) {
            (void)StillRunning(m_load, deadline); // the old picture, if any, shows until the new one is in
        }
        if (!m_picture) {
            return core::Success();
        }
        const gfx::DrawContext context = Context();
        const gfx::Rect dst = Target();
        const gfx::Size size = dst.GetSize();
        if (m_decode && !m_decode->For(size, context)) {
            m_decode->Stop(); // a size no longer wanted
        }
        if (m_decode && StillRunning(m_decode, deadline)) {
            return core::Success();
        }
        if (m_picture->NeedsDecode(size, context)) {
            StartDecode(size, context);
            if (StillRunning(m_decode, deadline)) {
                return core::Success();
            }
        }
        m_drawnContext = context;
        const core::Status status = m_picture->Draw(canvas.Target(), dst, context);
        m_drawnWhole = status && m_stretch && !m_picture->Empty();
        return status;
    }();
    if (!drawn) {
        throw Error(drawn.ErrorMessage());
    }
}

core::Status Image::SetProperty(std::string_view name, const PropertyValue& value, LoadContext& context)
{
    if (name == "Stretch") {
        return ReadBoolean(value, m_stretch);
    }
    if (name == "Transparent" || name == "Center" || name == "Proportional" || name == "AutoSize" ||
        name == "IncrementalDisplay") {
        return core::Success(); // a JPEG picture is opaque; the other settings keep their defaults here
    }
    return Control::SetProperty(name, value, context);
}

void Label::Loaded()
{
    Form* form = ParentForm();
    if (m_autoSize && form) {
        const gfx::Size text = form->App().GetHost().MeasureText(GetFont(), Caption());
        const gfx::Rect b = Bounds();
        SetBounds(gfx::Rect::FromSize(b.left, b.top, text.width, text.height));
    }
}

void Label::Paint(gfx::Canvas& canvas)
{
    const gfx::BitmapView target = canvas.Target();
    canvas.DrawText(GetFont(), Caption(), {0, 0}, gfx::Rgb(0, 0, 0), {0, 0, target.width, target.height});
}

core::Status Label::SetProperty(std::string_view name, const PropertyValue& value, LoadContext& context)
{
    if (name == "AutoSize") {
        return ReadBoolean(value, m_autoSize);
    }
    return Control::SetProperty(name, value, context);
}

Edit::Edit(Component* owner) : Control(owner) { SetTabStop(true); }

std::wstring Edit::Text() const { return Peer() ? Peer()->Text() : Caption(); }

void RegisterStandardClasses(ClassRegistry& registry)
{
    registry.Register("TImage", [](Component* owner) { return std::make_unique<Image>(owner); });
    registry.Register("TLabel", [](Component* owner) { return std::make_unique<Label>(owner); });
    registry.Register("TEdit", [](Component* owner) { return std::make_unique<Edit>(owner); });
}

} // namespace ui
