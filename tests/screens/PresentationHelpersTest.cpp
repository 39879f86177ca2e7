// The small pieces pages are made of: the loading page's lesson panels, the masks that
// keep the tall or the wide layout of a page part, round pictures, pictures as text,
// easing curves and hue-saturation-brightness colours.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Backend.h"
#include "engine/EasingFunctions.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/Sprite.h"
#include "engine/Utilities.h"
#include "screens/Funstion.h"
#include "screens/HSBColor.h"
#include "screens/ScreenOrientationMask.h"
#include "screens/Tutorial.h"
#include "screens/UIAssistant.h"
#include "tests/support/Frame.h"

using namespace engine;

namespace {

using game_test::kFrame;

struct HelperFixture : ::testing::Test {
    // The runtime takes ownership in the next line, and this pointer is kept only to resize the
    // screen later. It must stay declared before the runtime, which is built from it.
    HeadlessBackend* backend = new HeadlessBackend({540, 960});
    Runtime runtime{std::unique_ptr<Backend>(backend)};

    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime.Step(kFrame);
    }
};

// --- Tutorial

struct TutorialFixture : HelperFixture {
    GameObject* page = runtime.CreateObject("Loading");
    Tutorial* tutorial = nullptr;
    std::map<std::string, GameObject*> panels;

    void SetUp() override {
        // The page is closed while its fields are filled in, so that the tests decide when the
        // first opening happens.
        page->SetActive(false);
        tutorial = page->AddComponent<Tutorial>();
        for (const char* name :
             {"tut_Ladybird", "tut_singlebomb", "tut_crossbomb", "tut_morelady", "tut_morebomb"})
            panels[name] = runtime.CreateObject(name, page);
        tutorial->tut_Ladybird = panels["tut_Ladybird"];
        tutorial->tut_singlebomb = panels["tut_singlebomb"];
        tutorial->tut_crossbomb = panels["tut_crossbomb"];
        tutorial->tut_morelady = panels["tut_morelady"];
        tutorial->tut_morebomb = panels["tut_morebomb"];
    }
    // Looks at each panel's own flag, not at whether its page is open, so it also works on a
    // closed page. The map gives the names in sorted order.
    std::vector<std::string> Shown() const {
        std::vector<std::string> out;
        for (const auto& [name, panel] : panels)
            if (panel->activeSelf()) out.push_back(name);
        return out;
    }
};

TEST_F(TutorialFixture, EachRollShowsItsPanel) {
    // Rolls 0 and 2 share the ladybird, which makes it two chances in five, and no roll leads to
    // the cross bomb.
    const struct {
        int roll;
        const char* panel;
    } cases[] = {{0, "tut_Ladybird"},
                 {1, "tut_singlebomb"},
                 {2, "tut_Ladybird"},
                 {3, "tut_morelady"},
                 {4, "tut_morebomb"}};
    for (const auto& c : cases) {
        ASSERT_NE(tutorial->PanelFor(c.roll), nullptr) << c.roll;
        EXPECT_EQ(tutorial->PanelFor(c.roll)->name, c.panel) << c.roll;
    }
    // A roll outside 0 to 4 gives null on either side instead of wrapping round or being clamped.
    EXPECT_EQ(tutorial->PanelFor(5), nullptr);
    EXPECT_EQ(tutorial->PanelFor(-1), nullptr);
}

TEST_F(TutorialFixture, OneOpeningShowsOnePanelAndClosingHidesThemAll) {
    page->SetActive(true);
    EXPECT_EQ(Shown().size(), 1u);
    page->SetActive(false);
    page->SetActive(true);
    EXPECT_EQ(Shown().size(), 1u) << "the last opening's panel is hidden first";
    page->SetActive(false);
    // Switched on by hand, because an opening shows a single panel and could never bring up all
    // five.
    for (const auto& [name, panel] : panels) panel->SetActive(true);
    page->SetActive(true);
    page->SetActive(false);
    // Disabling hides all five, the cross bomb's too.
    for (const auto& [name, panel] : panels) EXPECT_FALSE(panel->activeSelf()) << name;
}

