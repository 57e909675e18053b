// Reply shapes of the faults file, each exactly the fault the game must survive: a CR before
// every LF, a final LF missing or doubled, an empty line that uses up a rank, a line of two
// fields, a score that is not a number; a record with a trailing LF, a field too few or too many,
// a blank the save store cannot keep.
#include "vxserver/fault_replies.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

namespace vxserver {

namespace {

bool NoContent(const std::string& body) { return body.empty() || body == "null"; }

// "address:port" of a socket end, as cpp-httplib writes request addresses.
bool End(const sockaddr_storage& a, std::string& host, int& port) {
  char text[INET6_ADDRSTRLEN] = {};
  if (a.ss_family == AF_INET) {
    const auto* v4 = reinterpret_cast<const sockaddr_in*>(&a);
    inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text);
    port = ntohs(v4->sin_port);
  } else if (a.ss_family == AF_INET6) {
    const auto* v6 = reinterpret_cast<const sockaddr_in6*>(&a);
    inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof text);
    port = ntohs(v6->sin6_port);
  } else {
    return false;
  }
  host = text;
  return true;
}

}  // namespace

std::string FaultBody(BodyKind kind) {
  switch (kind) {
    case BodyKind::kDoneBlank: return "Done ";
    case BodyKind::kDoneLf: return "Done\n";
    case BodyKind::kDoneLower: return "done";
    case BodyKind::kEmpty: return "";
    case BodyKind::kNullLower: return "null";
    case BodyKind::kNullUpper: return "NULL";
  }
  return "";
}

void ReshapeList(ListShape shape, std::string& body) {
  if (NoContent(body)) return;
  size_t firstEnd = body.find('\n');
  if (firstEnd == std::string::npos) firstEnd = body.size();
  switch (shape) {
    case ListShape::kCrlf: {
      std::string out;
      for (char c : body) {
        if (c == '\n') out += '\r';
        out += c;
      }
      body = std::move(out);
      break;
    }
    case ListShape::kNoFinalLf:
      if (body.back() == '\n') body.pop_back();
      break;
    case ListShape::kExtraLf: body += '\n'; break;
    case ListShape::kBlankLine: body.insert(firstEnd == body.size() ? body.size() : firstEnd + 1, "\n"); break;
    case ListShape::kTwoFields: {
      size_t semi = body.rfind(';', firstEnd);
      if (semi != std::string::npos) body.erase(semi, firstEnd - semi);
      break;
    }
    case ListShape::kNonInteger: {
      size_t semi = body.rfind(';', firstEnd);
      if (semi != std::string::npos) body.replace(semi + 1, firstEnd - semi - 1, "12a");
      break;
    }
  }
}

void ReshapeRecord(RecordShape shape, std::string& body) {
  if (NoContent(body)) return;
  switch (shape) {
    case RecordShape::kTrailingLf: body += '\n'; break;
    case RecordShape::kShort: {
      size_t semi = body.rfind(';');
      if (semi != std::string::npos) body.erase(semi);
      break;
    }
    case RecordShape::kLong: body += ";1"; break;
    case RecordShape::kSpace: {
      // Inside f0, which the game does not read, so only the save store trips over it.
      size_t semi = body.find(';');
      body.insert(semi == std::string::npos ? body.size() : semi, " ");
      break;
    }
  }
}

int FindConnection(const std::string& localAddr, int localPort, const std::string& remoteAddr, int remotePort) {
  DIR* dir = opendir("/proc/self/fd");
  if (!dir) return -1;
  int found = -1;
  while (dirent* entry = readdir(dir)) {
    if (entry->d_name[0] < '0' || entry->d_name[0] > '9') continue;
    int fd = std::atoi(entry->d_name);
    sockaddr_storage local{}, remote{};
    socklen_t localLen = sizeof local, remoteLen = sizeof remote;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localLen) != 0) continue;
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&remote), &remoteLen) != 0) continue;
    std::string lh, rh;
    int lp = 0, rp = 0;
    if (End(local, lh, lp) && End(remote, rh, rp) && lp == localPort && rp == remotePort && rh == remoteAddr &&
        (localAddr.empty() || lh == localAddr)) {
      found = fd;
      break;
    }
  }
  closedir(dir);
  return found;
}

void DropConnection(int fd) {
  if (fd >= 0) shutdown(fd, SHUT_RDWR);
}

bool ClientGone(int fd) {
  pollfd p{fd, POLLIN | POLLRDHUP, 0};
  if (poll(&p, 1, 0) <= 0) return false;
  if (p.revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL)) return true;
  char c;
  return recv(fd, &c, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
}

}  // namespace vxserver
