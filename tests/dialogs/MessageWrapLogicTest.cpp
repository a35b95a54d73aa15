// Message box lines: breaks between words, long paths broken after a
// separator, the text's own lines and indents kept. Every character is 10
// pixels wide here.
#include <gtest/gtest.h>

#include "dialogs/MessageWrapLogic.h"

namespace {
int TenEach(const std::wstring& text) { return int(text.size()) * 10; }

std::wstring Wrap(const std::wstring& text, int maxWidth) { return WrapMessageText(text, maxWidth, TenEach); }
}  // namespace

TEST(MessageWrap, Lines)
{
    struct Case {
        const wchar_t* text;
        int maxWidth;
        const wchar_t* wrapped;
    } cases[] = {
        {L"short text", 100, L"short text"},
        {L"", 100, L""},
        {L"one two three four", 100, L"one two\nthree four"},
        {L"one two three four", 70, L"one two\nthree\nfour"},
        // Blanks at a break go; blanks inside a line stay.
        {L"one  two   three", 80, L"one  two\nthree"},
        // The text's own line ends stay; an indented line's continuations are indented too.
        {L"Can not connect to the device !\n Model : ORV-350\n Mac : 00:40", 150,
         L"Can not connect\nto the device !\n Model :\n ORV-350\n Mac : 00:40"},
        {L"  /usr/local/lib/x", 90, L"  /usr/\n  local/\n  lib/x"},
        {L"a\n\nb", 10, L"a\n\nb"},
        // A path wider than the box breaks after its last separator that fits.
        {L"/home/user/Recordings/camera1.pes already exists.", 120,
         L"/home/user/\nRecordings/\ncamera1.pes\nalready\nexists."},
        {L"Open /home/a/b in a web browser.", 100, L"Open\n/home/a/b\nin a web\nbrowser."},
        // No separator: cut where it stops fitting.
        {L"abcdefghijklmnop", 50, L"abcde\nfghij\nklmno\np"},
        // Blanks that end the text stay while they fit.
        {L"update now ?  ", 140, L"update now ?  "},
        {L"Would you update now ?  ", 120, L"Would you\nupdate now ?"},
        // Too narrow even for one character: one character a line.
        {L"ab", 5, L"a\nb"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Wrap(c.text, c.maxWidth), c.wrapped) << testing::PrintToString(std::wstring(c.text));
}

// Whatever the width, no line is wider than allowed (unless one character is)
// and only line ends and the blanks at them change.
TEST(MessageWrap, NoLineWiderAndNothingLost)
{
    const std::wstring text =
        L"Devices outside this host's subnets cannot be reached: this user may not run the network helper "
        L"/opt/very/long/folder/name/bin/orv-netadmin (only members of the group orvcfg may; a new membership "
        L"takes effect at the next login).\n\nTo let alice reach them, run:\nsudo chgrp orvcfg "
        L"/opt/very/long/folder/name/bin/orv-netadmin\nand log in again.";
    for (int maxWidth : {30, 90, 200, 410, 600, 5000}) {
        SCOPED_TRACE(maxWidth);
        std::wstring wrapped = Wrap(text, maxWidth);
        std::wstring line, squeezedIn, squeezedOut;
        for (wchar_t c : wrapped + L'\n') {
            if (c == L'\n') {
                EXPECT_LE(TenEach(line), std::max(maxWidth, 10)) << testing::PrintToString(line);
                line.clear();
            } else {
                line += c;
            }
        }
        for (wchar_t c : text)
            if (c != L' ' && c != L'\n')
                squeezedIn += c;
        for (wchar_t c : wrapped)
            if (c != L' ' && c != L'\n')
                squeezedOut += c;
        EXPECT_EQ(squeezedOut, squeezedIn);
    }
    EXPECT_EQ(Wrap(text, 5000), text);
}
