// The command connection's replies: one exchange, chosen by the head, against a
// peer over a socketpair that has already sent the fuzzed reply bytes and then
// closed its side, so that every wait ends at once. Output buffers are on the
// heap at exactly their documented sizes; each exchange returns only its
// documented results, texts are terminated, a failed read leaves the record
// all zero and leaves no file.
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "CommandReplyOps.h"
#include "FuzzSupport.h"
#include "config/ConfigConverterTable.h"
#include "device/ConfigOperations.h"
#include "device/ConfigTransfer.h"
#include "device/Connection.h"
#include "device/DeviceCommands.h"
#include "device/ImageUpload.h"
#include "device/VideoConfigTransfer.h"

namespace {

// The result rule shared by most exchanges: 0 for success, -1 for failure, and no other number.
bool ZeroOrFail(int r) { return r == 0 || r == -1; }

// The listing the exchanges that need one take.
ServerInfo Device(uint8_t param)
{
    ServerInfo s;
    const ConfigConverterEntry& row = ConfigConverterTable[param % kConfigConverterRows];
    // Matched to the table by index, so the order must follow its rows. A row added there without
    // a code here would get model code 0.
    static const uint16_t kCodes[kConfigConverterRows] = {0x3C08, 0x3C08, 0x4B08, 0x4B08,
                                                          0x4B08, 0x4B08, 0x0570};
    s.modelCode = kCodes[param % kConfigConverterRows];
    // Taken from the same row as the model code, so the two agree.
    s.firmwareVersion = row.firmwareFrom;
    s.serialNumber = 0x1234;
    s.ipAddress = 0x0100000A;
    s.netmask = 0x00FFFFFF;
    std::strcpy(s.password, "secret");
    return s;
}

// Gives the full path of a name in the shared scratch folder.
std::string Scratch(const char* name) { return fuzz::ScratchDir::Get() / name; }

// An image and a configuration file to upload, made once.
void MakeUploadFiles()
{
    // The files stay in place between inputs; the listing check in the text configuration exchange
    // counts on finding both.
    static bool made = false;
    if (made)
        return;
    made = true;
    std::string image(2048 + 12, '\0');
    // A pattern that runs through all 256 byte values before it repeats: byte 1 is 7, and byte 37
    // is 259 cut to 3.
    for (size_t i = 0; i < image.size(); ++i)
        image[i] = char(i * 7);
    FUZZ_CHECK(fuzz::WriteFile(Scratch("image.rom"), image));
    FUZZ_CHECK(fuzz::WriteFile(Scratch("sys_config.ini"), "[Network]\r\nIP=10.0.0.1\r\n"));
}

// Runs a single exchange on the socket and checks what it returned and left in its buffers. The
// reply bytes are already waiting in the socket; they are passed again so that a result can be
// compared with them.
void Exchange(int socket, uint8_t op, uint8_t param, uint16_t value, std::string_view reply)
{
    ServerInfo server = Device(param);
    // The modulo maps any first byte to an exchange: with 19 of them, 27 gives 8, the record read.
    const CommandOp which = CommandOp(op % kCommandOps);
    switch (which) {
    case kOpChallenge: {
        // A heap object of exactly this size lets a memory checker catch a write past its end.
        auto challenge = std::make_unique<unsigned>();
        FUZZ_CHECK(ZeroOrFail(RequestChallenge(socket, challenge.get())));
        break;
    }
    case kOpLogin:
        FUZZ_CHECK(ZeroOrFail(LoginServer(socket, "admin", "secret")));
        break;
    case kOpCommit:
        FUZZ_CHECK(ZeroOrFail(CommitSettings(socket)));
        break;
    case kOpFlag:
        FUZZ_CHECK(ZeroOrFail(SetServerFlag(socket, param & 1 ? 256 : 7, value)));
        break;
    case kOpCommand:
        FUZZ_CHECK(ZeroOrFail(SendServerCommand(socket, param & 1 ? kCommandSetDefault : kCommandClearPlus30)));
        break;
    case kOpVideoAddress:
        FUZZ_CHECK(ZeroOrFail(SetVideoServerAddress(&server, socket)));
        break;
    case kOpInfoText:
    case kOpInfoText2: {
        // Ranges from 0 to 1099. The buffer has one byte more for the terminator, so a length of 0
        // leaves room for the terminator alone.
        const int maxLength = value % 1100;
        std::vector<char> text(size_t(maxLength) + 1, 'x');
        int r = which == kOpInfoText ? GetInfoText(socket, text.data(), maxLength)
                             : GetInfoText2(socket, text.data(), maxLength);
        FUZZ_CHECK(ZeroOrFail(r));
        // The buffer was filled with 'x', so a length below its size proves that the call wrote a
        // terminator inside it.
        FUZZ_CHECK(::strnlen(text.data(), text.size()) < text.size());
        if (r != 0)
            FUZZ_CHECK(text[0] == '\0');
        break;
    }
    case kOpReadRecord: {
        const int size = ConfigConverterTable[param % kConfigConverterRows].RecordSize();
        // Filled with a nonzero byte, so the all-zero check after a failure can't pass on a buffer
        // that was never touched.
        std::vector<uint8_t> record(size_t(size), 0xEE);
        int r = ReadConfigRecord(socket, record.data(), size);
        FUZZ_CHECK(ZeroOrFail(r));
        // The length in the reply is read from bytes 1 and 2, high byte first: 02 10 means 528.
        // The size test has to come first, since the reply may be shorter than three bytes.
        if (r != 0)
            FUZZ_CHECK(record == std::vector<uint8_t>(size_t(size), 0));
        else  // only a record of exactly the row's size is taken
            FUZZ_CHECK(reply.size() >= 3 && ((uint8_t(reply[1]) << 8) | uint8_t(reply[2])) == size);
        break;
    }
    case kOpWriteRecord: {
        std::vector<uint8_t> record(size_t(ConfigConverterTable[param % kConfigConverterRows].RecordSize()), 0x11);
        FUZZ_CHECK(ZeroOrFail(WriteConfigRecord(socket, record.data(), int(record.size()))));
        break;
    }
    case kOpPassword:
        FUZZ_CHECK(ZeroOrFail(SetServerPassword(socket, &server, "newpass")));
        break;
    case kOpProtectedRequest: {
        // This buffer hides the parameter of the same name; the fuzzed bytes arrive through the
        // socket alone.
        std::vector<unsigned char> reply(100);
        FUZZ_CHECK(ZeroOrFail(RequestProtectedField(reply.data(), &socket)));
        break;
    }
    case kOpProtectedGet: {
        std::vector<char> text(46, 'x');
        // No result is checked here, so the terminated text is the whole test, whether or not the
        // reply was usable.
        GetProtectedField(text.data(), &server, &socket);
        FUZZ_CHECK(::strnlen(text.data(), text.size()) < text.size());
        break;
    }
    case kOpProtectedSet:
        FUZZ_CHECK(ZeroOrFail(SetProtectedField(socket, &server, "smtp secret")));
        break;
    case kOpPortMasks: {
        auto exportMask = std::make_unique<unsigned>(), importMask = std::make_unique<unsigned>();
        FUZZ_CHECK(ZeroOrFail(GetPortMasks(socket, exportMask.get(), importMask.get())));
        break;
    }
    case kOpTextConfig: {
        const std::string path = Scratch("export.ini");
        int r = ReadTextConfig(socket, path.c_str());
        FUZZ_CHECK(ZeroOrFail(r));
        // Nothing else beside the upload files: no partial or temporary file.
        std::vector<std::string> expected{"image.rom", "sys_config.ini"};
        // Put in front to keep the expected names in alphabetical order, as the comparison is by
        // position. The export is removed after the check so that the next input starts with just
        // the two upload files.
        if (r == 0)
            expected.insert(expected.begin(), "export.ini");
        FUZZ_CHECK(fuzz::ScratchDir::Get().Names() == expected);
        ::unlink(path.c_str());
        break;
    }
    case kOpUploadConfig: {
        std::vector<char> functionName(31, 'x');
        int r = UploadConfigFile(socket, &server, Scratch("sys_config.ini").c_str(), functionName.data());
        FUZZ_CHECK(r == 0 || r == -1 || r == -2);
        // The function name is examined for -2 alone; after other results the buffer may still
        // hold its 'x' filling.
        if (r == -2)
            FUZZ_CHECK(::strnlen(functionName.data(), functionName.size()) < functionName.size());
        break;
    }
    case kOpApplyRecord: {
        const ConfigConverterEntry& row = ConfigConverterTable[param % kConfigConverterRows];
        // Every byte of the record is the low byte of value: 0x1234 fills it with 0x34.
        std::vector<uint8_t> record(size_t(row.RecordSize()), uint8_t(value));
        FUZZ_CHECK(ZeroOrFail(ApplyConfigRecord(socket, &server, record.data(), "old")));
        break;
    }
    case kOpUploadImage: {
        static const int kKinds[] = {kUpgradeFirmware, kUpgradeBios, kUpgradeFbBin, kUpgradePlus30, 0};
        const std::string path = Scratch("image.rom");
        auto job = std::make_unique<UpgradeJob>();
        job->server = server;
        // path is a named local, so the pointer stays valid until UploadFile returns.
        job->filePath = path.c_str();
        job->kind = kKinds[param % std::size(kKinds)];
        int r = UploadFile(socket, job.get());
        // The full set of accepted results; any other number, -2 for instance, fails the check.
        FUZZ_CHECK(r == 0 || r == -1 || r == -3 || r == -4 || r == -6 || r == -10 || r == -13 ||
                   r == -14);
        break;
    }
    // Not reachable after the modulo; it is the count, named so that the switch covers every
    // enumerator.
    case kCommandOps:
        break;
    }
}

}  // namespace

