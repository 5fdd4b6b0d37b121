// Package writer; the layout is described in file_opener.h.
#include "engine/package_builder.h"

#include "engine/file_opener.h"
#include "platform/escaped_text.h"

namespace FOP {
namespace {

// Appends the low `width` bytes of value, least significant first; e.g. 0x0102 with width 2 gives
// 02 01.
void PutLittleEndian(std::vector<uint8_t>& out, uint32_t value, int width)
{
    for (int i = 0; i < width; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}

} // namespace

bool BuildPackage(const std::vector<PackageEntry>& entries, std::vector<uint8_t>& out, std::string& error)
{
    std::vector<std::string> keys;
    // The table opens with a 2-byte version and a 4-byte entry count; each entry then adds a
    // 2-byte key length, the key and two 4-byte numbers.
    uint64_t table_size = 2 + 4;
    for (const PackageEntry& entry : entries) {
        std::string key = entry.name;
        NormalizePackagePath(key);
        if (key.empty()) {
            error = "name of no file inside the content: " + platform::QuotedName(entry.name);
            return false;
        }
        if (key.size() > kMaxPackageName) {
            error = "name longer than " + std::to_string(kMaxPackageName) + " bytes: " + platform::QuotedName(key);
            return false;
        }
        table_size += 2 + key.size() + 8;
        keys.push_back(std::move(key));
    }
    uint64_t total = table_size;
    for (const PackageEntry& entry : entries)
        total += entry.contents.size();
    // Checked before `out` is touched, so a failure leaves it as it was; past this check no offset
    // or size can wrap its uint32_t.
    if (total > UINT32_MAX) {
        error = "package larger than 4 GiB";
        return false;
    }

    out.clear();
    out.reserve(std::size_t(total));
    PutLittleEndian(out, kPackageVersion, 2);
    PutLittleEndian(out, uint32_t(entries.size()), 4);
    // The first contents begin right after the table; e.g. one entry keyed "a.txt" gives 6 + 2 + 5
    // + 8 = 21.
    uint32_t offset = uint32_t(table_size);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        PutLittleEndian(out, uint32_t(keys[i].size()), 2);
        // The key, offset and size go through Unscramble in place together; the length before them
        // does not.
        const std::size_t scrambled = out.size();
        out.insert(out.end(), keys[i].begin(), keys[i].end());
        PutLittleEndian(out, offset, 4);
        PutLittleEndian(out, uint32_t(entries[i].contents.size()), 4);
        CFileOpener::Unscramble(out.data() + scrambled, out.size() - scrambled);
        offset += uint32_t(entries[i].contents.size());
    }
    // Contents follow in table order, so each offset counted above lands on its entry.
    for (const PackageEntry& entry : entries)
        out.insert(out.end(), entry.contents.begin(), entry.contents.end());
    return true;
}

} // namespace FOP
