// A description written to a file in a temporary folder and parsed: its root
// element and the nodes an XPath selects, for the reader tests.
#pragma once

#include <fstream>
#include <memory>
#include <string>

#include "engine/xml_file.h"
#include "support/test_support.h"

class XmlText {
public:
    explicit XmlText(const std::string& text)
    {
        const auto path = _dir.Path() / "text.xml";
        std::ofstream(path) << text;
        _file.Load(path.string());
    }
    CXMLNode Root() const { return _file.SelectNode("/*"); }
    CXMLNodeList Select(const std::string& xpath) const { return _file.SelectNodes(xpath); }

private:
    test_support::TempDir _dir;
    CXMLFile _file;
};
