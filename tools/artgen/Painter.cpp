/*
 * Turns one art entry into a finished 32-bit picture. paint first checks that the fonts can draw
 * the lettering, then makes a transparent surface, and draw hands it to the method for the entry's
 * kind. Flat shapes are written straight into the pixels, while faces, icons, buttons and
 * backgrounds go through a Canvas over the same surface. Text ends in drawLabel or
 * drawLabelAtSize, which share the font chooser and its cache of opened faces. Shapes are laid
 * down back to front, so the order of calls within a method is part of the picture.
 */
#include "Painter.h"

#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <utility>
#include <vector>

namespace artgen {

namespace {

// Below this a label cannot be read, so tiny pictures stay plain.
constexpr int kSmallestText = 7;
constexpr float kPi = 3.14159265f;

Uint32 mapped(const SDL_Surface* target, Colour c) { return SDL_MapRGBA(target->format, c.r, c.g, c.b, c.a); }

// Overwrites the pixel without blending. The surface must have 32 bits a pixel, and x and y must
// lie inside it, as nothing is checked here. The pitch counts bytes, hence the step through Uint8
// before the cast.
void putPixel(SDL_Surface* target, int x, int y, Uint32 pixel) {
    auto* row = static_cast<Uint8*>(target->pixels) + y * target->pitch;
    reinterpret_cast<Uint32*>(row)[x] = pixel;
}

Colour mixed(Colour c, Colour with, float amount) { return Canvas::mixed(c, with, amount); }

Colour opaque(Colour c) { return Canvas::withAlpha(c, 255); }

constexpr Colour kWhite{255, 255, 255, 255};
constexpr Colour kBlack{0, 0, 0, 255};
constexpr Colour kGrey{150, 150, 150, 255};
constexpr Colour kGold{255, 202, 40, 255};

// Weighs green most and blue least, as the eye does; the weights add up to 1000, so the result
// stays within 0 to 255. Gold (255, 202, 40) gives 199 and gets dark ink, while blue (33, 150,
// 243) gives 125 and gets white. Alpha plays no part.
Colour readableOn(Colour background) {
    const int luminance = (299 * background.r + 587 * background.g + 114 * background.b) / 1000;
    return luminance > 140 ? Colour{20, 20, 20, 255} : kWhite;
}

void fill(SDL_Surface* target, const SDL_Rect& area, Colour colour) {
    SDL_FillRect(target, &area, mapped(target, colour));
}

void frame(SDL_Surface* target, const SDL_Rect& area, int thickness, Colour colour) {
    // At most half of each side, so that opposite bars never cross. An area less than two pixels
    // wide or high gets no frame at all.
    const int t = std::min({thickness, area.w / 2, area.h / 2});
    fill(target, {area.x, area.y, area.w, t}, colour);
    fill(target, {area.x, area.y + area.h - t, area.w, t}, colour);
    fill(target, {area.x, area.y, t, area.h}, colour);
    fill(target, {area.x + area.w - t, area.y, t, area.h}, colour);
}

// Distance of a pixel centre outside a rectangle with rounded corners; <= 0 inside.
float outsideRounded(int x, int y, int width, int height, float radius) {
    const float px = x + 0.5f, py = y + 0.5f;
    // Clamping gives the nearest point of the rectangle that the corner centres span, so only
    // pixels near a corner measure diagonally. With 100 x 100 and radius 10, pixel (0, 0) is 13.4
    // from (10, 10) and comes out at 3.4, outside; pixel (50, 0) comes out at -0.5, inside. The
    // result never falls below -radius, so a border wider than the radius would cover the whole
    // card. Both sides must be at least twice the radius for the clamp to be valid.
    const float cx = std::clamp(px, radius, width - radius);
    const float cy = std::clamp(py, radius, height - radius);
    return std::hypot(px - cx, py - cy) - radius;
}

void roundedCard(SDL_Surface* target, Colour inside, Colour border, int borderWidth) {
    const float radius = std::min(target->w, target->h) / 10.0f;
    for (int y = 0; y < target->h; ++y) {
        for (int x = 0; x < target->w; ++x) {
            const float d = outsideRounded(x, y, target->w, target->h, radius);
            // Skipped pixels keep what the surface held, which is how the corners stay
            // transparent.
            if (d > 0)
                continue;
            putPixel(target, x, y, mapped(target, d > -borderWidth ? border : inside));
        }
    }
}

const char* suitSymbol(const std::string& name) {
    if (name == "diamond")
        return "\u2666";
    if (name == "club")
        return "\u2663";
    if (name == "heart")
        return "\u2665";
    // Any other name ends here too, so an unknown suit is drawn as a spade.
    return "\u2660";
}

SDL_Rect inset(SDL_Rect area, int by) {
    // An area too small for the margin ends with a side of zero, not a negative one.
    return {area.x + by, area.y + by, std::max(0, area.w - 2 * by), std::max(0, area.h - 2 * by)};
}

// The same path always gives the same face, and neighbouring paths different ones.
std::uint32_t hashOf(const std::string& text) {
    std::uint32_t hash = 2166136261u;
    // This is the 32-bit FNV-1a hash; the multiplication is meant to wrap round, which unsigned
    // arithmetic guarantees. Bytes go in as unsigned, so UTF-8 paths hash alike whether or not
    // char is signed. Changing anything here changes the faces and the scattered suits of existing
    // pictures.
    for (const char c : text)
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return hash;
}

// Splits at '|', keeping empty parts between two bars: "7||50" gives "7", "" and "50". An empty
// label gives no lines, and a bar at the very end adds none.
std::vector<std::string> linesOf(const std::string& label) {
    std::vector<std::string> lines;
    std::istringstream in(label);
    for (std::string line; std::getline(in, line, '|');)
        lines.push_back(line);
    return lines;
}

// Tells which kinds put their labels into the picture as text. For suits, faces and icons the
// label is a name that selects a drawing, so its own letters need no glyphs.
bool drawsLabels(ArtKind kind) {
    switch (kind) {
    case ArtKind::Box:
    case ArtKind::Text:
    case ArtKind::Chip:
    case ArtKind::Glyphs:
    case ArtKind::Cells:
    case ArtKind::Wordmark:
    case ArtKind::Backdrop:
    case ArtKind::Button:
    case ArtKind::Title: return true;
    default: return false;
    }
}

} // namespace

Painter::Painter(std::string latinFontPath, std::string cjkFontPath)
    : _fonts(std::move(latinFontPath), std::move(cjkFontPath)) {}

Painter::~Painter() = default;

// Each line is checked by itself, so one label may mix a Chinese line with a Latin one, though no
// single line may need both fonts. The family found is dropped, because the drawing methods look
// it up again; what matters here is the message, which they discard.
bool Painter::lettered(const ArtEntry& entry, std::string& error) {
    if (!drawsLabels(entry.kind))
        return true;
    for (const std::string& label : entry.labels) {
        for (const std::string& line : linesOf(label)) {
            FontChooser::Family family;
            if (!_fonts.familyFor(line, family, error))
                return false;
        }
    }
    return true;
}

// The caller owns the surface returned. Null comes with a reason in `error`: lettering the fonts
// cannot draw, or SDL's message when the surface cannot be made. Checking the lettering first
// means there is no surface to free on that path.
SDL_Surface* Painter::paint(const ArtEntry& entry, std::string& error) {
    if (!lettered(entry, error))
        return nullptr;
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, entry.width, entry.height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!target) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_FillRect(target, nullptr, SDL_MapRGBA(target->format, 0, 0, 0, 0));
    draw(target, entry);
    return target;
}

