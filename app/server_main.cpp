// vexadrome-server: the game's web server (see --help). SIGINT and SIGTERM stop accepting,
// finish the requests in hand and exit 0.
#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "vxserver/http_server.h"
#include "vxserver/server_options.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  vxserver::ServerOptionsResult parsed = vxserver::ParseServerOptions(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "vexadrome-server: %s\n", parsed.error.c_str());
    return 2;
  }
  if (parsed.options.help) {
    std::fputs(vxserver::ServerUsage().c_str(), stdout);
    return 0;
  }
  // The signals are taken by one waiting thread, never by a worker in the middle of a request.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  vxserver::HttpServer server;
  std::vector<std::string> errors;
  if (!server.Start(parsed.options.config, errors)) {
    for (const std::string& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
    return 1;
  }
  std::fprintf(stderr, "HTTP: listening on %s:%d\n", parsed.options.config.host.c_str(), server.Port());
  std::fflush(stderr);
  std::thread waiter([&] {
    int sig = 0;
    sigwait(&stopSignals, &sig);
    server.Stop();
  });
  server.Wait();
  // The server only stops on a signal, so the waiter has returned or is about to.
  waiter.join();
  return 0;
}
