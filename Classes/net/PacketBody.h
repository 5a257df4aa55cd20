#pragma once

#include "net/NetPacketHead.h"

// The body of a packet read as `message`. A body without its required fields does not parse;
// that is checked apart, so that the protobuf library does not write an error line for every
// malformed packet.
template <class Message>
bool parseBody(const tagNetPacketHead* head, Message& message) {
    return message.ParsePartialFromArray(head->body(), head->length) && message.IsInitialized();
}
