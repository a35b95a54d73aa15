// A wait for a device on the UI thread (the selection action, the configuration
// commands): the window is painted as it now stands before the wait begins (the
// area a closed dialog left, a new selection), and the busy cursor shows until
// the wait ends. No event is handled during the wait: what arrives meanwhile is
// handled after it, and a close asked for meanwhile once the command and its
// boxes are done.
//
//   { DeviceWait wait; result = Devices().exportConfig(server, path); }
//   OrvMessageBox(...);  // after the wait: the box gets the normal cursor
#pragma once

class DeviceWait {
public:
    DeviceWait();
    ~DeviceWait();
    DeviceWait(const DeviceWait&) = delete;
    DeviceWait& operator=(const DeviceWait&) = delete;
};
