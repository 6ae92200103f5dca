// The main window's size rules as arithmetic.
#include <gtest/gtest.h>

#include "shell/WindowRules.h"

using shell::constrainFormSize;
using shell::heightForWidth;
using shell::panelPlaces;

TEST(WindowRules, HeightFollowsWidthByStandard) {
    struct Case {
        int width;
        bool shrunk;
        bool ntsc;
        int height;
    };
    const Case cases[] = {
        {1020, false, true, 620}, {1020, false, false, 716}, {823, false, true, 488}, {823, false, false, 558},
        {500, true, true, 473},   {500, true, false, 540},   {800, false, true, 473}, {740, false, false, 492},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(heightForWidth(c.width, c.shrunk, c.ntsc), c.height)
            << c.width << (c.shrunk ? " shrunk" : " shown") << (c.ntsc ? " NTSC" : " PAL");
    }
}

TEST(WindowRules, MinimumSize) {
    struct Case {
        QSize proposed;
        bool shrunk;
        QSize allowed;
    };
    const Case cases[] = {
        {{600, 500}, true, {500, 500}},  {{600, 500}, false, {678, 500}}, {{677, 405}, false, {678, 406}},
        {{678, 406}, false, {678, 406}}, {{400, 300}, true, {500, 406}},  {{499, 600}, true, {500, 600}},
        {{800, 300}, true, {800, 406}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(constrainFormSize(c.proposed, c.shrunk), c.allowed)
            << c.proposed.width() << "x" << c.proposed.height() << (c.shrunk ? " shrunk" : " shown");
    }
}

TEST(WindowRules, PanelTogglePlaces) {
    const shell::PanelPlaces shown = panelPlaces(823, false);
    EXPECT_EQ(shown.ntscOrPalLeft, 453);
    EXPECT_EQ(shown.picTimeLeft, 376);
    EXPECT_EQ(shown.pictureWidth, 496);
    EXPECT_EQ(shown.closeListLeft, 507);
    const shell::PanelPlaces shrunk = panelPlaces(500, true);
    EXPECT_EQ(shrunk.ntscOrPalLeft, 425);
    EXPECT_EQ(shrunk.picTimeLeft, 348);
    EXPECT_EQ(shrunk.pictureWidth, 468);
    EXPECT_EQ(shrunk.closeListLeft, 478);
}

// A normal window narrower than 978 asks for less than 678 when the panel
// shrinks; the rule makes it 500, and restoring then gives 800.
TEST(WindowRules, ShrinkingANarrowWindowAndRestoringIt) {
    const int shrunkWidth = constrainFormSize(QSize(900 - 300, 600), true).width();
    EXPECT_EQ(shrunkWidth, 500);
    EXPECT_EQ(constrainFormSize(QSize(shrunkWidth + 300, 600), true).width(), 800);
    EXPECT_EQ(constrainFormSize(QSize(978 - 300, 600), true).width(), 678);
}
