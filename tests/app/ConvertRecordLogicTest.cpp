// The conversion dialog's box texts and the failures that end a run.
#include <gtest/gtest.h>

#include <cerrno>

#include "app/ConvertRecordLogic.h"

TEST(ConvertRecordLogic, FailuresOfTheFolderEndTheRun)
{
    for (int error : {EACCES, EPERM, EROFS, ENOSPC, EDQUOT})
        EXPECT_TRUE(FolderTakesNoFiles(error)) << error;
    // One file's trouble: the next recording may still convert.
    for (int error : {0, EISDIR, EFBIG, ENAMETOOLONG, EIO, ENOENT, EINVAL})
        EXPECT_FALSE(FolderTakesNoFiles(error)) << error;
}

TEST(ConvertRecordLogic, BoxTexts)
{
    const struct {
        std::string subject, reason;
        int notConverted, selected;
        std::string text;
    } cases[] = {
        {"Recording: /r/a.pes", "", 0, 3, "Couldn't create the AVI file!\nRecording: /r/a.pes"},
        {"Recording: /r/a.pes", "Is a directory", 0, 3,
         "Couldn't create the AVI file!\nRecording: /r/a.pes\nReason: Is a directory"},
        {"Recording: /r/a.pes", "Permission denied", 30, 30,
         "Couldn't create the AVI file!\nRecording: /r/a.pes\nReason: Permission denied\n\n"
         "The conversion stopped: 30 of the 30 selected recordings were not converted."},
        {"Recording: /r/z.pes", "No space left on device", 1, 4,
         "Couldn't create the AVI file!\nRecording: /r/z.pes\nReason: No space left on device\n\n"
         "The conversion stopped: 1 of the 4 selected recordings was not converted."},
        {"Folder: /r/missing", "No such file or directory", 0, 0,
         "Couldn't create the AVI file!\nFolder: /r/missing\nReason: No such file or directory"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ConvertBoxText("Couldn't create the AVI file!", c.subject, c.reason, c.notConverted, c.selected),
                  c.text);
}
