// The command connection to a device's TCP port 21 and its challenge login.
// A connection is short-lived: connect, log in, run one operation or a fixed
// sequence, close. Every function returns 0 on success and -1 on any failure
// and shows nothing; the caller turns -1 into its own message or job state.
// Sockets are plain descriptors; the caller owns and closes them.
#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>

// The protocol's port; fixed by the devices.
constexpr uint16_t kCommandPort = 21;

// Connects to ipAddress (network order) port 21 within the connect limit (2 s).
// On success *socketOut holds the connected socket in blocking mode; on failure
// nothing is left open and *socketOut is not written. A refused connection fails.
int ConnectServer(uint32_t ipAddress, int* socketOut);

// The same connect for a job that another thread may cancel: the socket is
// published in *slot as soon as it exists, so the canceller's shutdown() wakes
// the connect wait. On failure the slot is closed with CloseSocketSlot under
// closeLock. A set cancel flag after the wait fails the connect.
int ConnectServerCancellable(uint32_t ipAddress, std::atomic<int>* slot, std::mutex* closeLock,
                             const std::atomic<bool>* cancel);

// A job's socket slot that another thread may cancel: the worker closes it
// with CloseSocketSlot, the canceller wakes the worker with ShutdownSocketSlot.
// Both hold lock, so a shutdown never reaches a number that a close has freed
// and another connection may hold already.
void CloseSocketSlot(std::atomic<int>* slot, std::mutex* lock);
void ShutdownSocketSlot(std::atomic<int>* slot, std::mutex* lock);

// Asks for a login challenge (0x14). *challengeOut gets the four challenge bytes
// exactly in wire order (a byte copy, not a number).
int RequestChallenge(int socket, unsigned* challengeOut);

// Sends the 33-byte login response (0x00): user NUL-padded to 16 bytes, then the
// digest; accepts only the reply [0x00][1].
int SendLogin(int socket, const unsigned char digest[16], const char* user);

// The whole login: challenge, digest = MD5(password bytes, challenge bytes),
// response. user is "admin" for every caller; password at most 16 characters.
// A failed login leaves the connection open.
int LoginServer(int socket, const char* user, const char* password);
