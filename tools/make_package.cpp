// make_package: packs every file under a content folder into one package
// file that the game reads before the loose files.
//
//   make_package <content folder> [<package file>, default Data.pak]
//
// Names are stored relative to the content folder, as the game requests them
// from its working folder ("Textures\Common\ship.tga"). Files are packed in
// name order, so the same folder always gives the same package.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "engine/package_builder.h"
#include "platform/file_system.h"

namespace fs = std::filesystem;

namespace {

bool ReadWhole(const fs::path& path, std::vector<uint8_t>& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

std::string PackageName(const fs::path& relative)
{
    std::string name;
    for (const fs::path& part : relative) {
        if (!name.empty())
            name += '\\';
        name += part.string();
    }
    return name;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s <content folder> [<package file>]\n", argv[0]);
        return 2;
    }
    const fs::path folder = argv[1];
    const fs::path output = argc == 3 ? fs::path(argv[2]) : fs::path("Data.pak");
    std::error_code error;
    const fs::path output_full = fs::weakly_canonical(output, error);

    std::vector<fs::path> files;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (!it->is_regular_file())
            continue;
        if (fs::weakly_canonical(it->path(), error) == output_full)
            continue;
        files.push_back(fs::relative(it->path(), folder));
    }
    if (error) {
        std::fprintf(stderr, "make_package: cannot list %s: %s\n", folder.string().c_str(), error.message().c_str());
        return 1;
    }
    std::sort(files.begin(), files.end());

    std::vector<FOP::PackageEntry> entries;
    for (const fs::path& relative : files) {
        FOP::PackageEntry entry{PackageName(relative), {}};
        if (!ReadWhole(folder / relative, entry.contents)) {
            std::fprintf(stderr, "make_package: cannot read %s\n", (folder / relative).string().c_str());
            return 1;
        }
        entries.push_back(std::move(entry));
    }

    std::vector<uint8_t> package;
    std::string reason;
    if (!FOP::BuildPackage(entries, package, reason)) {
        std::fprintf(stderr, "make_package: %s\n", reason.c_str());
        return 1;
    }
    if (!platform::WriteFileAtomically(output.string(), package.data(), package.size())) {
        std::fprintf(stderr, "make_package: cannot write %s\n", output.string().c_str());
        return 1;
    }
    std::printf("make_package: %zu files, %zu bytes -> %s\n", entries.size(), package.size(), output.string().c_str());
    return 0;
}
