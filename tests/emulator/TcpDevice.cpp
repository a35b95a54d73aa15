/*
 * Emulates a switch's binary TCP service on port 21 and keeps what clients send so tests can
 * inspect it. AcceptLoop gives each connection a Conn and a thread running Serve, which either
 * counts raw bytes or reads one opcode at a time and passes it to Handle. Handle reads the rest of
 * the request, logs it, checks the login and answers through Reply, or hands file transfers to
 * ConfigUpload and Upload. One mutex guards state, fault, logs and connection list; Reply and the
 * upload methods lock it themselves, so it must be free when they are called. Faults that shape
 * the listener must be set before Start.
 */
#include "emulator/TcpDevice.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <random>

#include "device/MD5.h"
#include "emulator/EmuListener.h"

namespace emu {

namespace {

// The emulator's own idle limit: a test that forgets to close never hangs it.
constexpr int kIdleMs = 20000;

// The fault opcode that names the final reply of an upload.
constexpr uint8_t kFinalReply = 0xFF;

// The wire mixes byte orders: the bytes 01 2C are 300 to Be16, while Le16 needs 2C 01 for the same
// number.
uint16_t Be16(const uint8_t* p) { return uint16_t((p[0] << 8) | p[1]); }
uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t Le32(const uint8_t* p)
{
    // Each byte is widened to unsigned before the shift, because a top byte of 0x80 or more would
    // otherwise be shifted into the sign bit of an int.
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// MD5 over the concatenation of the parts.
std::vector<uint8_t> Md5(std::initializer_list<std::vector<uint8_t>> parts)
{
    std::vector<uint8_t> all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    std::vector<uint8_t> digest(16);
    MD5Digest(all.data(), all.size(), digest.data());
    return digest;
}

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }
std::vector<uint8_t> Bytes(const uint8_t* p, size_t n) { return {p, p + n}; }

}  // namespace

// State of one accepted connection. AcceptLoop allocates it, its own thread works on it, and Stop
// joins that thread before closing the socket and deleting it.
struct TcpDevice::Conn {
    // Atomic because ResetConnection swaps in -1 on the serving thread while Stop may read it; -1
    // means the socket is already closed.
    std::atomic<int> fd{-1};
    std::thread thread;
    // Index into logs_, not a pointer, since the vector may move its elements when another
    // connection is added.
    size_t log = 0;
    uint8_t challenge[4] = {};
    // Login fails until a 0x14 request on this connection has filled the challenge.
    bool challenged = false;
    bool loggedIn = false;
    // The protected text travels keyed with the password this session logged
    // in with, also after the session has changed the password.
    std::string sessionPassword;
};

TcpDevice::TcpDevice(std::string address) : address_(std::move(address)) {}

// The threads hold this object's address, so they must be joined before its members go away.
TcpDevice::~TcpDevice() { Stop(); }

uint32_t TcpDevice::Address() const
{
    in_addr a{};
    inet_pton(AF_INET, address_.c_str(), &a);
    return a.s_addr;
}

void TcpDevice::SetFault(const TcpFaultSpec& fault)
{
    std::lock_guard<std::mutex> hold(lock_);
    fault_ = fault;
}

TcpDeviceState TcpDevice::State() const
{
    // Callers get a copy taken under the lock, so serving threads can go on changing the original.
    std::lock_guard<std::mutex> hold(lock_);
    return state_;
}

std::vector<TcpConnectionLog> TcpDevice::Connections() const
{
    std::lock_guard<std::mutex> hold(lock_);
    return logs_;
}

bool TcpDevice::WaitIdle(int timeoutMs) const
{
    return WaitUntilIdle(active_, timeoutMs);
}

bool TcpDevice::Start(std::string* why)
{
    TcpFault kind;
    {
        std::lock_guard<std::mutex> hold(lock_);
        kind = fault_.kind;
    }
    // Reports success without a listener, so a client's connection attempt is what fails, not the
    // test's setup.
    if (kind == TcpFault::Refuse)
        return true;
    listenFd_ = OpenListener(address_, 21, 64, "emulator " + address_ + ":21", why);
    if (listenFd_ < 0)
        return false;
    if (kind == TcpFault::StallUpload || kind == TcpFault::TrickleRead) {
        int small = 4096;  // inherited by accepted sockets: the sender's window closes soon
        setsockopt(listenFd_, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    }
    // Cleared before the thread starts, because AcceptLoop would leave at once if it still saw the
    // flag from an earlier Stop.
    stop_ = false;
    // Under NeverAccept the listener stays open but nobody calls accept: the kernel can complete a
    // client's connection, yet no request is ever read.
    if (kind != TcpFault::NeverAccept)
        acceptThread_ = std::thread([this] { AcceptLoop(); });
    return true;
}

// Stops and joins all threads; the order matters. The accept thread ends first, so no Conn can be
// added after the list is taken. State and logs are kept, and a second call finds nothing left to
// do.
void TcpDevice::Stop()
{
    stop_ = true;
    // Wakes a blocked accept, which then fails and ends AcceptLoop. The descriptor itself is
    // closed only at the end, when no thread uses it any more.
    if (listenFd_ >= 0)
        shutdown(listenFd_, SHUT_RDWR);
    if (acceptThread_.joinable())
        acceptThread_.join();
    std::vector<Conn*> conns;
    {
        // The list is moved out so the joins below run without the lock; a serving thread may need
        // that lock to finish, and holding it here would deadlock.
        std::lock_guard<std::mutex> hold(lock_);
        conns.swap(conns_);
    }
    for (Conn* c : conns) {
        // Ends a recv or poll the serving thread is blocked in, so the join does not have to wait
        // for the idle limit.
        shutdown(c->fd.load(), SHUT_RDWR);
        if (c->thread.joinable())
            c->thread.join();
        int fd = c->fd.exchange(-1);
        if (fd >= 0)
            close(fd);
        delete c;
    }
    if (listenFd_ >= 0)
        close(listenFd_);
    listenFd_ = -1;
}

void TcpDevice::AcceptLoop()
{
    while (!stop_) {
        int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            // An interrupted call or a client that gave up in the queue concerns one attempt only;
            // other errors, including the shutdown made by Stop, end the loop.
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return;
        }
        int on = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        Conn* c = new Conn;
        c->fd = fd;
        // Counted before the thread exists, so the matching decrement at the end of Serve can
        // never come first.
        ++active_;
        // Held until the thread member is assigned. Serve begins by taking the same lock, so it
        // cannot run ahead of the log index or the list entry.
        std::lock_guard<std::mutex> hold(lock_);
        c->log = logs_.size();
        logs_.emplace_back();
        conns_.push_back(c);
        c->thread = std::thread([this, c] { Serve(c); });
    }
}

namespace {

// Reads exactly n bytes; false on end of stream, error or the idle limit.
bool ReadExact(int fd, void* out, size_t n)
{
    uint8_t* p = static_cast<uint8_t*>(out);
    while (n > 0) {
        pollfd w{fd, POLLIN, 0};
        // The limit applies to each wait, not to the whole read: a slow sender may take far longer
        // in total as long as some bytes keep coming.
        int r = poll(&w, 1, kIdleMs);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return false;
        ssize_t got = recv(fd, p, n, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        p += got;
        n -= size_t(got);
    }
    return true;
}

bool WriteAll(int fd, const uint8_t* p, size_t n)
{
    while (n > 0) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return; a SIGPIPE would
        // by default end the test process. A partial send is continued by the loop.
        ssize_t sent = send(fd, p, n, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        p += sent;
        n -= size_t(sent);
    }
    return true;
}

}  // namespace

// Sleeps in slices of at most 5 ms, so 12 ms becomes 5, 5 and 2, and Stop is noticed between
// slices. False means the device is stopping and the caller should give up.
bool TcpDevice::Pause(int ms) const
{
    for (int waited = 0; waited < ms && !stop_; waited += 5)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms - waited < 5 ? ms - waited : 5));
    return !stop_;
}

