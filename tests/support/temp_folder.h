#pragma once
// A fresh folder for one test (named after it), removed when the test ends.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

// A path in the temporary folder ($TMPDIR, else /tmp) for the running test: the prefix, the process
// and the test's name. A parameterised test's name ("Name/2") would make a folder inside a folder
// that removing the path leaves behind, so everything but letters, digits, '-', '_' and '.' becomes
// '_'. `suffix` ends the name as it is (e.g. ".json").
inline std::filesystem::path testTempPath(const std::string& prefix, const std::string& suffix = {}) {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_' && c != '.') c = '_';
    return std::filesystem::temp_directory_path() /
           (prefix + "-" + std::to_string(::getpid()) + "-" + name + suffix);
}

class TempFolder {
  public:
    explicit TempFolder(const std::string& prefix) : path_(testTempPath(prefix)) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_ / "data");
    }
    ~TempFolder() { std::filesystem::remove_all(path_); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The path of a file in the folder, written first when `text` is given.
    std::string file(const std::string& name, const std::string& text = {}) const {
        if (!text.empty()) std::ofstream(path_ / name) << text;
        return (path_ / name).string();
    }

  private:
    std::filesystem::path path_;
};
