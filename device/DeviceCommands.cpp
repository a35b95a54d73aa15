#include "device/DeviceCommands.h"

#include <cstring>
#include <vector>

#include "device/CommandExchange.h"
#include "device/Connection.h"
#include "platform/ByteReader.h"
#include "platform/ProtocolLimits.h"
#include "platform/SocketWait.h"

namespace {

int ReadText(int socket, uint8_t opcode, char* buffer, int maxLength)
{
    buffer[0] = '\0';
    size_t n = 0;
    if (maxLength < 0 || !RequestData(socket, opcode, &n))
        return -1;
    if (n > size_t(maxLength))
        return -1;  // refused whole; the next request drops the data
    if (n == 0) {
        // The device sends no empty text: the wait for its data runs out.
        WaitReadable(socket, Limits().replyMs);
        return -1;
    }
    // Received aside so that a failure part-way leaves the empty text.
    std::vector<char> text(n);
    LowSpeedRule pace = TransferPace();
    if (!ReceiveData(socket, text.data(), n, Limits().replyMs, pace))
        return -1;
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return 0;
}

}  // namespace

int CommitSettings(int socket)
{
    const uint8_t request = 0x0C;
    return ExchangeStatus(socket, &request, 1, Limits().commitMs);
}

int SetServerFlag(int socket, unsigned flagId, unsigned value)
{
    uint8_t message[11];
    ByteWriter out(message, sizeof message);
    out.u8(0x23);
    out.le16(sizeof message);
    out.le32(flagId);
    out.le32(value);
    return ExchangeStatus(socket, message, out.written(), Limits().replyMs);
}

int SendServerCommand(int socket, DeviceCommand opcode)
{
    uint8_t message[11];
    ByteWriter out(message, sizeof message);
    out.u8(opcode);
    out.le16(sizeof message);
    out.zeros(8);
    return ExchangeStatus(socket, message, out.written(), Limits().replyMs);
}

int SetVideoServerAddress(const ServerInfo* server, int socket)
{
    uint8_t message[27];
    ByteWriter out(message, sizeof message);
    out.u8(0x22);
    out.zeros(2);
    WriteIpSettings(out, *server);
    return ExchangeStatus(socket, message, out.written(), Limits().replyMs);
}

int GetInfoText(int socket, char* buffer, int maxLength)
{
    return ReadText(socket, 0x21, buffer, maxLength);
}

int GetInfoText2(int socket, char* buffer, int maxLength)
{
    return ReadText(socket, 0x24, buffer, maxLength);
}

int FetchServerInfoText(ServerInfo* server)
{
    int socket = -1;
    if (ConnectServer(server->ipAddress, &socket) != 0)
        return -1;
    static_assert(sizeof server->infoText == 1024);
    int result = GetInfoText(socket, server->infoText, 1023);
    CloseSocket(socket);
    return result;
}