// Text, suit, chip, icon, word mark and title read the first label without looking, so their
// entries must have one. Box, face, backdrop and button accept an entry without labels. There is
// no default case, so a new kind needs a line here or its picture stays transparent.
void Painter::draw(SDL_Surface* target, const ArtEntry& entry) {
    const SDL_Rect whole{0, 0, entry.width, entry.height};
    switch (entry.kind) {
    case ArtKind::Box: drawBox(target, entry); break;
    case ArtKind::Panel: drawPanel(target, entry); break;
    case ArtKind::Text: drawLabel(target, inset(whole, 1), entry.labels[0], entry.colour); break;
    case ArtKind::Suit: drawLabel(target, inset(whole, 1), suitSymbol(entry.labels[0]), entry.colour); break;
    case ArtKind::Card: drawCard(target, entry); break;
    case ArtKind::Back: drawBack(target, entry); break;
    case ArtKind::Chip: drawChip(target, entry); break;
    case ArtKind::Glyphs: drawCells(target, entry, false); break;
    case ArtKind::Cells: drawCells(target, entry, true); break;
    case ArtKind::Face: drawFace(target, entry); break;
    case ArtKind::Spinner: drawSpinner(target, entry); break;
    case ArtKind::Icon: drawIcon(target, entry); break;
    case ArtKind::Wordmark: drawWordmark(target, entry); break;
    case ArtKind::Backdrop: drawBackdrop(target, entry); break;
    case ArtKind::Button: drawButton(target, entry); break;
    case ArtKind::Title: drawTitle(target, entry); break;
    case ArtKind::Glow: drawGlow(target, entry); break;
    }
}

void Painter::drawPanel(SDL_Surface* target, const ArtEntry& entry) {
    const SDL_Rect whole{0, 0, target->w, target->h};
    fill(target, whole, entry.colour);
    // One fortieth of the shorter side, so 200 x 80 gets a frame of 2 pixels, and small pictures
    // still get 1.
    frame(target, whole, std::max(1, std::min(target->w, target->h) / 40), mixed(entry.colour, kWhite, 0.45f));
}

// A panel with its label, when it has one; never its file name or size.
void Painter::drawBox(SDL_Surface* target, const ArtEntry& entry) {
    drawPanel(target, entry);
    if (entry.labels.empty())
        return;
    const SDL_Rect text = inset({0, 0, target->w, target->h}, std::max(2, target->w / 16));
    // The label takes the middle half of the inset height. For 160 x 80 the inset is 10, which
    // leaves 140 x 60 for text, and the label lies at y = 25 with a height of 30.
    drawLabel(target, {text.x, text.y + text.h / 4, text.w, text.h / 2}, entry.labels[0], readableOn(entry.colour));
}

void Painter::drawCard(SDL_Surface* target, const ArtEntry& entry) { roundedCard(target, entry.colour, kGrey, 2); }

