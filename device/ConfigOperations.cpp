#include "device/ConfigOperations.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

#include "config/ConfigConverterTable.h"
#include "config/ConfigTextFile.h"
#include "config/orv570/Config570.h"
#include "device/CommandExchange.h"
#include "device/ConfigImportError.h"
#include "device/ConfigTransfer.h"
#include "device/Connection.h"
#include "device/DeviceCommands.h"
#include "device/ModelCodes.h"
#include "device/VideoConfigTransfer.h"
#include "platform/ByteReader.h"
#include "platform/DisplayText.h"
#include "platform/MessageSink.h"
#include "platform/ProtocolLimits.h"
#include "platform/RegularFile.h"
#include "platform/ReplaceFile.h"
#include "platform/SocketWait.h"

static_assert(kConfigRecordBytes == kConfigRecordBufferSize);
static_assert(kConfigRecordBytes == kMaxConfigRecordSize);

namespace {

constexpr const char* kImportFailed = "Import Process Fail.";
constexpr const char* kFileFormatError = "File format error.";
constexpr size_t kPasswordMax = 16;
constexpr size_t kOrv570AdminPassword = 92;  // 16-byte field; the user password precedes it

// One logged-in command connection, closed when it goes out of scope.
class Session {
public:
    explicit Session(const ServerInfo* server)
    {
        if (ConnectServer(server->ipAddress, &socket_) != 0)
            return;
        if (LoginServer(socket_, "admin", server->password) != 0)
            CloseSocket(socket_);
    }
    ~Session() { CloseSocket(socket_); }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    bool open() const { return socket_ >= 0; }
    int socket() const { return socket_; }
    int* socketSlot() { return &socket_; }

private:
    int socket_ = -1;
};

const ConfigConverterEntry* ServingRow(const ServerInfo* server)
{
    return FindConfigConverter(server->modelCode, server->firmwareVersion);
}

void SetWord(const ConfigConverterEntry* row, ConfigItemId id, uint8_t* record, uint32_t value)
{
    row->SetItem(id, record, &value, nullptr);
}

// The configuration text through write, in place of the file at path only
// when all of it was written. The text holds passwords.
template <typename Write>
bool WriteExport(const char* path, Write write)
{
    ReplaceFile file(path ? path : "", ReplaceKind::Private);
    if (!file.file())
        return false;
    ConfigStream stream(file.file(), false);
    write(stream);
    return stream.Close() && file.Commit();
}

// The ORV-570's port masks into each record; a search lists none, and its
// converters take a clear bit as a port the device lacks.
bool FetchPortMasks(int socket, std::initializer_list<ServerInfo*> servers)
{
    unsigned exportMask = 0, importMask = 0;
    if (GetPortMasks(socket, &exportMask, &importMask) != 0)
        return false;
    for (ServerInfo* server : servers) {
        server->portMaskExport = exportMask;
        server->portMaskImport = importMask;
    }
    return true;
}

void PlainMessage(const char* text)
{
    ShowMessageBox(text, MessageIcon::None);
}

}  // namespace

int GetPortMasks(int socket, unsigned* exportMask, unsigned* importMask)
{
    const uint8_t request = 0x1E;
    uint8_t reply[10];
    if (!SendRequest(socket, &request, 1) ||
        !ReceiveFixed(socket, reply, sizeof reply, Limits().replyMs))
        return -1;
    ByteReader in(reply, sizeof reply);
    if (!in.expect(0x1E) || !in.skip(1))
        return -1;
    *exportMask = in.le32();
    *importMask = in.le32();
    return 0;
}

int ReadTextConfig(int socket, const char* path)
{
    size_t n = 0;
    if (!RequestData(socket, 0x20, &n))
        return -1;
    if (n == 0) {
        WaitReadable(socket, Limits().replyMs);  // the device sends no empty text
        return -1;
    }
    std::vector<char> text(n);
    LowSpeedRule pace = TransferPace();
    if (!ReceiveData(socket, text.data(), n, Limits().replyMs, pace))
        return -1;
    bool ok = WriteExport(path, [&](ConfigStream& stream) { stream.Write(std::string_view(text.data(), n)); });
    return ok ? 0 : kExportFileFailed;
}

