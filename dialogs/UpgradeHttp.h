// The worker of a video server's firmware upgrade (kind 38): the image as a
// multipart POST to "/ulvo-cgi/UploadFirmwareFile.cgi" on the device's web
// port, with Basic authorization from the record's web user and password.
#pragma once
#include "device/UpgradeJob.h"

// Writes job->progress while the reply arrives, then job->error and the final
// state: 3 (a 2xx reply with its page, within the reply bound), or 4 with -16
// (reply names "Unauthorized" or has status 401), -12 ("File size mismatch"),
// -1 (an error status without either word, an empty or oversized page, a
// file name that cannot go into the form, or an image that is no regular file
// within Limits().videoFirmwareImageBytes or cannot be read whole: then
// nothing is sent) or -3 (the HTTP transfer failed or
// was cancelled). A transfer that failed after the reply head arrived is
// judged by that reply's refusal, if it names one. job->cancel ends a running
// transfer.
void UploadFirmwareHttpThread(UpgradeJob* job);
