// Writes the seed corpora of the fuzz entries: fuzz_corpus_gen FOLDER makes
// FOLDER/<entry>/<seed> for every entry (scripts/fuzz.sh --seeds puts them in
// tests/fuzz/corpus). Datagrams, replies and recordings are built byte by byte
// from the wire and file formats; the import seeds are the project's own
// exports of a zero, an all-0xFF and a random record of each row, each behind
// the record head that makes the same record, and the golden export of each
// row's tests (their key lines).
#include <arpa/inet.h>
#include <linux/rtnetlink.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "CommandReplyOps.h"
#include "RecordInput.h"
#include "config/ConfigConverterTable.h"
#include "config/ConfigItemTable.h"
#include "config/ConfigStream.h"
#include "config/ConfigTextFile.h"
#include "config/orv570/Record570.h"
#include "video/RecordingBuilder.h"

namespace {

namespace fs = std::filesystem;
// Set once by main before the seed functions run. Seed resolves its paths against it, so a call
// made earlier would write below the current folder.
fs::path g_root;
// A seed that cannot be written is counted here and the run goes on; main turns a count above zero
// into exit status 1.
int g_failures = 0;

// Writes one seed file, replacing one of the same name, so two calls with equal entry and name
// leave only the later bytes. A rerun refreshes the corpus in place but does not remove a seed
// whose name is no longer used here.
void Seed(const std::string& entry, const std::string& name, const std::string& bytes)
{
    fs::create_directories(g_root / entry);
    const fs::path path = g_root / entry / name;
    if (!fuzz::WriteFile(path.string(), bytes)) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        ++g_failures;
    }
}

std::string Str(const Bytes& b) { return std::string(b.begin(), b.end()); }

// The braces choose the string constructor that takes a list of characters, so the result has two
// bytes even when one or both are zero. 0x1234 gives 34 12.
std::string Le16(uint16_t v) { return {char(v & 0xFF), char(v >> 8)}; }
// Low half first, each half through Le16: 0x01040100 gives 00 01 04 01.
std::string Le32(uint32_t v) { return Le16(uint16_t(v)) + Le16(uint16_t(v >> 16)); }
std::string Be16(uint16_t v) { return {char(v >> 8), char(v & 0xFF)}; }
// An address as it lies in memory (network order), given as a.b.c.d.
uint32_t Ip(const char* text) { return inet_addr(text); }
std::string Raw32(uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }

// ---- search replies: C9 . . . id(le16) webport(be32) model(le16) serial(le16)
// interface(4) MAC(6), and for a video server a 40-byte name.
const uint16_t kSearchId = 0x1234;
const uint32_t kInterface = Ip("10.0.1.1");
const uint32_t kSender = Ip("10.0.1.5");

// Builds the longest form first and cuts it to the wanted length at the end, so one function
// serves the 24-byte form, the 64-byte form with a name, and the wrong lengths.
std::string SearchReply(uint16_t model, size_t length, const char* name = "")
{
    // 24 bytes of fixed fields and 40 of name. The zeros also pad a short name.
    std::string b(64, '\0');
    b[0] = char(0xC9);
    b.replace(4, 2, Le16(kSearchId));
    b.replace(6, 4, std::string{0, 0, char(0x1F), char(0x90)});  // web port 8080
    b.replace(10, 2, Le16(model));
    b.replace(12, 2, Le16(12345));
    b.replace(14, 4, Raw32(kInterface));
    b.replace(18, 6, std::string{0x00, 0x11, 0x22, 0x33, 0x44, 0x55});
    // A 40-character name runs to the last byte and leaves no NUL behind it; an empty name
    // replaces nothing.
    b.replace(24, std::strlen(name), name);
    b.resize(length);
    return b;
}

void SearchSeeds()
{
    auto seed = [](const char* name, const std::string& datagram, uint32_t filter = 0xFFFFFFFF,
                   uint32_t interfaceAddress = kInterface) {
        // The 14-byte head tells the entry what was asked for: the id, then the interface, the
        // sender and the filter as raw addresses. The reply carries the same id and interface
        // constants, so they agree unless a seed changes one side.
        Seed("search_judge", name,
             Le16(kSearchId) + Raw32(interfaceAddress) + Raw32(kSender) + Raw32(filter) + datagram);
    };
    seed("switch-kv4120", SearchReply(0x4B08, 24));
    seed("switch-orv350", SearchReply(0x3C08, 24));
    seed("switch-lts", SearchReply(0x2C18, 24));
    seed("switch-orv570", SearchReply(0x0570, 24));
    seed("switch-unknown-model", SearchReply(0x1234, 24));
    seed("video-server", SearchReply(0x1280, 64, "KAMIO-1280"));
    // The name fills its field completely, so a reader has to stop at 40 characters without a
    // terminator. The temporary string lives until the call returns, which keeps the pointer
    // valid.
    seed("video-server-full-name", SearchReply(0x1288, 64, std::string(40, 'N').c_str()));
    std::string wrong = SearchReply(0x4B08, 24);
    wrong[0] = char(0xC8);
    seed("wrong-opcode", wrong);
    wrong = SearchReply(0x4B08, 24);
    // Byte 4 is the low byte of the id, so the reply now says 0x1235 where the head says 0x1234.
    wrong[4] = 0x35;
    seed("wrong-id", wrong);
    seed("other-interface", SearchReply(0x4B08, 24), 0xFFFFFFFF, Ip("10.0.2.1"));
    seed("filtered", SearchReply(0x4B08, 24), Ip("10.0.1.6"));
    seed("filter-names-sender", SearchReply(0x1280, 64, "KAMIO"), kSender);
    // One byte short: the last byte of the MAC is missing. The next seed is one byte too long
    // instead.
    seed("length-23", SearchReply(0x4B08, 23));
    seed("length-65", SearchReply(0x1280, 64, "KAMIO") + "x");
    seed("empty", "");
}

