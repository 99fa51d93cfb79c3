// Applies element updates to one XML document of the project (the application manifest):
//   kx_xml_update [--data DIR] [--dry-run] FILE UPDATES.json
// FILE is relative to the data folder (default: $KX_ASSETS_DIR, else "assets") and may not leave
// it. The document is written back only when every update applied.
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "sdk/tooling/KXXmlHandler.h"
#include "sdk/tooling/KXXmlUpdates.h"

#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Help that was asked for goes to standard output with code 0; a bad command line goes to standard
// error with code 2. Code 1 is left for runs that fail later.
int Usage(int code) {
    (code == 0 ? std::cout : std::cerr)
        << "usage: kx_xml_update [--data DIR] [--dry-run] FILE UPDATES.json\n"
           "  FILE          XML document, relative to the data folder\n"
           "  UPDATES.json  list of {\"op\": create|update|delete, \"rootPath\", \"elementName\",\n"
           "                \"attributes\", \"newAttributes\", \"createIfNotFound\", \"insertBefore\"}\n"
           "  --data DIR    data folder (default: $KX_ASSETS_DIR, else assets)\n"
           "  --dry-run     print the result instead of writing it\n";
    return code;
}

} // namespace

int main(int argc, char** argv) {
    using Karvex::Corevane::KXXmlHandler;
    using Karvex::Corevane::KXXmlUpdates;

    std::filesystem::path data = engine::Resources::Root();
    bool dryRun = false;
    std::vector<std::string> positional;
    // Options may stand before, between or after the two file names. A "--data" with no value
    // after it falls through to the dash check and ends in the usage error.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h")
            return Usage(0);
        if (arg == "--dry-run")
            dryRun = true;
        else if (arg == "--data" && i + 1 < argc)
            data = argv[++i];
        else if (!arg.empty() && arg[0] == '-')
            return Usage(2);
        else
            positional.push_back(arg);
    }
    if (positional.size() != 2)
        return Usage(2);

    // Opened as given, relative to the working directory, whereas FILE is resolved inside the data
    // folder.
    std::ifstream in(positional[1]);
    if (!in) {
        std::cerr << "kx_xml_update: cannot read " << positional[1] << "\n";
        return 1;
    }
    // The last argument turns exceptions off, so bad JSON comes back as a discarded value and is
    // reported below.
    const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_discarded()) {
        std::cerr << "kx_xml_update: " << positional[1] << " is not valid JSON\n";
        return 1;
    }
    KXXmlUpdates updates;
    std::string error;
    // The whole list is parsed before the document is loaded, so a malformed update stops the run
    // early.
    if (!updates.Parse(json, error)) {
        std::cerr << "kx_xml_update: " << positional[1] << ": " << error << "\n";
        return 1;
    }

    pugi::xml_document doc;
    const auto file = KXXmlHandler::LoadDocument(data, positional[0], doc);
    if (!file)
        return 1;
    std::vector<std::string> errors;
    // Updates edit the document in memory. On failure that copy is dropped unsaved, even if some
    // of the updates had applied.
    if (!updates.Apply(doc, errors)) {
        for (const auto& e : errors)
            std::cerr << "kx_xml_update: " << e << "\n";
        std::cerr << "kx_xml_update: " << file->string() << " left unchanged\n";
        return 1;
    }
    // Tested after Apply, so a dry run fails with the same errors and exit code as a real one.
    if (dryRun) {
        doc.save(std::cout, "    ");
        return 0;
    }
    return KXXmlHandler::SaveDocument(doc, *file) ? 0 : 1;
}
