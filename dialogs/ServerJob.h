// One device's job in the send-command and set-flag dialogs, and the two
// worker procedures. The fields a timer polls are atomic; the worker writes
// the final state last (release), the timer reads it (acquire).
// The record holds a thread, a lock and atomics: it is neither copied nor moved.
#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

#include "device/ServerInfo.h"
#include "dialogs/JobProgressLogic.h"

struct ServerJob {
    std::thread thread;               // none until the timer starts the job
    ServerInfo server;                // the device when it was added: address, MAC, interface, password
    uint32_t code = 0;                // DeviceCommand (41, 43) or flag id (256, 7)
    uint32_t value = 0;               // the flag's value (burn-in hours); set-flag only
    std::atomic<int> socket{-1};      // the connection while the worker holds one
    std::atomic<int> state{kServerJobWaiting};  // ServerJobState
    std::atomic<bool> cancel{false};  // set by CancelServerJob
    std::mutex socketLock;            // the worker's close and the canceller's shutdown never cross

    ServerJob() = default;
    ServerJob(const ServerJob&) = delete;
    ServerJob& operator=(const ServerJob&) = delete;
};

// Connect, log in as "admin" with server.password, send the bare command
// job->code; state 2 on success, 3 when any step fails (or the job was
// cancelled). The socket is closed on every path.
void SendCmdThread(ServerJob* job);

// The same with the flag job->code and its value job->value.
void SetFlagThread(ServerJob* job);

// From any thread: sets the cancel flag and shuts the job's socket down, which
// makes a blocked exchange fail at once. Only the worker closes the socket.
void CancelServerJob(ServerJob* job);
