// Builds the bytes of a package file (the layout the file opener reads, see
// file_opener.h). Used by the package tool and by tests that need packages.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace FOP {

struct PackageEntry {
    std::string name;  // a content path as the program requests it; stored in key form
    std::vector<uint8_t> contents;
};

// The whole package, entries in the given order, contents after the table.
// False with a reason when a name is too long or names no file inside the
// content (its key is empty), or the package would pass the 4 GiB that its
// 32-bit offsets can address.
bool BuildPackage(const std::vector<PackageEntry>& entries, std::vector<uint8_t>& out, std::string& error);

} // namespace FOP
