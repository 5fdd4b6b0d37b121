// Fuzzes loading a description file through the XML wrapper and reading it
// the way the description readers do: file and node queries, attributes,
// text, and printing the document back.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/xml_file.h"

#include "fuzz_scratch.h"

namespace {

void ReadNode(const CXMLNode& node)
{
    std::vector<std::string> values;
    node.GetAttributeValues(values);
    node.GetText();
    node.GetAttributeInt("id", 0);
    node.GetAttributeBool("on", true);
    node.GetAttributeFloat("x", 0.5f);
    for (const char* query : {"*", "Parts/Part", "/Unit", "//Pt", "graphics"})
        node.SelectNodes(query).GetCount();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    CFuzzScratch::Create("xml");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = CFuzzScratch::Write("Description.xml", data, size).string();
    CXMLFile file;
    if (!file.TryLoad(path))
        return 0;
    const CXMLNodeList all = file.SelectNodes("//*");
    const int count = all.GetCount() < 64 ? all.GetCount() : 64;
    for (int i = 0; i < count; ++i)
        ReadNode(all[i]);
    file.SelectNode("Config/Options");
    std::vector<uint8_t> printed;
    file.SaveToBuffer(printed);
    return 0;
}
