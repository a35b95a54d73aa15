// The one-device jobs of the password-change and unlock dialogs, and their
// worker procedures. The worker works on its own copy of the device record;
// the dialog copies the outcome (password, lock flag) into the document's
// record once it has joined the worker, so no window code reads a record
// while a worker writes it.
#pragma once
#include <atomic>

#include "device/ServerInfo.h"
#include "dialogs/JobProgressLogic.h"

struct PasswordJob {
    ServerInfo* server = nullptr;  // the document's record; touched on the UI thread only
    ServerInfo work;               // the worker's copy; it writes password and flags here
    char oldPassword[17] = {};     // trimmed, at most 16 bytes
    char newPassword[17] = {};     // trimmed, at most 16 bytes; may be empty
    std::atomic<int> state{kPasswordJobRunning};  // PasswordJobState
};

struct UnlockJob {
    ServerInfo* server = nullptr;
    ServerInfo work;
    char password[17] = {};
    std::atomic<int> state{kPasswordJobRunning};
};

// Neighbour entry and route, connect, log in with the old password, set the
// new one, commit. The copy's password becomes the old one after the login
// and the new one after the commit, with the lock flag set when the new
// password is not empty. Entries are removed again on every path.
void SetPasswordThread(PasswordJob* job);

// Neighbour entry and route, connect, log in with the typed password; on
// success the copy's password becomes it. Entries are removed on every path.
void UnlockThread(UnlockJob* job);

// After the join: the outcome into the document's record.
void ApplyPasswordOutcome(const PasswordJob& job);
void ApplyUnlockOutcome(const UnlockJob& job);
