// What the job dialogs show, as plain functions of the jobs' values: the MAC
// text of a row, the progress texts of every state, when a waiting job may
// start and when a job counts as finished. No window code, so the rules are
// tested without a display.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/AddressText.h"


// Send-command and set-flag jobs: 0 waiting, 1 running, 2 done, 3 failed.
enum ServerJobState : int {
    kServerJobWaiting = 0,
    kServerJobRunning = 1,
    kServerJobDone = 2,
    kServerJobFailed = 3,
};
// "Wait..", "Done" or "Fail"; an unknown state reads "Wait..".
const char* ServerJobStateText(int state);
bool ServerJobFinished(int state);
// Every text ServerJobStateText gives, so a column can be sized for the widest.
std::vector<std::string> ServerJobStateTexts();

// Password-change and unlock jobs: 0 running, 1 done, 2 failed.
enum PasswordJobState : int {
    kPasswordJobRunning = 0,
    kPasswordJobDone = 1,
    kPasswordJobFailed = 2,
};
// "Wait..", "OK.." or "Fail..".
const char* PasswordJobStateText(int state);
bool PasswordJobFinished(int state);
std::vector<std::string> PasswordJobStateTexts();

// What a start rule needs of one job.
struct JobSnapshot {
    uint32_t ipAddress = 0;
    int state = 0;
};
// A waiting job may start unless a job before it with the same address is
// running (state 1): devices that share an address are served one at a time.
bool MayStartJob(const std::vector<JobSnapshot>& jobs, size_t index);

// Upgrade jobs: which of the two timers serves a kind (switch kinds 13, 37,
// 39, 42 by timer 1; 38 by timer 2; any other kind by neither).
bool IsSwitchUpgradeKind(int kind);
bool IsVideoUpgradeKind(int kind);
// Done (3) or failed (4).
bool UpgradeFinished(int state);

// One tick's result for an upgrade row: the cell text (when the cell is set)
// and the progress value the timer stores back (when it changes it).
struct UpgradeCell {
    bool setText = false;
    std::string text;
    bool storeProgress = false;
    int progress = 0;
};
// videoTimer: the row is served by timer 2. error is read only in state 4.
UpgradeCell UpgradeCellFor(bool videoTimer, int state, int error, int progress);
// Every text UpgradeCellFor can put in a row, each once.
std::vector<std::string> UpgradeCellTexts();

// Percent of the video server's reply received, from the byte count before
// the newest piece (the reply is about 2020 bytes; the timer caps it at 100).
int VideoReplyProgress(uint64_t countBefore);

// At most 16 bytes of a typed password into a password field of 17, cut at a
// UTF-8 character boundary and NUL-filled.
void CopyPasswordField(std::string_view password, char (&field)[17]);