void Painter::drawBack(SDL_Surface* target, const ArtEntry& entry) {
    roundedCard(target, entry.colour, kWhite, std::max(3, target->w / 20));
    const Colour stripe = mixed(opaque(entry.colour), kWhite, 0.25f);
    // Twice the share of the width that the border takes, so the stripes start clear of the white
    // edge and the rounded corners.
    const int margin = std::max(6, target->w / 10);
    for (int y = margin; y < target->h - margin; ++y) {
        for (int x = margin; x < target->w - margin; ++x) {
            // Two sets of diagonals, each 3 pixels wide in every 10, cross into a lattice. In C++
            // a negative number keeps its sign under %, so without the 1000 every pixel with y
            // well above x would pass the test: at x = 6, y = 40, -34 % 10 is -4, while 966 % 10
            // is 6. Being a multiple of 10, it does not shift the pattern, and it suffices while y
            // - x stays within 1000.
            if ((x + y) % 10 < 3 || (x - y + 1000) % 10 < 3)
                putPixel(target, x, y, mapped(target, stripe));
        }
    }
}

void Painter::drawChip(SDL_Surface* target, const ArtEntry& entry) {
    const float centreX = target->w / 2.0f, centreY = target->h / 2.0f;
    const float radius = std::min(target->w, target->h) / 2.0f - 0.5f;
    const Colour edge = mixed(entry.colour, kBlack, 0.35f);
    const Colour inner = mixed(entry.colour, kWhite, 0.3f);
    for (int y = 0; y < target->h; ++y) {
        for (int x = 0; x < target->w; ++x) {
            const float dx = x + 0.5f - centreX, dy = y + 0.5f - centreY;
            // Scaled so that 1 is the rim, which lets the bands below hold for any chip size.
            const float r = std::hypot(dx, dy) / radius;
            if (r > 1.0f)
                continue;
            // Eight white spots on the rim, as on a casino chip.
            const float turn = (std::atan2(dy, dx) + kPi) / (2 * kPi) * 8;
            // turn runs from 0 to 8 round the chip and its fraction is the place within one
            // eighth. A spot fills the first 0.45 of each, about 20 of every 45 degrees.
            const bool spot = r > 0.74f && r < 0.94f && turn - std::floor(turn) < 0.45f;
            // From the outside in: dark edge, ring with the spots, a plain band in the entry's
            // colour, then the lighter middle below 0.6.
            Colour c = r > 0.94f ? edge : spot ? kWhite : r < 0.6f ? inner : entry.colour;
            putPixel(target, x, y, mapped(target, c));
        }
    }
    // A square of 0.85 radius has its corners 0.425 * 1.414 = 0.6 radius from the centre, just
    // where the lighter middle ends. The label thus stays on that colour, and the ink is chosen
    // against it.
    const int side = static_cast<int>(radius * 0.85f);
    const SDL_Rect label{static_cast<int>(centreX) - side / 2, static_cast<int>(centreY) - side / 2, side, side};
    drawLabel(target, label, entry.labels[0], readableOn(inner));
}

void Painter::drawCells(SDL_Surface* target, const ArtEntry& entry, bool framed) {
    for (std::size_t i = 0; i < entry.labels.size(); ++i) {
        const int column = static_cast<int>(i) % entry.columns;
        const int row = static_cast<int>(i) / entry.columns;
        const SDL_Rect cell{column * entry.cellWidth, row * entry.cellHeight, entry.cellWidth, entry.cellHeight};
        if (framed) {
            fill(target, cell, entry.colour);
            // Drawn over the fill with full alpha, so a translucent cell still has a solid border.
            frame(target, cell, 2, opaque(entry.colour));
        }
        const Colour ink = framed ? readableOn(entry.colour) : entry.colour;
        drawLabel(target, inset(cell, std::max(1, entry.cellHeight / 10)), entry.labels[i], ink);
    }
}

// ---- faces ----

