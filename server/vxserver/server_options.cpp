// Flag parsing. The test-only switches need --allow-faults so a production command line cannot
// turn them on by accident.
#include "vxserver/server_options.h"

#include "vxserver/sanitize.h"
#include "vxserver/schedule.h"

namespace vxserver {

namespace {

bool HostPort(const std::string& text, std::string& host, int& port) {
  size_t colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0) return false;
  std::optional<int64_t> p = ParseDigits(std::string_view(text).substr(colon + 1), 5);
  if (!p || *p > 65535) return false;
  host = text.substr(0, colon);
  port = static_cast<int>(*p);
  return true;
}

}  // namespace

ServerOptionsResult ParseServerOptions(const std::vector<std::string>& args) {
  ServerOptionsResult r;
  ServerOptions& o = r.options;
  std::string today;
  bool allowFaults = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        r.error = flag + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (flag == "--help") {
      o.help = true;
    } else if (flag == "--allow-faults") {
      allowFaults = true;
    } else if (flag == "--http" || flag == "--relay") {
      if (!value(v)) return r;
      bool ok = flag == "--http" ? HostPort(v, o.config.host, o.config.port) : HostPort(v, o.relayHost, o.relayPort);
      if (!ok) {
        r.error = flag + " wants HOST:PORT, not \"" + v + "\"";
        return r;
      }
    } else if (flag == "--db") {
      if (!value(v)) return r;
      if (v.rfind("sqlite:", 0) == 0 && v.size() > 7) {
        o.config.dbPath = v.substr(7);
        o.config.pgUri.clear();
      } else if (v.rfind("postgresql://", 0) == 0 || v.rfind("postgres://", 0) == 0) {
        o.config.pgUri = v;
      } else {
        r.error = "--db wants sqlite:PATH or postgresql://..., not \"" + v + "\"";
        return r;
      }
    } else if (flag == "--schedule") {
      if (!value(o.config.scheduleFile)) return r;
    } else if (flag == "--store-url") {
      if (!value(o.config.storeUrl)) return r;
      if (o.config.storeUrl.rfind("https://", 0) != 0 && o.config.storeUrl.rfind("http://", 0) != 0) {
        r.error = "--store-url wants an http:// or https:// address";
        return r;
      }
    } else if (flag == "--log-level") {
      if (!value(v)) return r;
      if (v == "error") {
        o.config.logLevel = LogLevel::kError;
      } else if (v == "warn") {
        o.config.logLevel = LogLevel::kWarn;
      } else if (v == "info") {
        o.config.logLevel = LogLevel::kInfo;
      } else if (v == "debug") {
        o.config.logLevel = LogLevel::kDebug;
      } else {
        r.error = "--log-level wants error, warn, info or debug";
        return r;
      }
    } else if (flag == "--faults") {
      if (!value(o.config.faultsFile)) return r;
    } else if (flag == "--today") {
      if (!value(today)) return r;
      std::optional<int> day = ParseDay(today);
      if (!day) {
        r.error = "--today wants a date YYYY-MM-DD, not \"" + today + "\"";
        return r;
      }
      o.config.today = day;
    } else {
      r.error = "unknown flag \"" + flag + "\" (see --help)";
      return r;
    }
  }
  if (!allowFaults && (!o.config.faultsFile.empty() || !today.empty())) {
    r.error = "--faults and --today need --allow-faults";
  }
  return r;
}

std::string ServerUsage() {
  return "vexadrome-server: the game's web server\n"
         "  --http HOST:PORT     HTTP listen address; port 0 = ephemeral (127.0.0.1:8080)\n"
         "  --relay HOST:PORT    relay UDP listen address (127.0.0.1:7777; the relay is not built yet)\n"
         "  --db URL             sqlite:PATH (sqlite:server.sqlite3) or postgresql://...\n"
         "  --schedule FILE      the daily missions and challenges (built-in rotation)\n"
         "  --store-url URL      target of the store redirect (none)\n"
         "  --log-level LEVEL    error, warn, info or debug (info)\n"
         "  --faults FILE        fault injection and test switches, re-read when it changes; test-only\n"
         "  --allow-faults       permits --faults and --today\n"
         "  --today YYYY-MM-DD   fixes the server day; test-only (the UTC date)\n"
         "  --help               this list\n";
}

}  // namespace vxserver
