// A small store of named 32-bit values (integers, booleans, floats) kept per
// user under the maker's key "SOFTWARE\Kestrune Studio" (plus an optional
// sub-key). All values of the key are loaded at once, read and changed in
// memory, and only the changed ones are written back.
//
// Linux has no registry: the key lives in Registry.xml in the save folder,
// one Key element per key path, each value a Value element with its name,
// the type REG_DWORD and its 32 bits as a signed decimal number:
//
//   <Registry>
//     <Key path="SOFTWARE\Kestrune Studio\Options">
//       <Value name="volume" type="REG_DWORD" data="42"/>
//     </Key>
//   </Registry>
//
// Values of other types are left alone and never loaded. A save changes only
// the values it writes and replaces the file atomically; a file there that
// cannot be read is never written over, and a damaged one is kept aside
// (Registry.damaged.xml, ...) before a new one takes its place.
#pragma once

#include <cstdint>
#include <list>
#include <string>

class CSaveDir;

class CRegistryValues {
public:
    struct Entry {
        std::string name;
        int32_t value = 0; // an int, or the bits of a float
        bool dirty = false; // changed since it was loaded; only dirty entries are written
    };

    // Keeps the values in the given save folder; without one, in the
    // process-wide save folder.
    explicit CRegistryValues(const CSaveDir* save_dir = nullptr) : _save_dir(save_dir) {}

    // Appends one clean entry per value of the key. False when the key does
    // not exist (or its file cannot be read). Entries already held stay, and
    // getters find the older entry first.
    bool Load(const std::string& sub_key);
    // Writes every dirty entry. Nothing is written (and no key created) when
    // no entry is dirty. False, logged, when the file cannot be written, is
    // there but cannot be read (it holds values this store never read, so
    // it is left as it is), or the save folder keeps nothing in this run
    // (CSaveDir::KeepsNothing).
    // The dirty marks stay, so a later Save writes those entries again.
    bool Save();

    // The value of the first entry with that name (names compare exactly),
    // else the default.
    bool GetBool(const std::string& name, bool default_value) const;
    int GetInt(const std::string& name, int default_value) const;
    float GetFloat(const std::string& name, float default_value) const;
    // True, with the value written to *value, when the name exists.
    bool TryGetInt(const std::string& name, int* value) const;

    // Changes the first entry with that name when the value differs (marking
    // it dirty), or appends a new dirty entry. An equal value changes nothing.
    void SetInt(const std::string& name, int value);
    void SetBool(const std::string& name, bool value);
    // As SetInt, comparing as floats and storing the float's bits.
    void SetFloat(const std::string& name, float value);

    const std::list<Entry>& GetEntries() const { return _entries; }
    // Path of the file that holds the keys.
    std::string FilePath() const;

private:
    const CSaveDir& Folder() const;
    const Entry* Find(const std::string& name) const;
    Entry* Find(const std::string& name);
    // Stores the bits under the name unless `same` says the held bits
    // already mean that value.
    void Set(const std::string& name, int32_t bits, bool (*same)(int32_t held, int32_t bits));

    const CSaveDir* _save_dir = nullptr;
    std::list<Entry> _entries;
    std::string _key_path = "SOFTWARE\\Kestrune Studio";
};
