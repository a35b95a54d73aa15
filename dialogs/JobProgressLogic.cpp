#include "dialogs/JobProgressLogic.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "device/UpgradeJob.h"

const char* ServerJobStateText(int state)
{
    switch (state) {
    case kServerJobDone: return "Done";
    case kServerJobFailed: return "Fail";
    default: return "Wait..";
    }
}

bool ServerJobFinished(int state)
{
    return state == kServerJobDone || state == kServerJobFailed;
}

std::vector<std::string> ServerJobStateTexts()
{
    return {ServerJobStateText(kServerJobWaiting), ServerJobStateText(kServerJobDone),
            ServerJobStateText(kServerJobFailed)};
}

const char* PasswordJobStateText(int state)
{
    switch (state) {
    case kPasswordJobDone: return "OK..";
    case kPasswordJobFailed: return "Fail..";
    default: return "Wait..";
    }
}

bool PasswordJobFinished(int state)
{
    return state == kPasswordJobDone || state == kPasswordJobFailed;
}

std::vector<std::string> PasswordJobStateTexts()
{
    return {PasswordJobStateText(kPasswordJobRunning), PasswordJobStateText(kPasswordJobDone),
            PasswordJobStateText(kPasswordJobFailed)};
}

bool MayStartJob(const std::vector<JobSnapshot>& jobs, size_t index)
{
    if (index >= jobs.size())
        return false;
    for (size_t k = 0; k < index; ++k)
        if (jobs[k].ipAddress == jobs[index].ipAddress && jobs[k].state == 1)
            return false;
    return true;
}

bool IsSwitchUpgradeKind(int kind)
{
    return kind == kUpgradeFirmware || kind == kUpgradeBios || kind == kUpgradeFbBin ||
           kind == kUpgradePlus30;
}

bool IsVideoUpgradeKind(int kind)
{
    return kind == kUpgradeVideoServer;
}

bool UpgradeFinished(int state)
{
    return state == kUpgradeDone || state == kUpgradeFailed;
}

namespace {

std::string Percent(const char* label, int value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%s - %d%%", label, value);
    return text;
}

}  // namespace

UpgradeCell UpgradeCellFor(bool videoTimer, int state, int error, int progress)
{
    UpgradeCell cell;
    switch (state) {
    case kUpgradeWaiting:
        // Timer 2 leaves its waiting rows as they were drawn ("Wait..").
        if (!videoTimer) {
            cell.setText = true;
            cell.text = "Wait..";
        }
        break;
    case kUpgradeTransmitting:
        cell.setText = true;
        if (videoTimer && progress > 100) {
            cell.storeProgress = true;
            cell.progress = progress = 100;
        }
        cell.text = Percent("Transmit", progress);
        break;
    case kUpgradeSaving:
        // Only switches save; the estimate climbs 0.35 % a tick and stops at 99 %.
        if (!videoTimer) {
            cell.storeProgress = true;
            cell.progress = std::min(progress + 35, 9900);
            cell.setText = true;
            cell.text = Percent("Save Firmware", cell.progress / 100);
        }
        break;
    case kUpgradeDone:
        cell.setText = true;
        cell.text = videoTimer ? "Transmit Completed, Wait for Rebooting..." : "Done";
        break;
    case kUpgradeFailed:
        cell.setText = true;
        cell.text = videoTimer ? VideoServerUpgradeErrorText(error) : SwitchUpgradeErrorText(error);
        break;
    default:
        break;
    }
    return cell;
}

std::vector<std::string> UpgradeCellTexts()
{
    // Both timers, every state, the error codes the workers return (others
    // read as the default text) and the highest progress each state shows.
    std::vector<std::string> texts;
    for (bool video : {false, true})
        for (int state = kUpgradeWaiting; state <= kUpgradeFailed; ++state)
            for (int error = -20; error <= 0; ++error) {
                // Transmitting shows percent, saving hundredths of a percent.
                int progress = state == kUpgradeSaving ? 9900 : 100;
                UpgradeCell cell = UpgradeCellFor(video, state, error, progress);
                if (cell.setText && std::find(texts.begin(), texts.end(), cell.text) == texts.end())
                    texts.push_back(cell.text);
            }
    return texts;
}

int VideoReplyProgress(uint64_t countBefore)
{
    // Unsigned 32-bit arithmetic, as the count is kept; the timer caps the result.
    uint32_t count = uint32_t(std::min<uint64_t>(countBefore, UINT32_MAX / 100));
    return int(count * 100u / 2020u);
}

void CopyPasswordField(std::string_view password, char (&field)[17])
{
    std::memset(field, 0, sizeof field);
    size_t n = std::min<size_t>(password.size(), 16);
    // Never leave half a UTF-8 character: back off over continuation bytes.
    if (n < password.size())
        while (n > 0 && (static_cast<unsigned char>(password[n]) & 0xC0) == 0x80)
            --n;
    std::memcpy(field, password.data(), n);
}
