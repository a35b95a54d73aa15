#include "RowDevices.h"

#include "orv350v09/V09TestSupport.h"
#include "orv350v111import/Import350v111Support.h"
#include "orv570/Orv570TestSupport.h"

RowDevice Orv350Or570Device(int row)
{
    switch (row) {
    case 0: return {Server(0x0C08, "smtp secret"), ExampleRecord()};
    case 1: {
        ServerInfo s;
        s.modelCode = 0x0C08;
        std::strcpy(s.password, "admin123");
        return {s, support350v111::SettledRecord()};
    }
    default: return {orv570test::Device(), orv570test::ValidRecord()};
    }
}
