/*
 * Checks the row paths of RowBlender against slower ways to the same result, over random but
 * repeatable pixels. RowBlenderTest compares copy, mixRows and spread with colours worked out one
 * pixel at a time from TextureSampler and PackedColor. RowBlockTest then compares calls that
 * handle several rows with the same work done in calls of one row. Both go through each run length
 * from 1 to their kLongest, so that every count of leftover pixels turns up, and both expect
 * equality without tolerance.
 */
#include "RenderTestSupport.h"

#include "engine/render/PackedColor.h"
#include "engine/render/PremultipliedCache.h"
#include "engine/render/RowBlender.h"
#include "engine/render/TextureSampler.h"

#include <random>
#include <tuple>
#include <vector>

using namespace engine;

namespace {

// The row paths must give exactly what the texture sampler and PackedColor give one pixel at a
// time, for every tint, at every run length (runs of four and of eight pixels, with the pixels
// left over), over any picture.
struct Weights {
    // Weights are in parts of 256 towards the next column and the next row: 77 is about 0.30 of
    // the way, 200 about 0.78, and 0 stays on the texel.
    uint32_t across;
    uint32_t down;
};

class RowBlenderTest : public ::testing::TestWithParam<std::tuple<Color4B, Weights>> {
protected:
    // Room for two groups of eight and five pixels more, so a group of four and a single pixel can
    // both follow the eights.
    static constexpr int kLongest = 21;

    RowBlenderTest() {
        // The fixed seed gives the same pixels in each run, so a failure can be repeated.
        std::mt19937 random(5);
        const auto premultiplied = [&] {
            // About a quarter of the texels are opaque and 3 in 16 fully transparent. Evenly
            // random alpha would give each of these ends once in 256 and hardly try the two
            // special cases in over.
            const auto a = static_cast<uint8_t>(random() % 4 == 0 ? 255 : random() % 4 == 0 ? 0 : random() % 256);
            return PackedColor::premultiply(
                {static_cast<uint8_t>(random()), static_cast<uint8_t>(random()), static_cast<uint8_t>(random()), a});
        };
        // One texel wider than the longest run, because mixing reads the right neighbour too:
        // pixel 20 needs texels 20 and 21. The two rows are the upper and lower ones of the mix.
        image.width = kLongest + 1;
        image.height = 2;
        for (int i = 0; i < image.width * image.height; ++i)
            image.pixels.push_back(premultiplied());
        for (int i = 0; i < kLongest; ++i)
            under.push_back(PackedColor::pack(random() % 256, random() % 256, random() % 256, 255));
    }

    // The expected blend. A transparent source must leave the destination untouched and an opaque
    // one must replace it exactly; the formula of PackedColor serves just the values between.
    uint32_t over(uint32_t source, uint32_t destination) const {
        const uint32_t a = PackedColor::alpha(source);
        return a == 0 ? destination : a == 255 ? source : PackedColor::over(source, destination);
    }

    PremultipliedCache::Image image;
    std::vector<uint32_t> under;
};

TEST_P(RowBlenderTest, RowsMatchTheSamplerPixelByPixel) {
    const Color4B tint = std::get<Color4B>(GetParam());
    // The tint goes to the sampler and to the blender, as each applies it by itself: the sampler
    // to the colours it returns, the blender to the rows it is handed.
    const TextureSampler sampler(image, {0, 0, image.width, image.height}, tint);
    const RowBlender blender(tint);
    constexpr int64_t kOne = TextureSampler::kOne;
    const auto [across, down] = std::get<Weights>(GetParam());
    for (int count = 1; count <= kLongest; ++count) {
        // Fresh copies for each length, since the blender writes over the pixels it blends with.
        std::vector<uint32_t> copied = under;
        std::vector<uint32_t> mixed = under;
        std::vector<uint32_t> spread = under;
        blender.copy(sampler.row(0), copied.data(), count);
        blender.mixRows(sampler.row(0), sampler.row(1), 0, across, down, mixed.data(), 0, count, 1);
        // Takes a single column, here 3, mixes its two rows and writes the result to the whole
        // run. That is why the expected value below stays at u = 3.5 texels for each i.
        blender.spread(sampler.row(0) + 3, sampler.row(1) + 3, down, spread.data(), count);
        // Texel centres lie at halves. A down of 200 gives 0.5 + 200 / 256 = 1.28, which is 0.78
        // of the way from the centre of row 0 to that of row 1.
        const int64_t v = kOne / 2 + (kOne * down >> 8);
        for (int i = 0; i < count; ++i) {
            // Pixel 2 with an across of 77 is sampled at 2.5 + 0.30 = 2.80, between the centres of
            // texels 2 and 3.
            const int64_t u = kOne / 2 + i * kOne + (kOne * across >> 8);
            EXPECT_EQ(copied[i], over(sampler.texel(i, 0), under[i])) << "copy " << count << " at " << i;
            EXPECT_EQ(mixed[i], over(sampler.bilinear(u, v), under[i])) << "mix " << count << " at " << i;
            EXPECT_EQ(spread[i], over(sampler.bilinear(3 * kOne + kOne / 2, v), under[i]))
                << "spread " << count << " at " << i;
        }
        // A group of four or eight written at the end of a shorter run would spill over here.
        for (int i = count; i < kLongest; ++i)
            EXPECT_EQ(mixed[i], under[i]) << "beyond the run, " << count << " at " << i;
    }
}

// A weight of 0 takes a shorter way through the lanes.
INSTANTIATE_TEST_SUITE_P(TintsAndWeights, RowBlenderTest,
                         ::testing::Combine(::testing::Values(Color4B{255, 255, 255, 255}, Color4B{255, 255, 255, 128},
                                                              Color4B{200, 100, 50, 255}, Color4B{200, 100, 50, 51},
                                                              Color4B{255, 255, 255, 0}),
                                            ::testing::Values(Weights{77, 200}, Weights{0, 200}, Weights{77, 0},
                                                              Weights{0, 0})));

// A block of rows gives what the same rows give one at a time: each row reads its own texels
// and touches only its own pixels.
class RowBlockTest : public ::testing::TestWithParam<std::tuple<Color4B, Weights>> {
protected:
    static constexpr int kLongest = 19;
    static constexpr int kRows = 4;
    // Wider than the longest run, so the rows of a block have a gap between them, and a step by
    // the run length instead of the pitch would read and write the wrong pixels.
    static constexpr int kPitch = kLongest + 5;

