// A throw-away PostgreSQL cluster for the server tests: under CTest the one started for the whole
// run, otherwise one of this program's own, started at the first test that asks for a database
// and stopped, with its folder, when the program ends. Each test gets a database of its own on it,
// so tests stay independent without paying for a cluster each.
#pragma once

#include <string>

namespace vxtest {

// The libpq URI of a new, empty database. Throws (failing the test with the reason) when the
// PostgreSQL server programs are missing or the cluster cannot start: the machine's set-up
// installs them, so a missing one is a fault, not a reason to skip.
std::string FreshPgDatabase();

// Runs fixed SQL on the database at `uri` (test set-up only); throws on failure.
void PgExec(const std::string& uri, const std::string& sql);

}  // namespace vxtest
