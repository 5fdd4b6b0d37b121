// Access to the XML description files: open a file by name (through the file
// opener, so the package comes first), select elements with XPath and read
// attributes as text, numbers or booleans with defaults; build and save
// documents. Three small handles hide the XML library (pugixml) from callers.
//
// Node handles point into their file's document and are valid only while the
// CXMLFile they came from exists.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

class CXMLFile_Impl;
class CXMLNode_Impl;
class CXMLNodeList_Impl;
class CXMLNodeList;

// One element of a document, or an invalid node. Every read on an invalid node
// returns the caller's default, queries return invalid results and writes
// return false. Copies share the same element.
class CXMLNode {
public:
    CXMLNode();

    bool IsValid() const;
    // The element's name; "" for an invalid node.
    std::string GetName() const;

    // The text of the element's first child when that child is text, else "".
    std::string GetText() const;
    int GetTextInt() const;
    float GetTextFloat() const;

    // Sets the node's value: for an element, its name.
    bool SetValue(const std::string& value);
    bool SetValue(int value);
    bool SetValue(float value);

    // Attribute names are case-sensitive. Typed readers pass the default
    // through the same text conversion as a present value: numbers are
    // decimal, hexadecimal when the text holds "0x"; booleans are numbers
    // (any non-zero number is true, words read as 0).
    std::string GetAttribute(const std::string& name, const std::string& default_value = "") const;
    int GetAttributeInt(const std::string& name, int default_value = 0) const;
    bool GetAttributeBool(const std::string& name, bool default_value = false) const;
    float GetAttributeFloat(const std::string& name, float default_value = 0.0f) const;

    // Bounded reads, the one way to read a number from a description file: a
    // value outside min..max is cut to the nearer end, and NaN or infinity
    // gives the default (itself cut), each with one logged warning naming the
    // file, the element, the attribute and the value. A missing attribute
    // gives the default without a line when the default is in range.
    int GetAttributeInt(const std::string& name, int default_value, int min_value, int max_value) const;
    float GetAttributeFloat(const std::string& name, float default_value, float min_value, float max_value) const;
    int GetTextInt(int default_value, int min_value, int max_value) const;
    float GetTextFloat(float default_value, float min_value, float max_value) const;
    // "'<file>' <Element> attribute": where a value was read, for the cut lines
    // of numbers parsed from a list or a text by the caller (CutToRange).
    std::string Where(const std::string& attribute) const;

    // The one way to read an attribute that names a content file (a texture,
    // an animation, a curve, a sound, a language's fonts or labels file): true
    // with the text as written in `name` ("" when the attribute is absent)
    // when it stays inside the content folder (StaysInsideContent). A name
    // that would leave it is taken as missing: false, `name` empty, and one
    // logged line, also put in `refusal`: "Error: the name '<text>' leaves
    // the content folder, named by '<file>' <Element> attribute".
    bool ReadContentName(const std::string& attribute, std::string& name, std::string* refusal = nullptr) const;

    bool SetAttribute(const std::string& name, const std::string& value);
    bool SetAttributeInt(const std::string& name, int value);
    bool SetAttributeBool(const std::string& name, bool value);
    bool SetAttributeFloat(const std::string& name, float value);

    // Queries with this node as context. A path with an inner "/" ("Parts/Part")
    // searches this node's own subtree (plus its parent's direct children),
    // never the rest of the document. SelectNode logs "Error: Many Nodes!"
    // when more than one element matches and returns the first.
    CXMLNode SelectNode(const std::string& xpath) const;
    CXMLNodeList SelectNodes(const std::string& xpath) const;
    // Bounded query, the one way to read a list of elements from a
    // description file: the first `max_count` elements, and when there are
    // more, one logged warning naming the file, the element and the count.
    CXMLNodeList SelectNodes(const std::string& xpath, int max_count) const;

    // Links a node made by CXMLFile::CreateElement as the last child.
    bool AppendChild(const CXMLNode& child);
    // Removes and destroys every child element.
    bool RemoveAllChildren();
    // All attribute values in document order (the vector is cleared first).
    bool GetAttributeValues(std::vector<std::string>& values) const;

private:
    friend class CXMLFile;
    friend class CXMLNodeList;
    explicit CXMLNode(std::shared_ptr<CXMLNode_Impl> impl);

    std::shared_ptr<CXMLNode_Impl> _impl;
};

// The elements a query selected, in document order, copied when the query ran.
class CXMLNodeList {
public:
    CXMLNodeList();