// ---- get-info replies: 81 status . . id(le16), firmware(le32) at 22, flags at
// 26, name(30) at 28, netmask and gateway at 78; 98: DNS, DNS, mode; 178: the
// location; 1186: module types at 90, eight names of 16 and texts of 120.
const uint16_t kInfoId = 0x0BCD;

// Fills the 1186-byte layout as far as the wanted length has the fields, then cuts it. The netmask
// and gateway end at byte 86, which is the shortest complete form.
std::string InfoReply(size_t length)
{
    std::string b(1186, '\0');
    b[0] = char(0x81);
    b.replace(4, 2, Le16(kInfoId));
    b.replace(22, 4, Le32(0x01040100));
    b[26] = 0x03;
    b.replace(28, 11, "Hall switch");
    b.replace(78, 4, Raw32(Ip("255.255.255.0")));
    b.replace(82, 4, Raw32(Ip("10.0.0.1")));
    // These two lengths hold DNS and mode in bytes 86 to 97, where the 1186-byte form has its
    // module types from 90 on. The two layouts overlap, so a reply may get only one of them.
    if (length == 98 || length == 178) {
        b.replace(86, 4, Raw32(Ip("8.8.8.8")));
        b.replace(90, 4, Raw32(Ip("1.1.1.1")));
        b.replace(94, 4, Le32(2));
        if (length == 178)
            b.replace(98, 6, "Hall 3");
    }
    if (length == 1186) {
        // The eight types take bytes 90 to 97, the names 98 to 225 and the texts 226 to 1185,
        // since 226 + 8 * 120 = 1186. A change to one width moves what follows.
        for (int i = 0; i < 8; ++i) {
            b[size_t(90 + i)] = char(i & 1);
            // Names are 16 equal letters, A for the first module to H for the last, with no NUL,
            // so a name read past its width shows the next one's letter. The texts are short and
            // zero-padded.
            b.replace(size_t(98 + 16 * i), 16, std::string(16, char('A' + i)));
            b.replace(size_t(226 + 120 * i), 6, "module");
        }
    }
    b.resize(length);
    return b;
}

void GetInfoSeeds()
{
    auto seed = [](const char* name, uint8_t kind, uint16_t model, const std::string& reply) {
        // The head is five bytes: the id the entry expects, the kind and the model. The reply
        // follows directly.
        Seed("getinfo_judge", name, Le16(kInfoId) + char(kind) + Le16(model) + reply);
    };
    seed("switch-86", 0, 0x4B08, InfoReply(86));
    seed("video-86", 1, 0x1280, InfoReply(86));
    seed("video-98", 1, 0x1280, InfoReply(98));
    seed("video-178", 1, 0x1288, InfoReply(178));
    seed("orv570-1186", 0, 0x0570, InfoReply(1186));
    // The same bytes as a valid video reply of 178, given with kind 0 and a switch model: only the
    // head makes this a different case.
    seed("switch-178-refused", 0, 0x4B08, InfoReply(178));
    std::string bad = InfoReply(86);
    bad[1] = 1;
    seed("status-1", 0, 0x4B08, bad);
    bad = InfoReply(98);
    // Byte 5 is the high byte of the id: 0x0BCD becomes 0x0CCD, so comparing the low byte alone
    // would miss it.
    bad[5] = 0x0C;
    seed("wrong-id", 1, 0x1280, bad);
    seed("length-85", 0, 0x4B08, InfoReply(86).substr(0, 85));
    seed("empty", 0, 0x4B08, "");
}

// ---- command replies: head op, param, value(le16), then what the device sends.

std::string Ok(uint8_t opcode) { return {char(opcode), 1}; }

