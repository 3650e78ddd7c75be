// End-to-end test that the launcher loads no DLL planted beside it or in its current directory, also after an
// accessibility tool's request: canary DLLs under names programs commonly look for (oleacc among them) write a
// marker file when anything loads them. Under Wine this needs the run's WINEDLLOVERRIDES to prefer native DLLs
// under those names (scripts/e2e.sh sets it).
#include "LauncherTest.h"

#include <oleacc.h>

namespace e2e {
namespace {

std::vector<fs::path> CanaryDlls() {
    const std::wstring folder = GetEnv(L"SETUP_CANARY_DIR");
    std::vector<fs::path> dlls;
    if (folder.empty() || !fs::is_directory(folder)) return dlls;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == L".dll" || entry.path().extension() == L".DLL") dlls.push_back(entry.path());
    return dlls;
}

// Proves the canaries work here: one loaded into this process must leave its marker.
bool CanaryLeavesMarker(const std::vector<fs::path>& dlls, const fs::path& marker) {
    for (const fs::path& dll : dlls) {
        if (GetModuleHandleW(dll.filename().c_str()) != nullptr) continue;  // a system DLL of that name is in use
        SetEnvironmentVariableW(L"CANARY_MARKER", marker.c_str());
        HMODULE module = LoadLibraryExW(dll.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
        SetEnvironmentVariableW(L"CANARY_MARKER", nullptr);
        if (module != nullptr) FreeLibrary(module);
        return fs::exists(marker);
    }
    return false;
}

// The role a tool reads from the window's client object, or -1.
long AccessibleRoleOf(HWND window) {
    // Defined here: MinGW's import library hands out a thunk's address for IID_IAccessible.
    constexpr IID kIidAccessible = {0x618736E0, 0x3C3D, 0x11CF, {0x81, 0x0C, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
    const bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    long role = -1;
    IAccessible* object = nullptr;
    if (SUCCEEDED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), kIidAccessible,
                                             reinterpret_cast<void**>(&object)))) {
        VARIANT self{};
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        VARIANT answer{};
        if (SUCCEEDED(object->get_accRole(self, &answer)) && answer.vt == VT_I4) role = answer.lVal;
        object->Release();
    }
    if (com) CoUninitialize();
    return role;
}

class DllPlantingTest : public LauncherTest96 {};

TEST_F(DllPlantingTest, LoadsNoDllFromItsFolderOrCurrentDirectory) {
    const std::vector<fs::path> dlls = CanaryDlls();
    ASSERT_FALSE(dlls.empty()) << "SETUP_CANARY_DIR must name a folder of canary DLLs";
    ASSERT_TRUE(CanaryLeavesMarker(dlls, TestFolder() / L"control-marker.txt")) << "the canary DLLs leave no marker";
    for (const fs::path& dll : dlls) {
        ASSERT_TRUE(CopyFileW(dll.c_str(), (ProgramFolder() / dll.filename()).c_str(), FALSE));
        ASSERT_TRUE(CopyFileW(dll.c_str(), (WorkingFolder() / dll.filename()).c_str(), FALSE));
    }
    RemoveInstaller();
    const fs::path marker = TestFolder() / L"marker.txt";

    ASSERT_NO_FATAL_FAILURE(StartAndWaitShown({.environment = {{L"CANARY_MARKER", marker.native()}}}));
    ASSERT_TRUE(WaitForFocus(kInstallButton));
    PressKey(VK_RETURN);  // the shell looks for the missing installer, and the launcher reports it
    HWND box = WaitForMessageBox();
    ASSERT_NE(box, nullptr) << "the missing installer was not reported";
    ASSERT_TRUE(PressOk(box));
    // An accessibility tool's first request makes the program load the accessibility library.
    EXPECT_EQ(AccessibleRoleOf(Button(kExitButton)), ROLE_SYSTEM_PUSHBUTTON) << "the program's own object answered";
    Click(ButtonCenter(kExitButton));
    ASSERT_TRUE(Launcher().WaitForExit());
    std::string loaded;
    for (const std::wstring& line : ReadLines(marker.native())) loaded.append(" ").append(ToUtf8(line));
    EXPECT_FALSE(fs::exists(marker)) << "planted DLLs were loaded:" << loaded;
}

}  // namespace
}  // namespace e2e
