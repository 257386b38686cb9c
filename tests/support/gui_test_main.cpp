// Main of the GUI-test executables: a real wxApp on the X display (Xvfb in the test
// command), every image handler added, and toolkit assertions fail the running test.
// Modal dialogs are answered in the tests with wxTEST_DIALOG (wx/testing.h).
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>

#include "fixture_environment.h"
#include "private_user_folders.h"
#include "wx_assert_handler.h"

static void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                         const wxString& msg) {
    ADD_FAILURE_AT(file.utf8_str(), line) << "wxWidgets assertion in " << func.utf8_str() << ": "
                                          << cond.utf8_str() << " " << msg.utf8_str();
}

void InstallFailingAssertHandler() { wxSetAssertHandler(FailOnAssert); }

class TestApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

int main(int argc, char** argv) {
    PrivateUserFolders userFolders;
    ReserveFixtureVariables();
    testing::InitGoogleTest(&argc, argv);
    // Listing the cases needs no display.
    if (testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
    wxApp::SetInstance(new TestApp);
    if (!wxEntryStart(argc, argv)) {
        fprintf(stderr, "cannot open the X display; run the tests under xvfb-run -a\n");
        return 2;
    }
    wxTheApp->CallOnInit();
    wxInitAllImageHandlers();
    InstallFailingAssertHandler();
    int rc = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return rc;
}
