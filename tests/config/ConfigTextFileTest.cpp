/*
 * Checks how single settings are read from and written to the text of a configuration file. A
 * reader takes an item key, looks up its file key, searches the stream for a line that starts with
 * it and returns the value in a buffer shared between readers. Most tests feed a small text to a
 * ConfigStream and compare that value; others compare the comment lines written for an item. The
 * last tests cover passes over a whole file: is it complete, which keys are unknown, and which
 * framed lists does it hold. Those passes leave the stream usable for the readers that follow.
 */
#include <gtest/gtest.h>

#include <string>
#include <unistd.h>
#include <vector>

#include "config/ConfigTextFile.h"
#include "device/ConfigImportError.h"
#include "platform/Trace.h"

namespace {

// The readers differ in what they return for one line. With "Location<tab>Hall 3, rack 12", kValue
// gives the first token, "Hall", and kText the whole rest of the line. kShort gives the rest cut
// to 190 characters. kWhole also gives the rest, and unlike kText it does so for an indented line
// too.
enum Reader { kValue, kText, kShort, kWhole };

// Two results must be kept apart in expected: "donothing" means that no line has the key, and ""
// means that the line was found but gave no text.
struct ReadCase {
    const char* name;
    std::string file;
    Reader reader;
    const char* expected;
};

// The pointer comes straight from the reader, so a later read may overwrite what it points to;
// compare or copy it first.
const char* Read(Reader reader, ConfigKey key, ConfigStream& stream)
{
    switch (reader) {
    case kValue: return ReadItemValue(key, stream);
    case kText: return ReadItemText(key, stream);
    case kShort: return ReadItemTextShort(key, stream);
    case kWhole: return ReadItemWholeText(key, stream);
    }
    // Reached only by a value outside the enumeration, since each reader returns from its own
    // case.
    return nullptr;
}

std::string Repeat(char c, size_t n) { return std::string(n, c); }

// Every case reads IPAddress (D_CONF_ETH_IPADDR) unless the file says otherwise.
const ReadCase kIpCases[] = {
    {"value after tab", "IPAddress\t10.0.0.1\n", kValue, "10.0.0.1"},
    {"two tabs, trailing blanks", "IPAddress\t\t10.0.0.1  \n", kValue, "10.0.0.1"},
    {"text two tabs, trailing blanks", "IPAddress\t\t10.0.0.1  \n", kText, "10.0.0.1"},
    {"key alone value", "IPAddress\n", kValue, ""},
    {"key alone text", "IPAddress\n", kText, ""},
    {"key and blanks text", "IPAddress \t \n", kText, ""},
    {"first match wins", "IPAddress 1.1.1.1\nIPAddress 2.2.2.2\n", kValue, "1.1.1.1"},
    {"first match wins text", "IPAddress 1.1.1.1\nIPAddress 2.2.2.2\n", kText, "1.1.1.1"},
    {"comment never matches", "#IPAddress 1.1.1.1\nIPAddress 2.2.2.2\n", kValue, "2.2.2.2"},
    {"hash after blank is no comment, no key", " # IPAddress 1.1.1.1\n", kValue, "donothing"},
    {"hash in later column", "IPAddress 1.1.1.1#x\n", kValue, "1.1.1.1#x"},
    {"other case does not match", "ipaddress 1.1.1.1\n", kValue, "donothing"},
    {"longer token does not match", "IPAddressX 1.1.1.1\n", kValue, "donothing"},
    {"prefix token does not match", "IPAddres 1.1.1.1\n", kValue, "donothing"},
    {"indented key value", "   IPAddress 3.3.3.3\n", kValue, "3.3.3.3"},
    {"indented key text", "   IPAddress 3.3.3.3\n", kText, ""},
    {"deeply indented key text", "            IPAddress 3.3.3.3\n", kText, ""},
    // The whole-text reader reads an indented line like any other.
    {"whole text", "IPAddress\t3.3 .3.3  \n", kWhole, "3.3 .3.3"},
    {"blank-indented whole text", "   IPAddress 3.3 3.3\n", kWhole, "3.3 3.3"},
    {"tab-indented whole text", "\tIPAddress\t3.3\t3.3\r\n", kWhole, "3.3\t3.3"},
    {"indented key alone whole text", "  IPAddress\n", kWhole, ""},
    {"indented key and blanks whole text", "\t IPAddress \t\n", kWhole, ""},
    {"no blank after the key whole text", "IPAddress\v1.1.1.1\n", kWhole, ""},
    {"whole text missing", "Netmask 255.0.0.0\n", kWhole, "donothing"},
    {"CR LF value", "Foo x\r\nIPAddress\t4.4.4.4\r\n", kValue, "4.4.4.4"},
    {"CR LF text", "IPAddress\t4.4.4.4\r\n", kText, "4.4.4.4"},
    {"CR LF key alone", "IPAddress\r\n", kText, ""},
    {"no last line end", "X 1\nIPAddress 5.5.5.5", kValue, "5.5.5.5"},
    {"third token ignored", "IPAddress 1.2.3.4 extra words\n", kValue, "1.2.3.4"},
    {"header and blank lines", "[Lanterra Server Configuration File]\n\n   \nIPAddress 6.6.6.6\n",
     kValue, "6.6.6.6"},
    {"empty file", "", kValue, "donothing"},
    {"key missing", "Netmask 255.0.0.0\n", kText, "donothing"},
    {"NUL ends the line text", std::string("IPAddress 7.7.7.7\0junk\n", 23), kText, "7.7.7.7"},
    // A line longer than the piece is one line: its value is cut, its remainder
    // is not read as a line of its own.
    {"long line cut, no smuggled key",
     "Foo " + Repeat('a', 325) + "IPAddress 9.9.9.9\nIPAddress 1.0.0.1\n", kValue, "1.0.0.1"},
    {"long key token never matches", Repeat('c', 400) + " IPAddress 1.1.1.1\n", kValue, "donothing"},
    {"key token cut by the piece limit does not match",
     Repeat(' ', 320) + "IPAddressZZ 1.1.1.1\n", kValue, "donothing"},
};

TEST(ConfigTextFile, ReadersFollowTheLineRules)
{
    // Each case gets its own stream, so no position carries over. The NUL case passes its length,
    // 23, because a string built from the bare literal would end at the NUL and lose the junk
    // after it.
    for (const ReadCase& c : kIpCases) {
        ConfigStream stream(c.file);
        EXPECT_STREQ(Read(c.reader, "D_CONF_ETH_IPADDR", stream), c.expected) << c.name;
    }
}

TEST(ConfigTextFile, PieceLimits)
{
    std::string value(390, 'b');
    ConfigStream stream("IPAddress " + value + "\n" + "Location " + value + "\n");
    // 329 characters of the line: the key, one blank, 319 of the value.
    EXPECT_EQ(std::string(ReadItemValue("D_CONF_ETH_IPADDR", stream)), value.substr(0, 319));
    // "Location " is one character shorter than "IPAddress ", so the same 329 leave 320 for the
    // value.
    EXPECT_EQ(std::string(ReadItemText("D_CONF_ETH_LOCATION", stream)), value.substr(0, 320));
    // Here the reader's own limit of 190 applies, well before the end of the piece.
    EXPECT_EQ(std::string(ReadItemTextShort("D_CONF_ETH_LOCATION", stream)), value.substr(0, 190));
}

TEST(ConfigTextFile, TextValuesKeepBlanksAndHighBytes)
{
    // The lines end in bytes that a careless trim would treat alike. \xE9 and \x7F are part of the
    // value and stay, while blanks, tabs and the control bytes \x01 and \x02 at the end are
    // dropped.
    ConfigStream stream(
        "Location\tHall 3, rack 12\n"
        "ServerName\tCaf\xE9\n"
        "SysDescr\tend\x7F \t\n"
        "Contact\tx\x01\x02\n");
    EXPECT_STREQ(ReadItemText("D_CONF_ETH_LOCATION_OLD", stream), "Hall 3, rack 12");
    // The value reader stops at the first blank, so it does not suit texts that may contain
    // blanks.
    EXPECT_STREQ(ReadItemValue("D_CONF_ETH_LOCATION", stream), "Hall");
    EXPECT_STREQ(ReadItemTextShort("D_CONF_ETH_LOCATION350", stream), "Hall 3, rack 12");
    EXPECT_STREQ(ReadItemText("D_CONF_ETH_NAME", stream), "Caf\xE9");  // the last byte is data
    EXPECT_STREQ(ReadItemText("D_CONF_ETH_SYSDESCR", stream), "end\x7F");
    EXPECT_STREQ(ReadItemText("D_CONF_ETH_CONTACT", stream), "x");
}

TEST(ConfigTextFile, LastLineKeyAloneWithoutLineEnd)
{
    ConfigStream stream("IPAddress 1.1.1.1\nServerName");
    // The empty result, and not "donothing", shows that the last line was found although nothing
    // ends it.
    EXPECT_STREQ(ReadItemText("D_CONF_ETH_NAME", stream), "");
}

TEST(ConfigTextFile, ResultBufferIsSharedAndNulFilled)
{
    ConfigStream stream("ServerName abcdefghijklmnopqrstuvwxyz0123\nIPAddress 1.2.3.4\n");
    const char* first = ReadItemText("D_CONF_ETH_NAME", stream);
    const char* second = ReadItemValue("D_CONF_ETH_IPADDR", stream);
    // Both calls return the same address, so the second read has replaced the name. A caller that
    // needs two values must copy the first before it reads the next.
    EXPECT_EQ(first, second);
    // The address takes indexes 0 to 6. The name before it had 30 characters, so without the fill
    // its tail would still stand behind the new terminator.
    for (size_t i = 7; i < kReadResultSize; ++i)
        ASSERT_EQ(second[i], '\0') << i;
}

TEST(ConfigTextFile, ListsStepOverOtherKeys)
{
    ConfigStream stream(
        "# begin-of-list\n"
        "MMAC 01:00:5e:00:00:01 1,2\n"
        "UMAC 00:11:22:33:44:55 3\n"
        "#MMAC 01:00:5e:00:00:09 9\n"
        "MMAC\t01:00:5e:00:00:02 4\r\n"
        "Other x\n"
        "  MMAC 01:00:5e:00:00:03 5\n"
        "MMAC 01:00:5e:00:00:04 6");
    // This call starts the walk from the top; ReadNextItemText then goes on from the line after
    // the last one read. The UMAC line, the commented line and "Other" are stepped over on the way
    // to the second address.
    EXPECT_STREQ(ReadItemText("D_CONF_MULTICAST_ADDR", stream), "01:00:5e:00:00:01 1,2");
    EXPECT_STREQ(ReadNextItemText("D_CONF_MULTICAST_ADDR", stream), "01:00:5e:00:00:02 4");
    // An empty result is still an entry of the list, so a loop must stop at "donothing" and not at
    // "". The address on the line after it would be lost otherwise.
    EXPECT_STREQ(ReadNextItemText("D_CONF_MULTICAST_ADDR", stream), "");  // indented
    EXPECT_STREQ(ReadNextItemText("D_CONF_MULTICAST_ADDR", stream), "01:00:5e:00:00:04 6");
    EXPECT_STREQ(ReadNextItemText("D_CONF_MULTICAST_ADDR", stream), "donothing");
    // Asking again past the end stays at the end and does not wrap round to the first entry.
    EXPECT_STREQ(ReadNextItemText("D_CONF_MULTICAST_ADDR", stream), "donothing");
    // Any other reader starts from the top again.
    EXPECT_STREQ(ReadItemTextShort("D_CONF_UNICAST_ADDR", stream), "00:11:22:33:44:55 3");
    // The walk goes on from wherever the last reader stopped, here the UMAC line. The address
    // ending in 01 stands before that line and is not returned. Another read in the middle of a
    // list loop therefore moves the loop.
    EXPECT_STREQ(ReadNextItemText("D_CONF_MULTICAST_ADDR", stream), "01:00:5e:00:00:02 4");
}

TEST(ConfigTextFile, SharedFileKeysFindTheFirstLine)
{
    // Two item keys can share one file key, and each search begins at the top, so both DHCP items
    // get 1 and the second line is not seen.
    ConfigStream stream("DHCP 1\nDHCP 2\nTRAP trap.example.com\n");
    EXPECT_STREQ(ReadItemValue("D_CONF_ETH_FLAG_DHCP", stream), "1");
    EXPECT_STREQ(ReadItemValue("D_CONF_ETH_DHCPS", stream), "1");
    EXPECT_STREQ(ReadItemText("D_CONF_SNMP_TRAPSERVER", stream), "trap.example.com");
    EXPECT_STREQ(ReadItemText("D_CONF_ETH_TRAPS", stream), "trap.example.com");
}

TEST(ConfigTextFile, UnreadableStreamReadsAsEmpty)
{
    FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    std::fputs("IPAddress 1.1.1.1\n", file);
    // The line must be in the file itself before the descriptor is duplicated. It would match the
    // key, so the "donothing" below comes from the failed read and not from missing text.
    std::fflush(file);
    int fd = ::dup(fileno(file));
    // fdopen with "w" does not truncate, so the text stays in place.
    FILE* writeOnly = ::fdopen(fd, "w");  // a stream that cannot be read
    ASSERT_NE(writeOnly, nullptr);
    ConfigStream stream(writeOnly, true);
    EXPECT_STREQ(ReadItemValue("D_CONF_ETH_IPADDR", stream), "donothing");
    std::fclose(file);
}

TEST(ConfigTextFile, ItemComments)
{
    ConfigStream stream;
    WriteItemComment(stream, "D_CONF_ETH_IPADDR");
    // An item without a label still writes its line, "# " and nothing more.
    WriteItemComment(stream, "D_CONF_ETH_RELAY_PLOADTIME3");  // empty label
    WriteItemComment(stream, "D_CONF_ETH_PCFG_GROUP2");       // family member: label alone
    WriteItemComment(stream, "D_CONF_ETH_PASSWORD");          // no help lines
    WriteItemComment(stream, "D_CONF_ETH_WARN_SFLAG");
    // The blank after "[IP Address]" belongs to the label in the table and is written as stored.
    // Help lines follow the label, each with its own "# ".
    EXPECT_EQ(stream.contents(),
              "# [IP Address] \r\n"
              "# IP address 255.255.255.255 means not set\r\n"
              "# (xxx.xxx.xxx.xxx)\r\n"
              "# \r\n"
              "# [PortGroup(Hex.)]\r\n"
              "# [Server password]\r\n"
              "# [Server Events(Hex.)]\r\n"
              "# 00\tDisable All.\r\n"
              "# 01\tEnable Server Cold Start.\r\n"
              "# 02\tEnable Server Warm Start.\r\n"
              "# 04\tEnable Configuration Change Activated.\r\n"
              "# 08\tEnable Power Transition (On->Off).\r\n"
              "# 10\tEnable Power Transition (Off->On).\r\n"
              "# 20\tEnable Authentication Failure.\r\n"
              "# 40\tEnable Comm. Redundancy Topology Changed.\r\n");
}

TEST(ConfigTextFile, BridgeIdHelpAndNumberedHelp)
{
    ConfigStream stream;
    WriteItemComment(stream, "D_CONF_ETH_SPAN_BRIDGE_ID");
    const std::string& text = stream.contents();
    // The priorities are multiples of 4096, 0 to 15. The index is padded to two places, which
    // shows where 9 turns to 10: 9 * 4096 = 36864 and 10 * 4096 = 40960.
    EXPECT_EQ(text.rfind("# [Bridge Id]\r\n#  0: 0\r\n#  1: 4096\r\n", 0), 0u);
    EXPECT_NE(text.find("#  9: 36864\r\n# 10: 40960\r\n"), std::string::npos);
    // The last line has 13 characters with its CR LF, so this compares the very end of the text:
    // 15 * 4096 = 61440, with nothing after it.
    EXPECT_EQ(text.substr(text.size() - 13), "# 15: 61440\r\n");
    ConfigStream lock;
    // The number at the end of the key appears in the help line: 7 gives "Lock Port 7".
    WriteItemComment(lock, "D_CONF_PORT_LOCK7");
    EXPECT_EQ(lock.contents(), "# [Port Lock]\r\n# Lock Port 7\r\n");
}

TEST(ConfigTextFile, ExportedFileReadsBack)
{
    ConfigStream stream;
    stream.Printf("%s\n# Model Name\nModelName\t%s\n", kConfigFileHeader, "KV4120");
    WriteItemComment(stream, "D_CONF_ETH_NAME");
    stream.Printf("%s\t%s\n\n", ConfigKey("D_CONF_ETH_NAME").fileKey(), "Line 4 west");
    stream.Printf("\n%s\n", kConfigFileEnd);
    // The first LF must sit one place after the start of the first CR LF, so the first line end is
    // no bare LF.
    EXPECT_EQ(stream.contents().find('\n'), stream.contents().find("\r\n") + 1);
    // The same stream is read without a Rewind by the caller, as the reader goes to the top by
    // itself.
    EXPECT_STREQ(ReadItemText("D_CONF_ETH_NAME", stream), "Line 4 west");
}

}  // namespace

