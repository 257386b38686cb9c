/*
 * Exercises the tree list's item model through its public calls: per-column text and the row
 * label, where insertions land, when a root may be added, deletion events and data ownership,
 * walking and counting, searching, indent and sort, and the answers given for invalid ids. Each
 * test starts from the TreeListTest fixture, whose list, root, frame and recorded events it uses
 * directly. The table-driven tests rebuild the rows at the start of every case, so one case's
 * leftovers never reach the next.
 */
#include "tree_list_fixture.h"

using namespace treelist_test;

namespace {

class TreeListItems : public TreeListTest {};

TEST_F(TreeListItems, ANewRowHasOneTextPerColumnAndTheDefaultLabel) {
    const wxTreeItemId row = list->AppendItem(root, "title");
    // The fixture's list is expected to have six columns, 0 to 5. Only column 0 takes the text
    // passed to AppendItem, and every other column starts empty.
    for (int column = 0; column < 6; ++column) {
        EXPECT_EQ(column == 0 ? "title" : "", list->GetItemText(row, column)) << column;
    }
    // Column 9 lies past the last column, so the write is dropped and reading it back gives an
    // empty string rather than failing.
    list->SetItemText(row, 9, "ignored");
    EXPECT_EQ("", list->GetItemText(row, 9));
    list->SetItemText(row, 5, "last");
    EXPECT_EQ("last", list->GetItemText(row, 5));
    EXPECT_EQ("Letterbox", list->GetItemLabelText(row));
    // An empty label does not clear the label: the default is still reported afterwards.
    list->SetItemLabelText(row, "");
    EXPECT_EQ("Letterbox", list->GetItemLabelText(row));
    EXPECT_EQ("", list->GetItemLabelText(wxTreeItemId()));
}

TEST_F(TreeListItems, InsertionsLandWhereAsked) {
    struct Case {
        const char* what;
        std::vector<const char*> expected;
    };
    const std::vector<Case> cases = {
        {"append", {"a", "b", "c", "new"}},
        {"prepend", {"new", "a", "b", "c"}},
        {"index 2", {"a", "b", "new", "c"}},
        {"index past the end", {"a", "b", "c", "new"}},
        {"after b", {"a", "b", "new", "c"}},
        {"after another parent's child", {"new", "a", "b", "c"}},
    };
    for (const Case& c : cases) {
        list->DeleteChildren(root);
        std::vector<wxTreeItemId> ids = AddRows({"a", "b", "c"});
        // A child of a gives an anchor that is not one of root's children, for the last case.
        const wxTreeItemId child = list->AppendItem(ids[0], "child of a");
        const std::string what = c.what;
        if (what == "append") list->AppendItem(root, "new");
        if (what == "prepend") list->PrependItem(root, "new");
        if (what == "index 2") list->InsertItem(root, size_t(2), "new");
        // An index past the three existing rows appends the new row, just as AppendItem does.
        if (what == "index past the end") list->InsertItem(root, size_t(99), "new");
        if (what == "after b") list->InsertItem(root, ids[1], "new");
        // An anchor whose parent is not the given parent puts the new row first, as PrependItem
        // would.
        if (what == "after another parent's child") list->InsertItem(root, child, "new");
        std::vector<wxString> order = RowOrder();
        // Each expected order has four names, so the nested "child of a" is not among the rows
        // RowOrder reports.
        ASSERT_EQ(c.expected.size(), order.size()) << what;
        for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(c.expected[i], order[i]) << what;
    }
}

TEST_F(TreeListItems, RootNeedsColumnsAndComesOnlyOnce) {
    // The fixture already made a root, so a second AddRoot gives an invalid id.
    EXPECT_FALSE(list->AddRoot("second").IsOk());
    wxTreeListCtrl* bare = new wxTreeListCtrl(frame, wxID_ANY, wxPoint(0, 0), wxSize(100, 100), kTitleListStyle);
    // A control with no columns refuses a root. Once one column exists, the same call succeeds.
    EXPECT_FALSE(bare->AddRoot("root").IsOk()) << "no columns yet";
    bare->AddColumn("only");
    EXPECT_TRUE(bare->AddRoot("root").IsOk());
    bare->DeleteRoot();
}

// Tree: a, b (b1, b2 (b21)), c under the hidden root.
TEST_F(TreeListItems, DeletionsSendOneEventPerItemParentFirstAndFreeTheData) {
    struct Case {
        const char* what;
        std::vector<const char*> deleted;
    };
    // Delete on the root sends no event and frees nothing. Only DeleteRoot removes it, reporting
    // the root first and then every row depth-first: a, b, b1, b2, b21, c.
    const std::vector<Case> cases = {
        {"Delete(b)", {"b", "b1", "b2", "b21"}},
        {"DeleteChildren(b)", {"b1", "b2", "b21"}},
        {"Delete(b21)", {"b21"}},
        {"Delete(root)", {}},
        {"DeleteRoot", {"root", "a", "b", "b1", "b2", "b21", "c"}},
    };
    std::vector<wxString> deletedNames;
    // The handler reads the item's text while handling the event, so each item must still exist
    // when its event is sent. Skip leaves the event to other handlers.
    frame->Bind(wxEVT_COMMAND_TREE_DELETE_ITEM, [&](wxTreeEvent& e) {
        deletedNames.push_back(list->GetItemText(e.GetItem()));
        e.Skip();
    });
    for (const Case& c : cases) {
        // After a DeleteRoot case there is no root, so one is made again and the fixture's root is
        // updated to it.
        if (!list->GetRootItem().IsOk()) root = list->AddRoot("root");
        list->DeleteChildren(root);
        int freed = 0;
        // Each CountedData is given freed, and the test relies on every object adding one to it
        // when destroyed.
        auto add = [&](const wxTreeItemId& parent, const char* name) {
            return list->AppendItem(parent, name, -1, -1, new CountedData(&freed));
        };
        add(root, "a");
        const wxTreeItemId b = add(root, "b");
        add(b, "b1");
        const wxTreeItemId b2 = add(b, "b2");
        const wxTreeItemId b21 = add(b2, "b21");
        add(root, "c");
        // Building rows sends no delete events. Clearing here drops only the names recorded by the
        // previous case.
        deletedNames.clear();
        const std::string what = c.what;
        if (what == "Delete(b)") list->Delete(b);
        if (what == "DeleteChildren(b)") list->DeleteChildren(b);
        if (what == "Delete(b21)") list->Delete(b21);
        if (what == "Delete(root)") list->Delete(root);
        if (what == "DeleteRoot") list->DeleteRoot();
        ASSERT_EQ(c.deleted.size(), deletedNames.size()) << what;
        for (size_t i = 0; i < deletedNames.size(); ++i) EXPECT_EQ(c.deleted[i], deletedNames[i]) << what;
        // The root was added without data, so DeleteRoot frees one object fewer than it reports: 7
        // events against 6 freed.
        const int dataOwners = static_cast<int>(c.deleted.size()) - (what == "DeleteRoot" ? 1 : 0);
        EXPECT_EQ(dataOwners, freed) << what << ": every deleted row frees its data object";
    }
    deletedNames.clear();
    list->DeleteRoot();  // while the recording handler's locals still exist
}

TEST_F(TreeListItems, DeletingTheSelectedAndCurrentRowForgetsThem) {
    std::vector<wxTreeItemId> ids = AddRows({"a", "b", "c"});
    Click(ids[1]);
    ASSERT_EQ(ids[1], list->GetSelection());
    ASSERT_EQ(ids[1], rows->GetCurrentItem());
    // Row b was both selected and current, and deleting it must clear both rather than leave stale
    // ids.
    list->Delete(ids[1]);
    EXPECT_FALSE(list->GetSelection().IsOk());
    EXPECT_FALSE(rows->GetCurrentItem().IsOk());
    // Two rows remain; GetCount does not count the hidden root.
    EXPECT_EQ(2u, list->GetCount());
    // Keys still work from a fresh start: the first title becomes current.
    Char(WXK_DOWN);
    EXPECT_EQ(ids[0], rows->GetCurrentItem());
}

TEST(TreeListTeardown, ClosingTheHostFreesEveryRowsDataWithoutCallingTheDyingHost) {
    int freed = 0;
    int deleteEvents = 0;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "host");
    // Built without the fixture, so that the host's teardown itself is under test.
    auto* list = new wxTreeListCtrl(frame, 10000, wxPoint(0, 0), wxSize(300, 200),
                                    wxTR_MULTIPLE | wxTR_HIDE_ROOT | wxTR_FULL_ROW_HIGHLIGHT);
    list->AddColumn("name");
    const wxTreeItemId root = list->AddRoot("root");
    for (int i = 0; i < 3; ++i) list->AppendItem(root, "row", -1, -1, new CountedData(&freed));
    // Bound after the rows exist, this counts any delete events that reach the frame while it
    // dies.
    frame->Bind(wxEVT_COMMAND_TREE_DELETE_ITEM, [&](wxTreeEvent&) { ++deleteEvents; });
    frame->Show();
    // Destroy on a top-level frame only schedules deletion. ProcessIdle lets it happen before the
    // counts are checked.
    frame->Destroy();
    wxTheApp->ProcessIdle();
    EXPECT_EQ(3, freed);
    // Teardown frees all three data objects yet sends no delete event to the frame that is being
    // destroyed.
    EXPECT_EQ(0, deleteEvents);
}

