// The File Path column's text: the name whole, the folder cut in its middle.
// Every character is 10 pixels wide here.
#include <gtest/gtest.h>

#include "video/RecordingPathText.h"

namespace {
int TenEach(const std::wstring& text) { return int(text.size()) * 10; }
}  // namespace

TEST(RecordingPathText, NameWholeFolderCutInTheMiddle)
{
    struct Case {
        const wchar_t* path;
        int maxWidth;
        const wchar_t* shown;
    } cases[] = {
        {L"/rec/cam1.pes", 200, L"/rec/cam1.pes"},
        {L"/rec/cam1.pes", 130, L"/rec/cam1.pes"},
        {L"/home/user/Recordings/cam1.pes", 200, L"/home\u2026dings/cam1.pes"},
        {L"/home/user/Recordings/cam2.pes", 200, L"/home\u2026dings/cam2.pes"},
        {L"/home/user/Recordings/cam1.pes", 130, L"/h\u2026s/cam1.pes"},
        {L"/home/user/Recordings/cam1.pes", 110, L"/\u2026/cam1.pes"},
        // Only the cut and the slash before the name are left.
        {L"/home/user/Recordings/cam1.pes", 100, L"\u2026/cam1.pes"},
        // A name wider than the column is still whole.
        {L"/home/user/Recordings/cam1.pes", 40, L"\u2026/cam1.pes"},
        {L"cam1.pes", 40, L"cam1.pes"},
        {L"/cam1.pes", 60, L"\u2026/cam1.pes"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitPathText(c.path, c.maxWidth, TenEach), c.shown)
            << testing::PrintToString(std::wstring(c.path)) << " in " << c.maxWidth;
    EXPECT_EQ(PathNameText(L"/home/user/cam1.pes"), L"\u2026/cam1.pes");
    EXPECT_EQ(PathNameText(L"cam1.pes"), L"cam1.pes");
}
