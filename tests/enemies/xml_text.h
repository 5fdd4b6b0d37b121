// Parses XML text for the reader tests through a file in a temporary folder.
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
