// The fixture every end-to-end test starts from. Each test gets its own folder below the test root, so a
// failed test leaves nothing that the next one could trip over.
#include "LauncherTest.h"

#include <cctype>
#include <fstream>
#include <stdexcept>

namespace e2e {
namespace {

constexpr std::wstring_view kShippedExe = L"Setup.exe";
// Sample points of the client area that no button covers.
constexpr POINT kBackgroundSamples[] = {{60, 60}, {200, 360}};

// An unset or empty variable gives an empty path, which SetUp asserts against. Later callers such
// as MakeProgramFolder rely on that check having passed.
fs::path RequiredFolder(const wchar_t* variable) {
    const std::wstring value = GetEnv(variable);
    return value.empty() ? fs::path() : fs::path(value);
}

// The test's own name as a folder name: "Suite.Name" with anything unusual replaced.
std::wstring TestFolderName() {
    // Parameterized names hold slashes, so "Walls/PictureFaultTest" with
    // "ShowsOneErrorBoxAndGoesOn/Missing" becomes
    // "Walls_PictureFaultTest.ShowsOneErrorBoxAndGoesOn_Missing", one folder with no nesting.
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    std::wstring name;
    for (char c : std::string(info->test_suite_name()) + "." + info->name())
        name += std::isalnum(static_cast<unsigned char>(c)) || c == '.' ? static_cast<wchar_t>(c) : L'_';
    return name;
}

// std::filesystem's copy takes every two files for the same one under MinGW (its inode numbers are all
// zero), so files are copied with the system's own call.
void CopyFolder(const fs::path& from, const fs::path& to) {
    fs::create_directories(to);
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(from)) {
        // The entry's path relative to the source is joined to the target, so the copied tree
        // mirrors the source tree.
        const fs::path target = to / fs::relative(entry.path(), from);
        if (entry.is_directory()) {
            fs::create_directories(target);
        } else if (!CopyFileW(entry.path().c_str(), target.c_str(), FALSE)) {
            throw std::runtime_error("cannot copy " + entry.path().string() + ", error " +
                                     std::to_string(GetLastError()));
        }
    }
}

void WriteFile(const fs::path& path, const Bytes& bytes) {
    // Truncating replaces an earlier wall entirely, and an empty byte vector leaves a zero-length
    // file.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int ExpectedDpi() {
    const std::wstring dpi = GetEnv(L"E2E_DPI");
    // An unset variable means 96, while a value that is not a number makes std::stoi throw.
    return dpi.empty() ? 96 : std::stoi(dpi);
}

// Every check runs before anything on disk is touched; a failed ASSERT ends only SetUp, and
// GoogleTest then skips the test body. Removing the test folder first clears anything an earlier
// run of the same test left there, and the error code keeps a missing folder from throwing. The
// working folder is kept apart from the program folder.
void LauncherTest::SetUp() {
    const fs::path dist = RequiredFolder(L"SETUP_DIST_DIR");
    const fs::path root = RequiredFolder(L"E2E_TMP");
    ASSERT_FALSE(dist.empty()) << "SETUP_DIST_DIR must name the program folder (dist/win64) as a Windows path";
    ASSERT_FALSE(root.empty()) << "E2E_TMP must name the test root as a Windows path";
    ASSERT_TRUE(fs::exists(dist / kShippedExe)) << "no Setup.exe in " << dist.string();
    m_testFolder = root / TestFolderName();
    std::error_code ignored;
    fs::remove_all(m_testFolder, ignored);
    m_workingFolder = m_testFolder / L"cwd";
    fs::create_directories(m_workingFolder);
    // This uses the defaults "program" and Setup.exe. A test that needs another layout calls
    // MakeProgramFolder again, which first removes this one.
    MakeProgramFolder();
}

void LauncherTest::TearDown() {
    // The launcher is killed first, then every process started from below the test folder, so none
    // of them still holds files when the folder is removed.
    if (m_process) m_process->Kill();
    m_process.reset();
    // The test folder is still empty when SetUp stopped early, for example on a skip, so there is
    // nothing to clean.
    if (m_testFolder.empty()) return;
    KillProcessesBelow(m_testFolder.native());
    std::error_code ignored;
    fs::remove_all(m_testFolder, ignored);
}

void LauncherTest::MakeProgramFolder(const fs::path& relativeFolder, const std::wstring& exeName) {
    // Without an error code, this removal throws if it fails.
    if (!m_programFolder.empty()) fs::remove_all(m_programFolder);
    m_programFolder = m_testFolder / relativeFolder;
    m_exeName = exeName;
    CopyFolder(RequiredFolder(L"SETUP_DIST_DIR"), m_programFolder);
    // ExePath reads m_exeName, so the name must be assigned before the rename.
    if (exeName != kShippedExe) fs::rename(m_programFolder / kShippedExe, ExePath());
    WriteWall(SolidJpeg(64, 48, kWallColor));
}

// TearDown removes only the test folder, so this outside folder stays in place after the test.
void LauncherTest::MakeProgramFolderAround(const fs::path& folder) {
    if (!m_programFolder.empty()) fs::remove_all(m_programFolder);
    m_programFolder = folder;
    m_exeName = kShippedExe;
    const fs::path dist = RequiredFolder(L"SETUP_DIST_DIR");
    for (const fs::directory_entry& entry : fs::directory_iterator(dist)) {
        const fs::path name = entry.path().filename();
        if (name == L"wall.jpg") continue;
        if (entry.is_directory()) {
            CopyFolder(entry.path(), folder / name);
        } else {
            // A failing ASSERT returns only from this method, so callers need
            // ASSERT_NO_FATAL_FAILURE to stop the test.
            ASSERT_TRUE(CopyFileW(entry.path().c_str(), (folder / name).c_str(), FALSE)) << "cannot copy "
                                                                                          << entry.path().string();
        }
    }
}

void LauncherTest::WriteWall(const Bytes& bytes) { WriteFile(m_programFolder / L"wall.jpg", bytes); }
void LauncherTest::RemoveWall() { fs::remove(m_programFolder / L"wall.jpg"); }
void LauncherTest::RemoveInstaller() { fs::remove(InstallerPath()); }

void LauncherTest::Start(const StartOptions& options) {
    LaunchOptions launch{ExePath().native(), m_workingFolder.native(), options.environment, options.showCommand};
    // The record goes into the test folder, and InstallerStarts counts one start per line of it.
    if (options.withInstallerRecord) launch.environment.emplace_back(L"INSTDB_RECORD", RecordPath().native());
    // The heap-checked run: the launcher alone runs with Wine's heap checking, the driver at full speed.
    if (GetEnv(L"E2E_HEAP_CHECK") == L"1") launch.environment.emplace_back(L"WINEDEBUG", L"warn+heap");
    std::wstring error;
    // On failure, error is filled in and m_process stays empty.
    m_process = Process::Launch(launch, &error);
    ASSERT_TRUE(m_process.has_value()) << ToUtf8(error);
}

void LauncherTest::StartAndWaitShown(const StartOptions& options) {
    ASSERT_NO_FATAL_FAILURE(Start(options));
    ASSERT_TRUE(WaitUntil([&] { return IsShown(MainWindow()); })) << "the main window (TForm1) never showed";
    // Never forced: a program that does not reach the foreground by itself leaves the user's keyboard dead.
    ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == MainWindow(); }))
        << "the main window did not come to the foreground by itself";
}

