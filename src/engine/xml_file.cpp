// XML wrapper over pugixml; see xml_file.h. Leans on the file opener for
// reading, the helper conversions for typed values and the log.
//
// Query scoping: the description readers rely on these rules, which differ
// from plain XPath for node queries:
//   - a file query is made absolute ("Config/Options" -> "/Config/Options");
//   - a node query with an inner "/" gets a leading "//" ("Parts/Part");
//   - a leading "/" starts at the parent of the context node;
//   - a leading "//" covers the parent of the context node, the node itself
//     and its descendants, never the rest of the document.
// For a file query the context is the root element, whose parent is the
// document, so the last two rules reduce to plain XPath there.
#include "engine/xml_file.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <new>

#include <pugixml.hpp>

#include "engine/engine_helpers.h"
#include "engine/file_opener.h"
#include "engine/log_file.h"
#include "platform/escaped_text.h"
#include "platform/file_system.h"

std::string ShownContentName(std::string name)
{
    std::replace(name.begin(), name.end(), '\\', '/');
    return platform::EscapedName(name);
}

namespace {

// Elements made by CreateElement wait under a container of this name until
// they are appended. It is no valid XML name, so no parsed file can hold it;
// it is never printed and never selected by queries from outside it.
constexpr const char* kStagingName = "#created";

// A content file as the reasons name it: where it lies, shown as every
// content name is (a description file names it).
std::string ShownPath(const std::string& file_name)
{
    return ShownContentName(platform::ResolveContentPath(file_name));
}

bool IsStagingContainer(const pugi::xml_node& node)
{
    return node.type() == pugi::node_element && node.parent().type() == pugi::node_document &&
           std::string(node.name()) == kStagingName;
}

// The staging container of the node's document, or a null node.
pugi::xml_node StagingOf(const pugi::xml_node& node)
{
    for (pugi::xml_node child = node.root().first_child(); child; child = child.next_sibling()) {
        if (IsStagingContainer(child))
            return child;
    }
    return {};
}

bool IsInside(pugi::xml_node node, const pugi::xml_node& ancestor)
{
    for (; node; node = node.parent()) {
        if (node == ancestor)
            return true;
    }
    return false;
}

std::string NormalizeXPath(const std::string& xpath, bool file_query)
{
    if (xpath.find("//") != std::string::npos)
        return xpath;
    if (file_query)
        return (!xpath.empty() && xpath[0] == '/') ? xpath : "/" + xpath;
    const std::size_t slash = xpath.find('/');
    if (slash != std::string::npos && slash != 0)
        return "//" + xpath;
    return xpath;
}

// Evaluates a query from each context; the node results joined in document
// order. Syntax and evaluation errors select nothing.
pugi::xpath_node_set EvaluateFrom(const std::string& xpath, const std::vector<pugi::xml_node>& contexts)
{
    try {
        const pugi::xpath_query query(xpath.c_str());
        if (query.return_type() != pugi::xpath_type_node_set)
            return {};
        if (contexts.size() == 1) {
            pugi::xpath_node_set set = query.evaluate_node_set(contexts[0]);
            set.sort();
            return set;
        }
        std::vector<pugi::xpath_node> found;
        for (const pugi::xml_node& context : contexts) {
            const pugi::xpath_node_set set = query.evaluate_node_set(context);
            found.insert(found.end(), set.begin(), set.end());
        }
        pugi::xpath_node_set joined(found.data(), found.data() + found.size());
        joined.sort();
        return joined;
    } catch (const pugi::xpath_exception&) {
        return {};
    }
}

// The parent of the context, the context and all its descendants.
std::vector<pugi::xml_node> ScopeOfDoubleSlash(const pugi::xml_node& context)
{
    std::vector<pugi::xml_node> scope{context.parent(), context};
    for (std::size_t i = 1; i < scope.size(); ++i) {
        for (pugi::xml_node child = scope[i].first_child(); child; child = child.next_sibling())
            scope.push_back(child);
    }
    return scope;
}

// The elements the normalised query selects from the context, in document
// order, without duplicates.
std::vector<pugi::xml_node> Evaluate(const pugi::xml_node& context, const std::string& xpath)
{
    if (!context)
        return {};
    const pugi::xml_node parent = context.parent();
    pugi::xpath_node_set found;
    if (xpath.rfind("//", 0) == 0) {
        if (parent.type() == pugi::node_document)
            found = EvaluateFrom(xpath, {parent});
        else
            found = EvaluateFrom(xpath.substr(2), ScopeOfDoubleSlash(context));
    } else if (xpath.rfind("/", 0) == 0) {
        const pugi::xpath_node parent_only[] = {pugi::xpath_node(parent)};
        found = xpath.size() == 1 ? pugi::xpath_node_set(parent_only, parent_only + 1)
                                  : EvaluateFrom(xpath.substr(1), {parent});
    } else {
        found = EvaluateFrom(xpath, {context});
    }

    // Elements waiting in the staging container are seen only from inside it.
    const pugi::xml_node staging = StagingOf(context);
    const bool hide_staged = staging && !IsInside(context, staging);
    std::vector<pugi::xml_node> elements;
    for (const pugi::xpath_node& entry : found) {
        const pugi::xml_node node = entry.node();
        if (node.type() != pugi::node_element || (!elements.empty() && elements.back() == node))
            continue;
        if (hide_staged && IsInside(node, staging))
            continue;
        elements.push_back(node);
    }
    return elements;
}

// Collects printed text into a byte vector.
class CBufferWriter : public pugi::xml_writer {
public:
    explicit CBufferWriter(std::vector<uint8_t>& out) : _out(out) {}
    void write(const void* data, size_t size) override
    {
        const auto* bytes = static_cast<const uint8_t*>(data);
        _out.insert(_out.end(), bytes, bytes + size);
    }

private:
    std::vector<uint8_t>& _out;
};

} // namespace

