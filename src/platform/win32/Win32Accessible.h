// The platform's accessibility interface for the program's windows: each skinned control's client object and
// the skinned main window's title bar, answered on WM_GETOBJECT, and the state-change events.
// The accessibility library is loaded, by its full system path, only when a tool first asks.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ui {
class Control;
}

namespace win32 {

// The answer to WM_GETOBJECT for a window of the program; nothing for the objects the system's own default
// serves (the caller hands those on).
std::optional<LRESULT> AnswerGetObject(HWND window, WPARAM wParam, LPARAM lParam);

// A tool's press is carried out later by a message posted to the window, so the tool's call returns at once
// even when the press opens a modal dialog or ends the program.
bool IsAccessibleActionMessage(UINT message);
void RunAccessibleAction(HWND window, WPARAM wParam);

// The focus event needs no call of ours: the system raises it for the window that SetFocus gives the focus.
// Except under Wine, which raises none when the focus comes from no window (the program was inactive, or
// minimised): there the window that got the focus announces it itself, so a tool hears every change once.
void AnnounceFocusFromNothing(HWND window, HWND previous);

// The states a tool reads of the window's own object, less the focus, which has its own event: what a
// state-change event says has changed.
long AnnouncedState(HWND window);
void RaiseStateChangeEvent(HWND window);

// The names and states of the skinned title bar's buttons as last announced, so that only what changed since
// (a button pressed, maximize turned into restore) is announced. Returns the title bar as it is now.
using TitleBarSnapshot = std::vector<std::pair<std::wstring, unsigned>>;
TitleBarSnapshot SnapshotTitleBar(HWND window);
TitleBarSnapshot AnnounceTitleBarChanges(HWND window, const TitleBarSnapshot& before);

} // namespace win32
