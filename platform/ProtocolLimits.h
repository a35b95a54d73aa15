// Every wait of the device protocols in one place, in milliseconds. The defaults
// are the devices' own timing; tests shrink them to keep runs short.
#pragma once
#include <cstdint>

struct ProtocolLimits {
    uint32_t connectMs = 2000;            // TCP connect: writability wait
    uint32_t replyMs = 5000;              // one reply or one receive of a read
    // The pace every transfer of a record, a text or a configuration file keeps
    // (the HTTP export included), averaged over a window: a slow link (100 kbit/s
    // moves twelve times this) takes as long as its file needs, while a device
    // that trickles fails within two windows.
    uint32_t lowSpeedBytesPerSecond = 1024;
    uint32_t lowSpeedWindowMs = 30000;
    uint32_t recordWriteMs = 15000;       // configuration record write (0x09)
    uint32_t videoUploadFinalMs = 25000;  // final reply of a video server's file upload (0x1F)
    uint32_t commitMs = 40000;            // commit the settings (0x0C)
    uint32_t uploadFinalMs = 300000;      // final reply of an image upload
    uint32_t uploadPieceMs = 5000;        // writability before each 1024-byte piece
    uint32_t getInfoAttemptMs = 100;      // one get-info attempt
    uint32_t searchListenMs = 1000;       // listening per search cycle
    uint32_t searchWaitSliceMs = 200;     // longest single wait inside a cycle
    uint32_t searchCountdownMs = 5000;    // countdown start and reset value
    // Not a wait: the receive buffer asked for each search socket (SO_RCVBUF;
    // the kernel caps it at net.core.rmem_max and doubles it). 0 keeps the
    // kernel default, which queues only about 256 small replies.
    uint32_t searchReceiveBytes = 262144;
    uint32_t searchTimerMs = 200;         // search dialog timer period
    uint32_t jobTimerMs = 100;            // job dialog timer period
    uint32_t httpConnectMs = 5000;        // HTTP connect limit (libcurl has none)
    uint32_t httpLowSpeedMs = 15000;      // HTTP stall limit: no byte moves
    // A video server's firmware POST: the reply once the device has the whole
    // image; it writes its flash first, which can take minutes.
    uint32_t httpFirmwareReplyMs = 300000;
    // The hand-written configuration POST to a video server waits in periods and
    // gives up after a number of expired ones (5 for the connect, 4 for the head,
    // 4 for the body and reply); a device that never closes ends after the last.
    uint32_t httpPostConnectPeriodMs = 5000;
    uint32_t httpPostHeadPeriodMs = 5000;
    uint32_t httpPostDataPeriodMs = 1000;
    uint32_t httpPostReplyTotalMs = 60000;  // whole reply phase, however it trickles
    // Not a wait: the largest file a video server's configuration import sends.
    // Its own file is a few tens of KB (an export keeps at most 800000 bytes).
    int64_t videoConfigImportBytes = int64_t(8) << 20;
    // Not a wait: the largest firmware image sent to a video server, which is
    // held in memory whole for the request. Real images are a few MB.
    int64_t videoFirmwareImageBytes = int64_t(128) << 20;
};

// The limits in force. Set them before starting any worker; they are read without a lock.
ProtocolLimits& Limits();
