/*
 * Builds the table of small scenes that the renderer tests draw, each with a few design points and
 * the colours expected there. A case's build function adds its nodes to the scene it is given; the
 * helpers before the table supply the parts that several cases share, namely a four-coloured
 * sprite, a plain square and a green fill seen through a clip. The design's y axis points up, so
 * the upper quadrants have the larger y. The picture starts out black, so a black probe usually
 * marks a place where nothing may be drawn.
 */
#include "RenderScenes.h"

#include "RenderTestSupport.h"

#include "engine/2d/ClippingNode.h"
#include "engine/2d/DrawNode.h"
#include "engine/2d/Label.h"
#include "engine/2d/ParticleSystem.h"
#include "engine/2d/Scale9Sprite.h"
#include "engine/2d/Sprite.h"
#include "engine/base/LayerColor.h"

using namespace engine;

namespace render_test {

namespace {

// quadrants.png is 4 x 4: red top-left, green top-right, blue bottom-left, white bottom-right.
// Ten times enlarged and centred on (200, 200), each quadrant is 20 x 20 design points.
RefPtr<Sprite> quadrants(const std::function<void(Sprite&)>& adjust = {}) {
    auto sprite = Sprite::create("quadrants.png");
    sprite->setPosition(200, 200);
    sprite->setScale(10);
    // Runs after position and scale are set, so it can replace them, as ZeroScaleDrawsNothing does
    // with setScale(0).
    if (adjust)
        adjust(*sprite);
    return sprite;
}

// The quadrant centres: top-left, top-right, bottom-left, bottom-right.
std::vector<Probe> quadrantProbes(Color4B topLeft, Color4B topRight, Color4B bottomLeft, Color4B bottomRight) {
    // Each point lies 10 from (200, 200) on both axes, the middle of a 20 x 20 quadrant and well
    // away from the edges where colours could mix.
    return {{{190, 210}, topLeft}, {{210, 210}, topRight}, {{190, 190}, bottomLeft}, {{210, 190}, bottomRight}};
}

// Serves the clip cases as a stencil in its default white. Their probes expect green or black, so
// the stencil's own colour must not reach the picture.
RefPtr<DrawNode> square(float x0, float y0, float x1, float y1, const Color4F& color = {1, 1, 1, 1}) {
    auto node = DrawNode::create();
    node->drawSolidRect({x0, y0}, {x1, y1}, color);
    return node;
}

// A clip over the whole picture, filled green wherever it lets drawing through.
RefPtr<ClippingNode> greenClip(const RefPtr<Node>& stencil, bool inverted = false) {
    // The layer fills the default 640 x 960 frame, so what limits the green is the clip alone. The
    // stencil may be null, which one case uses together with inverted.
    auto clip = ClippingNode::create(stencil);
    clip->setInverted(inverted);
    clip->addChild(LayerColor::create({0, 255, 0, 255}, 640, 960));
    return clip;
}

} // namespace

// The list is made on the first call and kept until the program ends, so references to its cases
// stay valid. The build functions are merely stored here; nodes are made when a test calls them,
// with its own scene and caches in place.
const std::vector<DrawCase>& drawCases() {
    static const std::vector<DrawCase> cases = {
        {"ColourLayer",
         [](Scene& s) {
             // Covers x from 100 to 300 and y from 100 to 200. The probes stand one point inside
             // two opposite corners and one point beyond the left and upper edges, so a shift by a
             // few points shows.
             auto layer = LayerColor::create({255, 0, 0, 255}, 200, 100);
             layer->setPosition(100, 100);
             s.addChild(layer);
         },
         {{{101, 101}, kRed}, {{299, 199}, kRed}, {{99, 150}, kBlack}, {{200, 201}, kBlack}}},
        {"SpriteStandsUpright", [](Scene& s) { s.addChild(quadrants()); }, quadrantProbes(kRed, kGreen, kBlue, kWhite)},
        {"SpriteRotatedClockwise", [](Scene& s) { s.addChild(quadrants([](Sprite& q) { q.setRotation(90); })); },
         quadrantProbes(kBlue, kRed, kWhite, kGreen)},
        {"SpriteFlippedX", [](Scene& s) { s.addChild(quadrants([](Sprite& q) { q.setFlippedX(true); })); },
         quadrantProbes(kGreen, kRed, kWhite, kBlue)},
        {"SpriteFlippedY", [](Scene& s) { s.addChild(quadrants([](Sprite& q) { q.setFlippedY(true); })); },
         quadrantProbes(kBlue, kWhite, kRed, kGreen)},
        {"RotatedAtlasRegionIsTurnedBack",
         [](Scene& s) {
             // The last argument marks the region as stored turned in its texture, so drawing
             // turns it a quarter counterclockwise: green moves from top right to top left, and
             // red from top left to bottom left.
             auto sprite =
                 Sprite::createWithTexture(TextureCache::getInstance().addImage("quadrants.png"), {0, 0, 4, 4}, true);
             sprite->setPosition(200, 200);
             sprite->setScale(10);
             s.addChild(sprite);
         },
         quadrantProbes(kGreen, kWhite, kRed, kBlue)},
        // The green quadrant alone: its edges must not pick up the red texels next to it.
        {"AtlasRegionKeepsToItsTexels",
         [](Scene& s) {
             // Region coordinates count from the top left of the texture, so {2, 0, 2, 2} is the
             // green quarter. Enlarged it spans 190 to 210, and the probe at x = 190 sits right on
             // the edge where filtering could reach into red.
             auto sprite = Sprite::create("quadrants.png", {2, 0, 2, 2});
             sprite->setPosition(200, 200);
             sprite->setScale(10);
             s.addChild(sprite);
         },
         {{{190, 200}, kGreen}, {{209, 209}, kGreen}, {{189, 200}, kBlack}}},
        {"ParentScaleAndAnchor",
         [](Scene& s) {
             // The layer hangs by its top right corner from the parent's origin at (300, 300).
             // Doubled by the parent, its 10 points become 20, so it covers 280 to 300 on both
             // axes; 279 and 301 must stay black.
             auto parent = Node::create();
             parent->setPosition(300, 300);
             parent->setScale(2);
             auto layer = LayerColor::create({0, 0, 255, 255}, 10, 10);
             layer->setAnchorPoint({1, 1});
             parent->addChild(layer);
             s.addChild(parent);
         },
         {{{281, 281}, kBlue}, {{299, 299}, kBlue}, {{301, 290}, kBlack}, {{279, 290}, kBlack}}},
        {"HalfOpacity",
         [](Scene& s) { s.addChild(quadrants([](Sprite& q) { q.setOpacity(128); })); },
         {{{210, 190}, {128, 128, 128, 255}}, {{190, 210}, {128, 0, 0, 255}}}},
        {"ColourTint",
         [](Scene& s) { s.addChild(quadrants([](Sprite& q) {
                            // A tint multiplies channel by channel: white keeps its red and turns
                            // red, while green has no red to keep and comes out black although it
                            // is drawn.
                            q.setColor({255, 0, 0});
                        })); },
         {{{210, 190}, kRed}, {{210, 210}, kBlack}}},
        // Turned 60 degrees about the vertical axis the card shows half its width.
        {"CardTurnSqueezes",
         [](Scene& s) { s.addChild(quadrants([](Sprite& q) {
                            // The cosine of 60 degrees is 0.5, so the half width of 20 shrinks to
                            // 10 and the card spans about 190 to 210. The probes at 188 and 212
                            // would still be coloured on an unturned card.
                            q.setRotation3D({0, 60, 0});
                        })); },
         {{{195, 210}, kRed}, {{205, 210}, kGreen}, {{188, 210}, kBlack}, {{212, 210}, kBlack}}},
        {"CardSeenEdgeOnDrawsNothing",
         [](Scene& s) { s.addChild(quadrants([](Sprite& q) {
                            // In floating point the cosine of 90 degrees comes out as a tiny
                            // number and not quite 0. The probes lie on the turning axis itself,
                            // where a leftover sliver would show.
                            q.setRotation3D({0, 90, 0});
                        })); },
         {{{200, 200}, kBlack}, {{200, 210}, kBlack}}},
        {"ZeroScaleDrawsNothing",
         [](Scene& s) { s.addChild(quadrants([](Sprite& q) { q.setScale(0); })); },
         {{{200, 200}, kBlack}}},
        {"ConcavePolygonLeavesItsNotchEmpty",
         [](Scene& s) {
             // An L with arms 50 points wide. The points (120, 250) and (250, 120) lie in one arm
             // each, and (250, 250) in the open corner between them.
             auto shape = DrawNode::create();
             shape->drawPolygon({{100, 100}, {300, 100}, {300, 150}, {150, 150}, {150, 300}, {100, 300}}, {1, 0, 0, 1},
                                0, {0, 0, 0, 0});
             s.addChild(shape);
         },
         {{{120, 250}, kRed}, {{250, 120}, kRed}, {{250, 250}, kBlack}, {{99, 120}, kBlack}}},
        {"ClipShowsOnlyInsideItsStencil",
         [](Scene& s) { s.addChild(greenClip(square(100, 100, 200, 200))); },
         {{{150, 150}, kGreen}, {{101, 199}, kGreen}, {{250, 250}, kBlack}, {{99, 150}, kBlack}}},
        {"InvertedClipShowsOnlyOutside",
         [](Scene& s) { s.addChild(greenClip(square(100, 100, 200, 200), true)); },
         {{{150, 150}, kBlack}, {{250, 250}, kGreen}, {{99, 150}, kGreen}}},
        {"InvertedClipWithoutStencilShowsAll",
         [](Scene& s) { s.addChild(greenClip(nullptr, true)); },
         {{{10, 10}, kGreen}, {{630, 950}, kGreen}}},
        // half_alpha.png: 8 x 4, the left half opaque; enlarged ten times at (100, 100).
        {"AlphaThresholdKeepsOnlyOpaqueStencilPixels",
         [](Scene& s) {
             // With its anchor at the bottom left, the stencil covers x from 100 to 180 and y from
             // 100 to 140; its opaque half ends at x = 140.
             auto stencil = Sprite::create("half_alpha.png");
             stencil->setAnchorPoint({0, 0});
             stencil->setPosition(100, 100);
             stencil->setScale(10);
             auto clip = greenClip(stencil);
             // The point (160, 120) falls in the half that is not opaque, whose alpha does not
             // pass 0.5, so the green is held back there.
             clip->setAlphaThreshold(0.5f);
             s.addChild(clip);
         },
         {{{120, 120}, kGreen}, {{160, 120}, kBlack}}},
        {"WithoutThresholdTheWholeStencilCounts",
         [](Scene& s) {
             auto stencil = Sprite::create("half_alpha.png");
             stencil->setAnchorPoint({0, 0});
             stencil->setPosition(100, 100);
             stencil->setScale(10);
             // No threshold is set, so the stencil's whole rectangle lets drawing through: (160,
             // 120) is green now, and the first black probe, (190, 120), lies beyond the right
             // edge at 180.
             s.addChild(greenClip(stencil));
         },
         {{{120, 120}, kGreen}, {{160, 120}, kGreen}, {{190, 120}, kBlack}}},
        {"NestedClipsShowTheirOverlap",
         [](Scene& s) {
             // The squares overlap from 150 to 200. Of the black probes (125, 125) is inside the
             // outer one alone and (225, 225) inside the inner one alone, so a renderer that obeys
             // just one stencil fails.
             auto outer = ClippingNode::create(square(100, 100, 200, 200));
             outer->addChild(greenClip(square(150, 150, 250, 250)));
             s.addChild(outer);
         },
         {{{175, 175}, kGreen}, {{125, 125}, kBlack}, {{225, 225}, kBlack}}},
        {"InvertedInsideAClipCutsAHole",
         [](Scene& s) {
             // The inner clip takes 150 to 200 out of the outer square. At (300, 300) the inverted
             // clip by itself would let the green through, so that probe shows whether the outer
             // clip still holds.
             auto outer = ClippingNode::create(square(100, 100, 200, 200));
             outer->addChild(greenClip(square(150, 150, 250, 250), true));
             s.addChild(outer);
         },
         {{{125, 125}, kGreen}, {{175, 175}, kBlack}, {{225, 225}, kBlack}, {{300, 300}, kBlack}}},
        {"ParticlesDrawAsSquares",
         [](Scene& s) {
             // A fixed seed gives the particles the same random values in each run.
             ParticleSystem::setRandomSeed(7);
             auto particles = ParticleSystem::create(10);
             particles->setEmissionRate(100);
             particles->setLife(10);
             // A side of 20 reaches 10 points from the centre. The corner probe (291, 309) is
             // about 12.7 away, so a round particle would miss it, while (312, 300) is past the
             // side.
             particles->setStartSize(20);
             particles->setStartColor({1, 0, 0, 1});
             // Equal to the start colour, so the expected red does not depend on a particle's age.
             particles->setEndColor({1, 0, 0, 1});
             particles->setPosition(300, 300);
             s.addChild(particles);
         },
         {{{300, 300}, kRed}, {{291, 309}, kRed}, {{312, 300}, kBlack}}},
        // frame.png: 6 x 6, a one-pixel red border around white, stretched at a fractional place,
        // with a label over it.
        {"NineSliceAndLabelAtAFractionalPlace",
         [](Scene& s) {
             // Centred on (320.3, 480.7), the frame spans x from 219.8 to 420.8 and y from 420.2
             // to 541.2. The white probes keep clear of the label in the middle, and the black
             // ones lie to the left of the frame and above it.
             auto frame = Scale9Sprite::create("frame.png");
             frame->setContentSize({201, 121});
             frame->setPosition(320.3f, 480.7f);
             s.addChild(frame);
             auto label = Label::createWithSystemFont("Lumora 1,250,000", "Arial", 24);
             label->setPosition(320.3f, 480.7f);
             label->setColor({0, 0, 255});
             s.addChild(label);
         },
         {{{240, 440}, kWhite}, {{400, 520}, kWhite}, {{215, 450}, kBlack}, {{320, 600}, kBlack}}},
        // Texts of both fonts: on whole pixels, between pixels, turned, tinted, several lines
        // aligned in a box that cuts them off, and Latin in the CJK font, whose shaping moves
        // pairs of glyphs together.
        {"TextsOfBothFonts",
         [](Scene& s) {
             // Places a label by its lower left corner and hands it back, so that the caller can
             // go on to turn or tint it. The probes of this case just mark spots that stay empty;
             // the glyphs count when two renderers' whole pictures are compared.
             const auto add = [&](const RefPtr<Label>& label, Vec2 at) {
                 label->setAnchorPoint({0, 0});
                 label->setPosition(at);
                 s.addChild(label);
                 return label;
             };
             add(Label::createWithSystemFont("Lumora 1,250,000", "Arial", 24), {20, 900});
             add(Label::createWithSystemFont("欢迎来到大厅，筹码 8,000", "黑体", 22), {20.4f, 840.6f});
             add(Label::createWithSystemFont("AVATAR To Wa 牌桌", "黑体", 22), {20, 780});
             add(Label::createWithSystemFont("Welcome back, player twelve of the lobby", "Arial", 20, {220, 50},
                                             TextHAlignment::CENTER, TextVAlignment::CENTER),
                 {330.25f, 700.5f});
             add(Label::createWithSystemFont("Turned", "Arial", 30), {200, 500})->setRotation(30);
             // Text colour, node colour and opacity are set on one label, so a renderer has to
             // combine all three.
             auto tinted = add(Label::createWithSystemFont("Tinted and faded", "Arial", 26), {20, 300});
             tinted->setTextColor({255, 200, 0, 255});
             tinted->setColor({200, 255, 255});
             tinted->setOpacity(160);
         },
         {{{600, 60}, kBlack}, {{10, 10}, kBlack}}},
        // A text whose glyphs are larger than any glyph page still shows.
        {"ATextLargerThanAGlyphPage",
         [](Scene& s) {
             // At this size the label is also taller than the 960 points of the picture, so its
             // edges cut it.
             auto label = Label::createWithSystemFont("8", "Arial", 1500);
             label->setAnchorPoint({0, 0});
             label->setPosition({0, -300});
             s.addChild(label);
         },
         {{{10, 10}, kBlack}}},
        // Pictures at their own size between whole pixels, faded, over a colour.
        {"FadedPicturesBetweenPixelsOverAColour",
         [](Scene& s) {
             // Fills the lower half of the frame, so the small pictures blend over blue in the
             // lower rows and over black in the upper ones.
             s.addChild(LayerColor::create({0, 0, 255, 255}, 640, 480));
             for (int i = 0; i < 40; ++i) {
                 auto sprite = Sprite::create("quadrants.png");
                 // Ten columns by four rows. The uneven steps change the fraction from one to the
                 // next: x goes 100.25, 140.75, 181.25 and y goes 300.6, 450.9, 601.2, 751.5.
                 sprite->setPosition(100.25f + static_cast<float>(i % 10) * 40.5f,
                                     300.6f + static_cast<float>(i / 10) * 150.3f);
                 // Falls from 255 to 255 - 39 * 5 = 60. With more than 52 pictures the value would
                 // go below 0 and wrap in the cast.
                 sprite->setOpacity(static_cast<uint8_t>(255 - i * 5));
                 s.addChild(sprite);
             }
             // An opacity of 51 is a fifth of 255. Over blue, red gives (51, 0, 204) and white
             // gives (51, 51, 255). The sprite reaches up to y = 220, below the first row of small
             // pictures, so there is just blue beneath it.
             auto big = quadrants([](Sprite& q) { q.setOpacity(51); });
             s.addChild(big);
         },
         {{{190, 210}, {51, 0, 204, 255}}, {{210, 190}, {51, 51, 255, 255}}, {{50, 100}, kBlue}, {{50, 700}, kBlack}}},
    };
    return cases;
}

} // namespace render_test
