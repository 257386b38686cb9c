#pragma once
// The main window's language texts by number: its labels, menus, list columns and the
// messages it shows itself.
namespace MainText {
enum : unsigned long {
    // Labels and buttons.
    DESTINATION = 30010,
    DVD_NAME = 30011,
    MENU = 30017,
    PREVIEW = 30162,
    EDIT_MENU = 30131,
    TEMPLATES = 30132,
    // The destination list's last two entries.
    FOLDER_ENTRY = 30015,
    IMAGE_ENTRY = 30016,
    // The menu bar's menus, in their order.
    FILE_MENU = 30049,
    EDIT = 30042,
    BURN_MENU = 30043,
    OPTIONS_MENU = 30044,
    HELP = 30038,  // the menu and its first item
    // Menu items.
    ADD_FILES = 30021,
    ADD_FOLDER = 30022,
    MOVE_UP = 30023,
    MOVE_DOWN = 30024,
    REMOVE = 30025,
    REMOVE_ALL = 30026,
    SELECT_ALL = 30027,
    INVERT_SELECTION = 30028,
    BURN = 30029,
    BURN_IMAGE = 30047,
    BURN_FOLDER = 30048,
    LANGUAGE = 30030,
    FEEDBACK = 30041,
    // The title list's columns after the first.
    TITLE_COLUMN = 30050,
    SIZE_COLUMN = 30051,
    ASPECT_COLUMN = 30052,
    DURATION_COLUMN = 30053,
    PATH_COLUMN = 30054,
    // Burn's messages.
    NO_TITLES = 30110,
    NO_DESTINATION = 30171,
    SOURCE_MISSING = 30142,        // the source path
    SPACE_UNKNOWN = 30191,         // the folder; yes measures again
    SOURCE_IN_OUTPUT = 30305,      // the title, the folder it is written to
    MENU_FILE_IN_OUTPUT = 30317,   // the menu's music or picture, the folder it is written to
    // Adding titles.
    NOT_ADDED = 30146,             // how many files were left out
    // Choosing the destination.
    CHOOSE_DVD_FOLDER = 30111,
    ASK_USE_FOLDER = 30112,        // a folder of the name is there
    ASK_REPLACE_FILE = 30113,      // a file of the name is there
    NO_ACCESS = 30129,
    PATH_TOO_LONG = 30190,         // the path
    FOLDER_NOT_MADE = 30192,
    NAME_WITH_SLASH = 30262,
};
// The title list's column headers after the first, in their order.
inline constexpr unsigned long COLUMNS[] = {TITLE_COLUMN, SIZE_COLUMN, ASPECT_COLUMN, DURATION_COLUMN, PATH_COLUMN};
}  // namespace MainText
