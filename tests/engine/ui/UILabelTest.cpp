/*
 * Checks how label text is measured, wrapped, shrunk, aligned and ordered for drawing. Labels are
 * built on a canvas whose units equal screen pixels, and most tests then look at the text items of
 * a freshly built draw list, whose order is the order of drawing. Widths come from the glyph-count
 * estimate, so the expected numbers can be worked out by hand and hold only while no font provider
 * is set.
 */
#include <gtest/gtest.h>

#include "engine/DrawList.h"
#include "engine/Fonts.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/ui/UI.h"
#include "engine/ui/UILabel.h"

using namespace engine;

namespace {

// The glyph-count estimate (no fonts installed) makes sizes exact: 0.56 em a glyph.
struct LabelFixture : ::testing::Test {
    Runtime runtime{std::make_unique<HeadlessBackend>(Vec2{720, 1280})};
    GameObject* root = runtime.CreateObject("UI");
    Canvas* canvas = root->AddComponent<Canvas>();
    // The provider is set by a static call and does not belong to the runtime, so it is cleared
    // for each test; real font metrics would upset the worked numbers.
    LabelFixture() { Fonts::SetProvider(nullptr); }

    // The rectangle is centred on the canvas: a 320 x 100 label spans x 200 to 520 and y 590 to
    // 690.
    UILabel* Label(Vec2 size, const std::string& text, float fontSize) {
        GameObject* o = runtime.CreateObject("Label", root);
        auto* rt = o->AddComponent<RectTransform>();
        rt->sizeDelta = size;
        auto* l = o->AddComponent<UILabel>();
        l->text = text;
        l->fontSize = fontSize;
        return l;
    }
    // Items are copied out because the list is local. Their order is kept, and tests rely on it to
    // tell a shadow from its text and one canvas from another.
    std::vector<DrawItem> Texts() {
        DrawList list;
        BuildDrawList(runtime, {720, 1280}, list);
        std::vector<DrawItem> out;
        for (auto& i : list.items)
            if (i.kind == DrawItem::Kind::Text) out.push_back(i);
        return out;
    }
};

TEST(Fonts, WrapBreaksAtSpacesAndKeepsLongWordsWhole) {
    Fonts::SetProvider(nullptr);
    // 10 px glyphs are 5.6 px wide: 60 px holds 10 glyphs.
    EXPECT_EQ(Fonts::Wrap("one two three four", 10, false, 60),
              (std::vector<std::string>{"one two", "three four"}));
    EXPECT_EQ(Fonts::Wrap("unbreakableword ok", 10, false, 60),
              (std::vector<std::string>{"unbreakableword", "ok"}));
    // An empty line between two breaks is kept as a line of its own.
    EXPECT_EQ(Fonts::Wrap("a\n\nb", 10, false, 60), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(Fonts::Measure("héllo", 10).x, Fonts::Measure("hello", 10).x) << "glyphs, not bytes";
}

TEST_F(LabelFixture, AlignmentPlacesTheLinesInTheRectangle) {
    struct Case {
        TextAnchor anchor;
        Vec2 center;  // of the single line, canvas = screen pixels here
    } cases[] = {
        {TextAnchor::MiddleCenter, {360, 640}},
        {TextAnchor::UpperLeft, {200 + 28 * 5 / 2.0f, 690 - 59 / 2.0f}},
        {TextAnchor::LowerRight, {520 - 28 * 5 / 2.0f, 590 + 59 / 2.0f}},
    };
    // For UpperLeft the line is 140 px wide, so its centre is 200 + 70 = 270 across and 690 - 29.5
    // = 660.5 up.
    UILabel* l = Label({320, 100}, "Hello", 50);  // 5 glyphs of 28 px, line 59 px
    for (const Case& c : cases) {
        l->alignment = c.anchor;
        auto texts = Texts();
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_NEAR(texts[0].center.x, c.center.x, 0.5f) << int(c.anchor);
        EXPECT_NEAR(texts[0].center.y, c.center.y, 0.5f) << int(c.anchor);
        EXPECT_EQ(texts[0].fontPx, 50);
    }
}

TEST_F(LabelFixture, WrapShrinkAndEffectsMakeTheExpectedItems) {
    UILabel* l = Label({120, 100}, "one two three", 20);  // 11.2 px a glyph
    l->wrap = true;
    // All 13 glyphs need 145.6 px, but "one two" takes 78.4 px of the 120.
    EXPECT_EQ(l->Lines(), (std::vector<std::string>{"one two", "three"}));
    l->wrap = false;
    // With wrapping off the text stays on one line, so only a smaller font, about 16.5 px at most,
    // brings it within 120 px.
    l->shrinkToFit = true;
    EXPECT_LT(l->EffectiveFontSize(), 20);
    EXPECT_LE(l->PreferredSize().x, 120);
    l->shrinkToFit = false;
    l->text = "Hi";
    l->shadowColor = Color::Black();
    l->outlineColor = Color::Black();
    auto texts = Texts();
    ASSERT_EQ(texts.size(), 10u) << "shadow, eight outline copies, then the text";
    // The text comes last so that it covers its own shadow and outline; the shadow is first,
    // beneath them all.
    EXPECT_EQ(texts.back().color, Color::White());
    EXPECT_NEAR(texts[0].center.x - texts.back().center.x, l->shadowOffset.x, 1e-3f);
}

TEST_F(LabelFixture, CanvasesDrawInSortingOrderAndChildrenInTreeOrder) {
    UILabel* a = Label({100, 50}, "A", 20);
    GameObject* top = runtime.CreateObject("Top");
    top->AddComponent<Canvas>()->sortingOrder = 1;
    GameObject* c = runtime.CreateObject("C", top);
    c->AddComponent<UILabel>()->text = "C";
    // B is created after C but hangs under A, so it draws with A's canvas, before C's higher
    // sorting order.
    GameObject* b = runtime.CreateObject("B", &a->gameObject());
    b->AddComponent<UILabel>()->text = "B";
    auto order = [&] {
        std::string s;
        for (auto& t : Texts()) s += t.text;
        return s;
    };
    EXPECT_EQ(order(), "ABC");
    top->GetComponent<Canvas>()->sortingOrder = -1;
    EXPECT_EQ(order(), "CAB");
    // The group sits on the canvas object itself and still hides the label below it.
    top->AddComponent<UICanvasGroup>()->alpha = 0;
    EXPECT_EQ(order(), "AB") << "a fully faded group draws nothing";
}

}  // namespace

namespace {

// 0.56 em a glyph: ten glyphs of 20 px are 112 px wide.
TEST_F(LabelFixture, ATextFitsWhenItsSizeOrItsSmallestSizeKeepsItInTheBox) {
    // At the smallest size of 10 a glyph is 5.6 px: ten glyphs shrink to 56 px and fit, forty
    // still need 224 px. Wrapping helps "aaaa bbbb", 100.8 px on one line, but not a single word
    // of 134.4 px.
    struct Case {
        const char* text;
        bool shrink;
        bool wrap;
        bool fits;
    } cases[] = {
        {"0123456789", false, false, false},                               // 112 px in a 100 px box
        {"0123456789", true, false, true},                                 // shrinks to fit
        {"0123456789012345678901234567890123456789", true, false, false},  // not even at 10
        {"aaaa bbbb", false, true, true},                                  // two lines of 45 px
        {"aaaaaaaaaaaa", false, true, false},                              // one word is too wide
    };
    for (const Case& c : cases) {
        UILabel* l = Label({100, 60}, c.text, 20);
        l->shrinkToFit = c.shrink;
        l->wrap = c.wrap;
        l->minFontSize = 10;
        EXPECT_EQ(l->Fits(), c.fits) << c.text;
        l->gameObject().Destroy();
    }
}

}  // namespace