// Reads the n bytes that follow a request, slowly under TrickleRead.
bool TcpDevice::Take(Conn* c, void* out, size_t n, const TcpFaultSpec& f) const
{
    if (f.kind != TcpFault::TrickleRead || f.value <= 0)
        return ReadExact(c->fd, out, n);
    uint8_t* p = static_cast<uint8_t*>(out);
    while (n > 0) {
        // With n = 10 and f.value = 4 the pieces are 4, 4 and 2, with a pause after each, the last
        // one included.
        size_t piece = n < size_t(f.value) ? n : size_t(f.value);
        if (!ReadExact(c->fd, p, piece) || !Pause(f.pauseMs))
            return false;
        p += piece;
        n -= piece;
    }
    return true;
}

namespace {

// A reset, as a switch that reboots gives; the connection is gone for the serving loop.
void ResetConnection(std::atomic<int>& fd)
{
    // Lingering switched on with a time of zero makes close send a reset instead of the orderly
    // end of stream.
    linger hard{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
    // The swap to -1 keeps Stop from closing the same number again, which might by then belong to
    // another socket.
    close(fd.exchange(-1));
}

}  // namespace

void TcpDevice::Serve(Conn* c)
{
    bool raw;
    {
        std::lock_guard<std::mutex> hold(lock_);
        raw = state_.rawSink;
    }
    if (raw) {
        std::vector<uint8_t> buffer(1 << 16);
        uint64_t total = 0;
        for (;;) {
            ssize_t got = recv(c->fd, buffer.data(), buffer.size(), 0);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            total += uint64_t(got);
        }
        // The total is added once, when the client has finished, and before the active count
        // drops, so a test that waits for idle sees all the bytes.
        std::lock_guard<std::mutex> hold(lock_);
        state_.rawBytes += total;
    } else {
        uint8_t opcode;
        while (!stop_ && ReadExact(c->fd, &opcode, 1) && Handle(c, opcode)) {
        }
    }
    // Tells the client the conversation is over but keeps the descriptor for Stop to close. After
    // ResetConnection the value is -1 and the call has no effect.
    shutdown(c->fd, SHUT_RDWR);
    --active_;
}

// Sends a reply, altered by the current fault if that fault names this opcode. The fault is read
// afresh for every reply. True keeps the connection in service, even when Silence sent nothing;
// false ends it. Final upload replies come in under kFinalReply, so a fault can hit them apart
// from the first reply, which carries the request's own opcode.
bool TcpDevice::Reply(Conn* c, uint8_t opcode, std::vector<uint8_t> bytes)
{
    TcpFaultSpec f;
    {
        std::lock_guard<std::mutex> hold(lock_);
        f = fault_;
    }
    if (f.opcode == opcode) {
        switch (f.kind) {
        case TcpFault::WrongOpcode: bytes[0] ^= 0x40; break;
        case TcpFault::WrongStatus: bytes[1] = uint8_t(f.value); break;
        case TcpFault::ShortReply: bytes.resize(size_t(f.value)); break;
        case TcpFault::Delay:
            if (!Pause(f.pauseMs))
                return false;
            break;
        case TcpFault::Silence: return true;
        case TcpFault::Close: return false;
        case TcpFault::Reset: ResetConnection(c->fd); return false;
        case TcpFault::Garble: bytes[size_t(f.value) % bytes.size()] ^= 0x20; break;
        case TcpFault::Trailing: bytes.resize(bytes.size() + size_t(f.value), 0x00); break;
        // f.value is the piece size and has to be positive. A 6-byte challenge reply with a value
        // of 4 goes out as 4 bytes, a pause, then 2.
        case TcpFault::SplitReply:
            for (size_t at = 0; at < bytes.size(); at += size_t(f.value)) {
                size_t n = bytes.size() - at < size_t(f.value) ? bytes.size() - at : size_t(f.value);
                if (at > 0 && !Pause(f.pauseMs))
                    return false;
                if (!WriteAll(c->fd, bytes.data() + at, n))
                    return false;
            }
            return true;
        default: break;
        }
    }
    return WriteAll(c->fd, bytes.data(), bytes.size());
}

// Serves one request whose opcode has already been read; false drops the connection. Sizes must
// match the wire exactly, since a wrong count would make the next opcode be read from the middle
// of a request.
bool TcpDevice::Handle(Conn* c, uint8_t op)
{
    // Request length after the opcode, for the fixed-size requests.
    size_t rest = 0;
    switch (op) {
    case 0x00: rest = 32; break;
    case 0x15: rest = 40; break;
    case 0x22: rest = 26; break;
    case 0x23: case 0x29: case 0x2B: rest = 10; break;
    case 0x09: case 0x17: rest = 2; break;  // the big-endian length; the body follows
    case 0x0D: case 0x25: case 0x27: case 0x2A: rest = 4; break;
    case 0x08: case 0x0C: case 0x14: case 0x18: case 0x21: case 0x24: rest = 0; break;
    case 0x1E: case 0x20: rest = 0; break;
    case 0x1F: rest = 28; break;  // length LE32, five addresses, address mode LE32
    default: return false;  // not a request of this device: drop the connection
    }
    std::vector<uint8_t> req(1 + rest);
    req[0] = op;
    if (rest && !ReadExact(c->fd, req.data() + 1, rest))
        return false;
    if (op == 0x09 || op == 0x17) {
        size_t n = Be16(&req[1]);
        req.resize(3 + n);
        if (n && !ReadExact(c->fd, req.data() + 3, n))
            return false;
    }
    {
        // Logged once complete but before the login check, so refused requests appear too, while
        // one cut off halfway does not.
        std::lock_guard<std::mutex> hold(lock_);
        logs_[c->log].requests.push_back({op, req});
    }
    bool open = op == 0x00 || op == 0x14 || op == 0x21 || op == 0x24;
    // Without a login the answer is the opcode and two zero bytes, and the connection stays open.
    // Upload requests stop here as well, before any file is read.
    if (!open && !c->loggedIn)
        return Reply(c, op, {op, 0, 0}) && true;

    // Every case below must release this lock before it replies: Reply takes the same
    // non-recursive mutex, and a slow send must not block other connections.
    std::unique_lock<std::mutex> hold(lock_);
    TcpDeviceState& s = state_;
    // Low byte first, as it enters each digest: serial 0x1234 becomes 34 12.
    std::vector<uint8_t> serial = {uint8_t(s.serial), uint8_t(s.serial >> 8)};
    switch (op) {
    case 0x14: {
        std::random_device rd;
        for (uint8_t& b : c->challenge)
            b = uint8_t(rd());
        c->challenged = true;
        hold.unlock();
        return Reply(c, op, {0x14, 4, c->challenge[0], c->challenge[1], c->challenge[2], c->challenge[3]});
    }
    case 0x00: {
        static const uint8_t admin[16] = {'a', 'd', 'm', 'i', 'n'};
        // The client proves it knows the password by sending MD5(password, challenge). The name
        // must match over all 16 bytes, NUL padding included. A failed attempt also ends an
        // earlier login on this connection.
        auto expected = Md5({Bytes(s.password), Bytes(c->challenge, 4)});
        bool ok = c->challenged && std::memcmp(&req[1], admin, 16) == 0 &&
                  std::memcmp(&req[17], expected.data(), 16) == 0;
        c->loggedIn = ok;
        if (ok)
            c->sessionPassword = s.password;
        logs_[c->log].loggedIn = ok;
        hold.unlock();
        return Reply(c, op, {0x00, uint8_t(ok ? 1 : 0)});
    }
    case 0x08: {
        std::vector<uint8_t> data = s.record;
        bool relength = fault_.kind == TcpFault::RecordLength;
        // The length field is built from the resized data, so the reply stays consistent in itself
        // and only the record's size is unusual. 300 bytes are announced as 01 2C.
        if (relength)
            data.resize(size_t(fault_.value), 0xA5);
        std::vector<uint8_t> out = {0x08, uint8_t(data.size() >> 8), uint8_t(data.size())};
        out.insert(out.end(), data.begin(), data.end());
        hold.unlock();
        return Reply(c, op, out);
    }
    case 0x09:
        // The record starts after the opcode and the two length bytes; an empty body leaves an
        // empty record.
        s.record.assign(req.begin() + 3, req.end());
        hold.unlock();
        return Reply(c, op, {op, 1});
    case 0x0C:
        ++s.commits;
        hold.unlock();
        return Reply(c, op, {op, 1});
    case 0x23:
    case 0x29:
    case 0x2B: {
        // The request is recorded whatever this check gives; only the status byte in the reply
        // depends on it.
        bool ok = Le16(&req[1]) == 11;
        if (op == 0x23)
            s.flags.emplace_back(Le32(&req[3]), Le32(&req[7]));
        else
            s.commands.push_back(op);
        hold.unlock();
        return Reply(c, op, {op, uint8_t(ok ? 1 : 0)});
    }
    case 0x22:
        s.addressSettings.assign(req.begin() + 3, req.end());
        hold.unlock();
        return Reply(c, op, {op, 1});
    case 0x1E: {
        std::vector<uint8_t> out = {op, 0};
        // Export mask first, then import, each low byte first: 0x01020304 goes out as 04 03 02 01.
        for (uint32_t mask : {s.portMaskExport, s.portMaskImport})
            for (int i = 0; i < 4; ++i)
                out.push_back(uint8_t(mask >> (8 * i)));
        hold.unlock();
        return Reply(c, op, out);
    }
    case 0x20: {
        const std::string& text = s.configText;
        std::vector<uint8_t> out = {op, uint8_t(text.size() >> 8), uint8_t(text.size())};
        out.insert(out.end(), text.begin(), text.end());
        hold.unlock();
        return Reply(c, op, out);
    }
    case 0x1F:
        hold.unlock();
        return ConfigUpload(c, req);
    case 0x21:
    case 0x24: {
        const std::string& text = op == 0x21 ? s.infoText : s.infoText2;
        std::vector<uint8_t> out = {op, uint8_t(text.size() >> 8), uint8_t(text.size())};
        out.insert(out.end(), text.begin(), text.end());
        hold.unlock();
        return Reply(c, op, out);
    }
    case 0x15: {
        // [N-LE][16 masked][N-BE][digest]
        auto key = Md5({Bytes(s.password), serial, Bytes(&req[1], 4)});
        std::string fresh;
        for (int i = 0; i < 16; ++i) {
            char ch = char(req[5 + i] ^ key[i]);
            if (ch == '\0')
                break;
            fresh += ch;
        }
        auto check = Md5({Bytes(fresh), serial, Bytes(&req[21], 4)});
        // The number is sent twice in opposite byte orders, so the first byte of one copy must
        // equal the last byte of the other.
        bool sameN = req[1] == req[24] && req[2] == req[23] && req[3] == req[22] && req[4] == req[21];
        bool ok = sameN && std::memcmp(check.data(), &req[25], 16) == 0;
        // Only the device's password changes. The session keeps its login password as key for 0x17
        // and 0x18, and new logins need the new one.
        if (ok)
            s.password = fresh;
        else
            ++s.badDigests;
        hold.unlock();
        return Reply(c, op, {op, uint8_t(ok ? 1 : 0)});
    }
    case 0x17: {
        // [L = m + 24][N-LE][m masked][N-BE][digest]
        size_t length = Be16(&req[1]);
        // 24 is the two 4-byte numbers plus the 16-byte digest; at least 16 masked bytes come on
        // top, so the smallest valid length is 40.
        bool ok = length >= 24 + 16 && req.size() == 3 + length;
        std::string text;
        if (ok) {
            size_t m = length - 24;
            auto key = Md5({Bytes(c->sessionPassword), serial, Bytes(&req[3], 4)});
            std::vector<uint8_t> plain(m);
            // The 16-byte key repeats for longer texts.
            for (size_t i = 0; i < m; ++i)
                plain[i] = req[7 + i] ^ key[i % 16];
            size_t t = 0;
            while (t < m && plain[t] != 0)
                ++t;
            for (size_t i = t; i < m; ++i)
                ok = ok && plain[i] == 0;  // padding must be NUL
            text.assign(plain.begin(), plain.begin() + long(t));
            auto check = Md5({Bytes(text), serial, Bytes(&req[7 + m], 4)});
            // The masked part must be exactly as long as the text, or 16 for shorter ones: 5
            // characters need m = 16 with 11 NULs, 20 characters need m = 20 and a length of 44.
            ok = ok && std::memcmp(check.data(), &req[11 + m], 16) == 0 && m == (t > 16 ? t : 16);
        }
        if (ok)
            s.protectedText = text;
        else
            ++s.badDigests;
        hold.unlock();
        return Reply(c, op, {op, uint8_t(ok ? 1 : 0)});
    }
    // Builds the mirror image of what 0x17 accepts, with a new random number per reply: N-LE,
    // masked text padded to at least 16 bytes, N-BE, digest. A 20-character text gives a body of
    // 44 bytes.
    case 0x18: {
        std::random_device rd;
        uint32_t n = rd();
        std::vector<uint8_t> nle = {uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16), uint8_t(n >> 24)};
        std::vector<uint8_t> nbe = {nle[3], nle[2], nle[1], nle[0]};
        std::string text = s.protectedText;
        size_t m = text.size() > 16 ? text.size() : 16;
        auto key = Md5({Bytes(c->sessionPassword), serial, nle});
        std::vector<uint8_t> body = nle;
        for (size_t i = 0; i < m; ++i)
            body.push_back(uint8_t((i < text.size() ? uint8_t(text[i]) : 0) ^ key[i % 16]));
        body.insert(body.end(), nbe.begin(), nbe.end());
        auto check = Md5({Bytes(text), serial, nbe});
        body.insert(body.end(), check.begin(), check.end());
        if (fault_.kind == TcpFault::ProtectedLength)
            body.resize(size_t(fault_.value), 0x5A);
        std::vector<uint8_t> out = {op, uint8_t(body.size() >> 8), uint8_t(body.size())};
        out.insert(out.end(), body.begin(), body.end());
        hold.unlock();
        return Reply(c, op, out);
    }
    // Reached by the image uploads 0x0D, 0x25, 0x27 and 0x2A, whose four request bytes are the
    // file length.
    default:
        hold.unlock();
        return Upload(c, op, req);
    }
}