// A head and shoulders on the entry's colour; skin, hair, clothes and hair style vary with
// the path, and the label ("male" or "female") picks the styles.
void Painter::drawFace(SDL_Surface* target, const ArtEntry& entry) {
    static constexpr Colour kSkins[] = {
        {255, 219, 182, 255}, {241, 194, 150, 255}, {198, 140, 96, 255}, {141, 85, 52, 255}, {255, 205, 170, 255}};
    static constexpr Colour kHair[] = {{40, 28, 20, 255}, {96, 60, 30, 255},  {196, 150, 70, 255},
                                       {20, 20, 24, 255}, {150, 50, 30, 255}, {120, 120, 125, 255}};
    static constexpr Colour kClothes[] = {{33, 150, 243, 255}, {233, 30, 99, 255},  {76, 175, 80, 255},
                                          {255, 152, 0, 255},  {156, 39, 176, 255}, {0, 150, 136, 255}};
    Canvas canvas(target);
    const std::uint32_t seed = hashOf(entry.path);
    const bool female = !entry.labels.empty() && entry.labels[0] == "female";
    const bool known = !entry.labels.empty();
    // The seed is read like a number with mixed digits: each divisor is the product of the table
    // lengths before it (5, 5 * 6 = 30, 30 * 6 = 180), so one choice does not fix the next. Seed
    // 1234 gives skin 4, hair 0, clothes 5 and style 0. A table that changes length needs its own
    // remainder and all later divisors changed with it, or the index may run past its end.
    const Colour skin = known ? kSkins[seed % 5] : Colour{200, 200, 205, 255};
    const Colour hair = known ? kHair[(seed / 5) % 6] : Colour{150, 150, 158, 255};
    const Colour clothes = known ? kClothes[(seed / 30) % 6] : Colour{120, 120, 128, 255};
    const int style = static_cast<int>((seed / 180) % 3);
    const float w = static_cast<float>(canvas.width()), h = static_cast<float>(canvas.height());

    canvas.verticalGradient(mixed(entry.colour, kWhite, 0.25f), mixed(entry.colour, kBlack, 0.3f));
    // Everything on the head is placed from its centre (cx, cy) in units of its half width rx and
    // half height ry, so the features keep together when these change.
    const float cx = w / 2, cy = h * 0.44f, rx = w * 0.2f, ry = h * 0.24f;
    if (female) // long hair falls behind the shoulders
        canvas.roundedRect(cx - rx * 1.35f, cy - ry * 1.1f, rx * 2.7f, ry * (style == 2 ? 1.6f : 2.3f), rx, hair);
    // The centre lies just below the picture, so only the upper part of the ellipse shows, as
    // shoulders. The neck goes on after it and before the head, which hides the neck's upper end.
    canvas.ellipse(cx, h * 1.02f, w * 0.4f, h * 0.27f, clothes);
    canvas.roundedRect(cx - rx * 0.4f, cy + ry * 0.6f, rx * 0.8f, ry * 0.7f, rx * 0.2f, mixed(skin, kBlack, 0.1f));
    canvas.ellipse(cx - rx, cy + ry * 0.05f, rx * 0.18f, ry * 0.2f, skin); // ears
    canvas.ellipse(cx + rx, cy + ry * 0.05f, rx * 0.18f, ry * 0.2f, skin);
    canvas.ellipse(cx, cy, rx, ry, skin);

    // Hair on top: a cap for all, with a fringe, a quiff or a parting by style.
    canvas.ellipse(cx, cy - ry * 0.55f, rx * 1.05f, ry * 0.55f, hair);
    if (style == 0)
        canvas.ellipse(cx - rx * 0.3f, cy - ry * 0.42f, rx * 0.75f, ry * 0.3f, hair);
    if (style == 1)
        canvas.ellipse(cx + rx * 0.25f, cy - ry * 0.95f, rx * 0.7f, ry * 0.35f, hair);
    if (female) {
        canvas.ellipse(cx - rx * 0.95f, cy + ry * 0.1f, rx * 0.25f, ry * 0.65f, hair);
        canvas.ellipse(cx + rx * 0.95f, cy + ry * 0.1f, rx * 0.25f, ry * 0.65f, hair);
    }
    // Must come before the mouth: the beard starts at 0.42 ry below the centre and the lips reach
    // down to 0.58 ry, so painted later it would cover them.
    if (!female && style == 2 && known) // a beard
        canvas.ellipse(cx, cy + ry * 0.72f, rx * 0.6f, ry * 0.3f, hair);

    if (!known) // the unknown player: a plain silhouette
        return;
    // The hair cap reaches down to the middle of the head, so the eyes and brows have to follow it
    // or they would be painted over. The brows are darker than the hair to show against it.
    const Colour eye{40, 40, 48, 255};
    canvas.disc(cx - rx * 0.4f, cy + ry * 0.02f, w * 0.022f, eye);
    canvas.disc(cx + rx * 0.4f, cy + ry * 0.02f, w * 0.022f, eye);
    canvas.line(cx - rx * 0.6f, cy - ry * 0.22f, cx - rx * 0.2f, cy - ry * 0.25f, w * 0.015f,
                mixed(hair, kBlack, 0.2f));
    canvas.line(cx + rx * 0.2f, cy - ry * 0.25f, cx + rx * 0.6f, cy - ry * 0.22f, w * 0.015f,
                mixed(hair, kBlack, 0.2f));
    const Colour lips = female ? Colour{214, 60, 90, 255} : mixed(skin, Colour{150, 40, 40, 255}, 0.6f);
    // The lips span 0.38 to 0.58 ry below the centre, and the skin ellipse that follows spans 0.36
    // to 0.50. What is left is a crescent with its ends turned up.
    canvas.ellipse(cx, cy + ry * 0.48f, rx * 0.32f, ry * 0.1f, lips);
    canvas.ellipse(cx, cy + ry * 0.43f, rx * 0.34f, ry * 0.07f, skin); // makes the mouth a smile
    if (female) {
        canvas.disc(cx - rx * 0.62f, cy + ry * 0.3f, w * 0.028f, Canvas::withAlpha({255, 120, 140, 255}, 90));
        canvas.disc(cx + rx * 0.62f, cy + ry * 0.3f, w * 0.028f, Canvas::withAlpha({255, 120, 140, 255}, 90));
    }
}

// ---- busy indicator ----

// Twelve dots round a circle, fading behind the brightest; the indicator turns the picture.
void Painter::drawSpinner(SDL_Surface* target, const ArtEntry& entry) {
    Canvas canvas(target);
    const float cx = canvas.width() / 2.0f, cy = canvas.height() / 2.0f;
    const float size = std::min(canvas.width(), canvas.height()) / 2.0f;
    for (int i = 0; i < 12; ++i) {
        const float angle = i * 2 * kPi / 12;
        // Multiplying before dividing keeps the steps in whole numbers: dot 0 gets 40, dot 5 gets
        // 40 + 1075 / 11 = 137 and dot 11 gets 255. This replaces the alpha of the entry's own
        // colour.
        const auto alpha = static_cast<std::uint8_t>(40 + 215 * i / 11);
        // The dots grow from 0.09 to 0.14 of the half side. The largest reaches 0.7 + 0.14 = 0.84
        // of the way out, so none is cut off when the picture turns.
        canvas.disc(cx + std::cos(angle) * size * 0.7f, cy + std::sin(angle) * size * 0.7f,
                    size * (0.09f + 0.05f * i / 11), Canvas::withAlpha(entry.colour, alpha));
    }
}

