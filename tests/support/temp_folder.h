#pragma once

// A folder of the test's own under the system's temporary folder, removed with all it holds at
// the end. Standard C++ only, so that the core's tests need no Qt (and run on Windows too).

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace zb::test {

class TempFolder {
  public:
    TempFolder() {
        std::random_device random;
        const auto base = std::filesystem::temp_directory_path();
        do {
            path_ = base / ("zb_test_" + std::to_string(random()));
        } while (!std::filesystem::create_directory(path_));
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The path of `name` inside the folder, as UTF-8 ("a/b" names a file in a subfolder).
    std::string FilePath(const std::string& name) const {
        const std::u8string text = (path_ / std::filesystem::path(name)).u8string();
        return std::string(text.begin(), text.end());
    }

  private:
    std::filesystem::path path_;
};

}  // namespace zb::test
