#pragma once

#include <string>
#include <vector>

namespace engine {

// Resource access over an ordered list of search paths. Relative names are tried below each
// search path in turn; absolute names are used as they are.
class FileUtils {
public:
    static FileUtils& getInstance();

    void setSearchPaths(std::vector<std::string> paths);
    void addSearchPath(const std::string& path, bool front = false);
    const std::vector<std::string>& getSearchPaths() const { return _searchPaths; }

    // The full path of the first match, or the empty text when nothing matches.
    std::string fullPathForFilename(const std::string& filename) const;
    bool isFileExist(const std::string& filename) const;

    // The whole file as text; a missing or unreadable file reads as the empty text.
    std::string getStringFromFile(const std::string& filename) const;
    std::vector<unsigned char> getDataFromFile(const std::string& filename) const;

    // The user's writable data folder (settings store, device identity, key files); it ends
    // with a slash so that file names can be appended.
    const std::string& getWritablePath() const { return _writablePath; }
    void setWritablePath(const std::string& path);
    // Creates the writable folder, owner-only, if it is missing; false when it cannot be made.
    bool ensureWritablePath() const;
    // "$XDG_DATA_HOME/lumora/", else "$HOME/.local/share/lumora/", read from the environment now.
    static std::string defaultWritablePath();

private:
    FileUtils();

    std::vector<std::string> _searchPaths;
    std::string _writablePath;
};

} // namespace engine
