#include "platform/ProtocolLimits.h"

ProtocolLimits& Limits()
{
    static ProtocolLimits limits;
    return limits;
}