TEST_F(TreeListItems, ReplacingDataFreesTheOldObjectOnly) {
    int freedOld = 0, freedNew = 0;
    auto* oldData = new CountedData(&freedOld);
    const wxTreeItemId row = list->AppendItem(root, "row", -1, -1, oldData);
    // AppendItem stamps the data object with its row's id.
    EXPECT_EQ(row, oldData->GetId());
    // Passing the object the row already holds frees nothing.
    list->SetItemData(row, oldData);
    EXPECT_EQ(0, freedOld) << "setting the same object again keeps it";
    auto* newData = new CountedData(&freedNew);
    list->SetItemData(row, newData);
    EXPECT_EQ(1, freedOld);
    EXPECT_EQ(newData, list->GetItemData(row));
    EXPECT_EQ(row, newData->GetId());
    // Deleting the row frees whichever object it holds at that moment, here the replacement.
    list->Delete(row);
    EXPECT_EQ(1, freedNew);
}

TEST_F(TreeListItems, WalksAndCounts) {
    std::vector<wxTreeItemId> ids = AddRows({"a", "b", "c"});
    const wxTreeItemId b1 = list->AppendItem(ids[1], "b1");
    // The count excludes the hidden root and includes the nested b1: three top-level rows plus
    // one.
    EXPECT_EQ(4u, list->GetCount());
    EXPECT_EQ(1u, list->GetChildrenCount(ids[1]));
    // Recursive counting goes into b's branch, 3 + 1 = 4. The non-recursive count sees only root's
    // three children.
    EXPECT_EQ(4u, list->GetChildrenCount(root, true));
    EXPECT_EQ(3u, list->GetChildrenCount(root, false));

    wxTreeItemIdValue cookie;
    EXPECT_EQ(ids[0], list->GetFirstChild(root, cookie));
    EXPECT_EQ(ids[1], list->GetNextChild(root, cookie));
    EXPECT_EQ(ids[2], list->GetNextChild(root, cookie));
    // GetNextChild past the end leaves the cookie unchanged, so GetPrevChild from it still steps
    // back from c to b.
    const wxTreeItemIdValue atLast = cookie;
    EXPECT_FALSE(list->GetNextChild(root, cookie).IsOk());
    EXPECT_EQ(atLast, cookie) << "the cookie stays on the last child";
    EXPECT_EQ(ids[1], list->GetPrevChild(root, cookie));

    // Depth-first, collapsed branches included; the expanded walk skips them.
    EXPECT_EQ(b1, list->GetNext(ids[1]));
    // GetNext leaves b's branch for b's next sibling. After c, the last row, it gives an invalid
    // id.
    EXPECT_EQ(ids[2], list->GetNext(b1));
    EXPECT_FALSE(list->GetNext(ids[2]).IsOk());
    // b is collapsed, so the expanded walk steps from b straight to c.
    EXPECT_EQ(ids[2], list->GetNextExpanded(ids[1]));
    EXPECT_EQ(ids[0], list->GetPrevSibling(ids[1]));
    EXPECT_FALSE(list->GetPrevSibling(ids[0]).IsOk());
    EXPECT_FALSE(list->GetNextSibling(root).IsOk());
    EXPECT_EQ(root, list->GetItemParent(ids[0]));
}

