#pragma once

#include <filesystem>
#include <string>

// A throw-away CA and a server certificate for "localhost" (and no other name) signed by it,
// made with the openssl tool in a fresh temporary folder that goes away with the object.
class TestCertificates {
public:
    TestCertificates();
    ~TestCertificates();
    TestCertificates(const TestCertificates&) = delete;
    TestCertificates& operator=(const TestCertificates&) = delete;

    bool ok() const { return _ok; }
    std::string caFile() const { return (_folder / "ca.pem").string(); }
    std::string serverCertificateFile() const { return (_folder / "server.pem").string(); }
    std::string serverKeyFile() const { return (_folder / "server.key").string(); }
    std::string missingFile() const { return (_folder / "missing.pem").string(); }

private:
    bool make();
    bool run(const std::string& command) const;

    std::filesystem::path _folder;
    bool _ok = false;
};
