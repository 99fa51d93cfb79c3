/*
 * Turns an allowed link into an xdg-open command and starts it in a detached process; a refused
 * link yields an empty command, which Open reports as false.
 */
#include "engine/services/DesktopLinkOpener.h"

#include "engine/core/Log.h"

#include <sys/wait.h>
#include <unistd.h>

namespace engine {

std::vector<std::string> DesktopLinkOpener::CommandFor(const std::string& url) {
    if (!IsAllowed(url))
        return {};
    std::string target = url;
    if (SchemeOf(url) == "market") {
        // market://details?id=X -> the store's web page of X.
        const std::string rest = url.substr(std::string("market://").size());
        target = "https://play.google.com/store/apps/" + rest;
    }
    return {"xdg-open", target};
}

bool DesktopLinkOpener::Open(const std::string& url) {
    const std::vector<std::string> command = CommandFor(url);
    if (command.empty()) {
        Log::Warning("[Links] refused to open \"" + url + "\": only http, https and market links are opened");
        return false;
    }
    std::vector<char*> argv;
    for (const auto& a : command)
        argv.push_back(const_cast<char*>(a.c_str()));
    // execvp needs the closing null. The pointers refer into `command`, which must stay unchanged
    // until the exec.
    argv.push_back(nullptr);

    // Fork twice so the opener is adopted by init and never lingers as our zombie.
    const pid_t child = fork();
    if (child < 0) {
        Log::Warning("[Links] could not start xdg-open");
        return false;
    }
    if (child == 0) {
        const pid_t grandchild = fork();
        if (grandchild == 0) {
            execvp(argv[0], argv.data());
            // Reached only when execvp fails; _exit skips the exit handlers and stdio flushing
            // copied from the parent.
            _exit(127);
        }
        _exit(grandchild < 0 ? 1 : 0);
    }
    // The middle process exits at once, so this wait is short and reaps it; status 0 tells that
    // the second fork worked, not that xdg-open ran.
    int status = 0;
    waitpid(child, &status, 0);
    const bool started = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!started)
        Log::Warning("[Links] could not start xdg-open");
    return started;
}

} // namespace engine
