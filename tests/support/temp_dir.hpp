#pragma once
// A private temporary folder for one test, removed with everything in it afterwards.
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace test_support {

struct TempDir {
    std::filesystem::path dir;
    std::string path;

    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "idlefire-test-XXXXXX").string();
        if (mkdtemp(tmpl.data())) {
            path = tmpl;
            dir = tmpl;
        }
    }
    ~TempDir() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(dir, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string file(const std::string& name) const { return (dir / name).string(); }
};

}  // namespace test_support
