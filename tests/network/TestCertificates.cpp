#include "TestCertificates.h"

#include <cstdlib>
#include <fstream>

#include <unistd.h>

namespace {

// EC keys: much faster to make than RSA, which keeps the suite quick.
constexpr const char* kNewKey = "-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";

std::filesystem::path makeTemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "lumora-certs-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return {};
    return pattern;
}

} // namespace

TestCertificates::TestCertificates() : _folder(makeTemporaryFolder()) { _ok = !_folder.empty() && make(); }

TestCertificates::~TestCertificates() {
    std::error_code ignored;
    if (!_folder.empty())
        std::filesystem::remove_all(_folder, ignored);
}

bool TestCertificates::make() {
    std::ofstream(_folder / "server.ext") << "subjectAltName=DNS:localhost\n"
                                             "basicConstraints=CA:FALSE\n"
                                             "extendedKeyUsage=serverAuth\n";
    return run(std::string("openssl req -x509 ") + kNewKey +
               " -keyout ca.key -out ca.pem -days 2 -subj '/CN=Lumora Test CA'"
               " -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign") &&
           run(std::string("openssl req ") + kNewKey + " -keyout server.key -out server.csr -subj /CN=localhost") &&
           run("openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2"
               " -extfile server.ext -out server.pem");
}

bool TestCertificates::run(const std::string& command) const {
    const std::string line = "cd '" + _folder.string() + "' && " + command + " > /dev/null 2>&1";
    return std::system(line.c_str()) == 0;
}