void CommandSeeds()
{
    auto seed = [](const char* name, uint8_t op, uint8_t param, uint16_t value, const std::string& reply) {
        // Four bytes of head, then everything the device sends during the command in one run. An
        // operation that waits for several answers needs them here one after the other, in the
        // order it reads them.
        Seed("command_reply", name, std::string{char(op), char(param)} + Le16(value) + reply);
    };
    // Six bytes. The cut seed keeps the first four, so the device falls silent two bytes before
    // the end.
    const std::string challenge = {0x14, 4, 0x11, 0x22, 0x33, 0x44};
    seed("challenge", kOpChallenge, 0, 0, challenge);
    seed("challenge-cut", kOpChallenge, 0, 0, challenge.substr(0, 4));
    // Login takes two answers: the challenge, then the opcode with a result byte. The refused seed
    // differs only in that last byte, 0 for 1.
    seed("login", kOpLogin, 0, 0, challenge + Ok(0x00));
    seed("login-refused", kOpLogin, 0, 0, challenge + std::string{0, 0});
    seed("commit", kOpCommit, 0, 0, Ok(0x0C));
    seed("commit-wrong-opcode", kOpCommit, 0, 0, Ok(0x0D));
    seed("set-flag", kOpFlag, 1, 48, Ok(0x23));
    seed("set-default", kOpCommand, 1, 0, Ok(0x29));
    seed("clear-plus30", kOpCommand, 0, 0, Ok(0x2B));
    seed("video-address", kOpVideoAddress, 0, 0, Ok(0x22));
    seed("info-text", kOpInfoText, 0, 1023, std::string{0x21} + Be16(11) + "Hall switch");
    // The reply announces 11 characters while the head's value is 5; the seed before has the same
    // text with 1023.
    seed("info-text-too-long", kOpInfoText, 0, 5, std::string{0x21} + Be16(11) + "Hall switch");
    seed("info-text-empty", kOpInfoText, 0, 1023, std::string{0x21} + Be16(0));
    // Announces 40 bytes and sends 9, so the reader meets the end of the data inside the text.
    seed("info-text-cut", kOpInfoText, 0, 1023, std::string{0x21} + Be16(40) + "only part");
    seed("info-text2", kOpInfoText2, 0, 1023, std::string{0x24} + Be16(4) + "text");
    // Row 2 (KV4120 1.0) has the smallest record; the seed stays small.
    const int size = ConfigConverterTable[2].RecordSize();
    std::string record(size_t(size), '\0');
    // 31 is odd, so the byte values repeat only after 256 positions: 07, 26, 45 and so on. A
    // record shifted by a few bytes therefore differs from the right one, which a constant fill
    // would hide.
    for (size_t i = 0; i < record.size(); ++i)
        record[i] = char(i * 31 + 7);
    seed("read-record", kOpReadRecord, 2, 0, std::string{0x08} + Be16(uint16_t(size)) + record);
    // The announced size is one less than the row's record, though the whole record follows. The
    // next seed announces four bytes more and does send them; the cut seed announces the right
    // size and sends at most 100 bytes.
    seed("read-record-short", kOpReadRecord, 2, 0, std::string{0x08} + Be16(uint16_t(size - 1)) + record);
    seed("read-record-long", kOpReadRecord, 2, 0, std::string{0x08} + Be16(uint16_t(size + 4)) + record + "more");
    seed("read-record-cut", kOpReadRecord, 2, 0, std::string{0x08} + Be16(uint16_t(size)) + record.substr(0, 100));
    seed("write-record", kOpWriteRecord, 2, 0, Ok(0x09));
    seed("password", kOpPassword, 0, 0, Ok(0x15));
    // The length counts what comes after it: 4 bytes, the 11 characters of text, 4 bytes and 16
    // bytes, which is 24 + 11 = 35. A longer text must change both the string and the 11.
    std::string field = std::string{0x18} + Be16(24 + 11) + Le32(0x01020304) + "protected!!" +
                        std::string{1, 2, 3, 4} + std::string(16, char(0xAB));
    seed("protected-request", kOpProtectedRequest, 0, 0, field);
    seed("protected-get", kOpProtectedGet, 0, 0, field);
    // A text of 45 gives 24 + 45 = 69 bytes. The next seed has one more in both the length and the
    // data, so the pair brackets the limit.
    seed("protected-get-longest", kOpProtectedGet, 0, 0,
         std::string{0x18} + Be16(24 + 45) + std::string(69, 'p'));
    seed("protected-get-too-long", kOpProtectedGet, 0, 0,
         std::string{0x18} + Be16(24 + 46) + std::string(70, 'p'));
    seed("protected-set", kOpProtectedSet, 0, 0, Ok(0x17));
    seed("port-masks", kOpPortMasks, 0, 0, std::string{0x1E, 0} + Le32(0x03FFFFFF) + Le32(0x03FFFFFF));
    const std::string text = "[Network]\r\nIP=10.0.0.5\r\n";
    seed("text-config", kOpTextConfig, 0, 0, std::string{0x20} + Be16(uint16_t(text.size())) + text);
    // Announces 400 bytes where the text has 24.
    seed("text-config-cut", kOpTextConfig, 0, 0, std::string{0x20} + Be16(400) + text);
    seed("text-config-empty", kOpTextConfig, 0, 0, std::string{0x20} + Be16(0));
    // The closing message of an upload is 32 bytes: opcode, status and 30 bytes of name. The same
    // string is altered step by step below, so the order of these seeds matters: the status set
    // for the second one is still there in the third.
    std::string final(32, '\0');
    final[0] = 0x1F;
    seed("upload-config", kOpUploadConfig, 0, 0, std::string{0x1F, 0} + final);
    final[1] = char(0xFD);
    // Replaces seven bytes by seven, so the message keeps its 32 bytes and the name is followed by
    // zeros.
    final.replace(2, 7, "Network");
    seed("upload-config-invalid-function", kOpUploadConfig, 0, 0, std::string{0x1F, 0} + final);
    // The name takes bytes 2 to 31, right to the end of the message, so no NUL ends it.
    final.replace(2, 30, std::string(30, 'F'));
    seed("upload-config-function-30", kOpUploadConfig, 0, 0, std::string{0x1F, 0} + final);
    seed("upload-config-refused", kOpUploadConfig, 0, 0, std::string{0x1F, 1});
    // The param byte is the converter row. The four answers are those of the single seeds above in
    // this order: write record, password, protected set, commit. A change in the order of the
    // steps needs the same change here.
    for (uint8_t row = 0; row < kConfigConverterRows; ++row)
        seed(("apply-record-row" + std::to_string(row)).c_str(), kOpApplyRecord, row, 0x55,
             Ok(0x09) + Ok(0x15) + Ok(0x17) + Ok(0x0C));
    // The second answer refuses, and nothing is given for the two steps after it: the operation
    // has to end there or wait for bytes that do not come.
    seed("apply-record-password-refused", kOpApplyRecord, 2, 0, Ok(0x09) + std::string{0x15, 0});
    // For this operation the param selects the kind of image, 0 to 3, and each kind answers with
    // its own opcode. The last seed passes 4 and has no reply at all.
    seed("upload-firmware", kOpUploadImage, 0, 0, std::string{0x0D, 0} + std::string{0x0D, 1});
    seed("upload-firmware-status", kOpUploadImage, 0, 0, std::string{0x0D, char(0xF9)});
    seed("upload-bios", kOpUploadImage, 1, 0, std::string{0x25, 1} + std::string{0x25, 1});
    seed("upload-fbbin", kOpUploadImage, 2, 0, std::string{0x27, 1} + std::string{0x27, char(0xFC)});
    seed("upload-plus30", kOpUploadImage, 3, 0, std::string{0x2A, 1});
    seed("upload-bad-kind", kOpUploadImage, 4, 0, "");
}

