#pragma once
// Window ids of the main window's controls and menu items. The ids are part of the
// window's contract: the event table, the update-UI rules and the tests use them.

enum MainDialogId {
    ID_MAIN_DIALOG = 131,

    // controls
    ID_TITLE_LIST = 10000,
    ID_BUTTON_DELETE = 10002,
    ID_BUTTON_CLEAR = 10003,
    ID_BUTTON_UP = 10004,
    ID_BUTTON_DOWN = 10005,
    ID_BUTTON_ADD_FILE = 10006,
    ID_BUTTON_BURN = 10007,
    ID_BUTTON_NORMAL_VIEW = 10008,
    ID_BUTTON_FILE_VIEW = 10009,
    ID_STATIC_DST = 10011,
    ID_STATIC_DVD_NAME = 10012,
    ID_COMBO_DST = 10013,
    ID_TEXT_DVD_NAME = 10014,
    ID_COMBO_SIZE = 10015,
    ID_STATIC_MENU = 10017,
    ID_STATIC_MENU_TEXT = 10018,
    ID_BUTTON_MENU_EDIT = 10019,
    ID_BUTTON_TEMPLATE = 10020,
    ID_SLIDER = 10021,
    ID_BUTTON_START_VIEW = 10022,
    ID_BUTTON_STOP_VIEW = 10023,
    ID_BUTTON_NEXT = 10024,
    ID_BUTTON_PREVIOUS = 10025,
    ID_STATIC_MEDIA_TIME = 10026,
    ID_BUTTON_MINIMIZE = 10086,
    ID_BUTTON_CLOSE = 10087,
    ID_TEMPLATE_LIST = 10088,

    // menu items (the standard Preferences and About items carry the toolkit's ids)
    ID_MENU_ADD_FILE = 10028,
    ID_MENU_ADD_FOLDER = 10029,
    ID_MENU_UP = 10030,
    ID_MENU_DOWN = 10031,
    ID_MENU_REMOVE = 10032,
    ID_MENU_CLEAR = 10033,
    ID_MENU_SELECT_ALL = 10034,
    ID_MENU_INVERT = 10035,
    ID_MENU_BURN = 10036,
    ID_MENU_LANGUAGE = 10037,
    ID_MENU_HELP = 10045,
    ID_MENU_FEEDBACK = 10048,
    ID_MENU_BURN_ISO = 10050,
    ID_MENU_BURN_FOLDER = 10051,

    // The language items are 20054 + the language's index; the handler covers
    // 20053-20063, so only the first ten languages can be chosen.
    ID_LANGUAGE_HANDLED_FIRST = 20053,
    ID_LANGUAGE_FIRST_ITEM = 20054,
    ID_LANGUAGE_HANDLED_LAST = 20063,
};

// The integer an add command carries when it adds a whole folder.
constexpr int ADD_FOLDER_COMMAND = 2;