// The name of the file a node came from, shared by every handle into it, for
// the lines that report a number cut to its range.
using FileNameRef = std::shared_ptr<const std::string>;

class CXMLNode_Impl {
public:
    explicit CXMLNode_Impl(pugi::xml_node node, FileNameRef file = {}) : _node(node), _file(std::move(file)) {}
    pugi::xml_node _node;
    FileNameRef _file;
};

class CXMLNodeList_Impl {
public:
    CXMLNodeList_Impl(std::vector<pugi::xml_node> nodes, FileNameRef file) : _nodes(std::move(nodes)), _file(std::move(file)) {}
    std::vector<pugi::xml_node> _nodes;
    FileNameRef _file;
};

class CXMLFile_Impl {
public:
    enum class LoadResult { Loaded, NotFound, Unparsable };

    // A content file through the file opener, or (saved) a file the program
    // wrote, by its path as it is, or (read) the bytes read from it.
    LoadResult Load(const std::string& file_name, bool saved = false, std::vector<uint8_t>* read = nullptr)
    {
        _name = file_name;
        _shared_name = std::make_shared<const std::string>(file_name);
        _doc = std::make_shared<pugi::xml_document>();
        _error.clear();
        const std::string shown = saved ? platform::EscapedName(file_name) : ShownPath(file_name);
        std::vector<uint8_t> bytes;
        if (read != nullptr)
            bytes.swap(*read);
        else if (!(saved ? FOP::ReadSavedFile(file_name, bytes)
                         : FOP::CFileOpener::Instance().ReadFile(file_name, bytes))) {
            _error = "Error: can't find file: '" + shown + "'";
            return LoadResult::NotFound;
        }
        if (bytes.size() > kMaxXmlFileBytes) {
            _error = "Error: the xml file '" + shown + "' has " + std::to_string(bytes.size()) +
                     " bytes, more than " + std::to_string(kMaxXmlFileBytes) + " a description file may have";
            return LoadResult::Unparsable;
        }
        bytes.push_back(0);
        if (ParseBuffer(bytes))
            return LoadResult::Loaded;
        _error = "Error: failed to parse xml file: '" + shown + "' (" + _error + ")";
        return LoadResult::Unparsable;
    }