int ReadServerConfig(ServerInfo* server, void* record)
{
    Session session(server);
    if (!session.open())
        return -1;
    if (server->kind == kServerKindVideoServer)
        return 0;  // its address settings come from get-info
    const ConfigConverterEntry* row = ServingRow(server);
    if (!row)
        return 0;
    uint8_t* bytes = static_cast<uint8_t*>(record);
    if (ReadConfigRecord(session.socket(), bytes, row->RecordSize()) != 0)
        return -1;
    row->GetItem(ITEM_ETH_DNSSIP, bytes, &server->dns1, nullptr);
    if (!IsKV4120Model(server->modelCode))
        row->GetItem(ITEM_ETH_DNSSIP1, bytes, &server->dns2, nullptr);
    return 0;
}

int ExportConfig(ServerInfo* server, const char* path)
{
    const bool video = server->kind == kServerKindVideoServer;
    const ConfigConverterEntry* row = video ? nullptr : ServingRow(server);
    if (!video && (!row || !row->ExportText))
        return -1;  // nothing could be written: refuse before touching the device
    Session session(server);
    if (!session.open())
        return -1;
    if (video)
        return ReadTextConfig(session.socket(), path);

    std::vector<uint8_t> record(kConfigRecordBytes);
    if (ReadConfigRecord(session.socket(), record.data(), row->RecordSize()) != 0)
        return -1;
    if (IsOrv570Model(server->modelCode)) {
        size_t n = strnlen(server->password, kPasswordMax);
        std::memcpy(&record[kOrv570AdminPassword], server->password, n);
        if (n < kPasswordMax)
            record[kOrv570AdminPassword + n] = 0;
        if (!FetchPortMasks(session.socket(), {server})) {
            explicit_bzero(record.data(), record.size());
            return -1;
        }
    }
    // The file would carry an empty SMTP password, and its import would erase the device's.
    if (GetProtectedField(server->protectedText, server, session.socketSlot()) != 0) {
        explicit_bzero(record.data(), record.size());
        return -1;
    }

    bool ok = WriteExport(path, [&](ConfigStream& stream) { row->ExportText(stream, *server, record.data()); });
    explicit_bzero(record.data(), record.size());
    return ok ? 0 : kExportFileFailed;
}

int ApplyConfigRecord(int socket, ServerInfo* server, void* record, const char* currentPassword)
{
    const ConfigConverterEntry* row = ServingRow(server);
    if (!row)
        return -1;  // the settings cannot be placed: report it rather than claim them
    uint8_t* bytes = static_cast<uint8_t*>(record);
    if (IsKV4120Model(server->modelCode)) {
        SetWord(row, ITEM_ETH_FLAG_DHCP, bytes, server->addressMode);
    } else {
        // The ORV-570 keeps the address mode as its own item.
        SetWord(row, IsOrv570Model(server->modelCode) ? ITEM_570_ADDRESS_MODE : ITEM_ETH_FLAG_AUTOIP,
                bytes, server->addressMode);
    }
    SetWord(row, ITEM_ETH_IPADDR, bytes, server->ipAddress);
    SetWord(row, ITEM_ETH_IPMASK, bytes, server->netmask);
    SetWord(row, ITEM_ETH_GATEWAY, bytes, server->gateway);
    SetWord(row, ITEM_ETH_DNSSIP, bytes, server->dns1);
    if (!IsKV4120Model(server->modelCode))
        SetWord(row, ITEM_ETH_DNSSIP1, bytes, server->dns2);
    if (WriteConfigRecord(socket, bytes, row->RecordSize()) != 0)
        return -1;

    char newPassword[kPasswordMax + 1] = {};
    std::memcpy(newPassword, server->password, strnlen(server->password, kPasswordMax));
    std::memset(server->password, 0, sizeof server->password);
    std::memcpy(server->password, currentPassword, strnlen(currentPassword, kPasswordMax));
    int result = SetServerPassword(socket, server, newPassword);
    if (result == 0) {
        char text[46] = {};
        row->GetItem(ITEM_ETH_WARN_SMTP_PASSWD, bytes, text, nullptr);
        text[45] = '\0';
        // Keyed like the password step: the session's login password, which
        // server->password holds again.
        result = SetProtectedField(socket, server, text);
        explicit_bzero(text, sizeof text);
    }
    explicit_bzero(newPassword, sizeof newPassword);
    if (result == 0)
        result = CommitSettings(socket);
    return result == 0 ? 0 : -1;
}

