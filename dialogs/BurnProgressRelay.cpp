/*
 * Turns the burn thread's progress codes into calls on whichever burn dialogs exist.
 */
#include "BurnProgressRelay.h"

#include "BurnIsoDialog.h"
#include "BurnToolDialog.h"

void RelayBurnProgress(CBurnIsoDialog* image, CBurnToolDialog* folder, int value) {
    CBurnDialogBase* dialogs[] = {image, folder};
    for (CBurnDialogBase* dialog : dialogs) {
        if (!dialog) continue;
        // For example, 101 becomes 100, which shows each dialog's finished notice and ends it.
        if (value == 101)
            dialog->SetProgressValue(100);
        else if (value == -1)
            dialog->OnFailed();
        else
            dialog->SetProgressValue(value);
    }
}