    // Parses a NUL-terminated document as UTF-8 (a byte order mark is skipped).
    // Declarations and comments are kept, so a saved file keeps them too. On
    // failure _error holds the parser's reason with its line and column.
    bool ParseBuffer(const std::vector<uint8_t>& bytes)
    {
        const pugi::xml_parse_result result =
            _doc->load_buffer(bytes.data(), bytes.size() - 1, pugi::parse_default | pugi::parse_declaration | pugi::parse_comments,
                              pugi::encoding_utf8);
        if (result)
            return true;
        const size_t end = std::min(size_t(std::max<ptrdiff_t>(result.offset, 0)), bytes.size() - 1);
        const auto line_start = std::find(std::make_reverse_iterator(bytes.begin() + ptrdiff_t(end)), bytes.rend(), '\n');
        const long line = 1 + long(std::count(bytes.begin(), bytes.begin() + ptrdiff_t(end), '\n'));
        const long column = 1 + long(std::distance(std::make_reverse_iterator(bytes.begin() + ptrdiff_t(end)), line_start));
        _error = "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + result.description();
        return false;
    }

    // The document's root element (the staging container never counts).
    pugi::xml_node Root() const
    {
        for (pugi::xml_node child = _doc->first_child(); child; child = child.next_sibling()) {
            if (child.type() == pugi::node_element && !IsStagingContainer(child))
                return child;
        }
        return {};
    }

    pugi::xml_node Staging()
    {
        const pugi::xml_node staging = StagingOf(*_doc);
        return staging ? staging : _doc->append_child(kStagingName);
    }

    // Prints the document; false when its printed form does not fit in
    // memory (indentation grows with the depth of the elements).
    bool Print(std::vector<uint8_t>& out) const
    {
        try {
            CBufferWriter writer(out);
            for (pugi::xml_node child = _doc->first_child(); child; child = child.next_sibling()) {
                if (!IsStagingContainer(child))
                    child.print(writer, "    ", pugi::format_indent, pugi::encoding_utf8);
            }
            return true;
        } catch (const std::bad_alloc&) {
            out.clear();
            out.shrink_to_fit();
            GetLog().Print(LOG_ERROR, "Error: the document '%s' is too large to print.",
                           ShownContentName(_name).c_str());
            return false;
        }
    }

    std::string _name;
    // Why the last Load failed, as the player is told.
    std::string _error;
    FileNameRef _shared_name = std::make_shared<const std::string>();
    std::shared_ptr<pugi::xml_document> _doc = std::make_shared<pugi::xml_document>();
};

namespace {

// No exit() here: the teardown would then run over objects already ended.
// The program's own way out shows the reason and sets the status.
[[noreturn]] void FailFatally(const std::string& text)
{
    GetLog().Print(LOG_ERROR, "%s", text.c_str());
    throw CContentError(text);
}

// The first element of a selection where one is expected.
CXMLNode FirstOf(const CXMLNodeList& list)
{
    if (list.GetCount() > 1)
        GetLog().Print(LOG_ERROR, "Error: Many Nodes!");
    return list.GetNode(0);
}

} // namespace

// ---- CXMLNode ---------------------------------------------------------------

CXMLNode::CXMLNode() : _impl(std::make_shared<CXMLNode_Impl>(pugi::xml_node())) {}

CXMLNode::CXMLNode(std::shared_ptr<CXMLNode_Impl> impl) : _impl(std::move(impl)) {}

bool CXMLNode::IsValid() const
{
    return bool(_impl->_node);
}

std::string CXMLNode::GetName() const
{
    return _impl->_node.name();
}

std::string CXMLNode::GetText() const
{
    const pugi::xml_node first = _impl->_node.first_child();
    if (first.type() == pugi::node_pcdata || first.type() == pugi::node_cdata)
        return first.value();
    return "";
}

int CXMLNode::GetTextInt() const
{
    return StringToInt(GetText());
}

float CXMLNode::GetTextFloat() const
{
    return StringToFloat(GetText());
}

bool CXMLNode::SetValue(const std::string& value)
{
    return IsValid() && _impl->_node.set_name(value.c_str());
}

bool CXMLNode::SetValue(int value)
{
    return SetValue(IntToString(value));
}

