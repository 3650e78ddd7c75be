// The application object and the pure rules it applies: title, program folder and error text.
#include "ui/Application.h"

#include "core/Text.h"
#include "ui/Form.h"

#include <algorithm>

namespace ui {

namespace {

// Both '\\' and ':' end a folder part, so "C:tool.exe" gives 2.
size_t AfterLastSeparator(std::wstring_view path)
{
    const size_t at = path.find_last_of(L"\\:");
    return at == std::wstring_view::npos ? 0 : at + 1;
}

} // namespace

// "C:\\Apps\\MYTOOL.EXE" gives "MYTOOL" and then "Mytool". Everything from the first '.' on is
// dropped, and an empty name gives an empty title.
std::wstring DeriveApplicationTitle(std::wstring_view modulePath, const LowerCaseFunction& lower)
{
    std::wstring_view name = modulePath.substr(AfterLastSeparator(modulePath));
    name = name.substr(0, name.find(L'.'));
    // The first character may take two UTF-16 units.
    const bool pair = name.size() >= 2 && name[0] >= 0xD800 && name[0] < 0xDC00;
    const size_t first = pair ? 2 : std::min<size_t>(1, name.size());
    return std::wstring(name.substr(0, first)) + lower(name.substr(first));
}

// Wide characters cannot hide a backslash inside a double-byte character, so the last one is the separator.
std::wstring ProgramFolderOf(std::wstring_view modulePath)
{
    // Keeps the trailing separator: "C:\\Apps\\tool.exe" gives "C:\\Apps\\". A bare file name
    // gives an empty folder.
    return std::wstring(modulePath.substr(0, AfterLastSeparator(modulePath)));
}

std::wstring FormatErrorMessage(std::wstring_view message)
{
    std::wstring text(message);
    // Adds a period after any last character above '.' in code order, so "Not found" becomes "Not
    // found.". Endings such as '.', '!' or ')' are left as they are, and an empty message stays
    // empty.
    if (!text.empty() && text.back() > L'.') {
        text.push_back(L'.');
    }
    return text;
}

Application::Application(Host& host) : m_host(host)
{
    const std::wstring module = host.ModuleFileName();
    m_title = DeriveApplicationTitle(module, [this](std::wstring_view text) { return m_host.LowerCase(text); });
    m_programFolder = ProgramFolderOf(module);
    m_host.SetApplicationTitle(m_title);
    // Attaches only after the title is set, and the destructor detaches again, so the host never
    // holds a pointer to a destroyed Application.
    m_host.Attach(this);
}

Application::~Application() { m_host.Attach(nullptr); }

void Application::AddForm(Form& form)
{
    m_forms.push_back(&form);
    // The first form added becomes the main form. Removing it later leaves no main form, and the
    // next form is not promoted.
    if (!m_mainForm) {
        m_mainForm = &form;
    }
}

void Application::RemoveForm(Form& form)
{
    m_forms.erase(std::remove(m_forms.begin(), m_forms.end(), &form), m_forms.end());
    if (m_mainForm == &form) {
        m_mainForm = nullptr;
    }
}

Form* Application::FindForm(std::wstring_view componentName) const
{
    for (Form* form : m_forms) {
        if (core::EqualsIgnoreAsciiCase(form->Name(), componentName)) {
            return form;
        }
    }
    return nullptr;
}

void Application::Run(ShowCommand command)
{
    if (m_mainForm) {
        // A minimized start shows only the application. The main form is shown later, on the first
        // call to Restored.
        if (command == ShowCommand::MinimizedNoActivate) {
            m_pendingFirstShow = true;
            m_host.ShowApplication(command);
        } else {
            if (command == ShowCommand::Maximized) {
                m_mainForm->RequestMaximizedStart();
            }
            m_mainForm->Show();
        }
    }
    while (!m_terminated && ProcessMessage()) { // a quit taken by a nested loop has already ended the run
    }
}

void Application::Restored()
{
    if (m_pendingFirstShow && m_mainForm) {
        m_pendingFirstShow = false;
        m_mainForm->Show();
    }
}

void Application::Terminate()
{
    if (!m_terminated) {
        // Only the first call posts a quit; later calls do nothing.
        m_terminated = true;
        m_host.PostQuit();
    }
}

bool Application::ProcessMessage()
{
    const bool more = m_host.HandleMessage();
    if (!more) {
        // Once the host reports no more messages, the run is marked ended, so nested and outer
        // loops all stop.
        m_terminated = true;
    }
    return more;
}

void Application::ShowError(const std::string& utf8Message)
{
    m_host.ShowErrorBox(m_title, FormatErrorMessage(core::Utf8ToWide(utf8Message)));
}

void Application::HandleException(const std::exception& error)
{
    ShowError(error.what());
}

} // namespace ui