// ---- HTTP replies: head op (0 export, 1 import), model low byte index, reply.
void HttpSeeds()
{
    auto seed = [](const char* name, uint8_t op, uint8_t low, const std::string& reply) {
        Seed("video_http", name, std::string{char(op), char(low)} + reply);
    };
    const std::string ini = "[System]\r\nName=camera\r\n[Network]\r\nIP=10.0.0.5\r\n";
    // The length is computed from the text, so editing the file above keeps this reply consistent.
    seed("export", 0, 0, "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
                             std::to_string(ini.size()) + "\r\n\r\n" + ini);
    // Without a length, an HTTP/1.0 body ends where the connection closes.
    seed("export-no-length", 0, 0, "HTTP/1.0 200 OK\r\n\r\n" + ini);
    seed("export-401", 0, 0, "HTTP/1.0 401 Unauthorized\r\nContent-Length: 0\r\n\r\n");
    // The status line says 200; only the page's text tells of the refusal, so checking the status
    // alone would take this page for the exported file.
    seed("export-unauthorized-page", 0, 0,
         "HTTP/1.0 200 OK\r\n\r\n<html><body>Access Error: Unauthorized</body></html>");
    seed("export-404", 0, 0, "HTTP/1.0 404 Not Found\r\nContent-Length: 9\r\n\r\nnot found");
    seed("export-cut-head", 0, 0, "HTTP/1.0 200 OK\r\nContent-Le");
    // The length promises 500 bytes and 47 follow before the connection ends.
    seed("export-cut-body", 0, 0, "HTTP/1.0 200 OK\r\nContent-Length: 500\r\n\r\n" + ini);
    seed("export-nothing", 0, 0, "");
    // The spelling is part of the seed. This phrase goes with low byte 1, the ordinary one in the
    // next seed with 0.
    seed("import-0x88", 1, 1, "HTTP/1.0 200 OK\r\n\r\n<html>Sueecess</html>");
    seed("import-0x80", 1, 0, "HTTP/1.0 200 OK\r\n\r\n<html>Config File Import Success</html>");
    seed("import-failure", 1, 0, "HTTP/1.0 200 OK\r\n\r\n<html>Config File Import Failure</html>");
    seed("import-other-model", 1, 2, "HTTP/1.0 200 OK\r\n\r\nConfig File Import Success");
    seed("import-nothing", 1, 1, "");
}

// ---- configuration text files.
std::string FileKey(int slot) { return ConfigItemTable[size_t(slot)].fileKey; }

void TextReaderSeeds()
{
    auto seed = [](const std::string& name, uint16_t selector, const std::string& text) {
        // The selector carries the item's slot, and some seeds also set its top bit. That works as
        // long as slots stay below 0x8000.
        Seed("text_readers", name, Le16(selector) + text);
    };
    // A few items of every kind: an address, a name, a list and a flag.
    const char* items[] = {"D_CONF_ETH_IPADDR", "D_CONF_ETH_NAME", "D_CONF_ETH_WARN_TO1",
                           "D_CONF_ETH_PASSWORD"};
    for (const char* item : items) {
        const int slot = FindConfigItem(item);
        const std::string key = FileKey(slot);
        // The comment line holds the key as well, so a reader that looks for the key anywhere in
        // the text finds the comment before the real line.
        const std::string base = std::string(kConfigFileHeader) + "\r\n# comment " + key + " x\r\n";
        // Drops the seven characters of "D_CONF_", so D_CONF_ETH_NAME names its seeds
        // ETH_NAME-value, ETH_NAME-text and so on.
        const std::string name = std::string(item).substr(7);
        // Two tabs before the value and two blanks behind it show whether both ends are trimmed.
        seed(name + "-value", uint16_t(slot), base + key + "\t\t10.0.0.5  \r\n" + kConfigFileEnd + "\r\n");
        seed(name + "-text", uint16_t(slot | 0x8000), base + key + " two words\tand a tab \r\n");
        seed(name + "-indented", uint16_t(slot), base + "   " + key + " indented\n");
        // The same key four times, with both kinds of line end, one line without a value and a
        // last line without any line end.
        seed(name + "-list", uint16_t(slot), base + key + " first\n" + key + " second\r\n" + key + "\n" + key + " third");
        seed(name + "-long", uint16_t(slot | 0x8000), base + key + " " + std::string(400, 'v') + "\n");
        seed(name + "-missing", uint16_t(slot), base + "Other value\n");
    }
    // The length 7 is needed: built from the literal alone, the string would stop at the NUL and
    // hold only " na".
    seed("nul-in-line", uint16_t(FindConfigItem("D_CONF_ETH_NAME")),
         FileKey(FindConfigItem("D_CONF_ETH_NAME")) + std::string(" na\0me\n", 7));
    seed("empty", 0, "");
}