bool CXMLNode::SetValue(float value)
{
    return SetValue(FloatToString(value));
}

std::string CXMLNode::GetAttribute(const std::string& name, const std::string& default_value) const
{
    const pugi::xml_attribute attribute = _impl->_node.attribute(name.c_str());
    return attribute ? attribute.value() : default_value;
}

int CXMLNode::GetAttributeInt(const std::string& name, int default_value) const
{
    return StringToInt(GetAttribute(name, IntToString(default_value)));
}

bool CXMLNode::GetAttributeBool(const std::string& name, bool default_value) const
{
    return GetAttributeInt(name, default_value ? 1 : 0) != 0;
}

float CXMLNode::GetAttributeFloat(const std::string& name, float default_value) const
{
    return StringToFloat(GetAttribute(name, FloatToString(default_value)));
}

int CXMLNode::GetAttributeInt(const std::string& name, int default_value, int min_value, int max_value) const
{
    return CutToRange(GetAttributeInt(name, default_value), min_value, max_value, Where(name));
}

float CXMLNode::GetAttributeFloat(const std::string& name, float default_value, float min_value,
                                  float max_value) const
{
    return CutToRange(GetAttributeFloat(name, default_value), default_value, min_value, max_value, Where(name));
}

int CXMLNode::GetTextInt(int default_value, int min_value, int max_value) const
{
    return CutToRange(GetText().empty() ? default_value : GetTextInt(), min_value, max_value, Where(""));
}

float CXMLNode::GetTextFloat(float default_value, float min_value, float max_value) const
{
    return CutToRange(GetText().empty() ? default_value : GetTextFloat(), default_value, min_value, max_value,
                      Where(""));
}

std::string CXMLNode::Where(const std::string& attribute) const
{
    std::string where = "'";
    where += (_impl->_file && !_impl->_file->empty()) ? ShownContentName(*_impl->_file)
                                                      : std::string("(built document)");
    where += "' <";
    where += _impl->_node.name();
    where += ">";
    if (!attribute.empty()) {
        where += " ";
        where += attribute;
    }
    return where;
}

bool CXMLNode::ReadContentName(const std::string& attribute, std::string& name, std::string* refusal) const
{
    name = GetAttribute(attribute, "");
    if (name.empty() || StaysInsideContent(name))
        return true;
    // The name as the file writes it, its backslashes doubled as in every
    // name, so that the reader can find it there.
    const std::string text = "Error: the name " + platform::QuotedName(name) +
                             " leaves the content folder, named by " + Where(attribute);
    GetLog().Print(LOG_ERROR, "%s", text.c_str());
    if (refusal)
        *refusal = text;
    name.clear();
    return false;
}

bool CXMLNode::SetAttribute(const std::string& name, const std::string& value)
{
    if (!IsValid())
        return false;
    pugi::xml_attribute attribute = _impl->_node.attribute(name.c_str());
    if (!attribute)
        attribute = _impl->_node.append_attribute(name.c_str());
    return attribute && attribute.set_value(value.c_str());
}

bool CXMLNode::SetAttributeInt(const std::string& name, int value)
{
    return SetAttribute(name, IntToString(value));
}

bool CXMLNode::SetAttributeBool(const std::string& name, bool value)
{
    return SetAttribute(name, value ? "1" : "0");
}

bool CXMLNode::SetAttributeFloat(const std::string& name, float value)
{
    return SetAttribute(name, FloatToString(value));
}

CXMLNode CXMLNode::SelectNode(const std::string& xpath) const
{
    return FirstOf(SelectNodes(xpath));
}

CXMLNodeList CXMLNode::SelectNodes(const std::string& xpath) const
{
    if (!IsValid())
        return CXMLNodeList();
    return CXMLNodeList(
        std::make_shared<CXMLNodeList_Impl>(Evaluate(_impl->_node, NormalizeXPath(xpath, false)), _impl->_file));
}

CXMLNodeList CXMLNode::SelectNodes(const std::string& xpath, int max_count) const
{
    CXMLNodeList list = SelectNodes(xpath);
    if (list._impl)
        CutList(list._impl->_nodes, std::size_t(std::max(max_count, 0)), Where(xpath));
    return list;
}

