// One question to the kernel over a netlink socket of its own, and the
// messages it answers with: what the route lookup and the socket table ask.
// Like NetLink.h it reads nothing of the environment.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

struct NetLinkMessage {
    uint16_t type = 0;
    const uint8_t* body = nullptr;  // after the message header
    size_t length = 0;
};

// Sends a message of type with flags (NLM_F_REQUEST is added) and body on a
// new socket of protocol (NETLINK_ROUTE, NETLINK_SOCK_DIAG), and hands every
// answering message to visit until the dump ends or the kernel acknowledges.
// A question that is no dump must ask for the acknowledgement (NLM_F_ACK).
// 0, the kernel's errno for the question, or -1 when no answer could be read.
int NetLinkAsk(int protocol, uint16_t type, uint16_t flags, const std::vector<uint8_t>& body,
               const std::function<void(const NetLinkMessage&)>& visit);

// Walks the attributes (type, payload) that follow a fixed part of a body.
void NetLinkAttributes(const uint8_t* data, size_t length,
                       const std::function<void(uint16_t type, const uint8_t* payload, size_t length)>& visit);

// Appends one attribute to a request body.
void NetLinkAppendAttribute(std::vector<uint8_t>* body, uint16_t type, const void* payload, size_t length);