// ---- icons ----

void Painter::drawIcon(SDL_Surface* target, const ArtEntry& entry) {
    Canvas canvas(target);
    // The first label selects the drawing, and its spelling must match exactly; a name not listed
    // below leaves the picture transparent.
    const std::string& name = entry.labels[0];
    const float w = static_cast<float>(canvas.width()), h = static_cast<float>(canvas.height());
    const float side = std::min(w, h);
    if (name == "mail") {
        drawMail(canvas, entry.colour);
    } else if (name == "plus") {
        canvas.ring(w / 2, h / 2, side * 0.42f, side * 0.06f, entry.colour);
        canvas.line(w / 2, h * 0.3f, w / 2, h * 0.7f, side * 0.1f, entry.colour);
        canvas.line(w * 0.3f, h / 2, w * 0.7f, h / 2, side * 0.1f, entry.colour);
    } else if (name == "close") {
        canvas.disc(w / 2, h / 2, side * 0.46f, mixed(entry.colour, kBlack, 0.35f));
        canvas.disc(w / 2, h / 2 - side * 0.02f, side * 0.43f, entry.colour);
    } else if (name == "gold") {
        drawCoin(canvas, entry.colour, "star");
    } else if (name == "vip") {
        drawCrown(canvas, entry.colour);
    } else if (name == "level") {
        // The darker star is larger and sits a little lower, so it shows round the bright one as a
        // rim and shadow.
        canvas.star(w / 2, h * 0.53f, side * 0.5f, mixed(entry.colour, kBlack, 0.3f));
        canvas.star(w / 2, h * 0.5f, side * 0.44f, entry.colour);
    } else if (name == "like") {
        drawHeart(canvas, w / 2, h / 2, side * 0.85f, entry.colour);
    } else if (name == "gift") {
        drawGift(canvas, entry.colour);
    }
}

void Painter::drawMail(Canvas& canvas, Colour colour) {
    const float w = static_cast<float>(canvas.width()), h = static_cast<float>(canvas.height());
    canvas.roundedRect(w * 0.04f, h * 0.04f, w * 0.92f, h * 0.92f, w * 0.18f, colour);
    const float x = w * 0.2f, y = h * 0.3f, ew = w * 0.6f, eh = h * 0.42f;
    canvas.roundedRect(x, y, ew, eh, w * 0.04f, {250, 250, 245, 255});
    const Colour fold = mixed(colour, kBlack, 0.1f);
    const float t = std::max(1.5f, w * 0.035f);
    // The two folds start one stroke width inside the envelope, so that their ends do not stick
    // out past its corners, and meet just below its middle.
    canvas.line(x + t, y + t, x + ew / 2, y + eh * 0.55f, t, fold);
    canvas.line(x + ew - t, y + t, x + ew / 2, y + eh * 0.55f, t, fold);
}

void Painter::drawCoin(Canvas& canvas, Colour colour, const std::string& mark) {
    const float w = static_cast<float>(canvas.width()), h = static_cast<float>(canvas.height());
    // Leaves room for the shadow, which is shifted down by 0.06 r: 0.47 * 1.06 = 0.498 of the
    // shorter side, just inside the edge.
    const float r = std::min(w, h) * 0.47f;
    canvas.disc(w / 2, h / 2 + r * 0.06f, r, mixed(colour, kBlack, 0.45f));
    canvas.disc(w / 2, h / 2, r, mixed(colour, kBlack, 0.15f));
    canvas.disc(w / 2, h / 2, r * 0.78f, colour);
    canvas.ring(w / 2, h / 2, r * 0.78f, std::max(1.0f, r * 0.06f), mixed(colour, kWhite, 0.5f));
    if (mark == "star")
        canvas.star(w / 2, h / 2, r * 0.5f, mixed(colour, kWhite, 0.6f));
    canvas.disc(w / 2 - r * 0.35f, h / 2 - r * 0.4f, r * 0.12f, Canvas::withAlpha(kWhite, 150));
}

void Painter::drawCrown(Canvas& canvas, Colour colour) {
    const float w = static_cast<float>(canvas.width()), h = static_cast<float>(canvas.height());
    canvas.roundedRect(0, 0, w, h, h * 0.3f, colour);
    // The height limits the crown as well as the width, so it does not get squat on a wide badge.
    // At 100 x 40 it is min(50, 44) = 44 wide and starts at 28.
    const float cw = std::min(w * 0.5f, h * 1.1f), left = (w - cw) / 2, top = h * 0.18f, bottom = h * 0.8f;
    const std::vector<Canvas::Point> crown = {{left, bottom},
                                              {left, top + (bottom - top) * 0.2f},
                                              {left + cw / 2, top + (bottom - top) * 0.45f},
                                              {left + cw, top + (bottom - top) * 0.2f},
                                              {left + cw, bottom}};
    canvas.polygon(crown, kGold);
    canvas.triangle(left + cw / 2, top + (bottom - top) * 0.3f, cw * 0.16f, (bottom - top) * 0.32f, true, kGold);
    // A ball for each point: the middle one sits at the top, the outer two 0.18 of the crown's
    // height lower, close to the upper corners of the outline.
    for (const float x : {left, left + cw / 2, left + cw})
        canvas.disc(x, top + (x == left + cw / 2 ? 0.0f : (bottom - top) * 0.18f), h * 0.08f, kGold);
    canvas.roundedRect(left, bottom - h * 0.12f, cw, h * 0.12f, h * 0.03f, mixed(kGold, kBlack, 0.2f));
}