bool CXMLNode::AppendChild(const CXMLNode& child)
{
    if (!IsValid() || !child.IsValid())
        return false;
    pugi::xml_node& node = child._impl->_node;
    // Within one document the element moves and every handle to it stays
    // valid. An element of another document is copied and this handle (with
    // its copies) follows the copy; the original stays where it was.
    if (node.root() == _impl->_node.root())
        return bool(_impl->_node.append_move(node));
    const pugi::xml_node copy = _impl->_node.append_copy(node);
    if (!copy)
        return false;
    node = copy;
    return true;
}

bool CXMLNode::RemoveAllChildren()
{
    const CXMLNodeList children = SelectNodes("*");
    if (!children.IsValid())
        return false;
    for (const pugi::xml_node& child : children._impl->_nodes) {
        if (!_impl->_node.remove_child(child))
            return false;
    }
    return true;
}

bool CXMLNode::GetAttributeValues(std::vector<std::string>& values) const
{
    if (!IsValid())
        return false;
    values.clear();
    for (const pugi::xml_attribute& attribute : _impl->_node.attributes())
        values.emplace_back(attribute.value());
    return true;
}

// ---- numbers cut to their range ---------------------------------------------

int CutToRange(int value, int min_value, int max_value, const std::string& where)
{
    if (max_value < min_value)
        std::swap(min_value, max_value);
    const int cut = std::clamp(value, min_value, max_value);
    if (cut != value)
        GetLog().Print(LOG_WARNING, "Warning: %s = %d is outside %d..%d, cut to %d", where.c_str(), value, min_value,
                       max_value, cut);
    return cut;
}

float CutToRange(float value, float fallback, float min_value, float max_value, const std::string& where)
{
    if (!(min_value <= max_value))
        std::swap(min_value, max_value);
    if (!std::isfinite(value)) {
        const float replaced = std::isfinite(fallback) ? std::clamp(fallback, min_value, max_value) : min_value;
        GetLog().Print(LOG_WARNING, "Warning: %s = %g is no finite number, %g used", where.c_str(), double(value),
                       double(replaced));
        return replaced;
    }
    const float cut = std::clamp(value, min_value, max_value);
    if (cut != value)
        GetLog().Print(LOG_WARNING, "Warning: %s = %g is outside %g..%g, cut to %g", where.c_str(), double(value),
                       double(min_value), double(max_value), double(cut));
    return cut;
}

std::size_t CutListLength(std::size_t count, std::size_t max_count, const std::string& where)
{
    if (count <= max_count)
        return count;
    GetLog().Print(LOG_WARNING, "Warning: %s lists %zu items, more than %zu; the first %zu are kept", where.c_str(),
                   count, max_count, max_count);
    return max_count;
}

// ---- CXMLNodeList -----------------------------------------------------------

CXMLNodeList::CXMLNodeList() = default;

CXMLNodeList::CXMLNodeList(std::shared_ptr<CXMLNodeList_Impl> impl) : _impl(std::move(impl)) {}

bool CXMLNodeList::IsValid() const
{
    return _impl != nullptr;
}

int CXMLNodeList::GetCount() const
{
    return _impl ? int(_impl->_nodes.size()) : 0;
}

CXMLNode CXMLNodeList::GetNode(int index) const
{
    if (index < 0 || index >= GetCount())
        return CXMLNode();
    return CXMLNode(std::make_shared<CXMLNode_Impl>(_impl->_nodes[std::size_t(index)], _impl->_file));
}

// ---- CXMLFile ---------------------------------------------------------------

CXMLFile::CXMLFile() : _impl(std::make_shared<CXMLFile_Impl>()) {}

CXMLFile::CXMLFile(const std::string& file_name) : CXMLFile()
{
    Load(file_name);
}

CXMLFile::~CXMLFile() = default;

void CXMLFile::Load(const std::string& file_name)
{
    if (_impl->Load(file_name) != CXMLFile_Impl::LoadResult::Loaded)
        FailFatally(_impl->_error);
}

