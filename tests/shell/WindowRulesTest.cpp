// The main window's size rules as arithmetic.
#include <gtest/gtest.h>

#include "shell/WindowRules.h"

using shell::constrainFormSize;
using shell::heightForWidth;
using shell::panelPlaces;

// Every case fits (width − 300) × 2 / 3 + 140 for NTSC and (width − 300) × 4 / 5 + 140 for PAL,
// with no 300 taken off when shrunk: 823 NTSC gives 523 × 2 / 3 = 348 (truncated) + 140 = 488, and
// 500 shrunk PAL gives 400 + 140 = 540.
TEST(WindowRules, HeightFollowsWidthByStandard) {
    struct Case {
        int width;
        bool shrunk;
        bool ntsc;
        int height;
    };
    const Case cases[] = {
        {.width = 1020, .shrunk = false, .ntsc = true, .height = 620},
        {.width = 1020, .shrunk = false, .ntsc = false, .height = 716},
        {.width = 823, .shrunk = false, .ntsc = true, .height = 488},
        {.width = 823, .shrunk = false, .ntsc = false, .height = 558},
        {.width = 500, .shrunk = true, .ntsc = true, .height = 473},
        {.width = 500, .shrunk = true, .ntsc = false, .height = 540},
        {.width = 800, .shrunk = false, .ntsc = true, .height = 473},
        {.width = 740, .shrunk = false, .ntsc = false, .height = 492},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(heightForWidth(c.width, c.shrunk, c.ntsc), c.height)
            << c.width << (c.shrunk ? " shrunk" : " shown") << (c.ntsc ? " NTSC" : " PAL");
    }
}

// The cases keep a floor of 678 wide shown, 500 wide shrunk and 406 high either way, and leave
// larger sizes as proposed; 677 x 405 rises to 678 x 406 on both axes.
TEST(WindowRules, MinimumSize) {
    struct Case {
        QSize proposed;
        bool shrunk;
        QSize allowed;
    };
    const Case cases[] = {
        {.proposed = {600, 500}, .shrunk = true, .allowed = {500, 500}},
        {.proposed = {600, 500}, .shrunk = false, .allowed = {678, 500}},
        {.proposed = {677, 405}, .shrunk = false, .allowed = {678, 406}},
        {.proposed = {678, 406}, .shrunk = false, .allowed = {678, 406}},
        {.proposed = {400, 300}, .shrunk = true, .allowed = {500, 406}},
        {.proposed = {499, 600}, .shrunk = true, .allowed = {500, 600}},
        {.proposed = {800, 300}, .shrunk = true, .allowed = {800, 406}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(constrainFormSize(c.proposed, c.shrunk), c.allowed)
            << c.proposed.width() << "x" << c.proposed.height() << (c.shrunk ? " shrunk" : " shown");
    }
}

// Shrunk at 500 against shown at 823, the standard label, picture time and picture width each sit
// 28 pixels less and the close-list button 29 less.
TEST(WindowRules, PanelTogglePlaces) {
    const shell::PanelPlaces shown = panelPlaces(823, false);
    EXPECT_EQ(shown.ntscOrPalLeft, 453);
    EXPECT_EQ(shown.picTimeLeft, 376);
    EXPECT_EQ(shown.pictureWidth, 496);
    EXPECT_EQ(shown.closeListLeft, 510);
    const shell::PanelPlaces shrunk = panelPlaces(500, true);
    EXPECT_EQ(shrunk.ntscOrPalLeft, 425);
    EXPECT_EQ(shrunk.picTimeLeft, 348);
    EXPECT_EQ(shrunk.pictureWidth, 468);
    EXPECT_EQ(shrunk.closeListLeft, 481);
}

// A normal window narrower than 978 asks for less than 678 when the panel
// shrinks; the rule makes it 500, and restoring then gives 800.
TEST(WindowRules, ShrinkingANarrowWindowAndRestoringIt) {
    // 900 shown minus the 300 panel asks for 600, below the 678 a shown window needs, so the
    // shrunk rule gives 500; adding the panel back to 500 gives 800, not 900.
    const int shrunkWidth = constrainFormSize(QSize(900 - 300, 600), true).width();
    EXPECT_EQ(shrunkWidth, 500);
    EXPECT_EQ(constrainFormSize(QSize(shrunkWidth + 300, 600), true).width(), 800);
    // At 978 − 300 the request is already 678 and is kept as it is.
    EXPECT_EQ(constrainFormSize(QSize(978 - 300, 600), true).width(), 678);
}