void PreParseSeeds()
{
    auto seed = [](const char* name, uint8_t model, uint32_t ip, const std::string& text) {
        std::string head(1, char(model));
        // 25 bytes in front of the text: the model index and six 4-byte values. A field added to
        // the head has to be added here too, or the entry takes the start of the text for it.
        head += Le32(0) + Raw32(ip) + Raw32(Ip("255.255.255.0")) + Raw32(Ip("10.0.0.1")) +
                Raw32(0) + Raw32(Ip("8.8.8.8"));
        Seed("import_preparse", name, head + text);
    };
    const std::string header = std::string(kConfigFileHeader) + "\r\n";
    const std::string addresses =
        "# Address\r\nAUTOIP\t0\r\nIPAddress\t10.0.0.9\r\nNetmask\t255.255.255.0\r\nGateway\t10.0.0.1\r\n"
        "DNSIP1\t1.1.1.1\r\nDNSIP\t8.8.8.8\r\n";
    // Model 22 of the name table is "ORV-350"; 50 is "ORV-570".
    seed("same-model", 22, Ip("10.0.0.5"), header + "ModelName\tORV-350\r\n" + addresses);
    // The file is for ORV-350 as before, but the head holds index 23 instead of 22. The line also
    // uses a blank and a bare newline where the first seed has a tab and CRLF.
    seed("prefix-model", 23, Ip("10.0.0.5"), header + "ModelName ORV-350\n" + addresses);
    seed("unchanged", 22, Ip("10.0.0.9"), header + "ModelName\tORV-350\r\n" + addresses);
    seed("empty-model", 50, Ip("10.0.0.5"), header + "ModelName\r\n" + addresses);
    seed("model-mismatch", 50, Ip("10.0.0.5"), header + "ModelName\tORV-350\r\n" + addresses);
    seed("no-model-line", 22, Ip("10.0.0.5"), header + addresses);
    seed("wrong-header", 22, Ip("10.0.0.5"), "[Lanterra Server Config]\r\nModelName\tORV-350\r\n");
    // IPAddress occurs twice here: first with 150 digits, then the normal line from the address
    // block. The model name is followed by 200 blanks and a letter, which puts the end of the
    // value far from its start.
    seed("long-lines", 22, Ip("10.0.0.5"),
         header + "ModelName\tORV-350" + std::string(200, ' ') + "x\r\nIPAddress " + std::string(150, '1') + "\r\n" + addresses);
    seed("empty", 22, 0, "");
}

// ---- recordings.
Bytes PesRecording(uint8_t videoId, bool withAudio, int frames)
{
    Bytes b;
    // Each round adds a pack header, a video packet and, if wanted, a sound packet, so the two
    // streams alternate. The first argument of PesVideo rises by one per frame, from 1000.
    for (int i = 0; i < frames; ++i) {
        Append(b, PackHeader());
        Append(b, PesVideo(uint32_t(1000 + i), 0x11, Mpeg4Frame(i == 0, 60), videoId));
        if (withAudio)
            Append(b, PesAudio(Sound(80)));
    }
    return b;
}

// The opening key group counts as the first frame and another group of 640 by 480 closes the
// recording on top of the count. Four frames give 1000, 1033, 1066 and 1099, then the closing
// group at 1132.
Bytes H264Recording(int frames)
{
    Bytes b = H264KeyGroup(1000);
    for (int i = 1; i < frames; ++i)
        Append(b, H264Frame(uint32_t(1000 + 33 * i)));
    Append(b, H264KeyGroup(1000 + 33 * uint32_t(frames), 640, 480, 40));
    return b;
}