    RowBlockTest() {
        std::mt19937 random(11);
        // One row more than a block has, because the lower row of each mix is the next one down:
        // block row 3 reads texel rows 3 and 4.
        for (int i = 0; i < kPitch * (kRows + 1); ++i) {
            const auto a = static_cast<uint8_t>(random() % 3 == 0 ? 255 : random() % 256);
            texels.push_back(PackedColor::premultiply(
                {static_cast<uint8_t>(random()), static_cast<uint8_t>(random()), static_cast<uint8_t>(random()), a}));
        }
        for (int i = 0; i < kPitch * kRows; ++i)
            under.push_back(PackedColor::pack(random() % 256, random() % 256, random() % 256, 255));
    }

    std::vector<uint32_t> texels;
    std::vector<uint32_t> under;
};

TEST_P(RowBlockTest, BlocksMatchRowByRow) {
    const RowBlender blender(std::get<Color4B>(GetParam()));
    const auto [across, down] = std::get<Weights>(GetParam());
    const uint32_t* top = texels.data();
    // Starts one row below top, so the two overlap in the same texels and move on together by
    // kPitch.
    const uint32_t* bottom = texels.data() + kPitch;
    for (int count = 1; count <= kLongest; ++count) {
        std::vector<uint32_t> copied = under;
        std::vector<uint32_t> mixed = under;
        std::vector<uint32_t> columned = under;
        blender.copyRows(top, kPitch, copied.data(), kPitch, count, kRows);
        blender.mixRows(top, bottom, kPitch, across, down, mixed.data(), kPitch, count, kRows);
        RowBlender::Columns columns;
        // With a count of 19, before, count and after add up to 22 pixels, and right is column 20;
        // both stay within the pitch of 24.
        columns.before = 2;
        columns.count = count;
        columns.after = 1;
        columns.left = 0;
        columns.first = 1;
        columns.right = count + 1;
        columns.across = across;
        blender.mixColumnRows(top, bottom, kPitch, columns, down, columned.data(), kPitch, kRows);

        std::vector<uint32_t> copiedOne = under;
        std::vector<uint32_t> mixedOne = under;
        std::vector<uint32_t> columnedOne = under;
        // The same block by hand: the pointers move on by a pitch for each row, and the calls get
        // a row count of 1 with pitches of 0, as there is no second row to step to.
        for (int row = 0; row < kRows; ++row) {
            const int at = row * kPitch;
            blender.copy(top + at, copiedOne.data() + at, count);
            blender.mixRows(top + at, bottom + at, 0, across, down, mixedOne.data() + at, 0, count, 1);
            blender.mixColumnRows(top + at, bottom + at, 0, columns, down, columnedOne.data() + at, 0, 1);
        }
        // The whole buffers are compared, gaps between the rows included, so a block call that
        // touches pixels the single rows leave alone fails too.
        EXPECT_EQ(copied, copiedOne) << "copy " << count;
        EXPECT_EQ(mixed, mixedOne) << "mix " << count;
        EXPECT_EQ(columned, columnedOne) << "mix with edges " << count;
    }
}

INSTANTIATE_TEST_SUITE_P(TintsAndWeights, RowBlockTest,
                         ::testing::Combine(::testing::Values(Color4B{255, 255, 255, 255}, Color4B{200, 100, 50, 51}),
                                            ::testing::Values(Weights{77, 200}, Weights{0, 200}, Weights{77, 0})));

} // namespace
