#pragma once
// Turns every wxWidgets assertion into a failure of the running test.
void InstallFailingAssertHandler();
