// `kisah --check` reads every picture in full; the start reads only headers.
#include "support/KisahProcess.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

class AssetDecodeCheckTest : public testing_support::KisahRunTest {};

TEST_F(AssetDecodeCheckTest, APictureWhoseHeaderIsSoundAndWhoseDataIsDamagedFailsTheCheckOnly) {
    // The shipped content, its sprites copied.
    const fs::path content = dir / "content";
    fs::create_directories(content);
    for (const auto& entry : fs::directory_iterator(KISAH_CONTENT_DIR)) {
        if (entry.path().filename() == "sprites") {
            fs::copy(entry.path(), content / "sprites", fs::copy_options::recursive);
        } else {
            testing_support::LinkOrCopyContent(entry.path(), content / entry.path().filename());
        }
    }
    {
        // Past the signature and the header: inside the image data.
        std::fstream png(content / "sprites" / "ui" / "button.png",
                         std::ios::in | std::ios::out | std::ios::binary);
        png.seekp(100);
        png.write("\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 16);
    }
    const auto check =
        testing_support::RunKisah("--check --content '" + content.string() + "'", 60);
    EXPECT_EQ(check.code, 2) << check.output;
    EXPECT_NE(check.output.find("error: content/sprites/ui/button.png: the image cannot be read "
                                "in full: "),
              std::string::npos)
        << check.output;
    // The start checks headers only: it plays on.
    const auto start =
        testing_support::RunKisah("--headless --script " + Script("s.scn", "frames 2\n") +
                                      " --content '" + content.string() + "' --data " + Data(),
                                  20);
    EXPECT_EQ(start.code, 0) << start.output;
}

} // namespace
