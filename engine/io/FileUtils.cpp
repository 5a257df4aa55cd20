/*
 * Resolves names against the search folders, reads whole files into memory and looks after the
 * per-user data folder. Existence checks, text reads and binary reads all go through
 * fullPathForFilename(), so they agree on which file a name means, and each call looks at the disk
 * again. The writable path is taken from the environment when the instance is first used and stays
 * until setWritablePath() replaces it.
 */
#include "engine/io/FileUtils.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace fs = std::filesystem;

namespace {

const char* kAppFolder = "lumora";

bool isRegularFile(const fs::path& path) {
    std::error_code error;
    // The error_code form reports a file that cannot be examined as false where the other overload
    // would throw.
    return fs::is_regular_file(path, error);
}

std::string withTrailingSlash(std::string path) {
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path;
}

std::string homeFolder() {
    const char* home = std::getenv("HOME");
    if (home && *home)
        return home;
    const passwd* entry = getpwuid(getuid());
    return entry && entry->pw_dir ? entry->pw_dir : "";
}

template <class Container>
Container readWholeFile(const std::string& fullPath) {
    // An empty path is how a failed lookup arrives here. The caller gets the same empty container
    // as for an empty file.
    if (fullPath.empty())
        return {};
    std::ifstream in(fullPath, std::ios::binary);
    if (!in)
        return {};
    // Stream buffer iterators copy every byte; istream_iterator would drop white space.
    return Container(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

FileUtils& FileUtils::getInstance() {
    static FileUtils instance;
    return instance;
}

FileUtils::FileUtils() : _writablePath(defaultWritablePath()) {}

void FileUtils::setSearchPaths(std::vector<std::string> paths) { _searchPaths = std::move(paths); }

void FileUtils::addSearchPath(const std::string& path, bool front) {
    if (front) {
        _searchPaths.insert(_searchPaths.begin(), path);
    } else {
        _searchPaths.push_back(path);
    }
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty())
        return "";
    const fs::path name(filename);
    if (name.is_absolute())
        return isRegularFile(name) ? filename : "";
    // With no search path set, relative names are read from the working folder.
    if (_searchPaths.empty())
        return isRegularFile(name) ? filename : "";
    // The first match wins, so a file in an earlier folder hides one of the same name further on.
    for (const std::string& folder : _searchPaths) {
        const fs::path candidate = fs::path(folder) / name;
        if (isRegularFile(candidate))
            return candidate.string();
    }
    return "";
}

bool FileUtils::isFileExist(const std::string& filename) const { return !fullPathForFilename(filename).empty(); }

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    return readWholeFile<std::string>(fullPathForFilename(filename));
}

std::vector<unsigned char> FileUtils::getDataFromFile(const std::string& filename) const {
    return readWholeFile<std::vector<unsigned char>>(fullPathForFilename(filename));
}

void FileUtils::setWritablePath(const std::string& path) { _writablePath = withTrailingSlash(path); }

bool FileUtils::ensureWritablePath() const {
    if (_writablePath.empty())
        return false;
    // The path ends with a slash, so parent_path() strips just that: "/a/b/" becomes "/a/b".
    // Without the slash it would name "/a" instead.
    const fs::path folder = fs::path(_writablePath).parent_path();
    std::error_code error;
    if (fs::is_directory(folder, error))
        return true;
    // An error here needs no check of its own, since mkdir then fails for want of a parent.
    fs::create_directories(folder.parent_path(), error);
    // mkdir rather than create_directories: the mode applies at creation, with no window in
    // which other users could open the folder.
    return mkdir(folder.c_str(), 0700) == 0 || (errno == EEXIST && fs::is_directory(folder, error));
}

std::string FileUtils::defaultWritablePath() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // Relative values are invalid by the XDG rules and are ignored.
    if (dataHome && dataHome[0] == '/')
        return withTrailingSlash(dataHome) + kAppFolder + "/";
    const std::string home = homeFolder();
    if (home.empty())
        return "";
    return withTrailingSlash(home) + ".local/share/" + kAppFolder + "/";
}

} // namespace engine
