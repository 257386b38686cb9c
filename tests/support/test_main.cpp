// Main of the unit-test executables: wxWidgets' base library is initialised without a
// display, and toolkit assertions fail the running test.
#include <gtest/gtest.h>
#include <wx/app.h>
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

int main(int argc, char** argv) {
    PrivateUserFolders userFolders;
    ReserveFixtureVariables();
    testing::InitGoogleTest(&argc, argv);
    wxApp::SetInstance(new wxAppConsole);
    wxInitializer init(argc, argv);
    if (!init.IsOk()) return 2;
    InstallFailingAssertHandler();
    return RUN_ALL_TESTS();
}