void Painter::drawHeart(Canvas& canvas, float cx, float cy, float size, Colour colour) {
    const float r = size * 0.27f;
    canvas.disc(cx - r * 0.95f, cy - r * 0.5f, r, colour);
    canvas.disc(cx + r * 0.95f, cy - r * 0.5f, r, colour);
    // The upper corners, 1.85 r from the middle, lie just inside the discs, which reach about 1.90
    // r at that height, so the sides run on from the curves without a step.
    canvas.polygon({{cx - r * 1.85f, cy - r * 0.2f}, {cx + r * 1.85f, cy - r * 0.2f}, {cx, cy + size * 0.45f}}, colour);
    canvas.disc(cx - r * 1.1f, cy - r * 0.8f, r * 0.3f, Canvas::withAlpha(kWhite, 120));
}

void Painter::drawGift(Canvas& canvas, Colour colour) {
    const float w = static_cast<float>(canvas.width()), h = static_cast<float>(canvas.height());
    const Colour ribbon = kGold;
    canvas.roundedRect(w * 0.14f, h * 0.42f, w * 0.72f, h * 0.5f, w * 0.05f, colour);
    canvas.roundedRect(w * 0.08f, h * 0.3f, w * 0.84f, h * 0.16f, w * 0.04f, mixed(colour, kWhite, 0.2f));
    // Painted after box and lid so that it crosses both: it starts at the lid's top and ends at
    // the box's bottom, 0.3 + 0.62 = 0.42 + 0.5 = 0.92 of the height.
    canvas.roundedRect(w * 0.44f, h * 0.3f, w * 0.12f, h * 0.62f, 0, ribbon);
    canvas.ellipse(w * 0.36f, h * 0.22f, w * 0.14f, h * 0.09f, ribbon);
    canvas.ellipse(w * 0.64f, h * 0.22f, w * 0.14f, h * 0.09f, ribbon);
}

// ---- word mark, backgrounds, room buttons ----

// The label in a ringed, shadowed face, with a star above and a rule below.
void Painter::drawWordmark(SDL_Surface* target, const ArtEntry& entry) {
    Canvas canvas(target);
    const float w = static_cast<float>(canvas.width()), h = static_cast<float>(canvas.height());
    // Only a picture higher than 0.6 of its width has room for the star. A wider one gives that
    // space to the text, which then starts at 0.12 of the height, not 0.36.
    const bool tall = h > w * 0.6f;
    const SDL_Rect text = tall ? SDL_Rect{int(w * 0.04f), int(h * 0.36f), int(w * 0.92f), int(h * 0.34f)}
                               : SDL_Rect{int(w * 0.04f), int(h * 0.12f), int(w * 0.92f), int(h * 0.66f)};
    if (tall) {
        canvas.glow(w / 2, h * 0.22f, h * 0.22f, Canvas::withAlpha(entry.colour, 150));
        canvas.star(w / 2, h * 0.2f, h * 0.14f, entry.colour);
    }
    const int outline = std::max(1, text.h / 14);
    // The shadow is the whole label, outline included, moved down by one outline width in
    // translucent black. It must come before the real label, which covers all but its lower edge.
    drawLabel(target, {text.x, text.y + outline, text.w, text.h}, entry.labels[0], Canvas::withAlpha(kBlack, 90),
              outline, Canvas::withAlpha(kBlack, 90));
    drawLabel(target, text, entry.labels[0], entry.colour, outline, mixed(entry.colour, kBlack, 0.65f));
    const float rule = text.y + text.h + h * 0.06f;
    canvas.line(w * 0.18f, rule, w * 0.82f, rule, std::max(2.0f, h * 0.02f), Canvas::withAlpha(entry.colour, 200));
    canvas.disc(w / 2, rule, std::max(2.5f, h * 0.03f), entry.colour);
}