TEST_F(TreeListItems, FindItemSearchesAfterTheStartAndWrapsOnce) {
    std::vector<wxTreeItemId> ids = AddRows({"Alpha", "beta", "Bravo", "charlie", "beta"});
    // betamax sits in charlie's collapsed branch.
    const wxTreeItemId nested = list->AppendItem(ids[3], "betamax");
    const int prefixNoCase = VARNTREE::kFindPrefix | VARNTREE::kFindNoCase;
    struct Case {
        const char* what;
        wxTreeItemId start;
        const char* text;
        int mode;
        wxTreeItemId expected;
    };
    // The start row is never tested itself. The search begins at the row after it and wraps to the
    // top at most once, so "only the start matches" ends with no match.
    const std::vector<Case> cases = {
        {"first match after the start", ids[1], "beta", 0, ids[4]},
        {"wraps round to the top", ids[4], "beta", 0, ids[1]},
        {"wraps from the last row", ids[4], "Alpha", 0, ids[0]},
        {"only the start matches", ids[0], "Alpha", 0, wxTreeItemId()},
        {"no start: from the first row", wxTreeItemId(), "Alpha", 0, ids[0]},
        {"case counts by default", wxTreeItemId(), "bravo", 0, wxTreeItemId()},
        {"case ignored", wxTreeItemId(), "bravo", VARNTREE::kFindNoCase, ids[2]},
        {"prefix", ids[0], "BR", prefixNoCase, ids[2]},
        {"whole tree enters collapsed rows", ids[3], "betamax", 0, nested},
        {"expanded walk skips collapsed rows", ids[3], "betamax", VARNTREE::kFindExpanded, wxTreeItemId()},
        {"siblings from another level end", nested, "Alpha", VARNTREE::kFindSiblings, ids[0]},
        {"siblings from another level, no match", nested, "zulu", VARNTREE::kFindSiblings, wxTreeItemId()},
    };
    // FindItem gives an invalid id when nothing matches, which each no-match case compares
    // against.
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, list->FindItem(c.start, c.text, c.mode)) << c.what;
    }
}

