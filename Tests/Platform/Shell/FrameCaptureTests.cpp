/*
 * Checks the PNG side of frame capture: the row order of a written file, decoded again with
 * libpng, and that nothing is written to a missing folder or without a presented frame.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <vector>

#include "Platform/Shell/FrameCapture.h"
#include "Tests/Support/TemporaryFolder.h"

TEST(ShellFrameCaptureTests, PNGIsWrittenTopRowFirst)
{
    // GL order: the bottom row (red, green) comes first, then the top row (blue, half-white).
    const std::vector<uint8_t> glRows = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 128, 128, 128, 128};
    const TemporaryFolder folder("korva-shell-rows");
    const std::string path = folder.File("rows.png");
    ASSERT_TRUE(WritePNGFile(path, glRows.data(), 2, 2));

    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> decoded(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means tightly packed rows, so the bytes compare directly.
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, decoded.data(), 0, nullptr));
    // Whole rows trade places while the pixels within a row keep their order.
    const std::vector<uint8_t> topFirst = {0, 0, 255, 255, 128, 128, 128, 128, 255, 0, 0, 255, 0, 255, 0, 255};
    EXPECT_EQ(decoded, topFirst);

    EXPECT_FALSE(WritePNGFile("/nonexistent-folder/frame.png", glRows.data(), 2, 2));
}

TEST(ShellFrameCaptureTests, NothingCapturedWritesNothing)
{
    ShellFrameCapture& capture = ShellFrameCapture::instance();
    const TemporaryFolder folder("korva-shell-empty");
    const std::string path = folder.File("empty.png");
    capture.enable(path);
    EXPECT_FALSE(capture.writeFile()) << "no frame was presented";
    EXPECT_FALSE(std::filesystem::exists(path));
    // The capture is a shared instance, so left enabled it would carry over into later tests.
    capture.reset();
    EXPECT_FALSE(capture.isEnabled());
}
