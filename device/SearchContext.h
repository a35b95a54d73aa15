// The block one search shares between the search dialog (UI thread) and the
// search thread. It holds the program's only lock; countdown, stop and found
// are touched only under it, and never while sending, waiting or receiving.
#pragma once
#include <netinet/in.h>

#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "device/ServerInfo.h"

struct SearchContext {
    std::thread thread;              // UI thread only: created, joined, dropped there
    std::mutex lock;
    uint32_t countdown = 5000;       // ms left; reset by the thread on every new device
    uint8_t stop = 0;                // 1 tells the thread to end
    std::vector<ServerInfo> found;   // in order of discovery, each MAC once
    sockaddr_in filter{};            // only sin_addr is used; 255.255.255.255 accepts all

    SearchContext() = default;
    SearchContext(const SearchContext&) = delete;
    SearchContext& operator=(const SearchContext&) = delete;
    ~SearchContext()
    {
        // Every way out sets stop and joins first; this only guards a test that forgot.
        if (thread.joinable()) {
            {
                std::lock_guard<std::mutex> hold(lock);
                stop = 1;
            }
            thread.join();
        }
    }
};