// Two replies frame the file: a go-ahead with status 0, then, after the announced bytes, a 32-byte
// result. False ends the connection.
bool TcpDevice::ConfigUpload(Conn* c, const std::vector<uint8_t>& header)
{
    TcpFaultSpec f;
    {
        std::lock_guard<std::mutex> hold(lock_);
        f = fault_;
    }
    const uint8_t op = 0x1F;
    if (f.kind == TcpFault::WrongStatus && f.opcode == op)
        return Reply(c, op, {op, uint8_t(f.value)});  // refused: no file follows
    if (!Reply(c, op, {op, 0}))
        return false;
    // The client got no complete go-ahead, so no file is expected; the serving loop takes the next
    // byte as a new opcode.
    if (f.opcode == op && (f.kind == TcpFault::Silence || f.kind == TcpFault::ShortReply))
        return true;
    TcpConfigUpload upload;
    upload.header = header;
    upload.file.resize(Le32(&header[1]));
    upload.whole = upload.file.empty() || Take(c, upload.file.data(), upload.file.size(), f);
    uint8_t status;
    std::string name;
    {
        std::lock_guard<std::mutex> hold(lock_);
        status = state_.configUploadStatus;
        name = state_.configUploadFunction;
        // Stored even when the file broke off; whole tells the two apart, as the buffer has the
        // announced size either way.
        state_.configUploads.push_back(upload);
    }
    if (!upload.whole)
        return false;
    switch (f.kind) {
    case TcpFault::FinalSilence:
        while (!stop_ && Pause(10)) {
            pollfd w{c->fd, POLLIN, 0};
            // A closed connection counts as readable, so this notices the client leaving as well
            // as sending more.
            if (poll(&w, 1, 0) > 0)
                return false;
        }
        return false;
    case TcpFault::FinalClose: return false;
    default: break;
    }
    // Opcode, status and up to 30 bytes of the name; a shorter name is followed by zeros.
    std::vector<uint8_t> out(32, 0);
    out[0] = op;
    out[1] = status;
    std::memcpy(&out[2], name.data(), name.size() < 30 ? name.size() : 30);
    return Reply(c, kFinalReply, out);
}

