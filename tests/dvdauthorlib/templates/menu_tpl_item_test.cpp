/*
 * Exercises CMenuTplItemImgBt, the picture button built from a BUTTON or ITEM element. The tests
 * cover how OnCreate reads edges, sizes, video fields, the key colour and the picture file, which
 * elements it refuses, and what Draw puts on a page for each draw type. The fixture loads a
 * minimal PAL template from a TempDir folder whose store holds the pictures. Each button is built
 * from an XML string parsed with xmlnode_str, and the node is freed right after OnCreate, before
 * any field is read.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "CxImage.h"
#include "MenuTpl.h"
#include "MenuTplItemImgBt.h"
#include "menu_tpl_fixture.h"
#include "xmlnode.h"

namespace {

// Colours are packed as 0x00BBGGRR, the layout PixelAt returns.
constexpr uint32_t kRed = 0x0000FF;
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kBlue = 0xFF0000;
constexpr uint32_t kGrey = 0x606060;

// A template whose store holds the pictures the button elements name: "box.png", 60 x 40
// red with a green 30 x 20 hole at (15, 10), and "grey.png", 8 x 8.
class MenuItemTest : public testing::Test {
protected:
    void SetUp() override {
        // broken.png holds plain text rather than picture data, so OnCreate must refuse a button
        // that names it.
        WriteTemplateFolder(m_dir.file("t.menu"),
                            {{"Menu.xml", "<MENU name='items'><PAL/></MENU>"},
                             {"box.png", PngBytes(60, 40, kRed, {15, 10, 45, 30}, kGreen)},
                             {"grey.png", PngBytes(8, 8, kGrey)},
                             {"broken.png", "not a picture"}});
        SELFDEF_MENU_STYLE style;
        // The template must load before any button is made, since every button takes m_tpl as its
        // owner.
        ASSERT_TRUE(m_tpl.LoadMenu(m_dir.file("t.menu").c_str(), "", PAL, false, &style, false));
    }

    // A button made from the element text; null when OnCreate refuses it.
    std::unique_ptr<CMenuTplItemImgBt> Button(const char* element) {
        // A node that fails to parse is reported but still passed to OnCreate. When OnCreate
        // returns false, the button is dropped so the caller gets null.
        xmlnode_t* node = xmlnode_str(element, static_cast<int>(std::strlen(element)));
        EXPECT_NE(node, nullptr) << element;
        auto button = std::make_unique<CMenuTplItemImgBt>(&m_tpl);
        const bool made = button->OnCreate(node);
        xmlnode_free(node);
        if (!made) button.reset();
        return button;
    }

    TempDir m_dir;
    CMenuTpl m_tpl;
};

TEST_F(MenuItemTest, RectangleFromEdgesAndSizes) {
    struct Case {
        const char* attributes;
        int left, top, right, bottom;
    };
    // When width is present, right becomes left + width (10 + 100 = 110), overriding right='50'.
    // Likewise bottom becomes top + height (7 + 3 = 10), overriding 99. Empty values read as 0,
    // '-5' stays negative, and the non-numeric 'x12' reads as 0.
    const Case cases[] = {
        {"left='10' top='20' right='50' bottom='60'", 10, 20, 50, 60},
        {"left='10' width='100' right='50'", 10, 0, 110, 0},
        {"width='30' height='40'", 0, 0, 30, 40},
        {"top='7' height='3' bottom='99'", 0, 7, 0, 10},
        {"left='' right='' width=''", 0, 0, 0, 0},
        {"left='-5' top='x12'", -5, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const std::string element = std::string("<BUTTON file='grey.png' ") + c.attributes + "/>";
        auto button = Button(element.c_str());
        ASSERT_TRUE(button) << c.attributes;
        EXPECT_EQ(button->left, c.left) << c.attributes;
        EXPECT_EQ(button->top, c.top) << c.attributes;
        EXPECT_EQ(button->right, c.right) << c.attributes;
        EXPECT_EQ(button->bottom, c.bottom) << c.attributes;
    }
}

TEST_F(MenuItemTest, FieldsTheMenuPipelineReads) {
    // The video rectangle and index are stored as numbers, while autohide, action and the width
    // text are kept as the raw attribute strings.
    auto button = Button(
        "<BUTTON name='v1' file='box.png' left='5' top='6' showvideo='1' v_left='2' v_top='3' v_right='38'"
        " v_bottom='18' video='4' autohide='first' action='nextmenu' width='77'/>");
    ASSERT_TRUE(button);
    EXPECT_STREQ(button->GetName(), "v1");
    EXPECT_EQ(button->showvideo, 1);
    EXPECT_EQ(button->v_left, 2);
    EXPECT_EQ(button->v_top, 3);
    EXPECT_EQ(button->v_right, 38);
    EXPECT_EQ(button->v_bottom, 18);
    EXPECT_EQ(button->video, 4);
    EXPECT_STREQ(button->autohide.c_str(), "first");
    EXPECT_STREQ(button->action.c_str(), "nextmenu");
    EXPECT_STREQ(button->widthText.c_str(), "77");
    // The subpicture rectangle comes from the picture, not from width/height.
    EXPECT_EQ(button->GetWidth(), 60);
    EXPECT_EQ(button->GetHeight(), 40);

    auto plain = Button("<BUTTON file='grey.png'/>");
    ASSERT_TRUE(plain);
    // A missing name gives null rather than an empty string.
    EXPECT_EQ(plain->GetName(), nullptr);
    EXPECT_EQ(plain->showvideo, 0);
    EXPECT_TRUE(plain->autohide.empty());
    EXPECT_TRUE(plain->action.empty());
}

TEST_F(MenuItemTest, UnusableButtonsAreRefused) {
    // The refused cases are: no file attribute, an empty file, a missing file, undecodable data,
    // an unknown extension, and a path that leaves the store through .. or as an absolute path.
    const char* refused[] = {
        "<BUTTON left='1'/>",
        "<BUTTON file=''/>",
        "<BUTTON file='missing.png'/>",
        "<BUTTON file='broken.png'/>",
        "<BUTTON file='grey.unknown'/>",
        "<BUTTON file='../t.menu/grey.png'/>",
        "<BUTTON file='/etc/passwd.png'/>",
    };
    for (const char* element : refused) EXPECT_FALSE(Button(element)) << element;
}

TEST_F(MenuItemTest, ColourKeyNeedsThreeNumbers) {
    // clrkey is read as red, green, blue and packed as 0x00BBGGRR, so '0,255,0' gives kGreen.
    auto keyed = Button("<BUTTON file='box.png' clrkey='0,255,0'/>");
    ASSERT_TRUE(keyed);
    EXPECT_TRUE(keyed->m_hasKey);
    EXPECT_EQ(keyed->m_keyColour, kGreen);
    // 256 keeps 0, 511 keeps 255 and -1 keeps 255, which packs green 0xFF and blue 0xFF into
    // 0xFFFF00.
    auto wrapped = Button("<BUTTON file='box.png' clrkey='256,511,-1'/>");
    ASSERT_TRUE(wrapped);
    EXPECT_EQ(wrapped->m_keyColour, 0xFFFF00u) << "each number keeps its low 8 bits";
    auto twoNumbers = Button("<BUTTON file='box.png' clrkey='0,255'/>");
    ASSERT_TRUE(twoNumbers);
    EXPECT_FALSE(twoNumbers->m_hasKey);
}

TEST_F(MenuItemTest, FactoryMakesOnlyPictureButtons) {
    struct Case {
        const char* element;
        bool made;
    };
    // Only the exact, case-sensitive type 'btn::img' makes a button. The right type with a missing
    // file still gives null, and the one made case must carry left='3'.
    const Case cases[] = {
        {"<ITEM type='btn::img' name='deco' file='grey.png' left='3'/>", true},
        {"<ITEM name='deco' file='grey.png'/>", false},
        {"<ITEM type='btn::IMG' file='grey.png'/>", false},
        {"<ITEM type='text' file='grey.png'/>", false},
        {"<ITEM type='btn::img' file='missing.png'/>", false},
    };
    for (const Case& c : cases) {
        xmlnode_t* node = xmlnode_str(c.element, static_cast<int>(std::strlen(c.element)));
        std::unique_ptr<CMenuTplItem> item(Menu_CreateItem(&m_tpl, node));
        xmlnode_free(node);
        EXPECT_EQ(item != nullptr, c.made) << c.element;
        if (item) {
            EXPECT_EQ(item->left, 3);
        }
    }
}

// Draw type 0 places the picture; the key colour leaves the page as it was.
TEST_F(MenuItemTest, PictureDrawingHonoursTheKey) {
    // The 60 x 40 picture at (100, 50) covers columns 100 to 159 and rows 50 to 89. Page pixel
    // (130, 70) is picture offset (30, 20), inside the green hole.
    auto keyed = Button("<BUTTON file='box.png' left='100' top='50' clrkey='0,255,0'/>");
    auto unkeyed = Button("<BUTTON file='box.png' left='200' top='50'/>");
    ASSERT_TRUE(keyed && unkeyed);
    CxImage page(720, 576, 32, 0);
    page.FillSolid(kBlue);
    keyed->Draw(&page, DRAW_TYPE_PICTURE);
    unkeyed->Draw(&page, DRAW_TYPE_PICTURE);

    EXPECT_EQ(PixelAt(page, 100, 50), kRed);
    EXPECT_EQ(PixelAt(page, 159, 89), kRed);
    EXPECT_EQ(PixelAt(page, 160, 89), kBlue) << "right of the button";
    EXPECT_EQ(PixelAt(page, 100, 90), kBlue) << "below the button";
    EXPECT_EQ(PixelAt(page, 99, 49), kBlue) << "above and left of the button";
    EXPECT_EQ(PixelAt(page, 130, 70), kBlue) << "the keyed hole shows the page";
    EXPECT_EQ(PixelAt(page, 230, 70), kGreen) << "without a key the hole is drawn";
}

// Types 2 and 3 draw the button's shape over 8,8,8; the pipeline then turns every other
// colour into the highlight or select colour.
TEST_F(MenuItemTest, SubpictureShapesForHighlightAndSelect) {
    auto keyed = Button("<BUTTON file='box.png' left='100' top='50' clrkey='0,255,0'/>");
    ASSERT_TRUE(keyed);
    for (DRAW_TYPE type : {DRAW_TYPE_HIGHLIGHT, DRAW_TYPE_SELECT}) {
        CxImage sub(720, 576, 32, 0);
        // The whole target starts as the subpicture key, so anything that differs afterwards was
        // drawn by the button.
        sub.FillSolid(kSubpictureKeyColour);
        keyed->Draw(&sub, type);
        EXPECT_EQ(PixelAt(sub, 130, 70), kSubpictureKeyColour) << "hole, type " << type;
        EXPECT_EQ(PixelAt(sub, 10, 10), kSubpictureKeyColour) << "far from the button";
        // (107, 70) is picture offset (7, 20), in the red frame left of the hole, and is drawn in
        // the picture's own colour.
        EXPECT_EQ(PixelAt(sub, 107, 70), kRed) << "inside the frame's flat colour";
        // The expectations show that this call repaints every pixel that is not the key colour and
        // leaves the key pixels as they are.
        sub.ReplaceClr(kSubpictureKeyColour, 0xFF0000, false);
        EXPECT_EQ(PixelAt(sub, 107, 70), 0xFF0000u);
        EXPECT_EQ(PixelAt(sub, 100, 50), 0xFF0000u);
        EXPECT_EQ(PixelAt(sub, 130, 70), kSubpictureKeyColour);
    }
}

TEST_F(MenuItemTest, OtherDrawTypesDrawNothing) {
    auto button = Button("<BUTTON file='box.png' left='0' top='0'/>");
    ASSERT_TRUE(button);
    CxImage page(64, 32, 32, 0);
    page.FillSolid(kBlue);
    // Draw types 1, 4 and the out-of-range -1 must leave the page untouched.
    for (DRAW_TYPE type : {1, 4, -1}) {
        button->Draw(&page, type);
        EXPECT_EQ(PixelAt(page, 0, 0), kBlue) << type;
    }
    button->Draw(nullptr, DRAW_TYPE_PICTURE);  // no target: nothing, no crash
}

}  // namespace
