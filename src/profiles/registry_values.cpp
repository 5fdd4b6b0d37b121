// The per-user value store in Registry.xml; see registry_values.h.
#include "profiles/registry_values.h"

#include <bit>
#include <cerrno>
#include <limits>
#include <memory>
#include <utility>

#include "engine/file_opener.h"
#include "engine/log_file.h"
#include "engine/save_dir.h"
#include "engine/xml_file.h"
#include "platform/escaped_text.h"
#include "platform/file_system.h"
#include "platform/system_facts.h"
#include "profiles/damaged_copy.h"
#include "profiles/save_failures.h"

namespace {

constexpr const char* kStoreFile = "Registry.xml";
// Root of every key path this store uses; Load appends the optional sub-key after a single
// backslash.
constexpr const char* kMakerKey = "SOFTWARE\\Kestrune Studio";
constexpr const char* kDwordType = "REG_DWORD";

// The first element of the list whose attribute holds that text, or an
// invalid node. Key paths and value names are compared as attribute text,
// never put into a query, so any text is safe.
CXMLNode FindByAttribute(const CXMLNodeList& elements, const char* attribute, const std::string& text)
{
    // Returns the first match, so when a file holds two elements with the same text, only the
    // first is read and updated.
    for (int i = 0; i < elements.GetCount(); ++i) {
        if (elements.GetNode(i).GetAttribute(attribute) == text)
            return elements.GetNode(i);
    }
    return CXMLNode();
}

CXMLNode FindKey(const CXMLFile& file, const std::string& path)
{
    return FindByAttribute(file.SelectNodes("//Registry/Key"), "path", path);
}

CXMLNode AppendElement(CXMLFile& file, CXMLNode& parent, const char* name)
{
    // The element is made by the file and then appended, so it lands after any existing children
    // of the parent.
    CXMLNode element = file.CreateElement(name);
    parent.AppendChild(element);
    return element;
}

// Moves a damaged store out of the way of the new one; false, logged, when
// it stays where it is, and must then not be written over.
bool KeepAside(const std::string& path)
{
    // KeepDamagedAside gives the name the damaged file now has, or an empty string when it could
    // not be moved; only a true result lets the caller replace the file.
    if (const std::string aside = KeepDamagedAside(path); !aside.empty()) {
        GetLog().Print(LOG_ERROR, "Error: the value store %s is damaged; it is kept as %s.",
                       platform::QuotedName(path).c_str(), platform::QuotedName(aside).c_str());
        return true;
    }
    GetLog().Print(LOG_ERROR, "Error: the value store %s is damaged and cannot be kept aside (%s); it is not "
                   "written over.", platform::QuotedName(path).c_str(), platform::ErrorText(errno).c_str());
    return false;
}

bool SameInt(int32_t held, int32_t bits)
{
    return held == bits;
}

bool SameFloat(int32_t held, int32_t bits)
{
    // Comparing as floats, not bits: setting -0.0 over a held 0.0 changes nothing, while a NaN
    // never equals itself, so setting NaN always marks the entry dirty.
    return std::bit_cast<float>(held) == std::bit_cast<float>(bits);
}

} // namespace

const CSaveDir& CRegistryValues::Folder() const
{
    return _save_dir ? *_save_dir : CSaveDir::Instance();
}

std::string CRegistryValues::FilePath() const
{
    return Folder().GetPath() + kStoreFile;
}

bool CRegistryValues::Load(const std::string& sub_key)
{
    // The key path is rebuilt on each call before the file is read, so even a failed Load sets the
    // key a later Save writes to; Load("Options") appends "\Options".
    _key_path = kMakerKey;
    if (!sub_key.empty())
        _key_path += "\\" + sub_key;

    const std::string path = FilePath();
    CXMLFile file;
    // A missing, unreadable or unparsable file gives false with no entries appended.
    if (platform::CheckFileRead(path).state != platform::FileReadState::Readable || !file.TryLoadSaved(path))
        return false;
    const CXMLNode key = FindKey(file, _key_path);
    if (!key.IsValid())
        return false;
    const CXMLNodeList values = key.SelectNodes("Value");
    for (int i = 0; i < values.GetCount(); ++i) {
        const CXMLNode value = values.GetNode(i);
        const std::string data = value.GetAttribute("data");
        // Values of another type, or with empty data, are skipped; Save does not remove them from
        // the file, since it only sets attributes of dirty entries.
        if (value.GetAttribute("type") != kDwordType || data.empty())
            continue;
        // A stored double word: any int.
        _entries.push_back({value.GetAttribute("name"),
                            value.GetAttributeInt("data", 0, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()),
                            false});
    }
    return true;
}

