// The exchanges of the command_reply entry, by the number its head's first byte
// gives (modulo kCommandOps); the corpus generator writes the same numbers.
#pragma once
#include <cstdint>

enum CommandOp : uint8_t {
    kOpChallenge, kOpLogin, kOpCommit, kOpFlag, kOpCommand, kOpVideoAddress, kOpInfoText,
    kOpInfoText2, kOpReadRecord, kOpWriteRecord, kOpPassword, kOpProtectedRequest, kOpProtectedGet,
    kOpProtectedSet, kOpPortMasks, kOpTextConfig, kOpUploadConfig, kOpApplyRecord, kOpUploadImage,
    kCommandOps
};