bool CXMLFile::TryLoad(const std::string& file_name, std::string* error)
{
    return Loaded(_impl->Load(file_name) == CXMLFile_Impl::LoadResult::Loaded, error);
}

bool CXMLFile::TryLoadSaved(const std::string& path, std::string* error)
{
    return Loaded(_impl->Load(path, true) == CXMLFile_Impl::LoadResult::Loaded, error);
}

bool CXMLFile::TryLoadSaved(const std::string& path, std::vector<uint8_t> bytes, std::string* error)
{
    return Loaded(_impl->Load(path, true, &bytes) == CXMLFile_Impl::LoadResult::Loaded, error);
}

bool CXMLFile::Loaded(bool loaded, std::string* error)
{
    if (loaded)
        return true;
    GetLog().Print(LOG_ERROR, "%s", _impl->_error.c_str());
    if (error)
        *error = _impl->_error;
    return false;
}

CXMLNode CXMLFile::SelectNode(const std::string& xpath) const
{
    return FirstOf(SelectNodes(xpath));
}

CXMLNodeList CXMLFile::SelectNodes(const std::string& xpath) const
{
    return CXMLNodeList(
        std::make_shared<CXMLNodeList_Impl>(Evaluate(_impl->Root(), NormalizeXPath(xpath, true)), _impl->_shared_name));
}

CXMLNodeList CXMLFile::SelectNodes(const std::string& xpath, int max_count) const
{
    CXMLNodeList list = SelectNodes(xpath);
    const std::string where = "'" + ShownContentName(_impl->_name) + "' " + xpath;
    CutList(list._impl->_nodes, std::size_t(std::max(max_count, 0)), where);
    return list;
}

CXMLNodeList CXMLFile::SelectElementsWithAttributes(const std::vector<std::string>& names) const
{
    std::vector<pugi::xml_node> found;
    // Most attributes are told apart by their first letter alone.
    std::array<bool, 256> first{};
    for (const std::string& name : names)
        first[static_cast<unsigned char>(name.c_str()[0])] = true;
    const auto named = [&names, &first](const pugi::xml_node& element) {
        for (const pugi::xml_attribute& attribute : element.attributes()) {
            const char* text = attribute.name();
            if (!first[static_cast<unsigned char>(text[0])])
                continue;
            for (const std::string& name : names) {
                if (std::strcmp(name.c_str(), text) == 0)
                    return true;
            }
        }
        return false;
    };
    // Depth first, in document order, without a query's node sets.
    const pugi::xml_node root = _impl->Root();
    for (pugi::xml_node node = root; node;) {
        if (node.type() == pugi::node_element && named(node))
            found.push_back(node);
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (node != root && !node.next_sibling())
            node = node.parent();
        node = node == root ? pugi::xml_node() : node.next_sibling();
    }
    return CXMLNodeList(std::make_shared<CXMLNodeList_Impl>(std::move(found), _impl->_shared_name));
}

bool CXMLFile::Save(const std::string& file_name)
{
    std::vector<uint8_t> printed;
    if (!_impl->Print(printed))
        return false;
    // The program writes only its own files (the save folder's): named as the
    // file system has them, never by the content names' rule.
    const std::string& target = file_name.empty() ? _impl->_name : file_name;
    if (target.empty())
        return false;
    return platform::WriteFileAtomically(target, printed.data(), printed.size());
}

bool CXMLFile::SaveToBuffer(std::vector<uint8_t>& buffer) const
{
    buffer.clear();
    const bool printed = _impl->Print(buffer) && !buffer.empty();
    buffer.push_back(0);
    return printed;
}

bool CXMLFile::CreateRoot(const std::string& root_name)
{
    pugi::xml_document& doc = *_impl->_doc;
    pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
    declaration.append_attribute("version").set_value("1.0");
    doc.append_child(root_name.c_str());
    return true;
}

CXMLNode CXMLFile::CreateElement(const std::string& name)
{
    return CXMLNode(std::make_shared<CXMLNode_Impl>(_impl->Staging().append_child(name.c_str()), _impl->_shared_name));
}

bool CXMLFile::SetAttribute(CXMLNode& node, const std::string& name, const std::string& value)
{
    return node.SetAttribute(name, value);
}