void RecordingSeeds()
{
    // The two bytes after E0 are the packet's length. They are zero, so the header does not say
    // where the packet ends and the reader must find that from what follows.
    Bytes open = {0, 0, 1, 0xE0, 0, 0, 0x81, 0x80, 32};
    // The filler 0x44 cannot form the start code 00 00 01, so the open packet holds no false end.
    // The sound packet behind it supplies the next real start.
    open.resize(48, 0x44);
    Append(open, PesAudio(Sound(40)));
    const std::vector<std::pair<const char*, Bytes>> recordings = {
        {"mpeg4-with-sound", PesRecording(0xE0, true, 4)},
        {"mpeg4-video-only", PesRecording(0xE0, false, 3)},
        {"motion-jpeg", PesRecording(0xD0, true, 3)},
        {"sound-only", [] {
             Bytes b;
             // The second argument changes with each packet, so a packet lost, doubled or out of
             // order changes the result.
             for (int i = 0; i < 4; ++i)
                 Append(b, PesAudio(Sound(120, uint8_t(0x70 + i))));
             return b;
         }()},
        {"open-length-packet", open},
        {"h264", H264Recording(4)},
        {"h264-slice-without-stamp", [] {
             Bytes b = H264KeyGroup(500);
             // The slice is appended bare, where H264Recording goes through H264Frame.
             Append(b, Nal(0x41, 20));
             return b;
         }()},
        {"cut-packet", [] {
             Bytes b = PesRecording(0xE0, true, 2);
             // With sound on, a sound packet comes last, so the missing 30 bytes are taken from
             // the end of the file's last packet.
             b.resize(b.size() - 30);
             return b;
         }()},
        {"not-a-recording", Bytes{'J', 'F', 'I', 'F', 0, 1, 2, 3}},
    };
    // Both entries get the same recordings. The reader takes the bytes as they are, while the
    // converter needs its choice byte in front.
    for (const auto& [name, bytes] : recordings) {
        Seed("recording_reader", name, Str(bytes));
        // 3: video and sound as the file has them; 1 video only; 2 sound only.
        Seed("avi_convert", name, std::string(1, char(3)) + Str(bytes));
    }
    Seed("avi_convert", "mpeg4-video-choice", std::string(1, char(1)) + Str(PesRecording(0xE0, true, 2)));
    // Asks for sound only from a recording that has none, which leaves nothing to convert.
    Seed("avi_convert", "sound-choice-without-sound", std::string(1, char(2)) + Str(PesRecording(0xE0, false, 2)));
    Seed("avi_convert", "h264-sound-choice", std::string(1, char(2)) + Str(H264Recording(2)));
    // 8: at most 8 chunks; 4: units of at most 4096 bytes (both cut the copy).
    Seed("avi_convert", "mpeg4-sound-chunk-cut", std::string(1, char(3 | 8)) + Str(PesRecording(0xE0, true, 12)));
    Seed("avi_convert", "h264-chunk-cut", std::string(1, char(3 | 8)) + Str(H264Recording(12)));
    // Two ordinary frames come first, so the copy is under way when it meets the large unit; the
    // sound packet then ends that open packet.
    Bytes large = PesRecording(0xE0, true, 2);
    Bytes openLarge = {0, 0, 1, 0xE0, 0, 0, 0x81, 0x80, 32};
    // 6000 bytes exceed the 4096 that choice bit 4 allows for a unit.
    openLarge.resize(6000, 0x44);
    Append(large, openLarge);
    Append(large, PesAudio(Sound(40)));
    Seed("avi_convert", "open-length-unit-cut", std::string(1, char(3 | 4)) + Str(large));
}

// ---- kernel answers (NetLinkReplyFuzz.cpp): per attempt a control byte, an
// error code, the routes per datagram, the number of routes, then each route's
// shape, destination (le32, network order in memory), prefix and gateway.
void NetLinkReplySeeds()
{
    struct Route {
        uint8_t shape;
        const char* destination;
        uint8_t prefix;
        const char* gateway;
    };
    // Encodes one attempt as a 4-byte head and 10 bytes per route. The routes per datagram are
    // stored less one, so perPart must be at least 1. Three routes with perPart 2 give 34 bytes,
    // served as one datagram of two routes and one of a single route.
    auto attempt = [](uint8_t control, uint8_t error, uint8_t perPart, const std::vector<Route>& routes) {
        std::string a = {char(control), char(error), char(perPart - 1), char(routes.size())};
        for (const Route& r : routes)
            a += std::string(1, char(r.shape)) + Raw32(Ip(r.destination)) + std::string(1, char(r.prefix)) +
                 Raw32(Ip(r.gateway));
        return a;
    };
    // Link, via a gateway, multipath (shapes 0-2); spoiled (3-5); ignored (6-7).
    const std::vector<Route> host = {{0, "10.1.0.0", 24, "0.0.0.0"},
                                     {1, "10.60.0.0", 16, "10.1.0.254"},
                                     {2, "10.70.0.0", 16, "10.1.0.252"}};
    const std::string whole = attempt(0, 0, 2, host);
    Seed("netlink_replies", "whole", whole);
    // Attempts are simply joined: the first, with control bit 1, holds one route, and the complete
    // table follows. Keeping the first attempt's route would list it twice.
    Seed("netlink_replies", "interrupted-then-whole", attempt(1, 0, 1, {host[0]}) + whole);
    std::string interrupted;
    // Five interrupted attempts come first, so the whole table is the sixth and only a reader that
    // tries that often would see it.
    for (int k = 0; k < 5; ++k)
        interrupted += attempt(1, 0, 3, host);
    Seed("netlink_replies", "interrupted-every-time", interrupted + whole);
    Seed("netlink_replies", "ack-inside", attempt(2, 0, 3, host));
    Seed("netlink_replies", "error-inside", attempt(2, 16, 3, host));
    Seed("netlink_replies", "failed-end", attempt(4, 3, 3, host));
    Seed("netlink_replies", "cut", attempt(8, 0, 1, host));
    // The control values are single bits, so two conditions can be joined in one attempt, as here.
    Seed("netlink_replies", "stray-datagrams", attempt(16 | 32, 0, 2, host));
    Seed("netlink_replies", "no-end", attempt(64, 0, 2, host));
    // Each of the three spoiled shapes has its own attempt. The first also has a good route ahead
    // of the bad one, so a partial list exists when the fault appears.
    Seed("netlink_replies", "spoiled-routes",
         attempt(0, 0, 1, {host[0], {3, "10.60.0.0", 16, "10.1.0.254"}}) +
             attempt(0, 0, 1, {{4, "10.60.0.0", 16, "10.1.0.254"}}) +
             attempt(0, 0, 1, {{5, "10.60.0.0", 16, "10.1.0.254"}}));
    Seed("netlink_replies", "other-family-and-noop",
         attempt(0, 0, 2, {host[1], {6, "10.61.0.0", 16, "0.0.0.0"}, {7, "0.0.0.0", 0, "0.0.0.0"}}));
    Seed("netlink_replies", "empty-table", attempt(0, 0, 1, {}));
    // The route to one address: the first attempt's first route, then the ack
    // (an error where the ack belongs): found, or unreachable.
    Seed("netlink_replies", "route-to-one-address", attempt(2, 0, 1, {host[1]}));
    // The error travels in one byte; ENETUNREACH is 101 on common Linux platforms and fits.
    Seed("netlink_replies", "no-route-to-one-address", attempt(2, ENETUNREACH, 1, {}));
    Seed("netlink_replies", "two-routes-to-one-address", attempt(2, 0, 1, {host[1], host[1]}));
    // Sockets to the first route's address (shapes 0, 1), one nobody holds (2),
    // one with a three-byte attribute (3); spoiled (4, 5).
    Seed("netlink_replies", "sockets", attempt(0, 0, 2, {host[1], {2, "10.60.0.0", 16, "0.0.0.0"},
                                                          {3, "10.60.0.0", 16, "10.1.0.254"}}));
    Seed("netlink_replies", "spoiled-sockets",
         attempt(0, 0, 1, {host[1], {4, "10.60.0.0", 16, "10.1.0.254"}}));
    Seed("netlink_replies", "socket-cut-short", attempt(0, 0, 1, {host[1], {5, "10.60.0.0", 16, "0.0.0.0"}}));
    // The usual head with control 128, then the size 20 in two bytes. The message below is exactly
    // that long: a 16-byte netlink header, whose own length field also says 20, and four bytes of
    // payload, fewer than the 12 of a route header.
    std::string raw = {char(128), 0, 0, char(20), 0};
    raw += Le32(20) + Le16(RTM_NEWROUTE) + Le16(2) + Le32(1) + Le32(0) + Le32(0x7FFFFFFF);
    Seed("netlink_replies", "raw", raw);
}