namespace {

// Serves as a complete file in the tests below. The cuts there count characters back from its end,
// so the end line and its CR LF must stay last.
constexpr const char* kWholeFile = "[Lanterra Server Configuration File]\r\nModelName\tX\r\nIPAddress\t10.0.0.1\r\n"
                                   "\r\n# ----------End of File----------\r\n";

}  // namespace

// A file is whole when it reaches its end line (less its last character, as
// the ORV-570 reader stops there); a UTF-16 mark is named before anything else.
TEST(ConfigTextFile, WholeFileCheck)
{
    // Taking 2 characters off removes the CR LF, 3 also the last dash, which is still whole; at 4
    // the file counts as cut. The UTF-16 cases have the complete file behind the mark, so the mark
    // decides the result and not a missing end line.
    const std::string whole = kWholeFile;
    const struct {
        const char* what;
        std::string text;
        uint32_t error;
    } cases[] = {
        {"whole", whole, 0},
        {"end line without its line end", whole.substr(0, whole.size() - 2), 0},
        {"end line less its last character", whole.substr(0, whole.size() - 3), 0},
        {"lines after the end line", whole + "IPAddress\t10.0.0.2\r\n", 0},
        {"end line less two characters", whole.substr(0, whole.size() - 4), kImportErrFileCut},
        {"cut before the end line", whole.substr(0, whole.find("\r\n# ---")), kImportErrFileCut},
        {"indented end line", "[Lanterra Server Configuration File]\r\n # ----------End of File----------\r\n",
         kImportErrFileCut},
        {"empty", "", kImportErrFileCut},
        {"UTF-16 LE", "\xFF\xFE[\0L\0" + whole, kImportErrNotPlainText},
        {"UTF-16 BE", "\xFE\xFF\0[\0L" + whole, kImportErrNotPlainText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ConfigStream in(c.text);
        EXPECT_EQ(WholeConfigFileError(in), c.error);
        std::string first;
        // The check has to put the stream back, or the import after it would start at the end. An
        // empty text has no first line, hence the two expectations that depend on it.
        EXPECT_EQ(in.ReadLine(first), !c.text.empty());  // left at the start
        EXPECT_EQ(in.lineNumber(), c.text.empty() ? 0u : 1u);
    }
}

TEST(ConfigTextFile, UnknownKeysAreTracedWithTheirLines)
{
    std::vector<std::string> traced;
    SetTraceSink([&](const std::string& line) { traced.push_back(line); });
    ConfigStream in(std::string("[Lanterra Server Configuration File]\r\nModelName\tX\r\n# ipaddress 1\r\n"
                                "ipaddress\t10.0.0.1\r\n  Port3_Speed\t1\r\nPort3_Speed:\t1\r\n\r\nMMAC x\r\n") +
                    kWholeFile);
    TraceUnknownKeys(in);
    // The sink holds a reference to traced, so it must go before that vector does.
    SetTraceSink(nullptr);
    EXPECT_EQ(traced, (std::vector<std::string>{
                          "configuration file line 4: \"ipaddress\" is no key of a setting; the line is ignored\n",
                          "configuration file line 6: \"Port3_Speed:\" is no key of a setting; the line is ignored\n",
                          // the next file's header line
                          "configuration file line 9: \"[Lanterra\" is no key of a setting; the line is ignored\n",
                      }));
    EXPECT_STREQ(ReadItemValue("D_CONF_ETH_IPADDR", in), "10.0.0.1");
}

// A begin/end pair is the list its format comment names, or else the list at
// its place when the file holds every pair and none named out of place.
TEST(ConfigTextFile, FramedListPairs)
{
    // The result has one flag for each key, in this order. The place of a pair in the file is
    // matched against the place of its key here, so the order matters.
    const std::string_view keys[] = {"MMAC", "UMAC", ""};
    const std::string mmac = "# MMAC [address] [ports]\n\n", umac = "# ex: UMAC 00-11-22-33-44-55 1\n";
    const std::string pair = "# begin-of-list\n# end-of-list\n", key = "SysVID\t1\n";
    // With one pair deleted, two pairs stand for three keys, so places prove nothing and just the
    // pair named UMAC is held. With three pairs and the first named UMAC, whose place is second,
    // places are given up as well. A key line parts a comment from its pair, which leaves that
    // pair without a name.
    const struct {
        const char* what;
        std::string file;
        std::vector<bool> held;
    } cases[] = {
        {"every pair", mmac + pair + umac + pair + pair, {true, true, true}},
        {"every pair, none named", pair + pair + pair, {true, true, true}},
        {"one pair deleted", umac + pair + pair, {false, true, false}},
        {"a named pair out of its place", umac + pair + pair + pair, {false, true, false}},
        {"a comment naming two lists", mmac + umac + pair + pair + pair, {true, true, true}},
        {"a key line between the comment and its pair", mmac + key + pair + pair, {false, false, false}},
        {"a pair without its end", mmac + "# begin-of-list\n" + umac + pair, {false, false, false}},
        {"indented markers", mmac + " # begin-of-list\n # end-of-list\n", {false, false, false}},
        {"no pair", mmac + umac + key, {false, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ConfigStream in(c.file);
        // The flags are compared as a whole, so a pair credited to the wrong list fails as much as
        // a missed one.
        EXPECT_EQ(FramedListPairs(in, keys), c.held);
        std::string first;
        EXPECT_TRUE(in.ReadLine(first));  // left at the start
        EXPECT_EQ(in.lineNumber(), 1u);
    }
}