// A lit centre on a deep gradient with faint rays and a darker rim; the label, when there is
// one, as the word mark across the upper third.
void Painter::drawBackdrop(SDL_Surface* target, const ArtEntry& entry) {
    Canvas canvas(target);
    const float w = static_cast<float>(canvas.width()), h = static_cast<float>(canvas.height());
    canvas.verticalGradient(mixed(entry.colour, kWhite, 0.12f), mixed(entry.colour, kBlack, 0.55f));
    const float cx = w / 2, cy = h * 0.36f;
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            // Divides the circle into 24 slices of 15 degrees; the first half of each is lit. The
            // white has an alpha of 14 at the centre, 7 at half the picture's height away and 0
            // from a full height on.
            const float turn = (std::atan2(dy, dx) + kPi) / (2 * kPi) * 24;
            const float far = std::min(1.0f, std::hypot(dx, dy) / h);
            if (turn - std::floor(turn) < 0.5f)
                canvas.tint(x, y, Canvas::withAlpha(kWhite, static_cast<std::uint8_t>(14 * (1 - far))));
        }
    }
    canvas.glow(cx, cy, w * 0.7f, Canvas::withAlpha(mixed(entry.colour, kWhite, 0.5f), 110));
    // Playing-card suits scattered low on the picture, as a casino floor's carpet.
    static constexpr const char* kSuits[] = {"\u2660", "\u2665", "\u2663", "\u2666"};
    const std::uint32_t seed = hashOf(entry.path);
    for (int i = 0; i < 10; ++i) {
        // Hashing the seed plus the index gives each suit its own number, yet the same path always
        // scatters them alike. Separate parts of it set size and place: 123456 gives 0.05 h for
        // the size, 0.456 of the free width for x, and 0.62 h + 0.123 * 0.33 h for y.
        const std::uint32_t at = hashOf(std::to_string(seed + i));
        const int size = static_cast<int>(h * (0.04f + (at % 5) * 0.01f));
        const int x = static_cast<int>(at % 1000 / 1000.0f * (w - size));
        const int y = static_cast<int>(h * 0.62f + (at / 1000 % 1000) / 1000.0f * (h * 0.33f));
        drawLabel(target, {x, y, size, size}, kSuits[i % 4], Canvas::withAlpha(kWhite, 28));
    }
    if (!entry.labels.empty()) {
        // drawWordmark takes its colour from the entry and its layout from the whole surface it is
        // given. Hence the copy in gold, and the separate layer of 0.8 of the width and 0.3 of the
        // height; drawn straight on the target, the mark would spread over the whole picture.
        ArtEntry mark = entry;
        mark.colour = kGold;
        const int markHeight = static_cast<int>(h * 0.3f);
        SDL_Surface* layer =
            SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(w * 0.8f), markHeight, 32, SDL_PIXELFORMAT_RGBA32);
        if (!layer)
            return;
        SDL_FillRect(layer, nullptr, SDL_MapRGBA(layer->format, 0, 0, 0, 0));
        drawWordmark(layer, mark);
        // Blending lets the backdrop show through the layer's transparent pixels; a plain copy
        // would replace it with an empty rectangle.
        SDL_SetSurfaceBlendMode(layer, SDL_BLENDMODE_BLEND);
        SDL_Rect at{static_cast<int>(w * 0.1f), static_cast<int>(h * 0.2f), layer->w, layer->h};
        SDL_BlitSurface(layer, nullptr, target, &at);
        SDL_FreeSurface(layer);
    }
}

// A glossy rounded button: the first line of the label (the game's emblem) large on the
// left, the second (the level) in a gold badge, the third (the stake) beside a chip.
void Painter::drawButton(SDL_Surface* target, const ArtEntry& entry) {
    Canvas canvas(target);
    const float w = static_cast<float>(canvas.width()), h = static_cast<float>(canvas.height());
    const float radius = std::min(w, h) * 0.16f;
    canvas.roundedRect(0, 0, w, h, radius, mixed(entry.colour, kBlack, 0.45f));
    // Inset by 2 pixels at the top and sides but 4 at the bottom, so the dark shape beneath shows
    // as a thicker lower edge.
    canvas.roundedRect(2, 2, w - 4, h - 6, radius * 0.9f, entry.colour);
    canvas.roundedRect(6, 5, w - 12, (h - 8) * 0.45f, radius * 0.8f, Canvas::withAlpha(kWhite, 40));
    const std::vector<std::string> lines = entry.labels.empty() ? std::vector<std::string>{} : linesOf(entry.labels[0]);
    // The content of a multi-line button is laid out in a band of at most 126 pixels, centred in
    // the height. A button 200 high has its band from 37 to 163, while one 100 high uses all of
    // it.
    const float band = std::min(h, 126.0f);
    const float top = (h - band) / 2;
    const Colour emblem = mixed(entry.colour, kWhite, 0.75f);
    const int outline = std::max(1, int(band / 60));
    if (lines.size() == 1) // a tile's emblem, above the caption the screen lays over it
        drawLabel(target, {int(w * 0.15f), int(h * 0.1f), int(w * 0.7f), int(h * 0.55f)}, lines[0], emblem, outline,
                  mixed(entry.colour, kBlack, 0.5f));
    else if (!lines.empty())
        drawLabel(target, {int(w * 0.05f), int(top + band * 0.14f), int(w * 0.36f), int(band * 0.66f)}, lines[0],
                  emblem, outline, mixed(entry.colour, kBlack, 0.5f));
    if (lines.size() > 1) {
        // With a third line the badge moves up to make room. In a band of 100 it is centred at 36
        // with radius 26 and ends at 62, and the chip for the stake, centred at 80 with radius 9,
        // starts at 71.
        const float bx = w * 0.62f, by = top + band * (lines.size() > 2 ? 0.36f : 0.5f), br = band * 0.26f;
        canvas.disc(bx, by + br * 0.08f, br, mixed(kGold, kBlack, 0.45f));
        canvas.disc(bx, by, br, kGold);
        canvas.ring(bx, by, br * 0.82f, std::max(1.0f, br * 0.06f), mixed(kGold, kWhite, 0.5f));
        const int side = static_cast<int>(br * 1.2f);
        drawLabel(target, {int(bx) - side / 2, int(by) - side / 2, side, side}, lines[1], {90, 50, 0, 255});
    }
    if (lines.size() > 2) {
        const float cy = top + band * 0.8f, cr = band * 0.09f;
        const float cx = w * 0.62f - band * 0.22f;
        canvas.disc(cx, cy, cr, {211, 47, 47, 255});
        canvas.ring(cx, cy, cr * 0.65f, std::max(1.0f, cr * 0.25f), Canvas::withAlpha(kWhite, 220));
        drawLabel(target, {int(cx + cr * 1.3f), int(cy - band * 0.1f), int(band * 0.5f), int(band * 0.2f)}, lines[2],
                  kWhite);
    }
}

