#pragma once
// Where a disc job goes.
enum DiscDestinationType : int {
    DEST_DRIVE = 0x10000,     // burn to the disc in a drive
    DEST_FOLDER = 0x20000,    // keep the DVD folder only
    DEST_ISO_FILE = 0x30000,  // write an image file
};