bool TcpDevice::Upload(Conn* c, uint8_t op, const std::vector<uint8_t>& header)
{
    TcpFaultSpec f;
    bool keep;
    uint8_t finalStatus;
    {
        std::lock_guard<std::mutex> hold(lock_);
        f = fault_;
        keep = state_.keepImages;
        finalStatus = state_.imageFinalStatus;
    }
    uint8_t goAhead = op == 0x0D ? 0 : 1;
    // The value passed here is not what goes out: Reply sees the same fault and puts f.value in
    // the status byte.
    if (f.kind == TcpFault::WrongStatus && f.opcode == op) {
        // The device refuses: it answers and waits for the next request.
        return Reply(c, op, {op, goAhead});
    }
    if (!Reply(c, op, {op, goAhead}))
        return false;
    if (f.opcode == op && (f.kind == TcpFault::Silence || f.kind == TcpFault::ShortReply))
        return true;

    TcpImage image;
    image.opcode = op;
    image.announced = Le32(&header[1]);
    uint64_t left = image.announced;
    uint32_t sum = 0;
    uint8_t word[4];
    size_t wordFill = 0;
    std::vector<uint8_t> buffer(1 << 16);
    bool whole = true;
    while (left > 0) {
        size_t want = left < buffer.size() ? size_t(left) : buffer.size();
        bool cut = f.kind == TcpFault::ResetMidUpload || f.kind == TcpFault::StallUpload;
        // Shortens the read so that exactly f.value bytes are taken. With a limit of 100000 and a
        // 200000-byte image the reads are 65536 and 34464; the next pass has want = 0 and triggers
        // the reset or the stall. A limit at or above the image size never triggers.
        if (cut && image.received + want > uint64_t(f.value))
            want = size_t(uint64_t(f.value) - image.received);
        if (want == 0 && f.kind == TcpFault::StallUpload) {
            {
                std::lock_guard<std::mutex> hold(lock_);
                state_.images.push_back(image);  // what it took before it stopped
            }
            // Holds the connection without reading until the device stops, so the small receive
            // buffer fills and the client's sending blocks.
            while (Pause(10)) {
            }
            return false;
        }
        if (want == 0 || !Take(c, buffer.data(), want, f)) {
            whole = false;
            break;
        }
        for (size_t i = 0; op == 0x27 && i < want; ++i) {  // only FB.bin carries a sum
            // word and wordFill outlive one buffer, because a read may end in the middle of a
            // 4-byte word.
            word[wordFill++] = buffer[i];
            if (wordFill == 4) {
                sum += Le32(word);
                wordFill = 0;
            }
        }
        if (keep)
            image.bytes.insert(image.bytes.end(), buffer.begin(), buffer.begin() + long(want));
        image.received += want;
        left -= want;
    }
    if (whole && op == 0x27) {
        uint8_t tail[4];
        // The sum follows the image and is not part of the announced length. For 01 00 00 00 02 00
        // 00 00 it must be 03 00 00 00. A length that is not a multiple of four leaves wordFill
        // nonzero, so sumChecked stays false.
        whole = ReadExact(c->fd, tail, 4);
        image.sumChecked = whole && wordFill == 0 && Le32(tail) == sum;
    }
    {
        // Stored before the reset or the final reply, so a client that has seen the outcome finds
        // the image in the state.
        std::lock_guard<std::mutex> hold(lock_);
        state_.images.push_back(std::move(image));
    }
    if (!whole) {
        if (f.kind == TcpFault::ResetMidUpload)
            ResetConnection(c->fd);
        return false;
    }
    switch (f.kind) {
    case TcpFault::ResetAfterImage: ResetConnection(c->fd); return false;
    case TcpFault::FinalStatus: return Reply(c, kFinalReply, {op, uint8_t(f.value)}) && true;
    case TcpFault::FinalSilence:
        // Keeps the connection open until the client goes or the test ends.
        while (!stop_ && Pause(10)) {
            pollfd w{c->fd, POLLIN, 0};
            if (poll(&w, 1, 0) > 0)
                return false;
        }
        return false;
    case TcpFault::FinalClose: return false;
    default: return Reply(c, kFinalReply, {op, finalStatus}) && true;
    }
}

}  // namespace emu