TEST_F(TreeListItems, IndentHasAFloorAndSortIsByteWise) {
    list->SetIndent(5);
    // An indent below 16 is raised to 16. 20 is kept as given.
    EXPECT_EQ(16u, list->GetIndent());
    list->SetIndent(20);
    EXPECT_EQ(20u, list->GetIndent());
    AddRows({"b", "a", "B", "c"});
    list->SortChildren(root);
    // Sorting compares bytes, so the uppercase "B" comes before every lowercase name.
    const std::vector<wxString> expected = {"B", "a", "b", "c"};
    EXPECT_EQ(expected, RowOrder());
}

TEST_F(TreeListItems, InvalidIdsAreAnsweredWithEmptyValues) {
    const wxTreeItemId none;
    EXPECT_EQ("", list->GetItemText(none));
    EXPECT_EQ(-1, list->GetItemImage(none));
    EXPECT_EQ(-1, list->GetItemHeight(none));
    EXPECT_EQ(nullptr, list->GetItemData(none));
    EXPECT_FALSE(list->HasChildren(none));
    EXPECT_FALSE(list->GetItemTextColour(none).IsOk());
    EXPECT_FALSE(list->GetNext(none).IsOk());
    list->SetItemText(none, 0, "x");
    list->Delete(none);
    list->SelectItem(none);
    // None of the calls on an invalid id, setters included, produced an event.
    EXPECT_TRUE(events.empty());
}

}  // namespace
