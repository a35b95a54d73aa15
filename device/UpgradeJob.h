// One device's firmware upgrade job, shared by the upgrade dialog, its workers
// and the image transfer. The fields a UI timer polls are atomic: a worker
// stores the error before the final state (release), so a timer that reads
// state 4 (acquire) finds the matching error.
// The record holds a thread, a lock and atomics, so it is neither copied nor moved:
// keep the dialog's jobs in a container that never relocates them (std::deque,
// std::list, or a vector of unique_ptr), since workers hold pointers to them.
#pragma once
#include <atomic>
#include <mutex>
#include <thread>

#include "device/ServerInfo.h"

// What is sent and along which path; the four switch kinds are also the opcodes.
enum UpgradeKind : int {
    kUpgradeFirmware = 13,     // switch firmware (".rom"), command protocol
    kUpgradeBios = 37,         // BIOS (".rom"), command protocol
    kUpgradeVideoServer = 38,  // video-server firmware (".rom"), HTTP
    kUpgradeFbBin = 39,        // FB.bin (".bin") followed by its 32-bit sum
    kUpgradePlus30 = 42,       // Plus30 (".p30"), command protocol
};

enum UpgradeState : int {
    kUpgradeWaiting = 0,
    kUpgradeTransmitting = 1,
    kUpgradeSaving = 2,  // all sent; the switch writes the image
    kUpgradeDone = 3,
    kUpgradeFailed = 4,  // UpgradeJob.error says why
};

enum UpgradeError : int {
    kUpgradeErrFormatOrMemory = -1,
    kUpgradeErrNetwork = -3,
    kUpgradeErrTimeout = -4,
    kUpgradeErrTransmit = -6,
    kUpgradeErrFormat = -10,
    kUpgradeErrVersionMismatch = -12,
    kUpgradeErrModel = -13,
    kUpgradeErrDowngrade = -14,
    kUpgradeErrUnauthorized = -16,
};

struct UpgradeJob {
    std::thread thread;               // the worker; none until the timer starts it
    ServerInfo server;                // the device as it was when the job was added
    const char* filePath = nullptr;   // the caller's text; opened as given
    int kind = 0;                     // UpgradeKind
    std::atomic<int> socket{-1};      // the switch job's connection; only the worker closes it
    std::atomic<int> state{0};        // UpgradeState
    std::atomic<int> error{0};        // UpgradeError; meaningful in state 4
    std::atomic<int> progress{0};     // percent in state 1; 1/100 % of the saving estimate in 2
    std::atomic<bool> cancel{false};  // set by CancelUpgradeJob
    std::mutex socketLock;            // the worker's close and the canceller's shutdown never cross

    UpgradeJob() = default;
    UpgradeJob(const UpgradeJob&) = delete;
    UpgradeJob& operator=(const UpgradeJob&) = delete;
};

// The texts the upgrade dialog shows for an error code: switch jobs (kinds 13,
// 37, 39, 42) and video-server jobs (kind 38) read the codes differently.
const char* SwitchUpgradeErrorText(int error);
const char* VideoServerUpgradeErrorText(int error);

// Asks the job's worker to stop, from any thread: sets the cancel flag and shuts
// the job's socket down, which wakes a blocked wait at once. It never closes the
// socket (the number could be reused under the worker); the worker does, under
// socketLock, which the shutdown holds too, so it never reaches another connection.
void CancelUpgradeJob(UpgradeJob* job);

// The work of a switch job's worker thread (kinds 13, 37, 39, 42): connect,
// log in as "admin" with server.password, UploadFile, then error and final state
// (-6 when the connect or login fails), and the socket closed on every path.
// The cancel flag is checked after the connect, after the login and while the
// image is sent; a cancelled job ends in state 4 with -3.
void RunSwitchUpgrade(UpgradeJob* job);