bool CRegistryValues::Save()
{
    // Checks for any dirty entry first, so an unchanged store neither touches the file nor creates
    // its key.
    bool any_dirty = false;
    for (const Entry& entry : _entries)
        any_dirty = any_dirty || entry.dirty;
    if (!any_dirty)
        return true;
    if (Folder().KeepsNothing()) {
        GetLog().Print(LOG_ERROR, "Error: the value store %s is not written: nothing of this run is saved in the "
                       "save folder.", platform::QuotedName(FilePath()).c_str());
        return false;
    }

    // Every other key and value of the file is kept. One that is there but
    // cannot be read holds the player's values, unread: it is never written
    // over. One that reads but holds no store is kept aside before a new one
    // takes its place.
    const std::string path = FilePath();
    const platform::FileReadCheck check = platform::CheckFileRead(path);
    if (check.state == platform::FileReadState::Unreadable) {
        GetLog().Print(LOG_ERROR, "Error: the value store %s %s; it is not written over.",
                       platform::QuotedName(path).c_str(), UnreadableFileWords(check.error).c_str());
        return false;
    }
    auto file = std::make_unique<CXMLFile>();
    // A missing or empty file has nothing to lose and gets a new root; one that fails to parse or
    // lacks the Registry root is first moved aside, and if that fails nothing is written.
    const bool nothing_to_keep = check.state == platform::FileReadState::Missing || IsEmptyFile(path);
    if (nothing_to_keep || !file->TryLoadSaved(path) || !file->SelectNode("/Registry").IsValid()) {
        if (!nothing_to_keep && !KeepAside(path))
            return false;
        file = std::make_unique<CXMLFile>();
        file->CreateRoot("Registry");
    }
    CXMLNode root = file->SelectNode("/Registry");
    CXMLNode key = FindKey(*file, _key_path);
    if (!key.IsValid()) {
        key = AppendElement(*file, root, "Key");
        key.SetAttribute("path", _key_path);
    }
    for (const Entry& entry : _entries) {
        if (!entry.dirty)
            continue;
        // An existing value of that name is updated in place, its type set to REG_DWORD even if it
        // held another; otherwise a new Value is appended.
        CXMLNode value = FindByAttribute(key.SelectNodes("Value"), "name", entry.name);
        if (!value.IsValid()) {
            value = AppendElement(*file, key, "Value");
            value.SetAttribute("name", entry.name);
        }
        value.SetAttribute("type", kDwordType);
        // A float entry is written as its bits read as an int: SetFloat(name, 1.0f) writes
        // data="1065353216".
        value.SetAttributeInt("data", entry.value);
    }
    if (!file->Save(path)) {
        GetLog().Print(LOG_ERROR, "Error: unable to write the value store %s!", platform::QuotedName(path).c_str());
        return false;
    }
    return true;
}

const CRegistryValues::Entry* CRegistryValues::Find(const std::string& name) const
{
    for (const Entry& entry : _entries) {
        if (entry.name == name)
            return &entry;
    }
    return nullptr;
}

CRegistryValues::Entry* CRegistryValues::Find(const std::string& name)
{
    return const_cast<Entry*>(std::as_const(*this).Find(name));
}

bool CRegistryValues::GetBool(const std::string& name, bool default_value) const
{
    const Entry* entry = Find(name);
    // Any non-zero value reads as true, so a stored 2 gives true.
    return entry ? entry->value != 0 : default_value;
}

int CRegistryValues::GetInt(const std::string& name, int default_value) const
{
    const Entry* entry = Find(name);
    return entry ? entry->value : default_value;
}

float CRegistryValues::GetFloat(const std::string& name, float default_value) const
{
    const Entry* entry = Find(name);
    // The held bits are read as a float, so a value stored by SetInt(name, 1) reads back as the
    // smallest positive denormal float, not 1.0.
    return entry ? std::bit_cast<float>(entry->value) : default_value;
}

bool CRegistryValues::TryGetInt(const std::string& name, int* value) const
{
    const Entry* entry = Find(name);
    if (entry == nullptr)
        return false;
    // A null pointer is allowed: the call then only tells whether the name exists.
    if (value != nullptr)
        *value = entry->value;
    return true;
}

void CRegistryValues::Set(const std::string& name, int32_t bits, bool (*same)(int32_t, int32_t))
{
    Entry* entry = Find(name);
    if (entry == nullptr) {
        _entries.push_back({name, bits, true});
        return;
    }
    // Setting a value back to the loaded one still leaves it dirty: loaded 5, set 6, set 5 writes
    // 5 again.
    if (same(entry->value, bits))
        return;
    entry->value = bits;
    entry->dirty = true;
}

void CRegistryValues::SetInt(const std::string& name, int value)
{
    Set(name, value, SameInt);
}

void CRegistryValues::SetBool(const std::string& name, bool value)
{
    // Stores 1 or 0, so SetBool(name, true) over a held 2 replaces it with 1 and marks it dirty.
    SetInt(name, value ? 1 : 0);
}

void CRegistryValues::SetFloat(const std::string& name, float value)
{
    Set(name, std::bit_cast<int32_t>(value), SameFloat);
}