int ModifyServerAddress(ServerInfo* logged, ServerInfo* edited, void* record)
{
    Session session(logged);
    if (!session.open())
        return -1;
    if (logged->kind == kServerKindVideoServer)
        return SetVideoServerAddress(edited, session.socket());
    return ApplyConfigRecord(session.socket(), edited, record, logged->password) == 0 ? 0 : -1;
}

int ImportConfig(ServerInfo* logged, ServerInfo* edited, const char* path)
{
    const bool video = logged->kind == kServerKindVideoServer;
    const ConfigConverterEntry* row = video ? nullptr : ServingRow(logged);
    std::unique_ptr<ConfigStream> stream;
    if (!video) {
        // Refused before the device is touched: no row, no reader, no file.
        if (row)
            stream = OpenConfigImport(path);
        if (!row || !row->ImportText || !stream) {
            // A file too large or of the wrong kind is refused as the review refuses it.
            bool format = row && !stream && (errno == EFBIG || errno == EINVAL);
            PlainMessage(format ? kFileFormatError : kImportFailed);
            return -1;
        }
        // A file cut short reaches no device: its missing lists would empty the device's.
        if (uint32_t whole = WholeConfigFileError(*stream)) {
            ShowConfigFileErrors(whole);
            return -1;
        }
    } else if (FILE* file = OpenRegularFile(path, Limits().videoConfigImportBytes)) {
        std::fclose(file);  // only looked at: UploadConfigFile opens it again
    } else {
        // Refused as a switch's file is, before the device is touched.
        PlainMessage(errno == EFBIG || errno == EINVAL ? kFileFormatError : kImportFailed);
        return -1;
    }
    Session session(logged);
    if (!session.open())
        return kImportNotReached;
    if (video) {
        char functionName[32] = {};
        int result = UploadConfigFile(session.socket(), edited, path, functionName);
        if (result == -2) {
            // The name is the device's: shown so that it cannot break the box's lines.
            ShowMessageBox("The " + DisplayText(functionName) +
                               " function of the Configuration File has invaild settings !",
                           MessageIcon::None);
        } else if (result != 0) {
            PlainMessage(kImportFailed);
        }
        return result;
    }

    std::vector<uint8_t> record(kConfigRecordBytes);
    if (ReadConfigRecord(session.socket(), record.data(), row->RecordSize()) != 0)
        return kImportNotReached;
    if (IsOrv570Model(logged->modelCode) && !FetchPortMasks(session.socket(), {logged, edited})) {
        explicit_bzero(record.data(), record.size());
        return kImportNotReached;  // read as every port absent, the file would lose its trunk groups
    }
    ChangedGroupMask mask;
    uint32_t errors = row->ImportText(*edited, record.data(), *stream, mask);
    int result = 0;
    if (errors != 0) {
        ShowConfigFileErrors(errors, stream->refusal() ? &*stream->refusal() : nullptr);
        result = -1;
    } else if (ApplyConfigRecord(session.socket(), edited, record.data(), logged->password) != 0) {
        PlainMessage(kImportFailed);
        result = -1;
    }
    explicit_bzero(record.data(), record.size());
    return result;
}
