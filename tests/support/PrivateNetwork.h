// Moves the calling thread (call it before any other thread starts, so every
// later thread inherits it) into a fresh network namespace with loopback up.
// Nothing a test does there reaches the host's interfaces, routes or neighbours.
#pragma once
#include <gtest/gtest.h>

#include <string>

// false, with the reason in *why, when namespaces are not permitted here.
bool EnterPrivateNetwork(std::string* why);

// For a test: enters once per process or skips the test with the reason.
#define ORV_REQUIRE_PRIVATE_NETWORK()                                   \
    do {                                                                \
        std::string orvWhy;                                             \
        if (!EnterPrivateNetworkOnce(&orvWhy))                          \
            GTEST_SKIP() << "network test skipped: " << orvWhy;         \
    } while (0)

// Also lets the device layer reach emulated devices on the namespace's loopback
// addresses (AllowLoopbackPeers).
bool EnterPrivateNetworkOnce(std::string* why);
