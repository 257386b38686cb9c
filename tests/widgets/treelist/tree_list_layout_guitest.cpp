/*
 * Checks the tree list's geometry: how the line height comes from the font, line spacing and image
 * list, item heights and row positions, hit tests that report a row, flags and a column, cell
 * rectangles per shown column, and scrolling a long list into view. The fixture class measures
 * text with a DC on the rows window, so expected values use the same font metrics the control
 * sees. It also builds a one-image list of any square size.
 */
#include "tree_list_fixture.h"

#include <wx/dcclient.h>
#include <wx/imaglist.h>

using namespace treelist_test;

namespace {

class TreeListLayout : public TreeListTest {
protected:
    // The font's own character height, measured the way a DC reports it.
    int CharHeight(const wxFont& font) {
        wxClientDC dc(rows);
        dc.SetFont(font);
        return dc.GetCharHeight();
    }
    int TextHeight(const wxString& text, const wxFont& font) {
        wxClientDC dc(rows);
        dc.SetFont(font);
        return dc.GetTextExtent(text).y;
    }
    // The caller hands the list to AssignImageList, which takes ownership of it.
    static wxImageList* Images(int height) {
        auto* images = new wxImageList(height, height, false);
        images->Add(wxBitmap(height, height));
        return images;
    }
};

TEST_F(TreeListLayout, LineHeightComesFromTheFontSpacingAndImages) {
    struct Case {
        int pointSize;
        unsigned spacing;
        int imageHeight;  // 0: no image list
    };
    const Case cases[] = {{9, 4, 0}, {20, 4, 0}, {9, 0, 0}, {9, 10, 0}, {9, 4, 16}, {9, 4, 48}, {30, 4, 48}};
    for (const Case& c : cases) {
        const wxFont font(wxFontInfo(c.pointSize));
        list->SetFont(font);
        list->SetLineSpacing(c.spacing);
        // A null image list clears the previous case's images, so each case starts without them.
        list->AssignImageList(c.imageHeight ? Images(c.imageHeight) : nullptr);
        // The sum of character height and spacing is replaced by image height plus spacing when
        // the images are taller. A sum of 30 or more then gains a tenth, and anything smaller
        // gains 2, so a 16-pixel sum becomes 18.
        int expected = CharHeight(font) + int(c.spacing);
        if (expected < c.imageHeight) expected = c.imageHeight + int(c.spacing);
        expected += expected >= 30 ? expected / 10 : 2;
        EXPECT_EQ(expected, rows->GetLineHeight()) << c.pointSize << "pt, spacing " << c.spacing << ", images "
                                                   << c.imageHeight;
    }
    // Thumbnails dominate any ordinary font: 48 + 4, then a tenth more.
    list->SetFont(wxFont(wxFontInfo(9)));
    list->SetLineSpacing(4);
    list->AssignImageList(Images(48));
    // 48 + 4 = 52, which is at least 30, so 52 / 10 = 5 is added, giving 57.
    EXPECT_EQ(57, rows->GetLineHeight());
}

TEST_F(TreeListLayout, ItemHeightsAndRowPositions) {
    const wxFont font(wxFontInfo(12));
    list->SetFont(font);
    std::vector<wxTreeItemId> ids = AddRows({"Hg one", "two"});
    const int textHeight = TextHeight("Hg one", font);
    // Without images, an item is its text's height plus 2.
    EXPECT_EQ(textHeight + 2, list->GetItemHeight(ids[0]));

    list->AssignImageList(Images(48));
    list->SetItemImage(ids[0], 0);
    EXPECT_EQ(52, list->GetItemHeight(ids[0])) << "48-pixel images and a shorter text";
    // The image list changed after the rows were laid out, so positions are forced to recompute
    // before the rectangles are read.
    rows->MarkDirty();
    rows->CalculatePositionsIfDirty();
    wxRect first, second;
    ASSERT_TRUE(list->GetBoundingRect(ids[0], first));
    ASSERT_TRUE(list->GetBoundingRect(ids[1], second));
    EXPECT_EQ(0, first.y);
    EXPECT_EQ(rows->GetLineHeight(), second.y) << "every row takes the line height";
    EXPECT_EQ(10, first.x) << "hidden root, no buttons: the default indent's half plus two";
}

TEST_F(TreeListLayout, HitTestsFindRowsAndColumns) {
    std::vector<wxTreeItemId> ids = AddRows({"a", "b", "c"});
    // The case points are given in the rows window's own coordinates. With the control's cell
    // rectangles, the columns are 100 pixels wide.
    const int h = rows->GetLineHeight();
    const int rowTop = h;  // row b
    struct Case {
        wxPoint point;
        int row;  // -1 none
        int flag;
        int column;
    };
    // x = 350 falls in column 3 (300 to 400) and x = 550 in column 5. x = 650 lies past the sixth
    // column and hits nothing. y = 3h + 5 lies below the three rows, and negative coordinates give
    // the to-left or above flags.
    const Case cases[] = {
        {wxPoint(350, rowTop + 1), 1, VARNTREE::kTreeListHitOnColumn, 3},
        {wxPoint(350, rowTop + 1), 1, wxTREE_HITTEST_ONITEMUPPERPART, 3},
        {wxPoint(350, rowTop + h - 1), 1, wxTREE_HITTEST_ONITEMLOWERPART, 3},
        {wxPoint(2, h / 2), 0, wxTREE_HITTEST_ONITEMLABEL, 0},
        {wxPoint(550, 2 * h + 1), 2, VARNTREE::kTreeListHitOnColumn, 5},
        {wxPoint(650, h / 2), -1, wxTREE_HITTEST_NOWHERE, -1},
        {wxPoint(350, 3 * h + 5), -1, wxTREE_HITTEST_NOWHERE, -1},
        {wxPoint(-1, 5), -1, wxTREE_HITTEST_TOLEFT, -1},
        {wxPoint(5, -1), -1, wxTREE_HITTEST_ABOVE, -1},
    };
    for (const Case& c : cases) {
        int flags = 0, column = 0;
        const wxTreeItemId hit = rows->HitTest(c.point, flags, column);
        EXPECT_EQ(c.row < 0 ? wxTreeItemId() : ids[c.row], hit) << c.point.x << "," << c.point.y;
        // Flags form a bit mask. Only the expected bit must be set, and others may come with it.
        EXPECT_TRUE(flags & c.flag) << c.point.x << "," << c.point.y << " flags " << flags;
        EXPECT_EQ(c.column, column) << c.point.x << "," << c.point.y;
    }
    int flags, column;
    // The control's own HitTest takes control coordinates, so the rows window's position is added
    // first.
    EXPECT_EQ(ids[1], list->HitTest(wxPoint(350, rowTop + 1) + rows->GetPosition(), flags, column))
        << "the control takes its own client coordinates";
}

TEST_F(TreeListLayout, CellRectanglesFollowTheShownColumns) {
    std::vector<wxTreeItemId> ids = AddRows({"a", "b"});
    const wxRect cell = list->GetItemRect(ids[1], 3);
    // Column 3 starts three 100-pixel columns in, at x = 300. Row b starts one line height plus 1
    // down.
    EXPECT_EQ(wxRect(300, rows->GetLineHeight() + 1, 100, list->GetItemHeight(ids[1])), cell);
    list->SetColumnShown(0, false);
    // Hiding column 0 moves column 3 left by one column width, from 300 to 200.
    EXPECT_EQ(200, list->GetItemRect(ids[1], 3).x);
    // Column 6 does not exist, and neither does an invalid row: both give an empty rectangle.
    EXPECT_EQ(wxRect(), list->GetItemRect(ids[1], 6));
    EXPECT_EQ(wxRect(), list->GetItemRect(wxTreeItemId(), 3));
}

TEST_F(TreeListLayout, EnsureVisibleScrollsALongListAndPaintingCopes) {
    std::vector<std::string> names;
    for (int i = 0; i < 60; ++i) names.push_back("row " + std::to_string(i));
    std::vector<wxTreeItemId> ids = AddRows(names);
    // The scroll range is brought up to date for the 60 rows before visibility is asked.
    rows->AdjustMyScrollbars();
    EXPECT_TRUE(list->IsVisible(ids[0]));
    EXPECT_FALSE(list->IsVisible(ids[59]));
    list->EnsureVisible(ids[59]);
    EXPECT_TRUE(list->IsVisible(ids[59]));
    EXPECT_FALSE(list->IsVisible(ids[0]));

    // The rest has no assertions. It passes as long as painting a selected row with this style,
    // and then an empty list, returns.
    list->EnableMacStyle(true);
    list->SelectItem(ids[58]);
    list->Refresh();
    rows->Update();
    header->Update();
    list->DeleteChildren(root);
    list->Refresh();
    rows->Update();  // an empty list paints its stripes only
}

}  // namespace
