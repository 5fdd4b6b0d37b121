// The score publisher and the web page link.
#include "app/outside_programs.h"

#include <filesystem>

#include "engine/file_opener.h"
#include "engine/log_file.h"
#include "platform/escaped_text.h"
#include "platform/process_spawn.h"

std::vector<std::string> PublisherArguments(const std::string& player_name, int score)
{
    return {"p", player_name, std::to_string(score)};
}

std::string ResolvePublisherProgram(const std::string& setting)
{
    namespace fs = std::filesystem;
    if (setting.empty())
        return std::string();
    fs::path path(setting);
    if (path.is_relative()) {
        for (const fs::path& part : path) {
            if (part == "..") {
                GetLog().Print(LOG_ERROR, "Error: publisher program %s leaves the content folder!",
                               platform::QuotedName(setting).c_str());
                return std::string();
            }
        }
        std::error_code error;
        path = fs::current_path(error) / path;
    }
    if (!platform::IsExecutableFile(path.string())) {
        GetLog().Print(LOG_ERROR, "Error: publisher program %s is no executable file!",
                       platform::QuotedName(setting).c_str());
        return std::string();
    }
    return path.string();
}

bool RunScorePublisher(const std::string& setting, const std::string& player_name, int score)
{
    const std::string program = ResolvePublisherProgram(setting);
    if (program.empty())
        return false;
    std::string error;
    if (!platform::SpawnProgram(program, PublisherArguments(player_name, score), false, error)) {
        GetLog().Print(LOG_ERROR, "Error: failed to start the publisher %s: %s", platform::QuotedName(program).c_str(),
                       error.c_str());
        return false;
    }
    return true;
}

bool IsAcceptableWebAddress(const std::string& address)
{
    const bool http = address.rfind("http://", 0) == 0 && address.size() > 7;
    const bool https = address.rfind("https://", 0) == 0 && address.size() > 8;
    if (!http && !https)
        return false;
    for (const unsigned char c : address) {
        if (c <= 0x20 || c == 0x7F)
            return false;
    }
    return true;
}

std::string ReadLinkAddress(const std::string& text)
{
    bool in_section = false;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line.front() == '[') {
            in_section = line == "[InternetShortcut]";
            continue;
        }
        if (!in_section || line.rfind("URL=", 0) != 0)
            continue;
        const std::string address = line.substr(4);
        if (IsAcceptableWebAddress(address))
            return address;
        GetLog().Print(LOG_ERROR, "Error: the link file's address is refused (only http and https are opened)!");
        return std::string();
    }
    GetLog().Print(LOG_ERROR, "Error: the link file holds no address!");
    return std::string();
}

bool OpenWebsiteLink(const std::string& file)
{
    std::vector<uint8_t> bytes;
    if (!FOP::CFileOpener::Instance().ReadFile(file, bytes)) {
        GetLog().Print(LOG_ERROR, "Fail 'open' launch %s: error %d", platform::EscapedName(file).c_str(), 2);
        return false;
    }
    const std::string address = ReadLinkAddress(std::string(bytes.begin(), bytes.end()));
    if (address.empty())
        return false;
    std::string error;
    if (!platform::SpawnProgram("xdg-open", {address}, true, error)) {
        GetLog().Print(LOG_ERROR, "Fail 'open' launch %s: %s", platform::EscapedName(file).c_str(), error.c_str());
        return false;
    }
    return true;
}
