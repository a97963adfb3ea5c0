// Tests of the picture allocation: sizes at and around the limits on 32-bit and 64-bit builds.
#include "skin/core_image.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/fake/fake_platform.h"

namespace {

constexpr bool Wide = sizeof(void*) == 8;

class CoreImageSizes : public ::testing::Test {
  protected:
    void SetUp() override { ResetFake(); }
    void TearDown() override {
        EXPECT_EQ(Fake.LiveBlocks, 0);
        ResetFake();
    }
};

void ExpectEmpty(const CoreImage& image) {
    EXPECT_EQ(image.Width, 0);
    EXPECT_EQ(image.Height, 0);
    EXPECT_EQ(image.Pixels, nullptr);
}

// Sizes that one block can hold are asked of the heap byte for byte, and no other. The heap
// here refuses anything above 64 MiB, so no test allocates gigabytes; what it gives is
// then written at both ends.
TEST_F(CoreImageSizes, OnlyABlockThatHoldsEveryPixelIsAskedFor) {
    struct Case {
        int32_t Width;
        int32_t Height;
        bool Asked32; // asked of the heap on a 32-bit build
        bool Asked64; // on a 64-bit build
    };
    const Case cases[] = {
        {1, 1, true, true},
        {32768, 1, true, true},
        {1, 32768, true, true},
        {32768, 512, true, true}, // 64 MiB, the largest the heap here gives
        {32769, 1, false, false}, // a side past the longest
        {1, 32769, false, false},
        {0, 1, false, false},
        {1, 0, false, false},
        {-1, 5, false, false},
        {5, INT32_MIN, false, false},
        {INT32_MAX, INT32_MAX, false, false},
        {32768, 16383, true, true},  // 2^31 - 2^17 bytes: within PTRDIFF_MAX on 32 bits
        {32768, 16384, false, true}, // 2^31 bytes: past PTRDIFF_MAX on 32 bits
        {16384, 32768, false, true},
        {32767, 32768, false, true}, // 2^32 - 2^17 bytes
        {32768, 32768, false, true}, // 2^32 bytes: 0 in a 32-bit size_t
    };
    Fake.LargestBlock = size_t{64} << 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.Width << " x " << c.Height);
        bool asked = Wide ? c.Asked64 : c.Asked32;
        uint64_t bytes =
            asked ? uint64_t{4} * static_cast<uint32_t>(c.Width) * static_cast<uint32_t>(c.Height)
                  : 0;
        bool given = asked && bytes <= Fake.LargestBlock;
        Fake.BlocksAsked = 0;
        Fake.LastBlockAsked = 0;
        uint32_t stale = 0;
        CoreImage image{7, 7, &stale}; // whatever it held before is dropped
        EXPECT_EQ(CreateCoreImage(&image, c.Width, c.Height), given);
        EXPECT_EQ(Fake.BlocksAsked, asked ? 1 : 0);
        EXPECT_EQ(uint64_t{Fake.LastBlockAsked}, bytes);
        if (!given) {
            ExpectEmpty(image);
            continue;
        }
        ASSERT_NE(image.Pixels, nullptr);
        EXPECT_EQ(image.Width, c.Width);
        EXPECT_EQ(image.Height, c.Height);
        size_t last = static_cast<size_t>(c.Width) * static_cast<size_t>(c.Height) - 1;
        EXPECT_EQ(image.Pixels[0], 0u);
        EXPECT_EQ(image.Pixels[last], 0u);
        image.Pixels[0] = 0x123456u;
        image.Pixels[last] = 0x654321u;
        FreeCoreImage(&image);
        ExpectEmpty(image);
    }
}

TEST_F(CoreImageSizes, AHeapThatRefusesLeavesTheImageEmpty) {
    Fake.AllocationsLeft = 0;
    CoreImage image{0, 0, nullptr};
    EXPECT_FALSE(CreateCoreImage(&image, 362, 427));
    ExpectEmpty(image);
    FreeCoreImage(&image); // an empty image is left alone
    ExpectEmpty(image);
}

} // namespace
