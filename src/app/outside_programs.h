// The two outside programs the menu starts: the score publisher named by the
// settings, and the desktop's opener for the project's web page named in the
// link file "website.url" beside the content.
//
// Link file (the desktop's internet shortcut form):
//   [InternetShortcut]
//   URL=https://example.org/page
// Only the URL key of that section is read; only http and https addresses
// without blanks or control characters are accepted.
#pragma once

#include <string>
#include <vector>

// The publisher's arguments for a player and a score: "p", the name, the score.
std::vector<std::string> PublisherArguments(const std::string& player_name, int score);

// The program path to start: an absolute path, or one relative to the
// content folder (the working folder) without "..", naming a regular
// executable file. Empty (logged) when the setting names nothing usable.
std::string ResolvePublisherProgram(const std::string& setting);

// Starts the publisher; a start that fails is logged. True when it started.
bool RunScorePublisher(const std::string& setting, const std::string& player_name, int score);

// The address of a link file's text; empty when there is none acceptable
// (the reason logged).
std::string ReadLinkAddress(const std::string& text);
bool IsAcceptableWebAddress(const std::string& address);

// Reads "website.url" and asks the desktop to open its address (xdg-open).
// False, logged, when the file, the address or the start fails.
bool OpenWebsiteLink(const std::string& file = "website.url");
