// Starts the real application on the display, then runs the tests on its UI
// thread. Listing the tests needs no display.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>

#include "GuiSupport.h"

#include "app/orvcfgui.h"
#include "platform/ProtocolLimits.h"

#ifdef ORV_GUI_PRIVATE_NETWORK
#include "support/PrivateNetwork.h"
#endif

namespace {
// A wx assertion fails the running test; the program's own handler would only
// write a trace line.
void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                  const wxString& msg)
{
    ADD_FAILURE() << "wx assertion failed at " << file << ":" << line << " in " << func << ": " << cond
                  << " " << msg;
}

// Every test starts from the state the tests began with, whatever ran before it.
class StartStateForEachTest : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { RestoreStartState(); }
};
}  // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
#ifdef ORV_GUI_PRIVATE_NETWORK
    // Before the window library starts any thread, so they all share it.
    std::string why;
    bool isolated = EnterPrivateNetworkOnce(&why);
    if (!isolated)
        std::fprintf(stderr, "no private network: %s\n", why.c_str());
#endif
    // What the program writes to the terminal, as a user would see it.
    TeeStderr();
    wxApp::SetInstance(new COrvcfguiApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "the window did not start (no display?)\n");
        return 1;
    }
    AppAssertHandler() = wxSetAssertHandler(FailOnAssert);
    RestoreStartState();  // notes that state
    testing::UnitTest::GetInstance()->listeners().Append(new StartStateForEachTest);
    int rc = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return rc;
}
