/*
 * Makes a CA, a server key with a signing request, and the certificate signed by that CA, by
 * running openssl three times in a temporary folder. Each command needs the files of the one
 * before, and the first failure ends the chain and leaves ok() false.
 */
#include "TestCertificates.h"

#include <cstdlib>
#include <fstream>

namespace {

// EC keys: much faster to make than RSA, which keeps the suite quick.
constexpr const char* kNewKey = "-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";

} // namespace

TestCertificates::TestCertificates() { _ok = !_folder.path().empty() && make(); }

bool TestCertificates::make() {
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before openssl reads it.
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
    // The cd is what lets the commands use bare file names. A folder that can't be entered fails
    // the command as well.
    const std::string line = "cd '" + _folder.path() + "' && " + command + " > /dev/null 2>&1";
    return std::system(line.c_str()) == 0;
}