// The input is a four-byte head followed by the reply. 08 02 10 00 selects exchange 8 with param 2
// and value 16, and everything after it is what the peer sends.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::QuietAndQuick();
    MakeUploadFiles();
    fuzz::Input in(data, size);
    const uint8_t op = in.u8();
    const uint8_t param = in.u8();
    const uint16_t value = in.le16();
    const std::string_view reply = in.rest();

    int pair[2];
    FUZZ_CHECK(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) == 0);
    // What does not fit the socket's buffer is not sent: the peer never blocks.
    fcntl(pair[1], F_SETFL, O_NONBLOCK);
    size_t sent = 0;
    // send may take just part of the data, so the loop goes on from where it stopped. Once the
    // buffer is full it fails instead of waiting, and the exchange then sees a shortened reply.
    while (sent < reply.size()) {
        ssize_t n = ::send(pair[1], reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            break;
        sent += size_t(n);
    }
    ::shutdown(pair[1], SHUT_WR);
    // Only the peer's sending side is shut: reads end after the last reply byte, while the
    // exchange can still write its requests. Closing the peer before the exchange would make those
    // writes fail.
    int socket = pair[0];
    Exchange(socket, op, param, value, reply);
    if (socket >= 0)
        ::close(socket);
    ::close(pair[1]);
    return 0;
}