// Titles of one height share one size whatever their length, so that a row of tiles reads as
// one set; a shadow keeps them legible on any colour.
void Painter::drawTitle(SDL_Surface* target, const ArtEntry& entry) {
    // The starting size depends on the height alone: 50 pixels give size 30 and margins of 12. A
    // title too wide for its area still comes out smaller. The shadow's area is only shifted, not
    // resized, so both passes shrink to the same size and stay aligned.
    const int size = target->h * 3 / 5;
    const int margin = target->h / 4;
    const SDL_Rect area{margin, 0, target->w - 2 * margin, target->h};
    drawLabelAtSize(target, {area.x + 1, area.y + 2, area.w, area.h}, entry.labels[0], Canvas::withAlpha(kBlack, 110),
                    size);
    drawLabelAtSize(target, area, entry.labels[0], entry.colour, size);
}

// A soft halo that fades out towards the edges of the picture.
void Painter::drawGlow(SDL_Surface* target, const ArtEntry& entry) {
    Canvas canvas(target);
    const float fade = std::min(canvas.width(), canvas.height()) * 0.12f;
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            // Distance from the pixel's centre to the nearest edge. Over the outer 12% of the
            // shorter side it becomes a strength from 0 to 1, and squaring that softens the fade:
            // halfway through the band the alpha is a quarter. Further in, the colour is even.
            const float edge = std::min({x + 0.5f, y + 0.5f, canvas.width() - x - 0.5f, canvas.height() - y - 0.5f});
            const float strength = std::clamp(edge / fade, 0.0f, 1.0f);
            canvas.tint(
                x, y, Canvas::withAlpha(entry.colour, static_cast<std::uint8_t>(entry.colour.a * strength * strength)));
        }
    }
}

// ---- text ----

void Painter::drawLabelAtSize(SDL_Surface* target, const SDL_Rect& area, const std::string& text, Colour colour,
                              int size) {
    FontChooser::Family family;
    std::string unused;
    if (text.empty() || !_fonts.familyFor(text, family, unused))
        return;
    int width = 0, height = 0;
    for (; size >= kSmallestText; --size) {
        TTF_Font* face = _fonts.font(family, size);
        if (!face || TTF_SizeUTF8(face, text.c_str(), &width, &height) != 0)
            return;
        if (width <= area.w)
            break;
    }
    if (size < kSmallestText)
        return;
    SDL_Surface* rendered =
        TTF_RenderUTF8_Blended(_fonts.font(family, size), text.c_str(), {colour.r, colour.g, colour.b, colour.a});
    if (!rendered)
        return;
    SDL_Rect at{area.x, area.y + (area.h - height) / 2, rendered->w, rendered->h};
    SDL_SetSurfaceBlendMode(rendered, SDL_BLENDMODE_BLEND);
    SDL_BlitSurface(rendered, nullptr, target, &at);
    SDL_FreeSurface(rendered);
}

// Centres the text in the area at the largest size it finds to fit. Empty text, text that no one
// family covers, and areas too low to read are skipped in silence; paint has already reported
// missing glyphs for the entry's own lettering.
void Painter::drawLabel(SDL_Surface* target, const SDL_Rect& area, const std::string& text, Colour colour,
                        int outlineWidth, Colour outline) {
    FontChooser::Family family;
    std::string unused;
    if (text.empty() || area.h < kSmallestText || !_fonts.familyFor(text, family, unused))
        return;
    int size = area.h;
    int width = 0, height = 0;
    // Glyph boxes grow a little faster than the point size; shrink until the text fits.
    while (size >= kSmallestText) {
        // Measured with the outline on, since that is the larger picture; the plain text inside it
        // then fits as well.
        TTF_Font* face = _fonts.font(family, size, outlineWidth);
        if (!face || TTF_SizeUTF8(face, text.c_str(), &width, &height) != 0)
            return;
        if (width <= area.w && height <= area.h * 1.15f)
            break;
        // Jumps close to the fitting size instead of trying each one. In an area of 100 x 20, text
        // measuring 160 x 24 at size 20 gives min(0.625, 0.958), so 12 is tried next. Going down
        // by at least 1 makes the loop end even when the scale rounds back to the same size.
        const float scale = std::min(static_cast<float>(area.w) / width, area.h * 1.15f / height);
        size = std::min(size - 1, static_cast<int>(size * scale));
    }
    if (size < kSmallestText)
        return;
    const auto blit = [&](TTF_Font* face, Colour ink, int shift) {
        SDL_Surface* rendered = TTF_RenderUTF8_Blended(face, text.c_str(), {ink.r, ink.g, ink.b, ink.a});
        if (!rendered)
            return;
        // width and height are those of the outlined text for both passes, so the two pictures
        // start from the same corner.
        SDL_Rect at{area.x + (area.w - width) / 2 + shift, area.y + (area.h - height) / 2 + shift, rendered->w,
                    rendered->h};
        SDL_SetSurfaceBlendMode(rendered, SDL_BLENDMODE_BLEND);
        SDL_BlitSurface(rendered, nullptr, target, &at);
        SDL_FreeSurface(rendered);
    };
    if (outlineWidth > 0)
        blit(_fonts.font(family, size, outlineWidth), outline, 0);
    // The plain text goes on top of the outline. The outlined picture has a margin of one outline
    // width at the left and top, so the fill is shifted by that much to sit in its middle; without
    // an outline the shift is 0.
    blit(_fonts.font(family, size), colour, outlineWidth);
}

} // namespace artgen
