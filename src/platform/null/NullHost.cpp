// The headless host. Where the Win32 host relies on the system (activation on showing, focus messages, the quit
// message arriving last), this file does the same by hand, so that tests see what the real program would.
#include "platform/null/NullHost.h"

#include "core/Text.h"
#include "gfx/Bmp.h"
#include "gfx/Draw.h"
#include "ui/Application.h"
#include "ui/Form.h"
#include "ui/Frame.h"

#include <fstream>
#include <locale.h>
#include <wctype.h>
#include <string_view>

namespace nullhost {

namespace {

// Every render starts from this colour, both the form's bitmap and each window's own canvas, so
// any pixel that no window paints comes out in it.
constexpr gfx::Pixel kUnpainted = gfx::Rgb(0, 0, 0);
constexpr gfx::Pixel kEditFace = gfx::Rgb(255, 255, 255);
constexpr gfx::Pixel kEditBorder = gfx::Rgb(128, 128, 128);
constexpr gfx::Pixel kEditText = gfx::Rgb(0, 0, 0);

// Walks the parent chain starting at `control` itself, so a control counts as within itself; a
// null `control` is within nothing.
bool IsWithin(const ui::Control* control, const ui::Control& ancestor)
{
    for (const ui::Control* c = control; c; c = c->Parent()) {
        if (c == &ancestor) {
            return true;
        }
    }
    return false;
}

// AddFile, RemoveFile, ReadCount and ReadWholeFile all key on this folded path, so paths that
// differ only in ASCII case name the same file and share one read count.
std::wstring FileKey(const std::wstring& path) { return core::AsciiLower(std::wstring_view(path)); }

// The edit field's window is the platform's own control, which paints itself: a white field with a sunken
// border and its text. This stands in for it.
void PaintPlatformEdit(gfx::Canvas& canvas, const ui::Control& edit)
{
    const gfx::BitmapView target = canvas.Target();
    const gfx::Rect all = target.Bounds();
    // The whole area is filled with the border colour first and the face one pixel inside it,
    // which leaves a one-pixel border on every side.
    gfx::Fill(target, all, kEditBorder);
    gfx::Fill(target, {1, 1, all.right - 1, all.bottom - 1}, kEditFace);
    // The peer's text is used when the edit has a NullPeer; without one, its caption is used.
    const nullhost::NullPeer* peer = nullhost::NullHost::PeerOf(edit);
    const std::wstring text = peer ? peer->Text() : edit.Caption();
    if (!text.empty()) {
        // The text's clip is inset two pixels, so its box can never cover the border.
        canvas.DrawText(edit.GetFont(), text, {3, 3}, kEditText, {2, 2, all.right - 2, all.bottom - 2});
    }
}

} // namespace

// The peer starts from a copy of the control's bounds, visibility, enabled state and caption;
// m_form is non-null only when the control is a ui::Form.
NullPeer::NullPeer(NullHost& host, ui::Control& control)
    : m_host(host), m_control(control), m_form(dynamic_cast<ui::Form*>(&control)), m_bounds(control.Bounds()),
      m_visible(control.Visible()), m_enabled(control.Enabled()), m_text(control.Caption())
{
    ++m_host.m_livePeers;
}

NullPeer::~NullPeer()
{
    --m_host.m_livePeers;
    // Only forms log their destruction; PeerGone then clears every host pointer to the control
    // without notifying anything.
    if (m_form) {
        m_host.Log(L"destroy " + m_control.Name());
    }
    m_host.PeerGone(m_control);
}

void NullPeer::SetVisible(bool visible)
{
    // Repeating the current state does nothing, so each show or hide is logged and acted on once.
    if (visible == m_visible) {
        return;
    }
    m_visible = visible;
    // Forms go through FormShown, which logs and activates; other windows matter only when hidden,
    // since focus inside them must be dropped.
    if (m_form) {
        m_host.FormShown(*m_form, visible);
    } else if (!visible) {
        m_host.WindowHidden(m_control);
    }
}

void NullPeer::SetEnabled(bool enabled)
{
    if (enabled == m_enabled) {
        return;
    }
    m_enabled = enabled;
    ++m_stateChanges; // as the platform announces every change of a window's enabled state
    if (m_form) {
        m_host.Log((enabled ? L"enable " : L"disable ") + m_control.Name());
    }
}

// Goes through MoveFocus, so the old control hears of the loss and the form is activated exactly
// as with keyboard or mouse focus moves.
void NullPeer::SetFocus() { m_host.MoveFocus(&m_control); }

void NullPeer::DialogStarted(bool started)
{
    m_host.Log((started ? L"dialog start " : L"dialog end ") + m_control.Name());
}

bool NullPeer::Focused() const { return m_host.m_focused == &m_control; }

// Bringing a shown window to the front makes it the foreground window, which activates it.
void NullPeer::BringToFront()
{
    if (m_form && m_visible) {
        m_host.ActivateForm(*m_form);
    }
}

void NullPeer::SetMouseCapture(bool capture)
{
    // Releasing only clears the capture if this control holds it, so a late release never takes
    // another control's capture away.
    if (capture) {
        m_host.m_capture = &m_control;
    } else if (m_host.m_capture == &m_control) {
        m_host.m_capture = nullptr;
    }
}

NullHost::NullHost(Options options) : m_options(std::move(options)) {}

NullHost::~NullHost() = default;

void NullHost::AddFile(const std::wstring& path, std::vector<uint8_t> bytes)
{
    m_files[FileKey(path)] = std::move(bytes);
}

void NullHost::RemoveFile(const std::wstring& path) { m_files.erase(FileKey(path)); }

int NullHost::ReadCount(const std::wstring& path) const
{
    const auto it = m_reads.find(FileKey(path));
    return it == m_reads.end() ? 0 : it->second;
}

void NullHost::Queue(std::function<void()> action)
{
    // An empty function is dropped because an empty action in the queue is what marks a quit.
    if (action) {
        m_queue.push_back({std::move(action)});
    }
}

// The quit marker: HandleMessage returns false when it reaches it, after every action queued
// before it has run.
void NullHost::QueueQuit() { m_queue.push_back({}); }

void NullHost::Deliver(const std::function<void()>& action)
{
    // A std::exception goes to the application's handler when there is one, and is rethrown
    // otherwise; other exception types pass through untouched.
    try {
        action();
    } catch (const std::exception& error) {
        if (!m_application) {
            throw;
        }
        m_application->HandleException(error);
    }
}

// Tab goes to the form first, as the Win32 host's message filter does; everything else to the focused control.
void NullHost::SendKey(const ui::KeyEvent& event)
{
    // An open popup menu takes every key, whatever has focus.
    if (m_popup) {
        Deliver([&] { m_popup->OnKey(event); });
        return;
    }
    ui::Control* target = m_focused;
    // A key with no focused control, or with one that is hidden or disabled or inside such a
    // window, is dropped.
    if (!target || !ReceivesInput(*target)) {
        return;
    }
    Deliver([&] {
        ui::Form* form = target->ParentForm();
        // Only Tab going down reaches the form's dialog handling; if the form does not take it, or
        // for Tab going up, the key goes to the control.
        if (event.type == ui::KeyEvent::Type::Down && event.key == ui::Key::Tab && form &&
            form->HandleDialogKey(event)) {
            return;
        }
        target->OnKey(event);
    });
}

void NullHost::PressKey(ui::Key key, Shift shift)
{
    ui::KeyEvent event;
    event.key = key;
    event.shift = shift == Shift::Yes;
    event.type = ui::KeyEvent::Type::Down;
    // Down and Up each go through SendKey separately, so if Down moves focus, Up goes to the newly
    // focused control.
    SendKey(event);
    event.type = ui::KeyEvent::Type::Up;
    SendKey(event);
}

void NullHost::SendMouse(ui::Control& control, const ui::MouseEvent& event)
{
    // A control holding the mouse capture gets mouse events even when hidden or disabled.
    if (m_capture != &control && !ReceivesInput(control)) {
        return;
    }
    Deliver([&] { control.OnMouse(event); });
}

void NullHost::Click(ui::Control& control)
{
    const gfx::Size size = control.ClientSize();
    ui::MouseEvent event;
    // The centre of the client area: a 75 x 23 client is clicked at (37, 11).
    event.position = {size.width / 2, size.height / 2};
    event.button = ui::MouseButton::Left;
    for (const auto type : {ui::MouseEvent::Type::Move, ui::MouseEvent::Type::Down, ui::MouseEvent::Type::Up}) {
        event.type = type;
        // Each event is checked again, so a control that Down disables or hides gets no Up.
        SendMouse(control, event);
    }
}

void NullHost::RequestClose(ui::Form& form)
{
    Deliver([&] { form.Close(); });
}

size_t NullHost::IndexOfEvent(const std::wstring& event, size_t from) const
{
    for (size_t i = from; i < m_events.size(); ++i) {
        if (m_events[i] == event) {
            return i;
        }
    }
    // Not found, or `from` past the end, gives npos.
    return std::wstring::npos;
}

// Null when the control has no peer or its peer is not a NullPeer.
NullPeer* NullHost::PeerOf(const ui::Control& control) { return dynamic_cast<NullPeer*>(control.Peer()); }

// A window that is not visible or not enabled, or inside one that is not, gets no input.
bool NullHost::ReceivesInput(const ui::Control& control) const
{
    for (const ui::Control* c = &control; c; c = c->Parent()) {
        if (!c->Visible() || !c->Enabled()) {
            return false;
        }
    }
    return true;
}

// The old window hears of the loss before the new one of the gain, as with WM_KILLFOCUS and WM_SETFOCUS.
void NullHost::MoveFocus(ui::Control* to)
{
    // Focusing the focused control again sends nothing.
    if (to == m_focused) {
        return;
    }
    ui::Control* from = m_focused;
    // m_focused changes before the old control is told, so its handler already sees the new focus.
    m_focused = to;
    if (from) {
        from->OnFocusChanged(false);
    }
    // If the loss handler moved focus elsewhere, the newer move has sent its own notices and this
    // one stops.
    if (!to || m_focused != to) {
        return;
    }
    Log(L"focus " + to->Name());
    // Focus entering a form makes it active and logs it, but Form::Activated is called only by
    // ActivateForm.
    if (ui::Form* form = to->ParentForm()) {
        if (m_active != form) {
            m_active = form;
            Log(L"activate " + form->Name());
        }
        form->ControlFocused(*to, true);
    }
    to->OnFocusChanged(true);
}

// Showing a top-level window activates it; hiding the active one leaves no window of the program active.
void NullHost::FormShown(ui::Form& form, bool visible)
{
    Log((visible ? L"show " : L"hide ") + form.Name());
    if (!visible) {
        WindowHidden(form);
        return;
    }
    // A disabled form is shown without being activated.
    if (form.Enabled()) {
        ActivateForm(form);
    }
}

void NullHost::WindowHidden(ui::Control& control)
{
    // Hiding a window that holds the focus, or any of its ancestors, removes focus with the usual
    // loss notice.
    if (m_focused && IsWithin(m_focused, control)) {
        MoveFocus(nullptr);
    }
    if (m_active == &control) {
        m_active = nullptr;
    }
}

// A destroyed window's procedure no longer reaches its control, so nothing is told.
void NullHost::PeerGone(ui::Control& control)
{
    if (m_focused == &control) {
        m_focused = nullptr;
    }
    if (m_capture == &control) {
        m_capture = nullptr;
    }
    if (m_active == &control) {
        m_active = nullptr;
    }
}

void NullHost::ActivateForm(ui::Form& form)
{
    // Activating the active form does nothing, so Activated runs once per activation.
    if (m_active == &form) {
        return;
    }
    m_active = &form;
    Log(L"activate " + form.Name());
    form.Activated();
}

std::unique_ptr<ui::WindowPeer> NullHost::CreatePeer(ui::Control& control)
{
    // An empty class name turns this off; a matching class name makes creation throw.
    if (!m_options.failCreatingClass.empty() && m_options.failCreatingClass == control.ClassName()) {
        throw ui::Error("Cannot create the window " + m_options.failCreatingClass + ": refused by the test host");
    }
    return std::make_unique<NullPeer>(*this, control);
}

gfx::Size NullHost::NonClientSize(const ui::Form& form)
{
    // Borderless forms have no frame; every other form gets the configured frame size.
    return form.GetBorderStyle() == ui::BorderStyle::None ? gfx::Size{} : m_options.frameSize;
}

int NullHost::TextHeight(const gfx::Font& font)
{
    // MeasureText runs even when the option is set; without it, the height is that of "0", which
    // RecordingCanvas makes |font.height| capped at 65536.
    return m_options.textHeight.value_or(MeasureText(font, L"0").height);
}

gfx::Size NullHost::MeasureText(const gfx::Font& font, std::wstring_view text)
{
    return m_measurer.MeasureText(font, text);
}

std::wstring NullHost::LowerCase(std::wstring_view text)
{
    // The locale is made once, on the first call; where "C.UTF-8" cannot be made, each character
    // falls back to core::AsciiLower.
    static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    std::wstring lower(text);
    for (wchar_t& c : lower) {
        c = utf8 ? static_cast<wchar_t>(towlower_l(static_cast<wint_t>(c), utf8)) : core::AsciiLower(c);
    }
    return lower;
}

core::Result<std::vector<uint8_t>> NullHost::ReadWholeFile(const std::wstring& path)
{
    // The read is logged and counted before the lookup, so ReadCount includes reads of missing
    // files.
    Log(L"read " + path);
    ++m_reads[FileKey(path)];
    const auto it = m_files.find(FileKey(path));
    if (it == m_files.end()) {
        return core::Error{"Cannot open file " + core::WideToUtf8(path)};
    }
    // The stored bytes stay in m_files, so later reads see the same contents.
    return it->second;
}

void NullHost::StartWork(std::shared_ptr<ui::BackgroundWork> work)
{
    Log(L"work started");
    // Held work waits for FinishHeldWork; otherwise it runs at once here, and its Finish waits for
    // WaitForWork.
    if (m_options.holdBackgroundWork) {
        m_heldWork.push_back(std::move(work));
        return;
    }
    work->Run();
}

bool NullHost::WaitForWork(ui::BackgroundWork& work, int)
{
    // Held work has not run, so the wait fails at once; the timeout is not used.
    for (const auto& held : m_heldWork) {
        if (held.get() == &work) {
            return false;
        }
    }
    if (work.TakeFinish()) {
        work.Finish();
    }
    return true;
}

size_t NullHost::FinishHeldWork()
{
    // Taking the list first sends any work started while these run or finish to a fresh list,
    // which is neither run here nor counted.
    std::vector<std::shared_ptr<ui::BackgroundWork>> works = std::move(m_heldWork);
    m_heldWork.clear();
    for (const auto& work : works) {
        work->Run();
    }
    // Every held work runs before any of them finishes, and finishing goes through Deliver so its
    // exceptions reach the application.
    for (const auto& work : works) {
        if (work->TakeFinish()) {
            Deliver([&] { work->Finish(); });
        }
    }
    return works.size();
}

void NullHost::ShowErrorBox(const std::wstring& title, const std::wstring& text)
{
    m_errorBoxes.push_back({title, text});
    Log(L"error " + text);
}

core::Status NullHost::ShellOpen(const std::wstring& file)
{
    // The open is recorded and logged even when the configured failure makes it fail.
    m_shellOpens.push_back(file);
    Log(L"shell " + file);
    if (!m_options.shellFailure.empty()) {
        return core::Error{"Cannot start " + core::WideToUtf8(file) + ": " + m_options.shellFailure};
    }
    return core::Success();
}

void NullHost::RunPopupMenu(ui::PopupMenu& menu, gfx::Point, ui::Form& owner)
{
    // The outer popup is saved and restored, so menus opened from within a menu's handling nest.
    ui::PopupMenu* outer = m_popup;
    m_popup = &menu;
    Log(L"popup " + owner.Name());
    while (!menu.Closed()) {
        // A queued quit closes the menu without being taken, so the loop outside still reaches it.
        if (!m_queue.empty() && !m_queue.front().action) {
            menu.Dismiss(); // the queued quit stays for the loop outside
            break;
        }
        if (!HandleMessage()) {
            // A posted quit just cleared by HandleMessage, or an empty queue, is posted again so
            // the outer loop stops too.
            m_quitPosted = true;
            menu.Dismiss();
            break;
        }
    }
    m_popup = outer;
    Log(L"popup closed");
}

void NullHost::PostQuit()
{
    m_quitPosted = true;
    Log(L"quit posted");
}

bool NullHost::HandleMessage()
{
    // Queued messages come before a posted quit; a quit marker in the queue ends the loop at its
    // turn.
    if (!m_queue.empty()) {
        Message message = std::move(m_queue.front());
        m_queue.pop_front();
        if (!message.action) {
            return false;
        }
        Deliver(message.action);
        return true;
    }
    if (m_quitPosted) {
        m_quitPosted = false;
        return false;
    }
    // With nothing queued and no quit posted, the loop ends, and the run is counted and logged.
    ++m_ranDry;
    Log(L"ran dry");
    return false;
}

gfx::Bitmap NullHost::RenderForm(ui::Form& form)
{
    const gfx::Size client = form.ClientAreaSize();
    gfx::Bitmap frame(client.width, client.height, kUnpainted);
    // m_rendered holds only the text of the latest rendered form.
    m_rendered.clear();
    RenderWindow(form, frame.View(), {0, 0}, frame.View().Bounds());
    return frame;
}

// `at` is where the window's client origin lies in the form; `clip` is what its parents leave visible of it.
void NullHost::RenderWindow(ui::Control& window, gfx::BitmapView target, gfx::Point at, gfx::Rect clip)
{
    const gfx::Size size = window.ClientSize();
    // Each window paints onto its own canvas of its client size, whose pixels are then copied into
    // the part of the form that `clip` leaves visible.
    gfx::RecordingCanvas canvas(size, kUnpainted);
    if (std::string_view(window.ClassName()) == "TEdit") {
        PaintPlatformEdit(canvas, window);
    } else {
        Deliver([&] { window.PaintTree(canvas); });
    }
    const gfx::BitmapView painted = canvas.Target();
    for (int y = clip.top; y < clip.bottom; ++y) {
        for (int x = clip.left; x < clip.right; ++x) {
            // `clip` is in form coordinates: a child at (10, 20) shows its own pixel (2, 5) at the
            // form's (12, 25).
            target.At(x, y) = painted.At(x - at.x, y - at.y);
        }
    }
    for (const auto& call : canvas.TextCalls()) {
        // Text origins and clips are shifted into form coordinates, and each clip is narrowed to
        // what the parents leave visible.
        m_rendered.push_back({&window, call.text, {call.origin.x + at.x, call.origin.y + at.y},
                              call.clip.Offset(at.x, at.y).Intersect(clip), call.font, call.color});
    }
    // Later siblings lie above earlier ones; the program's windows never overlap, so the order shows nowhere.
    for (ui::Control* child : window.Controls()) {
        // Windowless children are not rendered here, and hidden windows are skipped together with
        // everything inside them.
        if (!child->IsWindowed() || !child->Visible()) {
            continue;
        }
        const gfx::Rect b = child->Bounds();
        const gfx::Point childAt{at.x + b.left, at.y + b.top};
        // A child at (10, 20) of size 50 x 30 inside a clip of (0, 0, 40, 40) keeps (10, 20, 40,
        // 40); a child wholly outside gets an empty clip and is skipped.
        const gfx::Rect childClip = gfx::Rect::FromSize(childAt.x, childAt.y, b.Width(), b.Height()).Intersect(clip);
        if (!childClip.Empty()) {
            RenderWindow(*child, target, childAt, childClip);
        }
    }
}

bool NullHost::DumpBmp(const gfx::Bitmap& bitmap, const std::string& path)
{
    const std::vector<uint8_t> bytes = gfx::EncodeBmp32(bitmap.View());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // False when the file could not be opened or written.
    return static_cast<bool>(out);
}

} // namespace nullhost
