#pragma once
// The data of one title-list row: the row's title. The list owns the row data and
// deletes it with the row, which releases the title.
#include <wx/treebase.h>

#include "TitleFile.h"

class ListDataTile : public wxTreeItemData {
public:
    // Takes over the caller's reference to `title`.
    explicit ListDataTile(TitleFile* title) : m_title(title) {}
    ~ListDataTile() override {
        if (m_title) m_title->Release();
    }
    ListDataTile(const ListDataTile&) = delete;
    ListDataTile& operator=(const ListDataTile&) = delete;

    TitleFile* m_title;
};
