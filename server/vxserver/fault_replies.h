// What the faults do to one reply: the replaced bodies, the broken list and record shapes, and
// connections closed or held without a reply.
#pragma once

#include <string>

#include "vxserver/faults.h"

namespace vxserver {

std::string FaultBody(BodyKind kind);
// A list reply ("null" and "" are left alone: there is no line to break).
void ReshapeList(ListShape shape, std::string& body);
// A mission or challenge record ("null" and "" are left alone).
void ReshapeRecord(RecordShape shape, std::string& body);

// The socket of this process whose ends are the given addresses, or -1. cpp-httplib hands its
// handlers no socket, and a reply cannot be withheld without one.
int FindConnection(const std::string& localAddr, int localPort, const std::string& remoteAddr, int remotePort);
// Ends both directions of the connection, so whatever the server writes next goes nowhere and
// the client sees the connection close with no reply.
void DropConnection(int fd);
// True once the client has closed its end or the connection failed.
bool ClientGone(int fd);

}  // namespace vxserver
