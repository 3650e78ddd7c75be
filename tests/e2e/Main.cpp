// Entry of the end-to-end test program: a Windows console program that drives the launcher under test.
// Depends on GoogleTest and the driver only.
#include "Driver.h"

#include <gtest/gtest.h>

namespace {

// The first button press injected into a freshly started Wine desktop can be swallowed by the desktop itself
// (seen on a loaded machine, in the first test of a run that presses anything). One press on the empty
// desktop, before any program of the tests runs, takes that.
class DesktopWarmUp : public testing::Environment {
public:
    void SetUp() override {
        const POINT corner{GetSystemMetrics(SM_CXSCREEN) - 2, GetSystemMetrics(SM_CYSCREEN) - 2};
        e2e::Click(corner);
    }
};

}  // namespace

int main(int argc, char** argv) {
    // Window rectangles and screen pixels must come unscaled whatever the display density, as the
    // launcher itself sees them.
    SetProcessDPIAware();
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new DesktopWarmUp);
    return RUN_ALL_TESTS();
}
