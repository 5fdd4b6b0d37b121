// The shipped content in a temporary folder of its own, for tests that
// change a few of its files.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/test_support.h"

namespace app_test {

// The shipped content in a folder of its own: its folders made anew, its
// files linked, so that a case replaces or removes single files cheaply.
class LinkedContent {
public:
    LinkedContent()
    {
        const std::filesystem::path shipped = test_support::ShippedData("");
        for (const std::filesystem::directory_entry& entry : std::filesystem::recursive_directory_iterator(shipped)) {
            const std::filesystem::path target = _dir.Path() / std::filesystem::relative(entry.path(), shipped);
            if (entry.is_directory())
                std::filesystem::create_directories(target);
            else
                std::filesystem::create_symlink(entry.path(), target);
        }
    }

    const std::filesystem::path& Path() const { return _dir.Path(); }
    void Remove(const std::string& file) const { std::filesystem::remove(_dir.Path() / file); }
    void Write(const std::string& file, const std::string& text) const
    {
        Remove(file);
        std::ofstream(_dir.Path() / file) << text;
    }
    // The shipped file with its first `from` replaced by `to`.
    void Edit(const std::string& file, const std::string& from, const std::string& to) const
    {
        std::string text = test_support::ReadFile(test_support::ShippedData(file));
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from << " in " << file;
        Write(file, text.replace(at, from.size(), to));
    }
    void Link(const std::string& file, const std::string& shipped) const
    {
        Remove(file);
        std::filesystem::create_symlink(test_support::ShippedData(shipped), _dir.Path() / file);
    }

private:
    test_support::TempDir _dir;
};

} // namespace app_test
