// An X server of a test's own: Xvfb on a display number it picks itself,
// ended with the object. Where Xvfb is not installed the name stays empty and
// the test skips.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace test_support {

class OwnXServer {
public:
    OwnXServer()
    {
        int told[2];
        if (pipe(told) != 0)
            return;
        _pid = fork();
        if (_pid == 0) {
            close(told[0]);
            // Its words about display numbers other servers hold are no news.
            const int quiet = open("/dev/null", O_WRONLY);
            if (quiet >= 0)
                dup2(quiet, 2);
            const std::string fd = std::to_string(told[1]);
            // Without -noreset the server resets whenever its last client
            // leaves, and refuses the clients that come meanwhile.
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                   "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(told[1]);
        std::string number;
        char c = 0;
        while (_pid > 0 && read(told[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(told[0]);
        if (!number.empty())
            name = ":" + number;
    }
    ~OwnXServer()
    {
        if (_pid <= 0)
            return;
        kill(_pid, SIGTERM);
        waitpid(_pid, nullptr, 0);
    }
    OwnXServer(const OwnXServer&) = delete;
    OwnXServer& operator=(const OwnXServer&) = delete;

    std::string name; // empty when the server did not start

private:
    pid_t _pid = -1;
};

} // namespace test_support