// This dereferences m_process, so it is valid only after Start has succeeded.
HWND LauncherTest::MainWindow() const { return FindTopLevel(m_process->Id(), L"TForm1"); }
HWND LauncherTest::ApplicationWindow() const { return FindTopLevel(m_process->Id(), L"SetupLauncherApplication"); }

HWND LauncherTest::Button(int index) const {
    HWND main = MainWindow();
    // The index must lie in 0 to 5 of kButtonCaptions. The result is nullptr until the main window
    // exists.
    return main ? FindChild(main, L"TbsSkinButton", kButtonCaptions[index]) : nullptr;
}

int LauncherTest::FocusedButton() const {
    HWND focus = FocusedWindow(MainWindow());
    for (int i = 0; i < static_cast<int>(std::size(kButtonCaptions)); ++i)
        if (focus != nullptr && focus == Button(i)) return i;
    return -1;
}

bool LauncherTest::WaitForFocus(int index) {
    return WaitUntil([&] { return FocusedButton() == index; });
}

HWND LauncherTest::WaitForMessageBox(Milliseconds timeout) const {
    HWND box = nullptr;
    // box is assigned inside the predicate, so on timeout it is still nullptr.
    WaitUntil([&] { return (box = MessageBoxNow()) != nullptr; }, timeout);
    return box;
}

POINT LauncherTest::ClientPoint(int x, int y) const {
    const RECT client = ClientRectOnScreen(MainWindow());
    // For a client area at (100, 80) on the screen, ClientPoint(60, 60) gives (160, 140).
    return {client.left + x, client.top + y};
}

POINT LauncherTest::ButtonCenter(int index) const { return CenterOf(WindowRect(Button(index))); }

Rgb LauncherTest::ClientPixel(int x, int y) const { return ScreenPixel(ClientPoint(x, y)); }

bool LauncherTest::ShowsWallColor(Color color) const {
    const Rgb expected{color.red, color.green, color.blue};
    // Both background samples must lie within kJpegTolerance (24) of the colour.
    for (POINT sample : kBackgroundSamples)
        if (!IsNear(ClientPixel(sample.x, sample.y), expected, kJpegTolerance)) return false;
    return true;
}

bool LauncherTest::WaitForWallColor(Color color) const {
    return WaitUntil([&] { return ShowsWallColor(color); });
}

int LauncherTest::InstallerStarts() const { return static_cast<int>(ReadLines(RecordPath().native()).size()); }

bool LauncherTest::WaitForInstallerStarts(int count) const {
    // Using ">=" means extra starts still satisfy the wait, so a test that needs an exact count
    // reads InstallerStarts itself.
    return WaitUntil([&] { return InstallerStarts() >= count; });
}

void LauncherTest96::SetUp() {
    // Skipping here never runs the base SetUp, so TearDown finds an empty test folder and returns
    // right after resetting the process.
    if (ExpectedDpi() != 96) GTEST_SKIP() << "a 96-DPI test; this run is at " << ExpectedDpi() << " DPI";
    LauncherTest::SetUp();
}

}  // namespace e2e