TEST_F(TutorialFixture, NeverTheCrossBombAndTheLadybirdTwiceAsOften) {
    // Fixed seeds make the counts the same on each run, so the bounds below can't fail now and
    // then by chance.
    for (uint64_t seed : {1u, 7u, 2024u}) {
        SCOPED_TRACE(seed);
        tutorial->Seed(seed);
        std::map<std::string, int> counts;
        constexpr int kOpenings = 6000;
        for (int i = 0; i < kOpenings; ++i) {
            page->SetActive(true);
            for (const std::string& name : Shown()) ++counts[name];
            page->SetActive(false);
        }
        // Indexing the map with a name that was never counted adds it with 0, so the check needs
        // no search first.
        EXPECT_EQ(counts["tut_crossbomb"], 0);
        // Expected: 2400 ladybirds, 1200 of each other; the bounds are far outside chance.
        EXPECT_NEAR(counts["tut_Ladybird"], 2400, 200);
        for (const char* other : {"tut_singlebomb", "tut_morelady", "tut_morebomb"})
            EXPECT_NEAR(counts[other], 1200, 150) << other;
    }
}

TEST_F(TutorialFixture, OpeningThePageLeavesTheGamesRandomSequenceAlone) {
    // A second source with the same seed that nothing draws from. If an opening took its roll from
    // the runtime's source, the two would be out of step after ten openings.
    RandomSource expected(1);
    runtime.random().Seed(1);
    for (int i = 0; i < 10; ++i) {
        page->SetActive(true);
        page->SetActive(false);
    }
    EXPECT_EQ(runtime.random().NextU32(), expected.NextU32());
}

// --- ScreenOrientationMask

