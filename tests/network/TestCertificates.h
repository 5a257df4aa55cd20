#pragma once

#include "TemporaryFolder.h"

#include <string>

// A throw-away CA and a server certificate for "localhost" (and no other name) signed by it,
// made with the openssl tool in a fresh temporary folder that goes away with the object.
class TestCertificates {
public:
    TestCertificates();

    bool ok() const { return _ok; }
    std::string caFile() const { return _folder / "ca.pem"; }
    std::string serverCertificateFile() const { return _folder / "server.pem"; }
    std::string serverKeyFile() const { return _folder / "server.key"; }
    std::string missingFile() const { return _folder / "missing.pem"; }

private:
    bool make();
    bool run(const std::string& command) const;

    test_support::TemporaryFolder _folder{"lumora-certs"};
    bool _ok = false;
};
