// The screenshot writer: a PNG that could not be written whole is an error with its reason.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/backends/gles/RenderTarget.h"
#include "tests/support/ScratchDir.h"

TEST(PngWrite, AFullDiskOrAMissingFolderIsAnErrorNotSuccess) {
    const std::vector<uint8_t> rgba(4 * 4 * 4, 200);
    std::string error;
    EXPECT_FALSE(eng::gles::WritePng("/dev/full", 4, 4, rgba, error));
    EXPECT_EQ(error, "cannot write /dev/full: No space left on device");
    EXPECT_FALSE(eng::gles::WritePng("/no/such/folder/shot.png", 4, 4, rgba, error));
    EXPECT_EQ(error, "cannot write /no/such/folder/shot.png: No such file or directory");

    testsupport::ScratchDir dir;
    const auto png = dir.Path() / "shot.png";
    ASSERT_TRUE(eng::gles::WritePng(png.string(), 4, 4, rgba, error)) << error;
    EXPECT_GT(std::filesystem::file_size(png), 8u);
}