// ---- the helper's arguments: the table's result first, then NUL-separated arguments.
void NetAdminSeeds()
{
    auto seed = [](const char* name, uint8_t result, const std::vector<std::string>& args) {
        std::string s(1, char(result));
        // A NUL goes between arguments only, not behind the last. It is built by count because the
        // literal "\0" would add an empty string. An empty list leaves just the result byte.
        for (size_t i = 0; i < args.size(); ++i)
            s += (i ? std::string(1, '\0') : std::string()) + args[i];
        Seed("netadmin_args", name, s);
    };
    seed("neigh-set", 0, {"neigh-set", "2", "10.9.0.7", "00:11:22:aa:BB:cc"});
    seed("neigh-set-exists", 6, {"neigh-set", "2", "10.9.0.7", "00:11:22:33:44:55"});
    seed("neigh-del", 0, {"neigh-del", "2", "10.9.0.7", "00:11:22:33:44:55"});
    seed("route-add", 0, {"route-add", "3", "192.168.7.20", "10.9.0.1"});
    seed("route-change", 5, {"route-change", "3", "192.168.7.20", "10.9.0.1"});
    seed("route-del", 0, {"route-del", "3", "192.168.7.20"});
    seed("route-del-old-form", 0, {"route-del", "3", "192.168.7.20", "32", "20", "0", "0", "254", "1"});
    seed("ifindex-0", 0, {"neigh-set", "0", "10.9.0.7", "00:11:22:33:44:55"});
    seed("too-many", 7, {"route-add", "3", "192.168.7.21", "10.9.0.1"});
    seed("mac-with-dashes", 0, {"neigh-set", "2", "10.9.0.7", "00-11-22-33-44-55"});
    seed("address-short-form", 0, {"neigh-del", "2", "10.9"});
    seed("ifindex-signed", 0, {"neigh-del", "-2", "10.9.0.7"});
    // One more than the largest 32-bit signed number, 2147483647.
    seed("ifindex-too-large", 0, {"neigh-del", "2147483648", "10.9.0.7"});
    seed("extra-argument", 0, {"neigh-del", "2", "10.9.0.7", "x"});
    // The index starts with a valid digit, so a parser that stops at the first other character
    // would take it for 2.
    seed("shell-text", 0, {"neigh-set", "2;reboot", "10.9.0.7", "$(id)"});
    seed("unknown-op", 0, {"addr-add", "2", "10.9.0.7"});
    seed("no-arguments", 0, {});
}

// ---- device records and the project's exports of them.
std::string KeyLines(const std::string& text)
{
    std::string out;
    // Has no step of its own: the position moves at the end of the body, to the start of the next
    // line.
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        // The newline stays with its line, so kept lines keep their own ends, and a last line
        // without one runs to the end of the text. Either way the position advances and the loop
        // ends.
        end = end == std::string::npos ? text.size() : end + 1;
        const std::string line = text.substr(at, end - at);
        // A line holds at least one character here, so its first may be read. Only a # in the
        // first column marks a comment; an indented one is kept.
        if (line[0] != '#' && line.find_first_not_of(" \t\r\n") != std::string::npos)
            out += line;
        at = end;
    }
    return out;
}

