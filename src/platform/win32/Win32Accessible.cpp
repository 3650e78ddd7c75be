// IAccessible (over IDispatch) for the program's windows, written by hand, with the portable descriptions
// behind it. An object holds only its window: every call looks the control up again, so a tool that keeps an
// object after its dialog has gone gets an error, never a dangling control.
#include "platform/win32/Win32Accessible.h"

#include "platform/win32/Win32Host.h"
#include "platform/win32/Win32Peer.h"
#include "ui/Accessibility.h"
#include "ui/Form.h"

#include <oleacc.h>

#include <new>
#include <string>
#include <vector>

namespace win32 {

namespace {

// Defined here rather than taken from the import libraries, whose IID_IAccessible is the address of a thunk.
constexpr IID kIidUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
constexpr IID kIidDispatch = {0x00020400, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
constexpr IID kIidAccessible = {0x618736E0, 0x3C3D, 0x11CF, {0x81, 0x0C, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};

// The libraries behind the interface, loaded on the first request from the system folder only.
struct Library {
    using LresultFromObjectFn = LRESULT(WINAPI*)(REFIID, WPARAM, LPUNKNOWN);
    using AccessibleObjectFromWindowFn = HRESULT(WINAPI*)(HWND, DWORD, REFIID, void**);
    using SysAllocStringLenFn = BSTR(WINAPI*)(const OLECHAR*, UINT);
    using CoInitializeExFn = HRESULT(WINAPI*)(void*, DWORD);

    // Process-wide state for the accessibility libraries, filled once by the first LoadLibraries
    // call. It is read without locking, so it is only touched from the thread that answers the
    // window's messages. `tried` stops that call from loading again later.
    bool tried = false;
    LresultFromObjectFn lresultFromObject = nullptr;
    AccessibleObjectFromWindowFn accessibleObjectFromWindow = nullptr;
    SysAllocStringLenFn sysAllocStringLen = nullptr;
    // The registered message that accDoDefaultAction posts and IsAccessibleActionMessage
    // recognises. It stays 0 until LoadLibraries has run, and while it is 0 no message is taken
    // for it.
    UINT actionMessage = 0;

    // Only the two functions every answer needs are required. Without accessibleObjectFromWindow,
    // get_accParent answers S_FALSE instead of failing.
    bool Ready() const { return lresultFromObject && sysAllocStringLen; }
};

Library g_library;

// A module that failed to load gives a null function for every name, so one missing library simply
// leaves its entries null rather than calling GetProcAddress on null.
template <typename F>
F Function(HMODULE module, const char* name)
{
    return module ? reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

// Loads on the first request and caches the outcome. A failed first attempt is never retried;
// later calls only report the cached readiness.
bool LoadLibraries()
{
    if (g_library.tried) {
        return g_library.Ready();
    }
    // Set before anything is loaded, so a failure part way through still counts as tried.
    g_library.tried = true;
    // Objects handed to another process are marshalled by COM, which needs this thread in an apartment.
    HMODULE ole32 = LoadSystemLibrary(L"ole32.dll");
    // The result of CoInitializeEx is ignored. A thread already in an apartment keeps the one it
    // has, and the object is still handed out.
    if (auto coInitialize = Function<Library::CoInitializeExFn>(ole32, "CoInitializeEx")) {
        coInitialize(nullptr, COINIT_APARTMENTTHREADED);
    }
    HMODULE oleacc = LoadSystemLibrary(L"oleacc.dll");
    HMODULE oleaut32 = LoadSystemLibrary(L"oleaut32.dll");
    g_library.lresultFromObject = Function<Library::LresultFromObjectFn>(oleacc, "LresultFromObject");
    g_library.accessibleObjectFromWindow =
        Function<Library::AccessibleObjectFromWindowFn>(oleacc, "AccessibleObjectFromWindow");
    g_library.sysAllocStringLen = Function<Library::SysAllocStringLenFn>(oleaut32, "SysAllocStringLen");
    // Each process that registers the same name gets the same message number, so the number
    // matches wherever the name is registered.
    g_library.actionMessage = RegisterWindowMessageW(L"SetupLauncher.AccessibleAction");
    return g_library.Ready();
}

// Empty text yields S_FALSE with a null string, the interface's way of saying "no text".
// get_accValue turns that case into an empty string instead. Allocation failure is E_OUTOFMEMORY.
HRESULT ToBstr(const std::wstring& text, BSTR* out)
{
    *out = nullptr;
    if (text.empty()) {
        return S_FALSE;
    }
    *out = g_library.sysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

// Maps portable roles to the system's role numbers. Any role not listed, including ones added
// later, is reported as a client area.
long RoleNumber(ui::AccessibleRole role)
{
    switch (role) {
    case ui::AccessibleRole::Dialog: return ROLE_SYSTEM_DIALOG;
    case ui::AccessibleRole::PushButton: return ROLE_SYSTEM_PUSHBUTTON;
    case ui::AccessibleRole::ProgressBar: return ROLE_SYSTEM_PROGRESSBAR;
    case ui::AccessibleRole::StaticText: return ROLE_SYSTEM_STATICTEXT;
    case ui::AccessibleRole::EditableText: return ROLE_SYSTEM_TEXT;
    case ui::AccessibleRole::Grouping: return ROLE_SYSTEM_GROUPING;
    case ui::AccessibleRole::TitleBar: return ROLE_SYSTEM_TITLEBAR;
    default: return ROLE_SYSTEM_CLIENT;
    }
}

// Builds the system state mask one flag at a time. For example, Focused plus Focusable gives
// STATE_SYSTEM_FOCUSED | STATE_SYSTEM_FOCUSABLE. States not in the table are dropped.
long StateBits(ui::AccessibleStates states)
{
    using S = ui::AccessibleState;
    static const std::pair<S, long> kBits[] = {
        {S::Unavailable, STATE_SYSTEM_UNAVAILABLE}, {S::Focused, STATE_SYSTEM_FOCUSED},
        {S::Pressed, STATE_SYSTEM_PRESSED},         {S::ReadOnly, STATE_SYSTEM_READONLY},
        {S::HotTracked, STATE_SYSTEM_HOTTRACKED},   {S::Invisible, STATE_SYSTEM_INVISIBLE},
        {S::Focusable, STATE_SYSTEM_FOCUSABLE}};
    long bits = 0;
    for (const auto& [state, bit] : kBits) {
        if (states.Has(state)) {
            bits |= bit;
        }
    }
    return bits;
}

// Gathers what the portable descriptions need from the live window: focus, visibility and
// effective enablement.
ui::WindowFacts FactsOf(HWND window)
{
    ui::WindowFacts facts;
    facts.focused = GetFocus() == window;
    facts.shown = IsWindowVisible(window) != FALSE;
    // Walks up through the parents and stops at the desktop or at a null parent. A single disabled
    // window on the way clears `enabled`, as a disabled dialog disables everything inside it.
    for (HWND w = window; w; w = GetAncestor(w, GA_PARENT)) {
        if (w == GetDesktopWindow()) {
            break;
        }
        facts.enabled = facts.enabled && IsWindowEnabled(w);
    }
    return facts;
}

// Facts of a windowless control: those of the window it is painted in, which it never focuses.
ui::WindowFacts FactsOfWindowless(HWND host)
{
    ui::WindowFacts facts = FactsOf(host);
    facts.focused = false;
    return facts;
}

// The outer window size, frame included, which the title bar description lays its buttons out
// against. If GetWindowRect fails, the rect stays zero and the size is 0 by 0.
gfx::Size WindowSizeOf(HWND window)
{
    RECT r{};
    GetWindowRect(window, &r);
    return {r.right - r.left, r.bottom - r.top};
}

// VariantInit without importing the automation library at start-up.
void Empty(VARIANT* v) { v->vt = VT_EMPTY; }

// Keeps C++ exceptions from crossing the COM boundary. Running out of memory becomes
// E_OUTOFMEMORY, and any other exception becomes E_FAIL.
template <typename Body>
HRESULT Guarded(Body&& body)
{
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_FAIL;
    }
}

// One object per window and object id: either the client area with its children, or a form's title
// bar with its caption buttons.
class Accessible final : public IAccessible {
public:
    // Starts with one reference owned by the creator. AnswerGetObject releases it after
    // marshalling, and ChildVariant hands it to the caller's variant.
    Accessible(HWND window, LONG objectId) : m_window(window), m_objectId(objectId) {}

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (!out) {
            return E_POINTER;
        }
        // All three identities return the same pointer, since IAccessible derives from IDispatch,
        // which derives from IUnknown. Each success adds a reference for the caller.
        if (IsEqualIID(iid, kIidUnknown) || IsEqualIID(iid, kIidDispatch) || IsEqualIID(iid, kIidAccessible)) {
            *out = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // Atomic increments and decrements keep the count right however the references are taken and
    // dropped.
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&m_references)); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const LONG left = InterlockedDecrement(&m_references);
        if (left == 0) {
            // The object frees itself with its last reference, so it must always come from new, as
            // every creation in this file does.
            delete this;
        }
        return static_cast<ULONG>(left);
    }

    // IDispatch: tools call the interface directly; there is no type information to offer.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override
    {
        if (!count) {
            return E_POINTER;
        }
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override
    {
        if (info) {
            *info = nullptr;
        }
        return E_NOTIMPL;
    }
    // Late binding through names is not offered; clients use the IAccessible methods directly.
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override;
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override;
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override;
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override;
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override;
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override { return NoText(child, text); }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override;
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override;
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* text) override { return NoText(child, text); }
    // Both outputs are cleared before the pointer check, so a partly valid call leaves no stale
    // values. The child id is still validated, so an unknown child answers with an error instead
    // of S_FALSE.
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override
    {
        if (file) {
            *file = nullptr;
        }
        if (topic) {
            *topic = 0;
        }
        if (!file || !topic) {
            return E_POINTER;
        }
        return WithTarget(child, [](const Target&) -> HRESULT { return S_FALSE; });
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* text) override
    {
        return NoText(child, text);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override;
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override
    {
        if (!selection) {
            return E_POINTER;
        }
        Empty(selection);
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override;
    // Selection is not supported; neither setter below changes anything either.
    HRESULT STDMETHODCALLTYPE accSelect(long, VARIANT) override { return DISP_E_MEMBERNOTFOUND; }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override;
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) override;
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override;
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return DISP_E_MEMBERNOTFOUND; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return DISP_E_MEMBERNOTFOUND; }

private:
    // One thing this object answers for: itself (child id 0) or one of its simple children.
    struct Target {
        // What the portable description layer reports for the target: role, name, states, value
        // and default action.
        ui::AccessibleDescription description;
        // The target's rectangle in screen coordinates, which accLocation and accHitTest use.
        RECT screen{};
    };

    // No text for an existing object or child; E_INVALIDARG for one that does not exist.
    HRESULT NoText(const VARIANT& child, BSTR* text) const
    {
        if (!text) {
            return E_POINTER;
        }
        *text = nullptr;
        return WithTarget(child, [](const Target&) -> HRESULT { return S_FALSE; });
    }

    // An object made for the title bar numbers its caption buttons 1 to N; the client object
    // numbers its accessible children.
    bool IsTitleBar() const { return m_objectId == OBJID_TITLEBAR; }
    // Looked up again on every call, so once the window no longer maps to a control this becomes
    // null and calls report the object as disconnected.
    ui::Control* Control() const { return ControlFromWindow(m_window); }
    std::vector<ui::Control*> Children() const
    {
        ui::Control* control = Control();
        return control ? ui::AccessibleChildren(*control) : std::vector<ui::Control*>{};
    }
    // nullopt when the window is not a form or when DescribeTitleBar has no custom title bar to
    // describe.
    std::optional<ui::TitleBarDescription> TitleBar() const
    {
        auto* form = dynamic_cast<ui::Form*>(Control());
        return form ? ui::DescribeTitleBar(*form, WindowSizeOf(m_window), FactsOf(m_window)) : std::nullopt;
    }
    // The whole window's screen rectangle. Title bar and button rects are relative to its top-left
    // corner.
    RECT WindowOrigin() const
    {
        RECT r{};
        GetWindowRect(m_window, &r);
        return r;
    }
    HRESULT Find(const VARIANT& child, Target& target) const;
    // Runs `use` on the object or child the variant names, guarded; a failed lookup is the answer instead.
    template <typename Use>
    HRESULT WithTarget(const VARIANT& child, Use&& use) const
    {
        // Every lookup runs inside Guarded, so an exception from the description layer becomes an
        // HRESULT. A failed Find is returned unchanged, and `use` runs only on success.
        return Guarded([&]() -> HRESULT {
            Target target;
            const HRESULT found = Find(child, target);
            return FAILED(found) ? found : use(target);
        });
    }
    HRESULT ChildVariant(size_t index, VARIANT* out) const;
    long ChildCount() const;

    // The reference owned by the creator; see the constructor.
    LONG m_references = 1;
    HWND m_window;
    // OBJID_CLIENT or OBJID_TITLEBAR, as chosen by AnswerGetObject or ChildVariant.
    LONG m_objectId;
};

// Converts a client-relative rect to screen coordinates. For example, a client origin at (100,200)
// and a rect {10,20,60,40} give {110,220,160,240}.
RECT ScreenRectOf(HWND window, gfx::Rect inClient)
{
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    return {origin.x + inClient.left, origin.y + inClient.top, origin.x + inClient.right, origin.y + inClient.bottom};
}

RECT ClientOnScreen(HWND window)
{
    RECT client{};
    GetClientRect(window, &client);
    return ScreenRectOf(window, {0, 0, client.right, client.bottom});
}

// Resolves a child id to a description and screen rectangle. 0 means the object itself, and k
// means the k-th child or button.
HRESULT Accessible::Find(const VARIANT& child, Target& target) const
{
    // Only non-negative 32-bit integer ids are accepted; any other variant type is invalid.
    if (child.vt != VT_I4 || child.lVal < 0) {
        return E_INVALIDARG;
    }
    ui::Control* control = Control();
    if (!control) {
        // The control is gone, so a tool holding this object after its dialog closed gets this
        // error rather than a stale answer.
        return CO_E_OBJNOTCONNECTED;
    }
    const size_t id = static_cast<size_t>(child.lVal);
    if (IsTitleBar()) {
        const auto bar = TitleBar();
        // Valid ids run from 0 to the button count. With three buttons, ids 0 to 3 resolve and 4
        // is E_INVALIDARG. A title bar that can no longer be described counts as disconnected.
        if (!bar || id > bar->buttons.size()) {
            return bar ? E_INVALIDARG : CO_E_OBJNOTCONNECTED;
        }
        const RECT w = WindowOrigin();
        const gfx::Rect r = id == 0 ? bar->rect : bar->buttons[id - 1].rect;
        // Window-relative rects are offset by the window's origin. A window at (300,100) with a
        // button at {200,5,230,25} gives {500,105,530,125} on screen.
        target.screen = {w.left + r.left, w.top + r.top, w.left + r.right, w.top + r.bottom};
        if (id == 0) {
            target.description.role = ui::AccessibleRole::TitleBar;
            target.description.name = bar->name;
            target.description.states = bar->states;
            return S_OK;
        }
        const ui::CaptionButtonDescription& button = bar->buttons[id - 1];
        target.description.role = ui::AccessibleRole::PushButton;
        target.description.name = button.name;
        target.description.states = button.states;
        target.description.defaultAction = button.defaultAction;
        return S_OK;
    }
    // The client object itself covers the whole client area. A control the description layer
    // declines to describe is an invalid target.
    if (id == 0) {
        auto description = ui::Describe(*control, FactsOf(m_window));
        if (!description) {
            return E_INVALIDARG;
        }
        target.description = *description;
        target.screen = ClientOnScreen(m_window);
        return S_OK;
    }
    const std::vector<ui::Control*> children = ui::AccessibleChildren(*control);
    if (id > children.size()) {
        return E_INVALIDARG;
    }
    // Child ids are one-based: id 1 is children[0].
    ui::Control* simple = children[id - 1];
    if (simple->IsWindowed()) {
        return E_INVALIDARG; // a child window answers for itself: ask its own object
    }
    // The windowless child takes the facts of the window it is painted in, with focus cleared, and
    // its bounds are client-relative.
    target.description = *ui::Describe(*simple, FactsOfWindowless(m_window));
    target.screen = ScreenRectOf(m_window, simple->Bounds());
    return S_OK;
}

// The button count for a title bar, otherwise the accessible children. A missing title bar or
// control counts as none.
long Accessible::ChildCount() const
{
    if (IsTitleBar()) {
        const auto bar = TitleBar();
        return bar ? static_cast<long>(bar->buttons.size()) : 0;
    }
    return static_cast<long>(Children().size());
}

// A windowed child is its own object; a windowless one is a simple element: its child id.
HRESULT Accessible::ChildVariant(size_t index, VARIANT* out) const
{
    // Cleared first, so a failure below leaves an empty variant rather than garbage.
    Empty(out);
    const std::vector<ui::Control*> children = Children();
    // Caption buttons and windowless children are always returned as child ids; only windowed
    // children become objects of their own.
    if (!IsTitleBar() && index < children.size() && children[index]->IsWindowed()) {
        HWND child = WindowFromControl(*children[index]);
        if (!child) {
            return E_FAIL;
        }
        out->vt = VT_DISPATCH;
        // The new object's starting reference passes to the variant, and through it to the caller.
        out->pdispVal = new Accessible(child, OBJID_CLIENT);
        return S_OK;
    }
    out->vt = VT_I4;
    // Child ids are one-based, so index 0 becomes id 1.
    out->lVal = static_cast<long>(index + 1);
    return S_OK;
}

HRESULT Accessible::get_accParent(IDispatch** parent)
{
    if (!parent) {
        return E_POINTER;
    }
    *parent = nullptr;
    // A destroyed window has no parent to offer.
    if (!IsWindow(m_window)) {
        return CO_E_OBJNOTCONNECTED;
    }
    // The system's own object of this window holds both the client area and the title bar.
    if (!g_library.accessibleObjectFromWindow) {
        return S_FALSE;
    }
    // The system's window object returns a reference the caller owns. Its result, including any
    // failure, is passed straight on.
    return g_library.accessibleObjectFromWindow(m_window, static_cast<DWORD>(OBJID_WINDOW), kIidDispatch,
                                                reinterpret_cast<void**>(parent));
}

HRESULT Accessible::get_accChildCount(long* count)
{
    if (!count) {
        return E_POINTER;
    }
    // Counting walks the description layer, which may throw, hence the guard.
    return Guarded([&] {
        *count = ChildCount();
        return S_OK;
    });
}

HRESULT Accessible::get_accChild(VARIANT child, IDispatch** out)
{
    if (!out) {
        return E_POINTER;
    }
    *out = nullptr;
    return Guarded([&]() -> HRESULT {
        // Valid ids run from 0 to ChildCount inclusive; anything else, including a non-integer
        // variant, is invalid.
        if (child.vt != VT_I4 || child.lVal < 0 || child.lVal > ChildCount()) {
            return E_INVALIDARG;
        }
        if (child.lVal == 0) {
            *out = this;
            AddRef();
            return S_OK;
        }
        VARIANT v;
        // ChildVariant's result is not checked. A windowed child without a window leaves the
        // variant empty, which falls through to S_FALSE.
        ChildVariant(static_cast<size_t>(child.lVal - 1), &v);
        if (v.vt == VT_DISPATCH) {
            *out = v.pdispVal;
            return S_OK;
        }
        return S_FALSE; // a simple element: the caller asks this object with the child id
    });
}

HRESULT Accessible::get_accName(VARIANT child, BSTR* name)
{
    if (!name) {
        return E_POINTER;
    }
    *name = nullptr;
    // An empty name comes back as S_FALSE with a null string, through ToBstr.
    return WithTarget(child, [&](const Target& target) { return ToBstr(target.description.name, name); });
}

HRESULT Accessible::get_accValue(VARIANT child, BSTR* value)
{
    if (!value) {
        return E_POINTER;
    }
    *value = nullptr;
    return WithTarget(child, [&](const Target& target) -> HRESULT {
        const ui::AccessibleRole role = target.description.role;
        // Only progress bars and edit fields have a value; every other role reports that the
        // member is absent.
        if (role != ui::AccessibleRole::ProgressBar && role != ui::AccessibleRole::EditableText) {
            return DISP_E_MEMBERNOTFOUND;
        }
        const HRESULT result = ToBstr(target.description.value, value);
        if (result == S_FALSE) {
            *value = g_library.sysAllocStringLen(L"", 0); // an empty field has the empty text as its value
            return *value ? S_OK : E_OUTOFMEMORY;
        }
        return result;
    });
}

HRESULT Accessible::get_accRole(VARIANT child, VARIANT* role)
{
    if (!role) {
        return E_POINTER;
    }
    Empty(role);
    // The role variant is written only after the target is found; on failure it stays empty.
    return WithTarget(child, [&](const Target& target) -> HRESULT {
        role->vt = VT_I4;
        role->lVal = RoleNumber(target.description.role);
        return S_OK;
    });
}

HRESULT Accessible::get_accState(VARIANT child, VARIANT* state)
{
    if (!state) {
        return E_POINTER;
    }
    Empty(state);
    // States are translated to the system's mask, as with the role above.
    return WithTarget(child, [&](const Target& target) -> HRESULT {
        state->vt = VT_I4;
        state->lVal = StateBits(target.description.states);
        return S_OK;
    });
}

HRESULT Accessible::get_accFocus(VARIANT* focus)
{
    if (!focus) {
        return E_POINTER;
    }
    Empty(focus);
    // Reports which part of this object holds keyboard focus, if any.
    return Guarded([&]() -> HRESULT {
        HWND focused = GetFocus();
        // A title bar never holds focus, and a missing control or no focused window means nothing
        // here is focused.
        if (IsTitleBar() || !focused || !Control()) {
            return S_FALSE;
        }
        if (focused == m_window) {
            focus->vt = VT_I4;
            focus->lVal = CHILDID_SELF;
            return S_OK;
        }
        const std::vector<ui::Control*> children = Children();
        for (size_t i = 0; i < children.size(); ++i) {
            HWND child = children[i]->IsWindowed() ? WindowFromControl(*children[i]) : nullptr;
            // Focus anywhere inside a windowed child's own descendants counts as focus on that
            // child, which is returned as its own object.
            if (child && (child == focused || IsChild(child, focused))) {
                return ChildVariant(i, focus);
            }
        }
        return S_FALSE;
    });
}

HRESULT Accessible::get_accDefaultAction(VARIANT child, BSTR* action)
{
    if (!action) {
        return E_POINTER;
    }
    *action = nullptr;
    // An empty default action reports the member as absent rather than returning an empty string.
    return WithTarget(child, [&](const Target& target) -> HRESULT {
        return target.description.defaultAction.empty() ? DISP_E_MEMBERNOTFOUND
                                                        : ToBstr(target.description.defaultAction, action);
    });
}

HRESULT Accessible::accLocation(long* left, long* top, long* width, long* height, VARIANT child)
{
    if (!left || !top || !width || !height) {
        return E_POINTER;
    }
    *left = *top = *width = *height = 0;
    // Outputs were zeroed above, so a failed lookup reports a zero rectangle along with its error.
    return WithTarget(child, [&](const Target& target) -> HRESULT {
        *left = target.screen.left;
        *top = target.screen.top;
        *width = target.screen.right - target.screen.left;
        *height = target.screen.bottom - target.screen.top;
        return S_OK;
    });
}

HRESULT Accessible::accNavigate(long direction, VARIANT start, VARIANT* end)
{
    if (!end) {
        return E_POINTER;
    }
    Empty(end);
    return Guarded([&]() -> HRESULT {
        const long count = ChildCount();
        // The direction must lie strictly between NAVDIR_MIN and NAVDIR_MAX, and the start must be
        // 0 or an existing child id.
        if (start.vt != VT_I4 || start.lVal < 0 || start.lVal > count || direction <= NAVDIR_MIN ||
            direction >= NAVDIR_MAX) {
            return E_INVALIDARG;
        }
        long to = -1;
        // From the object itself only the first and last child can be reached. With three
        // children, FIRSTCHILD gives 1 and LASTCHILD gives 3; any other direction gives nothing.
        if (start.lVal == CHILDID_SELF) {
            if (direction == NAVDIR_FIRSTCHILD && count > 0) {
                to = 1;
            } else if (direction == NAVDIR_LASTCHILD && count > 0) {
                to = count;
            }
        } else if (direction == NAVDIR_NEXT || direction == NAVDIR_DOWN || direction == NAVDIR_RIGHT) {
            // Spatial directions are treated as order in the list. With three children, NEXT from
            // 2 gives 3, and NEXT from 3 gives nothing.
            to = start.lVal < count ? start.lVal + 1 : -1;
        } else if (direction == NAVDIR_PREVIOUS || direction == NAVDIR_UP || direction == NAVDIR_LEFT) {
            to = start.lVal > 1 ? start.lVal - 1 : -1;
        }
        // Also covers a count of 0 and a direction that matched no branch, both of which leave
        // `to` at -1.
        if (to < 1 || to > count) {
            return S_FALSE;
        }
        return ChildVariant(static_cast<size_t>(to - 1), end);
    });
}

HRESULT Accessible::accHitTest(long x, long y, VARIANT* child)
{
    if (!child) {
        return E_POINTER;
    }
    Empty(child);
    return Guarded([&]() -> HRESULT {
        const POINT p{x, y};
        const long count = ChildCount();
        for (long id = 1; id <= count; ++id) {
            VARIANT v;
            v.vt = VT_I4;
            v.lVal = id;
            Target target;
            // Caption buttons and windowless children are tested against the rect Find computes. A
            // windowed child is tested against its window's rect and only while that window is
            // visible. The first match in id order wins.
            if (IsTitleBar() || !Children()[static_cast<size_t>(id - 1)]->IsWindowed()) {
                if (SUCCEEDED(Find(v, target)) && PtInRect(&target.screen, p)) {
                    return ChildVariant(static_cast<size_t>(id - 1), child);
                }
            } else if (HWND w = WindowFromControl(*Children()[static_cast<size_t>(id - 1)])) {
                RECT r{};
                GetWindowRect(w, &r);
                if (IsWindowVisible(w) && PtInRect(&r, p)) {
                    return ChildVariant(static_cast<size_t>(id - 1), child);
                }
            }
        }
        // When no child is hit, the object itself claims a point inside its own client area or
        // title bar.
        VARIANT self;
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        Target target;
        if (SUCCEEDED(Find(self, target)) && PtInRect(&target.screen, p)) {
            child->vt = VT_I4;
            child->lVal = CHILDID_SELF;
            return S_OK;
        }
        return S_FALSE;
    });
}

HRESULT Accessible::accDoDefaultAction(VARIANT child)
{
    return WithTarget(child, [&](const Target& target) -> HRESULT {
        // Only what a click could reach now: a disabled, hidden or inert control does nothing.
        const ui::AccessibleStates states = target.description.states;
        // Only what a click could reach now is run. A disabled or hidden control, or one with no
        // action, reports the member as absent.
        if (target.description.defaultAction.empty() || states.Has(ui::AccessibleState::Unavailable) ||
            states.Has(ui::AccessibleState::Invisible)) {
            return DISP_E_MEMBERNOTFOUND;
        }
        // 0 means the control itself; a title bar passes the button's id (1 to N), which
        // RunAccessibleAction uses to pick the button. The title bar itself has no default action,
        // so it never reaches this line.
        const WPARAM which = IsTitleBar() ? static_cast<WPARAM>(child.lVal) : 0;
        // The action is posted rather than run now, so it happens later in the window's own
        // message loop instead of inside the tool's call.
        return PostMessageW(m_window, g_library.actionMessage, which, 0) ? S_OK : E_FAIL;
    });
}

} // namespace

// Answers WM_GETOBJECT for the client area and for a form's custom title bar. nullopt leaves the
// request to the system's default handling.
std::optional<LRESULT> AnswerGetObject(HWND window, WPARAM wParam, LPARAM lParam)
{
    // The object id is a signed value carried in the low 32 bits of lParam; it is cast through
    // DWORD so those bits are read as a LONG.
    const LONG objectId = static_cast<LONG>(static_cast<DWORD>(lParam));
    if (objectId != OBJID_CLIENT && objectId != OBJID_TITLEBAR) {
        return std::nullopt;
    }
    ui::Control* control = ControlFromWindow(window);
    auto* form = dynamic_cast<ui::Form*>(control);
    // A title bar object is served only for a form whose title bar DescribeTitleBar can describe.
    if (!control || (objectId == OBJID_TITLEBAR &&
                     (!form || !ui::DescribeTitleBar(*form, WindowSizeOf(window), FactsOf(window))))) {
        return std::nullopt; // the platform's own title bar object serves a plain frame
    }
    if (!LoadLibraries()) {
        return std::nullopt;
    }
    // A failed allocation falls back to the default handling instead of throwing out of the window
    // procedure.
    auto* object = new (std::nothrow) Accessible(window, objectId);
    if (!object) {
        return std::nullopt;
    }
    // Marshals the object for the requesting tool and returns the value WM_GETOBJECT must answer.
    const LRESULT result = g_library.lresultFromObject(kIidAccessible, wParam, object);
    object->Release(); // the result holds its own reference
    return result;
}

bool IsAccessibleActionMessage(UINT message)
{
    // False until LoadLibraries has registered the message, so no message matches before any tool
    // has asked.
    return g_library.actionMessage != 0 && message == g_library.actionMessage;
}

// The guards are checked again: the control may have been disabled or hidden since the tool asked.
void RunAccessibleAction(HWND window, WPARAM wParam)
{
    // The window may already have lost its control by the time the posted message arrives; then
    // nothing happens.
    ui::Control* control = ControlFromWindow(window);
    if (!control) {
        return;
    }
    if (wParam == 0) {
        // The portable layer performs the control's default action using the window's current
        // facts.
        ui::DoDefaultAction(*control, FactsOf(window));
        return;
    }
    auto* form = dynamic_cast<ui::Form*>(control);
    const auto bar = form ? ui::DescribeTitleBar(*form, WindowSizeOf(window), FactsOf(window)) : std::nullopt;
    // wParam is a one-based button id; 0 was handled above, and an id past the current button
    // count is ignored.
    if (bar && wParam <= bar->buttons.size()) {
        ui::PressCaptionButton(*form, bar->buttons[wParam - 1].object, WindowSizeOf(window), FactsOf(window));
        // The window is checked again because the press itself may have closed it.
        if (Peer* peer = IsWindow(window) ? PeerOf(window) : nullptr) {
            peer->AccessibleStateChanged(); // what the press changed, as the mouse's press announces it
        }
    }
}

void AnnounceFocusFromNothing(HWND window, HWND previous)
{
    // Looked up once and cached: the check is whether ntdll exports the function named here.
    static const bool silentFromNothing =
        GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
    // Only a focus change from no window at all, and only where the export above was found, is
    // announced here.
    if (!previous && silentFromNothing) {
        NotifyWinEvent(EVENT_OBJECT_FOCUS, window, OBJID_CLIENT, CHILDID_SELF);
    }
}

long AnnouncedState(HWND window)
{
    ui::Control* control = ControlFromWindow(window);
    const auto description = control ? ui::Describe(*control, FactsOf(window)) : std::nullopt;
    // The state mask a state change reports, with the focus bit removed. It is 0 when the window
    // has no control or no description.
    return description ? StateBits(description->states) & ~STATE_SYSTEM_FOCUSED : 0;
}

void RaiseStateChangeEvent(HWND window)
{
    NotifyWinEvent(EVENT_OBJECT_STATECHANGE, window, OBJID_CLIENT, CHILDID_SELF);
}

TitleBarSnapshot SnapshotTitleBar(HWND window)
{
    // A list of pairs, one per caption button, each holding the button's name and state bits.
    TitleBarSnapshot snapshot;
    auto* form = dynamic_cast<ui::Form*>(ControlFromWindow(window));
    const auto bar = form ? ui::DescribeTitleBar(*form, WindowSizeOf(window), FactsOf(window)) : std::nullopt;
    if (bar) {
        // Hovering is shown, not announced.
        const unsigned hot = static_cast<unsigned>(ui::AccessibleState::HotTracked);
        for (const ui::CaptionButtonDescription& button : bar->buttons) {
            // Hot tracking is masked out, so moving the mouse over a button never counts as a
            // state change.
            snapshot.emplace_back(button.name, button.states.Bits() & ~hot);
        }
    }
    return snapshot;
}

TitleBarSnapshot AnnounceTitleBarChanges(HWND window, const TitleBarSnapshot& before)
{
    TitleBarSnapshot after = SnapshotTitleBar(window);
    // A different number of buttons cannot be compared one by one, so no events are raised. The
    // caller keeps the returned snapshot as the next `before`.
    if (after.size() != before.size()) {
        return after;
    }
    for (size_t i = 0; i < after.size(); ++i) {
        // Event child ids are one-based to match Find, so the second button changing its name
        // raises NAMECHANGE for child 2.
        const LONG child = static_cast<LONG>(i + 1);
        if (after[i].first != before[i].first) {
            NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, window, OBJID_TITLEBAR, child);
        }
        if (after[i].second != before[i].second) {
            NotifyWinEvent(EVENT_OBJECT_STATECHANGE, window, OBJID_TITLEBAR, child);
        }
    }
    return after;
}

} // namespace win32