    bool IsValid() const;
    int GetCount() const;
    // An index outside 0..GetCount()-1 gives an invalid node.
    CXMLNode GetNode(int index) const;
    CXMLNode operator[](int index) const { return GetNode(index); }

private:
    friend class CXMLFile;
    friend class CXMLNode;
    explicit CXMLNodeList(std::shared_ptr<CXMLNodeList_Impl> impl);

    std::shared_ptr<CXMLNodeList_Impl> _impl;
};

// The cut of the bounded reads, for numbers a reader takes out of a list or a
// text itself: the value kept in min..max with a logged warning naming where
// it was read. NaN and infinity give the fallback (cut) for floats.
int CutToRange(int value, int min_value, int max_value, const std::string& where);
float CutToRange(float value, float fallback, float min_value, float max_value, const std::string& where);

// A description file the game cannot go on without did not load
// (CXMLFile::Load). what() is the reason, as logged. It ends the program
// through the same way out as any other failure: a level being played is
// ended and stored as the suspended game, then the program ends with the
// reason shown and status 1.
class CContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The cut of the bounded queries, for lists a reader takes out of a text or
// builds itself (comma lists, frames): the count kept to at most
// `max_count`, with one logged warning naming where the list was read.
std::size_t CutListLength(std::size_t count, std::size_t max_count, const std::string& where);
template <typename T>
void CutList(std::vector<T>& list, std::size_t max_count, const std::string& where)
{
    list.erase(list.begin() + std::ptrdiff_t(CutListLength(list.size(), max_count, where)), list.end());
}

// A content file's name as messages show it: with '/' separators, as the
// player sees the folders, and escaped as every name from outside is
// (platform::EscapedName).
std::string ShownContentName(std::string name);

// The largest description file read, in bytes: a few hundred times the
// largest shipped one (a level of about 75 KB), so that the document the
// parser builds stays a few tens of megabytes at most.
constexpr std::size_t kMaxXmlFileBytes = 16u << 20;

class CXMLFile {
public:
    // An empty document, to be built with CreateRoot, CreateElement and
    // AppendChild and written with Save.
    CXMLFile();
    // Opens and parses the file; see Load.
    explicit CXMLFile(const std::string& file_name);
    ~CXMLFile();
    CXMLFile(const CXMLFile&) = delete;
    CXMLFile& operator=(const CXMLFile&) = delete;

    // Reads the file through the file opener and parses it as UTF-8. A file
    // that cannot be found or parsed is logged and throws CContentError. The
    // reason names the file as it is on disk ('/' separators, its letter
    // case) and, for a broken one, the parser's line and column.
    void Load(const std::string& file_name);
    // Load without the fatal ending: false, with the reason logged and put
    // into `error` when given, when the file cannot be found or parsed.
    bool TryLoad(const std::string& file_name, std::string* error = nullptr);
    // TryLoad of a file the program wrote (the save folder's): read at
    // exactly that path, a backslash a letter of its name and its case
    // kept, never from the package.
    bool TryLoadSaved(const std::string& path, std::string* error = nullptr);
    // As TryLoadSaved, for that file's bytes, read already (through the
    // folder it was found in): the path only names it.
    bool TryLoadSaved(const std::string& path, std::vector<uint8_t> bytes, std::string* error = nullptr);

    // File queries: the context is the root element; "Config/Options",
    // "/Config/Options" and "//Config/Options" select alike.
    CXMLNode SelectNode(const std::string& xpath) const;
    CXMLNodeList SelectNodes(const std::string& xpath) const;
    // The bounded query of CXMLNode::SelectNodes.
    CXMLNodeList SelectNodes(const std::string& xpath, int max_count) const;
    // Every element that has an attribute of one of the names, in document
    // order: what "//*[@a or @b]" selects, found in one walk of the document,
    // several times faster than the query for a large file.
    CXMLNodeList SelectElementsWithAttributes(const std::vector<std::string>& names) const;

    // Writes the document under the path ("" for the name it was loaded
    // from), taken as the file system has it, through a temporary file
    // renamed over the target.
    bool Save(const std::string& file_name = "");
    // The printed document followed by one NUL byte; false when it is empty.
    bool SaveToBuffer(std::vector<uint8_t>& buffer) const;

    // Appends an XML declaration (version 1.0) and a root element.
    bool CreateRoot(const std::string& root_name);
    // A new element outside the tree until a node's AppendChild links it.
    CXMLNode CreateElement(const std::string& name);
    bool SetAttribute(CXMLNode& node, const std::string& name, const std::string& value);

private:
    // The end of a TryLoad: true when loaded, else the reason logged and
    // given in `error`.
    bool Loaded(bool loaded, std::string* error);

    std::shared_ptr<CXMLFile_Impl> _impl;
};