// Gives each converter row four export seeds and seven import seeds. An export seed is a record
// head alone; an import seed is such a head with a configuration text behind it.
void RecordSeeds()
{
    struct Kind {
        const char* name;
        uint8_t fill, seed;
    };
    const Kind kinds[] = {{"zero", 0x00, 0}, {"ff", 0xFF, 0}, {"random", 0, 0x5D}};
    for (int row = 0; row < kConfigConverterRows; ++row) {
        const std::string exportEntry = "export_row" + std::to_string(row);
        const std::string importEntry = "import_row" + std::to_string(row);
        for (const Kind& k : kinds) {
            RecordRecipe recipe;
            recipe.fill = k.fill;
            recipe.seed = k.seed;
            // The low 26 bits set, the same value as in the port-masks command seed.
            recipe.masks = 0x03FFFFFF;
            recipe.password = "admin";
            recipe.protectedText = "smtp secret";
            const std::string head = EncodeRecordRecipe(recipe);
            Seed(exportEntry, std::string(k.name) + "-record", head);

            // Reads the head back with the function the entries use, so the text exported here
            // belongs to the very record the import entry builds from that head. Filling a record
            // by hand could drift from it.
            fuzz::Input in(reinterpret_cast<const uint8_t*>(head.data()), head.size());
            const DeviceRecord device = ReadDeviceRecord(in, row);
            ConfigStream stream;
            device.row->ExportText(stream, device.server, device.record.data());
            // Key lines only: every reader scans the whole file for each key, so
            // a seed of comments is slow to run and teaches the fuzzer nothing.
            Seed(importEntry, std::string(k.name) + "-record-export", head + KeyLines(stream.contents()));
        }
        // A plausible record: the golden export of the row's tests, read into a
        // zero record.
        static const char* const kGolden[kConfigConverterRows] = {
            "orv350v09/golden/orv350v09.ini", "orv350v111/golden/orv350v111.ini",
            "kv4120/golden/kv4120v10.ini",    "kv4120/golden/kv4120v141.ini",
            "kv4120/golden/kv4120v151.ini",   "kv4120v206/golden/KV4120-v206-4B08.ini",
            "orv570/golden/orv570.ini"};
        // The family index of the model each golden file names.
        static const uint8_t kGoldenModel[kConfigConverterRows] = {13, 26, 1, 1, 1, 0, 0};
        // The two tables above are indexed by row and sized by the number of rows. A new row must
        // get a value in both: the language fills a missing one with a null path or model 0
        // without a word.
        RecordRecipe plain;
        plain.model = kGoldenModel[row];
        plain.masks = 0x03FFFFFF;
        plain.password = "admin";
        Seed(importEntry, "golden-export",
             EncodeRecordRecipe(plain) + KeyLines(Str(ReadFile(std::string(ORV_TESTS_DIR "/") + kGolden[row]))));
        // Texts at full width: 64 letters laid over the start of the record, a 16-character
        // password and a protected text of 45, the length the longest protected-get seed has.
        RecordRecipe texts;
        texts.seed = 0x21;
        texts.patch = std::string(64, 'T');
        texts.offset = 0;
        texts.password = std::string(16, 'P');
        texts.protectedText = std::string(45, 'S');
        Seed(exportEntry, "full-width-texts", EncodeRecordRecipe(texts));
        // Lines a user may have edited, on a zero record.
        const std::string small = EncodeRecordRecipe(RecordRecipe{}) + kConfigFileHeader + "\r\n";
        Seed(importEntry, "header-only", small);
        Seed(importEntry, "comments-and-blanks",
             small + "# [IP Address]\r\n#IPAddress 10.0.0.1\r\n\r\n  \t\r\n\tIPAddress\t10.0.0.7\r\n" + kConfigFileEnd + "\r\n");
        Seed(importEntry, "wrong-header", EncodeRecordRecipe(RecordRecipe{}) + "[Other File]\r\nIPAddress 10.0.0.1\r\n");
    }
}

// Inputs that once made an entry fail go to findings/ (or pending/ until their
// fix is merged); the generator writes them again only on request.
void PendingSeeds(const fs::path& pending)
{
    // ORV-570 import: a port's trunk group byte 9 in the device record and a
    // file without that port's TrunkGroup line shifted 1u by 34.
    RecordRecipe recipe;
    recipe.masks = 0x03FFFFFF;  // every port there, as ExportConfig fetched them
    // The patch is one byte laid at the trunk group of port entry 3; the rest of the record keeps
    // the recipe's defaults.
    recipe.offset = uint16_t(rec570::PortEntry(3, rec570::kPortTrunkGroup));
    recipe.patch = std::string(1, char(9));
    const std::string text = std::string(kConfigFileHeader) + "\r\nModelName\tORV-570\r\nIPAddress\t10.0.0.5\r\n";
    // Row 6 is the ORV-570 converter, the last in the golden table. The number is fixed here, so a
    // change in the row order has to be carried over.
    const fs::path dir = pending / "import_row6";
    fs::create_directories(dir);
    fuzz::WriteFile((dir / "orv570-trunk-group-9-shift").string(), EncodeRecordRecipe(recipe) + text);
}

}  // namespace

// Each seed function writes entries of its own, so their order does not matter. Exit status 2
// means missing arguments, 1 that some seed could not be written.
int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: fuzz_corpus_gen CORPUS-FOLDER [PENDING-FOLDER]\n");
        return 2;
    }
    g_root = argv[1];
    SearchSeeds();
    GetInfoSeeds();
    CommandSeeds();
    HttpSeeds();
    TextReaderSeeds();
    PreParseSeeds();
    RecordingSeeds();
    NetAdminSeeds();
    NetLinkReplySeeds();
    RecordSeeds();
    // Without a second argument the findings are left out, so a normal run writes only the regular
    // corpus.
    if (argc > 2)
        PendingSeeds(argv[2]);
    return g_failures ? 1 : 0;
}