TEST(ScreenOrientationMask, ASquareScreenIsTallAndEachMaskKeepsItsShape) {
    using Mask = ScreenOrientationMask::ScreenOrientation;
    // A screen counts as wide only when its width is strictly greater than its height: 801 by 800
    // is wide, while 800 by 800 and 800 by 801 are tall. One of the two masks therefore shows at
    // any size.
    const struct {
        Vec2 screen;
        Mask mask;
        bool shows;
    } cases[] = {
        {{540, 960}, Mask::Portrait, true},   {{540, 960}, Mask::Landscape, false},
        {{1280, 720}, Mask::Portrait, false}, {{1280, 720}, Mask::Landscape, true},
        {{800, 800}, Mask::Portrait, true},   {{800, 800}, Mask::Landscape, false},
        {{800, 801}, Mask::Landscape, false}, {{801, 800}, Mask::Landscape, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScreenOrientationMask::Shows(c.mask, c.screen), c.shows)
            << c.screen.x << "x" << c.screen.y << " mask " << static_cast<int>(c.mask);
}

struct MaskFixture : HelperFixture {
    GameObject* tall = runtime.CreateObject("Tall");
    GameObject* wide = runtime.CreateObject("Wide");
    // The children are what the tests look at, since a mask's decision shows in them.
    GameObject* tallChild = runtime.CreateObject("Title", tall);
    GameObject* wideChild = runtime.CreateObject("Title", wide);

    void SetUp() override {
        runtime.CreateObject("UI")->AddComponent<UIAssistant>();
        // Authored as pages are: the fields are set before the object wakes up.
        for (GameObject* o : {tall, wide}) o->SetActive(false);
        tall->AddComponent<ScreenOrientationMask>()->screenOrientation =
            ScreenOrientationMask::ScreenOrientation::Portrait;
        wide->AddComponent<ScreenOrientationMask>()->screenOrientation =
            ScreenOrientationMask::ScreenOrientation::Landscape;
        for (GameObject* o : {tall, wide}) o->SetActive(true);
        Frames(2);
    }
};

TEST_F(MaskFixture, TurningTheScreenRerunsEveryMask) {
    EXPECT_TRUE(tallChild->activeSelf());
    EXPECT_FALSE(wideChild->activeSelf());
    // Each turn is the opposite of the one before, starting from the tall screen of the fixture,
    // so a mask that failed to run again would be caught at once. The square comes out tall, and
    // one pixel less in height makes it wide.
    const struct {
        Vec2 screen;
        bool tallShown;
    } turns[] = {{{1280, 720}, false}, {{720, 720}, true}, {{720, 719}, false}, {{540, 960}, true}};
    for (const auto& turn : turns) {
        backend->SetScreenSize(turn.screen);
        Frames(2);
        EXPECT_EQ(tallChild->activeSelf(), turn.tallShown) << turn.screen.x << "x" << turn.screen.y;
        // Exactly one of the two layouts may be visible, or a page would show both or neither.
        EXPECT_EQ(wideChild->activeSelf(), !turn.tallShown)
            << turn.screen.x << "x" << turn.screen.y;
    }
}

TEST_F(MaskFixture, AMaskEnabledAgainFollowsAResizeItMissed) {
    // Switched off before the screen turns, so this mask is not there to follow the change when it
    // happens.
    wide->SetActive(false);
    backend->SetScreenSize({1280, 720});
    Frames(2);
    wide->SetActive(true);
    // Checked without running a frame after the object is switched on: the mask has to look at the
    // screen when it is enabled, not wait for the next resize.
    EXPECT_TRUE(wideChild->activeSelf());
}

// --- Funstion::CornerRadiusTexture

Image Numbered(int w, int h) {
    // Pixel i, counted row by row, becomes (i, 100, 50, 255). The red value tells where a pixel
    // came from, as long as the picture has no more than 256 of them.
    Image image;
    image.width = w;
    image.height = h;
    for (int i = 0; i < w * h; ++i)
        for (uint8_t v :
             {static_cast<uint8_t>(i), static_cast<uint8_t>(100), uint8_t{50}, uint8_t{255}})
            image.rgba.push_back(v);
    return image;
}

// The mask of kept pixels, one row a string: '#' kept, '.' transparent.
std::vector<std::string> Kept(const Image& image) {
    std::vector<std::string> rows;
    // Only the alpha counts, the last of a pixel's four bytes. In a picture 5 wide, column 1 of
    // row 2 is pixel 11, and its alpha is byte 11 * 4 + 3 = 47.
    for (int y = 0; y < image.height; ++y) {
        std::string row;
        for (int x = 0; x < image.width; ++x)
            row += image.rgba[(static_cast<size_t>(y) * image.width + x) * 4 + 3] ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

TEST(CornerRadiusTexture, CropsAKnownPictureToACircle) {
    const Image source = Numbered(5, 5);
    // A pixel is kept when its distance from the centre is at most the radius, the edge included.
    // With centre (2, 2) and radius 2, the row through the centre keeps all five columns, the rows
    // next to it keep three (1 + 1 is within 4, 4 + 1 is not), and the outer rows keep one.
    const Image round = Funstion::CornerRadiusTexture(5, 5, 2, 2, 2, source);
    ASSERT_EQ(round.width, 5);
    ASSERT_EQ(round.height, 5);
    EXPECT_EQ(Kept(round), (std::vector<std::string>{"..#..", ".###.", "#####", ".###.", "..#.."}));
    // A kept pixel is the source's own, bit for bit; a dropped one is transparent black.
    for (int i : {2, 12, 22}) {
        // Pixels 2, 12 and 22 are the top, the centre and the bottom of the middle column.
        for (int k = 0; k < 4; ++k) EXPECT_EQ(round.rgba[i * 4 + k], source.rgba[i * 4 + k]) << i;
    }
    // The corner lies at a squared distance of 8 from the centre, beyond 4, and its colour is
    // cleared along with its alpha.
    for (int k = 0; k < 4; ++k) EXPECT_EQ(round.rgba[k], 0);
}

TEST(CornerRadiusTexture, RowsAndColumnsComeFromTheWidth) {
    const struct {
        // Height comes before width here, as in the call being tested, while Numbered takes the
        // width first; the centre is given as column, then row.
        int h, w;
        float r, cx, cy;
        std::vector<std::string> kept;
    } cases[] = {
        // Off-centre: column 0, row 0 is the centre.
        {3, 4, 1, 0, 0, {"##..", "#...", "...."}},
        // Wider than tall: column 3, row 1.
        {3, 6, 1.5f, 3, 1, {"..###.", "..###.", "..###."}},
        // A radius that covers the whole picture keeps it all.
        {2, 3, 10, 1, 1, {"###", "###"}},
        // A radius of 0 keeps only the centre pixel.
        {3, 3, 0, 1, 1, {"...", ".#.", "..."}},
    };
    // For the radius of 1.5, a diagonal neighbour has a squared distance of 2, within 2.25, which
    // is why a full block of three by three is kept there.
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.h << "x" << c.w << " r " << c.r);
        EXPECT_EQ(
            Kept(Funstion::CornerRadiusTexture(c.h, c.w, c.r, c.cx, c.cy, Numbered(c.w, c.h))),
            c.kept);
    }
}

TEST(CornerRadiusTexture, PixelsTheSourceLacksAreTransparent) {
    // The radius covers the whole result, so what is missing comes from the source alone. Its four
    // pixels are taken in running order and fill the first row of four; they are not laid out as a
    // block of two by two.
    const Image round = Funstion::CornerRadiusTexture(4, 4, 10, 2, 2, Numbered(2, 2));
    EXPECT_EQ(Kept(round), (std::vector<std::string>{"####", "....", "....", "...."}));
    // A height of 0 gives a picture without pixels, even though the source has some.
    EXPECT_TRUE(Funstion::CornerRadiusTexture(0, 5, 2, 0, 0, Numbered(5, 5)).rgba.empty());
}

// --- Base64

TEST(Base64, KnownTextsBothWays) {
    // Three bytes become four characters, and one or two '=' fill up the last group, so "fo" gives
    // "Zm8=". The last case contains a zero byte, which is why its length is passed: without it
    // the string would end there.
    const struct {
        std::string bytes;
        const char* text;
    } cases[] = {{"", ""},
                 {"f", "Zg=="},
                 {"fo", "Zm8="},
                 {"foo", "Zm9v"},
                 {"foob", "Zm9vYg=="},
                 {"fooba", "Zm9vYmE="},
                 {"foobar", "Zm9vYmFy"},
                 {std::string("\xff\xfe\x00?", 4), "//4APw=="}};
    for (const auto& c : cases) {
        EXPECT_EQ(Utilities::EncodeBase64(c.bytes), c.text);
        EXPECT_EQ(Utilities::DecodeBase64(c.text), c.bytes) << c.text;
    }
}

TEST(Base64, RefusesTextThatIsNotBase64) {
    // The texts fail for different reasons: a length that is not a multiple of four, too much
    // padding, a character outside the alphabet, padding before the end, a line break, and bytes
    // above 127, which are negative where char is signed.
    for (const char* text : {"Zg=", "Zg", "Z===", "Zm9v!A==", "Zg==Zm8=", "Zm=v", "Zm9v\n", "ÿÿÿÿ"})
        EXPECT_FALSE(Utilities::base64ToTexture2D(text).has_value()) << text;
}

TEST(Base64, APictureBecomesPngTextAndComesBack) {
    const Image picture = Numbered(3, 2);
    const std::string text = Utilities::texture2dToBase64(picture);
    const auto bytes = Utilities::base64ToTexture2D(text);
    ASSERT_TRUE(bytes.has_value());
    ASSERT_GE(bytes->size(), 8u);
    EXPECT_EQ(bytes->substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    // Read back with Cairo: the same size and the same pixels (all opaque, so exact).
    struct Reader {
        // Only a reference, so the decoded bytes must stay alive until Cairo has finished reading.
        const std::string& bytes;
        size_t at = 0;
        static cairo_status_t Read(void* closure, unsigned char* data, unsigned int length) {
            auto* r = static_cast<Reader*>(closure);
            // Cairo expects the full length or an error, never a short read. Since the position
            // never passes the end, the subtraction can't wrap round.
            if (r->bytes.size() - r->at < length) return CAIRO_STATUS_READ_ERROR;
            std::memcpy(data, r->bytes.data() + r->at, length);
            r->at += length;
            return CAIRO_STATUS_SUCCESS;
        }
    } reader{*bytes};
    cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(&Reader::Read, &reader);
    // Cairo hands back a surface object even on failure, so the status has to be checked before
    // its size and pixels are used.
    ASSERT_EQ(cairo_surface_status(surface), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(surface), 3);
    EXPECT_EQ(cairo_image_surface_get_height(surface), 2);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // Cairo may pad its rows, so a row starts at y * stride and not at y * width * 4.
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            // Cairo keeps a pixel as one 32-bit word in the machine's byte order, with alpha on
            // top. Copying the whole word and shifting gives the right channels on any machine,
            // and memcpy avoids reading through a wrongly typed pointer.
            uint32_t argb;
            std::memcpy(&argb, data + y * stride + x * 4, 4);
            const uint8_t* p = &picture.rgba[(y * 3 + x) * 4];
            EXPECT_EQ((argb >> 16) & 0xff, p[0]);
            EXPECT_EQ((argb >> 8) & 0xff, p[1]);
            EXPECT_EQ(argb & 0xff, p[2]);
            EXPECT_EQ(argb >> 24, p[3]);
        }
    cairo_surface_destroy(surface);
}

// --- EasingFunctions

TEST(EasingFunctions, EveryCurveRunsFromStartToEnd) {
    const char* names[] = {"linear",         "easeInQuad",     "easeOutQuad",      "easeInOutQuad",
                           "easeInCubic",    "easeOutCubic",   "easeInOutCubic",   "easeInQuart",
                           "easeInOutQuart", "easeInQuint",    "easeOutQuint",     "easeInOutQuint",
                           "easeInElastic",  "easeOutElastic", "easeInOutElastic", "easeOutQuart"};
    for (const char* name : names) {
        const auto curve = EasingFunctions::Get(name);
        // An empty function here would throw when called below, so the test stops at the name that
        // is missing.
        ASSERT_TRUE(curve) << name;
        EXPECT_NEAR(curve(3, 11, 0), 3, 1e-4) << name;
        EXPECT_NEAR(curve(3, 11, 1), 11, 1e-4) << name;
        // With the end below the start, a curve that ignored the sign of the difference would run
        // the wrong way.
        EXPECT_NEAR(curve(5, -5, 0), 5, 1e-4) << name << " downwards";
        EXPECT_NEAR(curve(5, -5, 1), -5, 1e-4) << name << " downwards";
    }
    EXPECT_FALSE(EasingFunctions::Get("easeSideways"));
}

TEST(EasingFunctions, CurvesHaveTheirTextbookShape) {
    // On a run from 0 to 100 the values can be worked out by hand: easeInQuint at 0.5 is 0.5 to
    // the fifth, or 3.125, and easeOutQuint mirrors it with 100 - 3.125 = 96.875. The in-out cubic
    // at 0.75 is 100 * (1 - 0.5 * 0.5 * 0.5 / 2) = 93.75.
    const struct {
        const char* name;
        float at, value;
    } cases[] = {
        {"linear", 0.25f, 25},           {"easeInQuad", 0.5f, 25},
        {"easeOutQuad", 0.5f, 75},       {"easeInOutQuad", 0.25f, 12.5f},
        {"easeInOutQuad", 0.5f, 50},     {"easeInCubic", 0.5f, 12.5f},
        {"easeOutCubic", 0.5f, 87.5f},   {"easeInOutCubic", 0.75f, 93.75f},
        {"easeInQuart", 0.5f, 6.25f},    {"easeOutQuart", 0.5f, 93.75f},
        {"easeInOutQuart", 0.5f, 50},    {"easeInQuint", 0.5f, 3.125f},
        {"easeOutQuint", 0.5f, 96.875f}, {"easeInOutQuint", 0.5f, 50},
        {"easeInOutElastic", 0.5f, 50},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(EasingFunctions::Get(c.name)(0, 100, c.at), c.value, 0.01)
            << c.name << " at " << c.at;
    // The elastic curves overshoot: past the end going out, below the start coming in.
    float highest = 0, lowest = 0;
    // Adding 0.01 in floats may not land exactly on 1, which does no harm, as the overshoot lies
    // inside the range.
    for (float t = 0; t <= 1; t += 0.01f) {
        highest = std::max(highest, EasingFunctions::easeOutElastic(0, 100, t));
        lowest = std::min(lowest, EasingFunctions::easeInElastic(0, 100, t));
    }
    EXPECT_GT(highest, 100);
    EXPECT_LT(lowest, 0);
}

TEST(EasingFunctions, TheInOutQuadraticIsTheChipsCurveBitForBit) {
    // Below the curve's first value of 0, so the strict comparison also holds at the first point.
    float last = -1;
    for (int i = 0; i <= 1000; ++i) {
        const float t = static_cast<float>(i) / 1000;
        // The halves meet at t = 0.5, where the second gives -1 + (4 - 1) * 0.5 = 0.5, the same as
        // 2 * 0.25.
        const float expected = t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
        const float eased = EasingFunctions::easeInOutQuad(0, 1, t);
        // Compared exactly, not within a tolerance: a formula that is equal on paper but rounds in
        // another order would fail.
        ASSERT_EQ(eased, expected) << "at " << t;
        EXPECT_GT(eased, last) << "rises all the way, at " << t;
        last = eased;
    }
}

// --- HSBColor

TEST(HSBColor, ConvertsTheTextbookColoursBothWays) {
    // Hue is a fraction of a full turn, so green is 1/3 and blue 2/3. For (0.5, 0.25, 0.25) the
    // brightness is the largest channel, 0.5, and the saturation is (0.5 - 0.25) / 0.5 = 0.5. Grey
    // and black have no hue of their own and report 0.
    const struct {
        Color rgb;
        HSBColor hsb;
    } cases[] = {
        {{1, 0, 0, 1}, {0, 1, 1, 1}},
        {{0, 1, 0, 1}, {1.0f / 3, 1, 1, 1}},
        {{0, 0, 1, 0.5f}, {2.0f / 3, 1, 1, 0.5f}},
        {{1, 1, 0, 1}, {1.0f / 6, 1, 1, 1}},
        {{1, 0, 1, 1}, {5.0f / 6, 1, 1, 1}},
        {{0.5f, 0.25f, 0.25f, 1}, {0, 0.5f, 0.5f, 1}},
        {{0.5f, 0.5f, 0.5f, 1}, {0, 0, 0.5f, 1}},
        {{0, 0, 0, 1}, {0, 0, 0, 1}},
    };
    for (const auto& c : cases) {
        const HSBColor hsb = HSBColor::FromColor(c.rgb);
        SCOPED_TRACE(hsb.ToString());
        EXPECT_NEAR(hsb.h, c.hsb.h, 1e-5);
        EXPECT_NEAR(hsb.s, c.hsb.s, 1e-5);
        EXPECT_NEAR(hsb.b, c.hsb.b, 1e-5);
        EXPECT_FLOAT_EQ(hsb.a, c.hsb.a);
        // Converts the expected colour from the table, not the one just computed, so an error in
        // one direction can't cancel an error in the other.
        const Color back = c.hsb.ToColor();
        EXPECT_NEAR(back.r, c.rgb.r, 1e-5);
        EXPECT_NEAR(back.g, c.rgb.g, 1e-5);
        EXPECT_NEAR(back.b, c.rgb.b, 1e-5);
        EXPECT_FLOAT_EQ(back.a, c.rgb.a);
    }
}

TEST(HSBColor, LerpGoesTheShortWayRoundAndKeepsTheHueOfAGreyEnd) {
    // From magenta-red (0.9) to orange-red (0.1): through red (0), not through green.
    const HSBColor mid = HSBColor::Lerp({0.9f, 1, 1}, {0.1f, 1, 1}, 0.5f);
    // Hues just above 0 and just below 1 are both red, so the distance is measured to whichever
    // end is nearer.
    EXPECT_NEAR(std::min(mid.h, 1 - mid.h), 0, 1e-5);
    const HSBColor quarter = HSBColor::Lerp({0.9f, 1, 1}, {0.1f, 1, 1}, 0.25f);
    // The short way from 0.9 to 0.1 is 0.2 forward across the end of the circle, and a quarter of
    // it gives 0.9 + 0.05 = 0.95.
    EXPECT_NEAR(quarter.h, 0.95f, 1e-5);
    // Fading to black keeps the hue and the saturation: only the brightness goes.
    const HSBColor fading = HSBColor::Lerp({0.6f, 0.8f, 1, 1}, {0, 0, 0, 0}, 0.5f);
    // Black is stored with hue and saturation 0; plain blending would give 0.3 and 0.4 here and
    // tint the fade on its way.
    EXPECT_NEAR(fading.h, 0.6f, 1e-5);
    EXPECT_NEAR(fading.s, 0.8f, 1e-5);
    EXPECT_NEAR(fading.b, 0.5f, 1e-5);
    EXPECT_NEAR(fading.a, 0.5f, 1e-5);
    // Built without an alpha, the colour is opaque, and the text shows three decimals for each
    // part.
    EXPECT_EQ(HSBColor(0.5f, 1, 0.25f).ToString(), "H:0.500 S:1.000 B:0.250 A:1.000");
}

}  // namespace
